/*
 * Writes directories, attribute files and relative symlinks under m_root, laid out as the kernel's
 * sysfs for a USB keyboard at a fixed controller, root hub and port. The constructor makes the
 * controller and the root hub, and nothing here removes them. Plug makes the USB device, then for
 * each interface its USB interface, hid device and hidraw device. It records each device in
 * m_devices, each link in m_links and each node in m_nodes. Unplug deletes the links and the USB
 * device's folder and returns the devices in reverse order. udev's messages are built from the
 * lists these methods return.
 */
#include "hidraw_rig/sysfs_keyboard.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace tavrik::rig {

namespace fs = std::filesystem;

namespace {

const std::string kController = "/devices/pci0000:00/0000:00:14.0";
const std::string kRootHub = kController + "/usb1";
// Agrees with BUSNUM=001 and DEVNUM=002 in the uevent and with the busnum and devnum attributes.
const std::string kUsbDevice = kRootHub + "/1-2"; // bus 1, port 2
inline constexpr int kBusNumber = 1;
inline constexpr int kDeviceNumber = 2;
inline constexpr int kBusUsb = 3;

// Pads with zeros to at least `digits`: Hex(0x1a, 4) is "001a", Hex(0x1a, 1) is "1a", and with
// upper set Hex(3, 4) is "0003". Sixteen characters hold the widest use, which is eight digits.
std::string Hex(unsigned value, int digits, bool upper = false) {
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, value);
    return text;
}

void WriteFile(const fs::path& path, const std::string& content) {
    // Creates or truncates the file. The temporary stream closes at the end of the statement,
    // which flushes the content.
    std::ofstream(path, std::ios::binary) << content;
}

// Every line ends with a newline, the last one included. An empty list gives an empty file.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

SysfsKeyboard::SysfsKeyboard(fs::path root, UsbKeyboard keyboard)
    : m_root(std::move(root))
    , m_keyboard(std::move(keyboard)) {
    MakeDevice(kController, "pci", "",
               {"PCI_CLASS=C0330", "PCI_ID=8086:A36D", "PCI_SLOT_NAME=0000:00:14.0"});
    MakeDevice(kRootHub, "usb", "usb_device",
               {"MAJOR=189", "MINOR=0", "DEVNAME=bus/usb/001/001", "DEVTYPE=usb_device",
                "DRIVER=usb", "PRODUCT=1d6b/2/606", "TYPE=9/0/1", "BUSNUM=001", "DEVNUM=001"});
    WriteFile(Path(kRootHub) / "idVendor", "1d6b\n");
    WriteFile(Path(kRootHub) / "idProduct", "0002\n");
    // Clearing the list keeps the controller and the root hub out of what Unplug returns, so they
    // are never announced as removed.
    m_devices.clear();
}

fs::path SysfsKeyboard::Path(const std::string& devpath) const {
    // The leading '/' is dropped because appending an absolute path with / would replace m_root.
    return m_root / devpath.substr(1);
}

// A relative link at `at` to the device `devpath`, as sysfs makes them.
void SysfsKeyboard::Link(const fs::path& at, const std::string& devpath) {
    fs::create_directories(at.parent_path());
    // Example: a link at root/bus/usb/devices/1-2 for kUsbDevice gets the target
    // ../../../devices/pci0000:00/0000:00:14.0/usb1/1-2. The link is recorded so that Unplug can
    // remove it, since making a link at a path that already exists throws.
    fs::create_directory_symlink(Path(devpath).lexically_relative(at.parent_path()), at);
    m_links.push_back(at);
}

SysfsDevice SysfsKeyboard::MakeDevice(const std::string& devpath, const std::string& subsystem,
                                      const std::string& devtype, std::vector<std::string> uevent) {
    const fs::path dir = Path(devpath);
    fs::create_directories(dir);
    WriteFile(dir / "uevent", Joined(uevent));
    // hidraw is a class, so its folder is under class/; the other subsystems are buses.
    const fs::path subsystemDir = m_root / (subsystem == "hidraw" ? "class" : "bus") / subsystem;
    fs::create_directories(subsystemDir);
    fs::create_directory_symlink(subsystemDir.lexically_relative(dir), dir / "subsystem");
    for (const std::string& line : uevent) {
        // Each DRIVER= line also gets a driver link. For example, DRIVER=usbhid links to
        // bus/usb/drivers/usbhid; 7 is the length of "DRIVER=".
        if (line.starts_with("DRIVER=")) {
            const fs::path driver = subsystemDir / "drivers" / line.substr(7);
            fs::create_directories(driver);
            fs::create_directory_symlink(driver.lexically_relative(dir), dir / "driver");
        }
    }
    m_devices.push_back({devpath, subsystem, devtype, std::move(uevent)});
    // The caller gets a copy; m_devices keeps its own copy for Unplug.
    return m_devices.back();
}

