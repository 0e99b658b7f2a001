/*
 * Tests the emulator served over a UNIX socket. A ServedKeyboard runs an EmulatorServer for an
 * EmulatedHidBridge on a test thread, and SocketHidBridge clients connect to it. Each client's
 * standing reads go through BridgeListeners, which record every notification together with the
 * thread that delivered it. The tests check that keyboard events reach every client, that argument
 * checks are enforced, that a server going away looks like an unplugged keyboard, and that deleted
 * reads stop hearing events. They also check how a server claims its socket path: it refuses a
 * live one, replaces a stale one and drops a client that speaks nonsense.
 */
#include "bridge_listener.h"
#include "emulator/control_commands.h"
#include "emulator/emulated_hid_bridge.h"
#include "emulator/emulator_server.h"
#include "emulator/socket_hid_bridge.h"
#include "emulator/socket_io.h"
#include "frame_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tavrik::emu {
namespace {

using test::BridgeListener;
using test::Count;
using test::Request;
using test::Write;

// Cast once so they compare directly with Delivered::kind.
constexpr auto kReportKind = static_cast<uint32_t>(NotificationKind::ReportReceived);
constexpr auto kCountKind = static_cast<uint32_t>(NotificationKind::CountChanged);

// A private folder for sockets and files, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/tavrik-emu-test-XXXXXX";
        EXPECT_NE(::mkdtemp(name), nullptr);
        m_path = name;
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// One emulated keyboard served on a socket by a thread of the test.
class ServedKeyboard {
public:
    // Members are built in declaration order: m_folder before m_path, which is derived from it,
    // and m_bridge before m_control and m_server, which use it.
    ServedKeyboard()
        : m_path(m_folder.File("kbd.sock"))
        , m_control(m_bridge) {
        std::string error;
        EXPECT_TRUE(m_server.Listen(m_path, &error)) << error;
        m_thread = std::thread([this] { m_server.Run(); });
    }
    ~ServedKeyboard() { Stop(); }

    // The joinable check makes Stop safe to call twice, once by a test and again by the
    // destructor; joining an already joined thread would throw.
    void Stop() {
        if (!m_thread.joinable())
            return;
        m_server.Stop();
        m_thread.join();
    }

    // Returns null when the connection fails; the EXPECT records the error, but each caller must
    // still check the pointer.
    std::unique_ptr<SocketHidBridge> Connect() {
        std::string error;
        auto client = SocketHidBridge::Connect(m_path, &error);
        EXPECT_NE(client, nullptr) << error;
        return client;
    }

    const std::string& Path() const { return m_path; }
    EmulatedHidBridge& Bridge() { return m_bridge; }

private:
    TempFolder m_folder;
    std::string m_path;
    EmulatedHidBridge m_bridge;
    ControlCommands m_control;
    EmulatorServer m_server{
        m_bridge, [this](const std::vector<std::string>& args) { return m_control.Run(args); }};
    std::thread m_thread;
};

TEST(SocketBridge, EveryClientWithAStandingReadHearsTheKeyboard) {
    // Declared before the keyboard, so these listeners outlive both clients and their delivery
    // threads.
    BridgeListener guiCtrl, guiCons, cliCtrl, cliCons;
    ServedKeyboard keyboard;
    auto gui = keyboard.Connect();
    auto cli = keyboard.Connect();
    ASSERT_TRUE(gui && cli);
    guiCtrl.Listen(*gui, kCtrlUnit, UnitTag::Ctrl);
    guiCons.Listen(*gui, kConsUnit, UnitTag::Cons);
    cliCtrl.Listen(*cli, kCtrlUnit, UnitTag::Ctrl);
    cliCons.Listen(*cli, kConsUnit, UnitTag::Cons);
    EXPECT_EQ(Count(*gui), 1);

    // The 64 is the size of the frame written; the keyboard's answer to one client reaches the
    // standing ctrl reads of both clients.
    EXPECT_EQ(Write(*cli, Request(3, 28)), 64);
    for (BridgeListener* ctrl : {&guiCtrl, &cliCtrl}) {
        ctrl->WaitFor(1);
        const auto delivered = ctrl->Take();
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].kind, kReportKind);
        EXPECT_EQ(delivered[0].tag, static_cast<uint32_t>(UnitTag::Ctrl));
        EXPECT_EQ(delivered[0].report.size(), 64u);
        EXPECT_EQ(delivered[0].report[frame::kCommand], 3);
        // Delivery happens on a bridge thread, never on the thread that wrote.
        EXPECT_NE(delivered[0].thread, std::this_thread::get_id());
    }

    // A control command raises a cons-unit event that every client hears, not only the one that
    // sent it.
    const auto reply = cli->Control({"bank"});
    ASSERT_TRUE(reply && reply->ok);
    for (BridgeListener* cons : {&guiCons, &cliCons}) {
        cons->WaitFor(1);
        const auto delivered = cons->Take();
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].report, (std::vector<uint8_t>{0xFF, 0x02}));
    }

    // Unplugging through one client is seen by the other: its count drops to 0 and its writes send
    // nothing.
    ASSERT_TRUE(gui->Control({"unplug"}));
    guiCtrl.WaitFor(1);
    EXPECT_EQ(guiCtrl.Take().at(0).lengthOrCount, 0u);
    EXPECT_EQ(Count(*cli), 0);
    EXPECT_EQ(Write(*cli, Request(3, 28)), 0);
}

