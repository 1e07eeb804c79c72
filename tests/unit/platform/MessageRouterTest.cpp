// Routing of window messages: handles that die for good, payloads that are owned and freed,
// posts and sends across threads.
#include "platform/CString.h"
#include "platform/Event.h"
#include "platform/ManualClock.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "platform/WindowMessages.h"
#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Windows leaves the numbers from WM_USER upwards to a program's own messages, so neither of these
// can be mistaken for a system message.
constexpr UINT UM_TEST = WM_USER + 100;
constexpr UINT UM_OTHER = WM_USER + 101;
// Bounds the pumping in the test with several workers, so that a lost post ends in a failed check
// and not in an endless wait.
constexpr auto kPatience = std::chrono::seconds(10);

// A copy of the bare arguments of one message. For a message with a payload, lParam must not be
// read through later, because the payload is freed once the handler has returned.
struct Received
{
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A payload that counts how many of its kind are alive, to show that none leaks.
class CCountedText
{
public:
    // Each constructor adds one to the shared counter and the destructor takes one away, so
    // *m_alive equals the number of living objects. The counter has shared ownership because a
    // payload may outlive the test code that made it.
    CCountedText(CString text, std::shared_ptr<std::atomic<int>> alive)
        : m_text(std::move(text))
        , m_alive(std::move(alive))
    {
        ++*m_alive;
    }
    // Declaring this copy constructor also keeps the compiler from generating a move constructor,
    // so even a temporary is copied and counted. The temporary's own destructor evens that out at
    // the end of its statement.
    CCountedText(const CCountedText& other)
        : m_text(other.m_text)
        , m_alive(other.m_alive)
    {
        ++*m_alive;
    }
    CCountedText& operator=(const CCountedText&) = delete;
    ~CCountedText() { --*m_alive; }

    const CString& Text() const { return m_text; }

private:
    CString m_text;
    std::shared_ptr<std::atomic<int>> m_alive;
};

// The members are built from top to bottom and destroyed in reverse, so the clock exists before
// the router that is given it and is still there when the router ends.
class MessageRouterTest : public ::testing::Test
{
protected:
    // A target that records what it receives.
    std::unique_ptr<CMessageTarget> MakeRecordingTarget(std::vector<Received>& log)
    {
        // The handler keeps a reference to the log, so the caller's log has to outlive the target.
        // The tests declare the log first, which makes the target die before it.
        return std::make_unique<CMessageTarget>(
            [&log](UINT message, WPARAM wParam, LPARAM lParam) {
                log.push_back({message, wParam, lParam});
                return LRESULT{0};
            },
            router);
    }

    // Blocks the test until the router asks to be pumped, i.e. until a worker queued something.
    void ArmQueuedSignal()
    {
        // This merely installs the hook, and the waiting itself is done with queued.Wait. It has
        // to run before the worker starts, or the wake-up of an early Send would be missed.
        router.SetWakeUp([this] { queued.SetEvent(); });
    }

    CManualClock clock;
    CMessageRouter router{clock};
    CEvent queued{FALSE, FALSE};
    // This member is destroyed before the router. Payloads still queued then hold their own share
    // of the counter, so their destructors have something to count down.
    std::shared_ptr<std::atomic<int>> alive = std::make_shared<std::atomic<int>>(0);
};

TEST_F(MessageRouterTest, PostIsDeliveredOnPumpWithItsParameters)
{
    std::vector<Received> log;
    auto target = MakeRecordingTarget(log);

    // A negative lParam shows that the sign survives the queue; wParam is unsigned, which is why
    // the check below compares with 7u.
    EXPECT_TRUE(router.Post(target->GetSafeHwnd(), UM_TEST, 7, -3));
    EXPECT_TRUE(log.empty()) << "a post is delivered by the pump, never inside Post";
    // The return value is the number of messages delivered by this pump.
    EXPECT_EQ(router.PumpPending(), 1u);

    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, UM_TEST);
    EXPECT_EQ(log[0].wParam, 7u);
    EXPECT_EQ(log[0].lParam, -3);
}

