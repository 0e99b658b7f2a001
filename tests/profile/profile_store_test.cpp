#include "device/byte_order.h"
#include "macro/macro_texts.h"
#include "profile/profile_file.h"
#include "profile/profile_messages.h"
#include "profile/profile_store.h"
#include "profile/profile_transfer.h"
#include "profile_fakes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

constexpr ScanCode kScanA = 0x1E;
constexpr ScanCode kScanB = 0x30;
constexpr ScanCode kScanC = 0x2E;

MacroRecord Macro(std::u16string name, uint16_t id) {
    MacroRecord macro;
    macro.name = std::move(name);
    macro.id = id;
    macro.actions = {{30, kScanA, KeyDirection::Press}, {0, kScanA, KeyDirection::Release}};
    return macro;
}

KeyFunctionEntry SingleKey(ScanCode scan) {
    return {.type = KeyFunctionType::SingleKey, .value = scan};
}

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { m_frontEnd.ApplyEditsOf(m_store); }

    // Remaps in each hardware profile, as a keyboard would hold them.
    KeyFunctionLayers KeyboardLayers() const {
        KeyFunctionLayers layers{};
        layers[0][KeyIndexFromScan(kScanA)] = SingleKey(kScanB);
        layers[1][KeyIndexFromScan(kScanB)] = {.type = KeyFunctionType::Disabled};
        layers[2][KeyIndexFromScan(kScanC)] = {.type = KeyFunctionType::PlayMacro, .value = 2};
        return layers;
    }

    test::TempFolder m_documents;
    StoragePaths m_paths = StoragePathsIn(m_documents.Path());
    LiveProfile m_profile;
    test::FakeKeyboard m_keyboard;
    test::RecordingFrontEnd m_frontEnd;
    ProfileStore m_store{m_profile, m_paths, m_keyboard, m_frontEnd, &m_frontEnd};
};

TEST_F(ProfileStoreTest, SavingToTheStoreBeforeItExistsWritesNothing) {
    ASSERT_TRUE(EnsureStorageFolder(m_paths));
    EXPECT_FALSE(m_store.SaveProfileToStore());
    EXPECT_FALSE(std::filesystem::exists(m_paths.storeFile));

    ASSERT_TRUE(CreateDefaultProfileFile(m_paths.storeFile));
    m_profile.Record().Entry(4) = SingleKey(kScanB);
    EXPECT_TRUE(m_store.SaveProfileToStore());
    LiveProfile reloaded;
    ASSERT_TRUE(LoadProfileFile(reloaded, m_paths.storeFile));
    EXPECT_EQ(reloaded.Record().Entry(4), SingleKey(kScanB));
}

TEST_F(ProfileStoreTest, KeyboardReadIntoAProfileFile) {
    m_keyboard.Hold(KeyboardLayers(), {Macro(u"one", 1), Macro(u"two", 2)});
    const auto path = m_documents / "keyboard.tvk";
    ASSERT_TRUE(m_store.ReadKeyboardToProfileFile(path));
    EXPECT_EQ(ValidateProfileFile(path, {}), ProfileFileCheck::Acceptable);

    LiveProfile read;
    ASSERT_TRUE(LoadProfileFile(read, path));
    const KeyFunctionLayers& layers = read.Record().layers;
    for (size_t layer = 0; layer < 3; ++layer) {
        KeyFunctionLayer expected = EmptyLayerWithMacroKeyCodes();
        for (size_t slot = 0; slot < kFirstMacroKeySlot; ++slot)
            expected[slot] = KeyboardLayers()[layer][slot];
        EXPECT_EQ(layers[layer], expected) << layer;
    }
    EXPECT_EQ(layers[3], KeyFunctionLayer{});
    ASSERT_EQ(read.Macros().size(), 2u);
    EXPECT_EQ(read.Macros()[1].name, u"two");
    EXPECT_EQ(read.Texts().Total(), 0u);
    EXPECT_EQ(m_profile.Record(), DefaultProfileRecord()); // the live profile is not touched
}

