/*
 * Runs a single-threaded poll loop over a wake-up pipe, the listening socket and every client: the
 * pipe ends the loop, the socket yields new clients, and each readable client is read, split into
 * messages and handled in order. A client must first send a hello with the right magic and
 * version. After that, unit calls go straight to the bridge, standing reads become RemoteRead
 * entries whose callbacks forward notifications from the bridge's thread, and control messages go
 * to the owner's handler. Replies and notifications share each client's write mutex, and a
 * malformed message or failed send drops the client, deleting its reads from the bridge.
 */
#include "emulator/emulator_server.h"

#include "device/turn_place.h"
#include "emulator/socket_io.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrik::emu {

namespace {

// A client that stops reading cannot hold the keyboard's delivery thread for longer than this.
constexpr timeval kSendTimeout{2, 0};

// Stores the reason and returns false, so callers can return its result directly.
bool Fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

std::string Errno() {
    return std::strerror(errno);
}

// Refuses a path where another server answers or that is not a socket; removes a stale socket.
bool ClearStalePath(const std::string& path, std::string* error) {
    // lstat examines a symbolic link at the path itself rather than its target; a path that does
    // not exist needs no clearing.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT || Fail(error, "cannot examine " + path + ": " + Errno());
    if (!S_ISSOCK(info.st_mode))
        return Fail(error, path + " exists and is not a socket");
    std::string ignored;
    // Only whether the connection succeeds matters: a live server answering means the path is
    // taken, and the connection error text is discarded.
    const int fd = ConnectUnixSocket(path, &ignored);
    if (fd >= 0) {
        ::close(fd);
        return Fail(error, "another emulator already serves " + path);
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return Fail(error, "cannot remove the stale socket " + path + ": " + Errno());
    return true;
}

} // namespace

// The bridge is handed the address of `callback`, so each read lives on the heap and keeps that
// address for as long as it is registered.
struct EmulatorServer::RemoteRead {
    Client* client = nullptr;
    uint32_t id = 0;
    std::atomic<bool> active{false}; // set once the client has the id
    UnitCallback callback;
};

struct EmulatorServer::Client {
    explicit Client(int socket)
        : fd(socket) {}
    ~Client() { ::close(fd); }

    // From the poll thread (replies) and the bridge's delivery thread (notifications).
    void Send(std::span<const uint8_t> bytes) {
        std::lock_guard lock(writeMutex);
        // After one failed send nothing more is written, so no message follows a partially written
        // one.
        if (broken)
            return;
        if (!SendAll(fd, bytes)) {
            broken = true;
            ::shutdown(fd, SHUT_RDWR); // the poll thread sees the hang-up and drops the client
        }
    }

    int fd;
    bool greeted = false;
    wire::MessageReader reader;
    std::mutex writeMutex;
    bool broken = false;
    // Keyed by the bridge's request id; the map owns the reads, so their callbacks live as long as
    // the client does.
    std::map<uint32_t, std::unique_ptr<RemoteRead>> reads;
};

EmulatorServer::EmulatorServer(HidBridge& bridge, ControlHandler control)
    : m_bridge(bridge)
    , m_control(std::move(control)) {
    // A non-blocking pipe lets Stop wake the poll loop from a signal handler; if pipe2 fails both
    // ends stay -1 and Listen refuses.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_wakeRead = pipeFds[0];
        m_wakeWrite = pipeFds[1];
    }
}

