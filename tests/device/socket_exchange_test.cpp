// The same exchanges as on the in-process keyboard, with the keyboard served by the emulator on a
// UNIX socket and reached through `--device emu:PATH`.
#include "device/active_profile.h"
#include "device/lighting_readout.h"
#include "emulator/emulator_server.h"
#include "keyboard_rig.h"
#include "transport/backend_selection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace tavrik {
namespace {

using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The emulated keyboard served by a thread of the test in a private folder.
class ServedKeyboard {
public:
    // Builds a fresh folder, listens on its kbd.sock and runs the server on a thread of its own; a
    // failure is only an EXPECT here, so the test goes on and the later ASSERTs on ChooseDevice or
    // OpenBridge stop it.
    ServedKeyboard() {
        // mkdtemp overwrites the six X's in place, so the name must be a writable array rather
        // than a pointer to a literal.
        char folder[] = "/tmp/tavrik-device-test-XXXXXX";
        EXPECT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
        std::string error;
        // Listen runs before the thread starts, so the socket is accepting clients by the time the
        // constructor returns.
        EXPECT_TRUE(m_server.Listen(Path(), &error)) << error;
        m_thread = std::thread([this] { m_server.Run(); });
    }
    // Stop makes Run return so the join cannot hang; the folder, socket included, is removed only
    // after the server thread has ended.
    ~ServedKeyboard() {
        m_server.Stop();
        m_thread.join();
        std::filesystem::remove_all(m_folder);
    }
    std::string Path() const { return m_folder + "/kbd.sock"; }

    EmulatedHidBridge keyboard;

private:
    std::string m_folder;
    // Declared after keyboard, so the server is built on a keyboard that already exists; every
    // control command is answered with a default ControlOutcome.
    emu::EmulatorServer m_server{keyboard, [](const auto&) { return emu::ControlOutcome{}; }};
    std::thread m_thread;
};

// The device link on the client side, wired as the program wires it.
struct ClientLink {
    // The standing ctrl read is issued in the body, after every member, delivery included, has
    // been initialized; exchange sends through log, so each frame it writes is recorded.
    explicit ClientLink(HidBridge& bridge)
        : log(bridge) {
        readId = test::IssueCtrlRead(bridge, delivery);
    }
    test::FrameLogBridge log;
    FrameExchange exchange{log};
    DeviceCommands commands{exchange};
    UnitCallback delivery = test::AnswerDelivery(exchange);
    uint32_t readId = 0;

