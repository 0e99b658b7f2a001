/*
 * Passes every read through to the wrapped keyboard and keeps a copy of its result under a mutex,
 * so another thread can ask what the last read gave.
 */
#include "session/read_recording_keyboard.h"

namespace tavrik {

std::optional<KeyboardContents> ReadRecordingKeyboard::ReadContents() {
    // The keyboard is read outside the lock, so LastContents never waits on a slow read; only the
    // stored copy is guarded.
    std::optional<KeyboardContents> contents = m_keyboard.ReadContents();
    std::lock_guard lock(m_mutex);
    m_lastContents = contents;
    return contents;
}

std::optional<KeyboardContents> ReadRecordingKeyboard::LastContents() const {
    std::lock_guard lock(m_mutex);
    return m_lastContents;
}

} // namespace tavrik