TEST(SocketBridge, RefusesAWrongCheckAndForwardsStatusWrites) {
    ServedKeyboard keyboard;
    auto client = keyboard.Connect();
    ASSERT_TRUE(client);
    const ConfigFrame frame = Request(3, 28);
    // The check was computed over an empty frame, so it does not match the frame being written,
    // and the write is refused.
    EXPECT_EQ(client->RequestWriteOne(kCtrlUnit, frame, ArgumentCheck(kCtrlUnit, nullptr, 0, {})),
              kArgumentCheckRefused);
    const std::array<uint8_t, 2> status{0x05, 0x03};
    uint32_t id = 0;
    // A status write to the LED unit goes to the emulator's LED record; it is not counted as a
    // received frame.
    EXPECT_EQ(client->RequestStatusWrite(kLedUnit, nullptr, UnitTag::Led, status,
                                         ArgumentCheck(kLedUnit, nullptr, 0x004C4544, status), &id),
              1);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(keyboard.Bridge().FramesReceived(), 0);
    EXPECT_EQ(keyboard.Bridge().LedStatusWrites(), (std::vector<std::array<uint8_t, 2>>{status}));
}

TEST(SocketBridge, ServerGoingAwayLooksLikeAnUnpluggedKeyboard) {
    BridgeListener ctrl;
    ServedKeyboard keyboard;
    auto client = keyboard.Connect();
    ASSERT_TRUE(client);
    const uint32_t id = ctrl.Listen(*client, kCtrlUnit, UnitTag::Ctrl);
    EXPECT_NE(id, 0u);
    // After Stop, the client gets a count change of 0, and later calls act as they would with no
    // keyboard.
    keyboard.Stop();
    ctrl.WaitFor(1);
    const auto delivered = ctrl.Take();
    EXPECT_EQ(delivered.at(0).kind, kCountKind);
    EXPECT_EQ(delivered.at(0).lengthOrCount, 0u);
    EXPECT_EQ(Count(*client), 0);
    EXPECT_EQ(Write(*client, Request(3, 28)), 0);
}

TEST(SocketBridge, DeletedReadHearsNothingMore) {
    BridgeListener first, second;
    ServedKeyboard keyboard;
    auto client = keyboard.Connect();
    ASSERT_TRUE(client);
    const uint32_t firstId = first.Listen(*client, kConsUnit, UnitTag::Cons);
    second.Listen(*client, kConsUnit, UnitTag::Cons);
    EXPECT_EQ(client->DeleteRequestFromUnitId(firstId), 1);
    // The second delete of the same id finds nothing and returns 0.
    EXPECT_EQ(client->DeleteRequestFromUnitId(firstId), 0);
    client->Control({"lighting-changed"});
    second.WaitFor(1);
    EXPECT_EQ(second.Take().at(0).report, (std::vector<uint8_t>{0x01, 0x04}));
    client->Control({"bank"});
    second.WaitFor(1); // the first read would have heard both events by now
    EXPECT_TRUE(first.Take().empty());
}

