#pragma once
// The in-process emulated keyboard behind a transport that can act just before a chosen
// configuration frame goes out (to give exactly that frame a fault), and that counts the frames
// of each command.

#include "device/config_frame.h"
#include "device/forwarding_hid_bridge.h"
#include "emulator/emulated_hid_bridge.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace tavrik::test {

class HookedKeyboard final : public ForwardingHidBridge {
public:
    using Hook = std::function<void(const ConfigFrame&, EmulatedHidBridge&)>;

    // `notAccessible`: a keyboard is there that the transport may not open (no udev rule).
    explicit HookedKeyboard(bool plugged = true, bool notAccessible = false)
        : HookedKeyboard(std::make_unique<EmulatedHidBridge>(emu::FirmwareConfig{}, plugged),
                         notAccessible) {}

    EmulatedHidBridge& Keyboard() { return m_keyboard; }

    // Runs on the writing thread before every configuration frame is passed on.
    void BeforeFrame(Hook hook) {
        std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
    }
    int FramesOf(uint8_t command) {
        std::lock_guard lock(m_mutex);
        return m_framesOf[command];
    }

    int32_t RequestWriteOne(const UnitDescriptor& unit, std::span<const uint8_t> report,
                            uint32_t check) override {
        if (unit == kCtrlUnit && report.size() == kFrameSize) {
            ConfigFrame frame{};
            std::ranges::copy(report, frame.begin());
            Hook hook;
            {
                std::lock_guard lock(m_mutex);
                ++m_framesOf[frame[frame::kCommand]];
                hook = m_hook;
            }
            if (hook)
                hook(frame, m_keyboard);
        }
        return ForwardingHidBridge::RequestWriteOne(unit, report, check);
    }
    bool KeyboardPresentButNotAccessible() const override { return m_notAccessible.load(); }
    // As when the udev rule is installed (false) or the keyboard is replugged without it.
    void SetNotAccessible(bool notAccessible) { m_notAccessible.store(notAccessible); }

private:
    HookedKeyboard(std::unique_ptr<EmulatedHidBridge> keyboard, bool notAccessible)
        : ForwardingHidBridge(*keyboard)
        , m_keyboard(*keyboard)
        , m_owned(std::move(keyboard))
        , m_notAccessible(notAccessible) {}

    EmulatedHidBridge& m_keyboard;
    std::unique_ptr<EmulatedHidBridge> m_owned;
    std::atomic<bool> m_notAccessible;
    std::mutex m_mutex;
    Hook m_hook;
    std::map<uint8_t, int> m_framesOf;
};

} // namespace tavrik::test
