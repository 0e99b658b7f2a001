/*
 * Shows the profile manager: skinned image buttons around a list of profile files, backed by a
 * ProfileManagerModel that OpenManager opens and Close closes. Each change to the model redraws
 * the list and the Apply button through ShowModel. Apply posts the row paths and the first checked
 * row to the keyboard editor, and the answer arrives later; while it waits, m_applying freezes the
 * list and blocks every command except OK and Cancel. m_openings counts the openings, so an answer
 * meant for an earlier opening cannot clear the modified state of a later one. OK applies any
 * pending changes first and closes only if the keyboard accepts them.
 */
#include "gui/profile_manager_dialog.h"

#include "gui/profile_file_dialogs.h"
#include "gui/profile_manager_list.h"
#include "gui/translated_text.h"
#include "profile/native_path.h"
#include "profile/profile_messages.h"
#include "skin/skin_failure.h"
#include "skin/skin_names.h"
#include "skin/skin_placement.h"

#include <QKeyEvent>
#include <QPointer>

#include <functional>

namespace tavrik {
namespace {

using namespace profile_manager_id;

struct ManagerButton {
    int id;
    std::u16string_view skinKey;
    UiText caption; // what screen readers say; the pictures show the words
};

// Each button's id, the skin key that places and pictures it, and the name screen readers get.
constexpr ManagerButton kManagerButtons[] = {
    {kAdd, u"FUNC_ADD", TAVRIK_UI_TEXT("tavrik::ProfileManagerDialog", "添加")},
    {kLoad, u"FUNC_LOAD", TAVRIK_UI_TEXT("tavrik::ProfileManagerDialog", "载入")},
    {kDelete, u"FUNC_DELETE", TAVRIK_UI_TEXT("tavrik::ProfileManagerDialog", "删除")},
    {kOk, u"CONTROL_OK", TAVRIK_UI_TEXT("tavrik::ProfileManagerDialog", "确定")},
    {kCancel, u"CONTROL_CANCEL", TAVRIK_UI_TEXT("tavrik::ProfileManagerDialog", "取消")},
    {kApply, u"CONTROL2_APPLY", TAVRIK_UI_TEXT("tavrik::ProfileManagerDialog", "应用")},
};
constexpr std::u16string_view kListKey = u"PROGRAM_LIST";

// The list on the skin's dark face.
const QString kStyle = QStringLiteral(
    "QTableWidget { background: #101216; color: #e6e9ef; border: 1px solid #353a46;"
    " gridline-color: #2b2f3a; selection-background-color: #1e3a44; selection-color: #e6e9ef; }"
    "QHeaderView { background: #1b1e25; }"
    "QHeaderView::section { background: #1b1e25; color: #8a919e; border: none;"
    " border-right: 1px solid #2b2f3a; border-bottom: 1px solid #2b2f3a; padding-left: 4px; }"
    "QTableWidget::indicator { width: 13px; height: 13px; border-radius: 3px;"
    " border: 1px solid #4b5260; background: #1b1e25; }"
    "QTableWidget::indicator:checked { background: #22d3ee; border-color: #22d3ee; }");

} // namespace

ProfileManagerDialog::ProfileManagerDialog(KeyboardEditor& editor, DialogSkinPaths skin,
                                           QWidget* parent)
    : SkinnedDialog(skin.skinFile, skin.skinFolder, parent)
    , m_editor(editor)
    , m_skinPaths(std::move(skin))
    , m_list(new ProfileManagerList(this)) {
    setWindowTitle(tr("情景模式管理"));
    setStyleSheet(kStyle);
    CreateButtons();
    ConnectButtons();
    connect(m_list, &ProfileManagerList::checkToggled, this, &ProfileManagerDialog::ToggleCheck);
    // Any change to the model, whether from a file dialog, a deletion or a check, redraws the rows
    // and the Apply button's enabled state.
    m_model.SetChangedCallback([this] { ShowModel(); });
    // Queued from the keyboard worker: the keyboard whose profiles are listed is gone.
    connect(&m_editor, &KeyboardEditor::hideRequested, this, [this] {
        // Only an open manager is rejected; one that is already closed has nothing to close.
        if (m_model.IsOpen())
            reject();
    });
}

void ProfileManagerDialog::CreateButtons() {
    for (const ManagerButton& control : kManagerButtons) {
        auto* button = new ImageButton(this);
        button->setFocusPolicy(Qt::TabFocus);
        const QString caption = TranslatedText(control.caption);
        button->setText(caption);
        button->setAccessibleName(caption);
        m_buttons[control.id] = button;
    }
}

void ProfileManagerDialog::ConnectButtons() {
    struct Command {
        int id;
        // False: the rows being applied stay as they are until the keyboard has answered.
        bool whileApplying;
        std::function<void()> run;
    };
    const Command commands[] = {
        {kOk, true, [this] { accept(); }},
        {kCancel, true, [this] { reject(); }},
        {kAdd, false, [this] { AddProfile(); }},
        {kLoad, false, [this] { LoadProfile(); }},
        {kDelete, false, [this] { DeleteSelectedRow(); }},
        {kApply, false, [this] { Apply(false); }},
    };
    for (const Command& command : commands) {
        // A command runs only while the model is open. OK and Cancel also run during an Apply; the
        // others wait until the keyboard has answered.
        connect(Button(command.id), &QAbstractButton::clicked, this, [this, command] {
            if (m_model.IsOpen() && (command.whileApplying || !m_applying))
                command.run();
        });
    }
}

ImageButton* ProfileManagerDialog::Button(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

const StoragePaths& ProfileManagerDialog::Storage() const {
    return m_editor.Stack().Store().Paths();
}

void ProfileManagerDialog::SetUpOpening() {
    SkinnedDialog::SetUpOpening();
    PlaceControls();
}

void ProfileManagerDialog::PlaceControls() {
    const LoadedStateImages loaded = LoadStateImages(m_skinPaths.skinRoot, skin::kProfilePictures);
    // Every picture is checked before any button is placed, and the first missing one is passed
    // with its full path to EndProcessForMissingPicture.
    if (!loaded.missing.empty())
        EndProcessForMissingPicture(m_skinPaths.skinRoot / loaded.missing);
    for (const ManagerButton& control : kManagerButtons) {
        ImageButton& button = *Button(control.id);
        button.setEnabled(true);
        PlaceImageButton(button, Skin(), skin::kButtonInfo, control.skinKey, loaded.images);
    }
    PlaceControl(*m_list, Skin(), skin::kButtonInfo, kListKey);
}

void ProfileManagerDialog::OpenManager() {
    if (m_model.IsOpen())
        return;
    // Counted before the model opens, so an Apply posted during an earlier opening carries a
    // smaller number and is told apart in ApplyFinished.
    ++m_openings;
    m_model.Open(m_editor.Stack().Keyboard().CachedActiveProfileIndex(), Storage());
    PrepareOpening();
    ShowModel();
    m_list->clearSelection(); // "删除" removes nothing until the user selects a row
    open();                   // modal over the main window, without an event loop of its own
    raise();
    activateWindow();
}

void ProfileManagerDialog::AddProfile() {
    EnsureStorageFolder(Storage());
    ChooseNewProfileFile(*this, ProfileManagerModel::NewProfileSuggestion(Storage()),
                         [this](const std::filesystem::path& file) {
                             // A file the model cannot write is reported through the editor with
                             // its path. Cancelling the dialog never reaches this callback.
                             if (!m_model.AddNewProfile(file))
                                 m_editor.ShowMessage(
                                     Translated(profile_text::kCannotWriteFile, {PathText(file)}));
                         });
}

void ProfileManagerDialog::LoadProfile() {
    EnsureStorageFolder(Storage());
    ChooseProfileFileToLoad(*this, Storage().folder, [this](const std::filesystem::path& file) {
        m_model.AppendProfile(file);
    });
}

void ProfileManagerDialog::DeleteSelectedRow() {
    const std::optional<size_t> selected = m_list->SelectedRow();
    if (!selected)
        return;
    // After a deletion the model may name a row to select next, so pressing "删除" repeatedly walks
    // down the list; when it names none, nothing stays selected.
    if (const std::optional<size_t> next = m_model.DeleteRow(*selected))
        m_list->selectRow(static_cast<int>(*next));
}

void ProfileManagerDialog::ToggleCheck(size_t row) {
    // Checks are frozen during an Apply, and a row index past the end of the rows is ignored.
    if (m_applying || row >= m_model.Rows().size())
        return;
    m_model.SetChecked(row, !m_model.Rows()[row].checked);
}

void ProfileManagerDialog::Apply(bool closeAfter) {
    m_applying = true;
    m_closeAfterApply = closeAfter;
    ShowModel();
    // The answer can arrive after the dialog has been destroyed; the QPointer is null then, and
    // the callback does nothing.
    QPointer<ProfileManagerDialog> self(this);
    const int opening = m_openings;
    m_editor.PostProfileManagerApply({m_model.RowPaths(), m_model.FirstCheckedRow()},
                                     [self, opening](bool applied) {
                                         if (self != nullptr)
                                             self->ApplyFinished(applied, opening);
                                     });
}

void ProfileManagerDialog::ApplyFinished(bool applied, int opening) {
    m_applying = false;
    // The close request is used up whatever the answer is, so a later Apply from the button does
    // not close the dialog.
    const bool close = std::exchange(m_closeAfterApply, false);
    if (!m_model.IsOpen())
        return;
    // A refusal, or an answer for an earlier opening, leaves the rows marked as modified.
    if (!applied || opening != m_openings) {
        ShowModel(); // still modified after a refusal: the user may choose another row
        return;
    }
    m_model.ClearModified();
    if (close) {
        Close();
        SkinnedDialog::accept();
    }
}

void ProfileManagerDialog::ShowModel() {
    m_list->ShowRows(m_model.Rows());
    m_list->setEnabled(!m_applying);
    // Apply is offered only while there are unapplied changes and no Apply is in flight.
    Button(kApply)->setEnabled(m_model.IsModified() && !m_applying);
}

// OK pressed during an Apply only asks to close once it is done. With changes pending, OK starts
// an Apply that closes the dialog on success; otherwise it closes at once.
void ProfileManagerDialog::accept() {
    if (m_applying) {
        m_closeAfterApply = true;
        return;
    }
    if (m_model.IsOpen() && m_model.IsModified()) {
        Apply(true);
        return;
    }
    Close();
    SkinnedDialog::accept();
}

void ProfileManagerDialog::reject() {
    Close();
    SkinnedDialog::reject();
}

void ProfileManagerDialog::Close() {
    // A file dialog still open belongs to this opening only.
    for (QDialog* child : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        child->reject();
    if (m_model.IsOpen())
        m_model.Close();
    // Cleared so that a pending Apply's answer does not try to close a dialog that is already
    // closing.
    m_closeAfterApply = false;
}

bool ProfileManagerDialog::event(QEvent* event) {
    // Back from elsewhere (a file manager, perhaps): the rows' files may have gone or changed.
    if (event->type() == QEvent::WindowActivate && m_model.IsOpen())
        m_model.RecheckFiles();
    return SkinnedDialog::event(event);
}

// F1 emits helpRequested instead of reaching the base dialog's key handling.
void ProfileManagerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    SkinnedDialog::keyPressEvent(event);
}

} // namespace tavrik
