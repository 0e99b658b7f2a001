/*
 * Emulates the keyboard's handling of one configuration frame. Answer builds the echoed header,
 * Execute validates the frame, looks the command up in kAreaCommands and reads or writes the
 * addressed range of KeyboardMemory, and the checksum is stamped last. Begin and end only toggle
 * m_inConfiguration, which decides whether a write counts as outside a bracket. Every refusal
 * returns before memory is touched.
 */
#include "emulator/command_processor.h"

#include <algorithm>
#include <optional>

namespace tavrik::emu {

namespace {

enum class Access { Read, Write };

struct AreaCommand {
    uint8_t code;
    Area area;
    Access access;
};

// Codes not listed here, other than begin and end, are refused with 0xFF; the default layout has
// no write entry, so it is read-only.
constexpr AreaCommand kAreaCommands[] = {
    {command::kReadSettings, Area::Settings, Access::Read},
    {command::kWriteSettings, Area::Settings, Access::Write},
    {command::kReadLighting, Area::Lighting, Access::Read},
    {command::kWriteLighting, Area::Lighting, Access::Write},
    {command::kReadKeyMap, Area::KeyMaps, Access::Read},
    {command::kWriteKeyMap, Area::KeyMaps, Access::Write},
    {command::kReadMacroMemory, Area::MacroMemory, Access::Read},
    {command::kWriteMacroMemory, Area::MacroMemory, Access::Write},
    {command::kReadDefaultLayout, Area::DefaultLayout, Access::Read},
    {command::kReadColours, Area::Colours, Access::Read},
    {command::kWriteColours, Area::Colours, Access::Write},
};

std::optional<AreaCommand> FindAreaCommand(uint8_t code) {
    const auto* found = std::find_if(std::begin(kAreaCommands), std::end(kAreaCommands),
                                     [code](const AreaCommand& c) { return c.code == code; });
    if (found == std::end(kAreaCommands))
        return std::nullopt;
    return *found;
}

bool IsWellFormed(std::span<const uint8_t, kFrameSize> request) {
    const uint16_t stated =
        static_cast<uint16_t>(request[frame::kChecksumLow] | (request[frame::kChecksumHigh] << 8));
    return request[frame::kReportId] == kConfigReportId && stated == FrameChecksum(request);
}

// The settings block mixes one setting (the active profile) with facts of the hardware (macro
// capacity, offered effects) and bytes the keyboard keeps for itself. A write changes the setting
// and the keyboard's own bytes; the hardware facts stay what they are.
bool WriteSettings(KeyboardMemory& memory, uint16_t address, std::span<const uint8_t> data) {
    // Changes go into a copy so that a refused profile leaves memory.settings as it was; Execute
    // has already had the range accepted by AreaBytes.
    DeviceSettings updated = memory.settings;
    std::copy(data.begin(), data.end(), updated.begin() + address);
    if (updated[settings_byte::kActiveProfile] >= kKeyMapBlockCount)
        return false;
    const auto factsBegin = settings_byte::kMacroCapacityUnits;
    const auto factsEnd = settings_byte::kFirstEffect + settings_byte::kEffectSlots;
    // The old bytes from kMacroCapacityUnits up to the end of the effect slots are copied back
    // over the written ones, so a write covering them is accepted yet leaves them unchanged.
    std::copy(memory.settings.begin() + factsBegin, memory.settings.begin() + factsEnd,
              updated.begin() + factsBegin);
    memory.settings = updated;
    return true;
}

void ClearColourPadding(KeyboardMemory& memory) {
    // Everything past the colour table is zeroed after each colours write, whatever the write put
    // there.
    std::fill(memory.colours.begin() + kKeyColourTableSize, memory.colours.end(), 0);
}

} // namespace

ConfigFrame AnswerHeader(std::span<const uint8_t, kFrameSize> request, uint8_t status) {
    ConfigFrame answer{};
    answer[frame::kReportId] = kConfigReportId;
    answer[frame::kCommand] = request[frame::kCommand];
    answer[frame::kLength] = request[frame::kLength];
    answer[frame::kAddressLow] = request[frame::kAddressLow];
    answer[frame::kAddressHigh] = request[frame::kAddressHigh];
    answer[frame::kStatus] = status;
    return answer;
}

ConfigFrame CommandProcessor::Answer(KeyboardMemory& memory,
                                     std::span<const uint8_t, kFrameSize> request) {
    // Starts as accepted; Execute returns the real status and may fill the data bytes, and the
    // checksum is stamped only after both are final.
    ConfigFrame answer = AnswerHeader(request, kStatusAccepted);
    answer[frame::kStatus] = Execute(memory, request, answer);
    StampFrameChecksum(answer);
    return answer;
}

uint8_t CommandProcessor::Execute(KeyboardMemory& memory,
                                  std::span<const uint8_t, kFrameSize> request,
                                  ConfigFrame& answer) {
    if (!IsWellFormed(request))
        return kStatusRefusedFF;
    const uint8_t code = request[frame::kCommand];
    if (code == command::kBegin || code == command::kEnd) {
        // Brackets do not nest: a second begin keeps the state on, and a single end, even without
        // a begin, turns it off.
        m_inConfiguration = code == command::kBegin;
        return kStatusAccepted;
    }
    const auto areaCommand = FindAreaCommand(code);
    if (!areaCommand)
        return kStatusRefusedFF;
    const size_t length = request[frame::kLength];
    // Length is checked before the range, so a length above the data capacity is refused even
    // where the address would fit.
    if (length > kFrameDataSize)
        return kStatusRefusedFE;
    const uint16_t address =
        static_cast<uint16_t>(request[frame::kAddressLow] | (request[frame::kAddressHigh] << 8));
    const auto bytes = AreaBytes(memory, areaCommand->area, address, length);
    if (!bytes)
        return kStatusRefusedFE;
    if (areaCommand->access == Access::Read) {
        // For a read, the bytes after the requested ones stay zero from AnswerHeader.
        std::copy(bytes->begin(), bytes->end(), answer.begin() + frame::kData);
        return kStatusAccepted;
    }
    const auto data = request.subspan(frame::kData, length);
    if (areaCommand->area == Area::Settings) {
        if (!WriteSettings(memory, address, data))
            return kStatusRefusedFE;
    } else {
        std::copy(data.begin(), data.end(), bytes->begin());
        // The flip runs after the copy, so it inverts the byte just written; settings writes never
        // reach it.
        FlipStoredByte(areaCommand->area, address, *bytes);
        if (areaCommand->area == Area::Colours)
            ClearColourPadding(memory);
    }
    if (!m_inConfiguration)
        ++m_writesOutsideBracket;
    return kStatusAccepted;
}

void CommandProcessor::FlipStoredByte(Area area, uint16_t address,
                                      std::span<uint8_t> stored) const {
    // A flip address below the write's start lies outside it; otherwise at is its offset into the
    // write: 8 bytes at 0x100 with the flip at 0x104 invert stored[4], while a flip at 0x108 gives
    // 8 and is left alone.
    if (!m_storedByteFlip || m_storedByteFlip->area != area || m_storedByteFlip->address < address)
        return;
    const size_t at = m_storedByteFlip->address - address;
    if (at < stored.size())
        stored[at] ^= 0xFF;
}

} // namespace tavrik::emu
