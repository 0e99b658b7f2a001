/*
 * Decides whether the live profile, written back, would reproduce what the keyboard held. Key maps
 * are compared position by position for each hardware profile, against the map built from the
 * default layout, the layer and the macros. Then the keyboard's macro image is decoded and
 * compared macro by macro in order. Any differing entry, a differing macro count or a differing
 * macro means no mirror.
 */
#include "session/profile_mirror.h"

#include "assign/key_map_conversion.h"
#include "macro/macro_image.h"

namespace tavrik {
namespace {

// The keyboard may hold a macro without its name (no room for names, or an empty one); what it
// plays is the same.
bool SameAsKeyboardMacro(const MacroRecord& profile, const MacroRecord& keyboard, size_t position) {
    // The name matters only where the keyboard's macro at this position was read with one.
    return profile.loopCount == keyboard.loopCount && profile.actions == keyboard.actions &&
           (ReadWithoutName(keyboard, position) || profile.name == keyboard.name);
}

} // namespace

std::vector<UnmirroredEntry> EntriesNotMirrored(const ProfileRecord& record,
                                                std::span<const MacroRecord> macros,
                                                const KeyboardContents& keyboard,
                                                const KeyMapBlock& defaultLayout) {
    std::vector<UnmirroredEntry> entries;
    for (size_t layer = 0; layer < kHardwareProfileCount; ++layer) {
        const KeyMapBlock built = BuildKeyMap(defaultLayout, record.layers[layer], macros);
        for (size_t position = 0; position < static_cast<size_t>(kKeyPositionCount); ++position) {
            const KeyMapEntry held = ReadKeyMapEntry(keyboard.keyMaps[layer], position);
            const KeyMapEntry wouldWrite = ReadKeyMapEntry(built, position);
            // Every differing position is collected with both its held and would-be entries,
            // rather than stopping at the first.
            if (held != wouldWrite)
                entries.push_back({layer, static_cast<KeyPosition>(position), held, wouldWrite});
        }
    }
    return entries;
}

bool MirrorsKeyboard(const ProfileRecord& record, std::span<const MacroRecord> macros,
                     const KeyboardContents& keyboard, const KeyMapBlock& defaultLayout) {
    if (!EntriesNotMirrored(record, macros, keyboard, defaultLayout).empty())
        return false;
    const std::vector<MacroRecord> held = MacroImageToRecords(keyboard.macroImage);
    // A different count fails outright, which also keeps the loop below within both lists.
    if (held.size() != macros.size())
        return false;
    for (size_t i = 0; i < held.size(); ++i) {
        // Macros are paired by position, so the same macros in another order do not mirror.
        if (!SameAsKeyboardMacro(macros[i], held[i], i))
            return false;
    }
    return true;
}

} // namespace tavrik
