// The export windows' writes to the application: each one tells the windows that show what it
// changed.
#include <gtest/gtest.h>

#include "application/ExportContext.h"
#include "application/OfferViewApp.h"
#include "common/AppNotices.h"
#include "common/SwitchBits.h"
#include "platform/MessageRouter.h"
#include "support/TempHome.h"

namespace {

TEST(ExportContextOfApp, EndingTheWebMaskModeClearsTheSwitchAndTellsTheWindowsThatDrawByIt)
{
    vel::test::TempHome home;
    COfferViewApp app;
    // Two switches are set, so that clearing the whole word instead of one bit would show.
    app.MutableSwitches().m_dwSwitches |= Switch0::WebMaskMode | Switch0::DebugMode;
    // Delivers what is still queued from the set-up before the subscription exists, so the count
    // of 1 belongs to EndWebMaskMode alone.
    CMessageRouter::Global().PumpPending();
    int agentNotices = 0;
    DWORD switchesSeen = 0;
    const CNoticeSubscription subscription = app.Notices().Subscribe(EAppNotice::AgentChanged, [&] {
        ++agentNotices;
        // Read inside the notice, since a look afterwards could not tell whether the change came
        // first.
        switchesSeen = app.Switches().m_dwSwitches;
    });

    app.ExportContext().EndWebMaskMode();
    CMessageRouter::Global().PumpPending();

    EXPECT_EQ(agentNotices, 1);
    EXPECT_EQ(switchesSeen & Switch0::WebMaskMode, 0u) << "the notice comes after the change";
    EXPECT_NE(switchesSeen & Switch0::DebugMode, 0u) << "the other switches stay";
}

}  // namespace
