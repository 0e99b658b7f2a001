/*
 * Builds the macro tab's fields and wires the dialog's image buttons to MacroEditor operations. It
 * keeps the widgets in step with the editor, recorder and undo history that Open creates and Close
 * destroys. Each edit calls the editor, redraws with ShowMacros or ShowRows, then goes through
 * Edited, which notes a history step and emits edited when the editor reports a modification.
 * While recording, KeyEventTap passes key events to the recorder, timed by m_clock. Most handlers
 * dereference m_editor and m_history, so they work only between Open and Close.
 */
#include "gui/macro_tab.h"

#include "assign/assignment_apply.h"
#include "gui/assignment_controls.h"
#include "gui/key_event_tap.h"
#include "gui/macro_action_list.h"
#include "gui/message_boxes.h"
#include "widgets/undo_shortcuts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>

namespace tavrik {
namespace {

using namespace composite_id;

constexpr int kCaptionColour = 0xE4E4E4;
constexpr int kListFontPoints = 12;

// A translucent background lets the skin drawn under the dialog show through, and the palette sets
// the text colour.
QLabel* Caption(QWidget& dialog, const QString& text) {
    auto* label = new QLabel(text, &dialog);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(kCaptionColour));
    label->setPalette(palette);
    return label;
}

} // namespace

// The model's messages and questions as the program's message boxes over the dialog. A message
// may come in the middle of a cell edit: it does not wait to be read.
class MacroTab::Prompts final : public UserPrompts {
public:
    explicit Prompts(QWidget& owner)
        : m_owner(owner) {}
    void ShowMessage(std::u16string_view text) override {
        ShowProgramMessageLater(&m_owner, QStringView(text).toString());
    }
    bool AskYesNo(std::u16string_view question) override {
        return AskProgramQuestion(&m_owner, QStringView(question).toString());
    }

private:
    QWidget& m_owner;
};

// The clock is started once here, and every recorder timestamp is measured from it.
MacroTab::MacroTab(QWidget& dialog, MacroNameCounter& names, const ButtonLookup& buttons)
    : QObject(&dialog)
    , m_prompts(std::make_unique<Prompts>(dialog))
    , m_names(names)
    , m_preferences(QCoreApplication::applicationName())
    , m_keyTap(new KeyEventTap(this)) {
    CreateFields(dialog);
    ConnectButtons(buttons);
    connect(m_keyTap, &KeyEventTap::keyTapped, this, &MacroTab::KeyTapped);
    m_clock.start();
}

MacroTab::~MacroTab() = default;

void MacroTab::CreateFields(QWidget& dialog) {
    m_macros = new QComboBox(&dialog);
    m_macros->setEditable(true);
    // NoInsert keeps typed text from adding items: typing renames the current macro through
    // RenameTyped instead.
    m_macros->setInsertPolicy(QComboBox::NoInsert);
    m_macros->setFont(QFont(QStringLiteral("Verdana"), kListFontPoints));
    m_macros->setAccessibleName(tr("宏"));
    const QString loopCountName = tr("循环次数");
    const QString recordDelaysName = tr("记录按键延迟");
    m_loopCount = new QLineEdit(&dialog);
    // The keyboard plays a macro 1 to 255 times: only digits can be typed.
    m_loopCount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_loopCount));
    m_loopCount->setAccessibleName(loopCountName);
    m_actions = new MacroActionList(dialog);
    m_recordDelays = new QCheckBox(&dialog);
    m_recordDelays->setAccessibleName(recordDelaysName);
    m_fields = {
        {kMacroList, m_macros},          {kLoopCountLabel, Caption(dialog, loopCountName)},
        {kLoopCount, m_loopCount},       {kActionList, m_actions->Widget()},
        {kRecordDelays, m_recordDelays}, {kRecordDelaysLabel, Caption(dialog, recordDelaysName)}};
    // textEdited fires only on user typing, not on setText, so the tab's own redraws do not come
    // back as edits.
    connect(m_macros->lineEdit(), &QLineEdit::textEdited, this, &MacroTab::RenameTyped);
    connect(m_macros, &QComboBox::currentIndexChanged, this, &MacroTab::SelectTyped);
    connect(m_loopCount, &QLineEdit::textEdited, this, &MacroTab::LoopCountTyped);
    connect(m_recordDelays, &QCheckBox::clicked, this, &MacroTab::ToggleRecordDelays);
    connect(m_actions, &MacroActionList::edited, this, [this] { Edited(MacroEdit::EditAction); });
    // After the list has told the editor: an undo comes back to the row selected.
    connect(m_actions->Widget(), &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_history)
            m_history->NoteSelection();
    });
    // Typing is kept as undo steps of the tab; the edits' own text undo would bypass them.
    PassUndoShortcuts(*m_macros);
    PassUndoShortcuts(*m_macros->lineEdit());
    PassUndoShortcuts(*m_loopCount);
    connect(m_actions, &MacroActionList::pauseEditStarting, this, &MacroTab::StopRecording);
}

