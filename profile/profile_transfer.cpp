/*
 * Imports a profile file into the live profile and the keyboard, and exports the live profile to a
 * file.
 */
#include "profile/profile_transfer.h"

#include "profile/keyboard_reload.h"
#include "profile/profile_file.h"
#include "profile/profile_messages.h"

namespace tavrik {

ImportOutcome ImportProfile(ProfileStore& store, const std::filesystem::path& path) {
    UserPrompts& prompts = store.Prompts();
    const auto showMessage = [&prompts](std::u16string_view message) {
        prompts.ShowMessage(message);
    };
    std::unique_ptr<ProfileContents> contents;
    // A failed check, which reports its own messages, and a failed read both end in the same
    // import failure message.
    if (ValidateProfileFile(path, showMessage) == ProfileFileCheck::Acceptable)
        contents = ReadProfileContents(path);
    if (!contents) {
        prompts.ShowMessage(Translated(profile_text::kImportFailed));
        return ImportOutcome::Refused;
    }
    return ImportProfileContents(store, std::move(*contents));
}

ImportOutcome ImportProfileContents(ProfileStore& store, ProfileContents&& contents) {
    ProfileStore::ApplyResult applied;
    {
        // The lock spans the apply and the redraw, so the key buttons are drawn from the installed
        // profile; true downloads all three hardware profiles.
        const LiveProfile::Lock lock = store.Profile().LockProfile();
        applied = store.ApplyProfileToKeyboard(std::move(contents), true);
        if (!applied.refused)
            store.View().KeyDescriptionsChanged();
    }
    if (applied.refused) {
        store.Prompts().ShowMessage(Translated(profile_text::kImportFailed));
        return ImportOutcome::Refused;
    }
    // Edits are cleared whenever the macros fitted, even when saving or downloading failed; the
    // result is Downloaded only when the last key map was written.
    store.SetModified(false);
    return applied.downloaded ? ImportOutcome::Downloaded : ImportOutcome::Imported;
}

bool ExportProfile(ProfileStore& store, const std::filesystem::path& path) {
    LiveProfile& profile = store.Profile();
    const LiveProfile::Lock lock = profile.LockProfile();
    return SaveProfileFile(profile, path);
}

} // namespace tavrik
