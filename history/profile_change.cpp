/*
 * Builds a ProfileChange by comparing the key function and the text of every entry number between
 * two profile contents, plus the macro lists as one splice. Put writes either side of each
 * difference back into the live profile.
 */
#include "history/profile_change.h"

#include <algorithm>

namespace tavrik {
namespace {

// The view is copied into an owned string so the change still holds the text after the table
// changes; nullopt when the slot has no text.
std::optional<std::u16string> TextOf(const TextTable& texts, size_t slot) {
    const std::optional<std::u16string_view> text = texts.Text(slot);
    return text ? std::optional<std::u16string>(*text) : std::nullopt;
}

// An absent text releases the slot instead of setting an empty one, so "no text" comes back as no
// text.
void PutText(TextTable& texts, size_t slot, const std::optional<std::u16string>& text) {
    if (text)
        texts.Set(slot, *text);
    else
        texts.Release(slot);
}

} // namespace

ProfileChange ProfileChange::Between(const ProfileContents& before, const ProfileContents& after) {
    ProfileChange change;
    for (size_t number = 0; number < kProfileEntryCount; ++number) {
        const KeyFunctionEntry& was = before.record.Entry(number);
        const KeyFunctionEntry& is = after.record.Entry(number);
        if (!(was == is))
            change.m_entries.push_back({number, was, is});
        // Texts are compared for every number, even where the entry itself did not change.
        std::optional<std::u16string> wasText = TextOf(before.texts, number);
        std::optional<std::u16string> isText = TextOf(after.texts, number);
        if (wasText != isText)
            change.m_texts.push_back({number, std::move(wasText), std::move(isText)});
    }
    change.m_macros = ListChange<MacroRecord>::Between(before.macros, after.macros);
    return change;
}

bool ProfileChange::ReachesBeyondLayer(size_t layer) const {
    return !m_macros.Empty() || std::ranges::any_of(m_entries, [layer](const EntryChange& entry) {
        // number / kLayerSlots is the entry's layer: with 512 slots, entry 700 lies in layer 1 and
        // reaches beyond layer 0.
        return entry.number / kLayerSlots != layer;
    });
}

void ProfileChange::Put(LiveProfile& profile, bool after) const {
    for (const EntryChange& entry : m_entries)
        profile.Record().Entry(entry.number) = after ? entry.after : entry.before;
    for (const TextChange& text : m_texts)
        PutText(profile.Texts(), text.slot, after ? text.after : text.before);
    if (after)
        m_macros.Redo(profile.Macros());
    else
        m_macros.Undo(profile.Macros());
}

} // namespace tavrik
