/*
 * An undo history of the macro editor, kept as splices against a private copy of the records
 * (m_records) that follows the editor step by step. Note compares that copy with the editor after
 * each operation and either pushes the difference or folds it into the top step. NoteSelection
 * seals the top step once the place has moved. Undo and Redo apply a step to the copy and restore
 * the editor from it; TakeApplied hands over the steps done and restarts from the editor.
 */
#include "history/macro_edit_history.h"

#include <optional>
#include <utility>

namespace tavrik {
namespace {

// Steps that fold into the one before them when they change the same macro.
std::optional<MergeKey> MergeKeyOf(MacroEdit edit, const ListChange<MacroRecord>& change,
                                   uint64_t gesture) {
    // Only renames, loop counts and recordings can merge; every other edit is a step of its own.
    if (edit != MacroEdit::Rename && edit != MacroEdit::LoopCount && edit != MacroEdit::Record)
        return std::nullopt;
    // Merging needs exactly one macro after the splice, so a deletion or a change spanning two
    // macros never merges.
    if (change.after.size() != 1)
        return std::nullopt;
    // The key carries the macro's id and the gesture, so recordings with different gesture numbers
    // stay separate steps.
    return MergeKey{static_cast<int>(edit), change.after.front().id, gesture};
}

} // namespace

MacroEditHistory::MacroEditHistory(MacroEditor& editor)
    : m_editor(editor) {
    // The shown macro is stored first so that rows still held in the editor belong to the starting
    // copy.
    m_editor.StoreShownMacro();
    Restart();
}

void MacroEditHistory::Restart() {
    m_steps.Clear();
    const std::span<const MacroRecord> records = std::as_const(m_editor).Records();
    m_records.assign(records.begin(), records.end());
    m_place = m_editor.CurrentPlace();
}

void MacroEditHistory::Note(MacroEdit edit, uint64_t gesture) {
    // The shown macro's rows and loop count live in the editor until stored.
    m_editor.StoreShownMacro();
    ListChange<MacroRecord> change =
        ListChange<MacroRecord>::Between(m_records, std::as_const(m_editor).Records());
    const MacroEditor::Place place = m_editor.CurrentPlace();
    // Nothing changed: only the place is followed, and no step is made.
    if (change.Empty()) {
        m_place = place;
        return;
    }
    // m_records must match the editor before the next Between, or later splices would be measured
    // from a stale list.
    change.Redo(m_records); // only the macros the edit changed are copied
    const std::optional<MergeKey> key = MergeKeyOf(edit, change, gesture);
    // When Absorb refuses because the change lies outside what the top step put in place, a new
    // step is pushed instead.
    if (auto* top = key ? m_steps.TopToMerge(*key) : nullptr;
        top && top->change.macros.Absorb(change)) {
        // The merged step now ends at the current place, and its name is worked out again from the
        // combined splice.
        top->change.after = place;
        top->name = MacroStepName(edit, top->change.macros);
    } else {
        std::u16string name = MacroStepName(edit, change);
        m_steps.Push({std::move(name), Change{edit, std::move(change), m_place, place}, key});
    }
    m_place = place;
}

void MacroEditHistory::NoteSelection() {
    const MacroEditor::Place place = m_editor.CurrentPlace();
    if (place != m_place)
        m_steps.Seal();
    m_place = place;
}

void MacroEditHistory::Show(std::vector<MacroRecord> records, MacroEditor::Place place) {
    m_records = records;
    m_place = place;
    m_editor.Restore(std::move(records), place);
}

bool MacroEditHistory::Move(bool undo) {
    const auto* step = undo ? m_steps.Undo() : m_steps.Redo();
    if (step == nullptr)
        return false;
    // The step is applied to a copy; Show then sets both m_records and the editor from it.
    std::vector<MacroRecord> records = m_records;
    if (undo)
        step->change.macros.Undo(records);
    else
        step->change.macros.Redo(records);
    Show(std::move(records), undo ? step->change.before : step->change.after);
    return true;
}

std::vector<AppliedMacroStep> MacroEditHistory::TakeApplied() {
    std::vector<AppliedMacroStep> applied;
    // Only the steps done; those undone go with the rest of the history.
    for (size_t index = 0; index < m_steps.Index(); ++index)
        applied.push_back({m_steps.At(index).name, m_steps.At(index).change.macros});
    Restart();
    return applied;
}

} // namespace tavrik
