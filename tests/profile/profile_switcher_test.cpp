/*
 * Tests profile switching, applying the profile manager, and importing and exporting profile files
 * against a ProfileStore. The store is wired to a fake keyboard that records each profile index it
 * is sent in setCalls, and to a front end that records messages, questions, applies, refreshes and
 * the caption. SetUp points QSettings at a temporary folder, gives the keyboard a layer 0 where
 * scan A does scan B, and reloads the store from it, so each test starts unmodified with that one
 * mapping. EditLiveProfile adds an unapplied edit that EditIsThere detects, showing whether a step
 * kept, applied or dropped it.
 */
#include "profile/profile_file.h"
#include "profile/profile_manager_apply.h"
#include "profile/profile_switcher.h"
#include "profile/profile_transfer.h"
#include "profile_fakes.h"
#include "support/temp_folder.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace tavrik {
namespace {

// Two distinct scan codes: A is remapped in SetUp and B is the slot the unapplied edit disables,
// so the two checks never touch the same slot.
constexpr ScanCode kScanA = 0x1E;
constexpr ScanCode kScanB = 0x30;

class ProfileSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frontEnd.ApplyEditsOf(m_store);
        // Preferences that ApplyProfileManager writes through QSettings land in the temporary
        // config folder rather than the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_config.Path().string()));
        KeyFunctionLayers layers{};
        layers[0][KeyIndexFromScan(kScanA)] = {.type = KeyFunctionType::SingleKey, .value = kScanB};
        m_keyboard.Hold(layers, {});
        // The reload copies the held layers into the live profile, so tests can check that scan A
        // still does scan B after a step that discards edits.
        m_store.ReloadProfileFromKeyboard(false);
    }

    // An edit in the main window that has not been applied.
    void EditLiveProfile() {
        // The edit alone is not enough: the store must also be marked modified, since a switch
        // asks about saving only when something is unsaved.
        m_profile.Record().layers[0][KeyIndexFromScan(kScanB)] = {.type =
                                                                      KeyFunctionType::Disabled};
        m_store.SetModified(true);
    }

    bool EditIsThere() {
        return m_profile.Record().layers[0][KeyIndexFromScan(kScanB)].type ==
               KeyFunctionType::Disabled;
    }

    test::TempFolder m_documents;
    test::TempFolder m_config;
    StoragePaths m_paths = StoragePathsIn(m_documents.Path());
    LiveProfile m_profile;
    test::FakeKeyboard m_keyboard;
    test::RecordingFrontEnd m_frontEnd;
    // Members are initialised in declaration order, so everything the store refers to is declared
    // above it; the front end is passed both as a reference and as a pointer.
    ProfileStore m_store{m_profile, m_paths, m_keyboard, m_frontEnd, &m_frontEnd};
    ProfileManagerModel m_manager;
    // The switcher also keeps the manager's checked row in line with each switch.
    ProfileSwitcher m_switcher{m_store, m_manager};
};

// Indices 1 and 2 are sent as they are, 3 and above are sent as 0, and a negative index sends
// nothing yet still counts as success. With no edit nothing is asked, and the caption follows the
// last index sent (0, from the case for 5).
TEST_F(ProfileSwitcherTest, IndicesAboveTwoSelectProfileZeroAndNegativeOnesNothing) {
    const struct {
        int requested;
        std::vector<int> sent;
    } cases[] = {{1, {1}}, {2, {2}}, {3, {0}}, {5, {0}}, {-1, {}}};
    for (const auto& c : cases) {
        // Cleared for each case so that the expected list holds only that case's sends.
        m_keyboard.setCalls.clear();
        EXPECT_TRUE(m_switcher.SwitchProfile(c.requested)) << c.requested;
        EXPECT_EQ(m_keyboard.setCalls, c.sent) << c.requested;
    }
    EXPECT_TRUE(m_frontEnd.questions.empty());
    EXPECT_EQ(m_frontEnd.caption, u"$Profile0");
}

TEST_F(ProfileSwitcherTest, RefusedWhileTheAssignmentDialogIsOpen) {
    // With the dialog open the switch fails with one message, and nothing is sent, asked or
    // discarded.
    m_frontEnd.assignmentDialogOpen = true;
    EditLiveProfile();
    EXPECT_FALSE(m_switcher.SwitchProfile(1));
    EXPECT_EQ(m_frontEnd.messages,
              std::vector<std::u16string>{u"当快速切换情景模式时，您首先必须关闭编辑对话框."});
    EXPECT_TRUE(m_keyboard.setCalls.empty());
    EXPECT_TRUE(m_frontEnd.questions.empty());
    EXPECT_TRUE(EditIsThere());
}

