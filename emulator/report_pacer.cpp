#include "emulator/report_pacer.h"

namespace tavrik::emu {

// Rounds up to a tick. With a 1000 µs interval and `earliest` at epoch + 2500 µs, the slot is
// epoch + 3000 µs. If that direction last took 3000, the slot becomes epoch + 4000 µs.
ReportPacer::Clock::time_point ReportPacer::NextSlot(Direction direction,
                                                     Clock::time_point earliest) {
    if (m_interval.count() <= 0)
        return earliest;
    const auto sinceEpoch = earliest - m_epoch;
    const auto ticks = (sinceEpoch + m_interval - Clock::duration{1}) / m_interval;
    auto slot = m_epoch + ticks * m_interval;
    auto& last = m_lastSlot[static_cast<int>(direction)];
    if (slot <= last)
        slot = last + m_interval;
    last = slot;
    return slot;
}

} // namespace tavrik::emu
