/*
 * Runs posted jobs on one jthread in the order they were posted. Post appends to m_jobs under
 * m_mutex and wakes Run, which takes one job at a time and runs it with the mutex released.
 * m_running and m_idle let WaitUntilIdle wait until the queue is empty and no job is mid-run. Stop
 * sets m_stopping under the same mutex, so a Post that comes later is dropped.
 */
#include "events/serial_worker.h"

namespace tavrik {

SerialWorker::SerialWorker()
    : m_thread([this](std::stop_token stop) { Run(stop); }) {}

SerialWorker::~SerialWorker() {
    Stop();
}

void SerialWorker::Post(Job job) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialWorker::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_stopping || (m_jobs.empty() && !m_running); });
}

void SerialWorker::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_idle.notify_all();
    if (m_thread.joinable()) {
        m_thread.request_stop(); // also wakes the condition wait in Run
        m_thread.join();
    }
}

void SerialWorker::Run(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    // The stop-token wait returns false as soon as a stop is requested, even with jobs still
    // queued, which ends the loop. It returns true only once a job is there to take.
    while (m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); })) {
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        // Unlocking lets Post and WaitUntilIdle go on while the job runs. m_running, set before
        // the unlock, keeps WaitUntilIdle from seeing an empty queue and returning before the
        // popped job has finished.
        lock.unlock();
        job(stop);
        lock.lock();
        m_running = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

} // namespace tavrik
