// Windows-style events: auto and manual reset, timed waits, waking other threads, and the
// descriptor that lets a thread wait for the event together with others.
#include "platform/Event.h"
#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <poll.h>
#include <vector>

namespace {

// Bound for waits that are expected to succeed. Such a wait returns as soon as the signal arrives,
// so a large value costs a passing run nothing, while a lost signal ends in a failure instead of a
// hang.
constexpr DWORD kPatienceMs = 10000;

// A timeout of 0 makes poll answer at once with the number of ready descriptors, so 1 means this
// one is readable. Nothing is read from it, so the look leaves the signal in place.
bool IsReadable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

TEST(Event, StateAfterEachStepByKind)
{
    enum class Step
    {
        Set,
        Reset,
        Look
    };
    struct Case
    {
        const char* name;
        BOOL initiallySignalled;
        BOOL manualReset;
        std::vector<Step> steps;
        std::vector<bool> looks;  // what each Look (a Wait(0)) answers
    };
    const Case cases[] = {
        {"auto, created signalled: one wait takes it", TRUE, FALSE, {Step::Look, Step::Look}, {true, false}},
        {"auto, created clear", FALSE, FALSE, {Step::Look}, {false}},
        {"auto, two sets are one signal", FALSE, FALSE, {Step::Set, Step::Set, Step::Look, Step::Look}, {true, false}},
        {"auto, reset clears", FALSE, FALSE, {Step::Set, Step::Reset, Step::Look}, {false}},
        {"manual stays signalled", FALSE, TRUE, {Step::Set, Step::Look, Step::Look}, {true, true}},
        {"manual, created signalled, then reset", TRUE, TRUE, {Step::Look, Step::Reset, Step::Look}, {true, false}},
        {"manual, set after reset", FALSE, TRUE, {Step::Reset, Step::Set, Step::Look}, {true}},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        // A new event for each scenario, as a signal left by the steps before would change the
        // first look.
        CEvent event(scenario.initiallySignalled, scenario.manualReset);
        std::vector<bool> looks;
        for (Step step : scenario.steps) {
            if (step == Step::Set)
                EXPECT_TRUE(event.SetEvent());
            else if (step == Step::Reset)
                EXPECT_TRUE(event.ResetEvent());
            else
                looks.push_back(event.Wait(0));
        }
        EXPECT_EQ(looks, scenario.looks);
    }
}

TEST(Event, TimedWaitOnAClearEventWaitsItsTimeAndFails)
{
    CEvent event;
    // Taken before the wait, so the measured span covers all of it. The steady clock does not jump
    // when the system time is set.
    const auto start = std::chrono::steady_clock::now();

    EXPECT_FALSE(event.Wait(60));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

TEST(Event, SetOnAnotherThreadWakesAnEndlessWait)
{
    CEvent event;
    CEvent waiting(FALSE, TRUE);
    std::atomic<bool> woke{false};

    CWorkerThread waiter([&] {
        // Tells the test that the worker runs, not that it already blocks in the next line. Both
        // orders pass, because a set auto event keeps its signal until a wait takes it.
        waiting.SetEvent();
        woke = event.Wait(INFINITE);
    });
    ASSERT_TRUE(waiting.Wait(kPatienceMs));
    event.SetEvent();

    // The worker must have finished before the checks below: woke is written after its wait, and a
    // Wait(0) made too early could take the signal away from it.
    ASSERT_TRUE(waiter.WaitUntilFinished(kPatienceMs));
    EXPECT_TRUE(woke);
    EXPECT_FALSE(event.Wait(0)) << "the auto-reset event was not taken by the wait";
}

TEST(Event, OneSetReleasesOneWaiterOfAnAutoEventAndAllOfAManualOne)
{
    struct Case
    {
        BOOL manualReset;
        int released;
    };
    for (const Case& scenario : {Case{FALSE, 1}, Case{TRUE, 3}}) {
        SCOPED_TRACE(scenario.manualReset ? "manual" : "auto");
        CEvent event(FALSE, scenario.manualReset);
        std::atomic<int> released{0};
        std::vector<std::unique_ptr<CWorkerThread>> waiters;
        // The 500 ms end the two waiters that get nothing from the auto event. Of the manual event
        // even a waiter that starts after the set gets the signal, so it counts 3.
        for (int i = 0; i < 3; ++i)
            waiters.push_back(std::make_unique<CWorkerThread>([&] { released += event.Wait(500) ? 1 : 0; }));

        event.SetEvent();
        waiters.clear();  // joins: each waiter either got the signal or timed out

        EXPECT_EQ(released, scenario.released);
    }
}

TEST(Event, HandleIsReadableExactlyWhileSignalled)
{
    CEvent event(FALSE, FALSE);
    EXPECT_FALSE(IsReadable(event.WaitHandle()));

    event.SetEvent();
    EXPECT_TRUE(IsReadable(event.WaitHandle()));
    EXPECT_TRUE(IsReadable(event.WaitHandle())) << "looking at the handle must not take the signal";
    EXPECT_TRUE(event.Wait(0));
    // The wait that took the signal must also clear the descriptor, otherwise a thread polling it
    // would wake again for nothing.
    EXPECT_FALSE(IsReadable(event.WaitHandle()));
}

}  // namespace