EmulatorServer::~EmulatorServer() {
    // Clients go first so their reads leave the bridge before the socket is closed.
    while (!m_clients.empty())
        Drop(*m_clients.front());
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        struct stat info {};
        // The inode check leaves alone a socket that another server has since bound at the same
        // path.
        if (::lstat(m_path.c_str(), &info) == 0 && info.st_ino == m_socketInode) {
            ::unlink(m_path.c_str());
            // The clients' turn lock goes with the keyboard they took turns on.
            ::unlink(SocketTurnPlace(m_path).lockFile.c_str());
        }
    }
    for (int fd : {m_wakeRead, m_wakeWrite}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool EmulatorServer::Listen(const std::string& path, std::string* error) {
    if (m_wakeRead < 0)
        return Fail(error, "cannot create the wake-up pipe: " + Errno());
    // The socket is bound under a name of its own beside the path and renamed into place once it
    // listens: a client that waits for the path to appear (scripts, tests) then never meets a
    // socket that is bound but refuses it.
    const std::string bindingPath = path + "~";
    // Checking the longer binding name also covers the path itself.
    if (!FitsSocketAddress(bindingPath))
        return Fail(error, "socket path is empty or too long: " + path);
    if (!ClearStalePath(path, error))
        return false;
    // Any file already at the binding name would make bind fail, so it is removed.
    if (::unlink(bindingPath.c_str()) != 0 && errno != ENOENT)
        return Fail(error, "cannot remove " + bindingPath + ": " + Errno());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Fail(error, "cannot create a socket: " + Errno());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bindingPath.c_str(), bindingPath.size() + 1);
    const mode_t oldMask = ::umask(0177); // the socket file is the owner's alone
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(oldMask);
    struct stat info {};
    // Any failure from bind through lstat closes the socket and removes the binding name if it was
    // created; errno is captured before close can change it.
    if (!bound || ::listen(fd, 16) != 0 || ::rename(bindingPath.c_str(), path.c_str()) != 0 ||
        ::lstat(path.c_str(), &info) != 0) {
        const std::string why = Errno();
        ::close(fd);
        if (bound)
            ::unlink(bindingPath.c_str());
        return Fail(error, "cannot listen on " + path + ": " + why);
    }
    m_listenFd = fd;
    m_path = path;
    // Remembered so the destructor removes the path only while it still names this socket.
    m_socketInode = info.st_ino;
    return true;
}

void EmulatorServer::Stop() {
    if (m_wakeWrite >= 0) {
        // write on a pipe may be called from a signal handler; a failed write is ignored.
        const char wake = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wakeWrite, &wake, 1);
    }
}

void EmulatorServer::Run() {
    ServeUntilStopped();
    while (!m_clients.empty()) // a server that stops serving hangs up on its clients
        Drop(*m_clients.front());
}

