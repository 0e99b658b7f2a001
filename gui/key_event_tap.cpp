/*
 * Turns Qt key events into table scan codes. While started, the tap consumes each such key
 * application-wide and reports presses and releases through keyTapped. Start and Stop can be
 * repeated safely, and the destructor stops the tap.
 */
#include "gui/key_event_tap.h"

#include "keys/native_key_event.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tavrik {

std::optional<TappedKey> TappedKeyOf(const QEvent& event) {
    const QEvent::Type type = event.type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return std::nullopt;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const bool release = type == QEvent::KeyRelease;
    // The native scan code and virtual key decide the key, so the keyboard layout does not matter;
    // zero means the table lacks it and the event passes on.
    const ScanCode scan = ScanFromNativeKeyEvent({.nativeScanCode = key.nativeScanCode(),
                                                  .keysym = key.nativeVirtualKey(),
                                                  .autoRepeat = key.isAutoRepeat(),
                                                  .release = release});
    if (scan == 0)
        return std::nullopt;
    return TappedKey{.scan = scan, .release = release, .autoRepeat = key.isAutoRepeat()};
}

KeyEventTap::~KeyEventTap() {
    Stop();
}

// m_started keeps a second Start from installing the filter again.
void KeyEventTap::Start() {
    if (!m_started)
        QCoreApplication::instance()->installEventFilter(this);
    m_started = true;
}

void KeyEventTap::Stop() {
    if (m_started)
        QCoreApplication::instance()->removeEventFilter(this);
    m_started = false;
}

bool KeyEventTap::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<TappedKey> tapped = TappedKeyOf(*event);
    if (!tapped)
        return QObject::eventFilter(watched, event);
    // Taking the override keeps a shortcut from using the key; its press then comes here.
    event->accept();
    // Releases and auto-repeats are reported here, and no modifier check is made, so Ctrl with a
    // table key is consumed too.
    if (event->type() != QEvent::ShortcutOverride)
        emit keyTapped(*tapped);
    return true;
}

} // namespace tavrik
