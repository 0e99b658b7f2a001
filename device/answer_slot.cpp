#include "device/answer_slot.h"

#include <algorithm>
#include <cstring>

namespace tavrik {

bool AnswersRequest(std::span<const uint8_t, kFrameSize> request, const uint8_t* report,
                    size_t length) {
    // The keyboard always answers with a whole frame; anything shorter cannot carry the echo,
    // the status and the data.
    if (report == nullptr || length < kFrameSize)
        return false;
    const auto echoed = {frame::kCommand, frame::kLength, frame::kAddressLow, frame::kAddressHigh};
    return std::ranges::all_of(echoed, [&](size_t at) { return report[at] == request[at]; });
}

void AnswerSlot::Arm(const ConfigFrame& request, std::span<uint8_t, kFrameSize> buffer) {
    std::lock_guard lock(m_mutex);
    m_request = request;
    m_buffer = buffer;
    m_deliveredLength.reset();
    m_busy = true;
}

bool AnswerSlot::Deliver(const uint8_t* report, size_t length) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_busy || m_deliveredLength || !AnswersRequest(m_request, report, length))
            return false;
        // A longer report (a transport that adds bytes) is cut to the frame.
        std::memcpy(m_buffer.data(), report, m_buffer.size());
        m_deliveredLength = m_buffer.size();
    }
    m_delivered.notify_all();
    return true;
}

std::optional<size_t> AnswerSlot::Await(DeviceClock& clock, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    clock.WaitFor(lock, m_delivered, timeout, [this] { return m_deliveredLength.has_value(); });
    m_busy = false;
    m_buffer = {};
    return m_deliveredLength;
}

void AnswerSlot::Disarm() {
    std::lock_guard lock(m_mutex);
    m_busy = false;
    m_buffer = {};
}

} // namespace tavrik
