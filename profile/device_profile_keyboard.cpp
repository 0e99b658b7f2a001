/*
 * Adapts the profile keyboard interface to the device: each call forwards to a free device
 * function over the shared commands and facts, the cached active index and default layout come
 * straight from the facts, and a download first secures the macro memory size, reading it again
 * when the cached one is missing.
 */
#include "profile/device_profile_keyboard.h"

#include "device/active_profile.h"
#include "device/attach_reads.h"
#include "device/keyboard_readout.h"

#include <algorithm>

namespace tavrik {

DeviceProfileKeyboard::DeviceProfileKeyboard(DeviceCommands& commands, KeyboardFacts& facts)
    : m_commands(commands)
    , m_facts(facts) {}

int DeviceProfileKeyboard::GetActiveProfileIndex() {
    return tavrik::GetActiveProfileIndex(m_commands, m_facts);
}

int DeviceProfileKeyboard::CachedActiveProfileIndex() const {
    return m_facts.ActiveProfile();
}

void DeviceProfileKeyboard::SetActiveProfileIndex(int n) {
    // A negative index is ignored and nothing is sent.
    if (n >= 0)
        tavrik::SetActiveProfileIndex(m_commands, m_facts, n);
}

std::optional<KeyboardContents> DeviceProfileKeyboard::ReadContents() {
    KeyboardContents read;
    if (ReadKeyMapsAndMacros(m_commands, m_facts, read) != DeviceResult::Done)
        return std::nullopt;
    return read;
}

KeyMapBlock DeviceProfileKeyboard::DefaultLayout() const {
    return m_facts.DefaultLayout();
}

std::optional<size_t> DeviceProfileKeyboard::MacroCapacity() {
    // Its read may have failed when the keyboard arrived: ask again.
    if (m_facts.MacroCapacity() <= 0 &&
        ReadMacroCapacity(m_commands, m_facts) != DeviceResult::Done)
        return std::nullopt;
    // After a successful re-read, a value still at zero or below gives capacity 0, not nothing.
    return static_cast<size_t>(std::max(m_facts.MacroCapacity(), 0));
}

DownloadResult DeviceProfileKeyboard::Download(const DownloadSnapshot& snapshot, bool allProfiles,
                                               const MessageCallback& showMessage) {
    // Without the size of the macro memory no image can be judged: nothing is sent.
    const std::optional<size_t> capacity = MacroCapacity();
    if (!capacity)
        return {};
    const KeyboardMemory memory{m_facts.DefaultLayout(), *capacity};
    // Unless all profiles are asked for, only the cached active profile is targeted; its index is
    // not asked of the device again first.
    const DownloadTarget target = allProfiles
                                      ? DownloadTarget::AllProfiles()
                                      : DownloadTarget::ActiveProfile(m_facts.ActiveProfile());
    return DownloadToKeyboard(m_commands, snapshot, memory, target, showMessage);
}

} // namespace tavrik
