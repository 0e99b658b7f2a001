#pragma once
// The desktop program's objects wired the way its start-up wires them (keyboard editor, main
// window, desktop controller, instance server, process state), on the emulated keyboard in this
// process with its USB timing switched on, the skin drawn by the build and a private documents
// folder. Messages and questions for the user are counted and answered No, so no modal box stops a
// run.

#include "app/desktop_controller.h"
#include "app/instance_server.h"
#include "app/process_state.h"
#include "emulator/emulated_hid_bridge.h"
#include "gui/main_window.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace tavrik::bench {

class DesktopSession {
public:
    DesktopSession(const std::filesystem::path& documents,
                   std::chrono::microseconds reportInterval);

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Runs the event loop until the window is ready and the keyboard has been read; false when
    // that does not happen within a few seconds.
    bool WaitForKeyboard();
    // Runs the event loop until every keyboard job posted so far has run and the signals it sent
    // have reached the window.
    bool Drain();

    EmulatedHidBridge& Keyboard() { return m_keyboard; }
    KeyboardEditor& Editor() { return m_editor; }
    MainWindow& Window() { return m_window; }
    int UserDialogs() const { return m_userDialogs; }

private:
    int m_userDialogs = 0;
    EmulatedHidBridge m_keyboard;
    ProcessState m_state;
    InstanceServer m_server;
    KeyboardEditor m_editor;
    MainWindow m_window;
    DesktopController m_controller;
};

// Before the QApplication: the offscreen platform unless QT_QPA_PLATFORM names another (no display
// needed), and the preferences the window reads kept in `documents`, never in the user's own.
void UsePrivateDesktop(const std::filesystem::path& documents);

// Runs the event loop until `done` holds, looking every few milliseconds; false when it still
// does not after a few seconds.
bool RunEventLoopUntil(const std::function<bool()>& done);

} // namespace tavrik::bench
