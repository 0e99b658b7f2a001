/*
 * Wraps a transport and records each configuration frame sent on the control unit as one exchange.
 * RequestWriteOne hands the frame to FrameSent before forwarding it, a refused write sets a flag,
 * and the wrapper callback that RequestAsyncRead installs passes matching answers to
 * AnswerArrived. An exchange stays open until a different frame is sent or results are asked for.
 * Then FinishExchangeLocked turns the refusal flag and the last answer status into a failure entry
 * and change counts. Frames that read back differently arrive through the DeviceCommands listener.
 * m_mutex guards the exchange state, and m_callbackMutex guards the wrapper callbacks, which live
 * until their request is deleted.
 */
#include "session/frame_watch.h"

#include "device/answer_slot.h"
#include "device/byte_order.h"
#include "device/device_commands.h"
#include "device/macro_memory.h"

#include <algorithm>

namespace tavrik {

namespace {

// A write at the start of the macro memory decides whether it holds an image: its magic.
std::optional<bool> MagicWritten(const ConfigFrame& frame) {
    if (frame[frame::kCommand] != command::kWriteMacroMemory || FrameAddress(frame) != 0 ||
        frame[frame::kLength] < 2)
        return std::nullopt;
    // The image's magic at address 0 means the memory holds macros again; any other value written
    // there means it was cleared.
    return ReadU16(frame, frame::kData) == kMacroImageMagic;
}

DeviceResult ResultOfStatus(uint8_t status) {
    if (status == kStatusRefusedFF)
        return DeviceResult::RefusedFF;
    if (status == kStatusRefusedFE)
        return DeviceResult::RefusedFE;
    // Any other status, including one not known here, counts as Done.
    return DeviceResult::Done;
}

} // namespace

// The base forwards to the transport; this class owns it, so that it goes first, before the
// callbacks it may still be calling.
FrameWatch::FrameWatch(std::unique_ptr<HidBridge> inner)
    : ForwardingHidBridge(*inner)
    , m_inner(std::move(inner)) {}

int32_t FrameWatch::RequestAsyncRead(const UnitDescriptor& unit, const UnitCallback* callback,
                                     UnitTag tag, uint32_t check, uint32_t* requestId) {
    const auto tagValue = static_cast<uint32_t>(tag);
    // Only standing reads of the control unit that have both a callback and a request id are
    // wrapped; everything else is forwarded untouched.
    if (unit != kCtrlUnit || callback == nullptr || requestId == nullptr)
        return ForwardingHidBridge::RequestAsyncRead(unit, callback, tag, check, requestId);
    // The caller's check must match its own arguments. The forwarded request carries a fresh check
    // for the wrapper, since the check covers the callback pointer.
    if (check != ArgumentCheck(unit, callback, tagValue, {}))
        return kArgumentCheckRefused;
    std::list<UnitCallback>::iterator own;
    {
        std::lock_guard lock(m_callbackMutex);
        // std::list keeps each wrapper at a fixed address while others are added or erased, so
        // &*own can be handed to the transport.
        own = m_callbacks.insert(m_callbacks.end(),
                                 [this, callback](const UnitNotification& notification) {
                                     AnswerArrived(notification);
                                     // The answer is recorded first, then given to the caller's
                                     // callback, whose return value is passed back.
                                     return (*callback)(notification);
                                 });
    }
    const int32_t result = ForwardingHidBridge::RequestAsyncRead(
        unit, &*own, tag, ArgumentCheck(unit, &*own, tagValue, {}), requestId);
    std::lock_guard lock(m_callbackMutex);
    // Only a positive result registers the request, so DeleteRequestFromUnitId can free its
    // wrapper; otherwise the wrapper is dropped at once.
    if (result > 0)
        m_callbackOfRequest[*requestId] = own;
    else
        m_callbacks.erase(own);
    return result;
}

int32_t FrameWatch::DeleteRequestFromUnitId(uint32_t requestId) {
    const int32_t result = ForwardingHidBridge::DeleteRequestFromUnitId(requestId);
    // The transport waits for a delivery in progress, so the callback is no longer in use.
    std::lock_guard lock(m_callbackMutex);
    // The wrapper is freed whatever the transport's result; requests never registered are not
    // found and leave nothing to free.
    if (const auto found = m_callbackOfRequest.find(requestId);
        found != m_callbackOfRequest.end()) {
        m_callbacks.erase(found->second);
        m_callbackOfRequest.erase(found);
    }
    return result;
}

int32_t FrameWatch::RequestWriteOne(const UnitDescriptor& unit, std::span<const uint8_t> report,
                                    uint32_t check) {
    // Only full-size control frames whose check matches the write's own arguments are followed;
    // other writes pass through unrecorded.
    const bool followed = unit == kCtrlUnit && report.size() == kFrameSize &&
                          check == ArgumentCheck(unit, nullptr, 0, report);
    if (followed) {
        ConfigFrame frame{};
        std::ranges::copy(report, frame.begin());
        // Recorded before forwarding, so an answer arriving during the write already finds its
        // frame in flight.
        FrameSent(frame);
    }
    const int32_t result = ForwardingHidBridge::RequestWriteOne(unit, report, check);
    // A result of zero or less marks this attempt refused, which outweighs any answer it got.
    if (followed && result <= 0)
        WriteRefused();
    return result;
}

void FrameWatch::FollowWriteChecks(DeviceCommands& commands) {
    commands.SetDifferingFrameListener(
        [this](const CommandHeader& frame) { FrameDiffered(frame); });
    commands.CheckWrites(true);
}

void FrameWatch::FrameDiffered(const CommandHeader& frame) {
    std::lock_guard lock(m_mutex);
    FinishExchangeLocked(); // the read that showed it came first
    m_failed.push_back(
        {frame.command, frame.address, frame.length, DeviceResult::DiffersAfterWrite});
}

void FrameWatch::Reset() {
    std::lock_guard lock(m_mutex);
    // The stale answer status and refusal flag need no clearing: they are read only with a frame
    // in flight, and FrameSent resets both first.
    m_inFlight.reset();
    m_failed.clear();
    m_changes = {};
}

KeyboardChanges FrameWatch::Changes() {
    std::lock_guard lock(m_mutex);
    // Closing the pending exchange makes its outcome count, which is why the result queries are
    // meant for times when no frame awaits an answer.
    FinishExchangeLocked();
    return m_changes;
}

std::vector<FailedExchange> FrameWatch::FailedExchanges() {
    std::lock_guard lock(m_mutex);
    FinishExchangeLocked();
    return m_failed;
}

void FrameWatch::FrameSent(const ConfigFrame& frame) {
    std::lock_guard lock(m_mutex);
    // The same frame again after a failed attempt is the exchange trying once more.
    const bool retry = m_inFlight && *m_inFlight == frame && !LastAttemptSucceededLocked();
    if (!retry) {
        FinishExchangeLocked();
        m_inFlight = frame;
    }
    // Each attempt starts with no answer and no refusal, so an earlier attempt's status cannot
    // decide this one.
    m_answerStatus.reset();
    m_writeRefused = false;
}

void FrameWatch::WriteRefused() {
    std::lock_guard lock(m_mutex);
    m_writeRefused = true;
}

void FrameWatch::AnswerArrived(const UnitNotification& notification) {
    const UnitEvent& event = notification.event;
    // Only received reports of exactly one frame's size are considered.
    if (notification.kind != static_cast<uint32_t>(NotificationKind::ReportReceived) ||
        event.report == nullptr || event.lengthOrCount != kFrameSize)
        return;
    std::lock_guard lock(m_mutex);
    // Answers that do not answer the frame in flight, or that come with none in flight, are
    // ignored; a later matching answer overwrites an earlier status.
    if (m_inFlight && AnswersRequest(*m_inFlight, event.report, event.lengthOrCount))
        m_answerStatus = event.report[frame::kStatus];
}

bool FrameWatch::LastAttemptSucceededLocked() const {
    return !m_writeRefused && m_answerStatus &&
           ResultOfStatus(*m_answerStatus) == DeviceResult::Done;
}

void FrameWatch::FinishExchangeLocked() {
    if (!m_inFlight)
        return;
    DeviceResult result = DeviceResult::Done;
    // A refused write outweighs any answer, then a missing answer outweighs nothing, then the
    // answer's status decides.
    if (m_writeRefused)
        result = DeviceResult::WriteRefused;
    else if (!m_answerStatus)
        result = DeviceResult::NoAnswer;
    else
        result = ResultOfStatus(*m_answerStatus);
    const ConfigFrame& sent = *m_inFlight;
    if (result != DeviceResult::Done)
        m_failed.push_back(
            {sent[frame::kCommand], FrameAddress(sent), sent[frame::kLength], result});
    // A frame that went out may have been taken even when its answer was lost.
    const bool mayHaveReached = result == DeviceResult::Done || result == DeviceResult::NoAnswer;
    // Only frames that may have reached the keyboard and whose command writes its memory are
    // counted.
    if (mayHaveReached && ChangesKeyboardMemory(sent[frame::kCommand])) {
        ++(result == DeviceResult::Done ? m_changes.acknowledged : m_changes.unanswered);
        // A write at 0 without the magic sets the flag. An acknowledged magic write clears it. An
        // unanswered magic write keeps an already set flag, since it may not have landed.
        if (const std::optional<bool> magic = MagicWritten(sent))
            m_changes.macrosCleared =
                !*magic || (m_changes.macrosCleared && result != DeviceResult::Done);
    }
    // Closes the exchange, so further calls do nothing until the next frame is sent.
    m_inFlight.reset();
}

} // namespace tavrik