TEST_F(MessageRouterTest, MessageToDestroyedTargetNeverReachesTheTargetReusingItsSlot)
{
    std::vector<Received> oldLog;
    std::vector<Received> newLog;
    auto oldTarget = MakeRecordingTarget(oldLog);
    const HWND oldHandle = oldTarget->GetSafeHwnd();
    // Accepted because the target is still alive. It is the destruction below that has to drop
    // this message from the queue.
    ASSERT_TRUE(router.Post(oldHandle, UM_TEST, 1, 0));

    oldTarget.reset();
    auto newTarget = MakeRecordingTarget(newLog);  // takes the freed slot
    const bool postedAfterDeath = router.Post(oldHandle, UM_TEST, 2, 0);
    // Pumped before any check, so that both message 1 (queued before the death) and message 2
    // (posted after it) had their chance to reach the wrong target.
    router.PumpPending();

    // The handles must differ although the slot is the same, otherwise an old handle would address
    // the newcomer.
    EXPECT_NE(newTarget->GetSafeHwnd(), oldHandle);
    EXPECT_FALSE(postedAfterDeath);
    EXPECT_FALSE(router.IsWindow(oldHandle));
    EXPECT_TRUE(router.IsWindow(newTarget->GetSafeHwnd()));
    EXPECT_TRUE(oldLog.empty());
    EXPECT_TRUE(newLog.empty()) << "the new target got a message meant for the destroyed one";
}

TEST_F(MessageRouterTest, HandlesThatWereNeverIssuedAreNotWindows)
{
    std::vector<Received> log;
    auto target = MakeRecordingTarget(log);
    const auto issued = reinterpret_cast<std::uintptr_t>(target->GetSafeHwnd());

    // Tried are null, the direct neighbour of a real handle, a value that equals it in the low 32
    // bits but is one higher above them, and all bits set. The shift needs a 64-bit uintptr_t.
    for (std::uintptr_t forged :
        {std::uintptr_t{0}, issued + 1, issued + (std::uintptr_t{1} << 32), ~std::uintptr_t{0}}) {
        const HWND handle = reinterpret_cast<HWND>(forged);
        EXPECT_FALSE(router.IsWindow(handle)) << forged;
        EXPECT_FALSE(router.Post(handle, UM_TEST, 0, 0)) << forged;
        // The recording handler returns 0 as well, so this result alone does not show that it was
        // left out; the empty log at the end does.
        EXPECT_EQ(router.Send(handle, UM_TEST, 0, 0), 0) << forged;
    }
    router.PumpPending();
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageRouterTest, PayloadArrivesIntactAndIsFreedAfterTheHandler)
{
    // No real count is -1, so the check below also fails if the handler does not run at all.
    int aliveDuringHandler = -1;
    CString seen;
    CMessageTarget target(
        [&](UINT, WPARAM, LPARAM lParam) {
            // The text is copied out here, because the reference that Get returns must not be used
            // once the handler is done and the payload is freed.
            seen = CMessagePayload::Get<CCountedText>(lParam).Text();
            aliveDuringHandler = *alive;
            return LRESULT{0};
        },
        router);
    CString original(L"Mallorca – Palma, 7 Nächte");

    ASSERT_TRUE(router.Post(target.GetSafeHwnd(), UM_TEST, 0, CMessagePayload::Of(CCountedText(original, alive))));
    // Changing the source after the post shows that the payload carries its own text and does not
    // refer to the sender's variable.
    original = L"changed by the sender afterwards";
    router.PumpPending();

    EXPECT_EQ(seen, CString(L"Mallorca – Palma, 7 Nächte"));
    // One object means the payload's own copy. The temporary handed to Of is already gone, and a
    // leaked one would make this 2.
    EXPECT_EQ(aliveDuringHandler, 1);
    EXPECT_EQ(*alive, 0);
}

