/*
 * Implements the HidPlatform for Linux over hidapi and libudev. It enumerates the keyboard's
 * collections, opens hidraw nodes as HidNode objects that close themselves when destroyed, and
 * reads report descriptors from sysfs. It also watches udev for hidraw events and gathers facts
 * for diagnosis: each node's owner, group, mode and uaccess tag, the library versions, and which
 * udev rule files are installed. MakeHidapiPlatform runs hid_init and must succeed before the
 * platform exists; the platform's destructor runs hid_exit to match.
 */
#include "device/hidapi_platform.h"

#include "device/udev_rule.h"

#include <hidapi/hidapi.h>
#include <libudev.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TAVRIK_LIBUDEV_VERSION
// Used when the build does not define the libudev version; SystemFacts reports this text as the
// version.
#define TAVRIK_LIBUDEV_VERSION "unknown"
#endif

namespace tavrik {

namespace {

// The largest report descriptor the kernel accepts (HID_MAX_DESCRIPTOR_SIZE).
inline constexpr std::streamsize kMaxDescriptorSize = 4096;

// Owns one hid_device. Copying is deleted so that hid_close runs exactly once, in the destructor.
class HidapiNode final : public HidNode {
public:
    explicit HidapiNode(hid_device* device)
        : m_device(device) {}
    ~HidapiNode() override { hid_close(m_device); }
    HidapiNode(const HidapiNode&) = delete;
    HidapiNode& operator=(const HidapiNode&) = delete;

