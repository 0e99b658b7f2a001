// The keyboard's own events and the transport's notifications, against the emulated keyboard, and
// everything a keyboard might send that the listener must ignore.

#include "emulator/emulated_hid_bridge.h"
#include "events/device_link.h"
#include "tests/events/recording_event_sink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace tavrik {
namespace {

using test::RecordingEventSink;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ListenerTest : public ::testing::Test {
protected:
    // Starts the link with the keyboard plugged, waits for the start-up handling, then clears the
    // recording. Each test then sees only the calls its own events cause.
    ListenerTest() {
        m_link.Start();
        Settle();
        m_events.Clear();
    }

    // Waits in the order events flow: the keyboard delivers its notifications, the presence worker
    // handles them, then the listener's tray changes finish. Nothing sent before the call is still
    // in flight when it returns.
    void Settle() {
        m_keyboard.WaitDelivered();
        m_link.Presence().WaitUntilHandled();
        m_link.Listener().WaitForTrayChanges();
    }
    void SendEvent(uint16_t code) {
        m_keyboard.SendConsumerEvent(code);
        Settle();
    }

    EmulatedHidBridge m_keyboard;
    KeyboardFacts m_facts;
    RecordingEventSink m_events;
    // Declared last, so the keyboard, facts and sink exist before the link takes them and outlive
    // it. The sink is passed twice because it is both the event sink and the prompts.
    DeviceLink m_link{m_keyboard, m_facts, m_events, m_events};
};

TEST_F(ListenerTest, TwoBankTogglesWriteBothStatesAndEndOnBankA) {
    // The first toggle must already have switched the indicator and its G-key slots before the
    // second one is sent.
    SendEvent(0x02FF);
    EXPECT_TRUE(m_link.Indicator().BankB());
    EXPECT_EQ(m_link.Indicator().GKeySlot(0), 265);
    SendEvent(0x02FF);

    using Status = std::array<uint8_t, 2>;
    // One LED status write per toggle, in order. Each toggle refreshes the G-key marks before the
    // bank's look changes.
    EXPECT_THAT(m_keyboard.LedStatusWrites(), ElementsAre(Status{0x05, 0x03}, Status{0x05, 0x02}));
    EXPECT_FALSE(m_link.Indicator().BankB());
    EXPECT_EQ(m_link.Indicator().GKeySlot(8), 264);
    EXPECT_THAT(m_events.Calls(), ElementsAre("g-key marks", "bank B", "g-key marks", "bank A"));
}

TEST_F(ListenerTest, MacroStartThenStopLeavesTheDeviceIconShowing) {
    // A slow first icon change: the stop must still come after it.
    m_events.macroIconDelay = std::chrono::milliseconds(30);
    // No settling between the two codes, so the stop is queued while the sink still sleeps in the
    // first tray change. The expected order shows that the tray changes run one after another.
    m_keyboard.SendConsumerEvent(0x1811);
    m_keyboard.SendConsumerEvent(0x1810);
    Settle();

    EXPECT_THAT(m_events.Calls(), ElementsAre("tray 1 0", "tray 0 0"));
}

TEST_F(ListenerTest, ALightingChangeAsksForAReread) {
    SendEvent(0x0401);
    EXPECT_THAT(m_events.Calls(), ElementsAre("lighting reread"));
}

TEST_F(ListenerTest, ACtrlReportWithNoExchangeWaitingIsDropped) {
    std::array<uint8_t, kFrameSize> stray{};
    stray[frame::kCommand] = 3;
    stray[frame::kData + settings_byte::kMacroCapacityUnits] = 99;
    UnitNotification notification;
    notification.kind = 1;
    notification.event = {static_cast<uint32_t>(UnitTag::Ctrl), kFrameSize, stray.data()};
    // The handler answers 1 even though no exchange is waiting for the report.
    EXPECT_EQ(m_link.Listener().OnNotification(notification), 1);

    // The next exchange gets the keyboard's own answer, not the stray report.
    DeviceSettings settings{};
    // Had the stray frame been kept as an answer, this read would see 99 instead of the emulated
    // keyboard's 32.
    ASSERT_EQ(m_link.Commands().ReadSettings(settings), DeviceResult::Done);
    EXPECT_EQ(settings[settings_byte::kMacroCapacityUnits], 32);
    EXPECT_THAT(m_events.Calls(), IsEmpty());
}

// A report in a buffer of exactly its length, so that reading past it is caught by the address
// sanitizer.
struct BadInput {
    const char* name;
    uint32_t kind;
    UnitTag tag;
    std::vector<uint8_t> bytes;
    bool nullReport = false;
    uint32_t countOverride = 0; // for kind 0: the count field
};

TEST_F(ListenerTest, WhatTheKeyboardMustNotBeAbleToDoIsIgnored) {
    const BadInput inputs[] = {
        {"kind 0 on CONS", 0, UnitTag::Cons, {}, true, 5},
        {"kind 0 on LED", 0, UnitTag::Led, {}, true, 5},
        {"unknown kind on CONS", 2, UnitTag::Cons, {0xFF, 0x02}},
        {"unknown kind on CTRL", 7, UnitTag::Ctrl, {}, true, 5},
        {"report on LED", 1, UnitTag::Led, {0xFF, 0x02}},
        {"report on an unknown tag", 1, static_cast<UnitTag>(0x41424344), {0xFF, 0x02}},
        {"empty CONS report", 1, UnitTag::Cons, {}},
        {"one-byte CONS report", 1, UnitTag::Cons, {0xFF}},
        {"CONS report without bytes", 1, UnitTag::Cons, {}, true, 2},
        {"CTRL report without bytes", 1, UnitTag::Ctrl, {}, true, 64},
        {"reserved code 0x1801", 1, UnitTag::Cons, {0x01, 0x18}},
        {"reserved code 0x1804", 1, UnitTag::Cons, {0x04, 0x18}},
        {"unknown code", 1, UnitTag::Cons, {0x34, 0x12}},
        {"byte-swapped bank code", 1, UnitTag::Cons, {0x02, 0xFF}},
        {"count beyond any keyboard", 0, UnitTag::Ctrl, {}, true, 0x80000000u},
    };
    // One fixture serves every case, so each case's checks also show that no earlier case left
    // behind an event, an LED write, a changed count or bank B.
    for (const BadInput& input : inputs) {
        SCOPED_TRACE(input.name);
        // The buffer holds exactly the case's bytes. For an empty case, a zero-element array still
        // gives a pointer that must not be read.
        auto buffer = std::make_unique<uint8_t[]>(input.bytes.size());
        std::copy(input.bytes.begin(), input.bytes.end(), buffer.get());
        UnitNotification notification;
        notification.kind = input.kind;
        notification.event.tag = static_cast<uint32_t>(input.tag);
        // A null report carries countOverride as its length or count, so the listener is told of
        // bytes or keyboards that are not there.
        notification.event.lengthOrCount =
            input.nullReport ? input.countOverride : static_cast<uint32_t>(input.bytes.size());
        notification.event.report = input.nullReport ? nullptr : buffer.get();

        EXPECT_EQ(m_link.Listener().OnNotification(notification), 1);
        Settle();

        EXPECT_THAT(m_events.Calls(), IsEmpty());
        EXPECT_THAT(m_keyboard.LedStatusWrites(), IsEmpty());
        EXPECT_EQ(m_link.Presence().KeyboardCount(), 1);
        EXPECT_FALSE(m_link.Indicator().BankB());
    }
}

TEST_F(ListenerTest, ALongerConsReportIsReadByItsFirstTwoBytes) {
    const std::vector<uint8_t> report{0xFF, 0x02, 0x99, 0x99};
    UnitNotification notification;
    notification.kind = 1;
    // Only the first two bytes are read, little-endian, giving 0x02FF, the code SendEvent uses for
    // bank toggles. The trailing bytes do not make the report refused.
    notification.event = {static_cast<uint32_t>(UnitTag::Cons), 4, report.data()};
    m_link.Listener().OnNotification(notification);
    Settle();
    EXPECT_TRUE(m_link.Indicator().BankB());
}

} // namespace
} // namespace tavrik
