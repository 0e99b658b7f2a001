#include "assign/key_function_tables.h"
#include "assign/shown_names.h"

#include "support/prefix_translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tavrik {
namespace {

bool IsChinese(std::u16string_view name) {
    return std::ranges::any_of(name, [](char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; });
}

// The name as a translator that marks its translations shows it: marked when Chinese.
std::u16string Expected(std::u16string_view name) {
    return IsChinese(name) ? u"EN:" + std::u16string(name) : std::u16string(name);
}

TEST(ShownNames, WithoutTranslatorAreTheTablesNames) {
    for (int index = 0; index < kKeyTableSize; ++index) {
        const ScanCode scan = ScanFromKeyIndex(static_cast<KeyIndex>(index));
        EXPECT_EQ(ShownKeyName(scan), KeyNameFromScan(scan)) << index;
    }
    for (uint32_t slot = 0; slot <= kFunctionKeyTable.size(); ++slot)
        EXPECT_EQ(ShownFunctionKeyName(slot), FunctionKeyName(slot)) << slot;
}

// Every Chinese name of the key and function key tables reaches the translator, under "keys"
// and "assign"; the names written in letters stay as they are.
TEST(ShownNames, EveryChineseNameIsTranslatedAndOnlyThose) {
    const test::PrefixTranslation english({"keys", "assign"});
    for (int index = 0; index < kKeyTableSize; ++index) {
        const std::u16string_view name = KeyTableRow(static_cast<KeyIndex>(index)).name;
        if (!name.empty()) {
            EXPECT_EQ(ShownKeyName(ScanFromKeyIndex(static_cast<KeyIndex>(index))), Expected(name));
        }
    }
    EXPECT_EQ(ShownKeyName(0x05A), u"EN:未知按键: 05a");
    for (uint32_t slot = 0; slot <= kFunctionKeyTable.size(); ++slot)
        EXPECT_EQ(ShownFunctionKeyName(slot), Expected(FunctionKeyName(slot))) << slot;
}

} // namespace
} // namespace tavrik
