// Keyboards coming and going, against the emulated keyboard: what is read, what the window is
// asked to do and in which order, and the count that is kept.

#include "device/active_profile.h"
#include "emulator/emulated_hid_bridge.h"
#include "events/device_link.h"
#include "tests/events/recording_event_sink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavrik {
namespace {

using test::RecordingEventSink;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A factory key map that differs from the built-in one, so a successful read shows.
KeyMapBlock DistinctLayout() {
    // Starts from the built-in layout and changes its first three entries. Equality with the
    // built-in layout then means the keyboard's layout was not read.
    KeyMapBlock layout = kDefaultLayout;
    layout[0] = 0x02;
    layout[1] = 0x02;
    layout[2] = 0x04;
    return layout;
}

emu::FirmwareConfig DistinctKeyboard() {
    // Values the tests look for after a read. 24 capacity units become a capacity of 24 × 128 =
    // 3072, and profile 2 is what GetActiveProfileIndex must find.
    emu::FirmwareConfig config;
    config.defaultLayout = DistinctLayout();
    config.macroCapacityUnits = 24;
    config.activeProfile = 2;
    return config;
}

class PresenceTest : public ::testing::Test {
protected:
    // Unplugged by default, so the link's start-up count is of no keyboard. PluggedAtStartTest
    // passes true.
    explicit PresenceTest(bool pluggedAtStart = false)
        : m_keyboard(DistinctKeyboard(), pluggedAtStart) {}

    void StartLink() {
        m_link.Start();
        Settle();
    }
    // Waits until the notifications sent so far have been handled.
    void Settle() {
        // Unlike the listener fixture, this does not wait for tray changes.
        m_keyboard.WaitDelivered();
        m_link.Presence().WaitUntilHandled();
    }
    void Notify(uint32_t kind, UnitTag tag, uint32_t count) {
        // Hands the listener a notification with no report bytes, only a kind, a tag and a count,
        // then waits for the presence worker.
        UnitNotification notification;
        notification.kind = kind;
        notification.event.tag = static_cast<uint32_t>(tag);
        notification.event.lengthOrCount = count;
        m_link.Listener().OnNotification(notification);
        Settle();
    }

