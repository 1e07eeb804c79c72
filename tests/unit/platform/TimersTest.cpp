// Window timers over a clock the test moves: period, restart, kill, and death with the target.
#include "platform/ManualClock.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Each test runs a CMessageRouter on a CManualClock, so timers come due only when the test moves
// the clock and are delivered only when it pumps. The target's handler notes the id of each
// WM_TIMER in ticks and then calls onTick, through which a test can kill or set timers in the
// middle of a pump. The tests compare the ids from one step, in order, with the ids that should
// have come due.
class TimersTest : public ::testing::Test
{
protected:
    TimersTest()
        : target(
              [this](UINT message, WPARAM wParam, LPARAM) {
                  // Other messages are answered with 0 and leave no trace in ticks.
                  if (message == WM_TIMER) {
                      ticks.push_back(static_cast<UINT_PTR>(wParam));
                      // Calling an empty std::function throws, and tests that only look at the ids
                      // leave onTick unset.
                      if (onTick)
                          onTick(static_cast<UINT_PTR>(wParam));
                  }
                  return LRESULT{0};
              },
              router)
    { }

    // Moves the clock and lets the UI thread run; returns the ids that fired, in order.
    std::vector<UINT_PTR> AdvanceAndPump(milliseconds step)
    {
        // Without this, ids from the step before would count again. Tests that move the clock and
        // pump by hand skip this clearing and read ticks directly.
        ticks.clear();
        clock.Advance(step);
        router.PumpPending();
        return ticks;
    }

    HWND Window() const { return target.GetSafeHwnd(); }

    // Order matters here: the router is built on the clock and the target on the router, while the
    // handler uses ticks and onTick. Being last, target is built after all of them and destroyed
    // before them.
    CManualClock clock;
    CMessageRouter router{clock};
    std::vector<UINT_PTR> ticks;
    std::function<void(UINT_PTR)> onTick;
    CMessageTarget target;
};

using Ids = std::vector<UINT_PTR>;

TEST_F(TimersTest, FiresOncePerPeriodWithItsId)
{
    // Success is answered with the timer's own id; a refused call gives 0, as the test with the
    // dead target shows.
    ASSERT_EQ(router.SetTimer(Window(), 4, 100), 4u);

    // The steps add up to 99, 100, 150 and 200 ms, so ticks are due at the second and the fourth.
    EXPECT_EQ(AdvanceAndPump(milliseconds(99)), Ids{});
    EXPECT_EQ(AdvanceAndPump(milliseconds(1)), Ids{4});
    EXPECT_EQ(AdvanceAndPump(milliseconds(50)), Ids{});
    EXPECT_EQ(AdvanceAndPump(milliseconds(50)), Ids{4});
}

TEST_F(TimersTest, TimerThatFellBehindFiresOnceAndCountsOnFromThatRun)
{
    router.SetTimer(Window(), 1, 100);

    // Three periods have passed at 350 ms, yet one tick comes. The next is due at 350 + 100 = 450
    // ms, not at 400, so 449 is still silent.
    EXPECT_EQ(AdvanceAndPump(milliseconds(350)), Ids{1});
    EXPECT_EQ(AdvanceAndPump(milliseconds(99)), Ids{});
    EXPECT_EQ(AdvanceAndPump(milliseconds(1)), Ids{1});
}

TEST_F(TimersTest, SettingTheSameIdAgainRestartsItWithTheNewPeriod)
{
    router.SetTimer(Window(), 3, 100);
    // No pump here: the timer is set again while its first period is still running. The new one
    // ends at 60 + 200 = 260 ms, and the old due time of 100 ms is dropped.
    clock.Advance(milliseconds(60));
    router.SetTimer(Window(), 3, 200);

    EXPECT_EQ(AdvanceAndPump(milliseconds(199)), Ids{});
    EXPECT_EQ(AdvanceAndPump(milliseconds(1)), Ids{3});
}

TEST_F(TimersTest, KilledTimerStaysSilent)
{
    router.SetTimer(Window(), 2, 100);
    router.SetTimer(Window(), 5, 100);

    EXPECT_TRUE(router.KillTimer(Window(), 2));
    // A second kill finds nothing and answers false, just like an id that was never set.
    EXPECT_FALSE(router.KillTimer(Window(), 2));
    EXPECT_FALSE(router.KillTimer(Window(), 77));
    EXPECT_EQ(AdvanceAndPump(milliseconds(1000)), Ids{5});
}

