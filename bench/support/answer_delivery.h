#pragma once
// The keyboard's answers on the CTRL unit handed to a frame exchange, for as long as this lives:
// what the program's device link does, for a benchmark that drives the command set directly.

#include "device/frame_exchange.h"
#include "device/hid_bridge.h"

#include <cstdint>

namespace tavrik::bench {

class AnswerDelivery {
public:
    AnswerDelivery(HidBridge& keyboard, FrameExchange& exchange)
        : m_keyboard(keyboard)
        , m_delivery([&exchange](const UnitNotification& n) {
            if (n.kind == static_cast<uint32_t>(NotificationKind::ReportReceived) &&
                n.event.tag == static_cast<uint32_t>(UnitTag::Ctrl))
                exchange.DeliverAnswer(n.event.report, n.event.lengthOrCount);
            return 1;
        }) {
        m_keyboard.RequestAsyncRead(
            kCtrlUnit, &m_delivery, UnitTag::Ctrl,
            ArgumentCheck(kCtrlUnit, &m_delivery, static_cast<uint32_t>(UnitTag::Ctrl), {}),
            &m_readId);
    }
    ~AnswerDelivery() { m_keyboard.DeleteRequestFromUnitId(m_readId); }

    AnswerDelivery(const AnswerDelivery&) = delete;
    AnswerDelivery& operator=(const AnswerDelivery&) = delete;

private:
    HidBridge& m_keyboard;
    const UnitCallback m_delivery;
    uint32_t m_readId = 0;
};

} // namespace tavrik::bench
