/*
 * Builds the main window's key-button texts from the key layers and the macro list. Describe joins
 * a key name with the detail of its assigned function, or leaves the bare name for unassigned
 * entries. ForEachButton enumerates the nine G keys of the chosen bank and every mapped key button
 * with their slots, and RefreshKeyDescriptions and ResetLayerFunctions use it to relabel all
 * buttons, the latter after blanking the layer's entries. SlotKeyName and FunctionSummary supply
 * short names for single slots.
 */
#include "assign/key_description.h"

#include "assign/assign_texts.h"
#include "assign/key_function_tables.h"
#include "assign/shown_names.h"

#include <algorithm>
#include <string_view>

namespace tavrik {

namespace {

// An id no listed macro has gives an empty name, so the text reads "宏()".
std::u16string_view MacroNameById(uint32_t id, std::span<const MacroRecord> macros) {
    const auto macro = std::ranges::find(macros, id, &MacroRecord::id);
    return macro == macros.end() ? std::u16string_view{} : StoredMacroName(*macro);
}

// What follows "按键，设定为: " for each type; nothing for the types without a detail.
std::u16string AssignmentDetail(const KeyFunctionEntry& entry,
                                std::span<const MacroRecord> macros) {
    switch (entry.type) {
    case KeyFunctionType::SingleKey:
        return Translated(assign_text::kSingleKey,
                          {ShownKeyName(static_cast<ScanCode>(entry.value))});
    case KeyFunctionType::PlayMacro:
        return Translated(assign_text::kMacro, {MacroNameById(entry.value, macros)});
    case KeyFunctionType::Multimedia:
        // A row past the multimedia table gives no detail at all.
        return entry.value < kMultimediaTable.size()
                   ? Translated(assign_text::kMultimedia,
                                {ShownKeyName(kMultimediaTable[entry.value].scan)})
                   : std::u16string{};
    case KeyFunctionType::FunctionKey:
        return Translated(assign_text::kFunctionKey, {ShownFunctionKeyName(entry.value)});
    default:
        return {};
    }
}

// Relies on the enum holding Disabled through FunctionKey as one run. Default and damaged values
// fall outside it and show only the key name.
bool IsAssigned(KeyFunctionType type) {
    return type >= KeyFunctionType::Disabled && type <= KeyFunctionType::FunctionKey;
}

KeyDescription Describe(std::u16string name, const KeyFunctionEntry& entry,
                        std::span<const MacroRecord> macros) {
    if (!IsAssigned(entry.type))
        return KeyDescription{.text = std::move(name)};
    return KeyDescription{
        .text = Translated(assign_text::kAssignedAs, {name, AssignmentDetail(entry, macros)}),
        .assigned = true};
}

// gIndex 0 gives "G1" and 8 gives "G9". The ASCII digits widen directly to UTF-16.
std::u16string MacroKeyName(size_t gIndex) {
    std::u16string name(assign_text::kMacroKeyPrefix);
    for (const char digit : std::to_string(gIndex + 1)) {
        name.push_back(static_cast<char16_t>(digit));
    }
    return name;
}

bool IsKnownLayer(std::optional<size_t> layer) {
    return layer.has_value() && *layer < kLayerCount;
}

// Calls visit(buttonId, slot, name) for the nine G keys of the bank and every key button.
template <typename Visit>
void ForEachButton(bool bankB, Visit&& visit) {
    for (size_t gIndex = 0; gIndex < kMacroKeyButtons.size(); ++gIndex) {
        visit(kMacroKeyButtons[gIndex], MacroKeySlot(gIndex, bankB), MacroKeyName(gIndex));
    }
    for (int buttonId = kFirstKeyButton; buttonId <= kLastKeyButton; ++buttonId) {
        // Buttons whose id maps to no scan code are skipped and keep their label.
        if (const ScanCode scan = ScanFromButton(buttonId); scan != 0) {
            visit(buttonId, size_t{KeyIndexFromScan(scan)}, ShownKeyName(scan));
        }
    }
}

// The short word of a type without a detail; the key itself for Default and damaged types.
std::u16string TypeWord(KeyFunctionType type, std::u16string_view keyName) {
    switch (type) {
    case KeyFunctionType::Disabled:
        return Translated(assign_text::kDisabled);
    case KeyFunctionType::LaunchProgram:
        return Translated(assign_text::kLaunchProgram);
    case KeyFunctionType::StopMacro:
        return Translated(assign_text::kStopMacro);
    case KeyFunctionType::TextBlock:
        return Translated(assign_text::kTextBlock);
    default:
        return std::u16string(keyName);
    }
}

} // namespace

std::u16string SlotKeyName(size_t slot) {
    if (IsMacroKeySlot(slot))
        return MacroKeyName((slot - kFirstMacroKeySlot) % kMacroKeysPerBank);
    // Slots at or past the first macro slot that are not macro keys have no name.
    if (slot >= kFirstMacroKeySlot)
        return {};
    const ScanCode scan = ScanFromKeyIndex(static_cast<KeyIndex>(slot));
    return scan != 0 ? ShownKeyName(scan) : std::u16string{};
}

std::u16string FunctionSummary(std::u16string_view keyName, const KeyFunctionEntry& entry,
                               std::span<const MacroRecord> macros) {
    // A single key is summed up by the target key's bare name, without the "单键(...)" wrapper.
    if (entry.type == KeyFunctionType::SingleKey)
        return ShownKeyName(static_cast<ScanCode>(entry.value));
    std::u16string detail = AssignmentDetail(entry, macros);
    // Types without a detail, and a multimedia row out of range, fall back to the short type word,
    // or the key's own name for Default.
    return detail.empty() ? TypeWord(entry.type, keyName) : detail;
}

KeyDescription DescribeKey(ScanCode scan, const KeyFunctionEntry& entry,
                           std::span<const MacroRecord> macros) {
    return Describe(ShownKeyName(scan), entry, macros);
}

KeyDescription DescribeMacroKey(size_t gIndex, const KeyFunctionEntry& entry,
                                std::span<const MacroRecord> macros) {
    return Describe(MacroKeyName(gIndex), entry, macros);
}

void RefreshKeyDescriptions(KeyButtonView& view, const KeyFunctionLayers& layers,
                            std::span<const MacroRecord> macros, std::optional<size_t> activeLayer,
                            bool bankB) {
    // With no known layer, every button is described from a default entry, which shows its plain
    // name.
    const KeyFunctionLayer* layer = IsKnownLayer(activeLayer) ? &layers[*activeLayer] : nullptr;
    ForEachButton(bankB, [&](int buttonId, size_t slot, std::u16string name) {
        const KeyFunctionEntry entry = layer != nullptr ? (*layer)[slot] : KeyFunctionEntry{};
        view.SetKeyDescription(buttonId, Describe(std::move(name), entry, macros));
    });
}

bool ResetLayerFunctions(KeyButtonView& view, KeyFunctionLayers& layers,
                         std::optional<size_t> activeLayer, bool bankB) {
    if (!IsKnownLayer(activeLayer)) {
        return false;
    }
    KeyFunctionLayer& layer = layers[*activeLayer];
    // Only the slots of the G keys of the shown bank and the mapped key buttons are reset. The
    // other bank's G slots keep their entries.
    ForEachButton(bankB, [&](int buttonId, size_t slot, std::u16string name) {
        layer[slot] = KeyFunctionEntry{};
        view.SetKeyDescription(buttonId, KeyDescription{.text = std::move(name)});
    });
    return true;
}

} // namespace tavrik
