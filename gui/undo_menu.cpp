#include "gui/undo_menu.h"

#include "gui/qt_text.h"
#include "history/step_names.h"

#include <QAction>

namespace tavrik {

void ShowUndoNames(QAction& undo, QAction& redo, const UndoNames& names) {
    undo.setText(ToQString(UndoMenuText(names.undo.toStdU16String())));
    undo.setEnabled(!names.undo.isEmpty());
    redo.setText(ToQString(RedoMenuText(names.redo.toStdU16String())));
    redo.setEnabled(!names.redo.isEmpty());
}

} // namespace tavrik