// The default answer is no: the edit and the unsaved text 9 are dropped, the layers return to what
// the keyboard held, the modified flag clears, nothing is applied, index 2 is sent and the window
// is refreshed once.
TEST_F(ProfileSwitcherTest, AnsweringNoRestoresTheLastMirrorBeforeSelecting) {
    EditLiveProfile();
    m_profile.Texts().Set(9, u"unsaved");
    // Taken after the edit so that only the switch's own refresh is counted.
    const int refreshesBefore = m_frontEnd.refreshes;
    EXPECT_TRUE(m_switcher.SwitchProfile(2));
    EXPECT_EQ(m_frontEnd.questions,
              std::vector<std::u16string>{u"是否保存这个情景模式所做的设定? "});
    EXPECT_FALSE(EditIsThere());
    EXPECT_EQ(m_profile.Record().layers[0][KeyIndexFromScan(kScanA)].value, kScanB);
    EXPECT_FALSE(m_profile.Texts().Text(9));
    EXPECT_FALSE(m_store.IsModified());
    EXPECT_EQ(m_frontEnd.applies, 0);
    EXPECT_EQ(m_keyboard.setCalls, std::vector<int>{2});
    EXPECT_EQ(m_frontEnd.refreshes, refreshesBefore + 1);
}

TEST_F(ProfileSwitcherTest, AnsweringYesAppliesAndKeepsTheEdits) {
    EditLiveProfile();
    m_frontEnd.answerYes = true;
    // Checks the order of steps: when the apply runs, the keyboard has not yet been told to
    // switch.
    m_frontEnd.onApply = [this] { EXPECT_EQ(m_keyboard.setCalls, std::vector<int>{}); };
    EXPECT_TRUE(m_switcher.SwitchProfile(1));
    EXPECT_EQ(m_frontEnd.applies, 1);
    EXPECT_TRUE(EditIsThere());
    EXPECT_EQ(m_keyboard.setCalls, std::vector<int>{1});
}

TEST_F(ProfileSwitcherTest, ASwitchDuringTheQuestionDoesNotAskAgain) {
    EditLiveProfile();
    // A second switch made while the first question is open asks nothing more. Both indices are
    // sent, the inner one first, which gives the order 1 then 2.
    m_frontEnd.whileAsking = [this] { EXPECT_TRUE(m_switcher.SwitchProfile(1)); };
    EXPECT_TRUE(m_switcher.SwitchProfile(2));
    EXPECT_EQ(m_frontEnd.questions.size(), 1u);
    EXPECT_EQ(m_keyboard.setCalls, (std::vector<int>{1, 2}));
}

// The open manager follows the switch to row 2. Checking row 0 afterwards makes the manager
// modified, and that alone makes the next switch ask once, although the store holds no edit.
TEST_F(ProfileSwitcherTest, TheOpenProfileManagerFollowsAndCountsAsModified) {
    m_manager.Open(0, m_paths);
    EXPECT_TRUE(m_switcher.SwitchProfile(2));
    EXPECT_EQ(m_manager.FirstCheckedRow(), 2u);

    m_manager.SetChecked(0, true);
    EXPECT_TRUE(m_switcher.SwitchProfile(1));
    EXPECT_EQ(m_frontEnd.questions.size(), 1u);
}

// The fourth row is appended at index 3; with it checked, index 3 is sent. The list is stored as a
// count of 4 in PROFILE00 and the new path in PROFILE04, the file itself is never created, and
// both modified flags clear.
TEST_F(ProfileSwitcherTest, ManagerApplyOfFourRowsWithTheFourthCheckedSelectsIndexThree) {
    m_manager.Open(0, m_paths);
    m_manager.AppendProfile(m_documents / "fourth.tvk");
    m_manager.SetChecked(3, true);
    m_store.SetModified(true);
    // Reads the same settings that the fixture redirected in SetUp.
    const UserPreferences preferences(QStringLiteral("tavrik"));

    ApplyProfileManager(m_store, m_manager, preferences);
    EXPECT_EQ(m_keyboard.setCalls, std::vector<int>{3});
    // The reload read the keyboard: index 3 is one of the four layers, all Default there.
    EXPECT_EQ(m_profile.Record().layers[3], KeyFunctionLayer{});
    EXPECT_EQ(m_profile.Record().layers[0][KeyIndexFromScan(kScanA)].value, kScanB);
    EXPECT_EQ(m_frontEnd.caption, u"");
    EXPECT_EQ(m_frontEnd.tooltip, u"当前情景模式: ");
    EXPECT_FALSE(m_manager.IsModified());
    EXPECT_FALSE(m_store.IsModified());
    EXPECT_EQ(preferences.StoredValue(QStringLiteral("PROFILE00")), QStringLiteral("4"));
    EXPECT_EQ(preferences.StoredValue(QStringLiteral("PROFILE04")),
              QString::fromStdString((m_documents / "fourth.tvk").string()));
    EXPECT_FALSE(std::filesystem::exists(m_documents / "fourth.tvk"));
}

