/*
 * Builds configuration commands as frames sent through one FrameExchange. It also keeps m_known, a
 * record of bytes believed to be held on the keyboard, so that writes can skip unchanged frames.
 * Successful reads add to m_known and failed reads clear all of it. Writes forget what they send
 * until a read-back check learns it again. ConfirmKnownFrames reads back the frames a coming write
 * would skip, and narrows m_known when the keyboard holds something else. Writes and confirmations
 * run inside the exchange's bracket.
 */
#include "device/device_commands.h"

#include "device/command_frames.h"
#include "device/frame_exchange.h"

#include <algorithm>

namespace tavrik {

namespace {

// The key map blocks sit 512 bytes apart.
inline constexpr uint16_t kKeyMapBlockStride = 512;
// Each key's colour takes three bytes, so key position 10 starts at address 30.
inline constexpr uint16_t kColourBytesPerKey = 3;

// The keyboard needs a moment after the last write before it takes the end of the bracket.
inline constexpr std::chrono::milliseconds kPauseBeforeEnd{10};

// Valid indices run from 0 to kKeyMapBlockCount - 1. Any other index makes the key map calls
// return BadBlockIndex without sending anything.
bool IsBlockIndex(int index) {
    return index >= 0 && index < kKeyMapBlockCount;
}

// A uint8_t position times 3 is at most 765, so it fits in uint16_t.
uint16_t ColourAddress(uint8_t position) {
    return static_cast<uint16_t>(position * kColourBytesPerKey);
}

// Narrows a span's size to the header's one-byte length field.
uint8_t LengthByte(size_t size) {
    return static_cast<uint8_t>(size);
}

// A stretch of adjacent frames, given as its first address and its total byte count.
struct FrameRun {
    uint16_t address = 0;
    size_t length = 0;
};

// The frames a write of `write.bytes` sends, each with the bytes it carries.
std::vector<PlannedWrite> FramesOf(const PlannedWrite& write) {
    std::vector<PlannedWrite> frames;
    // n bytes give ceil(n / kFrameDataSize) frames, each at the write's address plus its offset.
    // The last frame holds the remainder, and an empty write gives no frames.
    for (size_t offset = 0; offset < write.bytes.size(); offset += kFrameDataSize)
        frames.push_back(
            {write.command, static_cast<uint16_t>(write.address + offset),
             write.bytes.subspan(offset, std::min(kFrameDataSize, write.bytes.size() - offset))});
    return frames;
}

// Frames sent one right after the other, as runs that are read back together, in the frames
// they were written in.
std::vector<FrameRun> ConsecutiveRuns(const std::vector<CommandHeader>& sent) {
    std::vector<FrameRun> runs;
    for (const CommandHeader& frame : sent) {
        // A frame joins the last run only when it starts exactly where that run ends. Frames at 0
        // and 32, each of length 32, form one run of 64; a following frame at 96 starts a new run.
        if (!runs.empty() && runs.back().address + runs.back().length == frame.address)
            runs.back().length += frame.length;
        else
            runs.push_back({frame.address, frame.length});
    }
    return runs;
}

} // namespace

// Block 2 starts at address 1024.
uint16_t KeyMapBlockAddress(int index) {
    return static_cast<uint16_t>(index * kKeyMapBlockStride);
}

DeviceCommands::DeviceCommands(FrameExchange& exchange)
    : m_exchange(exchange) {}

DeviceResult DeviceCommands::BeginConfiguration() {
    return SendCommand(m_exchange, {command::kBegin, 0, 0});
}

DeviceResult DeviceCommands::EndConfiguration() {
    m_exchange.Clock().SleepFor(kPauseBeforeEnd);
    return SendCommand(m_exchange, {command::kEnd, 0, 0});
}

DeviceResult DeviceCommands::ReadSettings(DeviceSettings& out) {
    return SendCommand(m_exchange, {command::kReadSettings, LengthByte(out.size()), 0}, {}, out);
}

DeviceResult DeviceCommands::WriteSettings(const DeviceSettings& settings) {
    return SendCommand(m_exchange, {command::kWriteSettings, LengthByte(settings.size()), 0},
                       settings);
}

DeviceResult DeviceCommands::ReadLighting(std::span<uint8_t> out, uint16_t address) {
    return SendCommand(m_exchange, {command::kReadLighting, LengthByte(out.size()), address}, {},
                       out);
}

DeviceResult DeviceCommands::WriteLighting(std::span<const uint8_t> data, uint16_t address) {
    return SendCommand(m_exchange, {command::kWriteLighting, LengthByte(data.size()), address},
                       data);
}

DeviceResult DeviceCommands::ReadKeyMapBlock(int index, KeyMapBlock& out) {
    if (!IsBlockIndex(index))
        return DeviceResult::BadBlockIndex;
    const uint16_t address = KeyMapBlockAddress(index);
    // Remembered stores the block in m_known when the read succeeds and clears m_known when it
    // fails.
    return Remembered(ReadTransfer(m_exchange, command::kReadKeyMap, address, out),
                      command::kReadKeyMap, address, out);
}

DeviceResult DeviceCommands::WriteKeyMapBlock(int index, const KeyMapBlock& block) {
    if (!IsBlockIndex(index))
        return DeviceResult::BadBlockIndex;
    return WriteChangedFrames(command::kWriteKeyMap, KeyMapBlockAddress(index), block);
}

DeviceResult DeviceCommands::ReadMacroMemory(std::span<uint8_t> out) {
    return Remembered(ReadTransfer(m_exchange, command::kReadMacroMemory, 0, out),
                      command::kReadMacroMemory, 0, out);
}

DeviceResult DeviceCommands::WriteMacroMemory(std::span<const uint8_t> image, uint16_t address) {
    return WriteChangedFrames(command::kWriteMacroMemory, address, image);
}

DeviceResult DeviceCommands::ReadDefaultLayout(KeyMapBlock& out) {
    // This read does not go through Remembered, so the default layout neither enters nor clears
    // m_known.
    return ReadTransfer(m_exchange, command::kReadDefaultLayout, 0, out);
}

DeviceResult DeviceCommands::ReadKeyColours(uint8_t position, std::span<uint8_t> out) {
    const uint16_t address = ColourAddress(position);
    return Remembered(
        SendCommand(m_exchange, {command::kReadColours, LengthByte(out.size()), address}, {}, out),
        command::kReadColours, address, out);
}

DeviceResult DeviceCommands::WriteKeyColours(uint8_t position, std::span<const uint8_t> data) {
    // Colour data longer than one frame is refused with BadBlockIndex before anything is sent.
    if (data.size() > kFrameDataSize)
        return DeviceResult::BadBlockIndex;
    return WriteChangedFrames(command::kWriteColours, ColourAddress(position), data);
}

bool DeviceCommands::KnownToHold(uint8_t writeCommand, uint16_t address,
                                 std::span<const uint8_t> bytes) const {
    // With m_writeEveryFrame set, nothing counts as known, so every frame is written. m_known is
    // keyed by the command that reads the bytes, so the lookup uses the read command that matches
    // the write.
    return !m_writeEveryFrame && m_known.Holds(ReadBackCommandFor(writeCommand), address, bytes);
}

DeviceResult DeviceCommands::ConfirmKnownFrames(std::span<const PlannedWrite> writes) {
    // When every frame is written anyway, no frame would be skipped, so there is nothing to
    // confirm.
    if (m_writeEveryFrame)
        return DeviceResult::Done;
    return m_exchange.RunBracketed([&] {
        std::vector<PlannedWrite> confirmed;
        for (const PlannedWrite& write : writes) {
            for (const PlannedWrite& frame : FramesOf(write)) {
                if (!KnownToHold(frame.command, frame.address, frame.bytes))
                    continue; // believed to differ: it is written anyway, reading it first is waste
                // A frame holds at most kFrameDataSize bytes, so this buffer always fits; held is
                // cut to the frame's length.
                std::array<uint8_t, kFrameDataSize> buffer{};
                const std::span<uint8_t> held = std::span(buffer).first(frame.bytes.size());
                const uint8_t read = ReadBackCommandFor(frame.command);
                const DeviceResult result = Remembered(
                    ReadTransfer(m_exchange, read, frame.address, held), read, frame.address, held);
                // A failed read ends the confirmation with that result; Remembered has already
                // cleared m_known.
                if (result != DeviceResult::Done)
                    return result;
                if (!std::ranges::equal(held, frame.bytes)) {
                    // Believed wrongly: whatever wrote it did not take turns, and may have written
                    // anywhere. Reading on would cost three frames for each frame it changed.
                    confirmed.push_back({frame.command, frame.address, held});
                    KeepOnly(confirmed);
                    return DeviceResult::Done;
                }
                confirmed.push_back(frame);
            }
        }
        return DeviceResult::Done;
    });
}

// Replaces m_known with exactly these frames, each filed under its read-back command.
void DeviceCommands::KeepOnly(std::span<const PlannedWrite> sure) {
    m_known.ForgetAll();
    for (const PlannedWrite& frame : sure)
        m_known.Learn(ReadBackCommandFor(frame.command), frame.address, frame.bytes);
}

DeviceResult DeviceCommands::WriteChangedFrames(uint8_t command, uint16_t address,
                                                std::span<const uint8_t> bytes) {
    return m_exchange.RunBracketed([&] {
        std::vector<CommandHeader> sent;
        // Called for each frame WriteTransfer could send; returning false skips that frame. Frames
        // known to hold their data are skipped. The rest are forgotten and recorded in sent, in
        // order.
        const FrameChoice sendChanged = [&](const CommandHeader& frame,
                                            std::span<const uint8_t> data) {
            if (KnownToHold(command, frame.address, data))
                return false;
            // Not known again until it has been read back.
            m_known.Forget(ReadBackCommandFor(command), frame.address, frame.length);
            sent.push_back(frame);
            return true;
        };
        DeviceResult result = WriteTransfer(m_exchange, command, address, bytes, sendChanged);
        if (result == DeviceResult::Done)
            result = CheckSentFrames(command, address, bytes, sent);
        // A keyboard that refused part of a write, or stored something else, may hold anything.
        if (result != DeviceResult::Done)
            m_known.ForgetAll();
        return result;
    });
}

DeviceResult DeviceCommands::CheckSentFrames(uint8_t command, uint16_t address,
                                             std::span<const uint8_t> bytes,
                                             const std::vector<CommandHeader>& sent) {
    // With checks off, sent frames stay forgotten, so later writes send them again.
    if (!m_checkWrites)
        return DeviceResult::Done;
    DeviceResult result = DeviceResult::Done;
    for (const FrameRun& frames : ConsecutiveRuns(sent)) {
        // A run's offset into bytes is its address minus the write's start. For example, a write
        // at 512 whose run starts at 544 checks bytes from offset 32 onward.
        const std::span<const uint8_t> run = bytes.subspan(frames.address - address, frames.length);
        const DeviceResult checked =
            CheckWrittenBytes(m_exchange, command, frames.address, run, m_differingFrames);
        if (checked == DeviceResult::Done)
            m_known.Learn(ReadBackCommandFor(command), frames.address, run);
        else if (checked == DeviceResult::DiffersAfterWrite)
            result = checked; // the other runs are still checked, to name every differing frame
        else
            return checked;
    }
    return result;
}

DeviceResult DeviceCommands::Remembered(DeviceResult read, uint8_t command, uint16_t address,
                                        std::span<const uint8_t> bytes) {
    if (read == DeviceResult::Done)
        m_known.Learn(command, address, bytes);
    else // a keyboard that fails a read may not hold what was read from it before either
        m_known.ForgetAll();
    return read;
}

} // namespace tavrik
