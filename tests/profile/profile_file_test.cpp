/*
 * Exercises the profile file format through its public functions. One group checks the default
 * file's size and header fields. Another edits header fields of that default file with the builder
 * helpers and checks each validation result and whether the single format message appears. Further
 * groups cover odd paths and the size limit, how texts are packed, and reading damaged or cut-off
 * contents as far as they go. The last group checks that failed loads and saves leave the live
 * profile and the existing file unchanged.
 */
#include "device/byte_order.h"
#include "profile/profile_file.h"
#include "profile_file_builder.h"
#include "support/odd_files.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace tavrik {
namespace {

using test::DefaultProfileBytes;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Collects every format message that validation passes to its callback, so a test can check both
// the result and whether the user would have been told.
struct Validation {
    ProfileFileCheck result;
    std::vector<std::u16string> messages;
};

Validation Validate(const std::filesystem::path& path) {
    Validation validation;
    validation.result = ValidateProfileFile(
        path, [&](std::u16string_view message) { validation.messages.emplace_back(message); });
    return validation;
}

TEST(ProfileFile, DefaultFileIsOneRecordAndPassesValidation) {
    TempFolder folder;
    const auto path = folder / "new.tvk";
    ASSERT_TRUE(CreateDefaultProfileFile(path));
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // The default file is the bare record: with no macros and no text bytes, its size equals the
    // total length in its header.
    ASSERT_EQ(bytes.size(), 32'832u);
    EXPECT_EQ(bytes, DefaultProfileBytes());
    EXPECT_EQ(ReadU16(bytes, header::kMacroCount), 0);
    EXPECT_EQ(ReadU32(bytes, header::kTextBytes), 0u);
    EXPECT_EQ(ReadU32(bytes, header::kTotalLength), 32'832u);
    // Layer 0's macro-key slots carry their codes, the other layers are cleared.
    EXPECT_EQ(ReadU16(bytes, test::EntryOffset(256) + 2), 0x0301);
    EXPECT_EQ(ReadU16(bytes, test::EntryOffset(273) + 2), 0x1309);
    EXPECT_EQ(ReadU16(bytes, test::EntryOffset(512 + 256) + 2), 0);

    const Validation validation = Validate(path);
    EXPECT_EQ(validation.result, ProfileFileCheck::Acceptable);
    EXPECT_TRUE(validation.messages.empty());
}

TEST(ProfileFile, ValidationOfHeadersAndSizes) {
    using Edit = void (*)(std::vector<uint8_t>&);
    const struct {
        const char* what;
        Edit edit;
        ProfileFileCheck result;
        bool message;
    } cases[] = {
        {"32,831 bytes", [](auto& b) { b.pop_back(); }, ProfileFileCheck::Rejected, false},
        {"wrong checksum", [](auto& b) { b[header::kChecksum] ^= 1; }, ProfileFileCheck::Rejected,
         true},
        {"100 macros, file shorter than its total length",
         [](auto& b) { test::SetCounts(b, 100, 0); }, ProfileFileCheck::Acceptable, false},
        {"101 macros", [](auto& b) { test::SetCounts(b, 101, 0); }, ProfileFileCheck::Rejected,
         true},
        {"flag 1",
         [](auto& b) {
             // Restamp makes the checksum match again after each edit, so only the edited field is
             // judged. The wrong-checksum case skips it on purpose.
             b[header::kFlag] = 1;
             test::Restamp(b);
         },
         ProfileFileCheck::Acceptable, false},
        {"flag 2",
         [](auto& b) {
             b[header::kFlag] = 2;
             test::Restamp(b);
         },
         ProfileFileCheck::Rejected, true},
        {"total length one more",
         [](auto& b) {
             WriteU32(b, header::kTotalLength, 32'833);
             test::Restamp(b);
         },
         ProfileFileCheck::Rejected, true},
        {"total length one less than the formula",
         [](auto& b) {
             // With 0 macros and 8 text bytes, the formula gives 32,832 + 8 = 32,840. A declared
             // total of 32,839 is one short.
             test::SetCounts(b, 0, 8);
             WriteU32(b, header::kTotalLength, 32'839);
             test::Restamp(b);
         },
         ProfileFileCheck::Rejected, true},
        {"version 2",
         [](auto& b) {
             WriteU16(b, header::kVersion, 2);
             test::Restamp(b);
         },
         ProfileFileCheck::Rejected, true},
        {"entry count 2047",
         [](auto& b) {
             WriteU16(b, header::kEntryCount, 2047);
             test::Restamp(b);
         },
         ProfileFileCheck::Rejected, true},
        {"not a profile", [](auto& b) { std::fill(b.begin(), b.end(), 0x20); },
         ProfileFileCheck::Rejected, true},
    };
    TempFolder folder;
    const auto path = folder / "case.tvk";
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = DefaultProfileBytes();
        c.edit(bytes);
        WriteBytes(path, bytes);
        const Validation validation = Validate(path);
        EXPECT_EQ(validation.result, c.result) << c.what;
        ASSERT_EQ(validation.messages.size(), c.message ? 1u : 0u) << c.what;
        if (c.message) {
            // The message names the file's path after a fixed text.
            EXPECT_EQ(validation.messages[0],
                      u"文件格式错误，恢复为默认值: \n  " + path.u16string());
        }
    }
}

TEST(ProfileFile, FilesThatAreNoProfilesGetTheirResultsWithoutMessages) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.tvk");
    WriteBytes(folder / "empty.tvk", {});
    // A sparse file of 4 GiB: its size is refused before anything is read.
    const auto huge = folder / "huge.tvk";
    WriteBytes(huge, DefaultProfileBytes());
    std::filesystem::resize_file(huge, uint64_t{1} << 32);

    const struct {
        const char* name;
        ProfileFileCheck result;
    } cases[] = {
        {"missing.tvk", ProfileFileCheck::Rejected},
        {"folder.tvk", ProfileFileCheck::CannotOpen},
        {"empty.tvk", ProfileFileCheck::Rejected},
        {"huge.tvk", ProfileFileCheck::Rejected},
    };
    // Missing, empty and oversized files are rejected and a folder cannot be opened, all without a
    // message to the user.
    for (const auto& c : cases) {
        const Validation validation = Validate(folder / c.name);
        EXPECT_EQ(validation.result, c.result) << c.name;
        EXPECT_TRUE(validation.messages.empty()) << c.name;
    }
}

TEST(ProfileFile, FilesThatCannotBeReadAreRefusedWithTheirReasonBeforeTheyAreRead) {
    TempFolder folder;
    // Each odd file's reason must appear in the problem text. Only reasons starting with "too
    // large" give Rejected; every other reason gives CannotOpen. Any format message fails the
    // test, and loading each file must fail too.
    for (const test::OddFile& odd : test::MakeOddFiles(folder.Path(), kLargestProfileFile + 1)) {
        SCOPED_TRACE(odd.what);
        std::string problem;
        const ProfileFileCheck check = ValidateProfileFile(
            odd.path, [](std::u16string_view) { FAIL() << "no format message"; }, &problem);
        EXPECT_EQ(check, std::string_view(odd.reason).starts_with("too large")
                             ? ProfileFileCheck::Rejected
                             : ProfileFileCheck::CannotOpen);
        EXPECT_THAT(problem, ::testing::HasSubstr(odd.reason));
        LiveProfile profile;
        EXPECT_FALSE(LoadProfileFile(profile, odd.path));
    }
}

// The largest file is a record, 100 macros and a text of 8 KiB in each of the 2048 entries.
TEST(ProfileFile, TheLargestProfileFileIsReadAndOneByteMoreIsNot) {
    // That is 32,832 + 1,651,200 + 16,777,216 = 18,461,248 bytes, the limit quoted in the problem
    // text below.
    EXPECT_EQ(kLargestProfileFile, 32'832u + 100u * 16'512u + 2048u * 8192u);
    TempFolder folder;
    WriteBytes(folder / "largest.tvk", DefaultProfileBytes());
    std::filesystem::resize_file(folder / "largest.tvk", kLargestProfileFile);
    WriteBytes(folder / "larger.tvk", DefaultProfileBytes());
    std::filesystem::resize_file(folder / "larger.tvk", kLargestProfileFile + 1);

    EXPECT_EQ(Validate(folder / "largest.tvk").result, ProfileFileCheck::Acceptable);
    LiveProfile profile;
    EXPECT_TRUE(LoadProfileFile(profile, folder / "largest.tvk"));
    std::string problem;
    EXPECT_EQ(ValidateProfileFile(folder / "larger.tvk", {}, &problem), ProfileFileCheck::Rejected);
    EXPECT_EQ(problem, (folder / "larger.tvk").string() +
                           ": too large for a profile file (18461249 bytes, at most 18461248)");
    EXPECT_FALSE(LoadProfileFile(profile, folder / "larger.tvk"));
}

// Linux file names are bytes; one that is no valid UTF-8 is saved and read under that very name.
TEST(ProfileFile, ANameThatIsNoUtf8IsSavedAndReadByteForByte) {
    TempFolder folder;
    // Iterating the folder must yield exactly this path and nothing else, which shows the name was
    // written without conversion.
    const std::filesystem::path path = folder / "caf\xE9\xFF.tvk";
    LiveProfile saved;
    saved.Record().Entry(7) = {.type = KeyFunctionType::Disabled};
    ASSERT_TRUE(SaveProfileFile(saved, path));
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_EQ(std::filesystem::directory_iterator(folder.Path())->path(), path);
    EXPECT_EQ(Validate(path).result, ProfileFileCheck::Acceptable);
    LiveProfile loaded;
    ASSERT_TRUE(LoadProfileFile(loaded, path));
    EXPECT_EQ(loaded.Record().Entry(7).type, KeyFunctionType::Disabled);
}

TEST(ProfileFile, ReadOnlyFileValidatesAndLoads) {
    TempFolder folder;
    const auto path = folder / "backup.tvk";
    std::vector<uint8_t> bytes = DefaultProfileBytes();
    // Sets entry 7 to type code 2 with value 0x1E, which loads as a SingleKey with that value.
    test::SetEntry(bytes, 7, 2, 0x1E);
    test::Restamp(bytes);
    WriteBytes(path, bytes);
    // Read permission alone suffices for both validating and loading.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);

    EXPECT_EQ(Validate(path).result, ProfileFileCheck::Acceptable);
    LiveProfile profile;
    ASSERT_TRUE(LoadProfileFile(profile, path));
    EXPECT_EQ(profile.Record().Entry(7).type, KeyFunctionType::SingleKey);
    EXPECT_EQ(profile.Record().Entry(7).value, 0x1Eu);
}

// "abc" is stored as UTF-16 code units plus a 2-byte terminator, which makes 8 bytes. The file
// grows from 32,832 to 32,840 bytes, and entry 600's value becomes the text's offset, 0.
TEST(ProfileFile, TextAbcPacksIntoEightBytesAndLoadsBack) {
    TempFolder folder;
    const auto path = folder / "abc.tvk";
    LiveProfile saved;
    saved.Record().Entry(600).type = KeyFunctionType::TextBlock;
    saved.Record().Entry(600).value = 1234; // replaced by the packed offset
    saved.Texts().Set(600, u"abc");
    ASSERT_TRUE(SaveProfileFile(saved, path));

    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 32'840u);
    EXPECT_EQ(ReadU32(bytes, header::kTextBytes), 8u);
    EXPECT_EQ(ReadU32(bytes, header::kTotalLength), 32'840u);
    EXPECT_EQ(ReadU32(bytes, test::EntryOffset(600) + 4), 0u);
    const std::vector<uint8_t> block(bytes.begin() + 32'832, bytes.end());
    EXPECT_EQ(block, (std::vector<uint8_t>{'a', 0, 'b', 0, 'c', 0, 0, 0}));
    EXPECT_EQ(Validate(path).result, ProfileFileCheck::Acceptable);

    LiveProfile loaded;
    ASSERT_TRUE(LoadProfileFile(loaded, path));
    EXPECT_EQ(loaded.Texts().Text(600), u"abc");
    EXPECT_EQ(loaded.Texts().Total(), 8u);
    EXPECT_EQ(loaded.Record().layers, saved.Record().layers);
}

TEST(ProfileFile, StaleTextSlotIsNotSavedButEnlargesTheBlock) {
    TempFolder folder;
    const auto path = folder / "stale.tvk";
    LiveProfile saved;
    saved.Record().Entry(3).type = KeyFunctionType::LaunchProgram;
    // Packing: "/usr/bin/x" takes (10 + 1) * 2 = 22 bytes at offset 0 and "hi" takes 6 bytes at
    // offset 22. The stale "gone" adds (4 + 1) * 2 = 10 bytes to the declared 38 but writes
    // nothing. After loading, only 22 + 6 = 28 bytes are counted.
    saved.Texts().Set(3, u"/usr/bin/x"); // 22 bytes at offset 0
    saved.Texts().Set(5, u"gone");       // entry 5 is Default now: 10 bytes
    saved.Record().Entry(1500).type = KeyFunctionType::TextBlock;
    saved.Texts().Set(1500, u"hi"); // 6 bytes at offset 22
    ASSERT_TRUE(SaveProfileFile(saved, path));

    const std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(ReadU32(bytes, header::kTextBytes), 38u);
    ASSERT_EQ(bytes.size(), 32'832u + 38u);
    EXPECT_EQ(ReadU32(bytes, test::EntryOffset(1500) + 4), 22u);
    // The last 10 bytes belong to no entry and stay zero.
    EXPECT_TRUE(std::all_of(bytes.end() - 10, bytes.end(), [](uint8_t b) { return b == 0; }));

    LiveProfile loaded;
    ASSERT_TRUE(LoadProfileFile(loaded, path));
    EXPECT_EQ(loaded.Texts().Text(3), u"/usr/bin/x");
    EXPECT_EQ(loaded.Texts().Text(1500), u"hi");
    EXPECT_FALSE(loaded.Texts().Text(5));
    EXPECT_EQ(loaded.Texts().Total(), 28u);
}

// Offsets are in bytes. Offset 40 lies past a 6-byte block and reads as an empty text. A text
// without a terminator stops at the block's end. Odd offset 3 reads from 2, giving "yz". A block
// shorter than declared is read only as far as it goes. Each loaded text counts its characters
// plus a terminator, so even the empty text counts 2 bytes.
TEST(ProfileFile, DamagedContentsAreReadOnlyAsFarAsTheyGo) {
    const struct {
        const char* what;
        uint32_t textOffset;  // of the TextBlock entry 9
        std::u16string block; // the string block as stored
        uint32_t declaredTextBytes;
        std::u16string expected;
    } cases[] = {
        {"offset outside the block", 40, u"ab", 6, u""},
        {"no terminator", 0, u"abc", 6, u"abc"},
        {"odd offset", 3, u"xyz", 8, u"yz"},
        {"block shorter than declared", 2, u"pqrs", 400, u"qrs"},
    };
    TempFolder folder;
    const auto path = folder / "damaged.tvk";
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = DefaultProfileBytes();
        test::SetEntry(bytes, 9, 6, c.textOffset);
        test::SetCounts(bytes, 0, c.declaredTextBytes);
        test::AppendUtf16(bytes, c.block);
        WriteBytes(path, bytes);

        LiveProfile profile;
        ASSERT_TRUE(LoadProfileFile(profile, path)) << c.what;
        EXPECT_EQ(profile.Texts().Text(9), c.expected) << c.what;
        EXPECT_EQ(profile.Texts().Total(), (c.expected.size() + 1) * 2) << c.what;
    }
}

// Three macros are declared, but only one full 16,512-byte record follows, plus 100 bytes of a
// second. Validation still accepts the file, and loading keeps just the complete record.
TEST(ProfileFile, MissingMacroRecordsAreNotMadeUp) {
    TempFolder folder;
    const auto path = folder / "short.tvk";
    std::vector<uint8_t> bytes = DefaultProfileBytes();
    test::SetCounts(bytes, 3, 0);
    std::vector<uint8_t> macro(16'512, 0);
    WriteU16(macro, 506, 1); // id
    macro[500] = 1;          // loop count
    bytes.insert(bytes.end(), macro.begin(), macro.end());
    bytes.insert(bytes.end(), macro.begin(), macro.begin() + 100); // a cut-off second record
    WriteBytes(path, bytes);

    EXPECT_EQ(Validate(path).result, ProfileFileCheck::Acceptable);
    LiveProfile profile;
    ASSERT_TRUE(LoadProfileFile(profile, path));
    ASSERT_EQ(profile.Macros().size(), 1u);
    EXPECT_EQ(profile.Macros()[0].id, 1);
}

// A missing file, a 1000-byte file and a folder each fail to load, and the profile's record and
// texts stay as they were.
TEST(ProfileFile, FailedLoadLeavesTheLiveProfileAsItWas) {
    TempFolder folder;
    std::vector<uint8_t> shortFile = DefaultProfileBytes();
    shortFile.resize(1000);
    WriteBytes(folder / "short.tvk", shortFile);
    std::filesystem::create_directory(folder / "folder.tvk");

    LiveProfile profile;
    profile.Record().Entry(40).type = KeyFunctionType::Disabled;
    profile.Texts().Set(41, u"kept");
    const ProfileRecord before = profile.Record();
    for (const char* name : {"missing.tvk", "short.tvk", "folder.tvk"}) {
        EXPECT_FALSE(LoadProfileFile(profile, folder / name)) << name;
        EXPECT_EQ(profile.Record(), before) << name;
        EXPECT_EQ(profile.Texts().Text(41), u"kept") << name;
    }
}

// Writes beyond a few kilobytes fail while this is alive (RLIMIT_FSIZE), as on a full disk.
class FileSizeLimit {
public:
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of the default
    // action ending the process. The destructor restores the limit and then the handler.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST(ProfileFile, FailedSaveKeepsTheGoodFile) {
    TempFolder folder;
    const auto path = folder / "good.tvk";
    ASSERT_TRUE(CreateDefaultProfileFile(path));
    const std::vector<uint8_t> good = ReadBytes(path);

    LiveProfile profile;
    profile.Macros().resize(2);
    {
        // A profile with two macros needs 32,832 + 2 * 16,512 = 65,856 bytes, so the save passes
        // the 40,000-byte limit part-way through.
        const FileSizeLimit limit(40'000);
        EXPECT_FALSE(SaveProfileFile(profile, path));
    }
    EXPECT_EQ(ReadBytes(path), good);
    // The folder must still hold exactly one entry, so no partly written file is left beside the
    // good one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    EXPECT_FALSE(SaveProfileFile(profile, folder / "no such folder" / "x.tvk"));
    // Saving into a missing folder fails and does not create that folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "no such folder"));
}

} // namespace
} // namespace tavrik
