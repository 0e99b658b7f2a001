/*
 * Carries out the assignment dialog's Apply on the live key layers and macro list. Repairing
 * PlayMacro entries relies on the dialog records' isNew flags. Because of that, InstallMacroList
 * repairs first and only then marks the records applied and copies them into the live array.
 * ApplyAssignment runs that install, then builds the edited key's entry from the dialog's choice
 * against the new live macros, releases any text the old entry held, and writes the entry.
 */
#include "assign/assignment_apply.h"

#include <algorithm>

namespace tavrik {

namespace {

bool KeepsText(KeyFunctionType type) {
    return type == KeyFunctionType::LaunchProgram || type == KeyFunctionType::TextBlock;
}

// Returns whether the entry changed.
bool RepairMacroReference(KeyFunctionEntry& entry, std::span<const MacroRecord> dialogMacros) {
    // Value 0 becomes the first listed macro's id. With an empty list the entry stays PlayMacro
    // with value 0.
    if (entry.value == 0) {
        if (dialogMacros.empty()) {
            return false;
        }
        entry.value = dialogMacros.front().id;
        return true;
    }
    // An id still listed and not new is kept. A missing id, or one reused by a new macro, turns
    // the entry to Default with its code and value unchanged.
    const auto macro = std::ranges::find(dialogMacros, entry.value, &MacroRecord::id);
    if (macro != dialogMacros.end() && !macro->isNew) {
        return false;
    }
    entry.type = KeyFunctionType::Default;
    return true;
}

} // namespace

bool RepairMacroReferences(KeyFunctionLayers& layers, std::span<const MacroRecord> dialogMacros) {
    bool changed = false;
    for (KeyFunctionLayer& layer : layers) {
        for (KeyFunctionEntry& entry : layer) {
            if (entry.type == KeyFunctionType::PlayMacro) {
                // The call comes before `||`, so short-circuiting never skips repairing the
                // remaining entries once one has changed.
                changed = RepairMacroReference(entry, dialogMacros) || changed;
            }
        }
    }
    return changed;
}

bool ApplyChangesOtherProfiles(const KeyFunctionLayers& layers,
                               std::span<const MacroRecord> liveMacros,
                               std::span<const MacroRecord> dialogMacros, size_t activeLayer) {
    // Any live macro that is gone, or whose id now belongs to a new record, shifts the keyboard's
    // macro positions, so all profiles are affected.
    const bool macroGone = std::ranges::any_of(liveMacros, [&](const MacroRecord& live) {
        const auto listed = std::ranges::find(dialogMacros, live.id, &MacroRecord::id);
        return listed == dialogMacros.end() || listed->isNew;
    });
    if (macroGone) {
        return true;
    }
    // Walks only the hardware profiles, skipping the active one, which is sent anyway.
    for (size_t layer = 0; layer < kHardwareProfileCount; ++layer) {
        if (layer == activeLayer) {
            continue;
        }
        // Each entry is copied, so the repair is only a test and `layers` stays untouched.
        for (KeyFunctionEntry entry : layers[layer]) {
            if (entry.type == KeyFunctionType::PlayMacro &&
                RepairMacroReference(entry, dialogMacros)) {
                return true;
            }
        }
    }
    return false;
}

void MarkMacrosApplied(std::span<MacroRecord> dialogMacros) {
    for (MacroRecord& record : dialogMacros) {
        record.isNew = false;
    }
}

std::vector<MacroRecord> MacroArrayForApply(std::span<MacroRecord> dialogMacros) {
    MarkMacrosApplied(dialogMacros);
    return {dialogMacros.begin(), dialogMacros.end()};
}

void InstallMacroList(KeyFunctionLayers& layers, std::vector<MacroRecord>& liveMacros,
                      std::span<MacroRecord> dialogMacros) {
    // Must run before MacroArrayForApply clears isNew. After that, reused ids would look valid and
    // stay pointed at the wrong macro.
    RepairMacroReferences(layers, dialogMacros);
    liveMacros = MacroArrayForApply(dialogMacros);
}

KeyFunctionEntry BuildAssignedEntry(const AssignmentChoice& choice, AssignmentTarget target,
                                    const KeyFunctionEntry& previous,
                                    std::span<const MacroRecord> dialogMacros) {
    // The code comes from the edited slot, and selectionFlag and reserved carry over from the
    // replaced entry. Every type starts with value 0.
    KeyFunctionEntry entry{
        .type = choice.type,
        .code = MacroKeyCode(target.editedSlot),
        .value = 0,
        .selectionFlag = previous.selectionFlag,
        .reserved = previous.reserved,
    };
    switch (choice.type) {
    case KeyFunctionType::SingleKey:
        entry.value = choice.capturedKey;
        // No key, or the key itself: the key keeps its own function.
        if (choice.capturedKey == 0 || KeyIndexFromScan(choice.capturedKey) == target.editedSlot) {
            entry.type = KeyFunctionType::Default;
        }
        break;
    case KeyFunctionType::PlayMacro:
        if (dialogMacros.empty()) {
            entry.type = KeyFunctionType::Default;
            break;
        }
        // With no current macro, or an index past the list, the value stays 0, which the next
        // repair points at the first macro.
        if (choice.currentMacro && *choice.currentMacro < dialogMacros.size()) {
            entry.value = dialogMacros[*choice.currentMacro].id;
        }
        // For PlayMacro, the code field holds the loop count in place of the slot code.
        entry.code = choice.loopCount;
        break;
    case KeyFunctionType::Multimedia:
        entry.value = choice.multimediaRow;
        break;
    case KeyFunctionType::FunctionKey:
        entry.value = choice.functionKeySlot;
        break;
    default: // Default; Disabled, LaunchProgram, StopMacro and TextBlock taken over as they are
        break;
    }
    return entry;
}

std::optional<KeyFunctionEntry>
ApplyAssignment(KeyFunctionLayers& layers, std::vector<MacroRecord>& liveMacros,
                std::span<MacroRecord> dialogMacros, const AssignmentChoice& choice,
                AssignmentTarget target, const ReleaseEntryText& releaseText) {
    // The check comes before any mutation, so an out-of-range target changes neither the layers
    // nor the macros.
    if (target.activeLayer >= kLayerCount || target.editedSlot >= kLayerSlots) {
        return std::nullopt;
    }
    InstallMacroList(layers, liveMacros, dialogMacros);
    KeyFunctionEntry& edited = layers[target.activeLayer][target.editedSlot];
    // Uses the freshly installed live macros, so the macro ids match what was just installed.
    const KeyFunctionEntry entry = BuildAssignedEntry(choice, target, edited, liveMacros);
    // Text is released only when the new type keeps none. A LaunchProgram or TextBlock entry keeps
    // its text.
    if (!KeepsText(entry.type) && releaseText) {
        releaseText(target.EntryNumber());
    }
    edited = entry;
    return entry;
}

} // namespace tavrik
