// Frames and time of downloads to the emulated keyboard at a 1 ms USB report interval, each
// written whole and then only the frames the keyboard is not known to hold: a one-key remap, a
// one-action macro edit, a backup loaded that is one key apart from the keyboard and a whole new
// profile. Every write is read back, as the program does; a whole configuration (the last two)
// reads again the frames it believes the keyboard holds already, and those reads are counted too.
// Goals: a one-key remap in at most 4 frames plus the pause before the end of the bracket; a
// backup one key apart in at most 105 frames (every frame read once, the changed one written);
// a whole new profile in no more frames than writing it whole.

#include "bench/support/answer_delivery.h"
#include "bench/support/full_profile.h"
#include "device/default_layout.h"
#include "device/frame_exchange.h"
#include "macro/macro_download.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace tavrik;
using Clock = std::chrono::steady_clock;

constexpr auto kReportInterval = std::chrono::microseconds(1000);
constexpr int kRuns = 3;

struct Profile {
    KeyFunctionLayers layers{};
    std::vector<MacroRecord> macros;
};

struct Scenario {
    const char* name;
    Profile before; // what the keyboard holds, read as it arrives
    Profile after;  // what is downloaded
    DownloadTarget target;
    int frameGoal; // at most this many frames changed only; 0: no more than the whole write
};

struct Measured {
    int frames = 0;
    std::chrono::duration<double, std::milli> time{};
};

// The emulated keyboard and the program's command set on it.
class Bench {
public:
    Bench() {
        m_keyboard.SetReportInterval(kReportInterval);
        m_commands.CheckWrites(true);
    }
    ~Bench() {
        m_delivery.reset();
        m_keyboard.WaitDelivered();
    }

    size_t MacroMemory() { return bench::MacroMemoryBytes(m_keyboard); }

    // The best of kRuns downloads of the scenario, each onto a keyboard holding `before`.
    std::optional<Measured> Best(const Scenario& scenario, bool everyFrame) {
        std::optional<Measured> best;
        for (int run = 0; run < kRuns; ++run) {
            if (!Arrive(scenario.before))
                return std::nullopt;
            m_commands.WriteEveryFrame(everyFrame);
            const int framesBefore = m_keyboard.FramesReceived();
            const auto start = Clock::now();
            const DownloadResult result = DownloadToKeyboard(
                m_commands, {.layers = scenario.after.layers, .macros = scenario.after.macros},
                {.defaultLayout = kDefaultLayout, .macroCapacity = MacroMemory()}, scenario.target,
                {});
            const Measured measured{m_keyboard.FramesReceived() - framesBefore,
                                    Clock::now() - start};
            if (!result.everyFrameWritten)
                return std::nullopt;
            if (!best || measured.time < best->time)
                best = measured;
        }
        return best;
    }

private:
    // The keyboard holds `profile` and nothing of earlier runs, and the program has read it, as
    // when a keyboard arrives.
    bool Arrive(const Profile& profile) {
        m_keyboard.WithFirmware([](emu::KeyboardFirmware& firmware) {
            std::ranges::fill(firmware.Memory().macroMemory, 0);
        });
        if (!bench::StoreOnKeyboard(m_keyboard, profile.layers, profile.macros))
            return false;
        m_commands.ForgetKeyboardMemory();
        bool read = true;
        for (int block = 0; block < kKeyMapBlockCount; ++block) {
            KeyMapBlock keyMap{};
            read = read && m_commands.ReadKeyMapBlock(block, keyMap) == DeviceResult::Done;
        }
        std::vector<uint8_t> macroMemory(MacroMemory());
        return read && m_commands.ReadMacroMemory(macroMemory) == DeviceResult::Done;
    }

    EmulatedHidBridge m_keyboard;
    FrameExchange m_exchange{m_keyboard};
    std::optional<bench::AnswerDelivery> m_delivery{std::in_place, m_keyboard, m_exchange};
    DeviceCommands m_commands{m_exchange};
};

Profile FullProfile(size_t macroMemory) {
    Profile profile;
    profile.macros = bench::MacrosFilling(macroMemory);
    bench::AssignEveryKey(profile.layers, profile.macros.size());
    return profile;
}

std::vector<Scenario> Scenarios(size_t macroMemory) {
    const Profile full = FullProfile(macroMemory);
    Profile remapped = full;
    remapped.layers[0][0x20] = {.type = KeyFunctionType::Disabled};
    Profile edited = full;
    edited.macros[0].actions[3].delayMs += 100;
    return {{"one-key remap", full, remapped, DownloadTarget::ActiveProfile(0), 4},
            {"one-action macro edit", full, edited, DownloadTarget::ActiveProfile(0), 0},
            {"backup one key apart", full, remapped, DownloadTarget::AllProfiles(), 105},
            {"whole new profile", Profile{}, full, DownloadTarget::AllProfiles(), 0}};
}

} // namespace

int main() {
    Bench bench;
    std::printf("download_frames_bench: at a %lld us report interval, every write read back, "
                "best of %d\n",
                static_cast<long long>(kReportInterval.count()), kRuns);
    bool met = true;
    for (const Scenario& scenario : Scenarios(bench.MacroMemory())) {
        const std::optional<Measured> whole = bench.Best(scenario, true);
        const std::optional<Measured> changed = bench.Best(scenario, false);
        if (!whole || !changed) {
            std::fprintf(stderr, "download_frames_bench: a download failed\n");
            return 1;
        }
        const int goal = scenario.frameGoal > 0 ? scenario.frameGoal : whole->frames;
        met = met && changed->frames <= goal;
        std::printf("%-22s whole %4d frames %7.1f ms   changed only %4d frames %7.1f ms   "
                    "frame ratio %.3f  time ratio %.3f   goal <= %d frames: %s\n",
                    scenario.name, whole->frames, whole->time.count(), changed->frames,
                    changed->time.count(), static_cast<double>(changed->frames) / whole->frames,
                    changed->time.count() / whole->time.count(), goal,
                    changed->frames <= goal ? "met" : "NOT met");
    }
    std::printf("goals %s (a one-key remap also waits the 10 ms pause before the end)\n",
                met ? "met" : "NOT met");
    return 0;
}
