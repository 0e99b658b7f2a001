#pragma once
// The live profile in step with the keyboard: the store file "$Profile0" mirrors every layer of
// the keyboard, the live profile is rebuilt from it whenever a keyboard is attached, and the
// applied snapshot is what was last downloaded. It also knows whether the live profile holds
// edits not yet applied, and how the program applies them. Runs on the thread of the profile
// operations (the desktop program's keyboard worker, the command line's own thread).

#include "events/user_prompts.h"
#include "profile/live_profile.h"
#include "profile/profile_keyboard.h"
#include "profile/profile_view.h"
#include "profile/storage_paths.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tavrik {

class ProfileStore {
public:
    // Messages and questions go to `prompts`; what changed is told to `view`, when there is one.
    // Both outlive the store.
    ProfileStore(LiveProfile& profile, StoragePaths paths, ProfileKeyboard& keyboard,
                 UserPrompts& prompts, ProfileView* view = nullptr);

    LiveProfile& Profile() { return m_profile; }
    const StoragePaths& Paths() const { return m_paths; }
    ProfileKeyboard& Keyboard() { return m_keyboard; }
    UserPrompts& Prompts() { return m_prompts; }
    ProfileView& View() { return *m_view; }

    // Unsaved edits exist: the live profile holds what the next Apply writes. Never in a program
    // without an applier (below): it writes every change at once, so nothing is left to apply.
    // Any thread.
    bool IsModified() const { return m_applier && m_modified.load(); }
    // Records whether unsaved edits exist and tells the view (ModifiedChanged), every time.
    void SetModified(bool modified);

    // How the program applies the unsaved edits, as its Apply command does (taking the
    // keyboard's turn, saving the store file, downloading, telling the user what failed, and
    // clearing the modified state once everything was written). Set once, before any profile
    // operation runs; a program that writes every change at once (the command line) sets none.
    void SetEditsApplier(std::function<void()> applier) { m_applier = std::move(applier); }
    // Runs the program's Apply for the profile operations (a hardware profile switch the user
    // let save first); returns when it has finished. IsModified tells afterwards whether
    // anything is still unwritten.
    void ApplyEdits();

    // Saves the live profile into the store file, but only when that file exists: it is only
    // ever created from the keyboard. A failed write gives its reason in `writeError` (if given).
    bool SaveProfileToStore(std::string* writeError = nullptr);

    // Reads the keyboard's three key maps and its macros into a complete profile file at path,
    // keeping from the store file what only the computer knows (see keyboard_reload.h); the live
    // profile is not touched. False when the active hardware profile is not 0..3, a read fails or
    // the file cannot be written (the reason in `writeError`, if given).
    bool ReadKeyboardToProfileFile(const std::filesystem::path& path,
                                   std::string* writeError = nullptr);

    // Whether the keyboard's macro memory can hold these macros (without their names, which are
    // left out when there is no room for them). When it cannot, the user is told; when its size
    // cannot be learnt from the keyboard, the failed read says why. False either way.
    bool KeyboardCanHold(std::span<const MacroRecord> macros);

    // What an Apply did.
    struct ApplyResult {
        bool refused = false;    // the keyboard cannot hold the macros: nothing was written
        bool saved = false;      // the store file holds the live profile
        std::string saveError;   // why the store file could not be written, when it says
        bool downloaded = false; // the last key map write succeeded
    };

    // Apply: the macros are judged first (see KeyboardCanHold) and, when the keyboard cannot
    // hold them, refused with nothing written (no store file, no frame, no mark). Otherwise the
    // live profile is saved into the store file (see SaveProfileToStore), its record and macros
    // are copied into the applied snapshot and downloaded: all three hardware profiles, or only
    // the active one. Texts stay on the computer. While the download runs, the store file (when
    // there is one) is marked as not yet in the keyboard; the mark goes when every frame of the
    // download was written. A download that finishes an interrupted one sends all three profiles.
    ApplyResult ApplyProfileToKeyboard(bool allProfiles);
    // As above, with `contents` made the live profile once their macros are judged to fit; when
    // they are refused, the live profile stays as it was.
    ApplyResult ApplyProfileToKeyboard(ProfileContents&& contents, bool allProfiles);

    // True while the store file holds a profile whose download was cut off: the keyboard may
    // hold part of it, and the store file is what the user meant it to hold.
    bool DownloadPending() const;

    // Mirrors the keyboard into the store file and loads the live profile from it; when the
    // keyboard cannot be read, the live profile becomes a default record without macros or
    // texts. The view is told the key descriptions changed; unless keepModified no unsaved edits
    // remain. While a download is pending the keyboard is not mirrored: the live profile is loaded
    // from the store file and counts as modified, so that the next Apply finishes the download.
    bool ReloadProfileFromKeyboard(bool keepModified);

    // Whether the last reload mirrored the keyboard into the store file and loaded the live
    // profile from it (not a default profile after a failure, nor a pending download's).
    bool LiveProfileReadFromKeyboard() const { return m_readFromKeyboard; }

    // Rebuilds the profile menu and puts its caption and tooltip on the profile button.
    void BuildProfileMenu();

private:
    // As ReadKeyboardToProfileFile; the contents the file now holds, or nothing.
    std::unique_ptr<ProfileContents> KeyboardIntoProfileFile(const std::filesystem::path& path,
                                                             std::string* writeError);
    ApplyResult Apply(ProfileContents* replacement, bool allProfiles);
    bool DownloadLiveProfile(bool allProfiles);
    bool LoadPendingProfile();
    bool MarkDownloadPending();
    void ClearDownloadPending();

    LiveProfile& m_profile;
    StoragePaths m_paths;
    ProfileKeyboard& m_keyboard;
    UserPrompts& m_prompts;
    ProfileView* m_view;
    std::function<void()> m_applier;
    std::atomic<bool> m_modified{false};
    std::atomic<bool> m_readFromKeyboard{false};
};

} // namespace tavrik
