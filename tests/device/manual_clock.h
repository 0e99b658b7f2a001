#pragma once
// A DeviceClock that never sleeps: pauses and time-outs move a virtual clock on and are recorded.
// Before it declares a time-out it lets the transport finish delivering what is already on its
// way, so an answer the keyboard did send is never missed.

#include "device/device_clock.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace tavrik::test {

class ManualClock final : public DeviceClock {
public:
    explicit ManualClock(std::function<void()> settleTransport = {})
        : m_settleTransport(std::move(settleTransport)) {}

    void SleepFor(std::chrono::milliseconds duration) override {
        std::lock_guard lock(m_mutex);
        m_sleeps.push_back(duration);
        m_elapsed += duration;
    }

    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable&,
                 std::chrono::milliseconds timeout, const std::function<bool()>& ready) override {
        if (ready())
            return true;
        if (m_settleTransport) {
            lock.unlock();
            m_settleTransport();
            lock.lock();
        }
        if (ready())
            return true;
        std::lock_guard hold(m_mutex);
        m_elapsed += timeout;
        return false;
    }

    std::chrono::milliseconds Elapsed() const {
        std::lock_guard lock(m_mutex);
        return m_elapsed;
    }
    std::vector<std::chrono::milliseconds> Sleeps() const {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

private:
    std::function<void()> m_settleTransport;
    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_elapsed{0};
    std::vector<std::chrono::milliseconds> m_sleeps;
};

} // namespace tavrik::test
