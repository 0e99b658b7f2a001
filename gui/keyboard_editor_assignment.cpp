// KeyboardEditor's side of the assignment dialog: what the dialog opens on, read under the
// profile lock, and its choice written into the active layer as a step of the undo history, on
// the keyboard worker like every other edit.

#include "assign/assignment_apply.h"
#include "gui/keyboard_editor.h"
#include "history/step_names.h"

namespace tavrik {

// Queues the read onto the keyboard worker; the dialog gets its result only through the
// assignmentRead signal that ReadAssignmentJob emits.
void KeyboardEditor::PostReadAssignment(size_t slot) {
    Post([this, slot] { ReadAssignmentJob(slot); });
}

void KeyboardEditor::PostAssignment(size_t slot, AssignmentChoice choice,
                                    std::vector<MacroRecord> macros,
                                    std::vector<AppliedMacroStep> steps) {
    // The lambda is mutable because AssignJob takes the macro list by non-const reference, so it
    // works on the captured copy.
    Post([this, slot, choice, macros = std::move(macros), steps = std::move(steps)]() mutable {
        AssignJob(slot, choice, macros, steps);
    });
}

void KeyboardEditor::ReadAssignmentJob(size_t slot) {
    // The entry stays empty when no layer is active or the slot is past kLayerSlots, so the dialog
    // opens with nothing assigned.
    AssignmentStart start{.slot = slot, .activeLayer = ActiveLayer()};
    {
        LiveProfile& profile = m_stack->Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        const KeyFunctionLayers& layers = profile.Record().layers;
        if (start.activeLayer && slot < kLayerSlots)
            start.entry = layers[*start.activeLayer][slot];
        start.macros = profile.Macros();
        // The layers are copied into a shared read-only snapshot, so the dialog can read them
        // after the lock is released.
        start.layers = std::make_shared<const KeyFunctionLayers>(layers);
    }
    emit assignmentRead(start);
}

void KeyboardEditor::AssignJob(size_t slot, const AssignmentChoice& choice,
                               std::vector<MacroRecord>& macros,
                               const std::vector<AppliedMacroStep>& steps) {
    const std::optional<size_t> layer = ActiveLayer();
    // With no active layer nothing is written and no signal is emitted.
    if (!layer)
        return;
    LiveProfile& profile = m_stack->Profile();
    bool otherProfilesChanged = false;
    std::shared_ptr<const KeyFunctionLayers> written;
    {
        const LiveProfile::Lock lock = profile.LockProfile();
        // This runs before the assignment changes the layers, so it compares the dialog's macros
        // with the profile as it stood.
        otherProfilesChanged =
            ApplyChangesOtherProfiles(profile.Record().layers, profile.Macros(), macros, *layer);
        // The macro steps are committed before the assignment, so each one is its own undo step
        // that comes before the assignment's step.
        ApplyMacroSteps(steps);
        EditProfile([&](LiveProfile& edited) {
            TextTable& texts = edited.Texts();
            const std::optional<KeyFunctionEntry> entry =
                ApplyAssignment(edited.Record().layers, edited.Macros(), macros, choice,
                                {.activeLayer = *layer, .editedSlot = slot},
                                [&texts](size_t entryNumber) { texts.Release(entryNumber); });
            // An empty name makes EditProfile commit no step when ApplyAssignment wrote nothing.
            return entry ? AssignmentStepName(slot, *entry, edited.Macros()) : std::u16string();
        });
        written = std::make_shared<const KeyFunctionLayers>(profile.Record().layers);
    }
    emit assignmentWritten(written);
    // All profiles are marked after the lock is released.
    if (otherProfilesChanged)
        MarkAllProfilesChanged();
    PublishEdits();
}

} // namespace tavrik