    int Write(std::span<const uint8_t> report) override {
        return hid_write(m_device, report.data(), report.size());
    }
    // hidapi ends its wait with -1 when a signal handler of the program interrupts it; the node
    // is still there, so that is no report yet rather than a keyboard gone.
    int Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override {
        // Cleared first so that an EINTR left behind by an earlier call is not mistaken for this
        // one's.
        errno = 0;
        const int length = hid_read_timeout(m_device, buffer.data(), buffer.size(),
                                            static_cast<int>(timeout.count()));
        // A -1 with EINTR becomes 0, the same as a timeout with no report. Any other negative
        // result is passed on unchanged.
        return length < 0 && errno == EINTR ? 0 : length;
    }

private:
    hid_device* m_device;
};

// hidapi does not keep the reason an open failed; opening the node once more does.
OpenFailure WhyOpenFailed(const std::string& path) {
    // Opens the node with the same read-write access. If it opens now, the earlier failure was not
    // about permission, so the result is Other and the descriptor is closed at once.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return OpenFailure::Other;
    }
    // Only EACCES and EPERM count as AccessDenied, which lets callers tell a keyboard they may not
    // open from one that failed for another reason.
    return errno == EACCES || errno == EPERM ? OpenFailure::AccessDenied : OpenFailure::Other;
}

// "/dev/hidraw3" -> "hidraw3"; empty for anything that is not a hidraw node name.
std::string HidrawName(const std::string& path) {
    // When there is no slash, find_last_of returns npos and npos + 1 wraps to 0, so the whole
    // string is taken. For example, "hidraw3" stays "hidraw3".
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // rfind with position 0 is a prefix test. A name containing ".." is refused so that it cannot
    // climb out of /sys/class/hidraw once pasted into a path.
    if (name.rfind("hidraw", 0) != 0 || name.find("..") != std::string::npos)
        return {};
    return name;
}

// "/dev/hidraw3" -> "/sys/class/hidraw/hidraw3/device/report_descriptor"; empty for anything
// that is not a hidraw node name.
std::string DescriptorPath(const std::string& path) {
    const std::string name = HidrawName(path);
    return name.empty() ? std::string() : "/sys/class/hidraw/" + name + "/device/report_descriptor";
}

// The name of a user or group from the system's database; the number when it has none.
template <typename Entry, typename Id>
std::string NameOf(Id id, int (*lookup)(Id, Entry*, char*, size_t, Entry**), char* Entry::*name) {
    // Uses the reentrant _r lookup with a fixed 1024-byte buffer. If there is no entry, or the
    // lookup fails for any reason, the numeric id is returned instead: uid 1000 with no passwd
    // entry gives "1000".
    Entry entry{};
    Entry* found = nullptr;
    char buffer[1024];
    if (lookup(id, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return found->*name;
    return std::to_string(id);
}

std::string UserName(uid_t id) {
    return NameOf<passwd>(id, getpwuid_r, &passwd::pw_name);
}

std::string GroupName(gid_t id) {
    return NameOf<group>(id, getgrgid_r, &group::gr_name);
}

// Whether udev's database gives the node the "uaccess" tag.
bool HasUaccessTag(const std::string& path) {
    const std::string name = HidrawName(path);
    udev* context = udev_new();
    if (name.empty() || context == nullptr) {
        udev_unref(context);
        return false;
    }
    udev_device* device = udev_device_new_from_subsystem_sysname(context, "hidraw", name.c_str());
    // udev_device_has_tag returns a positive value only when the tag is present.
    const bool tagged = device != nullptr && udev_device_has_tag(device, "uaccess") > 0;
    udev_device_unref(device);
    udev_unref(context);
    return tagged;
}

class UdevHotplugWatch final : public HotplugWatch {
public:
    // The watch object is built before the checks, so when any later step fails its destructor
    // releases whatever was already created. The monitor listens on the "udev" netlink source, so
    // events arrive after udev has applied its rules to the node.
    static std::unique_ptr<UdevHotplugWatch> Create() {
        udev* context = udev_new();
        if (!context)
            return nullptr;
        udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
        const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        auto watch =
            std::unique_ptr<UdevHotplugWatch>(new UdevHotplugWatch(context, monitor, wake));
        // Only hidraw events are passed through, whatever their devtype.
        if (!monitor || wake < 0 ||
            udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
            udev_monitor_enable_receiving(monitor) < 0)
            return nullptr;
        return watch;
    }

    ~UdevHotplugWatch() override {
        if (m_wake >= 0)
            ::close(m_wake);
        udev_monitor_unref(m_monitor);
        udev_unref(m_context);
    }
    UdevHotplugWatch(const UdevHotplugWatch&) = delete;
    UdevHotplugWatch& operator=(const UdevHotplugWatch&) = delete;

    // Returns true after one hidraw event and false once Wake was called or poll failed. An
    // interrupted poll is simply retried. The wake descriptor is checked before the monitor, so a
    // stop request wins even when events are pending. If no device can be received, the loop polls
    // again.
    bool Wait() override {
        pollfd fds[] = {{udev_monitor_get_fd(m_monitor), POLLIN, 0}, {m_wake, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (fds[1].revents != 0)
                return false;
            if (udev_device* device = udev_monitor_receive_device(m_monitor)) {
                udev_device_unref(device);
                return true;
            }
        }
    }

    // The eventfd is non-blocking, so this write never blocks, and its result is ignored. Wait
    // never reads the counter back, so after one Wake every later Wait also returns false.
    void Wake() override {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    }

private:
    UdevHotplugWatch(udev* context, udev_monitor* monitor, int wake)
        : m_context(context)
        , m_monitor(monitor)
        , m_wake(wake) {}

    udev* m_context;
    udev_monitor* m_monitor;
    int m_wake;
};

class HidapiPlatform final : public HidPlatform {
public:
    ~HidapiPlatform() override { hid_exit(); }

    std::vector<HidCollectionInfo> Enumerate(uint16_t vendorId, uint16_t productId) override {
        std::vector<HidCollectionInfo> found;
        hid_device_info* list = hid_enumerate(vendorId, productId);
        // One entry for each collection hidapi reports; entries without a path are skipped.
        for (const hid_device_info* info = list; info != nullptr; info = info->next)
            if (info->path)
                found.push_back(
                    {info->path, info->usage_page, info->usage, info->interface_number});
        hid_free_enumeration(list);
        return found;
    }

    OpenedNode Open(const std::string& path) override {
        if (hid_device* device = hid_open_path(path.c_str()))
            return {std::make_unique<HidapiNode>(device), OpenFailure::None};
        // hidapi gives no reason for the failure, so WhyOpenFailed opens the node once more to
        // find it.
        return {nullptr, WhyOpenFailed(path)};
    }

    std::optional<std::vector<uint8_t>> ReportDescriptor(const std::string& path) override {
        const std::string file = DescriptorPath(path);
        if (file.empty())
            return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return std::nullopt;
        // Reads at most kMaxDescriptorSize bytes, then shrinks the vector to what was actually
        // read. An empty file gives an empty vector, not nothing.
        std::vector<uint8_t> bytes(static_cast<size_t>(kMaxDescriptorSize));
        in.read(reinterpret_cast<char*>(bytes.data()), kMaxDescriptorSize);
        bytes.resize(static_cast<size_t>(in.gcount()));
        return bytes;
    }

    std::unique_ptr<HotplugWatch> WatchHotplug() override { return UdevHotplugWatch::Create(); }

    // If stat fails, a default-constructed HidNodeAccess is returned. The mask 07777 keeps the
    // permission bits plus setuid, setgid and sticky, and drops the file-type bits: a node shown
    // as crw-rw---- gives 0660.
    HidNodeAccess NodeAccess(const std::string& path) override {
        struct stat facts {};
        if (::stat(path.c_str(), &facts) != 0)
            return {};
        return {.known = true,
                .ownerId = facts.st_uid,
                .groupId = facts.st_gid,
                .mode = static_cast<uint32_t>(facts.st_mode & 07777),
                .owner = UserName(facts.st_uid),
                .group = GroupName(facts.st_gid),
                .uaccessTag = HasUaccessTag(path)};
    }

    std::optional<TurnPlace> TurnPlaceOf(const std::string& path) override {
        return HidrawTurnPlace(path);
    }

    HidSystemFacts SystemFacts() override {
        HidSystemFacts facts{.hidapiVersion = hid_version_str(),
                             .libudevVersion = TAVRIK_LIBUDEV_VERSION,
                             .userId = ::getuid(),
                             .user = UserName(::getuid()),
                             .udevRules = {}};
        // The error_code overload keeps an unreadable directory from throwing; such a rule file
        // just counts as absent.
        std::error_code error;
        for (const std::string_view rule : kUdevRuleFiles)
            if (std::filesystem::exists(rule, error))
                facts.udevRules.emplace_back(rule);
        return facts;
    }
};

} // namespace

// If hid_init fails, returns null and sets the reason when the caller asked for one.
std::unique_ptr<HidPlatform> MakeHidapiPlatform(std::string* error) {
    if (hid_init() != 0) {
        if (error)
            *error = "cannot initialise hidapi";
        return nullptr;
    }
    return std::make_unique<HidapiPlatform>();
}

} // namespace tavrik