void MacroTab::ConnectButtons(const ButtonLookup& buttons) {
    using Edit = std::function<void(MacroEditor&)>;
    // Both factories bind an editor call and its step kind into a click handler; member function
    // pointers convert to the Edit function.
    const auto editMacros = [this](Edit edit, MacroEdit step) {
        return [this, edit = std::move(edit), step] { EditMacros(edit, step); };
    };
    const auto editRows = [this](Edit edit, MacroEdit step) {
        return [this, edit = std::move(edit), step] { EditRows(edit, step); };
    };
    const auto moveRow = [editRows](RowMove move) {
        return editRows([move](MacroEditor& editor) { editor.MoveAction(move); },
                        MacroEdit::MoveAction);
    };
    const std::pair<int, std::function<void()>> actions[] = {
        {kRecord, [this] { ToggleRecording(); }},
        {kMacroAdd, editMacros(&MacroEditor::AddMacro, MacroEdit::Add)},
        {kMacroDelete, editMacros(&MacroEditor::DeleteMacro, MacroEdit::Delete)},
        {kActionDelete, editRows(&MacroEditor::DeleteAction, MacroEdit::DeleteAction)},
        {kActionsClear, editRows(&MacroEditor::ClearActions, MacroEdit::ClearActions)},
        {kActionToTop, moveRow(RowMove::ToTop)},
        {kActionUp, moveRow(RowMove::Up)},
        {kActionDown, moveRow(RowMove::Down)},
        {kActionToBottom, moveRow(RowMove::ToBottom)},
    };
    for (const auto& [id, action] : actions) {
        ImageButton* button = buttons(id);
        // Each button is kept so that ShowButtonStates can enable or disable it.
        m_buttons[id] = button;
        connect(button, &QAbstractButton::clicked, this, action);
    }
}

// The order matters. Layers come first because the delete check reads them. Recorder and history
// are built on the editor, so they follow it. The list is bound before ShowMacros because ShowRows
// reads the editor through it.
void MacroTab::Open(std::vector<MacroRecord> macros,
                    std::shared_ptr<const KeyFunctionLayers> layers) {
    m_layers = std::move(layers);
    // The check reads m_layers at delete time, so a later SetLayers applies to the next delete.
    m_editor.emplace(std::move(macros), m_names, *m_prompts, [this](const MacroRecord& macro) {
        return CanDeleteMacro(macro, *m_layers, *m_prompts);
    });
    m_recorder.emplace(*m_editor);
    m_history.emplace(*m_editor);
    m_actions->Bind(&*m_editor);
    m_recordDelays->setChecked(m_preferences.LoadRecordDelay());
    ShowMacros();
}

// Recording stops while the recorder still exists, and the list is unbound before the editor goes.
// History and recorder are reset before the editor they were built on.
void MacroTab::Close() {
    StopRecording();
    m_actions->Bind(nullptr);
    m_history.reset();
    m_recorder.reset();
    m_editor.reset();
    m_layers.reset();
}

