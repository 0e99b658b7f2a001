/*
 * Checks FindPendingChanges, which compares the in-step profile's key layers and macros with live
 * ones and lists what differs, and the helpers that render each listed key or macro as a line.
 * Each test builds a profile, alters a copy or a second one, and checks the result both field by
 * field and as text.
 */
#include "history/pending_changes.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrik {
namespace {

constexpr ScanCode kQ = 0x010;
constexpr ScanCode kW = 0x011;
constexpr size_t kQSlot = KeyIndexFromScan(kQ);
constexpr size_t kG1Slot = MacroKeySlot(0, false);

// Sets only the fields the tests compare; loopCount defaults to 1, so a macro given 5 differs from
// its in-step twin by that field alone.
MacroRecord Macro(uint16_t id, std::u16string name, uint8_t loopCount = 1) {
    MacroRecord record;
    record.name = std::move(name);
    record.id = id;
    record.loopCount = loopCount;
    return record;
}

KeyFunctionEntry SendsW() {
    return {.type = KeyFunctionType::SingleKey, .value = kW};
}

TEST(PendingChangesTest, NothingDiffersNothingIsPending) {
    ProfileContents inStep;
    inStep.macros = {Macro(1, u"a")};
    // A profile compared with its own layers and macros must list nothing.
    EXPECT_TRUE(FindPendingChanges(inStep, inStep.record.layers, inStep.macros).Empty());
}

TEST(PendingChangesTest, KeysOfTheHardwareProfilesAreListedWithWhatTheyDoBeforeAndAfter) {
    ProfileContents inStep;
    inStep.macros = {Macro(1, u"宏1")};
    ProfileContents live = inStep;
    live.record.layers[0][kQSlot] = SendsW();
    live.record.layers[1][kG1Slot] = {.type = KeyFunctionType::PlayMacro, .value = 1};
    live.record.layers[3][kQSlot] = SendsW(); // only carried: never written by an Apply

    const PendingChanges pending = FindPendingChanges(inStep, live.record.layers, live.macros);
    // Two keys, not three: the layer 3 change is not reported, and the layer 0 key comes before
    // the layer 1 key.
    ASSERT_EQ(pending.keys.size(), 2u);
    EXPECT_EQ(pending.keys[0], (PendingKey{0, kQSlot, u"Q", u"Q", u"W"}));
    EXPECT_EQ(PendingKeyText(pending.keys[0]), u"已更改: Q → W");
    EXPECT_EQ(PendingKeyLine(pending.keys[0], 0), u"Q: Q → W");
    EXPECT_EQ(pending.keys[1], (PendingKey{1, kG1Slot, u"G1", u"G1", u"宏(宏1)"}));
    // Layer 1 is shown as profile 2, while the layer 0 line above carries no profile prefix.
    EXPECT_EQ(PendingKeyLine(pending.keys[1], 0), u"情景模式 2 · G1: G1 → 宏(宏1)");
    EXPECT_TRUE(pending.macros.empty());
}

TEST(PendingChangesTest, MacrosAreMatchedByIdAndListedAsAddedChangedOrDeleted) {
    ProfileContents inStep;
    inStep.macros = {Macro(1, u"kept"), Macro(2, u"looped"), Macro(3, u"gone")};
    ProfileContents live;
    live.macros = {Macro(1, u"kept"), Macro(2, u"looped", 5), Macro(4, u"new")};
    live.macros[0].isNew = true; // how the dialog marked it is no change for the keyboard

    // Macro 1 is unchanged, 2 differs in loop count, 3 exists only in step and 4 only live; the
    // asserts expect changed, then deleted, then added.
    const PendingChanges pending = FindPendingChanges(inStep, live.record.layers, live.macros);
    EXPECT_TRUE(pending.keys.empty());
    ASSERT_EQ(pending.macros.size(), 3u);
    EXPECT_EQ(PendingMacroLine(pending.macros[0]), u"已更改的宏 looped");
    EXPECT_EQ(PendingMacroLine(pending.macros[1]), u"已删除的宏 gone");
    EXPECT_EQ(PendingMacroLine(pending.macros[2]), u"新宏 new");
}

} // namespace
} // namespace tavrik
