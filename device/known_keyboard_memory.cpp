/*
 * Keeps, for each reading command, a byte image and a parallel vector of known flags that grow on
 * demand. Learn marks bytes known, Forget clears their flags, and Holds requires every byte to be
 * both known and equal.
 */
#include "device/known_keyboard_memory.h"

#include <algorithm>

namespace tavrik {

void KnownKeyboardMemory::Learn(uint8_t readCommand, uint16_t address,
                                std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    Area& area = m_areas[readCommand];
    // The area grows to cover the new bytes: 16 bytes at 0x100 make it at least 0x110 long. The
    // new flags are false, so any gap between stays unknown.
    const size_t end = address + bytes.size();
    if (area.bytes.size() < end) {
        area.bytes.resize(end);
        area.known.resize(end, false);
    }
    std::ranges::copy(bytes, area.bytes.begin() + address);
    std::fill(area.known.begin() + address, area.known.begin() + static_cast<ptrdiff_t>(end), true);
}

void KnownKeyboardMemory::Forget(uint8_t readCommand, uint16_t address, size_t length) {
    std::lock_guard lock(m_mutex);
    const auto found = m_areas.find(readCommand);
    if (found == m_areas.end())
        return;
    std::vector<bool>& known = found->second.known;
    // Both ends are clamped to the area, so a range past the end forgets nothing.
    const size_t begin = std::min<size_t>(address, known.size());
    const size_t end = std::min(begin + length, known.size());
    std::fill(known.begin() + static_cast<ptrdiff_t>(begin),
              known.begin() + static_cast<ptrdiff_t>(end), false);
}

void KnownKeyboardMemory::ForgetAll() {
    std::lock_guard lock(m_mutex);
    m_areas.clear();
}

bool KnownKeyboardMemory::Holds(uint8_t readCommand, uint16_t address,
                                std::span<const uint8_t> bytes) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_areas.find(readCommand);
    if (found == m_areas.end())
        return false;
    const Area& area = found->second;
    const size_t end = address + bytes.size();
    // A range past anything ever learned is not known. Empty bytes give true, but only for an area
    // that exists.
    if (area.known.size() < end)
        return false;
    const auto first = static_cast<ptrdiff_t>(address);
    return std::all_of(area.known.begin() + first, area.known.begin() + static_cast<ptrdiff_t>(end),
                       [](bool known) { return known; }) &&
           std::ranges::equal(bytes, std::span(area.bytes).subspan(address, bytes.size()));
}

} // namespace tavrik
