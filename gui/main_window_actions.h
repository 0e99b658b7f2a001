#pragma once
// The main window's commands as actions. Each has its text, shortcut and enabled state here, and
// whatever runs a command triggers its action: the tray menu, the Button Menu, the window's image
// buttons and the keyboard shortcuts. The window connects what each one does; the exit belongs
// to the process and is connected by it.

#include <QCoreApplication>
#include <QList>

class QAction;
class QMenu;
class QWidget;

namespace tavrik {

struct MainWindowActions {
    // Every action is owned by `window`; the shortcuts work wherever its focus is.
    explicit MainWindowActions(QWidget& window);

    // The tray menu, in its order.
    QAction* open;
    // A macro plays on the keyboard itself, which takes no command to stop it: the item users
    // know stays in its place, never enabled.
    QAction* stopMacro;
    QAction* about;
    QAction* exit;

    // The Button Menu besides About. Undo and redo carry the step's name and Ctrl+Z; Ctrl+Shift+Z
    // and Ctrl+Y.
    QAction* undo;
    QAction* redo;
    QAction* pendingChanges;
    QAction* importProfile;
    QAction* exportProfile;
    // "关于" in the Button Menu runs About.
    QAction* aboutItem;
    // Close, Cancel and the Button Menu's "关闭": back to the tray.
    QAction* closeWindow;

    // The window's image buttons.
    QAction* ok;
    // Disabled while nothing waits to be applied.
    QAction* apply;
    QAction* help;
    QAction* link;
    QAction* minimize;
    QAction* buttonMenu;
    QAction* flip;
    QAction* restoreDefaults;
    QAction* profileManager;

    QList<QAction*> TrayMenu() const;
    void AddButtonMenu(QMenu& menu) const;

    Q_DECLARE_TR_FUNCTIONS(tavrik::MainWindowActions)
};

} // namespace tavrik
