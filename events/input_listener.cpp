/*
 * Receives every transport notification through one callback, m_callback, bound to OnNotification.
 * All requests use it: the standing reads on CONS and CTRL and each LED status write.
 * OnNotification sorts notifications by kind and tag. CONS reports become bank toggles, lighting
 * rereads and macro icon changes; CTRL reports go to the frame exchange as answers; CTRL count
 * changes go to the count sink. Each request's id is kept so the request can be deleted before it
 * is reissued and in the destructor.
 */
#include "events/input_listener.h"

#include "device/frame_exchange.h"
#include "events/consumer_event.h"

#include <limits>

namespace tavrik {

namespace {

uint32_t TagValue(UnitTag tag) {
    return static_cast<uint32_t>(tag);
}

} // namespace

InputListener::InputListener(HidBridge& bridge, FrameExchange& exchange,
                             GKeyIndicatorState& indicator, KeyboardEventSink& events,
                             CountSink countChanged)
    : m_bridge(bridge)
    , m_exchange(exchange)
    , m_indicator(indicator)
    , m_events(events)
    , m_countChanged(std::move(countChanged))
    , m_callback(
          [this](const UnitNotification& notification) { return OnNotification(notification); })
    , m_macroPlay(events) {}

InputListener::~InputListener() {
    m_bridge.DeleteRequestFromUnitId(m_consRequestId);
    m_bridge.DeleteRequestFromUnitId(m_ctrlRequestId);
    m_bridge.DeleteRequestFromUnitId(m_ledRequestId);
}

void InputListener::Start() {
    IssueStandingRead(kConsUnit, UnitTag::Cons, m_consRequestId);
    IssueStandingRead(kCtrlUnit, UnitTag::Ctrl, m_ctrlRequestId);
}

void InputListener::IssueStandingRead(const UnitDescriptor& unit, UnitTag tag,
                                      uint32_t& requestId) {
    // A repeat call drops the earlier read before issuing its replacement, so each unit keeps at
    // most one standing read here.
    m_bridge.DeleteRequestFromUnitId(requestId);
    // The check is computed from the same unit, callback, tag and data that the request then
    // passes, so the two must change together.
    const uint32_t check = ArgumentCheck(unit, &m_callback, TagValue(tag), {});
    // A read the transport refuses leaves the keyboard's events unheard; there is nothing to
    // retry with, as the same arguments would be refused again.
    m_bridge.RequestAsyncRead(unit, &m_callback, tag, check, &requestId);
}

int InputListener::OnNotification(const UnitNotification& notification) {
    const UnitEvent& event = notification.event;
    const bool report =
        notification.kind == static_cast<uint32_t>(NotificationKind::ReportReceived);
    const bool count = notification.kind == static_cast<uint32_t>(NotificationKind::CountChanged);
    if (report && event.tag == TagValue(UnitTag::Cons))
        OnConsumerReport(event);
    else if (report && event.tag == TagValue(UnitTag::Ctrl) && event.report != nullptr)
        m_exchange.DeliverAnswer(event.report, event.lengthOrCount);
    else if (count && event.tag == TagValue(UnitTag::Ctrl))
        OnCountChanged(event);
    return 1;
}

void InputListener::OnCountChanged(const UnitEvent& event) {
    // Casting a larger value would turn it negative: 0x80000000 would become -2147483648.
    if (event.lengthOrCount > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return; // not a count any keyboard can produce
    if (m_countChanged)
        m_countChanged(static_cast<int32_t>(event.lengthOrCount));
}

void InputListener::OnConsumerReport(const UnitEvent& event) {
    const auto code = ConsumerEventCodeOf(event.report, event.lengthOrCount);
    // No code comes back for a report that is too short or unrecognised, and such a report is
    // ignored.
    if (!code)
        return;
    // Codes not listed here match no case and do nothing.
    switch (static_cast<ConsumerEventCode>(*code)) {
    case ConsumerEventCode::BankToggled:
        ToggleBank();
        break;
    case ConsumerEventCode::LightingChanged:
        m_events.RequestLightingReread();
        break;
    case ConsumerEventCode::MacroStarted:
        m_macroPlay.MacroStarted();
        break;
    case ConsumerEventCode::MacroStopped:
        m_macroPlay.MacroStopped();
        break;
    }
}

void InputListener::ToggleBank() {
    // The bank is flipped before the write, so the status describes the new bank: from bank A,
    // Toggle returns {0x05, 0x03}.
    const GKeyIndicatorState::Bytes status = m_indicator.Toggle();
    // Only the latest LED write's id is kept, so the previous write is deleted before the new one
    // is issued.
    m_bridge.DeleteRequestFromUnitId(m_ledRequestId);
    const uint32_t check = ArgumentCheck(kLedUnit, &m_callback, TagValue(UnitTag::Led), status);
    // The indicator is only a display; a refused write changes nothing the program relies on.
    m_bridge.RequestStatusWrite(kLedUnit, &m_callback, UnitTag::Led, status, check,
                                &m_ledRequestId);
    // These calls run after the bit has flipped, so they see the new bank through BankB().
    m_events.RefreshGKeyMarks();
    m_events.SetBankLook(m_indicator.BankB());
}

} // namespace tavrik
