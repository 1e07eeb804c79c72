#pragma once

// Threads that run submitted jobs and wait for the next one between them, so that a request
// does not pay for a thread of its own. A job goes to a waiting thread, else to a new thread
// while the pool has fewer than its most threads (a job may block for long, and the next one
// need not queue behind it), else it waits for the next thread that finishes its job. A thread
// that finishes a job while enough others wait already ends. ReleaseBusyThreads lets go of
// threads whose jobs do not end: they end after those jobs and no longer count.
//
// Stop waits a bounded time for the jobs that run, then ends the waiting threads and joins
// them, so that none of them outlives the objects it reports to (the message router, the log);
// a thread whose job is still running then is let go and ends after that job. A Submit after
// Stop starts threads again. A job must not throw.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CWorkerPool
{
public:
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // `mostWaiting`: how many threads may wait for work; one more ends after its job.
    // `mostThreads`: how many threads may run jobs at once; more jobs queue.
    explicit CWorkerPool(std::size_t mostWaiting = 2, std::size_t mostThreads = kNoLimit);
    // Waits for the running jobs without limit and joins every thread.
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    // Runs `job` on a thread of the pool. Throws std::system_error, without running the job,
    // when it needed a new thread and none could be started.
    void Submit(std::function<void()> job);
    // Whether no job runs or waits, waiting at most `timeout` for that.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    // The threads busy now end after their jobs and no longer count against the most threads;
    // queued jobs get threads of their own.
    void ReleaseBusyThreads();
    // Waits at most `timeout` for the running jobs, drops jobs that did not start, ends and joins
    // every thread that is not busy; true when every thread was joined.
    bool Stop(std::chrono::milliseconds timeout);
    // Threads that exist now, busy or waiting.
    std::size_t ThreadCount() const;

private:
    struct SWorker
    {
        std::thread thread;
        bool busy = false;
        bool ended = false;     // the thread left its loop; joining it does not wait
        bool released = false;  // let go by Stop while busy: it ends after its job
    };

    void Serve(const std::shared_ptr<SWorker>& worker);
    bool IsIdle() const { return m_running == 0 && m_jobs.empty(); }
    // With the lock held: starts threads while jobs outnumber the waiting threads and the limit
    // allows; throws std::system_error when a thread cannot be started.
    void StartThreadsForQueuedJobs();
    std::size_t CountedThreads() const;
    // Takes the threads that ended on their own out of the list, for joining outside the lock.
    std::vector<std::thread> TakeEndedThreads();

    mutable std::mutex m_mutex;
    std::condition_variable m_workArrived;
    std::condition_variable m_becameIdle;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::shared_ptr<SWorker>> m_workers;
    std::size_t m_waiting = 0;   // threads waiting for a job
    std::size_t m_starting = 0;  // threads started that have not looked for a job yet
    std::size_t m_running = 0;   // jobs running
    std::size_t m_mostWaiting;
    std::size_t m_mostThreads;
    bool m_stopping = false;
};
