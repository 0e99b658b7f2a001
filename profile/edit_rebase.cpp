/*
 * Carries a user's edits of a profile onto the keyboard's current contents. The result starts as a
 * copy of current, and MacroRebase first moves the edited macros into it, mapping each edited id
 * to a result id. The key entries that differ between base and edited are then copied over with
 * their macro ids remapped, and the macros the user deleted are removed last. Any macro that
 * cannot be placed, for lack of a free id or of room, makes the whole rebase give nothing.
 */
#include "profile/edit_rebase.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace tavrik {

namespace {

using MacroIds = std::map<uint32_t, uint16_t>; // the edited profile's id -> the result's

// Names and ids are ignored, so a macro is recognised by what it plays even after renumbering.
bool SameBody(const MacroRecord& a, const MacroRecord& b) {
    return a.loopCount == b.loopCount && a.actions == b.actions;
}

const MacroRecord* FindById(std::span<const MacroRecord> macros, uint32_t id) {
    const auto found = std::ranges::find(macros, id, &MacroRecord::id);
    return found == macros.end() ? nullptr : &*found;
}

// Where each of the base's macros is among the keyboard's now: the same body, at the same place
// when it is still there, else the first one not matched yet. Nothing for a macro the keyboard no
// longer holds.
std::vector<std::optional<size_t>> Locate(std::span<const MacroRecord> base,
                                          std::span<const MacroRecord> current) {
    std::vector<std::optional<size_t>> places(base.size());
    std::vector<bool> taken(current.size(), false);
    // Same-place matches go first so an earlier macro's search cannot take them; e.g. base [A,B]
    // against current [B,A] finds none here, then A at 1 and B at 0.
    for (size_t i = 0; i < base.size() && i < current.size(); ++i) {
        if (SameBody(base[i], current[i])) {
            places[i] = i;
            taken[i] = true;
        }
    }
    for (size_t i = 0; i < base.size(); ++i) {
        for (size_t j = 0; j < current.size() && !places[i]; ++j) {
            if (!taken[j] && SameBody(base[i], current[j])) {
                places[i] = j;
                taken[j] = true;
            }
        }
    }
    return places;
}

bool PlaysMacro(const KeyFunctionLayers& layers, uint16_t id) {
    return std::ranges::any_of(layers, [id](const KeyFunctionLayer& layer) {
        return std::ranges::any_of(layer, [id](const KeyFunctionEntry& entry) {
            return entry.type == KeyFunctionType::PlayMacro && entry.value == id;
        });
    });
}

class MacroRebase {
public:
    MacroRebase(const ProfileContents& base, const ProfileContents& edited, ProfileContents& result)
        : m_base(base)
        , m_edited(edited)
        , m_result(result)
        , m_places(Locate(base.macros, result.macros)) {}

    bool CarryMacros() {
        for (const MacroRecord& macro : m_edited.macros) {
            // A new macro, or one base never held, is appended under a fresh id.
            const MacroRecord* before = macro.isNew ? nullptr : FindById(m_base.macros, macro.id);
            if (before == nullptr) {
                if (!Add(macro))
                    return false;
                continue;
            }
            const std::optional<size_t> place = PlaceOf(*before);
            if (!place) { // gone from the keyboard: added again if changed or played by a key
                // A changed one is added back; an unchanged one stays out unless a changed key
                // entry plays it, through ResultId.
                if (!(macro == *before) && !Add(macro))
                    return false;
                continue;
            }
            MacroRecord& held = m_result.macros[*place];
            // The keyboard's id is kept so keys that already play this macro still reach it.
            if (!(macro == *before)) {
                const uint16_t id = held.id;
                held = macro;
                held.id = id;
            }
            m_ids[macro.id] = held.id;
        }
        // Only marks positions; those macros stay in the result, keeping their ids out of FreeId,
        // until RemoveDropped.
        DropDeleted();
        return true;
    }

    // The result's id of the macro the edited profile plays as `id`; a macro the keyboard no
    // longer holds is added back. Nothing when it cannot be.
    std::optional<uint16_t> ResultId(uint32_t id) {
        if (const auto found = m_ids.find(id); found != m_ids.end())
            return found->second;
        const MacroRecord* macro = FindById(m_edited.macros, id);
        if (macro == nullptr || !Add(*macro))
            return std::nullopt;
        return m_ids.at(id);
    }

    void RemoveDropped() {
        // Highest position first, so each erase leaves the positions still to go valid.
        for (auto place = m_dropped.rbegin(); place != m_dropped.rend(); ++place)
            m_result.macros.erase(m_result.macros.begin() + static_cast<ptrdiff_t>(*place));
    }

private:
    std::optional<size_t> PlaceOf(const MacroRecord& before) const {
        // before must point into m_base.macros, as FindById on it returns.
        const auto index = static_cast<size_t>(&before - m_base.macros.data());
        return m_places[index];
    }

    bool Add(const MacroRecord& macro) {
        const uint16_t id = FreeId();
        // Positions marked for dropping do not count against kMaxMacros, since they leave before
        // the result is returned.
        if (id == 0 || m_result.macros.size() - m_dropped.size() >= kMaxMacros)
            return false;
        MacroRecord added = macro;
        added.id = id;
        m_result.macros.push_back(std::move(added));
        m_ids[macro.id] = id;
        return true;
    }

    uint16_t FreeId() const {
        // The lowest id no result macro uses; 0 when every id up to kMaxMacroId is taken.
        for (uint16_t id = 1; id <= kMaxMacroId; ++id)
            if (FindById(m_result.macros, id) == nullptr)
                return id;
        return 0;
    }

    // The user's deletions, unless another program has given the macro a key meanwhile.
    void DropDeleted() {
        for (size_t i = 0; i < m_base.macros.size(); ++i) {
            const MacroRecord* kept = FindById(m_edited.macros, m_base.macros[i].id);
            // Skips macros the edited profile still holds and those the keyboard no longer has; an
            // edited macro with the same id but marked new counts as a deletion.
            if ((kept != nullptr && !kept->isNew) || !m_places[i])
                continue;
            // The layers checked are still the keyboard's, since the edited entries are copied
            // only afterwards.
            if (!PlaysMacro(m_result.record.layers, m_result.macros[*m_places[i]].id))
                m_dropped.insert(*m_places[i]);
        }
    }

    const ProfileContents& m_base;
    const ProfileContents& m_edited;
    ProfileContents& m_result;
    std::vector<std::optional<size_t>> m_places;
    MacroIds m_ids;
    std::set<size_t> m_dropped;
};

} // namespace

std::unique_ptr<ProfileContents> RebaseEdits(const ProfileContents& base,
                                             const ProfileContents& edited,
                                             const ProfileContents& current) {
    auto result = std::make_unique<ProfileContents>(current);
    MacroRebase macros(base, edited, *result);
    if (!macros.CarryMacros())
        return nullptr;
    for (size_t number = 0; number < kProfileEntryCount; ++number) {
        KeyFunctionEntry entry = edited.record.Entry(number);
        // Entries the user left alone keep the keyboard's value.
        if (entry == base.record.Entry(number))
            continue;
        if (entry.type == KeyFunctionType::PlayMacro) {
            const std::optional<uint16_t> id = macros.ResultId(entry.value);
            if (!id)
                return nullptr;
            entry.value = *id;
        }
        result->record.Entry(number) = entry;
        // The text follows the entry: copied when edited has one, otherwise released.
        if (const std::optional<std::u16string_view> text = edited.texts.Text(number))
            result->texts.Set(number, *text);
        else
            result->texts.Release(number);
    }
    macros.RemoveDropped();
    return result;
}

} // namespace tavrik
