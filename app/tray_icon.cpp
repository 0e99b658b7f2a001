/*
 * Shows the program's icon in the notification area with a context menu whose first action is the
 * default, and keeps the icon's tooltip in step with the icon shown. Create builds the
 * QSystemTrayIcon and enables it, SetIcon and SetKeyboardBlocked rebuild the tooltip from the
 * program name and the state words, and Remove hides and destroys the icon for good, so a later
 * Create returns false. A single or double click on the icon runs the first menu action.
 */
#include "app/tray_icon.h"

#include "events/keyboard_event_sink.h"

#include <cstdio>

namespace tavrik {
namespace {

// Only the attached and macro-playing ids have words of their own. Every other id, including 0
// after Remove, takes the default branch, where the blocked flag chooses between "attached but not
// permitted" and "not detected".
QString StateWords(int iconId, bool keyboardBlocked) {
    switch (iconId) {
    case kIconKeyboardAttached:
        return TrayIcon::tr("键盘已连接");
    case kIconMacroPlaying:
        return TrayIcon::tr("键盘正在播放宏");
    default:
        return keyboardBlocked ? TrayIcon::tr("键盘已连接，但当前用户无权打开它")
                               : TrayIcon::tr("未检测到键盘");
    }
}

} // namespace

TrayIcon::TrayIcon(std::filesystem::path iconFolder, const QList<QAction*>& items, QObject* parent)
    : QObject(parent)
    , m_icons(std::move(iconFolder)) {
    m_menu.addActions(items);
    // `items` must hold at least one action: constFirst on an empty list is undefined.
    m_menu.setDefaultAction(items.constFirst());
}

TrayIcon::~TrayIcon() {
    Remove();
}

bool TrayIcon::Create(const QString& tooltip, int iconId) {
    if (m_removed) {
        return false;
    }
    // Only a warning: creation goes on, so the icon shows once a host starts.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        std::fprintf(stderr, "tavrik: no notification area is running; start the program again "
                             "to show its window\n");
    }
    m_tooltip = tooltip;
    m_icon = std::make_unique<QSystemTrayIcon>(this);
    m_icon->setContextMenu(&m_menu);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
    // Set before SetIcon, which returns false while the icon is disabled.
    m_enabled = true;
    SetIcon(iconId);
    m_icon->show();
    return true;
}

bool TrayIcon::SetIcon(int iconId) {
    if (!m_enabled) {
        return false;
    }
    // The host is told only of a change of picture.
    if (iconId != m_iconId) {
        // Showing id 141 twice calls setIcon only the first time, but the tooltip is still
        // rebuilt.
        m_icon->setIcon(m_icons.Icon(iconId));
    }
    m_iconId = iconId;
    ShowToolTip();
    return true;
}

void TrayIcon::SetKeyboardBlocked(bool blocked) {
    m_keyboardBlocked = blocked;
    if (m_enabled) {
        ShowToolTip();
    }
}

// Dereferences m_icon, so callers reach it only while m_enabled is true.
void TrayIcon::ShowToolTip() {
    // The program's name, then the keyboard's state.
    m_icon->setToolTip(tr("%1：%2").arg(m_tooltip, StateWords(m_iconId, m_keyboardBlocked)));
}

QString TrayIcon::ToolTip() const {
    return m_icon ? m_icon->toolTip() : QString();
}

bool TrayIcon::Remove() {
    if (!m_enabled) {
        return false;
    }
    m_icon->hide();
    m_icon.reset();
    m_enabled = false;
    m_removed = true;
    // The next Create compares against 0, so any nonzero id sets the picture again.
    m_iconId = 0;
    return true;
}

void TrayIcon::RunFirstItem() {
    m_menu.actions().constFirst()->trigger();
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    // On XEmbed trays a double click also brings a Trigger first; the window's Open does the same
    // thing twice, so the second one changes nothing.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
        RunFirstItem();
    }
}

} // namespace tavrik
