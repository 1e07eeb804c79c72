// The web splash over a main window with the test server's splash page: the page sizes,
// titles and closes it through window.external, the main window is disabled while it is open
// and enabled again however it closes.
#include "shell/ui/WebSplashWnd.h"

#include "platform/CodePage.h"
#include "platform/wx/WxMessagePump.h"
#include "server/BridgePages.h"
#include "server/TestServer.h"
#include "support/Patience.h"
#include "support/TempHome.h"
#include "shell/ui/WebView.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <string>

#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

using vel::test::ChildProcess;
using vel::test::RunLoopUntil;

namespace {

// Built at the first call and kept until the program ends, so the tests of this fixture share one
// home.
vel::test::TempHome& SplashTestHome()
{
    static vel::test::TempHome home;
    return home;
}

class WebSplashWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called only for its effect: the first test's call creates the home before the server and
        // the windows exist, later calls change nothing.
        SplashTestHome();
        RegisterBridgePagesEndpoints(m_server);
        m_server.Start();
        m_main = new wxFrame(nullptr, wxID_ANY, "Velmora", wxPoint(40, 30), wxSize(901, 641));
        m_main->Show();
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only queues it for deletion. The idle pass below deletes
        // what is queued, so the frame is gone before the next test makes its own.
        m_main->Destroy();
        wxTheApp->ProcessIdle();
    }

    CString Url(const std::string& path) const { return CString(Utf8ToWide(m_server.BaseUrl() + path).c_str()); }

    // Opens the splash page that asks for 320 x 200 and its title, and waits for both.
    wxWeakRef<CWebSplashWnd> OpenSizedSplash()
    {
        // The weak reference turns null once the splash is destroyed, which is how the tests
        // notice that it has closed. The title travels percent-encoded:
        // "Neuigkeiten%20der%20Woche" must arrive as "Neuigkeiten der Woche".
        wxWeakRef<CWebSplashWnd> splash =
            CWebSplashWnd::Open(m_main, Url("/bridge/splash?w=320&h=200&title=Neuigkeiten%20der%20Woche"));
        EXPECT_FALSE(m_main->IsEnabled()) << "the main window waits while the splash is open";
        // The loop has to run for the page to load and make its calls. The reference is tested
        // first because the splash could vanish while the loop runs, and title and size must both
        // match in the same check.
        EXPECT_TRUE(RunLoopUntil([&] {
            return splash && splash->GetTitle() == "Neuigkeiten der Woche" &&
                splash->GetClientSize() == wxSize(320, 200);
        }));
        return splash;
    }

    CWxMessagePump m_pump;
    CTestServer m_server;
    // A plain pointer, as wxWidgets deletes top-level windows itself; TearDown asks for that.
    wxFrame* m_main = nullptr;
};

TEST_F(WebSplashWindow, ThePageSizesAndTitlesTheSplashCentredOnTheMainWindow)
{
    wxWeakRef<CWebSplashWnd> splash = OpenSizedSplash();
    ASSERT_TRUE(splash);
    // Worked out from the splash's actual outer size, so the check holds whatever the window's
    // frame adds to the 320 x 200 client area.
    const wxRect expected = CWebSplashWnd::CentredOn(m_main->GetRect(), splash->GetSize());
    EXPECT_EQ(splash->GetRect(), expected);
    vel::test::LetWebKitPaintForPicture(std::chrono::milliseconds(300));
    vel::test::Screenshot("websplash");
    splash->Close();
}

TEST_F(WebSplashWindow, AnyWayOfClosingEnablesTheMainWindowAgain)
{
    enum class EClose
    {
        PageAsksToClose,
        PageClosesItself,
        CloseBox
    };
    // Each round opens a new splash over the same main window, so a main window left disabled by
    // one way of closing fails that round's last check.
    for (const EClose how : {EClose::PageAsksToClose, EClose::PageClosesItself, EClose::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(how));
        wxWeakRef<CWebSplashWnd> splash = OpenSizedSplash();
        ASSERT_TRUE(splash);
        switch (how) {
        case EClose::PageAsksToClose:
            EXPECT_TRUE(splash->GetView()->CallJSVoidFunction(CString(L"closeSplash"), L""));
            break;
        case EClose::PageClosesItself:
            EXPECT_TRUE(splash->GetView()->CallJSVoidFunction(CString(L"closeMe"), L""));
            break;
        case EClose::CloseBox:
            splash->Close();
            break;
        }
        // The wait is for the window's destruction, not just its hiding, before the main window's
        // state is read.
        ASSERT_TRUE(RunLoopUntil([&] { return !splash; }));
        EXPECT_TRUE(m_main->IsEnabled());
    }
}

TEST_F(WebSplashWindow, TheAgentClosesItWithTabAndEnterOnThePagesButton)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    wxWeakRef<CWebSplashWnd> splash = OpenSizedSplash();
    ASSERT_TRUE(splash);
    // The page's button comes after the view's own focus: Tab reaches it, Enter presses it.
    ASSERT_TRUE(vel::test::FocusTopLevel(*splash)) << "the splash did not get the keyboard";
    ASSERT_TRUE(vel::test::PressKeysFromThread({"Tab", "Return"})) << "the keys were not handled";
    ASSERT_TRUE(RunLoopUntil([&] { return !splash; }, std::chrono::seconds(5)));
    EXPECT_TRUE(m_main->IsEnabled());
}

TEST_F(WebSplashWindow, APageThatNeverAsksStaysSmallInTheMiddleAndZeroLeavesTheFrameOnly)
{
    wxWeakRef<CWebSplashWnd> splash = CWebSplashWnd::Open(m_main, Url("/bridge/title?t=Still"));
    // Checked before the loop runs again, so this is the size and place Open() itself gives,
    // without a size passed to CentredOn.
    EXPECT_EQ(splash->GetRect(), CWebSplashWnd::CentredOn(m_main->GetRect()));
    splash->SetRequiredSize(0, 0);
    // GTK keeps one pixel of a window's client area.
    EXPECT_LE(splash->GetClientSize().GetWidth(), 1);
    EXPECT_LE(splash->GetClientSize().GetHeight(), 1);
    // Centred anew after the resize: the expected place comes from the shrunken size, not from the
    // one checked above.
    EXPECT_EQ(splash->GetRect(), CWebSplashWnd::CentredOn(m_main->GetRect(), splash->GetSize()));
    splash->Close();
    ASSERT_TRUE(RunLoopUntil([&] { return !splash; }));
}

TEST(WebViewStyle, LooksLikeADialogOfTheDesktop)
{
    const CString css = CWebView::DialogCss();
    // Find() gives the position of the match, so 0 means the style begins with this rule. The next
    // check accepts any position (-1 would mean absent) and leaves the colour's digits open.
    EXPECT_EQ(css.Find(L"* {margin: 0; padding: 0; font-family: "), 0) << WideToUtf8(css.GetString());
    EXPECT_GE(css.Find(L"body, p, table, input { font-size: 10pt; } body { background-color: #"), 0);
}

}  // namespace
