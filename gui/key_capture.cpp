/*
 * Installs an application-wide event filter only while the field holds the focus, and removes it
 * when focus leaves or this object is destroyed. Key events aimed at the field become scan codes
 * through TappedKeyOf. Combinations pass on, and every other such event is consumed; Take turns it
 * into keyCaptured, holding back a modifier's press until its release.
 */
#include "gui/key_capture.h"

#include "gui/key_event_tap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace tavrik {
namespace {

// KeypadModifier and GroupSwitchModifier are not in the mask, so they never make a key a
// combination.
constexpr Qt::KeyboardModifiers kCommandModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyCapture::KeyCapture(QWidget& field)
    : QObject(&field)
    , m_field(field) {
    // Every focus move in the application reaches this; arming depends only on the field being the
    // new focus widget, so any move away disarms.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Arm(now == &m_field); });
}

KeyCapture::~KeyCapture() {
    Arm(false);
}

// The guard keeps the filter from being installed twice, or removed when it was never installed.
void KeyCapture::Arm(bool armed) {
    if (armed == m_armed)
        return;
    m_armed = armed;
    m_loneModifier = 0; // a modifier held on the way in was pressed elsewhere
    if (armed)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<TappedKey> tapped =
        watched == &m_field ? TappedKeyOf(*event) : std::nullopt;
    if (!tapped)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Example: Shift+Tab arrives as Tab with ShiftModifier, so it passes on and a pending lone
    // modifier is dropped; Shift on its own is a modifier key and is taken.
    if (!IsModifierKey(key->key()) && (key->modifiers() & kCommandModifiers) != 0) {
        m_loneModifier = 0;
        return false;
    }
    // Taking the override keeps a shortcut from using the key; its press then comes here.
    key->accept();
    // Overrides and auto-repeats are consumed without a capture, so a held key emits once.
    if (event->type() != QEvent::ShortcutOverride && !tapped->autoRepeat)
        Take(*key, tapped->scan);
    return true;
}

void KeyCapture::Take(const QKeyEvent& key, ScanCode scan) {
    const bool release = key.type() == QEvent::KeyRelease;
    if (!IsModifierKey(key.key())) {
        if (!release)
            emit keyCaptured(scan);
        return;
    }
    // Shift pressed then released emits Shift's scan; Shift, A, then Shift released emits nothing,
    // and neither does releasing a modifier other than the last one pressed.
    if (!release)
        m_loneModifier = scan;
    else if (scan == m_loneModifier)
        emit keyCaptured(std::exchange(m_loneModifier, 0));
}

} // namespace tavrik
