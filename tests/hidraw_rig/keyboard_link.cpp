/*
 * Connects to the emulator's socket and starts one asynchronous read for each unit in kUnits. It
 * then turns the emulator's notifications into what the system would see. A device count above
 * zero runs Plug, which makes the sysfs devices, adds the hidraw files, binds them into /dev and
 * then sends udev "add" messages. A count of zero runs Unplug, which undoes all of this in
 * reverse. Received reports become input on the nodes, and Output carries written reports back to
 * the emulator. m_mutex orders plugging and input; Output takes no lock.
 */
#include "hidraw_rig/keyboard_link.h"

#include "device/known_units.h"
#include "emulator/socket_hid_bridge.h"
#include "hidraw_rig/private_world.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <linux/input.h>

namespace tavrik::rig {

namespace {

struct UnitOfTag {
    UnitTag tag;
    UnitDescriptor unit;
};
inline constexpr UnitOfTag kUnits[] = {
    {UnitTag::Cons, kConsUnit}, {UnitTag::Ctrl, kCtrlUnit}, {UnitTag::Led, kLedUnit}};

// A tag not listed in kUnits falls back to kCtrlUnit.
const UnitDescriptor& DescriptorOf(UnitTag tag) {
    for (const UnitOfTag& unit : kUnits)
        if (unit.tag == tag)
            return unit.unit;
    return kCtrlUnit;
}

} // namespace

KeyboardLink::KeyboardLink(SysfsKeyboard& sysfs, HidrawFiles& files, UdevAnnouncer& udev,
                           std::filesystem::path filesFolder, std::filesystem::path devFolder,
                           NodeAccess access)
    : m_sysfs(sysfs)
    , m_files(files)
    , m_udev(udev)
    , m_filesFolder(std::move(filesFolder))
    , m_devFolder(std::move(devFolder))
    , m_access(std::move(access)) {}

// Through Disconnect, destroying the link removes its hidraw files and announces the removal of
// its devices.
KeyboardLink::~KeyboardLink() {
    Disconnect();
}

bool KeyboardLink::Connect(const std::string& socketPath, std::string* error) {
    m_bridge = ConnectEmulatorSocket(socketPath, error);
    if (!m_bridge)
        return false;
    for (const UnitOfTag& unit : kUnits) {
        // The bridge only gets the raw pointer, so m_callbacks owns each callback for as long as
        // its read may call it. The read's id goes to m_reads so that Disconnect can delete the
        // read.
        auto callback = std::make_unique<UnitCallback>(
            [this, tag = unit.tag](const UnitNotification& n) { return Notified(tag, n); });
        uint32_t id = 0;
        m_bridge->RequestAsyncRead(
            unit.unit, callback.get(), unit.tag,
            ArgumentCheck(unit.unit, callback.get(), static_cast<uint32_t>(unit.tag), {}), &id);
        m_callbacks.push_back(std::move(callback));
        m_reads.push_back(id);
    }
    // A keyboard that the emulator already counts is shown at once. The lock keeps this Plug from
    // interleaving with a Plug started by a notification.
    if (m_bridge->RequestGetDeviceCount(kCtrlUnit, ArgumentCheck(kCtrlUnit, nullptr, 0, {})) > 0) {
        std::lock_guard lock(m_mutex);
        Plug();
    }
    return true;
}

void KeyboardLink::Disconnect() {
    // Reads are deleted while the bridge still exists, and the callbacks are freed only after the
    // bridge is gone. Unplug does nothing if the keyboard was never shown.
    for (const uint32_t id : m_reads)
        m_bridge->DeleteRequestFromUnitId(id);
    m_reads.clear();
    m_bridge.reset();
    m_callbacks.clear();
    std::lock_guard lock(m_mutex);
    Unplug();
}

// lengthOrCount is a device count for CountChanged and a byte length for ReportReceived. Other
// kinds of notification are ignored, and the answer is always 1.
int KeyboardLink::Notified(UnitTag unit, const UnitNotification& notification) {
    std::lock_guard lock(m_mutex);
    if (notification.kind == static_cast<uint32_t>(NotificationKind::CountChanged)) {
        if (notification.event.lengthOrCount > 0)
            Plug();
        else
            Unplug();
    } else if (notification.kind == static_cast<uint32_t>(NotificationKind::ReportReceived)) {
        Input(unit, {notification.event.report, notification.event.lengthOrCount});
    }
    return 1;
}

void KeyboardLink::Plug() {
    if (m_plugged)
        return;
    m_plugged = true;
    const std::vector<SysfsDevice> devices = m_sysfs.Plug();
    const UsbKeyboard& keyboard = m_sysfs.Keyboard();
    // Files are added and bound before any "add" goes out, so a listener reacting to the message
    // finds the node already there.
    for (const HidrawNode& node : m_sysfs.Nodes()) {
        m_files.Add({.name = node.name,
                     .descriptor = node.interface->descriptor,
                     .bus = BUS_USB,
                     .vendorId = keyboard.vendorId,
                     .productId = keyboard.productId,
                     .hidName = keyboard.HidName(),
                     .phys = node.phys,
                     .uniq = keyboard.serial,
                     .owner = m_access.owner,
                     .group = m_access.group,
                     .mode = m_access.mode});
        std::string error;
        // A node that cannot be bound is reported on stderr, and the other nodes still go ahead.
        if (!BindFile(m_filesFolder / node.name, m_devFolder / node.name, &error))
            std::fprintf(stderr, "hidraw-rig: %s\n", error.c_str());
    }
    // Devices are announced parents first, in the order Plug lists them. Only hidraw devices carry
    // the access tags.
    for (const SysfsDevice& device : devices)
        m_udev.Announce("add", device,
                        device.subsystem == "hidraw" ? m_access.tags : std::vector<std::string>{});
}

void KeyboardLink::Unplug() {
    if (!m_plugged)
        return;
    m_plugged = false;
    // The nodes are walked before m_sysfs.Unplug clears them. The "remove" messages then go out
    // children first.
    for (const HidrawNode& node : m_sysfs.Nodes()) {
        m_files.Remove(node.name);
        UnbindFile(m_devFolder / node.name);
    }
    for (const SysfsDevice& device : m_sysfs.Unplug())
        m_udev.Announce("remove", device, {});
}

// The emulator hands a unit's reports over as the program's backends do: configuration frames
// begin with their report id, the keyboard's events do not. On hidraw every report of a node
// with report ids begins with its id.
void KeyboardLink::Input(UnitTag unit, std::span<const uint8_t> report) {
    if (!m_plugged)
        return;
    const auto known = std::ranges::find(kKnownUnits, DescriptorOf(unit), &KnownUnit::unit);
    for (const HidrawNode& node : m_sysfs.Nodes()) {
        // A node whose interface gives this unit no id gets no copy of the report. Example: an
        // 8-byte report for a unit with id 3 and reportIdInData false goes out as 9 bytes,
        // beginning with 3.
        const auto id = node.interface->ReportIdOf(unit);
        if (!id)
            continue;
        std::vector<uint8_t> bytes;
        if (!known->reportIdInData)
            bytes.push_back(*id);
        bytes.insert(bytes.end(), report.begin(), report.end());
        m_files.Deliver(node.name, bytes);
    }
}

// Called for each write to a hidraw file. The report's first byte picks the unit through the
// node's interface.
int KeyboardLink::Output(const std::string& name, std::span<const uint8_t> report) {
    // No lock: plugging may wait for the hidraw files, which wait for this write.
    const UsbInterface* interface = m_sysfs.InterfaceOfNode(name);
    const std::optional<UnitTag> unit =
        interface ? interface->UnitOf(report.front()) : std::nullopt;
    // A report that maps to no unit, or to the Cons unit, still counts as written, so the writer
    // sees success.
    if (!unit || *unit == UnitTag::Cons) {
        // The keyboard takes no such report; USB delivers it all the same and it is dropped.
        std::fprintf(stderr, "hidraw-rig: %s: the keyboard declares no output report %u\n",
                     name.c_str(), report.front());
        return 0;
    }
    const UnitDescriptor& descriptor = DescriptorOf(*unit);
    int32_t written = 0;
    // Ctrl reports go out as a single write. The other units' reports go through a status write
    // tagged with their unit.
    if (*unit == UnitTag::Ctrl) {
        written = m_bridge->RequestWriteOne(descriptor, report,
                                            ArgumentCheck(descriptor, nullptr, 0, report));
    } else {
        uint32_t id = 0;
        written = m_bridge->RequestStatusWrite(
            descriptor, nullptr, *unit, report,
            ArgumentCheck(descriptor, nullptr, static_cast<uint32_t>(*unit), report), &id);
    }
    // A positive count becomes 0, a count of 0 becomes ENODEV, and a negative result becomes EIO.
    return written > 0 ? 0 : written == 0 ? ENODEV : EIO;
}

} // namespace tavrik::rig
