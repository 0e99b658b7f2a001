#pragma once
// USB timing: an interrupt endpoint moves at most one report per direction per interval, at the
// interval's ticks. The pacer hands out those slots on the real (steady) clock.

#include <chrono>

namespace tavrik::emu {

enum class Direction { ToKeyboard, ToComputer };

class ReportPacer {
public:
    using Clock = std::chrono::steady_clock;

    // Ticks fall on epoch + k x interval.
    explicit ReportPacer(Clock::time_point epoch = Clock::now())
        : m_epoch(epoch) {}

    // 0 = no USB timing: every report travels at once.
    void SetInterval(std::chrono::microseconds interval) { m_interval = interval; }

    // The first tick at or after `earliest` that no earlier report in the same direction took.
    Clock::time_point NextSlot(Direction direction, Clock::time_point earliest);

private:
    std::chrono::microseconds m_interval{0};
    Clock::time_point m_epoch;
    Clock::time_point m_lastSlot[2] = {};
};

} // namespace tavrik::emu
