/*
 * A read-only table of the profile manager's rows in three columns (check box, name, folder),
 * where only one row can be selected at a time. Clicks on the check column and Space on the
 * current row become checkToggled with the row's index. The box itself is drawn only from the
 * state handed to ShowRows, so the model alone decides which row is checked. A row whose file is
 * missing, damaged or unreadable gets a bracketed prefix, a tooltip naming the file and the
 * warning colour.
 */
#include "gui/profile_manager_list.h"

#include "profile/native_path.h"
#include "profile/profile_messages.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tavrik {
namespace {

// Pixel widths of the check, name and path columns. The array's size is also the column count the
// constructor gives the table.
constexpr int kColumnWidths[] = {60, 120, 230};
const QColor kWarningColour(0xf5, 0x9e, 0x0b);

} // namespace

// Any other state gives the empty string, and ShowRows reads that as a file without a problem.
QString FileStateText(ProfileFileState state) {
    switch (state) {
    case ProfileFileState::Missing:
        return QString::fromStdU16String(Translated(profile_text::kFileMissing));
    case ProfileFileState::Damaged:
        return QString::fromStdU16String(Translated(profile_text::kFileDamaged));
    case ProfileFileState::Unreadable:
        return QString::fromStdU16String(Translated(profile_text::kFileUnreadable));
    default:
        return {};
    }
}

ProfileManagerList::ProfileManagerList(QWidget* parent)
    : QTableWidget(0, std::size(kColumnWidths), parent) {
    setHorizontalHeaderLabels({tr("激活"), tr("名称"), tr("路径")});
    for (int column = 0; column < columnCount(); ++column) {
        horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalHeader()->resizeSection(column, kColumnWidths[column]);
    }
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    setAccessibleName(tr("情景模式列表"));
    // Only the check column toggles; a click on the name or path just selects the row.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == kActiveColumn)
            emit checkToggled(static_cast<size_t>(row));
    });
}

// A cell is created on first use, enabled and selectable but neither user-checkable nor editable,
// so Qt never flips the box by itself.
QTableWidgetItem& ProfileManagerList::Cell(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, column, cell);
    }
    return *cell;
}

void ProfileManagerList::ShowRows(const std::vector<ProfileRow>& rows) {
    // Rows beyond the new count are dropped and the remaining cells are reused; Cell creates those
    // of new rows.
    setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const ProfileRow& shown = rows[static_cast<size_t>(row)];
        const QString problem = FileStateText(shown.fileState);
        const QString folder = QStringView(shown.folder).toString();
        // The box is drawn from the row's state; clicks reach the model through checkToggled.
        Cell(row, kActiveColumn)
            .setData(Qt::CheckStateRole, shown.checked ? Qt::Checked : Qt::Unchecked);
        Cell(row, kNameColumn).setText(QStringView(shown.name).toString());
        // With a problem text X and a folder F the path column reads "[X] F".
        Cell(row, kPathColumn)
            .setText(problem.isEmpty() ? folder : QStringLiteral("[%1] %2").arg(problem, folder));
        const QString tooltip = problem.isEmpty()
                                    ? QString()
                                    : QStringLiteral("%1: %2").arg(problem, ToQtPath(shown.file));
        // Tooltip and colour are set on every cell, and cleared back to none when the problem has
        // gone, because cells are reused from the previous call.
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem& cell = Cell(row, column);
            cell.setToolTip(tooltip);
            cell.setData(Qt::ForegroundRole, problem.isEmpty() ? QVariant() : kWarningColour);
        }
    }
}

// With single selection of whole rows, the first range's top row is the selected row; nullopt when
// nothing is selected.
std::optional<size_t> ProfileManagerList::SelectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return std::nullopt;
    return static_cast<size_t>(ranges.first().topRow());
}

void ProfileManagerList::keyPressEvent(QKeyEvent* event) {
    // currentRow() is -1 when there is no current row, and then Space goes to the table's default
    // handling.
    if (event->key() == Qt::Key_Space && currentRow() >= 0) {
        emit checkToggled(static_cast<size_t>(currentRow()));
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace tavrik