TEST_F(ProfileStoreTest, KeyboardThatCannotBeReadIntoAFile) {
    const auto path = m_documents / "keyboard.tvk";
    const struct {
        const char* what;
        void (*arrange)(test::FakeKeyboard&);
        bool read;
        uint16_t macroCount;
    } cases[] = {
        {"macro memory without 0x55AA",
         [](test::FakeKeyboard& k) { k.contents.macroImage.assign(16, 0x11); }, true, 0},
        {"active profile 3 (layer 3 exists)", [](test::FakeKeyboard& k) { k.active = 3; }, true, 0},
        {"active profile 4", [](test::FakeKeyboard& k) { k.active = 4; }, false, 0},
        {"no keyboard", [](test::FakeKeyboard& k) { k.attached = false; }, false, 0},
        {"a read fails", [](test::FakeKeyboard& k) { k.failReads = true; }, false, 0},
    };
    for (const auto& c : cases) {
        test::FakeKeyboard keyboard;
        c.arrange(keyboard);
        ProfileStore store(m_profile, m_paths, keyboard, m_frontEnd, &m_frontEnd);
        std::filesystem::remove(path);
        EXPECT_EQ(store.ReadKeyboardToProfileFile(path), c.read) << c.what;
        EXPECT_EQ(std::filesystem::exists(path), c.read) << c.what;
        if (c.read) {
            const std::vector<uint8_t> bytes = test::ReadBytes(path);
            EXPECT_EQ(ReadU16(bytes, header::kMacroCount), c.macroCount) << c.what;
        }
    }
}

TEST_F(ProfileStoreTest, ReloadMirrorsTheKeyboardIntoTheStoreAndTheLiveProfile) {
    m_keyboard.Hold(KeyboardLayers(), {Macro(u"one", 1)});
    m_profile.Texts().Set(10, u"old text");
    m_store.SetModified(true);

    EXPECT_TRUE(m_store.ReloadProfileFromKeyboard(true));
    EXPECT_TRUE(std::filesystem::exists(m_paths.storeFile));
    EXPECT_EQ(m_profile.Record().layers[0][KeyIndexFromScan(kScanA)], SingleKey(kScanB));
    EXPECT_EQ(m_profile.Macros().size(), 1u);
    EXPECT_EQ(m_profile.Texts().Total(), 0u);
    EXPECT_EQ(m_frontEnd.refreshes, 1);
    EXPECT_TRUE(m_store.IsModified());

    EXPECT_TRUE(m_store.ReloadProfileFromKeyboard(false));
    EXPECT_FALSE(m_store.IsModified());
    EXPECT_EQ(m_frontEnd.shownModified, false); // the Apply button follows
}

// A program without an Apply of its own (the command line) writes every change at once: it never
// holds unsaved edits, not even while a cut-off download waits in the store file.
TEST_F(ProfileStoreTest, WithoutAnApplierNothingIsEverModified) {
    test::RecordingFrontEnd prompts;
    ProfileStore store(m_profile, m_paths, m_keyboard, prompts);
    ASSERT_TRUE(store.ReloadProfileFromKeyboard(false));
    ASSERT_TRUE(store.SaveProfileToStore());
    m_keyboard.attached = false;
    EXPECT_FALSE(store.ApplyProfileToKeyboard(false).downloaded);
    m_keyboard.attached = true;
    m_keyboard.cache = -1;

    EXPECT_TRUE(store.ReloadProfileFromKeyboard(false));
    EXPECT_TRUE(store.DownloadPending());
    EXPECT_FALSE(store.IsModified());
    store.ApplyEdits(); // nothing to run
    EXPECT_TRUE(store.DownloadPending());
    EXPECT_EQ(prompts.refreshes, 0); // no view was given
}

