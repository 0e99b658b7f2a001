/*
 * Turns key presses into typing on a millisecond virtual clock that moves only through Advance and
 * RunUntilIdle. Each held position keeps the three-byte entry it read at press time. Ordinary
 * entries become HID usage downs and ups in the typed log, and macro entries start or stop the
 * macro player instead.
 */
#include "emulator/keyboard_typist.h"

#include "emulator/entry_usages.h"

namespace tavrik::emu {

void KeyboardTypist::Press(uint8_t position, const KeyboardMemory& memory) {
    if (position >= kKeyPositions || m_pressed[position])
        return;
    const KeyMapBlock& keyMap = memory.ActiveKeyMap();
    // Each position owns three consecutive bytes of the key map: position 5 reads bytes 15, 16 and
    // 17.
    const size_t at = size_t{position} * 3;
    const Entry entry{keyMap[at], keyMap[at + 1], keyMap[at + 2]};
    m_pressed[position] = entry;
    PressEntry(entry, memory);
    // A macro started by this press has its first step due now, so that step plays without any
    // clock move.
    m_player.RunUntil(m_now, m_out);
}

void KeyboardTypist::Release(uint8_t position) {
    if (position >= kKeyPositions || !m_pressed[position])
        return;
    const Entry entry = *m_pressed[position];
    m_pressed[position].reset();
    // Releases the usages of the entry stored at the press, not those in the current map.
    for (const HidUsage& usage : UsagesOfEntry(entry[0], entry[1], entry[2]))
        m_out.typed.Up(usage, m_now);
}

void KeyboardTypist::PressEntry(const Entry& entry, const KeyboardMemory& memory) {
    const auto [kind, sub, arg] = entry;
    if (kind == entry_kind::kKeyboardFunction && sub == entry_sub::kPlayMacro) {
        if (auto macro = ReadStoredMacro(memory.macroMemory, arg))
            m_player.Start(std::move(*macro), m_now, m_out);
        return;
    }
    if (kind == entry_kind::kKeyboardFunction && sub == entry_sub::kStopMacro) {
        m_player.Stop(m_now, m_out);
        return;
    }
    for (const HidUsage& usage : UsagesOfEntry(kind, sub, arg))
        m_out.typed.Down(usage, m_now);
}

void KeyboardTypist::Advance(uint64_t ms) {
    const uint64_t until = m_now + ms;
    m_player.RunUntil(until, m_out);
    // The player runs up to the target first, so its output carries each step's own due time and
    // not the new clock.
    m_now = until;
}

void KeyboardTypist::RunUntilIdle() {
    while (const auto due = m_player.NextDue()) {
        // The clock never moves back: an overdue step plays at the current time. The loop ends
        // because a finished macro clears the player's due time.
        if (*due > m_now)
            m_now = *due;
        m_player.RunUntil(m_now, m_out);
    }
}

void KeyboardTypist::ReleaseEverything() {
    m_player.Stop(m_now, m_out);
    m_pressed.fill(std::nullopt);
    // Every usage still held goes up at the current time, whether a key or the macro pressed it.
    m_out.typed.ReleaseAll(m_now);
}

void KeyboardTypist::PowerOff() {
    m_pressed.fill(std::nullopt);
    m_player.Forget();
    m_out.typed.Forget();
}

} // namespace tavrik::emu
