/*
 * Builds a profile from the keyboard's read contents and merges back what only the previous copy
 * holds. ConfirmMacros pairs the macros unchanged at the same position, and KeepFromPrevious
 * restores, with their texts, the slots a key map leaves as before and the whole fourth layer,
 * renumbering macro keys through that pairing. It also parses profile files without touching the
 * live profile.
 */
#include "profile/keyboard_reload.h"

#include "assign/key_map_conversion.h"
#include "macro/macro_image.h"
#include "profile/profile_file.h"

#include <map>
#include <new>
#include <optional>

namespace tavrik {
namespace {

// The last layer, which the keyboard has no key map for.
constexpr size_t kComputerOnlyLayer = kLayerCount - 1;

using MacroIdMap = std::map<uint32_t, uint16_t>;

bool SameMacroBody(const MacroRecord& a, const MacroRecord& b) {
    return a.loopCount == b.loopCount && a.actions == b.actions;
}

// Previous macro id -> the id the same macro has among the keyboard's macros, for the macros the
// keyboard holds unchanged at the same place; those also get back a name the keyboard lacks.
MacroIdMap ConfirmMacros(std::span<const MacroRecord> previous, std::vector<MacroRecord>& read) {
    MacroIdMap ids;
    // Only same-position pairs are compared, so a macro moved on the keyboard is not confirmed and
    // keys playing it are not kept.
    for (size_t i = 0; i < std::min(previous.size(), read.size()); ++i) {
        if (!SameMacroBody(previous[i], read[i]))
            continue;
        ids[previous[i].id] = read[i].id;
        // The previous name is restored only where ReadWithoutName reports the read macro unnamed.
        if (ReadWithoutName(read[i], i))
            read[i].name = previous[i].name;
    }
    return ids;
}

// The previous entry as the reloaded profile keeps it: a macro key renumbered, or nothing when
// the keyboard no longer holds its macro.
std::optional<KeyFunctionEntry> KeptEntry(KeyFunctionEntry entry, const MacroIdMap& ids) {
    if (entry.type != KeyFunctionType::PlayMacro)
        return entry;
    const auto found = ids.find(entry.value);
    if (found == ids.end())
        return std::nullopt;
    entry.value = found->second;
    return entry;
}

void KeepFromPrevious(ProfileContents& contents, const ProfileContents& previous, size_t layer,
                      const std::bitset<kLayerSlots>& left, const MacroIdMap& ids) {
    for (size_t slot = 0; slot < kLayerSlots; ++slot) {
        if (!left[slot])
            continue;
        const std::optional<KeyFunctionEntry> kept =
            KeptEntry(previous.record.layers[layer][slot], ids);
        // A macro key whose macro is unconfirmed leaves the keyboard's entry in place.
        if (!kept)
            continue;
        contents.record.layers[layer][slot] = *kept;
        // Texts are numbered across layers: layer 1, slot 5 is text number kLayerSlots + 5.
        const size_t number = layer * kLayerSlots + slot;
        if (const std::optional<std::u16string_view> text = previous.texts.Text(number))
            contents.texts.Set(number, *text);
    }
}

} // namespace

std::unique_ptr<ProfileContents> ProfileFromKeyboard(const KeyboardContents& keyboard,
                                                     const KeyMapBlock& defaultLayout,
                                                     const ProfileContents* previous) {
    auto contents = std::make_unique<ProfileContents>();
    contents->macros = MacroImageToRecords(keyboard.macroImage);
    for (size_t layer = 0; layer < kHardwareProfileCount; ++layer)
        contents->record.layers[layer] = KeyMapBlockToLayer(keyboard.keyMaps[layer], defaultLayout);
    // Cleared here; filled only from previous below.
    contents->record.layers[kComputerOnlyLayer] = {};
    if (previous == nullptr)
        return contents;
    // Runs before the layers, whose macro keys are renumbered through its map.
    const MacroIdMap ids = ConfirmMacros(previous->macros, contents->macros);
    for (size_t layer = 0; layer < kHardwareProfileCount; ++layer) {
        KeepFromPrevious(*contents, *previous, layer,
                         SlotsTheKeyMapLeaves(keyboard.keyMaps[layer], defaultLayout,
                                              previous->record.layers[layer], previous->macros),
                         ids);
    }
    // Every slot of the fourth layer is taken from previous.
    KeepFromPrevious(*contents, *previous, kComputerOnlyLayer, std::bitset<kLayerSlots>().set(),
                     ids);
    return contents;
}

std::unique_ptr<ProfileContents> AcceptableProfileContents(std::span<const uint8_t> bytes) {
    return IsAcceptableProfileFile(bytes) ? ParseProfileFile(bytes) : nullptr;
}

std::unique_ptr<ProfileContents> ReadProfileContents(const std::filesystem::path& path) {
    try {
        const FileRead read = ReadWholeFile(path, kProfileFileKind);
        return read.status == FileReadStatus::Read ? AcceptableProfileContents(read.bytes)
                                                   : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace tavrik
