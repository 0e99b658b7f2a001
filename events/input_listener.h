#pragma once
// The one callback through which the transport reports everything the keyboard sends and every
// change of the attached count: configuration answers go to the waiting exchange, count changes
// to the presence monitor, and the keyboard's own events (bank switched, lighting changed, macro
// started or stopped) to the event sink.
//
// Everything the keyboard sends is untrusted: unknown kinds, tags and codes, and reports shorter
// than the fields read, are ignored; nothing is read past a report's stated length.

#include "device/hid_bridge.h"
#include "events/g_key_indicator_state.h"
#include "events/keyboard_event_sink.h"
#include "events/macro_play_indicator.h"

#include <cstdint>
#include <functional>

namespace tavrik {

class FrameExchange;

class InputListener {
public:
    // Receives each new count of attached keyboards; must not block (it is called on the
    // transport's callback thread).
    using CountSink = std::function<void(int32_t count)>;

    InputListener(HidBridge& bridge, FrameExchange& exchange, GKeyIndicatorState& indicator,
                  KeyboardEventSink& events, CountSink countChanged);
    // Cancels the standing requests, CONS first so that no bank toggle runs afterwards. The
    // transport waits for a callback in progress when a request is deleted, so the listener
    // can go once this returns.
    ~InputListener();

    InputListener(const InputListener&) = delete;
    InputListener& operator=(const InputListener&) = delete;

    // Issues the standing reads: first on the CONS unit, then on the CTRL unit. The frame
    // exchange must exist (its answer slot ready) before the CTRL read can deliver answers.
    // Called once.
    void Start();

    // The transport callback; returns 1 in every case. Public for the backends' tests.
    int OnNotification(const UnitNotification& notification);

    // Returns once every macro-play icon change requested so far has been made.
    void WaitForTrayChanges() { m_macroPlay.WaitUntilShown(); }

private:
    void IssueStandingRead(const UnitDescriptor& unit, UnitTag tag, uint32_t& requestId);
    void OnConsumerReport(const UnitEvent& event);
    void OnCountChanged(const UnitEvent& event);
    void ToggleBank();

    HidBridge& m_bridge;
    FrameExchange& m_exchange;
    GKeyIndicatorState& m_indicator;
    KeyboardEventSink& m_events;
    CountSink m_countChanged;
    UnitCallback m_callback;
    uint32_t m_consRequestId = 0;
    uint32_t m_ctrlRequestId = 0;
    uint32_t m_ledRequestId = 0;
    MacroPlayIndicator m_macroPlay;
};

} // namespace tavrik
