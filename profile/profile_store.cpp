#include "profile/profile_store.h"

#include "files/file_read.h"
#include "files/file_replace.h"
#include "macro/macro_image.h"
#include "macro/macro_texts.h"
#include "profile/keyboard_reload.h"
#include "profile/profile_file.h"
#include "profile/profile_menu.h"

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>

namespace tavrik {

namespace {

// Whether the file holds exactly these bytes already: the store file is mirrored at every
// arrival and every command, and is replaced only when the mirror changed.
bool HoldsBytes(const FileRead& held, std::span<const uint8_t> bytes) {
    return held.status == FileReadStatus::Read && std::ranges::equal(held.bytes, bytes);
}

} // namespace

ProfileStore::ProfileStore(LiveProfile& profile, StoragePaths paths, ProfileKeyboard& keyboard,
                           ProfileWindow& window)
    : profile_(profile)
    , paths_(std::move(paths))
    , keyboard_(keyboard)
    , window_(window) {}

bool ProfileStore::SaveProfileToStore(std::string* writeError) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(paths_.storeFile, error))
        return false;
    return SaveProfileFile(profile_, paths_.storeFile, writeError);
}

bool ProfileStore::ReadKeyboardToProfileFile(const std::filesystem::path& path,
                                             std::string* writeError) {
    return KeyboardIntoProfileFile(path, writeError) != nullptr;
}

std::unique_ptr<ProfileContents>
ProfileStore::KeyboardIntoProfileFile(const std::filesystem::path& path, std::string* writeError) {
    const int active = keyboard_.GetActiveProfileIndex();
    if (active < 0 || active > static_cast<int>(kLayerCount) - 1)
        return nullptr;
    try {
        const std::optional<KeyboardContents> read = keyboard_.ReadContents();
        if (!read)
            return nullptr;
        // What only the computer knows comes from the store file's last copy; the same bytes
        // tell whether the store file needs writing at all.
        const FileRead store = ReadWholeFile(paths_.storeFile, kProfileFileKind);
        const std::unique_ptr<ProfileContents> previous =
            store.status == FileReadStatus::Read ? AcceptableProfileContents(store.bytes) : nullptr;
        auto contents = ProfileFromKeyboard(*read, keyboard_.DefaultLayout(), previous.get());
        const auto bytes =
            SerialiseProfileFile(contents->record, contents->macros, contents->texts);
        if (!bytes)
            return nullptr;
        const bool held = path == paths_.storeFile
                              ? HoldsBytes(store, *bytes)
                              : HoldsBytes(ReadWholeFile(path, kProfileFileKind), *bytes);
        if (!held && !ReplaceFile(path, *bytes, writeError))
            return nullptr;
        return contents;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool ProfileStore::DownloadPending() const {
    std::error_code error;
    return std::filesystem::exists(paths_.pendingMark, error);
}

bool ProfileStore::MarkDownloadPending() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(paths_.storeFile, error))
        return false;
    static constexpr uint8_t kMark[] = {'1', '\n'};
    return ReplaceFile(paths_.pendingMark, kMark, nullptr);
}

void ProfileStore::ClearDownloadPending() {
    std::error_code ignored;
    std::filesystem::remove(paths_.pendingMark, ignored);
}

bool ProfileStore::KeyboardCanHold(std::span<const MacroRecord> macros) {
    const std::optional<size_t> capacity = keyboard_.MacroCapacity();
    if (!capacity)
        return false;
    if (MacroImageSizes(macros).withoutNames <= *capacity)
        return true;
    window_.ShowMessage(macro_text::kMacroMemoryTooSmall);
    return false;
}

ProfileStore::ApplyResult ProfileStore::ApplyProfileToKeyboard(bool allProfiles) {
    return Apply(nullptr, allProfiles);
}

ProfileStore::ApplyResult ProfileStore::ApplyProfileToKeyboard(ProfileContents&& contents,
                                                               bool allProfiles) {
    return Apply(&contents, allProfiles);
}

ProfileStore::ApplyResult ProfileStore::Apply(ProfileContents* replacement, bool allProfiles) {
    const LiveProfile::Lock lock = profile_.LockProfile();
    ApplyResult result;
    // Judged before the store file is touched: it must not keep what cannot reach the keyboard.
    if (!KeyboardCanHold(replacement ? replacement->macros : profile_.Macros())) {
        result.refused = true;
        return result;
    }
    if (replacement)
        profile_.Install(std::move(*replacement));
    result.saved = SaveProfileToStore(&result.saveError);
    result.downloaded = DownloadLiveProfile(allProfiles);
    return result;
}

// Called with the profile lock held.
bool ProfileStore::DownloadLiveProfile(bool allProfiles) {
    // What an interrupted download left in the keyboard is not known: send everything.
    allProfiles = allProfiles || DownloadPending();
    const LiveProfile::Lock snapshotLock = profile_.LockSnapshot();
    AppliedSnapshot& snapshot = profile_.Snapshot();
    try {
        snapshot.record = profile_.Record();
        snapshot.macros = profile_.Macros();
    } catch (const std::bad_alloc&) {
        snapshot.macros.clear();
        return false;
    }
    MarkDownloadPending();
    DownloadResult downloaded;
    try {
        downloaded = keyboard_.Download(
            {snapshot.record.layers, snapshot.macros}, allProfiles,
            [this](std::u16string_view message) { window_.ShowMessage(message); });
    } catch (const std::bad_alloc&) {
        downloaded = {};
    }
    // A frame that failed before the last key map leaves part of the profile unwritten, even
    // when the outcome reported is a success.
    if (downloaded.everyFrameWritten)
        ClearDownloadPending();
    return downloaded.lastKeyMapWritten;
}

bool ProfileStore::LoadPendingProfile() {
    const LiveProfile::Lock lock = profile_.LockProfile();
    profile_.ReleaseAll();
    if (!LoadProfileFile(profile_, paths_.storeFile)) {
        profile_.CreateDefaultProfile();
        return false;
    }
    window_.RefreshKeyDescriptions();
    return true;
}

bool ProfileStore::ReloadProfileFromKeyboard(bool keepModified) {
    readFromKeyboard_ = false;
    EnsureStorageFolder(paths_);
    if (DownloadPending()) {
        keyboard_.GetActiveProfileIndex();
        if (LoadPendingProfile()) {
            window_.EnableApply(true);
            return true;
        }
        // No profile to finish with: the keyboard is mirrored as usual.
        ClearDownloadPending();
    }
    std::unique_ptr<ProfileContents> mirrored;
    if (keyboard_.GetActiveProfileIndex() >= 0)
        mirrored = KeyboardIntoProfileFile(paths_.storeFile, nullptr);
    // Whatever failed above, a record is installed below; installing a default one needs no
    // memory.
    {
        const LiveProfile::Lock lock = profile_.LockProfile();
        profile_.ReleaseAll();
        readFromKeyboard_ = mirrored != nullptr;
        if (mirrored)
            profile_.Install(std::move(*mirrored)); // what the store file now holds
        else
            profile_.CreateDefaultProfile();
        window_.RefreshKeyDescriptions();
    }
    if (!keepModified)
        window_.EnableApply(false);
    return true;
}

void ProfileStore::BuildProfileMenu() {
    const ProfileMenu menu = tavrik::BuildProfileMenu(keyboard_.GetActiveProfileIndex(), paths_);
    window_.ShowProfileCaption(menu.caption, menu.tooltip);
}

} // namespace tavrik
