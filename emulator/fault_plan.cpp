/*
 * Counts down the frames a fault still applies to; each Next consumes one, and the plan clears
 * itself at zero.
 */
#include "emulator/fault_plan.h"

namespace tavrik::emu {

void FaultPlan::Set(Fault fault, int frames) {
    const bool active = fault != Fault::None && frames > 0;
    m_fault = active ? fault : Fault::None;
    m_framesLeft = active ? frames : 0;
}

FaultPlan::Decision FaultPlan::Next() {
    if (m_fault == Fault::None)
        return {};
    Decision decision;
    --m_framesLeft;
    if (m_fault == Fault::UnplugAfter)
        decision.unplugAfterAnswer = m_framesLeft == 0;
    else
        decision.treatment = m_fault;
    if (m_framesLeft == 0)
        m_fault = Fault::None;
    return decision;
}

} // namespace tavrik::emu
