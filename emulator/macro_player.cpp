/*
 * Holds at most one playback: the macro, its step index, the loops left, the next due time and a
 * count per usage the macro holds down. Start queues a started event. RunUntil runs due steps and,
 * once no loop is left, finishes at the end time. Finishing releases what the macro still holds
 * and queues a stopped event.
 */
#include "emulator/macro_player.h"

#include "emulator/entry_usages.h"
#include "emulator/keyboard_events.h"

#include <algorithm>

namespace tavrik::emu {

void MacroPlayer::Start(StoredMacro macro, uint64_t now, TypingOutput& out) {
    Stop(now, out);
    // An empty macro gets 0 loops, so the first RunUntil at its start time finishes it at once.
    // Any other macro plays at least once.
    const unsigned loops = macro.steps.empty() ? 0 : std::max<unsigned>(macro.loopCount, 1);
    m_playback.emplace();
    m_playback->macro = std::move(macro);
    m_playback->loopsLeft = loops;
    m_playback->due = now;
    out.events.push_back(keyboard_event::kMacroStarted);
}

void MacroPlayer::Stop(uint64_t now, TypingOutput& out) {
    if (m_playback)
        Finish(now, out);
}

void MacroPlayer::RunUntil(uint64_t until, TypingOutput& out) {
    while (m_playback && m_playback->due <= until) {
        if (m_playback->loopsLeft == 0)
            Finish(m_playback->due, out);
        else
            RunStep(out);
    }
}

std::optional<uint64_t> MacroPlayer::NextDue() const {
    if (!m_playback)
        return std::nullopt;
    return m_playback->due;
}

void MacroPlayer::RunStep(TypingOutput& out) {
    MacroPlayback& p = *m_playback;
    const MacroStep& step = p.macro.steps[p.step];
    for (const HidUsage& usage : UsagesOfEntry(step.kind, step.sub, step.arg)) {
        if (step.press) {
            // Counting presses per usage means a usage the macro pressed twice needs two releases
            // before the macro no longer holds it.
            ++p.held[usage];
            out.typed.Down(usage, p.due);
        } else if (const auto held = p.held.find(usage); held != p.held.end()) {
            if (--held->second == 0)
                p.held.erase(held);
            out.typed.Up(usage, p.due);
        }
    }
    // A step with 3 pause units moves the next due time 3 × kPauseUnitMs on.
    p.due += uint64_t{step.pauseUnits} * kPauseUnitMs;
    // After the last step the index wraps and one loop is used up. When no loop is left, `due` is
    // now the macro's end time.
    if (++p.step == p.macro.steps.size()) {
        p.step = 0;
        --p.loopsLeft;
    }
}

void MacroPlayer::Finish(uint64_t at, TypingOutput& out) {
    // One Up per count, so the log's own press count for that usage drops by what the macro added.
    for (const auto& [usage, count] : m_playback->held) {
        for (int i = 0; i < count; ++i)
            out.typed.Up(usage, at);
    }
    m_playback.reset();
    out.events.push_back(keyboard_event::kMacroStopped);
}

} // namespace tavrik::emu
