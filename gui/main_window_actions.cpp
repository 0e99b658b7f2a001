/*
 * Builds the main window's commands as QActions owned by the window, and groups them for the
 * notification-area menu and the window's button menu. Commands that belong to an image button
 * take their names from the main control table, so the menu text matches the button's name for
 * screen readers. Undo and redo come from the shared undo helper. The window connects these
 * actions to its own handlers.
 */
#include "gui/main_window_actions.h"

#include "gui/main_controls.h"
#include "gui/translated_text.h"
#include "widgets/undo_shortcuts.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace tavrik {
namespace {

QAction* Command(QWidget& window, const QString& text) {
    // The window is the parent, so Qt deletes each action along with the window.
    return new QAction(text, &window);
}

// A button's command is named as the button is for screen readers.
QAction* ButtonCommand(QWidget& window, int controlId) {
    const auto controls = MainWindowControls();
    // Precondition: controlId has an entry in MainWindowControls; the first entry with that id is
    // used.
    const auto found = std::ranges::find(controls, controlId, &MainControl::id);
    return Command(window, TranslatedText(found->Name()));
}

} // namespace

// The flip command takes its name from the Flip1 button, and the profile manager command from the
// profile name button.
MainWindowActions::MainWindowActions(QWidget& window)
    : open(Command(window, tr("打开(&O)")))
    , stopMacro(Command(window, tr("停止正在播放的宏(&S)")))
    , about(Command(window, tr("关于(&A)")))
    , exit(Command(window, tr("退出(&x)")))
    , undo(nullptr)
    , redo(nullptr)
    , pendingChanges(Command(window, tr("待应用的更改...")))
    , importProfile(Command(window, tr("还原")))
    , exportProfile(Command(window, tr("备份")))
    , aboutItem(Command(window, tr("关于")))
    , closeWindow(Command(window, tr("关闭")))
    , ok(ButtonCommand(window, control::kOk))
    , apply(ButtonCommand(window, control::kApply))
    , help(ButtonCommand(window, control::kHelp))
    , link(ButtonCommand(window, control::kLink))
    , minimize(ButtonCommand(window, control::kMinimize))
    , buttonMenu(ButtonCommand(window, control::kMenu))
    , flip(ButtonCommand(window, control::kFlip1))
    , restoreDefaults(ButtonCommand(window, control::kDefault))
    , profileManager(ButtonCommand(window, control::kProfileName)) {
    // Undo and redo stay null until this point, so nothing in the initialiser list may use them.
    const UndoActions undoActions = AddUndoActions(window);
    undo = undoActions.undo;
    redo = undoActions.redo;
    stopMacro->setEnabled(false);
    // Nothing is modified at start.
    apply->setEnabled(false);
    // The menu's About item only forwards to about, so both menus reach the one handler the window
    // connects to about.
    QObject::connect(aboutItem, &QAction::triggered, about, &QAction::trigger);
}

QList<QAction*> MainWindowActions::TrayMenu() const {
    // The notification-area menu, in this order.
    return {open, stopMacro, about, exit};
}

// Three groups, separated: undo, redo and the pending-changes list; restore and backup; then About
// and close.
void MainWindowActions::AddButtonMenu(QMenu& menu) const {
    menu.addActions({undo, redo, pendingChanges});
    menu.addSeparator();
    menu.addActions({importProfile, exportProfile});
    menu.addSeparator();
    menu.addActions({aboutItem, closeWindow});
}

} // namespace tavrik
