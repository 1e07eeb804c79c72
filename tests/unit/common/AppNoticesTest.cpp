// Notices of the application: delivered on the UI thread from the pump, never inside Publish,
// and never to a subscription that has ended.
#include "common/AppNotices.h"
#include "platform/MessageRouter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

class AppNoticesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The router delivers on the thread it is attached to, so the test's own thread plays the
        // UI thread. The pump after it clears what earlier tests may have left, which would
        // otherwise be delivered in the middle of this one.
        CMessageRouter::Global().AttachToCurrentThread();
        CMessageRouter::Global().PumpPending();
    }
    void TearDown() override { CMessageRouter::Global().PumpPending(); }

    static void Pump() { CMessageRouter::Global().PumpPending(); }
};

TEST_F(AppNoticesTest, APublicationFromAWorkerReachesTheSubscriberOnTheUiThreadAtTheNextPump)
{
    CAppNotices notices;
    std::vector<std::thread::id> deliveredOn;
    // The returned object has to be kept: the subscription ends when it is destroyed.
    CNoticeSubscription subscription =
        notices.Subscribe(EAppNotice::TagsChanged, [&] { deliveredOn.push_back(std::this_thread::get_id()); });

    std::thread worker([&] { notices.Publish(EAppNotice::TagsChanged); });
    // Joining first makes sure that the publication has happened, so the empty list below shows a
    // delayed delivery and not a slow worker.
    worker.join();
    EXPECT_TRUE(deliveredOn.empty()) << "nothing runs before the UI thread pumps";

    Pump();
    ASSERT_EQ(deliveredOn.size(), 1u);
    EXPECT_EQ(deliveredOn[0], std::this_thread::get_id());
}

TEST_F(AppNoticesTest, EachSubscriberHearsOnlyItsNoticeInTheOrderPublished)
{
    CAppNotices notices;
    std::vector<int> heard;
    CNoticeSubscription language = notices.Subscribe(EAppNotice::LanguageChanged, [&] { heard.push_back(1); });
    CNoticeSubscription login = notices.Subscribe(EAppNotice::AgentChanged, [&] { heard.push_back(2); });

    notices.Publish(EAppNotice::AgentChanged);
    notices.Publish(EAppNotice::LanguageChanged);
    // Nobody subscribes to this notice; it must neither reach the other handlers nor disturb the
    // order of those around it.
    notices.Publish(EAppNotice::ServiceCenterCountChanged);
    notices.Publish(EAppNotice::AgentChanged);
    Pump();

    EXPECT_EQ(heard, (std::vector<int>{2, 1, 2}));
}

TEST_F(AppNoticesTest, AnEndedSubscriptionHearsNothingEvenWhenItsNoticeWasAlreadyOnTheWay)
{
    CAppNotices notices;
    int calls = 0;
    std::optional<CNoticeSubscription> subscription = notices.Subscribe(EAppNotice::AgentChanged, [&] { ++calls; });
    notices.Publish(EAppNotice::AgentChanged);
    // Ends the subscription between Publish and Pump, so it has to be checked again at delivery
    // and not only when the notice is queued.
    subscription.reset();
    Pump();
    EXPECT_EQ(calls, 0);

    CNoticeSubscription moved = notices.Subscribe(EAppNotice::AgentChanged, [&] { ++calls; });
    CNoticeSubscription target = std::move(moved);
    EXPECT_FALSE(moved.IsActive());
    notices.Publish(EAppNotice::AgentChanged);
    Pump();
    EXPECT_EQ(calls, 1) << "a moved subscription stays registered once";
}

TEST_F(AppNoticesTest, AHandlerMayEndAnotherSubscriptionOfTheSameNotice)
{
    CAppNotices notices;
    int secondCalls = 0;
    // Declared before the first subscription because that handler refers to it. Both are
    // registered when the notice is published, and the first handler ends the second during the
    // same delivery.
    CNoticeSubscription second;
    CNoticeSubscription first = notices.Subscribe(EAppNotice::AgentChanged, [&] { second.Reset(); });
    second = notices.Subscribe(EAppNotice::AgentChanged, [&] { ++secondCalls; });

    notices.Publish(EAppNotice::AgentChanged);
    Pump();
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(AppNoticesTest, ASubscriptionMayOutliveItsNoticesAndAPendingNoticeOfGoneNoticesIsDropped)
{
    // Declared outside the block, as is the counter, so both outlive the notices object that is
    // destroyed with a notice still pending.
    CNoticeSubscription survivor;
    int calls = 0;
    {
        CAppNotices notices;
        survivor = notices.Subscribe(EAppNotice::LanguageChanged, [&] { ++calls; });
        notices.Publish(EAppNotice::LanguageChanged);
    }
    Pump();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(survivor.IsActive());
    // Reset may still be called when the notices are gone; it must not reach back into them.
    survivor.Reset();
}

}  // namespace
