#include "app/desktop_controller.h"

#include "app/instance_server.h"
#include "app/process_state.h"
#include "gui/keyboard_editor.h"
#include "gui/main_window.h"

namespace tavrik {

DesktopController::DesktopController(ProcessState& state, InstanceServer& instanceServer,
                                     KeyboardEditor& editor, MainWindow& window,
                                     std::filesystem::path iconFolder)
    : m_state(state)
    , m_instanceServer(instanceServer)
    , m_editor(editor)
    , m_window(window)
    , m_trayIcon(std::move(iconFolder), window.Actions().TrayMenu()) {
    connect(window.Actions().exit, &QAction::triggered, this, &DesktopController::Exit);
    connect(&window, &MainWindow::trayStartDue, this, &DesktopController::ShowTray);
    // Both come from a worker thread and are queued to this object's thread.
    connect(&editor, &KeyboardEditor::trayStateRequested, this, &DesktopController::SetTrayState);
    connect(&editor, &KeyboardEditor::keyboardAccessRecheckRequested, this,
            &DesktopController::ShowKeyboardAccess);
}

void DesktopController::ShowTray() {
    m_trayIcon.Create(tr("游戏键盘"), kIconNoKeyboard);
    ShowKeyboardAccess();
    // Nothing waits on these events; they come after the icon, which the user does wait for.
    m_state.namedEvents = std::make_unique<NamedEventSet>();
}

void DesktopController::HandleInstanceCommand(InstanceCommand command) {
    if (command == InstanceCommand::Open) {
        m_window.Open();
    } else if (command == InstanceCommand::Kill) {
        Exit();
    }
}

void DesktopController::SetTrayState(int mode, int iconId) {
    if (const std::optional<int> icon = m_trayState.SetTrayState(mode, iconId)) {
        m_trayIcon.SetIcon(*icon);
    }
    ShowKeyboardAccess();
}

void DesktopController::ShowKeyboardAccess() {
    m_trayIcon.SetKeyboardBlocked(m_window.KeyboardBlocked());
}

void DesktopController::Exit() {
    m_window.hide();
    if (m_exited) {
        return; // a second exit request during or after the first does nothing
    }
    m_exited = true;
    ExitSequence();
    emit exitFinished();
}

void DesktopController::ExitSequence() {
    m_window.CloseDialogs();
    // The workers stop before any window goes; questions they were waiting on get no answer.
    m_editor.Close();
    m_instanceServer.Close();
    if (m_state.namedEvents) {
        m_state.namedEvents->Close();
    }
    m_trayIcon.Remove();
    m_trayState.Clear();
    m_window.EndRun();
}

} // namespace tavrik
