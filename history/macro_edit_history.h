#pragma once
// The undo history of the assignment dialog's macro tab: each operation of the macro editor that
// changed the macros (their rows and loop counts included) is a step, undone and redone on the
// editor's working copies, so the user can step back before anything reaches the live profile.
// Typing a name, or a loop count, into one macro is one step, and so is everything one recording
// adds (the recording's number is its gesture).
//
// The dialog's Apply takes the steps done so far (TakeApplied): they go on as steps of the live
// profile's history, where they can be undone after the dialog has closed, and this history
// starts afresh from the applied macros.

#include "history/list_change.h"
#include "history/step_names.h"
#include "history/undo_history.h"
#include "macro/macro_editor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik {

// One step of the dialog as the live profile's history takes it over.
struct AppliedMacroStep {
    std::u16string name;
    ListChange<MacroRecord> macros;
};

class MacroEditHistory {
public:
    // The editor as it is now is where the history begins.
    explicit MacroEditHistory(MacroEditor& editor);

    // After an operation of the editor: a step when it changed the macros.
    void Note(MacroEdit edit, uint64_t gesture = 0);
    // The user showed another macro or selected another row: undoing the next step comes back
    // to them, and the next step is one of its own (renaming a macro again after visiting
    // another does not fold into the first renaming).
    void NoteSelection();

    // Revert the last step, or make the next one again, on the editor; false when there is
    // none.
    bool Undo() { return Move(true); }
    bool Redo() { return Move(false); }
    bool CanUndo() const { return m_steps.CanUndo(); }
    bool CanRedo() const { return m_steps.CanRedo(); }
    std::u16string UndoName() const { return m_steps.UndoName(); }
    std::u16string RedoName() const { return m_steps.RedoName(); }

    // The dialog applied the editor's records, the shown macro stored among them: the steps done
    // since the last Apply, oldest first; the editor as it is now is where the history begins
    // again.
    std::vector<AppliedMacroStep> TakeApplied();

private:
    struct Change {
        MacroEdit edit = MacroEdit::EditAction;
        ListChange<MacroRecord> macros;
        MacroEditor::Place before;
        MacroEditor::Place after;
    };

    // The editor's records and place as they are now begin the history.
    void Restart();
    void Show(std::vector<MacroRecord> records, MacroEditor::Place place);
    bool Move(bool undo);

    MacroEditor& m_editor;
    UndoHistory<Change> m_steps;
    // The records and place as the last step (or the start) left them.
    std::vector<MacroRecord> m_records;
    MacroEditor::Place m_place;
};

} // namespace tavrik
