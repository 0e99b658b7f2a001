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

// For a store without a view: shows nothing.
ProfileView& NoView() {
    static ProfileView none;
    return none;
}

} // namespace

ProfileStore::ProfileStore(LiveProfile& profile, StoragePaths paths, ProfileKeyboard& keyboard,
                           UserPrompts& prompts, ProfileView* view)
    : m_profile(profile)
    , m_paths(std::move(paths))
    , m_keyboard(keyboard)
    , m_prompts(prompts)
    , m_view(view != nullptr ? view : &NoView()) {}

void ProfileStore::SetModified(bool modified) {
    m_modified = modified;
    m_view->ModifiedChanged(modified);
}

void ProfileStore::ApplyEdits() {
    if (m_applier)
        m_applier();
}

bool ProfileStore::SaveProfileToStore(std::string* writeError) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_paths.storeFile, error))
        return false;
    return SaveProfileFile(m_profile, m_paths.storeFile, writeError);
}

bool ProfileStore::ReadKeyboardToProfileFile(const std::filesystem::path& path,
                                             std::string* writeError) {
    return KeyboardIntoProfileFile(path, writeError) != nullptr;
}

std::unique_ptr<ProfileContents>
ProfileStore::KeyboardIntoProfileFile(const std::filesystem::path& path, std::string* writeError) {
    const int active = m_keyboard.GetActiveProfileIndex();
    if (active < 0 || active > static_cast<int>(kLayerCount) - 1)
        return nullptr;
    try {
        const std::optional<KeyboardContents> read = m_keyboard.ReadContents();
        if (!read)
            return nullptr;
        // What only the computer knows comes from the store file's last copy; the same bytes
        // tell whether the store file needs writing at all.
        const FileRead store = ReadWholeFile(m_paths.storeFile, kProfileFileKind);
        const std::unique_ptr<ProfileContents> previous =
            store.status == FileReadStatus::Read ? AcceptableProfileContents(store.bytes) : nullptr;
        auto contents = ProfileFromKeyboard(*read, m_keyboard.DefaultLayout(), previous.get());
        const auto bytes =
            SerialiseProfileFile(contents->record, contents->macros, contents->texts);
        if (!bytes)
            return nullptr;
        const bool held = path == m_paths.storeFile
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
    return std::filesystem::exists(m_paths.pendingMark, error);
}

bool ProfileStore::MarkDownloadPending() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_paths.storeFile, error))
        return false;
    static constexpr uint8_t kMark[] = {'1', '\n'};
    return ReplaceFile(m_paths.pendingMark, kMark, nullptr);
}

void ProfileStore::ClearDownloadPending() {
    std::error_code ignored;
    std::filesystem::remove(m_paths.pendingMark, ignored);
}

bool ProfileStore::KeyboardCanHold(std::span<const MacroRecord> macros) {
    const std::optional<size_t> capacity = m_keyboard.MacroCapacity();
    if (!capacity)
        return false;
    if (MacroImageSizes(macros).withoutNames <= *capacity)
        return true;
    m_prompts.ShowMessage(Translated(macro_text::kMacroMemoryTooSmall));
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
    const LiveProfile::Lock lock = m_profile.LockProfile();
    ApplyResult result;
    // Judged before the store file is touched: it must not keep what cannot reach the keyboard.
    if (!KeyboardCanHold(replacement ? replacement->macros : m_profile.Macros())) {
        result.refused = true;
        return result;
    }
    if (replacement)
        m_profile.Install(std::move(*replacement));
    result.saved = SaveProfileToStore(&result.saveError);
    result.downloaded = DownloadLiveProfile(allProfiles);
    return result;
}

// Called with the profile lock held.
bool ProfileStore::DownloadLiveProfile(bool allProfiles) {
    // What an interrupted download left in the keyboard is not known: send everything.
    allProfiles = allProfiles || DownloadPending();
    const LiveProfile::Lock snapshotLock = m_profile.LockSnapshot();
    AppliedSnapshot& snapshot = m_profile.Snapshot();
    try {
        snapshot.record = m_profile.Record();
        snapshot.macros = m_profile.Macros();
    } catch (const std::bad_alloc&) {
        snapshot.macros.clear();
        return false;
    }
    MarkDownloadPending();
    DownloadResult downloaded;
    try {
        downloaded = m_keyboard.Download(
            {snapshot.record.layers, snapshot.macros}, allProfiles,
            [this](std::u16string_view message) { m_prompts.ShowMessage(message); });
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
    const LiveProfile::Lock lock = m_profile.LockProfile();
    m_profile.ReleaseAll();
    if (!LoadProfileFile(m_profile, m_paths.storeFile)) {
        m_profile.CreateDefaultProfile();
        return false;
    }
    m_view->KeyDescriptionsChanged();
    return true;
}

bool ProfileStore::ReloadProfileFromKeyboard(bool keepModified) {
    m_readFromKeyboard = false;
    EnsureStorageFolder(m_paths);
    if (DownloadPending()) {
        m_keyboard.GetActiveProfileIndex();
        if (LoadPendingProfile()) {
            SetModified(true);
            return true;
        }
        // No profile to finish with: the keyboard is mirrored as usual.
        ClearDownloadPending();
    }
    std::unique_ptr<ProfileContents> mirrored;
    if (m_keyboard.GetActiveProfileIndex() >= 0)
        mirrored = KeyboardIntoProfileFile(m_paths.storeFile, nullptr);
    // Whatever failed above, a record is installed below; installing a default one needs no
    // memory.
    {
        const LiveProfile::Lock lock = m_profile.LockProfile();
        m_profile.ReleaseAll();
        m_readFromKeyboard = mirrored != nullptr;
        if (mirrored)
            m_profile.Install(std::move(*mirrored)); // what the store file now holds
        else
            m_profile.CreateDefaultProfile();
        m_view->KeyDescriptionsChanged();
    }
    if (!keepModified)
        SetModified(false);
    return true;
}

void ProfileStore::BuildProfileMenu() {
    const ProfileMenu menu = tavrik::BuildProfileMenu(m_keyboard.GetActiveProfileIndex(), m_paths);
    m_view->ProfileCaptionChanged(menu.caption, menu.tooltip);
}

} // namespace tavrik
