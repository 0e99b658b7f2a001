#pragma once
// An undo history as the user sees it: named steps, a position among them, undo and redo. It holds
// what each step changed and never the thing changed, so the same history serves the live profile
// and the macro editor's working copies; the owner makes the changes and reverts them (see
// profile_history.h, macro_edit_history.h). Nothing here knows a display.
//
// Consecutive steps of one gesture (typing a name, recording) become one: a step carries a merge
// key, and the owner may fold a step into the one on top when their keys are equal, the top step
// has not been undone and nothing sealed it since (TopToMerge).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace tavrik {

// What kind of edit a step is, of what (a macro's id, say), and in which gesture (a recording's
// number): steps merge only when all three are equal.
struct MergeKey {
    int kind = 0;
    uint32_t target = 0;
    uint64_t gesture = 0;
    bool operator==(const MergeKey&) const = default;
};

// The most steps kept; the oldest go first.
inline constexpr size_t kUndoLimit = 100;

template <typename Change>
class UndoHistory {
public:
    struct Step {
        std::u16string name;
        Change change;
        std::optional<MergeKey> merge{};
    };

    explicit UndoHistory(size_t limit = kUndoLimit)
        : m_limit(limit == 0 ? 1 : limit) {}

    // A step that was done: the steps that could be redone are dropped.
    void Push(Step step) {
        m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_index), m_steps.end());
        m_steps.push_back(std::move(step));
        if (m_steps.size() > m_limit)
            m_steps.pop_front();
        m_index = m_steps.size();
        m_sealed = false;
    }

    // The step a new step with this key may be folded into: the last step done, when it has the
    // same key, nothing was undone since, and no Seal came after it. The owner folds the change
    // in and renames the step; the redo steps are already gone then, as nothing was undone.
    Step* TopToMerge(const MergeKey& key) {
        if (m_sealed || m_index == 0 || m_index != m_steps.size() || m_steps.back().merge != key)
            return nullptr;
        return &m_steps.back();
    }

    // The next step, however alike, starts afresh (an Apply, another gesture in between).
    void Seal() { m_sealed = true; }

    bool CanUndo() const { return m_index > 0; }
    bool CanRedo() const { return m_index < m_steps.size(); }
    // The names of the steps undo and redo would take; empty when there are none.
    std::u16string UndoName() const { return CanUndo() ? m_steps[m_index - 1].name : u""; }
    std::u16string RedoName() const { return CanRedo() ? m_steps[m_index].name : u""; }

    // Moves back over one step and gives its change for the owner to revert; nothing at the
    // beginning.
    const Step* Undo() {
        if (!CanUndo())
            return nullptr;
        m_sealed = true;
        return &m_steps[--m_index];
    }
    // Moves forward over one step and gives its change for the owner to make again.
    const Step* Redo() {
        if (!CanRedo())
            return nullptr;
        m_sealed = true;
        return &m_steps[m_index++];
    }

    // The history ends here: what it held no longer applies.
    void Clear() {
        m_steps.clear();
        m_index = 0;
        m_sealed = false;
    }

    // How many steps are done (the rest can be redone).
    size_t Index() const { return m_index; }
    // Step `index` (0 the oldest kept); the steps done are those below Index().
    const Step& At(size_t index) const { return m_steps.at(index); }

private:
    std::deque<Step> m_steps;
    size_t m_index = 0;
    size_t m_limit;
    bool m_sealed = false;
};

} // namespace tavrik
