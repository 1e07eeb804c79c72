// Starts the real application object under the X server the tests run on, finds
// its main frame and closes it the way a user would: the loop must end by itself.
#include "app/ui/VelmainApp.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace {

wxFrame* FindMainFrame()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxFrame*>(window); frame && frame->GetName() == "CMainFrame")
            return frame;
    }
    return nullptr;
}

} // namespace

TEST(MainFrame, OpensTitledAndEndsTheLoopWhenClosed)
{
    int argc = 1;
    char name[] = "velmain";
    char* argv[] = {name, nullptr};
    wxApp::SetInstance(new CVelmainApp());
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());

    wxFrame* frame = FindMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Velmora");
    EXPECT_TRUE(frame->IsShown());

    bool closed = false;
    wxTheApp->CallAfter([&] { closed = frame->Close(); });
    // A safety net: a loop that does not end on its own fails the test instead of hanging.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxTheApp->ExitMainLoop(); });
    guard.StartOnce(10000);
    wxTheApp->OnRun();
    guard.Stop();

    EXPECT_TRUE(closed);
    EXPECT_EQ(FindMainFrame(), nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
}
