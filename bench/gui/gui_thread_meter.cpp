/*
 * Start resets the counts, installs an application-wide event filter and starts the 1 ms timer.
 * Each timeout stamps a turn and keeps the longest interval since the previous stamp. Stop stamps
 * once more, so a stall at the very end still counts.
 */
#include "bench/gui/gui_thread_meter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace tavrik::bench {

GuiThreadMeter::GuiThreadMeter(const QWidget& window)
    : m_window(window) {
    m_timer.setInterval(1);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Stamp(); });
}

void GuiThreadMeter::Start() {
    m_longest = {};
    m_turns = 0;
    m_paints = 0;
    QCoreApplication::instance()->installEventFilter(this);
    m_last = Clock::now();
    m_timer.start();
}

void GuiThreadMeter::Stop() {
    Stamp();
    m_timer.stop();
    QCoreApplication::instance()->removeEventFilter(this);
}

void GuiThreadMeter::Stamp() {
    const Clock::time_point now = Clock::now();
    m_longest = std::max(m_longest, Milliseconds(now - m_last));
    m_last = now;
    ++m_turns;
}

bool GuiThreadMeter::eventFilter(QObject* watched, QEvent* event) {
    // Only paint events of the watched window or its descendants are counted, and returning false
    // lets every event through.
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget == &m_window || m_window.isAncestorOf(widget))
            ++m_paints;
    }
    return false;
}

} // namespace tavrik::bench
