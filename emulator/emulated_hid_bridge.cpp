/*
 * Emulates the keyboard end of a HID connection: frames written by the host pass through the fault
 * plan to the firmware, and every answer, firmware report or count change is queued on the
 * delivery thread no earlier than the delivery queued before it. One mutex guards the firmware,
 * fault plan, pacer, plug state and counters. Writes toward the keyboard may sleep for their pacer
 * tick with that mutex released, so the plug state is checked again after each wait.
 */
#include "emulator/emulated_hid_bridge.h"

#include "emulator/command_processor.h"

#include <algorithm>
#include <thread>

namespace tavrik {

namespace {

using Clock = emu::ReportPacer::Clock;

constexpr UnitDescriptor kKeyboardUnits[] = {kLedUnit, kConsUnit, kCtrlUnit};
constexpr size_t kLedStatusSize = 2;

// Any tag other than Led or Cons maps to the control unit.
const UnitDescriptor& DescriptorOf(UnitTag unit) {
    switch (unit) {
    case UnitTag::Led:
        return kLedUnit;
    case UnitTag::Cons:
        return kConsUnit;
    default:
        return kCtrlUnit;
    }
}

bool CoversKeyboard(const UnitDescriptor& request) {
    return std::any_of(
        std::begin(kKeyboardUnits), std::end(kKeyboardUnits),
        [&request](const UnitDescriptor& unit) { return emu::DescriptorMatches(request, unit); });
}

// Starts from the accepted header, then either flips the command byte's top bit (WrongEcho) or
// sets a refusal status; the checksum is stamped last because both changes alter the frame.
ConfigFrame FaultAnswer(std::span<const uint8_t, kFrameSize> request, emu::Fault treatment) {
    ConfigFrame answer = emu::AnswerHeader(request, emu::kStatusAccepted);
    if (treatment == emu::Fault::WrongEcho)
        answer[frame::kCommand] ^= 0x80;
    else
        answer[frame::kStatus] =
            treatment == emu::Fault::RefuseFE ? kStatusRefusedFE : kStatusRefusedFF;
    StampFrameChecksum(answer);
    return answer;
}

} // namespace

EmulatedHidBridge::EmulatedHidBridge(emu::FirmwareConfig config, bool plugged)
    : m_firmware(config)
    , m_plugged(plugged) {}

EmulatedHidBridge::~EmulatedHidBridge() = default;

void EmulatedHidBridge::Plug() {
    std::lock_guard lock(m_mutex);
    SetPluggedLocked(true);
}

void EmulatedHidBridge::Unplug() {
    std::lock_guard lock(m_mutex);
    SetPluggedLocked(false);
}

bool EmulatedHidBridge::Plugged() const {
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

void EmulatedHidBridge::SetFault(emu::Fault fault, int frames) {
    std::lock_guard lock(m_mutex);
    // Unplugs at once and clears the plan, so no later frame can trigger a second unplug.
    if (fault == emu::Fault::UnplugAfter && frames <= 0) {
        m_faults.Set(emu::Fault::None, 0);
        SetPluggedLocked(false);
        return;
    }
    m_faults.Set(fault, frames);
}

void EmulatedHidBridge::SetAnswerDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    // Negative delays are clamped to zero.
    m_answerDelay = std::max(delay, std::chrono::milliseconds{0});
}

void EmulatedHidBridge::SetReportInterval(std::chrono::microseconds interval) {
    std::lock_guard lock(m_mutex);
    m_pacer.SetInterval(interval);
}

int EmulatedHidBridge::FramesReceived() const {
    std::lock_guard lock(m_mutex);
    return m_framesReceived;
}

std::vector<std::array<uint8_t, 2>> EmulatedHidBridge::LedStatusWrites() const {
    std::lock_guard lock(m_mutex);
    return m_firmware.LedStatusWrites();
}

void EmulatedHidBridge::SendConsumerEvent(uint16_t code) {
    WithFirmware([code](emu::KeyboardFirmware& firmware) { firmware.SendConsumerEvent(code); });
}

void EmulatedHidBridge::WaitDelivered() {
    m_delivery.WaitIdle();
}

int32_t EmulatedHidBridge::CountDevices(const UnitDescriptor& unit) {
    std::lock_guard lock(m_mutex);
    return m_plugged && CoversKeyboard(unit) ? 1 : 0;
}

int32_t EmulatedHidBridge::StartRead(const UnitDescriptor& unit, const UnitCallback* callback,
                                     UnitTag tag, uint32_t* requestId) {
    *requestId = m_requests.Add({unit, callback, static_cast<uint32_t>(tag)});
    return 1;
}

int32_t EmulatedHidBridge::DeleteRequest(uint32_t requestId) {
    return m_requests.Remove(requestId) ? 1 : 0;
}

int32_t EmulatedHidBridge::WriteReport(const UnitDescriptor& unit,
                                       std::span<const uint8_t> report) {
    if (!emu::DescriptorMatches(unit, kCtrlUnit) || report.size() != kFrameSize)
        return 0;
    std::unique_lock lock(m_mutex);
    if (!WaitForSlotToKeyboard(lock))
        return 0;
    // Counted before the fault plan is consulted, so frames that a fault swallows still count.
    ++m_framesReceived;
    const emu::FaultPlan::Decision decision = m_faults.Next();
    const std::span<const uint8_t, kFrameSize> request(report.data(), kFrameSize);
    // A Silent frame neither reaches the firmware nor gets an answer; the other faults replace the
    // firmware's answer without running it.
    if (decision.treatment != emu::Fault::Silent) {
        const ConfigFrame answer = decision.treatment == emu::Fault::None
                                       ? m_firmware.Answer(request)
                                       : FaultAnswer(request, decision.treatment);
        PostReportLocked(UnitTag::Ctrl, {answer.begin(), answer.end()},
                         Clock::now() + m_answerDelay);
    }
    SendFirmwareReportsLocked();
    // The unplug comes after the answer is queued, and its count change is due no earlier, so
    // callbacks see the answer before the count drops to 0.
    if (decision.unplugAfterAnswer)
        SetPluggedLocked(false);
    return static_cast<int32_t>(report.size());
}

int32_t EmulatedHidBridge::WriteStatus(const UnitDescriptor& unit, std::span<const uint8_t> status,
                                       uint32_t* requestId) {
    if (!emu::DescriptorMatches(unit, kLedUnit) || status.size() != kLedStatusSize)
        return 0;
    std::unique_lock lock(m_mutex);
    if (!WaitForSlotToKeyboard(lock))
        return 0;
    m_firmware.ReceiveLedStatus({status[0], status[1]});
    if (requestId != nullptr)
        *requestId = m_requests.ReserveId();
    return 1;
}

bool EmulatedHidBridge::WaitForSlotToKeyboard(std::unique_lock<std::mutex>& lock) {
    if (!m_plugged)
        return false;
    const auto slot = m_pacer.NextSlot(emu::Direction::ToKeyboard, Clock::now());
    // The sleep happens without the lock so deliveries and other calls can proceed; Unplug may run
    // meanwhile, hence the second look at m_plugged.
    if (slot > Clock::now()) {
        lock.unlock();
        std::this_thread::sleep_until(slot);
        lock.lock();
    }
    return m_plugged;
}

void EmulatedHidBridge::SendFirmwareReportsLocked() {
    for (emu::OutputReport& report : m_firmware.TakeReports())
        PostReportLocked(report.unit, std::move(report.bytes), Clock::now());
}

void EmulatedHidBridge::PostReportLocked(UnitTag unit, std::vector<uint8_t> bytes,
                                         Clock::time_point earliest) {
    if (!m_plugged)
        return;
    // Taking the later of the pacer slot and the last due time preserves order: with a 50 ms
    // answer delay the answer is due at now+50 ms, so a firmware report whose slot is now is also
    // set to now+50 ms and runs after it by post order.
    m_lastDue = std::max(m_pacer.NextSlot(emu::Direction::ToComputer, earliest), m_lastDue);
    // The callback runs on the delivery thread without the bridge's mutex held.
    m_delivery.Post(m_lastDue, [this, unit, bytes = std::move(bytes)] {
        m_requests.NotifyUnit(DescriptorOf(unit), NotificationKind::ReportReceived,
                              static_cast<uint32_t>(bytes.size()), bytes);
    });
}

void EmulatedHidBridge::PostCountLocked(uint32_t count) {
    // Count changes skip the pacer but still never overtake a report already queued.
    m_lastDue = std::max(Clock::now(), m_lastDue);
    m_delivery.Post(m_lastDue, [this, count] {
        for (const UnitDescriptor& unit : kKeyboardUnits)
            m_requests.NotifyUnit(unit, NotificationKind::CountChanged, count, {});
    });
}

void EmulatedHidBridge::SetPluggedLocked(bool plugged) {
    // Repeated plug or unplug calls post nothing, so callbacks see only real changes of count.
    if (m_plugged == plugged)
        return;
    m_plugged = plugged;
    if (!plugged)
        m_firmware.PowerOff();
    PostCountLocked(plugged ? 1 : 0);
}

} // namespace tavrik
