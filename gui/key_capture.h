#pragma once
// The single-key tab's key field takes the key typed while it has the focus, whichever it is:
// Enter, Esc, Tab, F1 and Print Screen too, by its physical key whatever the layout. Keys of the
// key table go to no control, button or shortcut; keys the table lacks pass on.
//
// A combination is the user's command, not a key to take: a key typed while Shift, Ctrl, Alt or
// the Windows key is held passes on, so Shift+Tab leaves the field as everywhere, and Ctrl+Tab
// (which the dialog takes as Tab) leaves it forwards. A modifier on its own is therefore taken
// when it is let go with no other key typed meanwhile.

#include "keys/key_table.h"

#include <QObject>

class QKeyEvent;
class QWidget;

namespace tavrik {

class KeyCapture : public QObject {
    Q_OBJECT
public:
    // Takes the keys typed into `field`: armed while it has the focus, when the keys go to it
    // before any filter or shortcut of the application's sees them.
    explicit KeyCapture(QWidget& field);
    ~KeyCapture() override;

signals:
    void keyCaptured(tavrik::ScanCode scan);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arm(bool armed);
    void Take(const QKeyEvent& key, ScanCode scan);

    QWidget& m_field;
    bool m_armed = false;
    // The modifier pressed last, while no key was typed with it: taken when it is let go.
    ScanCode m_loneModifier = 0;
};

} // namespace tavrik