// When the tab is closed the layers are dropped; Open brings new ones.
void MacroTab::SetLayers(std::shared_ptr<const KeyFunctionLayers> layers) {
    if (m_editor)
        m_layers = std::move(layers);
}

void MacroTab::ShowMacroForValue(uint32_t value) {
    m_editor->ShowMacroForValue(value);
    m_history->NoteSelection();
    ShowMacros();
}

std::optional<size_t> MacroTab::CurrentMacro() const {
    return m_editor ? m_editor->CurrentMacro() : std::nullopt;
}

// Gives 1 while no editor is open.
uint16_t MacroTab::LoopCount() const {
    return m_editor ? m_editor->LoopCount() : uint16_t{1};
}

// Recording ends first, so no row arrives after the records are copied. The copies are taken
// before MarkMacrosApplied, so the returned records keep the marks that MarkMacrosApplied clears
// from the dialog's own records.
MacroTab::Applied MacroTab::TakeForApply() {
    StopRecording();
    m_editor->StoreShownMacro();
    const std::span<MacroRecord> records = m_editor->Records();
    Applied applied{{records.begin(), records.end()}, {}};
    MarkMacrosApplied(records); // the dialog's own copies count as applied now
    m_editor->ClearModified();
    applied.steps = m_history->TakeApplied();
    return applied;
}

QString MacroTab::UndoName() const {
    return m_history ? QString::fromStdU16String(m_history->UndoName()) : QString();
}

QString MacroTab::RedoName() const {
    return m_history ? QString::fromStdU16String(m_history->RedoName()) : QString();
}

// Recording ends before the history moves, so the recorder does not keep adding rows to the macro
// state that the undo replaces.
void MacroTab::Undo() {
    StopRecording();
    if (m_history && m_history->Undo())
        ShowHistoryMove();
}

void MacroTab::Redo() {
    StopRecording();
    if (m_history && m_history->Redo())
        ShowHistoryMove();
}

// edited is emitted directly, not through Changed, so every history move is reported whether or
// not the editor counts as modified.
void MacroTab::ShowHistoryMove() {
    ShowMacros();
    emit edited();
}

void MacroTab::EditMacros(const std::function<void(MacroEditor&)>& edit, MacroEdit step) {
    edit(*m_editor);
    ShowMacros();
    Edited(step);
}

void MacroTab::EditRows(const std::function<void(MacroEditor&)>& edit, MacroEdit step) {
    edit(*m_editor);
    ShowRows();
    // Focus returns to the action list after a button click.
    m_actions->Widget()->setFocus();
    Edited(step);
}

bool MacroTab::IsRecording() const {
    return m_recorder && m_recorder->IsRecording();
}

void MacroTab::ToggleRecording() {
    if (IsRecording())
        StopRecording();
    else
        StartRecording();
}

// Each recording gets a new number; Edited passes it with every Record step, so the rows of one
// recording form one undo step.
void MacroTab::StartRecording() {
    m_recorder->SetRecordDelays(m_recordDelays->isChecked());
    ++m_recordings;
    m_recorder->Start(static_cast<uint64_t>(m_clock.elapsed()));
    m_keyTap->Start();
    ImageButton* record = m_buttons.at(kRecord);
    const QString stop = tr("停止录制");
    record->setText(stop);
    record->setAccessibleName(stop);
    record->SetLit(true);
    ShowButtonStates();
}

// The key tap is stopped even when no recording runs; the early return then leaves the button and
// states as they are.
void MacroTab::StopRecording() {
    m_keyTap->Stop();
    if (!IsRecording())
        return;
    m_recorder->Stop();
    ImageButton* record = m_buttons.at(kRecord);
    const QString start = tr("录制...");
    record->setText(start);
    record->setAccessibleName(start);
    record->SetLit(false);
    ShowButtonStates();
}

