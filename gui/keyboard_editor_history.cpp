// KeyboardEditor's undo history: steps kept around the edits of the live profile, undo, redo and
// "全部还原", all on the keyboard worker like every other edit.

#include "assign/assignment_apply.h"
#include "gui/keyboard_editor.h"
#include "history/history_texts.h"

namespace tavrik {

void KeyboardEditor::PostUndo() {
    Post([this] { MoveInHistory(true); });
}

void KeyboardEditor::PostRedo() {
    Post([this] { MoveInHistory(false); });
}

void KeyboardEditor::PostRevertAll() {
    Post([this] {
        bool reachesBeyondLayer = false;
        EditProfile([&](LiveProfile& profile) {
            std::optional<ProfileChange> change;
            m_stack->WithInStep([&](const ProfileContents* inStep) {
                if (inStep != nullptr)
                    change = ProfileChange::Between(profile.Copy(), *inStep);
            });
            if (!change)
                return std::u16string();
            change->Redo(profile);
            reachesBeyondLayer = change->ReachesBeyondLayer(ActiveLayer().value_or(0));
            return Translated(history_text::kRevertAll);
        });
        if (reachesBeyondLayer)
            MarkAllProfilesChanged();
        PublishEdits();
    });
}

void KeyboardEditor::EditProfile(const std::function<std::u16string(LiveProfile&)>& edit) {
    LiveProfile& profile = m_stack->Profile();
    const LiveProfile::Lock lock = profile.LockProfile();
    ProfileHistory::Edit before = m_history.Begin(profile);
    std::u16string name = edit(profile);
    if (!name.empty())
        m_history.Commit(profile, std::move(before), std::move(name));
}

void KeyboardEditor::ApplyMacroSteps(const std::vector<AppliedMacroStep>& steps) {
    // The dialog's list and the live one stand in the same order (the dialog opened on, or last
    // applied, the live list), so each step's splice lands on the macros it changed. The
    // assignment that follows installs the dialog's whole list, whatever these left.
    for (const AppliedMacroStep& step : steps) {
        EditProfile([&step](LiveProfile& profile) {
            std::vector<MacroRecord> listed = profile.Macros();
            step.macros.Redo(listed);
            InstallMacroList(profile.Record().layers, profile.Macros(), listed);
            return step.name;
        });
    }
}

void KeyboardEditor::MoveInHistory(bool undo) {
    {
        LiveProfile& profile = m_stack->Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        const ProfileChange* change = undo ? m_history.Undo(profile) : m_history.Redo(profile);
        // The key maps name macros by their place: a moved macro list, or a key of another
        // profile, is sent for all three.
        if (change != nullptr && change->ReachesBeyondLayer(ActiveLayer().value_or(0)))
            MarkAllProfilesChanged();
    }
    PublishEdits();
    emit historyMoved();
}

void KeyboardEditor::PublishEdits() {
    {
        const LiveProfile::Lock lock = m_stack->Profile().LockProfile();
        EnableApplyForPending(DescribeKeys());
    }
    PublishUndoNames();
}

void KeyboardEditor::EnableApplyForPending(const PendingChanges& pending) {
    EnableApply(!pending.Empty() || m_stack->Store().DownloadPending());
}

void KeyboardEditor::PublishUndoNames() {
    m_history.Follow(m_stack->Profile());
    emit undoNamesChanged({QStringView(m_history.UndoName()).toString(),
                           QStringView(m_history.RedoName()).toString()});
}

} // namespace tavrik
