/*
 * Checks that Translated shows the Chinese source when no translator matches. It also checks that
 * a translator installed for the "test" context changes only texts of that context, as the "EN:"
 * expectations show. A table of patterns then pins down the one-pass marker replacement.
 */
#include "texts/ui_text.h"

#include "support/prefix_translation.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

constexpr UiText kSentence = TAVRIK_UI_TEXT("test", "把 %1 换成 %2");

TEST(UiText, WithoutTranslatorShowsTheChineseSource) {
    EXPECT_EQ(Translated(TAVRIK_UI_TEXT("test", "撤销")), u"撤销");
    EXPECT_EQ(Translated(kSentence, {u"Q", u"W"}), u"把 Q 换成 W");
}

TEST(UiText, TranslatorOfTheContextTranslatesTheWholeSentence) {
    const test::PrefixTranslation english({"test"});
    EXPECT_EQ(Translated(kSentence, {u"Q", u"W"}), u"EN:把 Q 换成 W");
    EXPECT_EQ(Translated(TAVRIK_UI_TEXT("other", "撤销")), u"撤销");
}

struct ArgumentCase {
    std::u16string_view pattern;
    std::initializer_list<std::u16string_view> args;
    std::u16string_view expected;
};

// The last case shows that an empty argument removes both markers and leaves nothing.
TEST(UiText, ArgumentsReplaceTheirMarkersInOnePass) {
    const ArgumentCase cases[] = {
        {u"%2 之前 %1", {u"甲", u"乙"}, u"乙 之前 甲"},
        {u"文件 %1", {u"%2"}, u"文件 %2"},         // an argument's own marker stays
        {u"文件 %1", {u"50%1"}, u"文件 50%1"},     // and is not replaced again
        {u"%1 和 %2", {u"甲"}, u"甲 和 %2"},       // a marker without its argument stays
        {u"100% 完成 %", {u"甲"}, u"100% 完成 %"}, // a lone % is text
        {u"%1%1", {u""}, u""},
    };
    for (const ArgumentCase& c : cases) {
        // The pattern becomes UTF-8 because UiText holds a char pointer; the string must outlive
        // the call, since UiText keeps only the pointer.
        const std::string source =
            QString::fromUtf16(c.pattern.data(), c.pattern.size()).toStdString();
        // Streaming the source names the failing pattern in the test output.
        EXPECT_EQ(Translated(UiText{"test", source.c_str()}, c.args), c.expected) << source;
    }
}

} // namespace
} // namespace tavrik
