/*
 * Builds the translated names that history steps carry, and the Undo and Redo menu texts that show
 * them. Assignment, import and macro steps each fill a translated pattern with a key, file or
 * macro name. For macro steps, the kind of edit picks the pattern through TextOf, and SecondPart
 * supplies the pattern's second argument. A menu text falls back to the bare word when it is given
 * no step name.
 */
#include "history/step_names.h"

#include "assign/key_description.h"
#include "history/history_texts.h"
#include "profile/decimal_text.h"

namespace tavrik {
namespace {

// Record falls out of the switch into the final return, as would any value not listed, so every
// edit gets some pattern.
UiText TextOf(MacroEdit edit) {
    switch (edit) {
    case MacroEdit::Add:
        return history_text::kAddMacro;
    case MacroEdit::Rename:
        return history_text::kRenameMacro;
    case MacroEdit::Delete:
        return history_text::kDeleteMacro;
    case MacroEdit::LoopCount:
        return history_text::kLoopCount;
    case MacroEdit::EditAction:
        return history_text::kEditAction;
    case MacroEdit::MoveAction:
        return history_text::kMoveAction;
    case MacroEdit::DeleteAction:
        return history_text::kDeleteAction;
    case MacroEdit::ClearActions:
        return history_text::kClearActions;
    case MacroEdit::Record:
        break;
    }
    return history_text::kRecord;
}

// What a rename and a loop count name after the macro: the new name, the new count.
std::u16string SecondPart(MacroEdit edit, const MacroRecord& after) {
    // Every other edit gets an empty second argument, because MacroStepName always passes two.
    if (edit == MacroEdit::Rename)
        return std::u16string(StoredMacroName(after));
    return edit == MacroEdit::LoopCount ? IntToDecimalText(after.loopCount) : std::u16string();
}

std::u16string MenuText(UiText word, UiText withStep, std::u16string_view name) {
    // An empty name, as UndoName and RedoName give when there is no step, picks the plain word
    // without a placeholder.
    return name.empty() ? Translated(word) : Translated(withStep, {name});
}

} // namespace

std::u16string AssignmentStepName(size_t slot, const KeyFunctionEntry& entry,
                                  std::span<const MacroRecord> macros) {
    // The slot is reduced modulo kLayerSlots before its key is named, and that one key name feeds
    // both the pattern and the function summary.
    const std::u16string key = SlotKeyName(slot % kLayerSlots);
    return Translated(history_text::kAssign, {key, FunctionSummary(key, entry, macros)});
}

std::u16string ImportStepName(std::u16string_view fileName) {
    return Translated(history_text::kImport, {fileName});
}

std::u16string MacroStepName(MacroEdit edit, const ListChange<MacroRecord>& change) {
    const MacroRecord* before = change.before.empty() ? nullptr : &change.before.front();
    // A change with no after record, such as a delete, falls back to the before record, so the
    // macro still gets named.
    const MacroRecord* after = change.after.empty() ? before : &change.after.front();
    // Both lists are empty, so the pattern is filled with two empty arguments.
    if (after == nullptr)
        return Translated(TextOf(edit), {u"", u""});
    // Delete and Rename name the macro as it was. Renaming "A" to "B" gives the arguments "A"
    // (from before) and "B" (from after, through SecondPart).
    const bool namedBefore = edit == MacroEdit::Delete || edit == MacroEdit::Rename;
    const MacroRecord& named = namedBefore && before ? *before : *after;
    return Translated(TextOf(edit), {StoredMacroName(named), SecondPart(edit, *after)});
}

std::u16string UndoMenuText(std::u16string_view name) {
    return MenuText(history_text::kUndo, history_text::kUndoStep, name);
}

std::u16string RedoMenuText(std::u16string_view name) {
    return MenuText(history_text::kRedo, history_text::kRedoStep, name);
}

} // namespace tavrik
