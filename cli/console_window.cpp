/*
 * Stands in for the main window on the command line. Reload requests run the reload callback, and
 * tray and bank changes become KeyboardEvent values for one sink. Messages are printed and also
 * kept for TakeMessages. m_mutex guards both the sink and the kept messages.
 */
#include "cli/console_window.h"

namespace tavrik::cli {

void ConsoleWindow::SetEventSink(EventSink sink) {
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

std::vector<std::u16string> ConsoleWindow::TakeMessages() {
    std::lock_guard lock(m_mutex);
    // Hands back everything kept and leaves the list empty, so each message is returned once.
    return std::exchange(m_messages, {});
}

void ConsoleWindow::ReloadFromKeyboard() {
    if (m_reload)
        m_reload();
}

void ConsoleWindow::SetTrayState(int mode, int iconId) {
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

void ConsoleWindow::SetBankLook(bool bankB) {
    Emit({KeyboardEventKind::BankChanged, bankB});
}

void ConsoleWindow::RequestLightingReread() {
    Emit({KeyboardEventKind::LightingChanged});
}

// Printed before the lock is taken, so printing never holds up Emit.
void ConsoleWindow::ShowMessage(std::u16string_view text) {
    m_console.SystemMessage(text);
    std::lock_guard lock(m_mutex);
    m_messages.emplace_back(text);
}

void ConsoleWindow::Emit(KeyboardEvent event) {
    std::lock_guard lock(m_mutex);
    if (m_sink)
        m_sink(event);
}

} // namespace tavrik::cli
