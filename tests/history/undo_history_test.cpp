/*
 * Exercises UndoHistory with a change type that is just a list of ints, through a Do helper that
 * either folds a value into the top step or pushes a new one. The tests cover undo and redo order,
 * the redo tail dropped by a new push, when a merge key lets a step fold into the top, undoing a
 * merged step as one, the size limit and Clear.
 */
#include "history/undo_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrik {
namespace {

// A step's change is the list of values it added, so merging shows as a longer list.
using Values = std::vector<int>;
using History = UndoHistory<Values>;

// kOtherMacro differs from kTyping only in the second field; the cases below vary the third field
// separately.
constexpr MergeKey kTyping{1, 7, 0};
constexpr MergeKey kOtherMacro{1, 8, 0};

// Pushes the value, folding it into the top step when the key allows.
void Do(History& history, int value, std::optional<MergeKey> key = std::nullopt) {
    // TopToMerge is asked only when a key is given; a non-null top takes the value and is renamed,
    // so the step count stays the same.
    if (History::Step* top = key ? history.TopToMerge(*key) : nullptr) {
        top->change.push_back(value);
        top->name = u"merged";
        return;
    }
    // The name is built from one digit character, so it reads correctly only for values 0 to 9,
    // which covers every value the tests use.
    history.Push({u"step " + std::u16string(1, static_cast<char16_t>(u'0' + value)), {value}, key});
}

// The changes of the steps kept, oldest first, as undoing all and redoing them again walks
// them; the history is left as it was, every step done.
std::vector<Values> StepsKept(History& history) {
    std::vector<Values> steps;
    // Undo hands back the newest step first; inserting at the front leaves the list oldest first.
    while (const History::Step* step = history.Undo())
        steps.insert(steps.begin(), step->change);
    // Redoing everything restores the history, so a test can keep checking it afterwards.
    while (history.Redo() != nullptr) {
    }
    return steps;
}

TEST(UndoHistoryTest, UndoAndRedoWalkTheStepsInOrderAndANewStepDropsTheRedone) {
    History history;
    Do(history, 1);
    Do(history, 2);
    EXPECT_EQ(history.UndoName(), u"step 2");
    EXPECT_EQ(history.RedoName(), u"");
    ASSERT_NE(history.Undo(), nullptr);
    EXPECT_EQ(history.UndoName(), u"step 1");
    EXPECT_EQ(history.RedoName(), u"step 2");
    const History::Step* redone = history.Redo();
    ASSERT_NE(redone, nullptr);
    EXPECT_EQ(redone->change, Values{2});
    history.Undo();
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(), nullptr);
    // Both earlier steps sit in the redo tail here, so this push discards them and step 3 is the
    // only one left.
    Do(history, 3);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(StepsKept(history).size(), 1u);
    EXPECT_EQ(history.UndoName(), u"step 3");
}

// When a step with a merge key folds into the top step.
struct MergeCase {
    const char* what;
    std::optional<MergeKey> first;
    std::optional<MergeKey> second;
    bool undoRedoBetween;
    bool sealBetween;
    size_t steps;
};

class UndoHistoryMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(UndoHistoryMergeTest, MergesOnlyTheSameGestureOnTop) {
    const MergeCase& c = GetParam();
    History history;
    Do(history, 1, c.first);
    if (c.undoRedoBetween) {
        history.Undo();
        history.Redo();
    }
    if (c.sealBetween)
        history.Seal();
    Do(history, 2, c.second);
    // Index equals the step count here because every step is done when it is read.
    EXPECT_EQ(history.Index(), c.steps) << c.what;
    EXPECT_EQ(StepsKept(history).size(), c.steps) << c.what;
}

// Only the "same key" row merges into one step; a different key, no key on either side, an undo
// and redo in between, or a Seal each keep two steps.
INSTANTIATE_TEST_SUITE_P(
    Rules, UndoHistoryMergeTest,
    testing::Values(MergeCase{"same key", kTyping, kTyping, false, false, 1},
                    MergeCase{"another macro", kTyping, kOtherMacro, false, false, 2},
                    MergeCase{"another gesture", kTyping, MergeKey{1, 7, 1}, false, false, 2},
                    MergeCase{"no key on top", std::nullopt, kTyping, false, false, 2},
                    MergeCase{"no key", kTyping, std::nullopt, false, false, 2},
                    MergeCase{"after undo and redo", kTyping, kTyping, true, false, 2},
                    MergeCase{"after a seal", kTyping, kTyping, false, true, 2}));

TEST(UndoHistoryTest, AMergedStepIsUndoneAsOne) {
    History history;
    for (int value = 1; value <= 3; ++value)
        Do(history, value, kTyping);
    const History::Step* undone = history.Undo();
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->change, (Values{1, 2, 3}));
    EXPECT_EQ(undone->name, u"merged");
    EXPECT_FALSE(history.CanUndo());
}

TEST(UndoHistoryTest, TheOldestStepsGoBeyondTheLimitAndClearEndsTheHistory) {
    // With a limit of 3, pushing 1 to 5 drops steps 1 and 2, so the oldest kept step, At(0), holds
    // 3.
    History history(3);
    for (int value = 1; value <= 5; ++value)
        Do(history, value);
    const std::vector<Values> kept = StepsKept(history);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], Values{3});
    EXPECT_EQ(history.At(0).change, Values{3});
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoName(), u"");
}

} // namespace
} // namespace tavrik
