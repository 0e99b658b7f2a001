/*
 * Switches the keyboard's active hardware profile after settling unsaved edits of the live profile
 * or the profile manager, then redraws the key buttons and rebuilds the profile menu.
 */
#include "profile/profile_switcher.h"

#include "assign/key_function_entry.h"
#include "profile/profile_file.h"
#include "profile/profile_messages.h"

namespace tavrik {

ProfileSwitcher::ProfileSwitcher(ProfileStore& store, ProfileManagerModel& manager)
    : m_store(store)
    , m_manager(manager) {}

bool ProfileSwitcher::SwitchProfile(int n) {
    if (n >= static_cast<int>(kHardwareProfileCount))
        n = 0;
    UserPrompts& prompts = m_store.Prompts();
    if (m_store.View().IsKeyAssignmentOpen()) {
        prompts.ShowMessage(Translated(profile_text::kCloseEditorFirst));
        return false;
    }
    // The keyboard is switched only after the edits were applied or reloaded; a switch arriving
    // while the question is shown skips asking. Only an unmodified dialog follows the new profile.
    if (m_manager.IsModified() || m_store.IsModified()) {
        if (!m_asking) {
            m_asking = true;
            if (prompts.AskYesNo(Translated(profile_text::kSaveProfileQuestion)))
                m_store.ApplyEdits();
            else
                DiscardEdits();
        }
        m_asking = false;
        m_store.Keyboard().SetActiveProfileIndex(n);
    } else {
        m_store.Keyboard().SetActiveProfileIndex(n);
        if (m_manager.IsOpen())
            m_manager.FollowActiveProfile(n);
    }
    FinishProfileSwitch();
    m_store.BuildProfileMenu();
    return true;
}

void ProfileSwitcher::FinishProfileSwitch() {
    const LiveProfile::Lock lock = m_store.Profile().LockProfile();
    m_store.View().KeyDescriptionsChanged();
}

void ProfileSwitcher::DiscardEdits() {
    m_store.SetModified(false);
    // With no known active profile the live profile is left as it is; otherwise it is rebuilt from
    // the store file, the last mirror of the keyboard.
    if (m_store.Keyboard().CachedActiveProfileIndex() == -1)
        return;
    LiveProfile& profile = m_store.Profile();
    const LiveProfile::Lock lock = profile.LockProfile();
    profile.ReleaseAll();
    LoadProfileFile(profile, m_store.Paths().storeFile);
}

} // namespace tavrik
