/*
 * Tests the decimal text conversions and SettingsFile, which reads and writes a report rate button
 * and a lighting edit mode in an ini file inside the documents folder's Tavrik subfolder. When
 * that folder is missing, or the path is not a regular file or is too large, reads give the
 * defaults (1 and false), setters return false and nothing on disk changes.
 */
#include "profile/decimal_text.h"
#include "profile/settings_file.h"
#include "support/odd_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Leading spaces are skipped and digits are read up to the first non-digit, so "0x10" gives 0 and
// "1 2" gives 1. Text with no digits gives 0, either sign is accepted, and overflow clamps to
// INT_MAX or INT_MIN.
TEST(DecimalText, ReadsLikeTheSettingsParser) {
    const struct {
        std::u16string_view text;
        int expected;
    } cases[] = {
        {u"3", 3},
        {u"  12abc", 12},
        {u"abc", 0},
        {u"", 0},
        {u"-5", -5},
        {u"+7", 7},
        {u"0x10", 0},
        {u"1 2", 1},
        {u"99999999999", INT_MAX},
        {u"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalTextToInt(c.text), c.expected)
            << std::string(c.text.begin(), c.text.end());
    }
    EXPECT_EQ(IntToDecimalText(-42), u"-42");
}

TEST(SettingsFile, WithoutTheTavrikFolderReadsDefaultsWhateverWasChosen) {
    TempFolder documents;
    const SettingsFile settings(SettingsFilePath(documents.Path()));
    EXPECT_EQ(settings.Path(), documents / "Tavrik" / "zezi.ini");

    // Setters fail rather than create the missing folder, as the last check confirms.
    EXPECT_FALSE(settings.SetReportRateButton(3));
    EXPECT_FALSE(settings.SetLightingEditMode(true));
    EXPECT_EQ(settings.ReportRateButton(), 1);
    EXPECT_FALSE(settings.LightingEditMode());
    EXPECT_FALSE(std::filesystem::exists(documents / "Tavrik"));
}

// A settings file that is no regular file, or larger than any the program reads, gives the
// defaults at once and is left as it is.
TEST(SettingsFile, WhatIsNoSettingsFileReadsDefaultsAndIsLeftAlone) {
    TempFolder folder;
    // Each odd file is made one byte over the largest size the reader accepts.
    for (const test::OddFile& odd : test::MakeOddFiles(folder.Path(), IniFile::kMaxFileSize + 1)) {
        SCOPED_TRACE(odd.what);
        // The file type is recorded first, to check that neither the read nor the failed write
        // changes what is at the path.
        const auto type = std::filesystem::symlink_status(odd.path).type();
        const SettingsFile settings(odd.path);
        EXPECT_EQ(settings.ReportRateButton(), 1);
        EXPECT_FALSE(settings.SetReportRateButton(3));
        EXPECT_EQ(std::filesystem::symlink_status(odd.path).type(), type);
    }
}

TEST(SettingsFile, ReportRateButtonThreeIsWrittenAndReadBack) {
    TempFolder documents;
    std::filesystem::create_directory(documents / "Tavrik");
    const SettingsFile settings(SettingsFilePath(documents.Path()));

    EXPECT_TRUE(settings.SetReportRateButton(3));
    // A write into an empty folder creates the KEYCOLOR section holding the KBDPI key.
    EXPECT_EQ(ReadText(settings.Path()), "[KEYCOLOR]\nKBDPI=3\n");
    EXPECT_EQ(settings.ReportRateButton(), 3);
}

// Section and key names match regardless of case, spaces and CRLF are tolerated, and quotes around
// "3" are removed. "fast" reads as 0. Edit mode is true for 1 and 01 and false for 2 and yes. Keys
// under another section give the defaults.
TEST(SettingsFile, ValuesAsTheyWereEditedByHand) {
    const struct {
        std::string file;
        int reportRate;
        bool editMode;
    } cases[] = {
        {"", 1, false},
        {"[KEYCOLOR]\nKBDPI=4\nDengCheck=1\n", 4, true},
        {"[keycolor]\r\n  kbdpi = 2 \r\ndengcheck=01\r\n", 2, true},
        {"[KEYCOLOR]\nKBDPI=fast\nDengCheck=2\n", 0, false},
        {"[KEYCOLOR]\nKBDPI=\"3\"\nDengCheck=yes\n", 3, false},
        {"[Other]\nKBDPI=4\nDengCheck=1\n", 1, false},
    };
    TempFolder documents;
    std::filesystem::create_directory(documents / "Tavrik");
    const SettingsFile settings(SettingsFilePath(documents.Path()));
    // The same object is reused while the file is rewritten between calls, so every read must go
    // back to the file.
    for (const auto& c : cases) {
        WriteText(settings.Path(), c.file);
        EXPECT_EQ(settings.ReportRateButton(), c.reportRate) << c.file;
        EXPECT_EQ(settings.LightingEditMode(), c.editMode) << c.file;
    }
}

} // namespace
} // namespace tavrik
