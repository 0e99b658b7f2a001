#pragma once
// Tab order for windows whose controls sit where pictures put them rather than in layouts:
// Tab and Shift+Tab go the way a reader's eye does, row by row from the top, each row from left
// to right, one block of the window after another.

#include <span>
#include <vector>

class QWidget;

namespace tavrik {

// The widgets as a reader meets them. A widget starts a new row when its top edge is below the
// middle of the first widget of the row above, so controls of one row that differ a little in
// height or top still read as one row. Widgets at the same place keep their order.
std::vector<QWidget*> InReadingOrder(std::vector<QWidget*> widgets);

// The window's own controls that take the focus by Tab, in the order they were made.
std::vector<QWidget*> TabControls(const QWidget& window);

// Tab visits the blocks one after another, each in reading order; Shift+Tab goes back the same
// way.
void ChainTabOrder(std::span<const std::vector<QWidget*>> blocks);

} // namespace tavrik
