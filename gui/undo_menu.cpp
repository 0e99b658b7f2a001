/*
 * Puts the step names into the undo and redo actions' texts, enabling each action only when its
 * name is not empty.
 */
#include "gui/undo_menu.h"

#include "history/step_names.h"

#include <QAction>

namespace tavrik {

void ShowUndoNames(QAction& undo, QAction& redo, const UndoNames& names) {
    undo.setText(QStringView(UndoMenuText(names.undo.toStdU16String())).toString());
    undo.setEnabled(!names.undo.isEmpty());
    redo.setText(QStringView(RedoMenuText(names.redo.toStdU16String())).toString());
    redo.setEnabled(!names.redo.isEmpty());
}

} // namespace tavrik
