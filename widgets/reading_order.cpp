/*
 * Orders widgets for Tab by sorting them by top edge, cutting them into rows and sorting each row
 * by left edge. ChainTabOrder links these orders block after block into one Qt tab chain.
 * TabControls gathers a window's candidates for a block.
 */
#include "widgets/reading_order.h"

#include <QWidget>

#include <algorithm>

namespace tavrik {

std::vector<QWidget*> InReadingOrder(std::vector<QWidget*> widgets) {
    // The stable sort keeps the given order for equal tops; the row cutting below relies on this
    // sort.
    std::ranges::stable_sort(widgets, {}, [](const QWidget* widget) { return widget->y(); });
    std::vector<QWidget*> ordered;
    ordered.reserve(widgets.size());
    auto rowStart = widgets.begin();
    while (rowStart != widgets.end()) {
        const QRect first = (*rowStart)->geometry();
        // Example: a first widget at y=10 with height 20 gives middle 20, so widgets with tops
        // from 10 to 20 join its row and one at 21 starts the next. The first widget's own top is
        // never below its middle, so each row holds at least one widget and the loop always
        // advances.
        const int rowMiddle = first.y() + first.height() / 2;
        const auto rowEnd =
            std::find_if(rowStart, widgets.end(),
                         [rowMiddle](const QWidget* widget) { return widget->y() > rowMiddle; });
        std::stable_sort(rowStart, rowEnd, [](const QWidget* left, const QWidget* right) {
            return left->x() < right->x();
        });
        ordered.insert(ordered.end(), rowStart, rowEnd);
        rowStart = rowEnd;
    }
    return ordered;
}

std::vector<QWidget*> TabControls(const QWidget& window) {
    std::vector<QWidget*> controls;
    // Only direct children count, and only those whose focus policy includes Tab.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if ((child->focusPolicy() & Qt::TabFocus) != 0)
            controls.push_back(child);
    }
    return controls;
}

void ChainTabOrder(std::span<const std::vector<QWidget*>> blocks) {
    QWidget* previous = nullptr;
    for (const std::vector<QWidget*>& block : blocks) {
        for (QWidget* widget : InReadingOrder(block)) {
            if (previous != nullptr)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

} // namespace tavrik
