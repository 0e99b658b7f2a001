/*
 * The key assignment dialog, a skinned window built from the control table and opened on one key
 * slot after an asynchronous read. Request posts that read to KeyboardEditor. OpenOn takes the
 * answer, builds m_state from it and fills the macro tab. Each edit changes m_state and is
 * followed by ShowChoice, which redraws the tab lights, page, key field, lists, Apply and undo
 * names. Apply posts the choice back to the editor. Close drops the request and state,
 * unhighlights the key and tells the editor the dialog is shut. A set m_state means the dialog is
 * open on a key.
 */
#include "gui/assignment_dialog.h"

#include "assign/key_function_tables.h"
#include "assign/shown_names.h"
#include "gui/dialog_placement.h"
#include "gui/key_capture.h"
#include "gui/macro_tab.h"
#include "gui/message_boxes.h"
#include "gui/translated_text.h"
#include "gui/undo_menu.h"
#include "skin/skin_failure.h"
#include "skin/skin_placement.h"
#include "widgets/reading_order.h"
#include "widgets/undo_shortcuts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>

#include <functional>
#include <utility>
#include <vector>

namespace tavrik {
namespace {

using namespace composite_id;

constexpr int kKeyFieldFontPoints = 18;
constexpr int kListFontPoints = 12;
const QString kFontFace = QStringLiteral("Verdana");
// Started by name with QProcess::startDetached when the on-screen keyboard button is pressed.
const QString kOnScreenKeyboardProgram = QStringLiteral("onboard");

// Lists, boxes and captions on the skin's dark face.
const QString kStyle =
    QStringLiteral("QLineEdit, QComboBox, QTableWidget { background: #101216; color: #e6e9ef;"
                   " border: 1px solid #353a46; selection-background-color: #1e3a44; }"
                   "QLineEdit#keyField { border: none; background: transparent; }"
                   "QComboBox QAbstractItemView { background: #101216; color: #e6e9ef; }"
                   "QHeaderView::section { background: #1b1e25; color: #8a919e; border: none;"
                   " border-bottom: 1px solid #2b2f3a; }"
                   "QCheckBox::indicator { width: 13px; height: 13px; border-radius: 3px;"
                   " border: 1px solid #4b5260; background: #1b1e25; }"
                   "QCheckBox::indicator:checked { background: #22d3ee; border-color: #22d3ee; }");

// Parented to the dialog, so Qt deletes it with the dialog. The accessible name lets screen
// readers name a list that has no caption of its own.
QComboBox* DropDownList(QWidget& dialog, const QString& name) {
    auto* list = new QComboBox(&dialog);
    list->setFont(QFont(kFontFace, kListFontPoints));
    list->setAccessibleName(name);
    return list;
}

// Signals are blocked so that selecting a row from m_state is not taken as a user's choice. A row
// past the end clears the selection: row 5 of a 3-item list sets index -1.
void SelectRow(QComboBox& list, uint32_t row) {
    const QSignalBlocker blocker(&list);
    list.setCurrentIndex(row < static_cast<uint32_t>(list.count()) ? static_cast<int>(row) : -1);
}

// Both the main Return key and the keypad Enter count.
bool IsEnterOrEscape(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
           event.key() == Qt::Key_Escape;
}

} // namespace

AssignmentDialog::AssignmentDialog(KeyboardEditor& editor, AssignmentSkin skin, QWidget* parent)
    : SkinnedDialog(skin.skinFile, skin.skinFolder, parent)
    , m_editor(editor)
    , m_skinPaths(std::move(skin)) {
    setWindowTitle(tr("按键设置"));
    setStyleSheet(kStyle);
    // The order matters. ConnectButtons looks the buttons up with Button(id), and CreateFields
    // hands Button to the macro tab, so the buttons must exist first.
    CreateButtons();
    ConnectButtons();
    CreateFields();
    // Queued from the keyboard worker.
    connect(&m_editor, &KeyboardEditor::assignmentRead, this, &AssignmentDialog::OpenOn);
    // After a write, the macro tab is given the layers that the write produced.
    connect(&m_editor, &KeyboardEditor::assignmentWritten, this,
            [this](const std::shared_ptr<const KeyFunctionLayers>& layers) {
                m_macroTab->SetLayers(layers);
            });
    const UndoActions actions = AddUndoActions(*this);
    m_undoAction = actions.undo;
    m_redoAction = actions.redo;
    connect(m_undoAction, &QAction::triggered, this, [this] { MoveInHistory(true); });
    connect(m_redoAction, &QAction::triggered, this, [this] { MoveInHistory(false); });
    // The names are kept even while the dialog is closed, so they are ready at the next opening.
    // They are only shown while the dialog is open on a key.
    connect(&m_editor, &KeyboardEditor::undoNamesChanged, this, [this](const UndoNames& names) {
        m_liveUndoNames = names;
        if (m_state)
            ShowUndoActions();
    });
    // Only a history step this dialog asked for triggers a re-read. std::exchange clears the flag
    // so that moves started elsewhere are ignored, and m_reopening routes the answer to Reopen.
    connect(&m_editor, &KeyboardEditor::historyMoved, this, [this] {
        if (!std::exchange(m_awaitingHistory, false) || !m_state)
            return;
        m_reopening = true;
        m_editor.PostReadAssignment(m_slot);
    });
}

AssignmentDialog::~AssignmentDialog() {
    // Closed before its widgets go: nothing they do on the way may reach a dialog half gone.
    Close();
    // Cuts the macro tab's signals off from the dialog. Its edited handler dereferences m_state,
    // which Close has just reset, and must not run while the children are being deleted.
    m_macroTab->disconnect(this);
}

void AssignmentDialog::CreateButtons() {
    // Only entries with a picture set become image buttons. They go into both maps, so Control
    // finds every control while Button finds only image buttons.
    for (const CompositeControl& control : CompositeControls()) {
        if (!control.pictures)
            continue;
        auto* button = new ImageButton(this);
        // TabFocus keeps a mouse click from taking focus, so the key field keeps capturing keys
        // while buttons are clicked.
        button->setFocusPolicy(Qt::TabFocus);
        const QString caption = TranslatedText(control.caption);
        button->setText(caption);
        button->setAccessibleName(caption);
        button->SetTooltip(TranslatedText(control.tooltip));
        m_buttons[control.id] = button;
        m_controls[control.id] = button;
    }
}

void AssignmentDialog::ConnectButtons() {
    // The macro tab connects its own buttons; the title and the page are never pressed.
    std::vector<std::pair<int, std::function<void()>>> commands{
        {kClear, [this] { Clear(); }},   {kOnScreenKeyboard, [this] { StartOnScreenKeyboard(); }},
        {kApply, [this] { Apply(); }},   {kOk, [this] { accept(); }},
        {kCancel, [this] { reject(); }},
    };
    // Each tab button's lambda holds its own tab value, taken from the table.
    for (const CompositeTabButton& tab : CompositeTabButtons())
        commands.emplace_back(tab.id, [this, tab = tab.tab] { ChooseTab(tab); });
    for (auto& [id, run] : commands) {
        // A button acts only while the dialog is open on a key.
        connect(Button(id), &QAbstractButton::clicked, this, [this, run = std::move(run)] {
            if (m_state)
                run();
        });
    }
}

void AssignmentDialog::CreateFields() {
    // Read-only: the key comes from KeyCapture's keyCaptured signal, not from typed text.
    m_keyField = new QLineEdit(this);
    m_keyField->setObjectName(QStringLiteral("keyField"));
    m_keyField->setReadOnly(true);
    m_keyField->setFocusPolicy(Qt::StrongFocus);
    m_keyField->setAlignment(Qt::AlignCenter);
    m_keyField->setFont(QFont(kFontFace, kKeyFieldFontPoints));
    m_keyField->setAccessibleName(tr("单键"));
    connect(new KeyCapture(*m_keyField), &KeyCapture::keyCaptured, this,
            &AssignmentDialog::CaptureKey);
    m_multimedia = DropDownList(*this, tr("多媒体"));
    // Rows follow kMultimediaTable's order, so an activated row index is the table index passed to
    // ChooseMultimediaRow.
    for (const MultimediaFunction& function : kMultimediaTable)
        m_multimedia->addItem(QString::fromStdU16String(ShownKeyName(function.scan)));
    m_functionKeys = DropDownList(*this, tr("功能键"));
    // One row per assignable function key, so the row index is the slot passed to
    // ChooseFunctionKeySlot.
    for (size_t slot = 0; slot < kAssignableFunctionKeys; ++slot)
        m_functionKeys->addItem(QString::fromStdU16String(ShownFunctionKeyName(slot)));
    connect(m_multimedia, &QComboBox::activated, this, [this](int row) {
        m_state->ChooseMultimediaRow(static_cast<uint32_t>(row));
        ShowChoice();
    });
    connect(m_functionKeys, &QComboBox::activated, this, [this](int slot) {
        m_state->ChooseFunctionKeySlot(static_cast<uint32_t>(slot));
        ShowChoice();
    });
    m_controls[kKeyField] = m_keyField;
    m_controls[kMultimediaList] = m_multimedia;
    m_controls[kFunctionKeyList] = m_functionKeys;
    // The macro tab gets the button lookup so it can connect its own buttons. Its fields are
    // merged into m_controls, so PlaceControls and ShowPage reach them by id. Insert leaves any id
    // already present unchanged.
    m_macroTab = new MacroTab(*this, m_macroNames, [this](int id) { return Button(id); });
    m_controls.insert(m_macroTab->Fields().begin(), m_macroTab->Fields().end());
    // A macro edit marks the state modified. This enables Apply and stops ShowUndoActions from
    // offering the live profile's steps.
    connect(m_macroTab, &MacroTab::edited, this, [this] {
        m_state->MarkModified();
        ShowChoice();
    });
}

// Gives nullptr for an id with no control.
QWidget* AssignmentDialog::Control(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

ImageButton* AssignmentDialog::Button(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// Loads the pictures before placing controls, since PlaceControls draws every image button from
// m_pictures.
void AssignmentDialog::SetUpOpening() {
    SkinnedDialog::SetUpOpening();
    LoadPictures();
    PlaceControls();
    // The tabs, the page, then OK, Cancel and Apply: after the key field, Tab reaches the
    // on-screen keyboard's button and then OK.
    ChainTabOrder(std::array{TabControls(*this)});
}

void AssignmentDialog::LoadPictures() {
    for (const CompositePictures set :
         {CompositePictures::Key, CompositePictures::Macro, CompositePictures::Macro2,
          CompositePictures::Media, CompositePictures::Function}) {
        // All five sets are loaded before anything is placed, because PlaceControls, ShowPage and
        // ShowMacroOnlyLooks look the sets up with at().
        const LoadedStateImages loaded = LoadStateImages(m_skinPaths.skinRoot, PicturesOf(set));
        if (!loaded.missing.empty())
            EndProcessForMissingPicture(m_skinPaths.skinRoot / loaded.missing);
        m_pictures[set] = loaded.images;
    }
}

void AssignmentDialog::PlaceControls() {
    for (const CompositeControl& control : CompositeControls()) {
        if (control.pictures) {
            ImageButton& button = *Button(control.id);
            // Every image button is enabled here; the title and mask are disabled again after the
            // loop, and ShowMacroOnlyLooks later sets the closed tabs.
            button.setEnabled(true);
            PlaceImageButton(button, Skin(), skin::kButtonInfo, control.skinKey,
                             m_pictures.at(*control.pictures));
        } else {
            PlaceControl(*Control(control.id), Skin(), skin::kButtonInfo, control.skinKey);
        }
    }
    // Skin surfaces, never pressed: the title and the page of the tab in force.
    Button(kTitle)->setEnabled(false);
    Button(kMask)->setEnabled(false);
}

void AssignmentDialog::Request(size_t slot, bool macroOnly, ImageButton* key) {
    // One key at a time: a request made while the dialog is open or a read is pending is dropped,
    // as is one with no key button to highlight.
    if (IsOpenOrRequested() || key == nullptr)
        return;
    // Kept so that OpenOn can match the answer to it by slot.
    m_request = PendingRequest{slot, macroOnly, key};
    // From now on a profile switch would change the layer the dialog edits: it is refused.
    m_editor.SetAssignmentDialogOpen(true);
    m_editor.PostReadAssignment(slot);
}

void AssignmentDialog::OpenOn(const AssignmentStart& start) {
    // A re-read for a history step on the same slot refreshes the open dialog instead of opening
    // it again.
    if (m_reopening && m_state && start.slot == m_slot) {
        Reopen(start);
        return;
    }
    // An answer with no pending request, or for another slot, is ignored.
    if (!m_request || m_request->slot != start.slot)
        return;
    // std::exchange takes the request and clears it, so a second answer for the same slot cannot
    // open the dialog twice.
    const PendingRequest request = *std::exchange(m_request, std::nullopt);
    if (!start.activeLayer || request.key == nullptr) {
        m_editor.SetAssignmentDialogOpen(false); // no keyboard answers: nothing to edit
        return;
    }
    m_slot = start.slot;
    m_state.emplace(start.entry, request.macroOnly);
    PrepareOpening();
    m_macroTab->Open(start.macros, start.layers);
    // When the entry opens on the Macro tab, the macro list shows the macro of the initial value.
    if (m_state->Tab() == AssignmentTab::Macro)
        m_macroTab->ShowMacroForValue(m_state->InitialValue());
    ShowMacroOnlyLooks();
    ShowChoice();
    m_key = request.key;
    m_key->SetHighlighted(true);
    PlaceBesideKey();
    // Window-modal, so the window the key belongs to takes no input while the dialog is shown.
    setWindowModality(Qt::WindowModal);
    show();
    raise();
    activateWindow();
    FocusKeyFieldOnItsTab();
}

void AssignmentDialog::Reopen(const AssignmentStart& start) {
    m_reopening = false;
    // No active layer on the re-read means the keyboard is gone, so the dialog closes rather than
    // stay open with nothing to edit.
    if (!start.activeLayer) {
        reject(); // the keyboard is gone
        return;
    }
    // Fresh state from the re-read entry, keeping the macro-only mode the dialog was opened with.
    m_state.emplace(start.entry, m_state->MacroOnly());
    m_macroTab->Close();
    m_macroTab->Open(start.macros, start.layers);
    if (m_state->Tab() == AssignmentTab::Macro)
        m_macroTab->ShowMacroForValue(m_state->InitialValue());
    ShowChoice();
}

void AssignmentDialog::MoveInHistory(bool undo) {
    // Ignored while a live step or its re-read is still on the way, so only one history step is in
    // flight at a time.
    if (!m_state || m_reopening || m_awaitingHistory)
        return;
    // The macro tab's own history comes first; an undo or redo there never reaches the keyboard.
    if (undo ? m_macroTab->CanUndo() : m_macroTab->CanRedo()) {
        if (undo)
            m_macroTab->Undo();
        else
            m_macroTab->Redo();
        return;
    }
    // Nothing of the dialog's own to step over: the live profile's steps, unless that would
    // drop a choice not applied yet.
    if (m_state->IsModified() || (undo ? m_liveUndoNames.undo : m_liveUndoNames.redo).isEmpty())
        return;
    // Marks the step as this dialog's own, so the historyMoved that follows triggers a re-read.
    m_awaitingHistory = true;
    if (undo)
        m_editor.PostUndo();
    else
        m_editor.PostRedo();
}

void AssignmentDialog::ShowUndoActions() {
    // The live profile's steps are offered only while nothing unapplied exists; otherwise an empty
    // name is shown for any step the macro tab lacks.
    const bool live = !m_state->IsModified();
    const QString undo = m_macroTab->CanUndo() ? m_macroTab->UndoName()
                         : live                ? m_liveUndoNames.undo
                                               : QString();
    const QString redo = m_macroTab->CanRedo() ? m_macroTab->RedoName()
                         : live                ? m_liveUndoNames.redo
                                               : QString();
    ShowUndoNames(*m_undoAction, *m_redoAction, {undo, redo});
}

void AssignmentDialog::ShowMacroOnlyLooks() {
    const bool macroOnly = m_state->MacroOnly();
    setWindowTitle(macroOnly ? tr("宏编辑") : tr("按键设置"));
    // In macro-only mode the closed tabs, Clear and the title take the macro editor's set.
    const StateImages& looks =
        m_pictures.at(macroOnly ? CompositePictures::Macro2 : CompositePictures::Key);
    // For example, with macroOnly true the three closed tabs and Clear are disabled and drawn with
    // Macro2; with it false they are enabled and drawn with Key. The title is disabled either way.
    for (const int id : {kSingleKeyTab, kMultimediaTab, kFunctionKeyTab, kClear, kTitle}) {
        Button(id)->setEnabled(id != kTitle && !macroOnly);
        Button(id)->SetStateImages(looks);
    }
}

void AssignmentDialog::PlaceBesideKey() {
    // The key's rectangle in global coordinates. The dialog is placed beside it within the
    // available area of the screen holding the key's window.
    const QRect key(m_key->mapToGlobal(QPoint(0, 0)), m_key->size());
    const QWidget* window = m_key->window();
    move(PlaceBeside(key, size(), window->screen()->availableGeometry()));
}

void AssignmentDialog::ChooseTab(AssignmentTab tab) {
    // When the state refuses the tab, nothing is redrawn.
    if (!m_state->ChooseTab(tab))
        return;
    // The first visit to the Macro tab shows the macro for value 0.
    if (m_state->TakeFirstMacroVisit())
        m_macroTab->ShowMacroForValue(0);
    ShowChoice();
    FocusKeyFieldOnItsTab();
}

void AssignmentDialog::Clear() {
    m_state->Clear();
    ShowChoice();
}

// Keys captured while no key is open are ignored.
void AssignmentDialog::CaptureKey(ScanCode scan) {
    if (!m_state)
        return;
    m_state->CaptureKey(scan);
    ShowChoice();
    // One key at a time: the keyboard works as usual again until the user comes back.
    focusNextChild();
}

void AssignmentDialog::FocusKeyFieldOnItsTab() {
    if (m_state && m_state->Tab() == AssignmentTab::SingleKey)
        m_keyField->setFocus(Qt::OtherFocusReason);
}

void AssignmentDialog::StartOnScreenKeyboard() {
    // Keys clicked on it reach the focused window as typed ones: the key field takes them.
    if (QProcess::startDetached(kOnScreenKeyboardProgram, {}))
        return;
    // Reached when the program cannot be started, for example when it is not installed.
    ShowProgramMessage(this, TranslatedText(kNoOnScreenKeyboardText));
    activateWindow(); // back to the key field, which takes keys again
}

void AssignmentDialog::Apply() {
    // The macro tab's pending records and steps go out together with the choice in one
    // PostAssignment.
    MacroTab::Applied applied = m_macroTab->TakeForApply();
    const AssignmentChoice choice =
        m_state->Choice(m_macroTab->CurrentMacro(), m_macroTab->LoopCount());
    m_editor.PostAssignment(m_slot, choice, std::move(applied.records), std::move(applied.steps));
    // Cleared as soon as the choice is posted, which greys out Apply and offers the live history
    // again. The write's layers arrive later through assignmentWritten.
    m_state->ClearModified();
    ShowChoice();
}

void AssignmentDialog::accept() {
    // OK applies whenever the dialog is open on a key, modified or not.
    if (m_state)
        Apply();
    Close();
    SkinnedDialog::accept();
}

void AssignmentDialog::reject() {
    Close();
    SkinnedDialog::reject();
}

void AssignmentDialog::Close() {
    // The editor is told only when it was told open before. This lets Close run again, as the
    // destructor does after accept or reject, without a second call.
    if (m_request || m_state)
        m_editor.SetAssignmentDialogOpen(false);
    m_request.reset();
    m_state.reset();
    m_awaitingHistory = false;
    m_reopening = false;
    m_macroTab->Close();
    if (m_key != nullptr)
        m_key->SetHighlighted(false);
    m_key = nullptr;
}

void AssignmentDialog::ShowChoice() {
    const AssignmentTab tab = m_state->Tab();
    for (const CompositeTabButton& button : CompositeTabButtons())
        Button(button.id)->SetLit(button.tab == tab);
    ShowPage(tab);
    const ScanCode key = m_state->ShownKey();
    // Scan code 0 means no key, so the field is left empty.
    m_keyField->setText(key != 0 ? QString::fromStdU16String(ShownKeyName(key)) : QString());
    ShowLists();
    Button(kApply)->setEnabled(m_state->IsModified());
    ShowUndoActions();
    // Showing any tab other than Macro stops a recording in progress.
    if (tab != AssignmentTab::Macro)
        m_macroTab->StopRecording();
}

void AssignmentDialog::ShowPage(AssignmentTab tab) {
    Button(kMask)->SetStateImages(m_pictures.at(PagePictures(tab)));
    for (const CompositeControl& control : CompositeControls()) {
        // Controls with no tab stay visible; those with one are shown only on their tab.
        if (control.tab)
            Control(control.id)->setVisible(*control.tab == tab);
    }
}

void AssignmentDialog::ShowLists() {
    SelectRow(*m_multimedia, m_state->MultimediaRow());
    SelectRow(*m_functionKeys, m_state->FunctionKeySlot());
}

void AssignmentDialog::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape neither press OK nor cancel.
    if (IsEnterOrEscape(*event)) {
        event->accept();
        return;
    }
    // As in Qt's widgets that type Tab themselves, Ctrl+Tab moves on (out of the key field).
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        focusNextChild();
        return;
    }
    // F1 asks for help only when the macro tab is not recording. Either way the key goes no
    // further.
    if (event->key() == Qt::Key_F1) {
        if (!m_macroTab->IsRecording())
            emit helpRequested();
        return;
    }
    SkinnedDialog::keyPressEvent(event);
}

void AssignmentDialog::keyReleaseEvent(QKeyEvent* event) {
    // The release of Enter or Escape is swallowed as well, matching the press.
    if (IsEnterOrEscape(*event)) {
        event->accept();
        return;
    }
    SkinnedDialog::keyReleaseEvent(event);
}

} // namespace tavrik