// The recorder returns true only when the event changed the rows; only then is the list redrawn
// and a step noted.
void MacroTab::KeyTapped(const TappedKey& key) {
    if (m_recorder->KeyEvent(key.scan, key.release, key.autoRepeat,
                             static_cast<uint64_t>(m_clock.elapsed()))) {
        ShowRows();
        Edited(MacroEdit::Record);
    }
}

// The click has already flipped the box; it is set again to the value the preferences now store,
// and a running recording takes it at once.
void MacroTab::ToggleRecordDelays() {
    const bool on = m_preferences.ToggleRecordDelay();
    m_recordDelays->setChecked(on);
    if (m_recorder)
        m_recorder->SetRecordDelays(on);
}

void MacroTab::Changed() {
    if (m_editor->IsModified())
        emit edited();
}

// Only Record steps carry the recording number; every other step passes 0.
void MacroTab::Edited(MacroEdit edit) {
    m_history->Note(edit, edit == MacroEdit::Record ? m_recordings : 0);
    Changed();
}

// Signals are blocked so that clearing and refilling the combo do not call SelectTyped; with no
// current macro the index is -1.
void MacroTab::ShowMacros() {
    {
        const QSignalBlocker blocker(m_macros);
        m_macros->clear();
        for (const MacroRecord& record : m_editor->Records())
            m_macros->addItem(QString::fromStdU16String(record.name));
        const std::optional<size_t> current = m_editor->CurrentMacro();
        m_macros->setCurrentIndex(current ? static_cast<int>(*current) : -1);
    }
    ShowRows();
}

void MacroTab::ShowRows() {
    m_actions->ShowRows();
    m_loopCount->setText(QString::fromStdU16String(m_editor->LoopCountText()));
    ShowButtonStates();
}

// The record button falls under the action rule, so it is enabled only when the editor allows the
// action buttons.
void MacroTab::ShowButtonStates() {
    // While recording the macro list stays as it is; the action buttons need a shown macro.
    const bool recording = IsRecording();
    const bool shown = m_editor->ActionButtonsEnabled();
    for (const auto& [id, button] : m_buttons) {
        const bool listButton = id == kMacroAdd || id == kMacroDelete;
        button->setEnabled(listButton ? !recording : shown);
    }
    m_macros->setEnabled(!recording);
}

// Typing into an empty list adds a macro. ShowMacros then refills the combo, which replaces the
// edit's text, so the typed text is put back. Otherwise only the current item's text changes, to
// the name the editor kept, and the cursor is restored because setItemText moves it.
void MacroTab::RenameTyped(const QString& text) {
    const bool wasEmpty = m_editor->Records().empty();
    m_editor->TypeMacroName(text.toStdU16String());
    if (wasEmpty) {
        ShowMacros();
        m_macros->lineEdit()->setText(text);
    } else if (const std::optional<size_t> current = m_editor->CurrentMacro()) {
        const QSignalBlocker blocker(m_macros);
        const int cursor = m_macros->lineEdit()->cursorPosition();
        m_macros->setItemText(static_cast<int>(*current),
                              QString::fromStdU16String(m_editor->Records()[*current].name));
        m_macros->lineEdit()->setCursorPosition(cursor);
    }
    Edited(wasEmpty ? MacroEdit::Add : MacroEdit::Rename);
}

// Index -1 comes from a cleared or empty combo and is ignored.
void MacroTab::SelectTyped(int index) {
    if (index < 0)
        return;
    m_editor->SelectMacro(static_cast<size_t>(index));
    m_history->NoteSelection();
    ShowRows();
    emit edited(); // the key plays another macro
}

// The text is replaced only when the editor kept something else, so plain typing keeps its cursor.
void MacroTab::LoopCountTyped(const QString& text) {
    const QString shown =
        QString::fromStdU16String(m_editor->SetLoopCountText(text.toStdU16String()));
    if (shown != text)
        m_loopCount->setText(shown);
    Edited(MacroEdit::LoopCount);
}

} // namespace tavrik
