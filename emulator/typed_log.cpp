/*
 * Tracks how many times each usage is held and logs only the transitions: a down event when the
 * count goes from 0 to 1, and an up event when it returns to 0. The log holds at most
 * kTypedLogLimit events and drops the oldest first.
 */
#include "emulator/typed_log.h"

namespace tavrik::emu {

void TypedLog::Down(HidUsage usage, uint64_t timeMs) {
    if (m_held[usage]++ == 0)
        Append(usage, timeMs, true);
}

void TypedLog::Up(HidUsage usage, uint64_t timeMs) {
    const auto found = m_held.find(usage);
    if (found == m_held.end())
        return;
    // Nested downs need as many ups: two Downs followed by one Up logs nothing.
    if (--found->second == 0) {
        m_held.erase(found);
        Append(usage, timeMs, false);
    }
}

void TypedLog::ReleaseAll(uint64_t timeMs) {
    // Logs one up per held usage, whatever its count.
    for (const auto& [usage, count] : m_held)
        Append(usage, timeMs, false);
    m_held.clear();
}

std::vector<HidEvent> TypedLog::Take() {
    std::vector<HidEvent> taken(m_events.begin(), m_events.end());
    m_events.clear();
    return taken;
}

void TypedLog::Append(HidUsage usage, uint64_t timeMs, bool down) {
    // At the limit, the oldest event makes room for the new one.
    if (m_events.size() == kTypedLogLimit)
        m_events.pop_front();
    m_events.push_back({timeMs, usage.page, usage.usage, down});
}

} // namespace tavrik::emu