SysfsDevice SysfsKeyboard::MakeUsbDevice() {
    // PRODUCT uses lowercase hex without padding: vendor 0x1234, product 0x5678 and release 0x0100
    // give "1234/5678/100".
    const std::string product = Hex(m_keyboard.vendorId, 1) + "/" + Hex(m_keyboard.productId, 1) +
                                "/" + Hex(m_keyboard.release, 1);
    SysfsDevice device =
        MakeDevice(kUsbDevice, "usb", "usb_device",
                   {"MAJOR=189", "MINOR=1", "DEVNAME=bus/usb/001/002", "DEVTYPE=usb_device",
                    "DRIVER=usb", "PRODUCT=" + product, "TYPE=0/0/0", "BUSNUM=001", "DEVNUM=002"});
    const fs::path dir = Path(kUsbDevice);
    const std::pair<const char*, std::string> attributes[] = {
        {"idVendor", Hex(m_keyboard.vendorId, 4)},
        {"idProduct", Hex(m_keyboard.productId, 4)},
        {"bcdDevice", Hex(m_keyboard.release, 4)},
        {"manufacturer", m_keyboard.manufacturer},
        {"product", m_keyboard.product},
        {"serial", m_keyboard.serial},
        {"busnum", std::to_string(kBusNumber)},
        {"devnum", std::to_string(kDeviceNumber)},
        {"speed", "12"},
        {"version", " 2.00"},
        {"bDeviceClass", "00"},
        {"bConfigurationValue", "1"},
        {"bNumInterfaces", " " + std::to_string(m_keyboard.interfaces.size())}};
    // Each value gets a trailing newline. The leading spaces of version and bNumInterfaces are
    // written as given.
    for (const auto& [name, value] : attributes)
        WriteFile(dir / name, value + "\n");
    Link(m_root / "bus/usb/devices/1-2", kUsbDevice);
    return device;
}

SysfsDevice SysfsKeyboard::MakeInterface(const UsbInterface& interface) {
    // The name is configuration 1 plus the interface number, so interface 0 is "1-2:1.0".
    const std::string name = "1-2:1." + std::to_string(interface.number);
    const std::string devpath = kUsbDevice + "/" + name;
    // INTERFACE gives class 3, the subclass and the protocol in decimal, while the bInterface
    // files below hold two-digit hex.
    const std::string type =
        "3/" + std::to_string(interface.subClass) + "/" + std::to_string(interface.protocol);
    SysfsDevice device =
        MakeDevice(devpath, "usb", "usb_interface",
                   {"DEVTYPE=usb_interface", "DRIVER=usbhid",
                    "PRODUCT=" + Hex(m_keyboard.vendorId, 1) + "/" + Hex(m_keyboard.productId, 1) +
                        "/" + Hex(m_keyboard.release, 1),
                    "TYPE=0/0/0", "INTERFACE=" + type});
    const fs::path dir = Path(devpath);
    WriteFile(dir / "bInterfaceNumber", Hex(interface.number, 2) + "\n");
    WriteFile(dir / "bInterfaceClass", "03\n");
    WriteFile(dir / "bInterfaceSubClass", Hex(interface.subClass, 2) + "\n");
    WriteFile(dir / "bInterfaceProtocol", Hex(interface.protocol, 2) + "\n");
    WriteFile(dir / "bAlternateSetting", " 0\n");
    WriteFile(dir / "bNumEndpoints", "02\n");
    Link(m_root / "bus/usb/devices" / name, devpath);
    return device;
}