    // Collects the length byte of every logged frame, in the order the frames were sent.
    std::vector<uint8_t> Lengths() const {
        std::vector<uint8_t> lengths;
        for (const ConfigFrame& f : log.Frames())
            lengths.push_back(f[frame::kLength]);
        return lengths;
    }
};

TEST(SocketExchange, SameExchangesOverTheEmulatorSocket) {
    ServedKeyboard served;
    std::string error;
    // The "emu:" prefix picks the socket backend; on failure the result is empty and error says
    // why.
    const auto choice = ChooseDevice("emu:" + served.Path(), nullptr, &error);
    ASSERT_TRUE(choice) << error;
    auto bridge = OpenBridge(*choice, &error);
    ASSERT_NE(bridge, nullptr) << error;
    ClientLink link(*bridge);

    {
        SCOPED_TRACE("bare begin");
        EXPECT_EQ(link.commands.BeginConfiguration(), DeviceResult::Done);
        ASSERT_EQ(link.log.Frames().size(), 1u);
        EXPECT_EQ(link.log.Frames()[0][frame::kChecksumLow], 1);
        EXPECT_EQ(link.log.Frames()[0][frame::kChecksumHigh], 0);
    }
    {
        SCOPED_TRACE("wrong echo, then the answer");
        link.log.Clear();
        // One wrong echo makes the command send again, so two frames are logged and the result is
        // still Done.
        served.keyboard.SetFault(emu::Fault::WrongEcho, 1);
        EXPECT_EQ(link.commands.BeginConfiguration(), DeviceResult::Done);
        EXPECT_EQ(link.log.Frames().size(), 2u);
    }
    {
        SCOPED_TRACE("three refusals");
        served.keyboard.SetFault(emu::Fault::RefuseFE, 3);
        EXPECT_EQ(link.commands.BeginConfiguration(), DeviceResult::RefusedFE);
    }
    {
        SCOPED_TRACE("480 bytes, and a failure in the fifth frame");
        link.log.Clear();
        const KeyMapBlock block = [] {
            KeyMapBlock b{};
            b.fill(0x3C);
            return b;
        }();
        EXPECT_EQ(link.commands.WriteKeyMapBlock(2, block), DeviceResult::Done);
        // 480 bytes go out as eight 56-byte frames and a last one of 32: 8 × 56 = 448, and 448 +
        // 32 = 480.
        EXPECT_THAT(link.Lengths(), ElementsAre(56, 56, 56, 56, 56, 56, 56, 56, 32));
        link.log.Clear();
        link.log.BeforeFrame([&](const ConfigFrame&) {
            if (link.log.Frames().size() == 5)
                served.keyboard.SetFault(emu::Fault::RefuseFF, 3);
        });
        // The 0xEE fill marks bytes the failed read never wrote.
        KeyMapBlock read{};
        read.fill(0xEE);
        EXPECT_EQ(link.commands.ReadKeyMapBlock(2, read), DeviceResult::RefusedFF);
        // Four 56-byte frames (224 bytes) arrived before the refusals began; those bytes are kept
        // even though the read fails, and the bytes after them are left untouched.
        EXPECT_THAT(std::span(read).first(224), Each(0x3C));
        EXPECT_THAT(std::span(read).subspan(224), Each(0xEE));
        // Removes the hook so that later sections do not set faults again.
        link.log.BeforeFrame({});
    }
    {
        SCOPED_TRACE("block index 3");
        link.log.Clear();
        KeyMapBlock block{};
        // Index 3 is rejected before anything is sent, as the empty log shows.
        EXPECT_EQ(link.commands.ReadKeyMapBlock(3, block), DeviceResult::BadBlockIndex);
        EXPECT_THAT(link.log.Frames(), IsEmpty());
    }
    {
        SCOPED_TRACE("refused settings write");
        KeyboardFacts facts;
        link.log.BeforeFrame([&](const ConfigFrame& f) {
            // The fault is set only when a command-4 frame is about to go out, so only that write
            // is refused.
            if (f[frame::kCommand] == 4)
                served.keyboard.SetFault(emu::Fault::RefuseFE, 1);
        });
        EXPECT_EQ(SetActiveProfileIndex(link.commands, facts, 1), DeviceResult::RefusedFE);
        // A refused write leaves the active profile unknown rather than recording the value that
        // was asked for.
        EXPECT_EQ(facts.ActiveProfile(), kUnknownProfile);
        link.log.BeforeFrame({});
    }
    {
        SCOPED_TRACE("lighting read with a failing settings read");
        link.log.Clear();
        served.keyboard.SetFault(emu::Fault::RefuseFF, 3);
        LightingReadout readout;
        EXPECT_EQ(ReadLightingAreas(link.commands, true, readout), DeviceResult::RefusedFF);
        // Three refused tries of command 3 end the read; nothing after the failing settings read
        // is sent.
        EXPECT_EQ(link.log.Commands(), (std::vector<uint8_t>{3, 3, 3}));
    }
    {
        SCOPED_TRACE("three time-outs");
        served.keyboard.SetFault(emu::Fault::Silent, 3);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(link.commands.BeginConfiguration(), DeviceResult::NoAnswer);
        // These waits use the real clock, so three unanswered tries take nearly three seconds;
        // 2900ms leaves a small margin.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 2900ms);
    }
    {
        SCOPED_TRACE("no keyboard");
        served.keyboard.Unplug();
        link.log.Clear();
        EXPECT_EQ(link.commands.BeginConfiguration(), DeviceResult::NoKeyboard);
        EXPECT_THAT(link.log.Frames(), IsEmpty());
    }
    // Removes the standing read first, so nothing more is delivered to link.delivery.
    bridge->DeleteRequestFromUnitId(link.readId);
    bridge.reset(); // its delivery thread ends before the link's callback goes away
}

} // namespace
} // namespace tavrik
