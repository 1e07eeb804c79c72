/*
 * Runs submitted jobs on threads that each loop in Serve: wait for a job, take it off the queue,
 * run it unlocked, then wait again or end. Submit and ReleaseBusyThreads start threads; ended ones
 * stay in the list until a later Submit or Stop joins them. One mutex guards the queue, the worker
 * records and the counters, while two conditions announce new work and idleness.
 */
#include "platform/WorkerPool.h"

#include <utility>

// Zero is raised to one for both limits: with no thread allowed, a queued job would never run.
CWorkerPool::CWorkerPool(std::size_t mostWaiting, std::size_t mostThreads)
    : m_mostWaiting(mostWaiting > 0 ? mostWaiting : 1)
    , m_mostThreads(mostThreads > 0 ? mostThreads : 1)
{ }

CWorkerPool::~CWorkerPool()
{
    WaitUntilIdle(std::chrono::milliseconds::max());
    Stop(std::chrono::milliseconds::zero());
}

void CWorkerPool::Submit(std::function<void()> job)
{
    std::vector<std::thread> ended;
    {
        std::lock_guard lock(m_mutex);
        ended = TakeEndedThreads();
        m_jobs.push_back(std::move(job));
        try {
            StartThreadsForQueuedJobs();
        } catch (...) {
            // The lock has been held since the push, so the last job is still this one.
            m_jobs.pop_back();
            throw;
        }
    }
    m_workArrived.notify_one();
    for (std::thread& thread : ended)
        thread.join();
}

// Three jobs with one waiting and one starting thread lead to one new thread: 3 > 1 + 1 holds,
// then 3 > 1 + 2 does not.
void CWorkerPool::StartThreadsForQueuedJobs()
{
    // Every waiting thread has a job already: the others need threads of their own.
    while (m_jobs.size() > m_waiting + m_starting && CountedThreads() < m_mostThreads) {
        auto worker = std::make_shared<SWorker>();
        // The lambda shares the worker record, which thus outlives its removal from m_workers. The
        // new thread blocks on m_mutex in Serve until the caller unlocks, so m_starting is raised
        // before it is lowered.
        worker->thread = std::thread([this, worker] { Serve(worker); });
        m_workers.push_back(std::move(worker));
        ++m_starting;
    }
}

std::size_t CWorkerPool::CountedThreads() const
{
    std::size_t count = 0;
    for (const std::shared_ptr<SWorker>& worker : m_workers)
        count += worker->ended || worker->released ? 0 : 1;
    return count;
}

void CWorkerPool::ReleaseBusyThreads()
{
    {
        std::lock_guard lock(m_mutex);
        for (const std::shared_ptr<SWorker>& worker : m_workers) {
            if (worker->busy)
                worker->released = true;
        }
        try {
            StartThreadsForQueuedJobs();
        } catch (const std::system_error&) {
            // The queued jobs wait for the next thread that finishes.
        }
    }
    m_workArrived.notify_all();
}

void CWorkerPool::Serve(const std::shared_ptr<SWorker>& worker)
{
    std::unique_lock lock(m_mutex);
    --m_starting;
    for (;;) {
        ++m_waiting;
        m_workArrived.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        --m_waiting;
        if (m_jobs.empty())
            break;  // stopping
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        worker->busy = true;
        ++m_running;
        lock.unlock();
        job();
        // The job and what it holds are gone before anyone hears that it ended.
        job = nullptr;
        lock.lock();
        worker->busy = false;
        --m_running;
        if (IsIdle())
            m_becameIdle.notify_all();
        if (worker->released || m_stopping || m_waiting >= m_mostWaiting)
            break;
    }
    worker->ended = true;
}

std::vector<std::thread> CWorkerPool::TakeEndedThreads()
{
    std::vector<std::thread> ended;
    std::erase_if(m_workers, [&ended](const std::shared_ptr<SWorker>& worker) {
        if (!worker->ended)
            return false;
        ended.push_back(std::move(worker->thread));
        return true;
    });
    return ended;
}

bool CWorkerPool::WaitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (timeout == std::chrono::milliseconds::max()) {
        m_becameIdle.wait(lock, [this] { return IsIdle(); });
        return true;
    }
    return m_becameIdle.wait_for(lock, timeout, [this] { return IsIdle(); });
}

bool CWorkerPool::Stop(std::chrono::milliseconds timeout)
{
    WaitUntilIdle(timeout);
    std::vector<std::thread> joinable;
    std::deque<std::function<void()>> dropped;
    bool allJoined = true;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_jobs);
        for (const std::shared_ptr<SWorker>& worker : m_workers) {
            if (worker->busy) {
                // This flag outlasts m_stopping, which may be false again when the job ends;
                // m_running still counts the job until then.
                worker->released = true;
                worker->thread.detach();
                allJoined = false;
            } else {
                joinable.push_back(std::move(worker->thread));
            }
        }
        m_workers.clear();
    }
    m_workArrived.notify_all();
    // Joined without the lock, which the threads need to wake up and leave Serve.
    for (std::thread& thread : joinable)
        thread.join();
    dropped.clear();
    {
        std::lock_guard lock(m_mutex);
        // Lowered only after the joins: a thread that had not yet seen the flag would otherwise go
        // on waiting.
        m_stopping = false;
        if (IsIdle())
            m_becameIdle.notify_all();
    }
    return allJoined;
}

std::size_t CWorkerPool::ThreadCount() const
{
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const std::shared_ptr<SWorker>& worker : m_workers)
        count += worker->ended ? 0 : 1;
    return count;
}
