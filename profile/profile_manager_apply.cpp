/*
 * Applies the profile manager's choices: unsaved edits are offered for saving first, then the
 * checked row becomes the keyboard's active profile, the row paths are stored, and the profile is
 * reloaded from the keyboard with the menu rebuilt and the store marked unmodified.
 */
#include "profile/profile_manager_apply.h"

#include "assign/key_function_entry.h"
#include "profile/decimal_text.h"
#include "profile/profile_messages.h"

namespace tavrik {
namespace {

// Sends the row's index to the keyboard; false, with the user told, when the keyboard keeps its
// profile. The keyboard is asked again which profile is active, since a refusal leaves it unknown.
bool SelectRowProfile(ProfileStore& store, size_t row) {
    ProfileKeyboard& keyboard = store.Keyboard();
    const int index = static_cast<int>(row);
    keyboard.SetActiveProfileIndex(index);
    // Success is judged by the cached index SetActiveProfileIndex leaves.
    if (keyboard.CachedActiveProfileIndex() == index)
        return true;
    keyboard.GetActiveProfileIndex();
    store.BuildProfileMenu();
    std::u16string message =
        Translated(profile_text::kProfileNotSelected, {IntToDecimalText(index + 1)});
    // Rows past the hardware profiles get the extra note about three profiles.
    if (row >= kHardwareProfileCount)
        message += u"\n" + Translated(profile_text::kOnlyThreeProfiles);
    store.Prompts().ShowMessage(message);
    return false;
}

} // namespace

bool AskToSaveEdits(ProfileStore& store) {
    // With nothing modified, or on a No, the caller goes on without saving.
    if (!store.IsModified() ||
        !store.Prompts().AskYesNo(Translated(profile_text::kSaveProfileQuestion)))
        return true;
    store.ApplyEdits();
    // True only when applying cleared the modified flag.
    return !store.IsModified();
}

bool ApplyProfileList(ProfileStore& store, const ProfileListChoice& choice,
                      const UserPreferences& preferences) {
    return AskToSaveEdits(store) && ApplyProfileChoice(store, choice, preferences);
}

bool ApplyProfileChoice(ProfileStore& store, const ProfileListChoice& choice,
                        const UserPreferences& preferences) {
    // A refused selection stops everything: the list is not stored and nothing reloads.
    if (choice.checkedRow && !SelectRowProfile(store, *choice.checkedRow))
        return false;
    preferences.WriteProfileList(choice.rowPaths);
    store.ReloadProfileFromKeyboard(false);
    store.BuildProfileMenu();
    store.SetModified(false);
    return true;
}

void ApplyProfileManager(ProfileStore& store, ProfileManagerModel& manager,
                         const UserPreferences& preferences) {
    if (ApplyProfileList(store, {manager.RowPaths(), manager.FirstCheckedRow()}, preferences))
        manager.ClearModified();
}

} // namespace tavrik
