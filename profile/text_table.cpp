/*
 * Keeps an optional UTF-16 text per slot, plus a running byte total that each Set and Release
 * adjusts by the slot's LengthBytes.
 */
#include "profile/text_table.h"

namespace tavrik {

void TextTable::Set(size_t slot, std::u16string_view text) {
    // Taking the old text's bytes off first means a replaced text is never counted twice.
    Release(slot);
    m_slots.at(slot).emplace(text.substr(0, text.find(u'\0')));
    m_total += LengthBytes(slot);
}

void TextTable::Release(size_t slot) {
    m_total -= LengthBytes(slot);
    m_slots.at(slot).reset();
}

void TextTable::ReleaseAll() {
    for (auto& slot : m_slots)
        slot.reset();
    m_total = 0;
}

std::optional<std::u16string_view> TextTable::Text(size_t slot) const {
    const auto& text = m_slots.at(slot);
    if (!text)
        return std::nullopt;
    return std::u16string_view(*text);
}

uint64_t TextTable::LengthBytes(size_t slot) const {
    const auto& text = m_slots.at(slot);
    // Each text counts one extra unit for its terminator, so "AB" gives (2 + 1) * 2 = 6 bytes.
    return text ? (text->size() + 1) * sizeof(char16_t) : 0;
}

} // namespace tavrik
