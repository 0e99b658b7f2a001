/*
 * Shows the macro editor's rows in a three-column table (key, press or release, pause in ms) and
 * turns cell edits back into editor calls. Bind attaches or detaches the MacroEditor, and ShowRows
 * rebuilds every row and the selection from it. The CellEditorDelegate calls CommitCell when a
 * cell edit is committed; that call changes the editor and returns the text the cell keeps.
 * Selection changes made by the user go back to the editor through SelectionChanged. ShowRows
 * reads the editor without a null check, so it needs an editor bound.
 */
#include "gui/macro_action_list.h"

#include "assign/shown_names.h"
#include "macro/macro_texts.h"
#include "widgets/cell_editor_delegate.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace tavrik {
namespace {

// The order matches the header labels, the delegate's column map and the items RowItems returns.
enum Column { kKeyColumn = 0, kDirectionColumn = 1, kPauseColumn = 2 };
constexpr int kKeyColumnWidth = 70;
constexpr int kDirectionColumnWidth = 39;
constexpr int kVisibleKeyChoices = 20;
// The key and direction columns are drawn in grey text, the pauses in the list's own colour.
constexpr QRgb kGreyText = 0x8A919E;

QString DirectionText(KeyDirection direction) {
    return QStringView(direction == KeyDirection::Press ? macro_text::kPress : macro_text::kRelease)
        .toString();
}

QString KeyText(ScanCode key) {
    return QString::fromStdU16String(ShownKeyName(key));
}

// The names run over codes 0 to kMacroListKeyCodes - 1, so a choice index in the key column equals
// its KeyCode; CommitCell casts it straight back.
QStringList KeyChoices() {
    QStringList names;
    for (KeyCode code = 0; code < kMacroListKeyCodes; ++code)
        names << QString::fromStdU16String(KeyNameFromCode(code));
    return names;
}

// The key item's UserRole holds its code as a choice index, or -1 when the scan code has no code
// in that list; the direction item's holds the enum's value.
QList<QTableWidgetItem*> RowItems(const MacroAction& action, const QColor& grey) {
    auto* key = new QTableWidgetItem(KeyText(action.key));
    const KeyCode code = KeyCodeFromScan(action.key);
    key->setData(Qt::UserRole, code < kMacroListKeyCodes ? int{code} : -1);
    auto* direction = new QTableWidgetItem(DirectionText(action.direction));
    direction->setData(Qt::UserRole, static_cast<int>(action.direction));
    key->setForeground(grey);
    direction->setForeground(grey);
    // The three items come back in column order, so ShowRows can place them by their index.
    return {key, direction, new QTableWidgetItem(QString::number(action.delayMs))};
}

} // namespace

MacroActionList::MacroActionList(QWidget& dialog)
    : QObject(&dialog)
    , m_table(new QTableWidget(0, 3, &dialog)) {
    m_table->setHorizontalHeaderLabels(
        {QString::fromStdU16String(Translated(macro_text::kKeyColumn)),
         QString::fromStdU16String(Translated(macro_text::kDirectionColumn)),
         QString::fromStdU16String(Translated(macro_text::kDelayColumn))});
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell opens its editor on a click on an already selected row or on the edit key, so a
    // single click only selects.
    m_table->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    m_table->horizontalHeader()->resizeSection(kKeyColumn, kKeyColumnWidth);
    m_table->horizontalHeader()->resizeSection(kDirectionColumn, kDirectionColumnWidth);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAccessibleName(tr("宏动作"));
    // The direction choices are listed Press then Release, which is why CommitCell reads choice 1
    // as Release; the pause column has no choices and takes typed digits.
    const std::map<int, CellEditorDelegate::Column> columns{
        {kKeyColumn, {KeyChoices(), kVisibleKeyChoices}},
        {kDirectionColumn,
         {{DirectionText(KeyDirection::Press), DirectionText(KeyDirection::Release)}}},
        {kPauseColumn, {}},
    };
    m_table->setItemDelegate(new CellEditorDelegate(
        columns,
        [this](int row, int column, int choice, const QString& digits) {
            return CommitCell(row, column, choice, digits);
        },
        [this](int, int column) {
            if (column == kPauseColumn)
                emit pauseEditStarting();
        },
        m_table));
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &MacroActionList::SelectionChanged);
}

// With no editor, the table is reset before the pointer is cleared, so an open editor cannot
// commit into a detached list.
void MacroActionList::Bind(MacroEditor* editor) {
    if (editor == nullptr)
        m_table->reset(); // closes an open cell editor without committing it
    m_editor = editor;
}

void MacroActionList::ShowRows() {
    // Blocks itemSelectionChanged while rebuilding, so clearSelection and the refill do not reach
    // SelectionChanged and overwrite the editor's selection.
    const QSignalBlocker blocker(m_table);
    const QColor grey = QColor::fromRgb(kGreyText);
    const std::vector<MacroAction>& rows = m_editor->Rows();
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (size_t row = 0; row < rows.size(); ++row) {
        const QList<QTableWidgetItem*> items = RowItems(rows[row], grey);
        for (int column = 0; column < items.size(); ++column)
            m_table->setItem(static_cast<int>(row), column, items[column]);
    }
    m_table->clearSelection();
    if (const std::optional<size_t> selected = m_editor->SelectedRow()) {
        m_table->selectRow(static_cast<int>(*selected));
        m_table->scrollToItem(m_table->item(static_cast<int>(*selected), kKeyColumn));
    }
}

// Returns the cell's current text unchanged when no editor is bound or the row no longer exists.
QString MacroActionList::CommitCell(int row, int column, int choice, const QString& digits) {
    const auto index = static_cast<size_t>(row);
    if (m_editor == nullptr || index >= m_editor->Rows().size())
        return m_table->item(row, column)->text();
    const MacroAction before = m_editor->Rows().at(index);
    switch (column) {
    case kKeyColumn:
        // A negative choice means no key was picked, and the key stays as it was.
        if (choice >= 0)
            m_editor->SetRowKeyCode(index, static_cast<KeyCode>(choice));
        break;
    case kDirectionColumn:
        // Any choice other than 1 becomes Press.
        m_editor->SetRowDirection(index, choice == 1 ? KeyDirection::Release : KeyDirection::Press);
        break;
    default:
        // The editor parses the digits; the returned text shows the delay it kept, not the digits
        // as typed.
        m_editor->SetRowDelayText(index, digits.toStdU16String());
        break;
    }
    // A pause typed anew counts as changed even when it comes out the same.
    if (column == kPauseColumn || m_editor->Rows().at(index) != before)
        emit edited();
    return CellText(m_editor->Rows().at(index), column);
}

QString MacroActionList::CellText(const MacroAction& action, int column) {
    switch (column) {
    case kKeyColumn:
        return KeyText(action.key);
    case kDirectionColumn:
        return DirectionText(action.direction);
    default:
        return QString::number(action.delayMs);
    }
}

// Single selection means the first range's top row is the selected row; an empty selection clears
// the editor's.
void MacroActionList::SelectionChanged() {
    if (m_editor == nullptr)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    m_editor->SelectRow(ranges.isEmpty() ? std::nullopt
                                         : std::optional<size_t>(ranges.first().topRow()));
}

} // namespace tavrik
