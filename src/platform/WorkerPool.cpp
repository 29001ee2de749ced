/*
 * Runs posted jobs on detached threads that share one queue. post() adds a job and wakes an idle
 * thread or starts another, up to the maximum; work() takes jobs in order and ends after 15
 * seconds without one. Each thread holds a share of the queue, which therefore lasts as long as
 * the last of them. The mutex guards the jobs and both counts.
 */
#include "platform/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <thread>

#include <pthread.h>

namespace pelorin {

struct WorkerPool::Queue {
    const char* name;
    int maximumThreads;
    std::mutex mutex;
    std::condition_variable hasJob;
    std::deque<std::function<void()>> jobs;
    int threads = 0;
    size_t idleThreads = 0;

    void work()
    {
        constexpr std::chrono::seconds idleLifetime{15};
        pthread_setname_np(pthread_self(), name);
        std::unique_lock lock(mutex);
        while (true) {
            ++idleThreads;
            const bool found = hasJob.wait_for(lock, idleLifetime, [this] { return !jobs.empty(); });
            --idleThreads;
            if (!found)
                break;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            // Jobs run unlocked, so that others can be posted and taken meanwhile.
            lock.unlock();
            job();
            // Frees what the job captured before locking again, since a destructor that calls
            // post() would otherwise deadlock.
            job = nullptr;
            lock.lock();
        }
        --threads;
    }
};

WorkerPool::WorkerPool(const char* name, int maximumThreads) : m_queue(std::make_shared<Queue>(name, maximumThreads)) {}

WorkerPool& WorkerPool::shared()
{
    static WorkerPool pool("worker", 16);
    return pool;
}

WorkerPool& WorkerPool::network()
{
    static WorkerPool pool("network", 1024);
    return pool;
}

void WorkerPool::post(std::function<void()> job) const
{
    const std::lock_guard lock(m_queue->mutex);
    m_queue->jobs.push_back(std::move(job));
    // A woken thread counts as idle until it has the lock, so the queue's length is compared: one
    // idle thread and two waiting jobs start a second thread.
    if (m_queue->jobs.size() <= m_queue->idleThreads) {
        m_queue->hasJob.notify_one();
    } else if (m_queue->threads < m_queue->maximumThreads) {
        try {
            std::thread([queue = m_queue] { queue->work(); }).detach();
            // Counted after a successful start. The new thread cannot lower the count before this,
            // as work() first needs the mutex held here.
            ++m_queue->threads;
        } catch (const std::system_error&) {
            // At the system's thread limit the job waits for a running thread, or for the next post().
        }
    }
}

} // namespace pelorin
