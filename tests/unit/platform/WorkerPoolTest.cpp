// Threads kept for job after job: reused while jobs come one at a time, a new one while a job
// blocks, and all of them joined by Stop, after which the pool starts again.
#include "platform/Event.h"
#include "platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The jobs here hold CEvents and a CThreadLog, by which the test thread sees when a job runs and
// on which thread. Each test submits jobs to a CWorkerPool, steers them through the events and
// then checks the thread count once the pool is idle or stopped. Waits inside the jobs are bounded
// by this limit, so a failing test ends instead of hanging.
constexpr DWORD kPatienceMs = 10000;

// The threads jobs ran on.
class CThreadLog
{
public:
    void Note()
    {
        // Jobs call this on pool threads while the test thread may ask for the count.
        std::lock_guard lock(m_mutex);
        m_threads.insert(std::this_thread::get_id());
    }
    std::size_t Distinct()
    {
        std::lock_guard lock(m_mutex);
        return m_threads.size();
    }

private:
    std::mutex m_mutex;
    std::set<std::thread::id> m_threads;
};

TEST(WorkerPool, JobsOneAfterAnotherShareOneThread)
{
    CWorkerPool pool(1);
    CThreadLog threads;
    for (int job = 0; job < 20; ++job) {
        pool.Submit([&threads] { threads.Note(); });
        // The thread must be free again before the next job comes; otherwise the pool could
        // rightly start a second one.
        ASSERT_TRUE(pool.WaitUntilIdle(10s));
    }
    EXPECT_EQ(threads.Distinct(), 1u);
    EXPECT_EQ(pool.ThreadCount(), 1u);
}

TEST(WorkerPool, AJobThatBlocksDoesNotHoldUpTheNextAndExtraThreadsEndAfterwards)
{
    CWorkerPool pool(1);
    CEvent release(FALSE, TRUE);
    CEvent secondRan(FALSE, TRUE);
    // Manual-reset events stay signalled once set, so it does not matter whether SetEvent or Wait
    // comes first.
    pool.Submit([&release] { release.Wait(kPatienceMs); });
    pool.Submit([&secondRan] { secondRan.SetEvent(); });
    EXPECT_TRUE(secondRan.Wait(kPatienceMs)) << "the second job waited behind the first";

    release.SetEvent();
    ASSERT_TRUE(pool.WaitUntilIdle(10s));
    EXPECT_EQ(pool.ThreadCount(), 1u) << "only one thread stays to wait for work";
}

TEST(WorkerPool, WithOneThreadAtMostAJobQueuesUntilTheBusyThreadIsLetGo)
{
    // The first number is how many idle threads stay, the second how many may work at once.
    CWorkerPool pool(1, 1);
    CEvent firstRuns(FALSE, TRUE);
    CEvent release(FALSE, TRUE);
    CEvent secondRan(FALSE, TRUE);
    CThreadLog threads;
    pool.Submit([&] {
        threads.Note();
        firstRuns.SetEvent();
        release.Wait(kPatienceMs);
    });
    pool.Submit([&] {
        threads.Note();
        secondRan.SetEvent();
    });
    ASSERT_TRUE(firstRuns.Wait(kPatienceMs));
    // This wait is meant to run out, so it is kept short.
    EXPECT_FALSE(secondRan.Wait(100)) << "a second thread was started";

    // The first job still sits in its wait. Its thread no longer counts towards the limit of one,
    // which makes room for a thread for the queued job.
    pool.ReleaseBusyThreads();
    EXPECT_TRUE(secondRan.Wait(kPatienceMs)) << "the queued job did not get a thread of its own";
    release.SetEvent();
    ASSERT_TRUE(pool.WaitUntilIdle(10s));
    // Both threads were alive at the same time, so their ids cannot be the same one reused.
    EXPECT_EQ(threads.Distinct(), 2u);
    EXPECT_EQ(pool.ThreadCount(), 1u) << "the thread that was let go did not end";
}

TEST(WorkerPool, StopJoinsEveryThreadAndTheNextSubmitStartsAgain)
{
    CWorkerPool pool(2);
    std::atomic<int> ran{0};
    for (int job = 0; job < 4; ++job)
        pool.Submit([&ran] { ++ran; });
    EXPECT_TRUE(pool.Stop(10s));
    // Jobs still queued when Stop is called are run too, not dropped.
    EXPECT_EQ(ran.load(), 4);
    EXPECT_EQ(pool.ThreadCount(), 0u);

    pool.Submit([&ran] { ++ran; });
    ASSERT_TRUE(pool.WaitUntilIdle(10s));
    EXPECT_EQ(ran.load(), 5);
}

TEST(WorkerPool, StopLetsAJobThatDoesNotEndInTimeFinishOnItsOwn)
{
    auto pool = std::make_unique<CWorkerPool>(1);
    CEvent release(FALSE, TRUE);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    pool->Submit([&release, finished] {
        release.Wait(kPatienceMs);
        *finished = true;
    });

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(pool->Stop(50ms));
    // The job would wait up to 10 s by itself, so staying under 5 s shows that Stop gave up on it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // Has to come before the reset, or the destructor would sit out the job's whole wait.
    release.SetEvent();
    // The destructor waits for the job that was let go.
    pool.reset();
    EXPECT_TRUE(finished->load());
}

}  // namespace
