/*
 * Models the keyboard synchronously by wrapping one memory image, a command processor and a
 * typist. Configuration requests go to the command processor, which works on the shared memory.
 * Presses, releases and clock moves go to the typist, and after each such call the event codes the
 * typist queued are moved into the outbox as consumer reports. The bank key and the lighting
 * hot-key change state directly and queue their own report. TakeReports hands the outbox to the
 * caller.
 */
#include "emulator/keyboard_firmware.h"

#include "emulator/keyboard_events.h"

#include <algorithm>

namespace tavrik::emu {

namespace {

std::vector<uint8_t> ConsumerReport(uint16_t code) {
    // Low byte first: a code of 0x1234 gives the bytes {0x34, 0x12}.
    return {static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)};
}

// The next non-zero effect of the offered list after `current`, wrapping; 0 when none is offered.
uint8_t NextOfferedEffect(const DeviceSettings& settings, uint8_t current) {
    const auto first = settings.begin() + settings_byte::kFirstEffect;
    const auto last = first + settings_byte::kEffectSlots;
    // When `current` is in no slot, find returns `last`, and the first step wraps to the first
    // slot. With slots {3, 0, 5}: current 3 skips the 0 and gives 5, and current 5 wraps and gives
    // 3.
    auto at = std::find(first, last, current);
    for (size_t step = 0; step < settings_byte::kEffectSlots; ++step) {
        // Wraps both from the last slot and from the "not found" position.
        at = (at == last || at + 1 == last) ? first : at + 1;
        if (*at != 0)
            return *at;
    }
    // Reached only when every slot holds 0.
    return 0;
}

} // namespace

KeyboardFirmware::KeyboardFirmware(const FirmwareConfig& config)
    : m_memory(FreshMemory(config)) {}

ConfigFrame KeyboardFirmware::Answer(std::span<const uint8_t, kFrameSize> request) {
    return m_commands.Answer(m_memory, request);
}

void KeyboardFirmware::ToggleBank() {
    m_bank ^= 1;
    SendConsumerEvent(keyboard_event::kBankToggled);
}

void KeyboardFirmware::LightingHotKey() {
    // A result of 0 means no effect is offered, so the current effect stays as it is; the event is
    // still reported.
    if (const uint8_t next = NextOfferedEffect(m_memory.settings, m_memory.lighting[0]))
        m_memory.lighting[0] = next;
    SendConsumerEvent(keyboard_event::kLightingChanged);
}

void KeyboardFirmware::SendConsumerEvent(uint16_t code) {
    m_outbox.push_back({UnitTag::Cons, ConsumerReport(code)});
}

void KeyboardFirmware::Press(uint8_t position) {
    m_typist.Press(position, m_memory);
    // Draining after every typist call keeps the outbox in the order the calls were made.
    CollectTypingEvents();
}

void KeyboardFirmware::Release(uint8_t position) {
    m_typist.Release(position);
    CollectTypingEvents();
}

void KeyboardFirmware::Advance(uint64_t ms) {
    m_typist.Advance(ms);
    CollectTypingEvents();
}

void KeyboardFirmware::RunUntilIdle() {
    m_typist.RunUntilIdle();
    CollectTypingEvents();
}

std::vector<OutputReport> KeyboardFirmware::TakeReports() {
    std::vector<OutputReport> taken;
    taken.swap(m_outbox);
    return taken;
}

void KeyboardFirmware::PowerOff() {
    m_commands.Reset();
    m_typist.PowerOff();
    // Events the typist queued are dropped rather than reported, together with the waiting
    // reports.
    m_typist.Output().events.clear();
    m_outbox.clear();
    m_bank = 0;
}

void KeyboardFirmware::LoadMemory(KeyboardMemory memory) {
    // The key-ups and any macro-stopped event are reported before the new memory replaces the old.
    m_typist.ReleaseEverything();
    CollectTypingEvents();
    m_memory = std::move(memory);
}

void KeyboardFirmware::CollectTypingEvents() {
    for (uint16_t code : m_typist.Output().events)
        SendConsumerEvent(code);
    // Clearing after the loop means each event is sent exactly once.
    m_typist.Output().events.clear();
}

} // namespace tavrik::emu
