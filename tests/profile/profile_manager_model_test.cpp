/*
 * Tests for ProfileManagerModel, each run against a fresh storage folder inside a temporary
 * documents folder. Every test opens the model on those paths and then drives it through its
 * public calls: adding and appending profile rows, checking rows, deleting them and rechecking
 * files. The tests then inspect Rows(), RowPaths(), the modified flag and the count of change
 * notifications.
 */
#include "profile/profile_file.h"
#include "profile/profile_file_format.h"
#include "profile/profile_manager_model.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrik {
namespace {

class ProfileManagerModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The storage folder must exist before any test opens the model, since hardware rows point
        // into it and new profiles are written there.
        ASSERT_TRUE(EnsureStorageFolder(m_paths));
        // Each change notification bumps m_changes, so tests can tell whether the model asked its
        // view to redraw.
        m_model.SetChangedCallback([this] { ++m_changes; });
    }

    test::TempFolder m_documents;
    StoragePaths m_paths = StoragePathsIn(m_documents.Path());
    ProfileManagerModel m_model;
    int m_changes = 0;
};

TEST_F(ProfileManagerModelTest, OpensWithTheThreeHardwareProfilesAndTheActiveOneChecked) {
    const std::u16string folder = m_paths.folder.u16string() + u"/";
    // With -1 no index matches, so every row must come back unchecked; 0 and 2 check the first and
    // the last row.
    for (int active : {-1, 0, 2}) {
        m_model.Open(active, m_paths);
        ASSERT_EQ(m_model.Rows().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(m_model.Rows()[i], (ProfileRow{u"$Profile0", folder, int(i) == active}));
        }
        EXPECT_FALSE(m_model.IsModified());
        EXPECT_TRUE(m_model.IsOpen());
        m_model.Close();
        EXPECT_FALSE(m_model.IsOpen());
    }
    EXPECT_GT(m_changes, 0);
}

TEST_F(ProfileManagerModelTest, AddWritesADefaultFileAndLoadOnlyAppendsARow) {
    m_model.Open(0, m_paths);
    // The suggestion has no extension, so ".tvk" is appended to form the file to create.
    const auto added = ProfileManagerModel::NewProfileSuggestion(m_paths).concat(".tvk");
    EXPECT_EQ(added.filename().u16string(), u"新情景模式.tvk");
    ASSERT_TRUE(m_model.AddNewProfile(added));
    EXPECT_EQ(ValidateProfileFile(added, [](std::u16string_view) { FAIL(); }),
              ProfileFileCheck::Acceptable);
    EXPECT_TRUE(m_model.IsModified());

    const auto other = m_documents / "notes.txt";
    test::WriteText(other, "not a profile");
    // Appending a file that is not a profile must leave its bytes alone and only add a row judged
    // Damaged.
    m_model.AppendProfile(other);
    EXPECT_EQ(test::ReadText(other), "not a profile");

    ASSERT_EQ(m_model.Rows().size(), 5u);
    EXPECT_EQ(m_model.Rows()[3], (ProfileRow{u"新情景模式", m_paths.folder.u16string() + u"/",
                                             false, added, ProfileFileState::Present}));
    EXPECT_EQ(m_model.Rows()[4], (ProfileRow{u"notes", m_documents.Path().u16string() + u"/", false,
                                             other, ProfileFileState::Damaged}));
    // RowPaths swaps the extension to .tvk, so notes.txt maps to notes.tvk, while hardware rows
    // map to their file in the storage folder.
    EXPECT_EQ(m_model.RowPaths()[4], m_documents / "notes.tvk");
    EXPECT_EQ(m_model.RowPaths()[0], m_paths.folder / "$Profile0.tvk");

    // The parent folder does not exist, so creating the file fails and no row is added.
    EXPECT_FALSE(m_model.AddNewProfile(m_documents / "missing folder" / "x.tvk"));
    EXPECT_EQ(m_model.Rows().size(), 5u);
}

