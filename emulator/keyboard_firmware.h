#pragma once
// The keyboard as its firmware behaves: memory areas, the configuration commands, its own events
// (G-key bank, lighting hot-key, macro play) and typing. Synchronous and single-threaded; the
// bridges add USB timing, faults and threads around it.

#include "device/config_frame.h"
#include "device/hid_bridge.h"
#include "emulator/command_processor.h"
#include "emulator/firmware_config.h"
#include "emulator/keyboard_memory.h"
#include "emulator/keyboard_typist.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tavrik::emu {

// An input report the keyboard sends to the computer.
struct OutputReport {
    UnitTag unit = UnitTag::None;
    std::vector<uint8_t> bytes;
    bool operator==(const OutputReport&) const = default;
};

using LedStatus = std::array<uint8_t, 2>;

class KeyboardFirmware {
public:
    explicit KeyboardFirmware(const FirmwareConfig& config = {});

    // One configuration report in, its answer out (see CommandProcessor for the refusals).
    ConfigFrame Answer(std::span<const uint8_t, kFrameSize> request);

    // The G-key bank key: flips the keyboard's bank (0 = A, 1 = B) and reports 0x02FF.
    void ToggleBank();
    // The lighting hot-key: the next offered effect (after the current one, wrapping) becomes the
    // effect, and 0x0401 is reported. A keyboard that offers no effect only reports.
    void LightingHotKey();
    // Reports an event code of the keyboard's own on the CONS unit.
    void SendConsumerEvent(uint16_t code);
    // The computer wrote the 2-byte indicator status (LED unit); kept in order of arrival.
    void ReceiveLedStatus(const LedStatus& status) { m_ledStatusWrites.push_back(status); }

    void Press(uint8_t position);
    void Release(uint8_t position);
    void Advance(uint64_t ms);
    void RunUntilIdle();
    uint64_t Now() const { return m_typist.Now(); }
    bool MacroPlaying() const { return m_typist.MacroPlaying(); }
    // The HID events typed since the last call.
    std::vector<HidEvent> TakeTyped() { return m_typist.Output().typed.Take(); }

    // Reports waiting to go to the computer, oldest first; taking them empties the queue.
    std::vector<OutputReport> TakeReports();

    // Power lost (unplugged): no configuration bracket open, no key held, no macro playing, no
    // report waiting; the G-key bank starts at A again. Memory keeps its contents.
    void PowerOff();

    // Replaces the whole memory, as flashing a saved state does; typing starts afresh.
    void LoadMemory(KeyboardMemory memory);

    const KeyboardMemory& Memory() const { return m_memory; }
    KeyboardMemory& Memory() { return m_memory; }
    uint8_t Bank() const { return m_bank; }
    bool InConfiguration() const { return m_commands.InConfiguration(); }
    int WritesOutsideBracket() const { return m_commands.WritesOutsideBracket(); }
    // Stores one byte inverted from now on (see StoredByteFlip); nothing stores writes as sent.
    void SetStoredByteFlip(std::optional<StoredByteFlip> flip) {
        m_commands.SetStoredByteFlip(flip);
    }
    const std::vector<LedStatus>& LedStatusWrites() const { return m_ledStatusWrites; }

private:
    void CollectTypingEvents();

    KeyboardMemory m_memory;
    CommandProcessor m_commands;
    KeyboardTypist m_typist;
    uint8_t m_bank = 0;
    std::vector<LedStatus> m_ledStatusWrites;
    std::vector<OutputReport> m_outbox;
};

} // namespace tavrik::emu
