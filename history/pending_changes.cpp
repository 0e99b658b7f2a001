/*
 * Compares the in-step profile with the live key layers and macros and returns the differences
 * with display texts already built. FindKeys walks every slot of the hardware profiles, and
 * FindMacros matches macros by id in two passes. The line builders format translated texts from
 * the pieces found.
 */
#include "history/pending_changes.h"

#include "assign/key_description.h"
#include "history/history_texts.h"
#include "profile/decimal_text.h"

#include <algorithm>

namespace tavrik {
namespace {

// References into the live profile; nothing is copied, so the caller keeps it valid (and locked)
// for the whole call.
struct LiveParts {
    const KeyFunctionLayers& layers;
    std::span<const MacroRecord> macros;
};

// Linear search returning the first macro with that id, or nullptr.
const MacroRecord* FindById(std::span<const MacroRecord> macros, uint16_t id) {
    const auto found = std::ranges::find(macros, id, &MacroRecord::id);
    return found == macros.end() ? nullptr : &*found;
}

// Only the stored name, loop count and actions count; a macro's place in the list does not, since
// matching is by id.
bool SameMacro(const MacroRecord& a, const MacroRecord& b) {
    return StoredMacroName(a) == StoredMacroName(b) && a.loopCount == b.loopCount &&
           std::ranges::equal(StoredMacroActions(a), StoredMacroActions(b));
}

void FindKeys(const ProfileContents& inStep, const LiveParts& live, PendingChanges& found) {
    for (size_t layer = 0; layer < kHardwareProfileCount; ++layer) {
        for (size_t slot = 0; slot < kLayerSlots; ++slot) {
            const KeyFunctionEntry& was = inStep.record.layers[layer][slot];
            const KeyFunctionEntry& is = live.layers[layer][slot];
            std::u16string key = SlotKeyName(slot);
            // Slots without a key name are skipped even when their entries differ.
            if (was == is || key.empty())
                continue;
            // Each side is summarised with its own macro list, so a key naming a macro shows that
            // macro as it is now and as it will be.
            std::u16string from = FunctionSummary(key, was, inStep.macros);
            std::u16string to = FunctionSummary(key, is, live.macros);
            found.keys.push_back({layer, slot, std::move(key), std::move(from), std::move(to)});
        }
    }
}

void FindMacros(const ProfileContents& inStep, const LiveParts& live, PendingChanges& found) {
    // First pass, in the keyboard's order: deleted, or changed and shown under its live name, so a
    // renamed macro appears under its new name.
    for (const MacroRecord& was : inStep.macros) {
        const MacroRecord* is = FindById(live.macros, was.id);
        if (is == nullptr)
            found.macros.push_back(
                {PendingMacroKind::Deleted, std::u16string(StoredMacroName(was))});
        else if (!SameMacro(was, *is))
            found.macros.push_back(
                {PendingMacroKind::Changed, std::u16string(StoredMacroName(*is))});
    }
    // The second pass appends ids found only in the live list, which is why macros added come
    // last.
    for (const MacroRecord& is : live.macros) {
        if (FindById(inStep.macros, is.id) == nullptr)
            found.macros.push_back({PendingMacroKind::Added, std::u16string(StoredMacroName(is))});
    }
}

// Changed, and any value not listed, gives the changed-macro text.
UiText MacroText(PendingMacroKind kind) {
    switch (kind) {
    case PendingMacroKind::Added:
        return history_text::kMacroAdded;
    case PendingMacroKind::Deleted:
        return history_text::kMacroDeleted;
    case PendingMacroKind::Changed:
        break;
    }
    return history_text::kMacroChanged;
}

} // namespace

PendingChanges FindPendingChanges(const ProfileContents& inStep,
                                  const KeyFunctionLayers& liveLayers,
                                  std::span<const MacroRecord> liveMacros) {
    const LiveParts live{liveLayers, liveMacros};
    PendingChanges found;
    FindKeys(inStep, live, found);
    FindMacros(inStep, live, found);
    return found;
}

std::u16string PendingKeyText(const PendingKey& key) {
    return Translated(history_text::kChanged, {key.from, key.to});
}

std::u16string PendingKeyLine(const PendingKey& key, std::optional<size_t> activeLayer) {
    // A nullopt activeLayer never compares equal, so then every key gets the other-profile form.
    if (key.layer == activeLayer)
        return Translated(history_text::kActiveProfileKey, {key.key, key.from, key.to});
    // Profiles are shown counting from 1: layer 1 reads "情景模式 2".
    return Translated(
        history_text::kOtherProfileKey,
        {IntToDecimalText(static_cast<int>(key.layer) + 1), key.key, key.from, key.to});
}

std::u16string PendingMacroLine(const PendingMacro& macro) {
    return Translated(MacroText(macro.kind), {macro.name});
}

} // namespace tavrik