SysfsDevice SysfsKeyboard::MakeHidDevice(const UsbInterface& interface, const std::string& name) {
    const std::string devpath =
        kUsbDevice + "/1-2:1." + std::to_string(interface.number) + "/" + name;
    // The two eight-digit ids joined by ':' make 17 characters. MODALIAS takes the vendor from the
    // first 8 characters and the product from those after the colon at index 8.
    const std::string ids =
        Hex(m_keyboard.vendorId, 8, true) + ":" + Hex(m_keyboard.productId, 8, true);
    SysfsDevice device =
        MakeDevice(devpath, "hid", "",
                   {"DRIVER=hid-generic", "HID_ID=" + Hex(kBusUsb, 4) + ":" + ids,
                    "HID_NAME=" + m_keyboard.HidName(),
                    "HID_PHYS=usb-0000:00:14.0-2/input" + std::to_string(interface.number),
                    "HID_UNIQ=" + m_keyboard.serial,
                    "MODALIAS=hid:b0003g0001v" + ids.substr(0, 8) + "p" + ids.substr(9)});
    // The descriptor is written as raw bytes.
    WriteFile(Path(devpath) / "report_descriptor",
              std::string(interface.descriptor.begin(), interface.descriptor.end()));
    WriteFile(Path(devpath) / "country", "00\n");
    Link(m_root / "bus/hid/devices" / name, devpath);
    return device;
}

SysfsDevice SysfsKeyboard::MakeHidraw(const std::string& hidDevpath, const HidrawNode& node) {
    const std::string devpath = hidDevpath + "/hidraw/" + node.name;
    const std::string number = std::to_string(kHidrawMajor) + ":" + std::to_string(node.minor);
    SysfsDevice device =
        MakeDevice(devpath, "hidraw", "",
                   {"MAJOR=" + std::to_string(kHidrawMajor), "MINOR=" + std::to_string(node.minor),
                    "DEVNAME=" + node.name});
    const fs::path dir = Path(devpath);
    WriteFile(dir / "dev", number + "\n");
    // From .../<hid>/hidraw/hidrawN, going three levels up reaches the interface folder. Appending
    // the hid device's last path component then points the device link at the hid device.
    fs::create_directory_symlink("../../../" + hidDevpath.substr(hidDevpath.rfind('/') + 1),
                                 dir / "device");
    Link(m_root / "class/hidraw" / node.name, devpath);
    // The link is named MAJOR:MINOR, for example 243:0 for hidraw0.
    Link(m_root / "dev/char" / number, devpath);
    return device;
}

// Each interface gets the node of its index: the kernel gives out the lowest free minor, and the
// keyboard's nodes are the only ones here.
const UsbInterface* SysfsKeyboard::InterfaceOfNode(const std::string& name) const {
    // Example: "hidraw1" gives interfaces[1], and a name with no matching index gives nullptr.
    for (size_t index = 0; index < m_keyboard.interfaces.size(); ++index)
        if (name == "hidraw" + std::to_string(index))
            return &m_keyboard.interfaces[index];
    return nullptr;
}

std::vector<SysfsDevice> SysfsKeyboard::Plug() {
    std::vector<SysfsDevice> made{MakeUsbDevice()};
    int minor = 0;
    for (const UsbInterface& interface : m_keyboard.interfaces) { // minor = index, as above
        const std::string hidName =
            Hex(kBusUsb, 4, true) + ":" + Hex(m_keyboard.vendorId, 4, true) + ":" +
            Hex(m_keyboard.productId, 4, true) + "." + Hex(++m_plugs, 4, true);
        const HidrawNode node{"hidraw" + std::to_string(minor), minor, &interface,
                              "usb-0000:00:14.0-2/input" + std::to_string(interface.number)};
        ++minor;
        made.push_back(MakeInterface(interface));
        made.push_back(MakeHidDevice(interface, hidName));
        // made.back() is the hid device just added, so the hidraw device is made below it.
        made.push_back(MakeHidraw(made.back().devpath, node));
        // The node points into m_keyboard.interfaces, which no method here changes.
        m_nodes.push_back(node);
    }
    return made;
}

std::vector<SysfsDevice> SysfsKeyboard::Unplug() {
    // The list is reversed so children come first. Removing the USB device's folder also takes the
    // interfaces, hid devices and hidraw devices inside it. The driver and subsystem folders made
    // by MakeDevice stay, and a second Unplug returns an empty list.
    std::vector<SysfsDevice> removed(m_devices.rbegin(), m_devices.rend());
    for (const fs::path& link : m_links)
        fs::remove(link);
    fs::remove_all(Path(kUsbDevice));
    m_devices.clear();
    m_links.clear();
    m_nodes.clear();
    return removed;
}

} // namespace tavrik::rig
