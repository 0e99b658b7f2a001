#include "gui/gui_thread_gate.h"

#include <QThread>

namespace tavrik {

GuiThreadGate::GuiThreadGate(QObject* parent)
    : QObject(parent) {}

bool GuiThreadGate::Run(std::function<void()> call) {
    if (QThread::currentThread() == thread()) {
        if (IsClosed())
            return false;
        call();
        return true;
    }
    auto done = std::make_shared<bool>(false);
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
    }
    // The queued call is dropped with the gate if the gate goes first; it shares only `done`
    // with the waiting thread, which may have stopped waiting when the gate closed.
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call), done] {
            if (IsClosed())
                return;
            call();
            std::lock_guard lock(m_mutex);
            *done = true;
            m_finished.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this, &done] { return *done || m_closed; });
    return *done;
}

void GuiThreadGate::Close() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_finished.notify_all();
}

bool GuiThreadGate::IsClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

} // namespace tavrik
