// Worker threads that are always joined, and whose end can be awaited with a time limit.
#include "platform/Event.h"
#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Each test gives a CWorkerThread a body, often held back by a CEvent, and checks what Join, the
// destructor or WaitUntilFinished guarantee about its end. Holding the body back makes the running
// state certain, with no guess about timing. Events and flags are declared before the worker that
// uses them, so they outlive its body.
constexpr DWORD kPatienceMs = 10000;

TEST(WorkerThread, RunsTheBodyOnAnotherThreadAndJoinWaitsForIt)
{
    // Not atomic: Join orders the body's write before the reads below.
    std::thread::id ranOn;
    CWorkerThread worker([&] { ranOn = std::this_thread::get_id(); });

    worker.Join();

    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WorkerThread, DestructorWaitsForTheBody)
{
    CEvent go;
    std::atomic<bool> finished{false};
    {
        CWorkerThread worker([&] {
            go.Wait(INFINITE);
            finished = true;
        });
        // The body may still be at work when the scope closes, so finished is sure to be true only
        // if the destructor waits.
        go.SetEvent();
    }
    EXPECT_TRUE(finished);
}

TEST(WorkerThread, WaitUntilFinishedIsBoundedAndDoesNotJoin)
{
    CEvent go;
    CWorkerThread worker([&] { go.Wait(INFINITE); });

    EXPECT_FALSE(worker.WaitUntilFinished(30));
    EXPECT_TRUE(worker.IsRunning());
    // Without this the worker's destructor would wait for ever, as the body waits with no limit.
    go.SetEvent();
    EXPECT_TRUE(worker.WaitUntilFinished(kPatienceMs));
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WorkerThread, NeverStartedCountsAsFinished)
{
    CWorkerThread worker;

    EXPECT_TRUE(worker.WaitUntilFinished(0));
    EXPECT_FALSE(worker.IsRunning());
    worker.Join();
}

TEST(WorkerThread, StartAgainRunsTheNewBodyAfterTheOldOne)
{
    std::atomic<int> runs{0};
    CWorkerThread worker([&] { ++runs; });

    // The first body adds 1 and the second 10, so 11 means that each ran once and none was lost.
    worker.Start([&] { runs += 10; });
    worker.Join();

    EXPECT_EQ(runs, 11);
}

TEST(WorkerThread, CapturesAreReleasedBeforeTheEndIsSignalled)
{
    auto shared = std::make_shared<int>(0);
    CWorkerThread worker([held = shared] { ++*held; });

    ASSERT_TRUE(worker.WaitUntilFinished(kPatienceMs));
    // Only the test's own pointer is left. Nothing has joined the thread yet, so the release must
    // come before the signal and not with the join.
    EXPECT_EQ(shared.use_count(), 1) << "the finished body still holds what it captured";
}

TEST(WorkerThread, BodyMayDestroyItsOwnThreadObject)
{
    CEvent owned;
    CEvent done;
    auto* worker = new CWorkerThread;
    // Started in a second step because the body reads the worker pointer, which must be assigned
    // by then.
    worker->Start([&] {
        owned.Wait(INFINITE);
        delete worker;  // a request object that deletes itself at the end of its own work
        // The lambda still uses its captures after the delete, so the running body must not be
        // stored in the object it destroys.
        done.SetEvent();
    });
    owned.SetEvent();

    EXPECT_TRUE(done.Wait(kPatienceMs));
}

}  // namespace