TEST_F(MessageRouterTest, UndeliveredPayloadsAreFreed)
{
    std::vector<Received> log;
    auto target = MakeRecordingTarget(log);
    const HWND handle = target->GetSafeHwnd();

    router.Post(handle, UM_TEST, 0, CMessagePayload::Of(CCountedText(L"queued", alive)));
    router.Post(handle, UM_TEST, 0, CMessagePayload::Of(CCountedText(L"queued too", alive)));
    // Makes sure both payloads are really waiting; without it, the zero below could also come from
    // payloads that were freed too early.
    ASSERT_EQ(*alive, 2);
    target.reset();
    EXPECT_EQ(*alive, 0) << "destroying the target frees what was queued for it";

    EXPECT_FALSE(router.Post(handle, UM_TEST, 0, CMessagePayload::Of(CCountedText(L"late", alive))));
    EXPECT_EQ(*alive, 0) << "a post to a dead handle frees its payload at once";

    {
        CMessageRouter shortLived(clock);
        // Registered directly, with no CMessageTarget that would unregister it, so the message is
        // still queued at the closing brace and the router's destructor has to free it.
        const HWND orphan = shortLived.Register([](UINT, WPARAM, LPARAM) { return LRESULT{0}; });
        shortLived.Post(orphan, UM_TEST, 0, CMessagePayload::Of(CCountedText(L"at exit", alive)));
    }
    EXPECT_EQ(*alive, 0) << "a router that ends with messages queued frees their payloads";
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageRouterTest, TargetDestroyingItselfInItsHandlerGetsNothingMore)
{
    // Declared empty first, so that the handler can capture the pointer by reference and reset the
    // very target it belongs to.
    std::unique_ptr<CMessageTarget> target;
    int calls = 0;
    target = std::make_unique<CMessageTarget>(
        [&](UINT, WPARAM, LPARAM) {
            ++calls;
            target.reset();  // the running handler must survive its own target's end
            return LRESULT{0};
        },
        router);
    const HWND handle = target->GetSafeHwnd();
    router.Post(handle, UM_TEST, 0, 0);
    // Queued behind the message whose handler ends the target. The pump must drop it and free its
    // payload, although it was accepted while the handle was alive.
    router.Post(handle, UM_TEST, 0, CMessagePayload::Of(CCountedText(L"never read", alive)));

    router.PumpPending();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(*alive, 0);
    EXPECT_FALSE(router.IsWindow(handle));
}

TEST_F(MessageRouterTest, PostsFromHandlersWaitForTheNextPump)
{
    int calls = 0;
    CMessageTarget target(router);
    // The handler is attached in a second step, to a target that already exists and that it refers
    // to by reference.
    target.Create([&](UINT, WPARAM, LPARAM) {
        ++calls;
        router.Post(target.GetSafeHwnd(), UM_TEST, 0, 0);  // a handler that keeps itself busy
        return LRESULT{0};
    });
    router.Post(target.GetSafeHwnd(), UM_TEST, 0, 0);

    // A pump delivers what was queued when it began. If it also took what handlers add meanwhile,
    // this call would not return. Each of the two pumps handles one message and leaves one new
    // one, hence two calls and a message still pending.
    EXPECT_EQ(router.PumpPending(), 1u);
    EXPECT_EQ(router.PumpPending(), 1u);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(router.HasPendingMessages());
}