// The keyboard holds three key maps and its macros; the G keys, the fourth layer and the texts of
// program and text keys exist only in the store file. A reload keeps them wherever the keyboard
// still holds what they would have sent, and never lets a G key play a different macro.
TEST_F(ProfileStoreTest, ReloadKeepsWhatOnlyTheComputerKnows) {
    constexpr size_t kG1 = kFirstMacroKeySlot;
    constexpr size_t kG2 = kFirstMacroKeySlot + 1;
    const size_t slotA = KeyIndexFromScan(kScanA);
    const size_t slotC = KeyIndexFromScan(kScanC);
    const std::vector<MacroRecord> macros = {Macro(u"three", 3), Macro(u"seven", 7)};
    MacroRecord changedSeven = Macro(u"seven", 7);
    changedSeven.loopCount = 5;
    const struct {
        const char* what;
        std::vector<MacroRecord> keyboardMacros;
        KeyFunctionEntry g1After;
    } cases[] = {
        {"the keyboard holds both macros unchanged: G1 plays the same macro, renumbered",
         macros,
         {.type = KeyFunctionType::PlayMacro, .value = 2}},
        {"the macro G1 played changed on the keyboard: G1 no longer plays it",
         {macros[0], changedSeven},
         EmptyLayerWithMacroKeyCodes()[kG1]},
    };
    for (const auto& c : cases) {
        LiveProfile stored;
        stored.Macros() = macros;
        KeyFunctionLayers& layers = stored.Record().layers;
        layers[0][kG1] = {
            .type = KeyFunctionType::PlayMacro, .code = layers[0][kG1].code, .value = 7};
        layers[0][kG2] = SingleKey(kScanB);
        layers[0][slotA] = {.type = KeyFunctionType::LaunchProgram};
        stored.Texts().Set(slotA, u"/usr/bin/true");
        layers[0][slotC] = {.type = KeyFunctionType::TextBlock};
        stored.Texts().Set(slotC, u"hello");
        layers[3][5] = SingleKey(kScanC);
        ASSERT_TRUE(EnsureStorageFolder(m_paths));
        ASSERT_TRUE(SaveProfileFile(stored, m_paths.storeFile));
        // Since then C was remapped on the keyboard by another program.
        KeyFunctionLayers keyboardLayers = layers;
        keyboardLayers[0][slotC] = SingleKey(kScanB);
        m_keyboard.Hold(keyboardLayers, c.keyboardMacros);

        ASSERT_TRUE(m_store.ReloadProfileFromKeyboard(false)) << c.what;
        const LiveProfile::Lock lock = m_profile.LockProfile();
        const KeyFunctionLayer& reloaded = m_profile.Record().layers[0];
        EXPECT_EQ(reloaded[kG1].type, c.g1After.type) << c.what;
        EXPECT_EQ(reloaded[kG1].value, c.g1After.value) << c.what;
        EXPECT_EQ(reloaded[kG2], SingleKey(kScanB)) << c.what;
        EXPECT_EQ(reloaded[slotA].type, KeyFunctionType::LaunchProgram) << c.what;
        EXPECT_EQ(m_profile.Texts().Text(slotA), std::u16string_view(u"/usr/bin/true")) << c.what;
        EXPECT_EQ(reloaded[slotC], SingleKey(kScanB)) << c.what; // the keyboard's change wins
        EXPECT_FALSE(m_profile.Texts().Text(slotC).has_value()) << c.what;
        EXPECT_EQ(m_profile.Record().layers[3][5], SingleKey(kScanC)) << c.what;
        ASSERT_EQ(m_profile.Macros().size(), 2u) << c.what;
        EXPECT_EQ(m_profile.Macros()[1].id, 2) << c.what;
        // The live profile is exactly what the store file now holds.
        LiveProfile fromStore;
        ASSERT_TRUE(LoadProfileFile(fromStore, m_paths.storeFile)) << c.what;
        EXPECT_EQ(m_profile.Record(), fromStore.Record()) << c.what;
        EXPECT_EQ(m_profile.Macros(), fromStore.Macros()) << c.what;
        EXPECT_EQ(m_profile.Texts(), fromStore.Texts()) << c.what;
    }
}

