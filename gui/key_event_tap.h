#pragma once
// While started, every key event of the application reaches this tap before any window: a key
// of the key table (the physical key decides, whatever the layout) is reported and consumed,
// so no focused control, button or shortcut ever sees it. Keys the table lacks pass on. This is
// how the macro tab records the keys typed, Enter and Esc too, wherever the focus is.

#include "keys/key_table.h"

#include <QObject>

#include <optional>

namespace tavrik {

struct TappedKey {
    ScanCode scan = 0;
    bool release = false;
    bool autoRepeat = false;
};

// The key of the table a key event of the application is, by its physical key; null for events
// that are no key press, release or shortcut override, and for keys the table lacks.
std::optional<TappedKey> TappedKeyOf(const QEvent& event);

class KeyEventTap : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~KeyEventTap() override;

    void Start();
    void Stop();

signals:
    void keyTapped(const tavrik::TappedKey& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_started = false;
};

} // namespace tavrik