TEST_F(MessageRouterTest, PostsOfSeveralWorkersArriveOnTheUiThreadEachInOrder)
{
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 500;
    const auto uiThread = std::this_thread::get_id();
    // One list per worker, indexed by wParam. There is no lock, because the handler is expected to
    // run on the pumping thread alone, which allOnUiThread checks.
    std::vector<std::vector<int>> arrived(kThreads);
    bool allOnUiThread = true;
    bool allIntact = true;
    CMessageTarget target(
        [&](UINT, WPARAM thread, LPARAM lParam) {
            const auto& payload = CMessagePayload::Get<CCountedText>(lParam);
            // The number of posts already received from a worker is the number its next post must
            // carry. After posts 0, 1 and 2 of worker 1, the text has to be "thread 1 post 3"; a
            // lost, swapped or doubled post makes it differ.
            const int sequence = static_cast<int>(arrived[thread].size());
            CString expected;
            expected.Format(L"thread %d post %d", static_cast<int>(thread), sequence);
            allIntact = allIntact && payload.Text() == expected;
            arrived[thread].push_back(sequence);
            allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
            return LRESULT{0};
        },
        router);
    const HWND handle = target.GetSafeHwnd();

    std::vector<std::unique_ptr<CWorkerThread>> workers;
    for (int thread = 0; thread < kThreads; ++thread) {
        // The loop variable is captured by value, since it changes while the workers already run;
        // everything else is shared by reference.
        workers.push_back(std::make_unique<CWorkerThread>([&, thread] {
            for (int post = 0; post < kPostsEach; ++post) {
                CString text;
                text.Format(L"thread %d post %d", thread, post);
                router.Post(
                    handle, UM_TEST, static_cast<WPARAM>(thread), CMessagePayload::Of(CCountedText(text, alive)));
            }
        }));
    }
    auto received = [&] {
        std::size_t total = 0;
        for (const auto& list : arrived)
            total += list.size();
        return total;
    };
    // Pumps on this thread until all 4 * 500 = 2000 posts have arrived or the patience runs out.
    // The received lambda needs no lock, as it runs on the same thread as the handler.
    const bool done = router.PumpUntil([&] { return received() == kThreads * kPostsEach; }, kPatience);
    workers.clear();

    ASSERT_TRUE(done) << received() << " arrived";
    EXPECT_TRUE(allOnUiThread);
    EXPECT_TRUE(allIntact) << "a payload arrived out of its thread's order or damaged";
    EXPECT_EQ(*alive, 0);
}