TEST_F(ProfileStoreTest, ReloadWithoutAKeyboardInstallsADefaultProfile) {
    m_profile.Record().Entry(3) = SingleKey(kScanB);
    m_profile.Macros().push_back(Macro(u"x", 1));
    m_profile.Texts().Set(3, u"t");
    m_keyboard.attached = false;

    EXPECT_TRUE(m_store.ReloadProfileFromKeyboard(false));
    EXPECT_EQ(m_profile.Record(), DefaultProfileRecord());
    EXPECT_TRUE(m_profile.Macros().empty());
    EXPECT_EQ(m_profile.Texts().Total(), 0u);
    EXPECT_EQ(m_frontEnd.refreshes, 1);
    EXPECT_TRUE(std::filesystem::is_directory(m_paths.folder));
    EXPECT_FALSE(std::filesystem::exists(m_paths.storeFile));
}

TEST_F(ProfileStoreTest, ApplyCopiesRecordAndMacrosIntoTheSnapshotAndDownloadsThem) {
    m_profile.Record().layers[1][7] = SingleKey(kScanC);
    m_profile.Macros().push_back(Macro(u"m", 1));
    for (bool all : {true, false}) {
        EXPECT_TRUE(m_store.ApplyProfileToKeyboard(all).downloaded);
        const auto& call = m_keyboard.downloads.back();
        EXPECT_EQ(call.allProfiles, all);
        EXPECT_EQ(call.layers, m_profile.Record().layers);
        EXPECT_EQ(call.macros, m_profile.Macros());
        const LiveProfile::Lock lock = m_profile.LockSnapshot();
        EXPECT_EQ(m_profile.Snapshot().record, m_profile.Record());
    }
}

// A download that did not complete (the keyboard went away during it) leaves the user's profile
// in the store file and says so; the next arrival must not mirror the half-written keyboard over
// it, and the next Apply sends all of it.
TEST_F(ProfileStoreTest, AnInterruptedDownloadIsFinishedNotOverwritten) {
    m_keyboard.Hold(KeyboardLayers(), {});
    ASSERT_TRUE(m_store.ReloadProfileFromKeyboard(false));
    {
        const LiveProfile::Lock lock = m_profile.LockProfile();
        m_profile.Record().layers[0][KeyIndexFromScan(kScanC)] = SingleKey(kScanA);
        m_profile.Macros().push_back(Macro(u"kept", 1));
    }
    ASSERT_TRUE(m_store.SaveProfileToStore());
    m_keyboard.attached = false; // unplugged during the download
    EXPECT_FALSE(m_store.ApplyProfileToKeyboard(false).downloaded);
    EXPECT_TRUE(m_store.DownloadPending());

    m_keyboard.attached = true; // back, holding part of it at most
    m_keyboard.cache = -1;
    EXPECT_TRUE(m_store.ReloadProfileFromKeyboard(false));
    EXPECT_TRUE(m_store.IsModified()); // Apply stays enabled until it is written
    EXPECT_EQ(m_frontEnd.shownModified, true);
    {
        const LiveProfile::Lock lock = m_profile.LockProfile();
        EXPECT_EQ(m_profile.Record().layers[0][KeyIndexFromScan(kScanC)], SingleKey(kScanA));
        ASSERT_EQ(m_profile.Macros().size(), 1u);
        EXPECT_EQ(m_profile.Macros()[0].name, u"kept");
    }
    EXPECT_TRUE(m_store.ApplyProfileToKeyboard(false).downloaded);
    EXPECT_TRUE(m_keyboard.downloads.back().allProfiles); // everything, not only the active one
    EXPECT_FALSE(m_store.DownloadPending());
    ASSERT_TRUE(m_store.ApplyProfileToKeyboard(false).downloaded);
    EXPECT_FALSE(m_keyboard.downloads.back().allProfiles); // finished: back to the active one
}