TEST_F(TimersTest, TimerKilledByAnEarlierHandlerInTheSamePumpIsNotDelivered)
{
    router.SetTimer(Window(), 1, 100);
    router.SetTimer(Window(), 2, 100);
    // Both timers are due at 100 ms, so timer 2 is already late when the handler for timer 1 kills
    // it. The router has to check again before each delivery.
    onTick = [&](UINT_PTR id) {
        if (id == 1)
            router.KillTimer(Window(), 2);
    };

    EXPECT_EQ(AdvanceAndPump(milliseconds(100)), Ids{1});
}

TEST_F(TimersTest, EarlierDueTimerFiresFirst)
{
    router.SetTimer(Window(), 8, 300);
    router.SetTimer(Window(), 9, 200);

    // Timer 9 was due at 200 ms and timer 8 at 300, the reverse of the order they were set in. The
    // extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(AdvanceAndPump(milliseconds(300)), (Ids{9, 8}));
}

// The main frame's style: every handler kills the firing timer and sets it again when wanted.
TEST_F(TimersTest, HandlerThatKillsAndRestartsItsTimerRunsOncePerStart)
{
    router.SetTimer(Window(), 4, 1000);
    onTick = [&](UINT_PTR id) {
        router.KillTimer(Window(), id);
        // Set at 1000 ms, the new timer is due at 1500; the old period would have run until 2000.
        router.SetTimer(Window(), id, 500);
    };

    EXPECT_EQ(AdvanceAndPump(milliseconds(1000)), Ids{4});
    EXPECT_EQ(AdvanceAndPump(milliseconds(499)), Ids{});
    EXPECT_EQ(AdvanceAndPump(milliseconds(1)), Ids{4});
}

TEST_F(TimersTest, TimersDieWithTheirTarget)
{
    std::vector<UINT_PTR> otherTicks;
    auto doomed = std::make_unique<CMessageTarget>([](UINT, WPARAM, LPARAM) { return LRESULT{0}; }, router);
    const HWND doomedHandle = doomed->GetSafeHwnd();
    router.SetTimer(doomedHandle, 6, 100);
    // The target must be gone before the successor is made, or its slot would not be free to
    // reuse.
    doomed.reset();
    CMessageTarget successor(  // reuses the freed slot
        [&](UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_TIMER)
                otherTicks.push_back(wParam);
            return LRESULT{0};
        },
        router);

    AdvanceAndPump(milliseconds(1000));

    EXPECT_TRUE(otherTicks.empty()) << "a dead target's timer reached the target in its slot";
    // The old handle stays invalid even though its slot is occupied again.
    EXPECT_EQ(router.SetTimer(doomedHandle, 6, 100), 0u);
    EXPECT_FALSE(router.TimeUntilNextTimer().has_value());
}

TEST_F(TimersTest, TellsHowLongUntilTheNextTimerRoundedUp)
{
    EXPECT_FALSE(router.TimeUntilNextTimer().has_value());
    router.SetTimer(Window(), 1, 100);
    router.SetTimer(Window(), 2, 40);

    // Timer 2 now has 29.5 ms left, which is told as 30. Rounded down, a wait of that length would
    // end before the timer is due.
    clock.Advance(std::chrono::microseconds(10500));
    EXPECT_EQ(router.TimeUntilNextTimer(), milliseconds(30));
    clock.Advance(milliseconds(45));
    // At 55.5 ms timer 2 is overdue by 15.5 ms; the answer stops at zero and does not go negative.
    EXPECT_EQ(router.TimeUntilNextTimer(), milliseconds(0));
}

TEST_F(TimersTest, ZeroPeriodDoesNotSpin)
{
    router.SetTimer(Window(), 1, 0);

    EXPECT_EQ(AdvanceAndPump(milliseconds(0)), Ids{});
    EXPECT_EQ(AdvanceAndPump(milliseconds(10)), Ids{1});
    EXPECT_EQ(router.PumpPending(), 0u) << "a timer that just fired is not due again at once";
}

TEST_F(TimersTest, SwappingTheClockRestartsThePeriodsOnTheNewClock)
{
    router.SetTimer(Window(), 1, 100);
    CManualClock later;
    // A due time carried over from the old clock would lie far in the past here and fire at the
    // first pump.
    later.Advance(std::chrono::hours(1000));

    router.SetClock(later);
    clock.Advance(milliseconds(100));
    router.PumpPending();
    EXPECT_TRUE(ticks.empty());
    later.Advance(milliseconds(100));
    router.PumpPending();
    EXPECT_EQ(ticks, Ids{1});
    // The router keeps using the clock it was given, and later ends with this test body while the
    // router lives on in the fixture.
    router.SetClock(clock);
}

}  // namespace