TEST(SocketServer, RefusesASecondServerAndReplacesAStaleSocket) {
    ServedKeyboard keyboard;
    TempFolder folder;
    EmulatedHidBridge other;
    std::string error;
    {
        EmulatorServer second(other, {});
        // A path where a live server is listening is refused, and the error says so.
        EXPECT_FALSE(second.Listen(keyboard.Path(), &error));
        EXPECT_NE(error.find("already serves"), std::string::npos) << error;
    }
    const std::string own = folder.File("own.sock");
    {
        EmulatorServer ending(other, {});
        ASSERT_TRUE(ending.Listen(own, &error));
    }
    EXPECT_NE(::access(own.c_str(), F_OK), 0); // an ending server removes its socket file

    const std::string stale = folder.File("stale.sock");
    {
        EmulatorServer crashed(other, {});
        ASSERT_TRUE(crashed.Listen(stale, &error));
        ::link(stale.c_str(), (stale + ".kept").c_str()); // the file outlives its server
    }
    ::rename((stale + ".kept").c_str(), stale.c_str());
    EmulatorServer replacement(other, {});
    EXPECT_TRUE(replacement.Listen(stale, &error)) << error;

    const std::string plainFile = folder.File("plain");
    std::ofstream(plainFile) << "not a socket";
    // A path that holds a plain file is not replaced: Listen fails and the file's content is left
    // unchanged.
    EmulatorServer refused(other, {});
    EXPECT_FALSE(refused.Listen(plainFile, &error));
    std::ifstream kept(plainFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a socket");
}

// A server binds beside its path and renames the socket into place once it listens, so the path
// never names a socket that refuses a client. What a server that died in between left under the
// binding name does not stand in the next one's way, and a listening server leaves only its path.
TEST(SocketServer, ThePathAppearsListeningAndALeftBindingNameIsNoObstacle) {
    TempFolder folder;
    EmulatedHidBridge keyboard;
    const std::string path = folder.File("keyboard.sock");
    const std::string bindingName = path + "~";
    // Stands in for a server that died between bind and listen, leaving a socket file under the
    // binding name.
    const int died = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy includes the terminating null, so sun_path ends as a C string.
    std::memcpy(address.sun_path, bindingName.c_str(), bindingName.size() + 1);
    ASSERT_EQ(::bind(died, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(died); // bound, never listened: the socket file stays behind

    EmulatorServer server(keyboard, {});
    std::string error;
    ASSERT_TRUE(server.Listen(path, &error)) << error;
    // Once listening, the binding name is gone and only the path remains.
    EXPECT_NE(::access(bindingName.c_str(), F_OK), 0);
    const int client = ConnectUnixSocket(path, &error);
    EXPECT_GE(client, 0) << error;
    ::close(client);
}

TEST(SocketServer, ClientSpeakingNonsenseIsDroppedAndOthersCarryOn) {
    ServedKeyboard keyboard;
    std::string error;
    const int fd = ConnectUnixSocket(keyboard.Path(), &error);
    ASSERT_GE(fd, 0) << error;
    // Bytes the server cannot read as a request; it hangs up on this client, which recv sees as
    // end of stream.
    const uint8_t garbage[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    EXPECT_TRUE(SendAll(fd, garbage));
    uint8_t byte = 0;
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0); // the server hangs up
    ::close(fd);
    // A client that connects afterwards is still served and sees the one keyboard.
    auto client = keyboard.Connect();
    ASSERT_TRUE(client);
    EXPECT_EQ(Count(*client), 1);
}

} // namespace
} // namespace tavrik::emu
