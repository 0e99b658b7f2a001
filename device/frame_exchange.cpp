/*
 * Runs one configuration request and its answer: ExchangeFrame holds a Bracket for the exchange
 * lock and the keyboard's turn, refuses early when no keyboard is attached or the turn was
 * refused, and sends the padded frame. It then waits on the answer slot, which DeliverAnswer fills
 * from the transport's callback thread. A refused or missing answer is retried after a pause, up
 * to the attempt limit.
 */
#include "device/frame_exchange.h"

#include <algorithm>

namespace tavrik {

namespace {

bool IsRefusal(uint8_t status) {
    return status == kStatusRefusedFF || status == kStatusRefusedFE;
}

} // namespace

// A Bracket is nested when this thread already owns the outermost one; only the outermost takes
// the turn and records whether it was refused.
FrameExchange::Bracket::Bracket(FrameExchange& exchange)
    : m_exchange(exchange)
    , m_outermost(exchange.m_bracketOwner.load() != std::this_thread::get_id()) {
    // The turn first, then the lock: a thread waiting for another program does not keep this
    // program's other threads from the keyboard they already have.
    if (m_outermost)
        m_turn = exchange.m_turn.Take();
    exchange.m_exchangeLock.lock();
    if (m_outermost) {
        exchange.m_bracketOwner = std::this_thread::get_id();
        // Nested Brackets leave this flag alone and read it through HasTurn, so every exchange
        // inside a refused outermost Bracket ends as KeyboardBusy.
        exchange.m_turnRefused = !m_turn;
    }
}

// The owner is cleared while the lock is still held, so the next thread to lock sees no owner and
// becomes outermost.
FrameExchange::Bracket::~Bracket() {
    if (m_outermost)
        m_exchange.m_bracketOwner = std::thread::id();
    m_exchange.m_exchangeLock.unlock();
}

FrameExchange::FrameExchange(HidBridge& bridge, DeviceClock& clock)
    : m_bridge(bridge)
    , m_clock(clock)
    , m_turn([&bridge] { return bridge.KeyboardTurnPlace(); }) {}

bool FrameExchange::KeyboardAttached() {
    return m_bridge.RequestGetDeviceCount(kCtrlUnit, ArgumentCheck(kCtrlUnit, nullptr, 0, {})) > 0;
}

DeviceResult FrameExchange::ExchangeFrame(std::span<const uint8_t> request,
                                          std::span<uint8_t, kFrameSize> answer,
                                          size_t& answerLength) {
    answerLength = 0;
    Bracket hold(*this);
    if (!KeyboardAttached())
        return DeviceResult::NoKeyboard;
    if (!hold.HasTurn())
        return DeviceResult::KeyboardBusy;
    if (ChangesKeyboardMemory(request[frame::kCommand]))
        m_turn.NoteWrite();

    ConfigFrame frame{};
    // The frame starts zeroed, so a short request is zero-padded and a request longer than 64
    // bytes is cut.
    std::copy_n(request.begin(), std::min(request.size(), kFrameSize), frame.begin());
    const uint32_t check = ArgumentCheck(kCtrlUnit, nullptr, 0, frame);

    for (int attempt = 1;; ++attempt) {
        // The slot is armed before the write, so an answer that arrives before Await starts still
        // lands in it.
        m_slot.Arm(frame, answer);
        if (m_bridge.RequestWriteOne(kCtrlUnit, frame, check) <= 0) {
            m_slot.Disarm();
            return DeviceResult::WriteRefused;
        }
        const std::optional<size_t> delivered = m_slot.Await(m_clock, kAnswerTimeout);
        const bool answered = delivered.has_value();
        // With three attempts: refusal, pause, time-out, pause, refusal ends as Done with the
        // refusing answer; a non-refusing answer ends as Done at once.
        if (answered && (!IsRefusal(answer[frame::kStatus]) || attempt >= kMaxFrameAttempts)) {
            answerLength = *delivered;
            return DeviceResult::Done;
        }
        // A time-out on the last attempt ends as NoAnswer.
        if (attempt >= kMaxFrameAttempts)
            return DeviceResult::NoAnswer;
        m_clock.SleepFor(kRetryPause);
    }
}

void FrameExchange::DeliverAnswer(const uint8_t* report, size_t length) {
    m_slot.Deliver(report, length);
}

} // namespace tavrik
