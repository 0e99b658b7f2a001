/*
 * Records edits of the live profile as named steps, and drops the whole history once the profile's
 * replacement count differs from the one last seen, since steps measured against a replaced
 * profile no longer fit it.
 */
#include "history/profile_history.h"

namespace tavrik {

bool ProfileHistory::Commit(const LiveProfile& profile, Edit edit, std::u16string name) {
    ProfileChange change = ProfileChange::Between(edit.before, profile.Copy());
    if (change.Empty())
        return false;
    // edit.replacements is the count as the edit began; a replacement since the last commit or
    // during the edit clears the old steps before the new one is pushed.
    if (edit.replacements != m_replacements)
        m_steps.Clear();
    m_steps.Push({std::move(name), std::move(change)});
    m_replacements = profile.Replacements();
    return true;
}

bool ProfileHistory::Follow(const LiveProfile& profile) {
    if (profile.Replacements() == m_replacements)
        return true;
    m_steps.Clear();
    m_replacements = profile.Replacements();
    return false;
}

const ProfileChange* ProfileHistory::Move(LiveProfile& profile, bool undo) {
    // When Follow finds a replacement the history is already cleared, and nullptr is returned just
    // as when there is no step.
    if (!Follow(profile))
        return nullptr;
    const auto* step = undo ? m_steps.Undo() : m_steps.Redo();
    if (step == nullptr)
        return nullptr;
    if (undo)
        step->change.Undo(profile);
    else
        step->change.Redo(profile);
    return &step->change;
}

} // namespace tavrik
