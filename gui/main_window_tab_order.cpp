// Tab and Shift+Tab through the main window. Its controls sit where the skin's pictures put them,
// and were made in the key table's order, which is not the order the keyboard shows them; without
// a mouse the window is read block by block: the title bar, the profile commands down the left,
// the strip above the keyboard, the G keys, the keys row by row, the lighting panel, and the
// report rates with OK, Cancel and Apply in the bottom corner.
#include "gui/main_window.h"

#include "widgets/reading_order.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace tavrik {
namespace {

using Blocks = std::vector<std::vector<QWidget*>>;

// The window's controls Tab can reach that are in none of the blocks.
std::vector<QWidget*> ControlsOutside(const QWidget& window, const Blocks& blocks) {
    std::set<const QWidget*> placed;
    for (const std::vector<QWidget*>& block : blocks)
        placed.insert(block.begin(), block.end());
    std::vector<QWidget*> others = TabControls(window);
    std::erase_if(others, [&placed](const QWidget* control) { return placed.contains(control); });
    return others;
}

} // namespace

std::vector<QWidget*> MainWindow::Buttons(std::span<const int> controlIds) const {
    std::vector<QWidget*> buttons;
    for (const int id : controlIds)
        buttons.push_back(m_buttons.at(id));
    return buttons;
}

void MainWindow::ChainTabOrder() {
    std::vector<int> keys;
    std::ranges::copy_if(KeyboardPictureButtons(), std::back_inserter(keys),
                         [](int id) { return !std::ranges::count(kMacroKeyButtons, id); });
    Blocks blocks{Buttons(control::kTitleBar),
                  Buttons(control::kSideColumn),
                  Buttons(control::kKeyboardStrip),
                  Buttons(kMacroKeyButtons),
                  Buttons(keys),
                  Buttons(control::kBottomCorner)};
    // The lighting panel's controls are the window's other ones; they come before the corner.
    blocks.insert(blocks.end() - 1, ControlsOutside(*this, blocks));
    tavrik::ChainTabOrder(blocks);
}

} // namespace tavrik
