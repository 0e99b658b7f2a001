#include "events/presence_monitor.h"

#include "device/attach_reads.h"
#include "device/keyboard_facts.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tavrik {

namespace {

// How often a handler looks whether the window has finished its initialisation.
constexpr std::chrono::milliseconds kReadyPollInterval{50};

} // namespace

PresenceMonitor::PresenceMonitor(DeviceCommands& commands, KeyboardFacts& facts,
                                 KeyboardEventSink& events, UserPrompts& prompts)
    : m_commands(commands)
    , m_facts(facts)
    , m_events(events)
    , m_prompts(prompts) {}

void PresenceMonitor::OnCountChanged(int32_t count) {
    ++m_pendingCounts;
    m_worker.Post([this, count](std::stop_token stop) {
        HandleCount(count, stop);
        --m_pendingCounts;
    });
}

void PresenceMonitor::HandleCount(int32_t count, std::stop_token stop) {
    if (count == m_keyboardCount.load()) {
        m_events.RecheckKeyboardAccess();
        return;
    }
    if (count == 0) {
        // Known before the window hides: a request to open it that comes meanwhile (a second
        // start, a click on the icon) finds no keyboard instead of showing the window again.
        m_keyboardCount.store(0);
        m_facts.ForgetActiveProfile();
        m_events.Hide();
    } else {
        ReadArrivedKeyboard();
        m_events.ReloadFromKeyboard();
    }
    if (!WaitUntilWindowReady(stop))
        return;
    m_events.SetTrayState(kTrayDevice, count != 0 ? kIconKeyboardAttached : kIconNoKeyboard);
    m_keyboardCount.store(count);
}

void PresenceMonitor::ReadArrivedKeyboard() {
    ReadAttachedKeyboard(m_commands, m_facts,
                         [this](std::u16string_view message) { m_prompts.ShowMessage(message); });
}

bool PresenceMonitor::WaitUntilWindowReady(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    while (!m_events.IsReady()) {
        // Nothing notifies this variable: the wait ends after the interval or on a stop request.
        stopped.wait_for(lock, stop, kReadyPollInterval, [] { return false; });
        if (stop.stop_requested())
            return false;
    }
    return true;
}

} // namespace tavrik
