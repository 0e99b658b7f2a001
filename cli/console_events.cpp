/*
 * Turns the device link's sink calls into KeyboardEvent values for one handler, and runs the
 * reload callback when a keyboard arrives. Emit and SetEventHandler share m_mutex, so a handler is
 * never replaced while it runs.
 */
#include "cli/console_events.h"

namespace tavrik::cli {

void ConsoleEvents::SetEventHandler(EventHandler handler) {
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void ConsoleEvents::ReloadFromKeyboard() {
    if (m_reload)
        m_reload();
}

// The playing mode wins over any icon. Outside it, icon 0 means the macro stopped, and icons other
// than the two named ones emit nothing.
void ConsoleEvents::SetTrayState(int mode, int iconId) {
    // The icons say what happened: a keyboard attached or gone, a macro started or stopped.
    if (mode == kTrayMacroPlaying)
        Emit({KeyboardEventKind::MacroStarted});
    else if (iconId == 0)
        Emit({KeyboardEventKind::MacroStopped});
    else if (iconId == kIconKeyboardAttached)
        Emit({KeyboardEventKind::Attached});
    else if (iconId == kIconNoKeyboard)
        Emit({KeyboardEventKind::Detached});
}

void ConsoleEvents::SetBankLook(bool bankB) {
    Emit({KeyboardEventKind::BankChanged, bankB});
}

void ConsoleEvents::RequestLightingReread() {
    Emit({KeyboardEventKind::LightingChanged});
}

void ConsoleEvents::Emit(KeyboardEvent event) {
    std::lock_guard lock(m_mutex);
    if (m_handler)
        m_handler(event);
}

} // namespace tavrik::cli
