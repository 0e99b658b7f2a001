// The key table's conversions, one table of cases each.

#include "keys/key_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>

namespace tavrik {

// GoogleTest finds this overload by argument-dependent lookup, so it sits in namespace tavrik
// beside Usage and not in the unnamed namespace. Failure messages then show a Usage as its page
// and usage instead of raw bytes.
void PrintTo(const Usage& usage, std::ostream* out) {
    *out << "page " << usage.page << " usage " << usage.usage;
}

namespace {

// Each case looks a scan code up through KeyIndexFromScan and checks all five row fields one by
// one, so a failure names the field. The cases with {} expect a default-constructed KeyRow, which
// is what the table returns for a scan code with no key. 0x036 and 0x136 expect the same row, and
// only the number pad rows have a vk that differs from altVk.
TEST(KeyTableTest, RowsHoldTheirKeys) {
    struct Case {
        ScanCode scan;
        KeyRow row;
    };
    const Case cases[] = {
        {0x001, {0x0025, 0x1B, 0x1B, 0x29, u"Esc"}},
        {0x029, {0x0030, 0xC0, 0xC0, 0x35, u"`"}},
        {0x02B, {0x002D, 0xDC, 0xDC, 0x31, u"\\"}},
        {0x036, {0x0082, 0xA1, 0xA1, 0xE5, u"右边 Shift"}},
        {0x047, {0x005C, 0x67, 0x24, 0x5F, u"Num 7"}},
        {0x04C, {0x005A, 0x65, 0x0C, 0x5D, u"Num 5"}},
        {0x053, {0x0060, 0x6E, 0x2E, 0x63, u"Num ."}},
        {0x064, {0x8015, 0x7C, 0x7C, 0x00, u"F13"}},
        {0x11C, {0x0055, 0x0D, 0x0D, 0x58, u"Num Enter"}},
        {0x136, {0x0082, 0xA1, 0xA1, 0xE5, u"右边 Shift"}},
        {0x146, {0x0043, 0x03, 0x03, 0x48, u"Break"}},
        {0x17E, {0x8014, 0x9F, 0x9F, 0x00, u"启动日历"}},
        {0x000, {}},
        {0x05A, {}},
        {0x17F, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan);
        const KeyRow& row = KeyTableRow(KeyIndexFromScan(c.scan));
        EXPECT_EQ(row.keyCode, c.row.keyCode);
        EXPECT_EQ(row.vk, c.row.vk);
        EXPECT_EQ(row.altVk, c.row.altVk);
        EXPECT_EQ(row.usageByte, c.row.usageByte);
        EXPECT_EQ(row.name, c.row.name);
    }
}

// Walks every index of the table once. Two rules must hold row by row: vk and altVk differ exactly
// for the eleven scan codes in numberPad, and a row has a name exactly when its keyCode is not
// kNoKeyCode. The count of named rows then pins the table's contents at 155 keys.
TEST(KeyTableTest, OnlyTheNumberPadDigitsHaveANumLockOffVirtualKey) {
    const std::set<ScanCode> numberPad = {0x047, 0x048, 0x049, 0x04B, 0x04C, 0x04D,
                                          0x04F, 0x050, 0x051, 0x052, 0x053};
    int named = 0;
    for (int index = 0; index < kKeyTableSize; ++index) {
        const KeyRow& row = KeyTableRow(static_cast<KeyIndex>(index));
        const ScanCode scan = ScanFromKeyIndex(static_cast<KeyIndex>(index));
        SCOPED_TRACE(scan);
        named += row.name.empty() ? 0 : 1;
        // Comparing the two booleans makes the check go both ways: a number pad key with equal
        // virtual keys fails, and so does any other key with differing ones.
        EXPECT_EQ(row.vk != row.altVk, numberPad.count(scan) == 1);
        EXPECT_EQ(row.name.empty(), row.keyCode == kNoKeyCode);
    }
    EXPECT_EQ(named, 155);
}

// Every key code the editors list must round-trip: code to scan code and back gives the same code,
// and the name reached either way is the same and not empty. For 0x0082, which two rows hold,
// ScanFromKeyCode gives 0x036 and KeyCodeFromScan(0x036) gives 0x0082 again, so the duplicate does
// not break the round trip.
TEST(KeyTableTest, EveryKeyCodeOfTheEditorsListsHasANamedRow) {
    std::vector<KeyCode> codes;
    // Key codes from 0 up to, but not including, kMacroListKeyCodes.
    for (KeyCode code = 0x0000; code < kMacroListKeyCodes; ++code) {
        codes.push_back(code);
    }
    // The 21 codes 0x8001 through 0x8015 inclusive; the ScanFromKeyCode test shows that 0x8000 and
    // 0x8016 have no row.
    for (KeyCode code = 0x8001; code <= 0x8015; ++code) {
        codes.push_back(code);
    }
    for (const KeyCode code : codes) {
        SCOPED_TRACE(code);
        const ScanCode scan = ScanFromKeyCode(code);
        EXPECT_NE(scan, 0);
        EXPECT_EQ(KeyCodeFromScan(scan), code);
        EXPECT_FALSE(KeyNameFromCode(code).empty());
        // The one-argument KeyNameFromScan is compared here; the capacity form is checked in the
        // KeyNameFromScan test.
        EXPECT_EQ(KeyNameFromCode(code), KeyNameFromScan(scan));
    }
}

// Scan codes 0x000-0x07F keep their value as an index, and 0x100-0x17F move down to 0x80-0xFF, so
// the 0x100 bit becomes 0x80. For example, 0x11D gives 0x9D, and 0x9D gives 0x11D back. The second
// loop checks that ScanFromKeyIndex and KeyIndexFromScan undo each other for every index.
TEST(KeyTableTest, KeyIndexFromScan) {
    struct Case {
        ScanCode scan;
        KeyIndex index;
    };
    const Case cases[] = {
        {0x000, 0x00}, {0x045, 0x45}, {0x07F, 0x7F}, {0x100, 0x80}, {0x11D, 0x9D}, {0x17F, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan);
        EXPECT_EQ(KeyIndexFromScan(c.scan), c.index);
        EXPECT_EQ(ScanFromKeyIndex(c.index), c.scan);
    }
    for (int index = 0; index < kKeyTableSize; ++index) {
        const auto keyIndex = static_cast<KeyIndex>(index);
        EXPECT_EQ(KeyIndexFromScan(ScanFromKeyIndex(keyIndex)), keyIndex);
    }
}

// Both right Shift scan codes, 0x036 and 0x136, give the one key code 0x0082. A scan code whose
// row has no key, such as 0x05A or 0x000, gives kNoKeyCode.
TEST(KeyTableTest, KeyCodeFromScan) {
    struct Case {
        ScanCode scan;
        KeyCode code;
    };
    const Case cases[] = {
        {0x01E, 0x0000}, {0x039, 0x0028}, {0x036, 0x0082},     {0x136, 0x0082},
        {0x130, 0x0072}, {0x17E, 0x8014}, {0x05A, kNoKeyCode}, {0x000, kNoKeyCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan);
        EXPECT_EQ(KeyCodeFromScan(c.scan), c.code);
    }
}

// Where two rows hold a key code, the lower scan code is returned. Codes just past either range
// (0x0085, 0x8000, 0x8016) and kNoKeyCode give 0, which the round-trip test treats as no scan
// code.
TEST(KeyTableTest, ScanFromKeyCode) {
    struct Case {
        KeyCode code;
        ScanCode scan;
    };
    const Case cases[] = {
        {0x0028, 0x039}, {0x0000, 0x01E}, {0x0082, 0x036}, // first of the two right Shift rows
        {0x8001, 0x15E}, {0x8015, 0x064}, {0x0085, 0},
        {0x8000, 0},     {0x8016, 0},     {kNoKeyCode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ScanFromKeyCode(c.code), c.scan);
    }
}

// A key code with no row gives an empty name and not a placeholder; the placeholder text comes
// only from KeyNameFromScan.
TEST(KeyTableTest, KeyNameFromCode) {
    struct Case {
        KeyCode code;
        std::u16string_view name;
    };
    const Case cases[] = {
        {0x0028, u"空格"}, {0x0030, u"`"}, {0x0082, u"右边 Shift"}, {0x8013, u"启动PowerPoint"},
        {0x0085, u""},     {0x8000, u""},  {kNoKeyCode, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeyNameFromCode(c.code), c.name);
    }
}

// The capacity counts one slot beyond the characters kept. A name of n characters comes out whole
// only from capacity n + 1, and capacity 1 or 0 gives an empty string. A scan code without a named
// row gives a fixed label, a colon and the scan code as three lowercase hex digits, cut by the
// same rule: capacity 5 keeps the first four characters, the label alone.
TEST(KeyTableTest, KeyNameFromScan) {
    struct Case {
        ScanCode scan;
        size_t capacity;
        std::u16string_view name;
    };
    const Case cases[] = {
        {0x130, 260, u"音量加"},
        {0x05A, 260, u"未知按键: 05a"},
        {0x000, 260, u"未知按键: 000"},
        {0x17F, 260, u"未知按键: 17f"},
        {0x02B, 260, u"\\"},
        // "启动PowerPoint" has 12 characters: whole up to capacity 13, cut below.
        {0x17D, 14, u"启动PowerPoint"},
        {0x17D, 13, u"启动PowerPoint"},
        {0x17D, 12, u"启动PowerPoin"},
        {0x17D, 2, u"启"},
        {0x17D, 1, u""},
        {0x17D, 0, u""},
        {0x05A, 5, u"未知按键"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scan << " capacity " << c.capacity);
        EXPECT_EQ(KeyNameFromScan(c.scan, c.capacity), c.name);
    }
}

// Three pages appear: 0x07 with byte-sized usages, 0x0C with usages wider than a byte such as
// 0x0183, and 0x01. A scan code without a usage gives {0, 0}, while 0x174 gives page 0x0C with
// usage 0, a pair the reverse test skips.
TEST(KeyTableTest, UsageFromScan) {
    struct Case {
        ScanCode scan;
        Usage usage;
    };
    const Case cases[] = {
        {0x01E, {0x07, 0x04}},   {0x146, {0x07, 0x48}},   {0x15C, {0x07, 0xE7}},
        {0x07E, {0x07, 0x85}},   {0x072, {0x07, 0x90}},   {0x130, {0x0C, 0x00E9}},
        {0x16D, {0x0C, 0x0183}}, {0x110, {0x0C, 0x00B6}}, {0x174, {0x0C, 0x0000}},
        {0x15E, {0x01, 0x81}},   {0x163, {0x01, 0x83}},   {0x171, {0, 0}},
        {0x054, {0, 0}},         {0x05A, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan);
        EXPECT_EQ(UsageFromScan(c.scan), c.usage);
    }
}

// Any pair that no row holds gives 0, so page 0x09, page 0 and usage 0 on page 0x0C all miss, as
// does a page 0x01 usage past the table's entries.
TEST(KeyTableTest, ScanFromUsage) {
    struct Case {
        uint16_t page;
        uint16_t usage;
        ScanCode scan;
    };
    const Case cases[] = {
        {0x07, 0x04, 0x01E},
        {0x07, 0x48, 0x045}, // Pause, the first of Pause and Break
        {0x07, 0xE5, 0x036}, // the first right Shift row
        {0x07, 0x90, 0x072},
        {0x0C, 0x00CD, 0x122},
        {0x0C, 0x00E9, 0x130},
        {0x01, 0x81, 0x15E},
        {0x01, 0x84, 0},
        {0x01, 0x04, 0},
        // Values the usage byte gives to another page are not keyboard usages.
        {0x07, 0x81, 0},
        {0x07, 0xC0, 0},
        {0x07, 0xDF, 0},
        {0x07, 0x104, 0},
        {0x07, 0x00, 0},
        {0x07, 0xFF, 0},
        {0x07, 0x68, 0}, // F13's usage: the table gives F13 none
        {0x0C, 0x0000, 0},
        {0x0C, 0x0001, 0},
        {0x09, 0x01, 0},
        {0x00, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << ":" << c.usage);
        EXPECT_EQ(ScanFromUsage(c.page, c.usage), c.scan);
    }
}

// Only rows with both a page and a usage take part, which leaves out the {0, 0} rows and the
// page-only entry of 0x174. The way back may land on another row when rows share a usage, as the
// two right Shift rows do. So the check asks only for the same usage at an index no higher than
// the start.
TEST(KeyTableTest, EveryUsageLeadsBackToARowWithThatUsage) {
    for (int index = 0; index < kKeyTableSize; ++index) {
        const ScanCode scan = ScanFromKeyIndex(static_cast<KeyIndex>(index));
        const Usage usage = UsageFromScan(scan);
        if (usage.page == 0 || usage.usage == 0) {
            continue;
        }
        SCOPED_TRACE(scan);
        const ScanCode back = ScanFromUsage(usage.page, usage.usage);
        EXPECT_EQ(UsageFromScan(back), usage);
        EXPECT_LE(KeyIndexFromScan(back), KeyIndexFromScan(scan)); // the first such row
    }
}

// The keystroke word is built as the cases need it: repeat count 1 in the low bits, the make code
// in bits 16-23, bit 24 for the extended flag and the top two bits for a release. The cases show
// that the extended flag picks the 0x100 half of the table, and that a make code the VK does not
// match, or one with its top bit set, mostly yields the VK's own key. Right Shift's make code is
// kept whatever the VK. Any VK above 255 gives 0, even with a usable make code.
TEST(KeyTableTest, ScanFromKeyEvent) {
    constexpr uint32_t kExtended = 1u << 24;
    // Sets bits 30 and 31; the release case shows these bits do not change which key is found.
    constexpr uint32_t kRelease = 3u << 30;
    const auto data = [](uint32_t makeCode) { return (makeCode << 16) | 1u; };
    struct Case {
        const char* what;
        uint32_t vk;
        uint32_t keystrokeData;
        ScanCode scan;
    };
    const Case cases[] = {
        {"right Ctrl with the generic VK", 0x11, data(0x1D) | kExtended, 0x11D},
        {"left Ctrl with the generic VK", 0x11, data(0x1D), 0x01D},
        {"right Alt with the generic VK", 0x12, data(0x38) | kExtended, 0x138},
        {"number pad 7 with Num Lock off", 0x24, data(0x47), 0x047},
        {"number pad 7 with Num Lock on", 0x67, data(0x47), 0x047},
        {"Home", 0x24, data(0x47) | kExtended, 0x147},
        {"number pad Enter", 0x0D, data(0x1C) | kExtended, 0x11C},
        {"main Enter", 0x0D, data(0x1C), 0x01C},
        {"Print Screen", 0x2C, data(0x37) | kExtended, 0x137},
        {"Sys Req", 0x2C, data(0x54), 0x054},
        {"right Shift whatever the VK", 0x10, data(0x36), 0x036},
        {"right Shift with a wrong VK", 0x41, data(0x36), 0x036},
        {"a key without VK keeps its make code", 0xFF, data(0x70), 0x070},
        {"no make code: the VK's key", 0x41, 0, 0x01E},
        {"make code and VK disagree: the VK's key", 0x41, data(0x10), 0x01E},
        {"a release", 0x41, data(0x1E) | kRelease, 0x01E},
        {"mouse button VK without make code", 0x01, 0, 0},
        {"unknown VK without make code", 0x07, 0, 0},
        {"a make code with the break bit: the VK's key", 0x41, data(0xF1), 0x01E},
        {"the E0 flag on a break-bit code: the VK's key", 0x41, data(0xF1) | kExtended, 0x01E},
        {"VK above 255", 0x141, data(0x10), 0},
        {"VK above 255 matching no row", 0xFFFFFFFF, data(0x1E), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScanFromKeyEvent(c.vk, c.keystrokeData), c.scan);
    }
}

// Each of the eight modifier scan codes owns one bit of an 8-bit mask, and ScanFromModifierMask
// returns the key of the lowest set bit. For example, 0x22 has bits 0x02 and 0x20 set, so it gives
// 0x02A; 0xFF gives 0x01D, and an empty mask gives 0. The second right Shift code 0x136, and a
// scan code above the table, have no bit.
TEST(KeyTableTest, ModifierMask) {
    struct Case {
        ScanCode scan;
        uint8_t bit;
    };
    const Case modifiers[] = {
        {0x01D, 0x01}, {0x02A, 0x02}, {0x038, 0x04}, {0x15B, 0x08},
        {0x11D, 0x10}, {0x036, 0x20}, {0x138, 0x40}, {0x15C, 0x80},
    };
    for (const Case& c : modifiers) {
        SCOPED_TRACE(c.scan);
        EXPECT_EQ(ModifierBitFromScan(c.scan), c.bit);
        EXPECT_EQ(ScanFromModifierMask(c.bit), c.scan);
    }
    const Case others[] = {{0x136, 0}, {0x01E, 0}, {0x000, 0}, {0xFFFF, 0}};
    for (const Case& c : others) {
        EXPECT_EQ(ModifierBitFromScan(c.scan), 0) << c.scan;
    }
    const Case masks[] = {{0x02A, 0x22}, {0x01D, 0xFF}, {0x11D, 0x30}, {0x15C, 0x80}, {0, 0x00}};
    for (const Case& c : masks) {
        // int{c.bit} prints the mask as a number; a bare uint8_t would be streamed as a character.
        EXPECT_EQ(ScanFromModifierMask(c.bit), c.scan) << int{c.bit};
    }
}

// Only the four listed scan codes count. Their neighbours do not, and neither do their
// counterparts across the 0x100 boundary: 0x037 against 0x137, and 0x154 and 0x171 against 0x054
// and 0x071.
TEST(KeyTableTest, IsReleaseOnlyKey) {
    for (const ScanCode scan : {0x054, 0x071, 0x072, 0x137}) {
        EXPECT_TRUE(IsReleaseOnlyKey(scan)) << scan;
    }
    for (const ScanCode scan : {0x000, 0x037, 0x070, 0x073, 0x154, 0x171, 0x0F1, 0xFFFF}) {
        EXPECT_FALSE(IsReleaseOnlyKey(scan)) << scan;
    }
}

// A control id maps to a key position and, when the button shows a key, to a scan code. Ids
// 1000-1004 and 1174 have positions (1-5 and 53) but no scan code. Ids in gaps between buttons,
// and ints far out of range, give 0 for both. ButtonFromScan inverts the mapping for each button
// that has a scan code.
TEST(KeyTableTest, Buttons) {
    struct Case {
        int controlId;
        KeyPosition position;
        ScanCode scan;
    };
    const Case cases[] = {
        {1010, 16, 0x03B},  {1022, 8, 0x001},   {1089, 69, 0x11D}, {1104, 113, 0x145},
        {1118, 133, 0x11C}, {1120, 117, 0x052}, {1000, 1, 0},      {1004, 5, 0},
        {1140, 0, 0},       {1143, 0, 0},       {1174, 53, 0},     {1005, 0, 0},
        {1057, 0, 0},       {1121, 0, 0},       {999, 0, 0},       {0, 0, 0},
        {-1, 0, 0},         {INT_MIN, 0, 0},    {INT_MAX, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlId);
        EXPECT_EQ(PositionFromButton(c.controlId), c.position);
        EXPECT_EQ(ScanFromButton(c.controlId), c.scan);
        if (c.scan != 0) {
            EXPECT_EQ(ButtonFromScan(c.scan), c.controlId);
        }
    }
    // Scan code 0 stands for no key, so no button maps back from it.
    EXPECT_EQ(ButtonFromScan(0), 0);
    EXPECT_EQ(ButtonFromScan(0x17F), 0); // a scan code no button shows
}

// The reserved positions are put in the set first, so a button landing on one of them fails the
// insert, just as two buttons on one position would. Scan codes must also be distinct, each must
// reach a named row, and the list must hold exactly 104 buttons.
TEST(KeyTableTest, KeyButtonsShowNamedKeysAtPositionsOfTheirOwn) {
    // G1-G5 and Fn take positions 1-5 and 53.
    std::set<KeyPosition> positions = {1, 2, 3, 4, 5, 53};
    std::set<ScanCode> scans;
    for (const KeyButton& button : KeyButtons()) {
        SCOPED_TRACE(button.controlId);
        EXPECT_TRUE(positions.insert(button.position).second);
        EXPECT_TRUE(scans.insert(button.scan).second);
        EXPECT_LT(button.position, kKeyPositionCount);
        EXPECT_FALSE(KeyTableRow(KeyIndexFromScan(button.scan)).name.empty());
        EXPECT_EQ(PositionFromButton(button.controlId), button.position);
    }
    EXPECT_EQ(KeyButtons().size(), 104u);
}

} // namespace
} // namespace tavrik
