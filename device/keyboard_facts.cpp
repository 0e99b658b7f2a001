/*
 * Keeps the shared keyboard facts behind one mutex. Each getter returns a copy taken under the
 * lock, so a reader never sees a layout that a setter on another thread has only half replaced.
 */
#include "device/keyboard_facts.h"

#include "device/default_layout.h"

namespace tavrik {

KeyboardFacts::KeyboardFacts()
    : m_defaultLayout(kDefaultLayout) {}

KeyMapBlock KeyboardFacts::DefaultLayout() const {
    std::lock_guard lock(m_mutex);
    return m_defaultLayout;
}

void KeyboardFacts::SetDefaultLayout(const KeyMapBlock& layout) {
    std::lock_guard lock(m_mutex);
    m_defaultLayout = layout;
}

int KeyboardFacts::MacroCapacity() const {
    std::lock_guard lock(m_mutex);
    return m_macroCapacity;
}

void KeyboardFacts::SetMacroCapacity(int bytes) {
    std::lock_guard lock(m_mutex);
    m_macroCapacity = bytes;
}

int KeyboardFacts::ActiveProfile() const {
    std::lock_guard lock(m_mutex);
    return m_activeProfile;
}

void KeyboardFacts::SetActiveProfile(int index) {
    std::lock_guard lock(m_mutex);
    m_activeProfile = index;
}

// Goes through SetActiveProfile so that the mutex is taken in one place only.
void KeyboardFacts::ForgetActiveProfile() {
    SetActiveProfile(kUnknownProfile);
}

} // namespace tavrik
