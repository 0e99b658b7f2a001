#include "history/pending_changes.h"
#include "history/step_names.h"

#include "support/prefix_translation.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

// With a translator installed the history names its steps and changes in the window's language:
// each sentence whole, with the translated key and function names and the numbers in place.
TEST(TranslatedHistoryTexts, SentencesAndTheirPiecesComeTranslated) {
    const test::PrefixTranslation english({"history", "assign", "keys"});
    const size_t backspace = KeyIndexFromScan(0x00E);
    const KeyFunctionEntry open{.type = KeyFunctionType::FunctionKey, .value = 0};
    EXPECT_EQ(AssignmentStepName(backspace, open, {}), u"EN:分配 EN:退格 → EN:功能键(EN:打开)");
    EXPECT_EQ(UndoMenuText(u"x"), u"EN:撤销: x");
    EXPECT_EQ(RedoMenuText(u""), u"EN:重做");

    const PendingKey key{.layer = 1, .slot = backspace, .key = u"Q", .from = u"A", .to = u"B"};
    EXPECT_EQ(PendingKeyLine(key, 0), u"EN:情景模式 2 · Q: A → B");
    EXPECT_EQ(PendingKeyText(key), u"EN:已更改: A → B");
}

} // namespace
} // namespace tavrik
