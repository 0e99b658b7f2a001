/*
 * Connects to an emulator server over a Unix socket and greets it, then a reader thread receives
 * everything the server sends. Calls are serialised by m_callMutex: the caller sends one request
 * and waits on a condition variable until the reader stores the reply. Notifications are posted to
 * the delivery thread, which routes them by request id through the registry. A standing read is
 * registered by the reader when its reply arrives. When the stream ends or a notification cannot
 * be decoded, the reader disconnects: waiting callers wake, and unless the bridge is closing,
 * every registered read is told the count is 0.
 */
#include "emulator/socket_hid_bridge.h"

#include "emulator/socket_io.h"

#include <chrono>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrik {

namespace emu {

namespace {

// The server answers every call at once (a configuration frame's answer comes later, as a
// notification); a reply this late means the server hangs, and the connection is given up.
constexpr auto kReplyTimeout = std::chrono::seconds(10);
// A 5-second receive timeout makes a silent socket fail the greeting instead of blocking. It is
// reset to none afterwards because the reader thread waits without limit.
constexpr timeval kHandshakeTimeout{5, 0};
constexpr timeval kNoTimeout{0, 0};
constexpr UnitDescriptor kKeyboardUnits[] = {kLedUnit, kConsUnit, kCtrlUnit};

bool Greet(int fd, std::string* error) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kHandshakeTimeout, sizeof kHandshakeTimeout);
    wire::MessageReader reader;
    const bool sent = SendAll(fd, wire::EncodeHello({}));
    // The reply is read only when the hello was sent.
    const auto reply = sent ? ReceiveMessage(fd, reader) : std::nullopt;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kNoTimeout, sizeof kNoTimeout);
    // Only a HelloReply with a decodable word counts. Anything else reads as "not an emulator".
    const auto version = reply && reply->type == wire::Type::HelloReply
                             ? wire::DecodeWord(reply->body)
                             : std::nullopt;
    if (!version) {
        *error = "the socket does not answer as a keyboard emulator";
        return false;
    }
    // A version mismatch reports both versions.
    if (*version != wire::kVersion) {
        *error = "the emulator speaks protocol version " + std::to_string(*version) +
                 ", this program version " + std::to_string(wire::kVersion);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SocketHidBridge> SocketHidBridge::Connect(const std::string& path,
                                                          std::string* error) {
    const int fd = ConnectUnixSocket(path, error);
    if (fd < 0)
        return nullptr;
    if (!Greet(fd, error)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SocketHidBridge>(new SocketHidBridge(fd, path));
}

SocketHidBridge::SocketHidBridge(int fd, std::string path)
    : m_fd(fd)
    , m_path(std::move(path))
    , m_reader([this] { ReadReplies(); }) {}

SocketHidBridge::~SocketHidBridge() {
    // Set before the shutdown so that the reader's Disconnect skips the count-0 notifications.
    m_closing = true;
    ::shutdown(m_fd, SHUT_RDWR);
    m_reader.join();
    ::close(m_fd);
}

std::optional<TurnPlace> SocketHidBridge::KeyboardTurnPlace() const {
    return SocketTurnPlace(m_path);
}

std::optional<wire::ControlReply> SocketHidBridge::Control(const std::vector<std::string>& args) {
    const auto reply = Call(wire::EncodeControl(args));
    if (!reply || reply->type != wire::Type::ControlReply)
        return std::nullopt;
    return wire::DecodeControlReply(reply->body);
}

int32_t SocketHidBridge::CountDevices(const UnitDescriptor& unit) {
    const auto result =
        CallForResult(wire::EncodeUnitRequest(wire::Type::GetDeviceCount, {unit, 0, {}}));
    // A failed call reads as no devices.
    return result ? result->result : 0;
}

int32_t SocketHidBridge::StartRead(const UnitDescriptor& unit, const UnitCallback* callback,
                                   UnitTag tag, uint32_t* requestId) {
    const auto tagValue = static_cast<uint32_t>(tag);
    // The call mutex is held across setting the pending read and making the call, so no other
    // call's reply can consume the pending read.
    std::lock_guard lock(m_callMutex);
    {
        // The reader registers the read the moment the id arrives, before it reads on, so no
        // notification for the new id can slip past.
        std::lock_guard replyLock(m_replyMutex);
        m_pendingRead = RequestRegistry::Request{unit, callback, tagValue};
    }
    const auto result =
        CallForResultLocked(wire::EncodeUnitRequest(wire::Type::AsyncRead, {unit, tagValue, {}}));
    if (!result)
        return 0;
    // The id is written only on a positive result.
    if (result->result > 0)
        *requestId = result->requestId;
    return result->result;
}

int32_t SocketHidBridge::DeleteRequest(uint32_t requestId) {
    // Local removal comes first and waits for a delivery in progress, so no callback for this id
    // runs once the server is told.
    m_requests.Remove(requestId);
    const auto result = CallForResult(wire::EncodeWord(wire::Type::DeleteRequest, requestId));
    return result ? result->result : 0;
}

int32_t SocketHidBridge::WriteReport(const UnitDescriptor& unit, std::span<const uint8_t> report) {
    const auto result = CallForResult(
        wire::EncodeUnitRequest(wire::Type::WriteOne, {unit, 0, {report.begin(), report.end()}}));
    return result ? result->result : 0;
}

int32_t SocketHidBridge::WriteStatus(const UnitDescriptor& unit, std::span<const uint8_t> status,
                                     uint32_t* requestId) {
    const auto result = CallForResult(wire::EncodeUnitRequest(
        wire::Type::StatusWrite,
        {unit, static_cast<uint32_t>(UnitTag::Led), {status.begin(), status.end()}}));
    // The caller may pass no id pointer for a status write.
    if (result && result->result > 0 && requestId != nullptr)
        *requestId = result->requestId;
    return result ? result->result : 0;
}

std::optional<wire::Result> SocketHidBridge::CallForResult(const std::vector<uint8_t>& request) {
    std::lock_guard lock(m_callMutex);
    return CallForResultLocked(request);
}

std::optional<wire::Result>
SocketHidBridge::CallForResultLocked(const std::vector<uint8_t>& request) {
    const auto reply = CallLocked(request);
    if (!reply || reply->type != wire::Type::Result)
        return std::nullopt;
    return wire::DecodeResult(reply->body);
}

std::optional<wire::Message> SocketHidBridge::Call(const std::vector<uint8_t>& request) {
    std::lock_guard lock(m_callMutex);
    return CallLocked(request);
}

std::optional<wire::Message> SocketHidBridge::CallLocked(const std::vector<uint8_t>& request) {
    std::unique_lock replyLock(m_replyMutex);
    // Clears any leftover reply so it is not taken as this call's answer.
    m_reply.reset();
    bool sent = m_connected;
    if (sent) {
        replyLock.unlock(); // the reader must stay free to take notifications meanwhile
        sent = SendAll(m_fd, request);
        replyLock.lock();
    }
    // Dropping the pending read here keeps a later reply from registering it.
    if (!sent) {
        m_pendingRead.reset();
        return std::nullopt;
    }
    // Wakes on a reply or a disconnect. If the reader disconnects without a reply, m_reply stays
    // empty and the swap below returns nothing.
    const bool answered = m_replyArrived.wait_for(replyLock, kReplyTimeout,
                                                  [this] { return m_reply || !m_connected; });
    if (!answered) {
        m_pendingRead.reset();
        ::shutdown(m_fd, SHUT_RDWR); // a late reply would be taken for the next call's
        return std::nullopt;
    }
    std::optional<wire::Message> reply;
    // Leaves m_reply empty for the next call.
    reply.swap(m_reply);
    return reply;
}

void SocketHidBridge::ReadReplies() {
    wire::MessageReader reader;
    // Ends when receiving fails, which includes the shutdown done by the destructor or a timed-out
    // call.
    while (auto message = ReceiveMessage(m_fd, reader)) {
        if (message->type == wire::Type::Notification) {
            auto notification = wire::DecodeNotification(message->body);
            // A notification that cannot be decoded ends the reader and disconnects.
            if (!notification)
                break;
            // Posted rather than called, so a slow callback never holds up the reading of replies.
            m_delivery.Post(DeliveryThread::Clock::now(), [this, n = std::move(*notification)] {
                m_requests.NotifyRequest(n.requestId, static_cast<NotificationKind>(n.kind),
                                         n.lengthOrCount, n.report);
            });
            continue;
        }
        std::lock_guard lock(m_replyMutex);
        // Registration happens under the reply lock, before the reply is handed over and before
        // the next receive. A notification for the new id, read after this, therefore finds its
        // request registered.
        RegisterPendingRead(*message);
        m_reply = std::move(message);
        m_replyArrived.notify_all();
    }
    Disconnect();
}

void SocketHidBridge::RegisterPendingRead(const wire::Message& reply) {
    if (!m_pendingRead)
        return;
    const auto result =
        reply.type == wire::Type::Result ? wire::DecodeResult(reply.body) : std::nullopt;
    // Only a positive result registers the read, but the pending read is consumed either way.
    if (result && result->result > 0)
        m_requests.AddWithId(result->requestId, *m_pendingRead);
    m_pendingRead.reset();
}

void SocketHidBridge::Disconnect() {
    {
        std::lock_guard lock(m_replyMutex);
        // Later calls fail at once because CallLocked checks this flag before sending.
        m_connected = false;
        m_replyArrived.notify_all();
    }
    // The bridge is being destroyed, so no callbacks are run.
    if (m_closing)
        return;
    // Without the server there is no keyboard.
    m_delivery.Post(DeliveryThread::Clock::now(), [this] {
        // Each read whose descriptor matches one of these units gets one count-changed
        // notification.
        for (const UnitDescriptor& unit : kKeyboardUnits)
            m_requests.NotifyUnit(unit, NotificationKind::CountChanged, 0, {});
    });
}

} // namespace emu

std::unique_ptr<HidBridge> ConnectEmulatorSocket(const std::string& path, std::string* error) {
    return emu::SocketHidBridge::Connect(path, error);
}

} // namespace tavrik
