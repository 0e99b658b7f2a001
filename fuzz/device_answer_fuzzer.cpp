// Feeds arbitrary answers to the command set: each frame written is answered with the next
// chunk of the input (a length byte, then up to that many bytes); when the input runs out the
// keyboard falls silent. Time does not pass: waits end at once.
#include "device/active_profile.h"
#include "device/device_commands.h"
#include "device/frame_exchange.h"
#include "device/keyboard_readout.h"
#include "device/lighting_readout.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace tavrik;

// Sleeps return at once, and a wait checks its condition once and reports it without blocking. An
// answer not yet delivered therefore ends the wait straight away.
class InstantClock final : public DeviceClock {
public:
    void SleepFor(std::chrono::milliseconds) override {}
    bool WaitFor(std::unique_lock<std::mutex>&, std::condition_variable&, std::chrono::milliseconds,
                 const std::function<bool()>& ready) override {
        return ready();
    }
};

// Device count, reads, deletions and status writes all report 1. Each plain write hands the next
// chunk of input to the exchange before the write returns.
class FuzzedKeyboard final : public HidBridge {
public:
    explicit FuzzedKeyboard(std::span<const uint8_t> input)
        : m_input(input) {}
    // Set by LLVMFuzzerTestOneInput just after the exchange is built. The exchange needs the
    // bridge to exist first, so this cannot be a constructor argument.
    FrameExchange* exchange = nullptr;

    int32_t RequestGetDeviceCount(const UnitDescriptor&, uint32_t) override { return 1; }
    int32_t RequestAsyncRead(const UnitDescriptor&, const UnitCallback*, UnitTag, uint32_t,
                             uint32_t*) override {
        return 1;
    }
    int32_t DeleteRequestFromUnitId(uint32_t) override { return 1; }
    int32_t RequestWriteOne(const UnitDescriptor&, std::span<const uint8_t> report,
                            uint32_t) override {
        if (!m_input.empty()) {
            // The length byte is clamped to what is left. For input {5, 0xAA, 0xBB}, size minus
            // one is 2, so min(5, 2) gives a 2-byte answer {0xAA, 0xBB}, and subspan(3) leaves the
            // input empty.
            const size_t length = std::min<size_t>(m_input[0], m_input.size() - 1);
            const auto answer = m_input.subspan(1, length);
            m_input = m_input.subspan(1 + length);
            // The answer is delivered inside the write call, so it is already there when the
            // exchange goes on to wait for it.
            exchange->DeliverAnswer(answer.data(), answer.size());
        }
        // Reports the whole report as written, whatever answer was given.
        return static_cast<int32_t>(report.size());
    }
    int32_t RequestStatusWrite(const UnitDescriptor&, const UnitCallback*, UnitTag,
                               std::span<const uint8_t>, uint32_t, uint32_t*) override {
        return 1;
    }

private:
    std::span<const uint8_t> m_input;
};

} // namespace

// The readouts run in order. The active profile read fills facts, lighting is read next, and the
// key maps and macros are then read using those facts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedKeyboard keyboard({data, size});
    InstantClock clock;
    FrameExchange exchange(keyboard, clock);
    keyboard.exchange = &exchange;
    DeviceCommands commands(exchange);
    KeyboardFacts facts;
    GetActiveProfileIndex(commands, facts);
    LightingReadout lighting;
    ReadLightingAreas(commands, true, lighting);
    KeyMapsAndMacros contents;
    ReadKeyMapsAndMacros(commands, facts, contents);
    // Traps on purpose, so the fuzzer records an input that yields a macro image longer than
    // kLargestMacroMemory.
    if (contents.macroImage.size() > static_cast<size_t>(kLargestMacroMemory))
        __builtin_trap();
    return 0;
}