// The outcome reported is the last key map write's, but a frame before it failed (part of the
// macro image, say), so the keyboard holds part of the profile: the download stays pending until
// one completes, or the next arrival would mirror the half-written keyboard over the user's work.
TEST_F(ProfileStoreTest, ADownloadWithAFailedFrameStaysPendingThoughItsOutcomeIsASuccess) {
    m_keyboard.Hold(KeyboardLayers(), {});
    ASSERT_TRUE(m_store.ReloadProfileFromKeyboard(false));
    ASSERT_TRUE(m_store.SaveProfileToStore());
    m_keyboard.earlierFrameFails = true;
    EXPECT_TRUE(m_store.ApplyProfileToKeyboard(false).downloaded);
    EXPECT_TRUE(m_store.DownloadPending());

    m_keyboard.earlierFrameFails = false;
    EXPECT_TRUE(m_store.ApplyProfileToKeyboard(false).downloaded);
    EXPECT_TRUE(m_keyboard.downloads.back().allProfiles);
    EXPECT_FALSE(m_store.DownloadPending());
}

// Macros the keyboard's macro memory cannot hold are refused before anything is touched: the store
// file keeps its bytes, no download is marked pending (it could never be finished) and no frame
// goes out.
TEST_F(ProfileStoreTest, MacrosTheKeyboardCannotHoldAreRefusedBeforeAnythingIsWritten) {
    m_keyboard.Hold(KeyboardLayers(), {Macro(u"one", 1)});
    ASSERT_TRUE(m_store.ReloadProfileFromKeyboard(false));
    const std::vector<uint8_t> storeBefore = test::ReadBytes(m_paths.storeFile);
    const ProfileRecord liveBefore = m_profile.Record();
    LiveProfile large;
    for (uint16_t id = 1; id <= 3; ++id)
        large.Macros().push_back(Macro(u"large", id));
    const auto file = m_documents / "large.tvk";
    ASSERT_TRUE(SaveProfileFile(large, file));
    const std::u16string tooSmall = Translated(macro_text::kMacroMemoryTooSmall);
    const std::u16string importFailed = Translated(profile_text::kImportFailed);

    const struct {
        const char* what;
        std::optional<size_t> capacity;
        std::vector<std::u16string> messages;
    } cases[] = {
        {"too small", MacroImageSizes(large.Macros()).withoutNames - 1, {tooSmall, importFailed}},
        {"size not known", std::nullopt, {importFailed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_keyboard.capacity = c.capacity;
        m_frontEnd.messages.clear();
        EXPECT_EQ(ImportProfile(m_store, file), ImportOutcome::Refused);
        EXPECT_EQ(m_frontEnd.messages, c.messages);
        EXPECT_EQ(test::ReadBytes(m_paths.storeFile), storeBefore);
        EXPECT_FALSE(m_store.DownloadPending());
        EXPECT_TRUE(m_keyboard.downloads.empty());
        EXPECT_EQ(m_profile.Record(), liveBefore);
    }

    // The same macros edited into the live profile: its Apply is refused alike.
    m_keyboard.capacity = MacroImageSizes(large.Macros()).withoutNames - 1;
    m_profile.Macros() = large.Macros();
    const ProfileStore::ApplyResult applied = m_store.ApplyProfileToKeyboard(true);
    EXPECT_TRUE(applied.refused);
    EXPECT_FALSE(applied.downloaded);
    EXPECT_FALSE(applied.saved);
    EXPECT_EQ(test::ReadBytes(m_paths.storeFile), storeBefore);
    EXPECT_FALSE(m_store.DownloadPending());
    EXPECT_TRUE(m_keyboard.downloads.empty());

    m_keyboard.capacity = MacroImageSizes(large.Macros()).withoutNames; // names left out: fits
    EXPECT_EQ(ImportProfile(m_store, file), ImportOutcome::Downloaded);
    EXPECT_EQ(m_keyboard.downloads.size(), 1u);
}

TEST_F(ProfileStoreTest, MenuCaptionFollowsTheActiveProfile) {
    m_keyboard.attached = false;
    m_store.BuildProfileMenu();
    EXPECT_EQ(m_frontEnd.caption, u"<默认情景模式>");
    EXPECT_EQ(m_frontEnd.tooltip, u"当前情景模式: <默认情景模式>");

    m_keyboard.attached = true;
    m_store.BuildProfileMenu();
    EXPECT_EQ(m_frontEnd.caption, u"$Profile0");
}

} // namespace
} // namespace tavrik