TEST_F(MessageRouterTest, SendFromWorkerBlocksUntilTheUiThreadHandledIt)
{
    std::thread::id handledOn;
    CMessageTarget target(
        [&](UINT message, WPARAM wParam, LPARAM) {
            handledOn = std::this_thread::get_id();
            return message == UM_TEST ? static_cast<LRESULT>(wParam * 2) : 0;
        },
        router);
    ArmQueuedSignal();
    std::atomic<bool> returned{false};
    LRESULT result = 0;

    CWorkerThread worker([&] {
        result = router.Send(target.GetSafeHwnd(), UM_TEST, 21, 0);
        returned = true;
    });
    // The pump below must not run before the message is queued: it would find nothing to do and
    // the worker would stay blocked in Send.
    ASSERT_TRUE(queued.Wait(10000));
    EXPECT_FALSE(returned) << "Send returned before the UI thread handled the message";
    // The wait is expected to time out. Its 50 ms give a Send that does not block the time to show
    // itself.
    EXPECT_FALSE(worker.WaitUntilFinished(50));

    // Runs the handler on this thread, and its 21 * 2 = 42 travels back to the worker as the
    // result of Send.
    router.PumpPending();
    ASSERT_TRUE(worker.WaitUntilFinished(10000));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(MessageRouterTest, SendOnTheUiThreadIsADirectCall)
{
    CMessageTarget target(
        [](UINT, WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }, router);

    // Nobody pumps here, so a Send that queued its message on its own thread would block forever.
    EXPECT_EQ(router.Send(target.GetSafeHwnd(), UM_TEST, 40, 2), 42);
    EXPECT_FALSE(router.HasPendingMessages());
}

TEST_F(MessageRouterTest, SendFromWorkerToAGoneTargetReturnsZeroWithoutHanging)
{
    struct Case
    {
        const char* name;
        bool destroyBeforeSend;  // else destroyed while the worker waits
    };
    for (const Case& scenario : {Case{"already destroyed", true}, Case{"destroyed while waiting", false}}) {
        SCOPED_TRACE(scenario.name);
        bool handled = false;
        auto target = std::make_unique<CMessageTarget>(
            [&](UINT, WPARAM, LPARAM) {
                handled = true;
                return LRESULT{7};
            },
            router);
        const HWND handle = target->GetSafeHwnd();
        // Here the worker will send to a handle that is already dead. In the other scenario the
        // target dies with the sender waiting, and its end has to release the worker.
        if (scenario.destroyBeforeSend)
            target.reset();
        ArmQueuedSignal();
        // Neither -1 (Send did not return) nor the handler's 7 equals the expected 0, so each
        // wrong course can be told apart.
        LRESULT result = -1;

        CWorkerThread worker([&] { result = router.Send(handle, UM_TEST, 0, 0); });
        if (!scenario.destroyBeforeSend) {
            // The event shows that the send is queued, so the reset hits a worker that is really
            // waiting.
            ASSERT_TRUE(queued.Wait(10000));
            target.reset();
        }
        ASSERT_TRUE(worker.WaitUntilFinished(10000)) << "the sender hangs";
        // If the abandoned send had left an entry in the queue, this pump would deliver it and set
        // handled.
        router.PumpPending();

        EXPECT_EQ(result, 0);
        EXPECT_FALSE(handled);
        router.SetWakeUp(nullptr);
    }
}

TEST_F(MessageRouterTest, DestroyingTheRouterReleasesBlockedSenders)
{
    // A router of its own on the heap, so that the test decides when it is destroyed.
    auto doomed = std::make_unique<CMessageRouter>(clock);
    CEvent sendQueued;
    doomed->SetWakeUp([&] { sendQueued.SetEvent(); });
    const HWND handle = doomed->Register([](UINT, WPARAM, LPARAM) { return LRESULT{5}; });
    LRESULT result = -1;

    CWorkerThread worker([&] { result = doomed->Send(handle, UM_TEST, 0, 0); });
    // The worker reaches the router through this same pointer, so it must be inside Send before
    // the pointer is reset. The wake-up comes from within Send and proves that.
    ASSERT_TRUE(sendQueued.Wait(10000));
    doomed.reset();

    ASSERT_TRUE(worker.WaitUntilFinished(10000));
    EXPECT_EQ(result, 0);
}

TEST_F(MessageRouterTest, WakeUpIsAskedOncePerPumpAndNotAfterItWasRemoved)
{
    std::vector<Received> log;
    auto target = MakeRecordingTarget(log);
    int wakeUps = 0;
    // The hook runs inside Post on the calling thread, so a plain int can be counted and read
    // right away.
    router.SetWakeUp([&] { ++wakeUps; });

    router.Post(target->GetSafeHwnd(), UM_TEST, 0, 0);
    router.Post(target->GetSafeHwnd(), UM_OTHER, 0, 0);
    // The second post finds a wake-up already asked for and adds none. The pump below clears that
    // state, so the next post asks again.
    EXPECT_EQ(wakeUps, 1);
    router.PumpPending();
    router.Post(target->GetSafeHwnd(), UM_TEST, 0, 0);
    EXPECT_EQ(wakeUps, 2);

    router.SetWakeUp(nullptr);
    // Empties the queue after the hook is gone. Without this pump the last post would be silent
    // anyway, because a wake-up was still outstanding, and the removal would not be tested.
    router.PumpPending();
    router.Post(target->GetSafeHwnd(), UM_TEST, 0, 0);
    EXPECT_EQ(wakeUps, 2);
}

// The Windows-style calls of the program's code go through the global router.
TEST(WindowMessages, GlobalCallsRouteThroughTheGlobalRouter)
{
    std::vector<Received> log;
    // No router is passed here, so the target registers with the global one, which the free
    // functions use too.
    CMessageTarget target([&](UINT message, WPARAM wParam, LPARAM lParam) {
        log.push_back({message, wParam, lParam});
        return LRESULT{99};
    });
    const HWND hWnd = target.GetSafeHwnd();

    EXPECT_TRUE(IsWindow(hWnd));
    // Sent on the pumping thread, so it is handled at once and becomes log[0], ahead of the posts
    // that wait for the pump.
    EXPECT_EQ(SendMessage(hWnd, UM_OTHER, 1, 2), 99);
    EXPECT_TRUE(PostMessage(hWnd, UM_TEST, 3, 4));
    EXPECT_TRUE(PostMessage(hWnd, UM_TEST, 5, CMessagePayload::Of(CString(L"text"))));
    CMessageRouter::Global().PumpPending();

    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].message, UM_OTHER);
    EXPECT_EQ(log[1].lParam, 4);
    EXPECT_EQ(log[2].wParam, 5u);
    // Destroy ends the handle while the C++ object lives on; the calls below then find no window.
    target.Destroy();
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_FALSE(PostMessage(hWnd, UM_TEST, 0, 0));
}

}  // namespace