// A refused write is reported with the 1-based row number (4 for row 3). Because that row lies
// beyond the keyboard's three profiles, a second line says so. Edits, flags and the stored list
// stay as they were, and nothing is downloaded.
TEST_F(ProfileSwitcherTest, ManagerApplyThatTheKeyboardRefusesIsSaidAndChangesNothingElse) {
    const UserPreferences preferences(QStringLiteral("tavrik"));
    // A stored list of one path gives PROFILE00 the value 1, so an unchanged list can be
    // recognised afterwards.
    preferences.WriteProfileList({m_documents / "earlier.tvk"});
    m_manager.Open(1, m_paths);
    m_manager.AppendProfile(m_documents / "fourth.tvk");
    m_manager.SetChecked(3, true);
    EditLiveProfile();
    m_keyboard.refuseWrites = true;

    ApplyProfileManager(m_store, m_manager, preferences);
    EXPECT_EQ(m_keyboard.setCalls, std::vector<int>{3});
    EXPECT_EQ(
        m_frontEnd.messages,
        std::vector<std::u16string>{
            u"键盘没有切换到第 4 行的情景模式，键盘上的设定没有改变。\n键盘只有三个情景模式。"});
    // The keyboard is asked again which profile it uses, and the caption shows it.
    EXPECT_EQ(m_keyboard.CachedActiveProfileIndex(), 0);
    EXPECT_EQ(m_frontEnd.caption, u"$Profile0");
    EXPECT_TRUE(EditIsThere());
    EXPECT_TRUE(m_store.IsModified());
    EXPECT_TRUE(m_manager.IsModified());
    EXPECT_EQ(preferences.StoredValue(QStringLiteral("PROFILE00")), QStringLiteral("1"));
    EXPECT_TRUE(m_keyboard.downloads.empty());

    // A row the keyboard has, refused all the same (the write failed): no word of three profiles.
    m_frontEnd.messages.clear();
    // Row 1 (said as row 2) is within the keyboard's profiles, so the message has only its first
    // line.
    m_manager.SetChecked(1, true);
    ApplyProfileManager(m_store, m_manager, preferences);
    EXPECT_EQ(m_frontEnd.messages, std::vector<std::u16string>{
                                       u"键盘没有切换到第 2 行的情景模式，键盘上的设定没有改变。"});
}

// The user wants the main window's edits applied first, and they cannot be written (the window
// has told why and stays modified): the reload would replace them with what the keyboard holds,
// so nothing else happens.
TEST_F(ProfileSwitcherTest, ManagerApplyStopsWhenTheWindowsEditsCannotBeWritten) {
    const UserPreferences preferences(QStringLiteral("tavrik"));
    preferences.WriteProfileList({m_documents / "earlier.tvk"});
    m_manager.Open(0, m_paths);
    m_manager.SetChecked(1, true);
    EditLiveProfile();
    m_frontEnd.answerYes = true;
    // The apply leaves the store modified, as a failed write would.
    m_frontEnd.onApply = [this] { m_store.SetModified(true); };

    ApplyProfileManager(m_store, m_manager, preferences);
    EXPECT_EQ(m_frontEnd.applies, 1);
    EXPECT_TRUE(m_keyboard.setCalls.empty());
    EXPECT_TRUE(EditIsThere());
    EXPECT_TRUE(m_store.IsModified());
    EXPECT_TRUE(m_manager.IsModified());
    EXPECT_EQ(preferences.StoredValue(QStringLiteral("PROFILE00")), QStringLiteral("1"));
}

TEST_F(ProfileSwitcherTest, ManagerApplyAsksBeforeTheReloadDropsTheWindowsEdits) {
    const UserPreferences preferences(QStringLiteral("tavrik"));
    // Both answers are tried: one question each time, an apply only for yes, and in both cases the
    // keyboard switches to 1 and both flags clear.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Reset on every pass so that each pass counts only its own questions and applies.
        m_frontEnd.questions.clear();
        m_frontEnd.applies = 0;
        m_frontEnd.answerYes = yes;
        m_manager.Open(0, m_paths);
        m_manager.SetChecked(1, true);
        EditLiveProfile();

        ApplyProfileManager(m_store, m_manager, preferences);
        EXPECT_EQ(m_frontEnd.questions,
                  std::vector<std::u16string>{u"是否保存这个情景模式所做的设定? "});
        EXPECT_EQ(m_frontEnd.applies, yes ? 1 : 0);
        EXPECT_EQ(m_keyboard.active, 1);
        EXPECT_FALSE(m_store.IsModified());
        EXPECT_FALSE(m_manager.IsModified());
        // Closed so that the next Open starts from a fresh list of rows.
        m_manager.Close();
    }
    // Nothing unsaved: nothing asked.
    m_frontEnd.questions.clear();
    m_manager.Open(1, m_paths);
    m_manager.SetChecked(2, true);
    ApplyProfileManager(m_store, m_manager, preferences);
    EXPECT_TRUE(m_frontEnd.questions.empty());
    EXPECT_EQ(m_keyboard.active, 2);
}

