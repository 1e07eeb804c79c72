// The message pump on a real wx event loop: posts and sends from worker threads are handled on
// the main thread while the loop runs, and timers fire through the loop without polling.
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "platform/WorkerThread.h"
#include "platform/wx/WxMessagePump.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <chrono>
#include <vector>

#include "support/gui/WxTestSupport.h"

namespace {

// Each test gives a CMessageTarget on the fixture's router something to handle, by a worker's
// posts, a worker's Send or a router timer, and then runs the wx main loop on the test's own
// thread. The handler stores what Observe sees in locals of the test. The loop ends from the
// handler or, in the Send test, from a call the worker queues. Checks come after the loop has
// ended and any worker has been joined, so the locals need no lock.
constexpr UINT UM_TEST = WM_USER + 100;

// Runs the wx main loop until a handler ends it; a loop that does not end fails instead of
// hanging the test.
bool RunLoopUntilExit(std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    bool timedOut = false;
    // The guard fires through the same loop it watches, so it ends a loop that is still
    // dispatching events, not a handler that blocks the main thread.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        timedOut = true;
        wxTheApp->ExitMainLoop();
    });
    guard.StartOnce(static_cast<int>(patience.count()));
    wxTheApp->OnRun();
    guard.Stop();
    return !timedOut;
}

struct Delivery
{
    WPARAM wParam = 0;
    bool onMainThread = false;
    bool insideLoop = false;
};

// Has to be called from inside the handler, because it reports the calling thread and the loop
// active at that moment. GetActive gives null when no loop is active.
Delivery Observe(WPARAM wParam)
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return {wParam, wxIsMainThread(), loop != nullptr && loop->IsRunning()};
}

class WxMessagePumpTest : public ::testing::Test
{
protected:
    CMessageRouter router;
    // Declared after the router it is built on, so it is constructed later and destroyed first.
    CWxMessagePump pump{router};
};

TEST_F(WxMessagePumpTest, WorkerPostsAreHandledOnTheMainThreadInsideTheLoop)
{
    constexpr int kPosts = 3;
    std::vector<Delivery> deliveries;
    CMessageTarget target(
        [&](UINT message, WPARAM wParam, LPARAM) {
            if (message == UM_TEST) {
                deliveries.push_back(Observe(wParam));
                if (deliveries.size() == kPosts)
                    wxTheApp->ExitMainLoop();
            }
            return LRESULT{0};
        },
        router);
    const HWND handle = target.GetSafeHwnd();

    CWorkerThread worker([&] {
        for (int post = 0; post < kPosts; ++post)
            router.Post(handle, UM_TEST, static_cast<WPARAM>(post), 0);
    });
    const bool ended = RunLoopUntilExit();
    worker.Join();

    // Stops the test here after a timeout, since the checks below index all three deliveries.
    ASSERT_TRUE(ended) << deliveries.size() << " of " << kPosts << " posts arrived";
    for (int post = 0; post < kPosts; ++post) {
        SCOPED_TRACE(post);
        // The posts carry 0, 1, 2, so equality with the index also proves that they arrive in
        // order.
        EXPECT_EQ(deliveries[post].wParam, static_cast<WPARAM>(post));
        EXPECT_TRUE(deliveries[post].onMainThread);
        EXPECT_TRUE(deliveries[post].insideLoop);
    }
}

TEST_F(WxMessagePumpTest, WorkerSendIsAnsweredByTheLoop)
{
    Delivery delivery;
    CMessageTarget target(
        [&](UINT, WPARAM wParam, LPARAM) {
            delivery = Observe(wParam);
            return LRESULT{1234};
        },
        router);
    LRESULT answer = 0;

    CWorkerThread worker([&] {
        answer = router.Send(target.GetSafeHwnd(), UM_TEST, 9, 0);
        // Queued only after Send has returned, so the loop keeps running until the answer is back.
        // CallAfter moves the exit itself to the main thread.
        wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
    });
    const bool ended = RunLoopUntilExit();
    worker.Join();

    ASSERT_TRUE(ended);
    EXPECT_EQ(answer, 1234);
    EXPECT_EQ(delivery.wParam, 9u);
    EXPECT_TRUE(delivery.onMainThread);
    EXPECT_TRUE(delivery.insideLoop);
}

TEST_F(WxMessagePumpTest, TimerFiresRepeatedlyThroughTheLoopUntilKilled)
{
    constexpr UINT_PTR kTimerId = 7;
    constexpr UINT kPeriodMs = 30;
    std::vector<Delivery> ticks;
    std::vector<std::chrono::steady_clock::time_point> tickTimes;
    CMessageTarget target(router);
    // The handler is set after construction because it uses target itself.
    target.Create([&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_TIMER) {
            ticks.push_back(Observe(wParam));
            tickTimes.push_back(std::chrono::steady_clock::now());
            if (ticks.size() == 3) {
                // Killed before the loop ends, so that the router has no timer left when
                // TimeUntilNextTimer is checked.
                router.KillTimer(target.GetSafeHwnd(), kTimerId);
                wxTheApp->ExitMainLoop();
            }
        }
        return LRESULT{0};
    });
    // Taken before SetTimer, so the lower bounds of 30, 60 and 90 ms for the three ticks hold
    // however long the setup takes.
    const auto start = std::chrono::steady_clock::now();

    router.SetTimer(target.GetSafeHwnd(), kTimerId, kPeriodMs);
    const bool ended = RunLoopUntilExit();

    ASSERT_TRUE(ended) << ticks.size() << " ticks";
    EXPECT_FALSE(router.TimeUntilNextTimer().has_value());
    for (std::size_t tick = 0; tick < ticks.size(); ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(ticks[tick].wParam, kTimerId);
        EXPECT_TRUE(ticks[tick].onMainThread);
        EXPECT_TRUE(ticks[tick].insideLoop);
        // Each run is counted from the delivery of the one before, so the n-th cannot come
        // before n periods have passed.
        EXPECT_GE(tickTimes[tick] - start, std::chrono::milliseconds(kPeriodMs * (tick + 1))) << "fired early";
    }
}

}  // namespace
