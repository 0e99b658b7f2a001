/*
 * Tells of a failed lighting change only once it is over, meaning neither held nor with a write
 * outstanding; telling it clears the failure.
 */
#include "lighting/change_report.h"

#include <utility>

namespace tavrik {

bool LightingChangeReport::Release(bool writing) {
    m_held = false;
    return Over(writing);
}

bool LightingChangeReport::Written(bool failed, bool writing) {
    m_failed = failed;
    return Over(writing);
}

bool LightingChangeReport::Over(bool writing) {
    if (m_held || writing)
        return false;
    return std::exchange(m_failed, false);
}

} // namespace tavrik
