/*
 * Builds the list of effects from the settings block's effect slots, skipping zero bytes. Names
 * come from the skin through a lookup the caller supplies.
 */
#include "lighting/effect_list.h"

namespace tavrik {

namespace {

constexpr std::u16string_view kEffectNameSection = u"Mode";
// Returned when the lookup is empty or finds no key, whatever the effect number.
constexpr std::u16string_view kMissingEffectName = u"1";

std::u16string DecimalText(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

EffectList::EffectList(const DeviceSettings& settings) {
    for (size_t slot = 0; slot < settings_byte::kEffectSlots; ++slot) {
        const uint8_t effect = settings[settings_byte::kFirstEffect + slot];
        if (effect != 0)
            m_effects.push_back(effect);
    }
}

int EffectList::IndexOf(int effect) const {
    // A duplicated effect number reports its earliest slot.
    for (size_t i = 0; i < m_effects.size(); ++i) {
        if (m_effects[i] == effect)
            return static_cast<int>(i);
    }
    return -1;
}

int EffectList::EffectAt(int index) const {
    if (index < 0 || index >= Size())
        return 0;
    return m_effects[static_cast<size_t>(index)];
}

std::u16string EffectName(int effect, const SkinValueLookup& lookup) {
    // An empty std::function stands for no skin; calling it would throw bad_function_call.
    if (lookup) {
        if (auto name = lookup(kEffectNameSection, DecimalText(effect)))
            return std::move(*name);
    }
    return std::u16string(kMissingEffectName);
}

} // namespace tavrik
