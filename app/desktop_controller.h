#pragma once
// DesktopController: what is the process's rather than the window's. It keeps the icon in the
// notification area and the state it shows, answers the commands a second start sends ("/Kill"
// ends the program), and runs the exit sequence once, whether "退出(&x)" or a "/Kill" asks.

#include "app/instance_message.h"
#include "app/tray_icon.h"
#include "app/tray_state.h"

#include <QObject>

#include <filesystem>

namespace tavrik {

class InstanceServer;
class KeyboardEditor;
class MainWindow;
struct ProcessState;

class DesktopController : public QObject {
    Q_OBJECT
public:
    DesktopController(ProcessState& state, InstanceServer& instanceServer, KeyboardEditor& editor,
                      MainWindow& window, std::filesystem::path iconFolder);

    void HandleInstanceCommand(InstanceCommand command);
    void SetTrayState(int mode, int iconId);
    // The tray tooltip tells whether a keyboard is connected that this user may not open.
    void ShowKeyboardAccess();
    // Exit: hide, run the exit sequence once, end the program's run.
    void Exit();

    TrayIcon& Tray() { return m_trayIcon; }

signals:
    // The exit sequence has run; the program's run ends.
    void exitFinished();

private:
    // The icon goes up at the window's start, with the named events right after it.
    void ShowTray();
    void ExitSequence();

    ProcessState& m_state;
    InstanceServer& m_instanceServer;
    KeyboardEditor& m_editor;
    MainWindow& m_window;
    TrayIcon m_trayIcon;
    TrayIconState m_trayState;
    bool m_exited = false;
};

} // namespace tavrik
