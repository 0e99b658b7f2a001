#pragma once
// The undo and redo actions of a window as the user reads them: "撤销: NAME" and "重做: NAME",
// the bare word and disabled where there is no step to take.

#include <QString>

class QAction;

namespace tavrik {

// The names of the steps that undo and redo would take; empty when there is none.
struct UndoNames {
    QString undo;
    QString redo;
};

void ShowUndoNames(QAction& undo, QAction& redo, const UndoNames& names);

} // namespace tavrik