    EmulatedHidBridge m_keyboard;
    KeyboardFacts m_facts;
    RecordingEventSink m_events;
    DeviceLink m_link{m_keyboard, m_facts, m_events, m_events};
};

TEST_F(PresenceTest, AKeyboardPluggedAfterStartIsReadAndShown) {
    StartLink();
    EXPECT_THAT(m_events.Calls(), IsEmpty()); // no keyboard: the start-up count changes nothing
    // No frame reached the keyboard, so nothing was read while it was absent.
    EXPECT_EQ(m_keyboard.FramesReceived(), 0);

    m_keyboard.Plug();
    Settle();

    // The reads finish before the window reloads, and the tray icon follows.
    EXPECT_THAT(m_events.Calls(), ElementsAre("reload", "tray 0 141"));
    EXPECT_EQ(m_facts.DefaultLayout(), DistinctLayout());
    EXPECT_EQ(m_facts.MacroCapacity(), 24 * 128);
    EXPECT_EQ(m_link.Presence().KeyboardCount(), 1);
}

TEST_F(PresenceTest, AnUnchangedCountAsksTheWindowToLookAtAccessAgain) {
    StartLink();
    EXPECT_EQ(m_events.accessRechecks.load(), 1); // the start-up count of no keyboard
    // The transport tells the count again when a keyboard it may not open comes or goes.
    Notify(static_cast<uint32_t>(NotificationKind::CountChanged), UnitTag::Ctrl, 0);
    EXPECT_EQ(m_events.accessRechecks.load(), 2);
    EXPECT_THAT(m_events.Calls(), IsEmpty());

    m_keyboard.Plug();
    Settle();
    EXPECT_EQ(m_events.accessRechecks.load(), 2); // a new count is shown, not rechecked
    EXPECT_THAT(m_events.Calls(), ElementsAre("reload", "tray 0 141"));
}

TEST_F(PresenceTest, ASecondKeyboardIsReadAgainAndTheIconStays) {
    StartLink();
    m_keyboard.Plug();
    Settle();
    m_events.Clear();
    // Changing the firmware's layout after the first read shows whether the second count brings a
    // fresh read.
    KeyMapBlock changed = DistinctLayout();
    changed[5] = 0x07;
    m_keyboard.WithFirmware([&](emu::KeyboardFirmware& f) { f.Memory().defaultLayout = changed; });

    // A count of 2 after the earlier 1, so the layout is read again, reload repeats and the same
    // tray icon is set again.
    Notify(0, UnitTag::Ctrl, 2);

    EXPECT_THAT(m_events.Calls(), ElementsAre("reload", "tray 0 141"));
    EXPECT_EQ(m_facts.DefaultLayout(), changed);
    EXPECT_EQ(m_link.Presence().KeyboardCount(), 2);
}

TEST_F(PresenceTest, UnpluggingHidesTheWindowAndForgetsTheActiveProfile) {
    StartLink();
    m_keyboard.Plug();
    Settle();
    // Reading the active profile first gives the facts a remembered value, 2, which the unplug
    // must reset to -1.
    ASSERT_EQ(GetActiveProfileIndex(m_link.Commands(), m_facts), 2);
    m_events.Clear();

    m_keyboard.Unplug();
    Settle();

    EXPECT_THAT(m_events.Calls(), ElementsAre("hide", "tray 0 128"));
    EXPECT_EQ(m_facts.ActiveProfile(), -1);
    EXPECT_EQ(m_link.Presence().KeyboardCount(), 0);
}

TEST_F(PresenceTest, ARepeatedCountDoesNothing) {
    StartLink();
    m_keyboard.Plug();
    Settle();
    m_events.Clear();
    // Frames are counted before the repeated count, to show the keyboard was asked for nothing.
    const int frames = m_keyboard.FramesReceived();

    Notify(0, UnitTag::Ctrl, 1);

    EXPECT_THAT(m_events.Calls(), IsEmpty());
    EXPECT_EQ(m_keyboard.FramesReceived(), frames);
}

TEST_F(PresenceTest, AKeyboardRefusingItsLayoutIsStillReloadedWithOneMessage) {
    StartLink();
    m_keyboard.SetFault(emu::Fault::RefuseFE, 3); // the three tries of the layout's first frame

    m_keyboard.Plug();
    Settle();

    EXPECT_THAT(m_events.Calls(), ElementsAre("message", "reload", "tray 0 141"));
    EXPECT_THAT(m_events.Messages(), ElementsAre(u"读取默认键盘布局失败"));
    // The layout falls back to the built-in one, the settings read still ran, and the message
    // comes before the reload.
    EXPECT_EQ(m_facts.DefaultLayout(), kDefaultLayout);
    EXPECT_EQ(m_facts.MacroCapacity(), 24 * 128); // the settings read still ran
}

TEST_F(PresenceTest, TheIconWaitsForTheWindowToBeReady) {
    m_events.ready = false;
    StartLink();
    m_keyboard.Plug();
    m_keyboard.WaitDelivered();
    // Polls instead of calling Settle, since the presence worker is still waiting for the window
    // to become ready after its reload.
    while (m_events.Calls().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_THAT(m_events.Calls(), ElementsAre("reload"));
    // The count is not updated until the tray icon is set.
    EXPECT_EQ(m_link.Presence().KeyboardCount(), 0);

    m_events.ready = true;
    Settle();

    EXPECT_THAT(m_events.Calls(), ElementsAre("reload", "tray 0 141"));
    EXPECT_EQ(m_link.Presence().KeyboardCount(), 1);
}

TEST_F(PresenceTest, StoppingGivesUpWaitingForAWindowThatNeverGetsReady) {
    m_events.ready = false;
    StartLink();
    m_keyboard.Plug();
    m_keyboard.WaitDelivered();

    m_link.Presence().Stop(); // returns: the waiting handler gives up

    // The handler gave up before setting the icon, so the count of one keyboard was never
    // recorded.
    EXPECT_EQ(m_link.Presence().KeyboardCount(), 0);
    EXPECT_THAT(m_events.Calls(), ::testing::Not(::testing::Contains("tray 0 141")));
}

class PluggedAtStartTest : public PresenceTest {
protected:
    PluggedAtStartTest()
        : PresenceTest(true) {}
};

TEST_F(PluggedAtStartTest, TheStartUpCountReadsTheKeyboard) {
    StartLink();
    EXPECT_THAT(m_events.Calls(), ElementsAre("reload", "tray 0 141"));
    EXPECT_EQ(m_facts.DefaultLayout(), DistinctLayout());
}

TEST_F(PluggedAtStartTest, ReloadSeesTheReadsAlreadyDone) {
    KeyMapBlock layoutAtReload{};
    // Captures the facts at the moment the reload runs on the presence worker, showing the layout
    // read had already finished.
    m_events.onReload = [&] { layoutAtReload = m_facts.DefaultLayout(); };
    StartLink();
    EXPECT_EQ(layoutAtReload, DistinctLayout());
}

} // namespace
} // namespace tavrik
