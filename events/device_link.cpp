#include "events/device_link.h"

namespace tavrik {

DeviceLink::DeviceLink(HidBridge& bridge, KeyboardFacts& facts, KeyboardEventSink& events,
                       UserPrompts& prompts)
    : m_bridge(bridge)
    , m_exchange(bridge)
    , m_commands(m_exchange)
    , m_presence(m_commands, facts, events, prompts)
    , m_listener(bridge, m_exchange, m_indicator, events,
                 [this](int32_t count) { HandOverCount(count); }) {
    // Another program wrote to the keyboard between this one's turns: what this one believes
    // the keyboard holds, and which hardware profile is active, may no longer be so.
    m_exchange.Turn().AddForeignWriteListener([this, &facts] {
        m_commands.ForgetKeyboardMemory();
        facts.ForgetActiveProfile();
    });
}

DeviceLink::~DeviceLink() {
    // A handler waiting for another program's turn to end gives up at once.
    m_exchange.Turn().Cancel();
    m_presence.Stop();
}

void DeviceLink::Start() {
    m_listener.Start();
    // The count is asked for and queued under the same lock as a notified count, so a change
    // notified after the query cannot be queued before the query's older answer.
    std::lock_guard lock(m_countOrder);
    const uint32_t check = ArgumentCheck(kCtrlUnit, nullptr, 0, {});
    const int32_t count = m_bridge.RequestGetDeviceCount(kCtrlUnit, check);
    // A refused query counts as no keyboard: the next count notification corrects it.
    m_presence.OnCountChanged(count > 0 ? count : 0);
}

void DeviceLink::HandOverCount(int32_t count) {
    std::lock_guard lock(m_countOrder);
    // A keyboard came or went: the one attached now may hold anything.
    m_commands.ForgetKeyboardMemory();
    m_presence.OnCountChanged(count);
}

} // namespace tavrik
