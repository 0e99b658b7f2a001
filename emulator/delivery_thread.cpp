/*
 * Runs posted tasks on one worker thread, earliest due first, waking on a single condition
 * variable that posting, stopping and finishing a task all signal; the mutex guards the task map
 * and both flags.
 */
#include "emulator/delivery_thread.h"

namespace tavrik::emu {

DeliveryThread::DeliveryThread()
    : m_thread([this] { Run(); }) {}

DeliveryThread::~DeliveryThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void DeliveryThread::Post(Clock::time_point due, std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        // The post counter breaks ties, so tasks due at the same instant run in the order they
        // were posted.
        m_tasks.emplace(std::make_pair(due, m_posted++), std::move(task));
    }
    m_changed.notify_all();
}

void DeliveryThread::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping || (m_tasks.empty() && !m_running); });
}

void DeliveryThread::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto due = m_tasks.begin()->first.first;
        if (Clock::now() < due) {
            m_changed.wait_until(lock, due);
            continue;
        }
        auto task = std::move(m_tasks.begin()->second);
        m_tasks.erase(m_tasks.begin());
        m_running = true;
        // Unlocked while the task runs, so a task may Post further tasks without deadlocking on
        // the mutex.
        lock.unlock();
        task();
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}

} // namespace tavrik::emu