void EmulatorServer::ServeUntilStopped() {
    while (!m_quitRequested) {
        // Rebuilt on every pass because clients come and go: indices 0 and 1 are fixed, and the
        // client at list position k sits at index k+2.
        std::vector<pollfd> fds{{m_wakeRead, POLLIN, 0}, {m_listenFd, POLLIN, 0}};
        for (const auto& client : m_clients)
            fds.push_back({client->fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the wake-up pipe, readable or error, ends serving.
        if (fds[0].revents != 0)
            return;
        if (fds[1].revents & POLLIN)
            Accept();
        // A client accepted on this pass lies beyond the end of fds and is not read until the next
        // pass; `next` is taken before reading because Drop erases the current list entry.
        auto client = m_clients.begin();
        for (size_t i = 2; i < fds.size(); ++i) {
            auto next = std::next(client);
            if (fds[i].revents != 0 && !ReadFrom(**client))
                Drop(**client);
            client = next;
        }
    }
}

void EmulatorServer::Accept() {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
    m_clients.push_back(std::make_unique<Client>(fd));
}

bool EmulatorServer::ReadFrom(Client& client) {
    uint8_t buffer[4096];
    // MSG_DONTWAIT keeps the loop from blocking when poll reported readiness with no data; zero
    // bytes means the peer closed.
    const ssize_t got = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    if (got <= 0)
        return false;
    client.reader.Append({buffer, static_cast<size_t>(got)});
    // Each message the reader yields is handled in turn; the first failing one drops the client,
    // and the messages after it are not handled.
    while (auto message = client.reader.Next()) {
        if (!Handle(client, *message))
            return false;
    }
    // `broken` is read under the write mutex because the delivery thread may set it; malformed
    // input that the reader detected also drops the client.
    std::lock_guard lock(client.writeMutex);
    return !client.reader.Broken() && !client.broken;
}

bool EmulatorServer::Handle(Client& client, const wire::Message& message) {
    if (!client.greeted)
        return HandleHello(client, message);
    using wire::Type;
    switch (message.type) {
    case Type::GetDeviceCount:
    case Type::WriteOne:
    case Type::StatusWrite: {
        // A body that does not decode drops the client instead of getting an error reply.
        const auto request = wire::DecodeUnitRequest(message.type, message.body);
        if (!request)
            return false;
        client.Send(wire::EncodeResult(HandleUnitCall(message.type, *request)));
        return true;
    }
    case Type::AsyncRead: {
        const auto request = wire::DecodeUnitRequest(message.type, message.body);
        if (!request)
            return false;
        HandleAsyncRead(client, *request);
        return true;
    }
    case Type::DeleteRequest: {
        const auto id = wire::DecodeWord(message.body);
        if (!id)
            return false;
        client.Send(wire::EncodeResult({HandleDelete(client, *id), 0}));
        return true;
    }
    case Type::Control: {
        const auto args = wire::DecodeControl(message.body);
        if (!args)
            return false;
        // The reply goes out before the quit takes effect; once requested, the quit stays set, and
        // the loop ends when this pass finishes.
        const ControlOutcome outcome = m_control(*args);
        client.Send(wire::EncodeControlReply(outcome.reply));
        m_quitRequested = m_quitRequested || outcome.quit;
        return true;
    }
    default:
        return false;
    }
}

bool EmulatorServer::HandleHello(Client& client, const wire::Message& message) {
    // Before a successful hello, any message other than a valid Hello drops the client. On a
    // version mismatch the server's version is still sent, and then the client is dropped.
    const auto hello =
        message.type == wire::Type::Hello ? wire::DecodeHello(message.body) : std::nullopt;
    if (!hello || hello->magic != wire::kMagic)
        return false;
    client.Send(wire::EncodeWord(wire::Type::HelloReply, wire::kVersion));
    client.greeted = hello->version == wire::kVersion;
    return client.greeted;
}

void EmulatorServer::HandleAsyncRead(Client& client, const wire::UnitRequest& request) {
    auto read = std::make_unique<RemoteRead>();
    read->client = &client;
    RemoteRead* target = read.get();
    // Runs on the bridge's delivery thread; until `active` is set it sends nothing, so no
    // notification reaches the client before the reply that carries its id.
    read->callback = [target](const UnitNotification& n) {
        if (!target->active)
            return 1;
        wire::Notification out{target->id, n.kind, n.event.tag, n.event.lengthOrCount, {}};
        // Only report notifications that come with bytes copy them; lengthOrCount already holds
        // the length or count.
        if (n.kind == static_cast<uint32_t>(NotificationKind::ReportReceived) && n.event.report)
            out.report.assign(n.event.report, n.event.report + n.event.lengthOrCount);
        else
            out.lengthOrCount = n.event.lengthOrCount;
        target->client->Send(wire::EncodeNotification(out));
        return 1;
    };
    uint32_t id = 0;
    const int32_t result = m_bridge.RequestAsyncRead(
        request.unit, &read->callback, static_cast<UnitTag>(request.tag),
        ArgumentCheck(request.unit, &read->callback, request.tag, {}), &id);
    // The result is sent before the read is activated, so the client has the id before any
    // notification under it.
    client.Send(wire::EncodeResult({result, id}));
    if (result > 0) {
        read->id = id;
        read->active = true;
        client.reads[id] = std::move(read);
    }
}

int32_t EmulatorServer::HandleDelete(Client& client, uint32_t requestId) {
    const auto found = client.reads.find(requestId);
    if (found == client.reads.end())
        return requestId == 0 ? 1 : 0;
    const int32_t result = m_bridge.DeleteRequestFromUnitId(requestId);
    // The entry is erased whatever the bridge answered, after the bridge has been asked to delete
    // the request.
    client.reads.erase(found);
    return result;
}

wire::Result EmulatorServer::HandleUnitCall(wire::Type type, const wire::UnitRequest& request) {
    const UnitDescriptor& unit = request.unit;
    switch (type) {
    case wire::Type::GetDeviceCount:
        return {m_bridge.RequestGetDeviceCount(unit, ArgumentCheck(unit, nullptr, 0, {})), 0};
    case wire::Type::WriteOne:
        return {m_bridge.RequestWriteOne(unit, request.data,
                                         ArgumentCheck(unit, nullptr, 0, request.data)),
                0};
    // Only StatusWrite reaches this case, because Handle sends just three message types here.
    default: {
        uint32_t id = 0;
        const int32_t result = m_bridge.RequestStatusWrite(
            unit, nullptr, static_cast<UnitTag>(request.tag), request.data,
            ArgumentCheck(unit, nullptr, request.tag, request.data), &id);
        return {result, id};
    }
    }
}

void EmulatorServer::Drop(Client& client) {
    // Each read is deleted from the bridge before removing the client from the list destroys its
    // RemoteReads and closes its socket.
    for (const auto& [id, read] : client.reads)
        m_bridge.DeleteRequestFromUnitId(id);
    m_clients.remove_if([&client](const auto& c) { return c.get() == &client; });
}

} // namespace tavrik::emu