// A file of zero bytes is refused with two messages, first the fallback naming the path, then the
// import failure. The profile, the modified flag and the keyboard are left unchanged. A missing
// file gives only the import failure message.
TEST_F(ProfileSwitcherTest, ImportOfAMalformedFileShowsTwoMessagesAndChangesNothing) {
    const auto path = m_documents / "bad.tvk";
    std::vector<uint8_t> bytes(32'832, 0);
    test::WriteBytes(path, bytes);
    EditLiveProfile();
    const ProfileRecord before = m_profile.Record();

    EXPECT_EQ(ImportProfile(m_store, path), ImportOutcome::Refused);
    EXPECT_EQ(m_frontEnd.messages,
              (std::vector<std::u16string>{u"文件格式错误，恢复为默认值: \n  " + path.u16string(),
                                           u"文件格式错误，导入失败! "}));
    EXPECT_EQ(m_profile.Record(), before);
    EXPECT_TRUE(m_keyboard.downloads.empty());
    EXPECT_TRUE(m_store.IsModified());

    m_frontEnd.messages.clear();
    EXPECT_EQ(ImportProfile(m_store, m_documents / "missing.tvk"), ImportOutcome::Refused);
    EXPECT_EQ(m_frontEnd.messages, std::vector<std::u16string>{u"文件格式错误，导入失败! "});
}

// A successful import replaces the layers and texts, downloads every profile once, clears the
// modified flag and leaves a store file byte for byte equal to the imported file. Exporting then
// gives the same bytes again.
TEST_F(ProfileSwitcherTest, ImportLoadsSavesToTheStoreAndDownloadsAllProfiles) {
    LiveProfile source;
    source.Record().layers[2][5] = {.type = KeyFunctionType::StopMacro};
    source.Record().Entry(1030) = {.type = KeyFunctionType::LaunchProgram};
    source.Texts().Set(1030, u"/usr/bin/gimp");
    const auto path = m_documents / "backup.tvk";
    ASSERT_TRUE(SaveProfileFile(source, path));
    EditLiveProfile();

    EXPECT_EQ(ImportProfile(m_store, path), ImportOutcome::Downloaded);
    EXPECT_TRUE(m_frontEnd.messages.empty());
    EXPECT_EQ(m_profile.Record().layers, source.Record().layers);
    EXPECT_EQ(m_profile.Texts().Text(1030), u"/usr/bin/gimp");
    ASSERT_EQ(m_keyboard.downloads.size(), 1u);
    EXPECT_TRUE(m_keyboard.downloads[0].allProfiles);
    EXPECT_FALSE(m_store.IsModified());
    EXPECT_EQ(test::ReadBytes(m_paths.storeFile), test::ReadBytes(path));

    const auto exported = m_documents / "exported.tvk";
    EXPECT_TRUE(ExportProfile(m_store, exported));
    EXPECT_EQ(test::ReadBytes(exported), test::ReadBytes(path));
}

TEST_F(ProfileSwitcherTest, ImportedContentsBecomeTheSameStoreFileAsTheirProfileFile) {
    ProfileContents contents;
    contents.record.layers[1][7] = {.type = KeyFunctionType::Disabled};
    contents.record.Entry(1030) = {.type = KeyFunctionType::TextBlock};
    contents.texts.Set(1030, u"hello");
    MacroRecord macro;
    macro.id = 1;
    macro.name = u"m";
    contents.macros.push_back(macro);
    LiveProfile source;
    // A copy is installed here because the original contents are moved into the import below.
    source.Install(ProfileContents(contents));
    const auto path = m_documents / "same.tvk";
    ASSERT_TRUE(SaveProfileFile(source, path));
    EditLiveProfile();

    // Importing contents held in memory must leave the same store file bytes as saving a profile
    // that installed those contents.
    EXPECT_EQ(ImportProfileContents(m_store, std::move(contents)), ImportOutcome::Downloaded);
    EXPECT_TRUE(m_frontEnd.messages.empty());
    ASSERT_EQ(m_keyboard.downloads.size(), 1u);
    EXPECT_TRUE(m_keyboard.downloads[0].allProfiles);
    EXPECT_FALSE(m_store.IsModified());
    EXPECT_EQ(test::ReadBytes(m_paths.storeFile), test::ReadBytes(path));
}

} // namespace
} // namespace tavrik