TEST_F(ProfileManagerModelTest, AtMostOneRowIsCheckedAndDeleteSelectsANeighbour) {
    m_model.Open(1, m_paths);
    m_model.AppendProfile(m_documents / "d.tvk");
    m_model.ClearModified();

    // Checking row 3 clears the row 1 that Open(1) checked, keeping at most one checked row.
    m_model.SetChecked(3, true);
    EXPECT_EQ(m_model.FirstCheckedRow(), 3u);
    EXPECT_FALSE(m_model.Rows()[1].checked);
    EXPECT_TRUE(m_model.IsModified());
    m_model.SetChecked(3, false);
    EXPECT_EQ(m_model.FirstCheckedRow(), std::nullopt);

    // Trace: four rows; deleting 1 leaves three and selects the new row 1; deleting the last (2)
    // selects 1; 5 is out of range; two rows left, deleting 0 selects 0; deleting the only row
    // leaves nothing to select.
    EXPECT_EQ(m_model.DeleteRow(1), 1u); // the row after it
    EXPECT_EQ(m_model.DeleteRow(2), 1u); // the last row: the one before
    EXPECT_EQ(m_model.DeleteRow(5), std::nullopt);
    EXPECT_EQ(m_model.DeleteRow(0), 0u);
    EXPECT_EQ(m_model.DeleteRow(0), std::nullopt);
    EXPECT_TRUE(m_model.Rows().empty());

    m_model.Open(0, m_paths);
    // Following the keyboard's active profile moves the check without counting as a user edit.
    m_model.FollowActiveProfile(2);
    EXPECT_EQ(m_model.FirstCheckedRow(), 2u);
    EXPECT_FALSE(m_model.IsModified());
}

TEST_F(ProfileManagerModelTest, LoadedRowsSayWhatTheirFileIsWithoutLoadingIt) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        ProfileFileState state;
    } cases[] = {
        {"a default profile file", [](const auto& file) { CreateDefaultProfileFile(file); },
         ProfileFileState::Present},
        {"no file", [](const auto&) {}, ProfileFileState::Missing},
        {"an empty file", [](const auto& file) { test::WriteText(file, ""); },
         ProfileFileState::Damaged},
        {"a record of zeros, no header",
         [](const auto& file) { test::WriteBytes(file, std::vector<uint8_t>(kProfileRecordSize)); },
         ProfileFileState::Damaged},
        {"larger than any profile file",
         [](const auto& file) {
             CreateDefaultProfileFile(file);
             // One byte past the largest size a profile file may have.
             std::filesystem::resize_file(file, kLargestProfileFile + 1);
         },
         ProfileFileState::Damaged},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); },
         ProfileFileState::Unreadable},
    };
    m_model.Open(0, m_paths);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = m_documents / (std::string(c.name) + ".tvk");
        c.make(file);
        // file_size would throw on the folder case, so the size check only runs for regular files.
        const bool regular = std::filesystem::is_regular_file(file);
        const auto before = regular ? std::filesystem::file_size(file) : 0;
        m_model.AppendProfile(file);
        EXPECT_EQ(m_model.Rows().back().fileState, c.state);
        EXPECT_EQ(m_model.Rows().back().file, file);
        EXPECT_EQ(JudgeProfileFile(file), c.state);
        if (regular) {
            EXPECT_EQ(std::filesystem::file_size(file), before);
        }
    }
    // Hardware rows have no file of their own, so they are never judged.
    EXPECT_EQ(m_model.Rows()[0].fileState, ProfileFileState::NoFile);
}

TEST_F(ProfileManagerModelTest, ARecheckSeesAFileThatWentMissingOrWasRepaired) {
    m_model.Open(0, m_paths);
    const auto file = m_documents / "game.tvk";
    ASSERT_TRUE(m_model.AddNewProfile(file));
    m_model.ClearModified();
    const int changesBefore = m_changes;
    m_model.RecheckFiles();
    // A recheck that changes no state must not notify.
    EXPECT_EQ(m_changes, changesBefore); // nothing changed: nothing to redraw

    std::filesystem::remove(file);
    m_model.RecheckFiles();
    EXPECT_EQ(m_model.Rows()[3].fileState, ProfileFileState::Missing);
    // One notification per recheck that changes something.
    EXPECT_EQ(m_changes, changesBefore + 1);

    ASSERT_TRUE(CreateDefaultProfileFile(file));
    m_model.RecheckFiles();
    EXPECT_EQ(m_model.Rows()[3].fileState, ProfileFileState::Present);
    // File states found by a recheck are not edits, so the modified flag stays clear.
    EXPECT_FALSE(m_model.IsModified());
    for (size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(m_model.Rows()[row].fileState, ProfileFileState::NoFile);
    }
}

} // namespace
} // namespace tavrik
