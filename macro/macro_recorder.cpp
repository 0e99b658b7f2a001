/*
 * Turns key events into action rows of the editor's shown macro: Start resets the clock and the
 * held keys, KeyEvent adds one row per event, or two for a release-only key with no recorded
 * press, and Add swaps in the fixed pause when delays are off.
 */
#include "macro/macro_recorder.h"

#include <algorithm>

namespace tavrik {

void MacroRecorder::Start(uint64_t nowMs) {
    m_recording = true;
    m_lastEventMs = nowMs;
    m_down.clear();
}

bool MacroRecorder::KeyEvent(ScanCode key, bool release, bool autoRepeat, uint64_t nowMs) {
    // Ignored events return before the clock moves, so their time is added to the next recorded
    // pause.
    if (!m_recording || key == 0 || autoRepeat)
        return false;
    // Pauses beyond the longest one the editor accepts would not fit the keyboard anyway.
    const auto measured = static_cast<uint32_t>(
        std::min<uint64_t>(nowMs - std::min(nowMs, m_lastEventMs), kMaxEditedDelayMs));
    m_lastEventMs = nowMs;
    if (release) {
        if (IsReleaseOnlyKey(key) && !m_down.contains(key))
            Add(kSynthesisedPressPauseMs, key, KeyDirection::Press);
        m_down.erase(key);
        Add(measured, key, KeyDirection::Release);
    } else {
        m_down.insert(key);
        Add(measured, key, KeyDirection::Press);
    }
    return true;
}

void MacroRecorder::Add(uint32_t pauseMs, ScanCode key, KeyDirection direction) {
    m_editor.AddRecordedAction(m_recordDelays ? pauseMs : kFixedPauseMs, key,
                               static_cast<uint16_t>(direction), true);
}

} // namespace tavrik
