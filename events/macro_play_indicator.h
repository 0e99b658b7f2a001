#pragma once
// Shows in the notification area whether the keyboard is playing a macro. The keyboard's start
// and stop events arrive on the transport's callback thread, which must not wait for the window;
// the icon changes run on a worker of their own, one after the other in the order the events
// came, so the icon of the later event is the one left showing.

#include "events/keyboard_event_sink.h"
#include "events/serial_worker.h"

namespace tavrik {

class MacroPlayIndicator {
public:
    explicit MacroPlayIndicator(KeyboardEventSink& events)
        : m_events(events) {}

    // Never blocks.
    void MacroStarted() { Show(kTrayMacroPlaying); }
    void MacroStopped() { Show(kTrayDevice); }

    // Returns once every icon change requested so far has been made.
    void WaitUntilShown() { m_worker.WaitUntilIdle(); }

private:
    void Show(int mode) {
        m_worker.Post([this, mode](std::stop_token) { m_events.SetTrayState(mode, 0); });
    }

    KeyboardEventSink& m_events;
    SerialWorker m_worker; // last: stopped before the members its jobs use go away
};

} // namespace tavrik
