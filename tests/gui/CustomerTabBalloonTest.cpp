// The customer-tab balloon driven by the keyboard: a name typed and sent with Enter to the main
// window (new tab) or the tab strip (rename), trimmed and cut; Escape sends nothing.
#include "shell/ui/CustomerTabBalloon.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "platform/CodePage.h"
#include "platform/MessageTarget.h"
#include "platform/wx/WxConversions.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

// From gdk/gdkx.h, whose X11 macros would clash with the headers above.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

using namespace std::chrono_literals;
using korvell::balloons::CCustomerTabBalloon;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

// A receiver of UM_OPENCUSTOMERTAB that keeps what arrives.
class NameReceiver
{
public:
    struct SReceived
    {
        WPARAM mode;
        CString name;
    };

    HWND Handle() const { return m_target.GetSafeHwnd(); }
    std::vector<SReceived> received;

private:
    CMessageTarget m_target{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == UM_OPENCUSTOMERTAB)
            received.push_back({wParam, *reinterpret_cast<const CString*>(lParam)});
        return 0;
    }};
};

class FakeMainWindow : public IMainWindow
{
public:
    void HandelLogin(const SLoginResult&) override { }
    HWND GetSafeHwnd() const override { return receiver.Handle(); }
    NameReceiver receiver;
};

class CustomerTabBalloonTest : public ::testing::Test
{
protected:
    CustomerTabBalloonTest()
    {
        m_app.SetMainWindow(&m_mainWindow);
        m_balloon = std::make_unique<CCustomerTabBalloon>(nullptr, m_app.ShellContext(), m_tabStrip.Handle());
    }
    ~CustomerTabBalloonTest() override
    {
        m_balloon.reset();
        m_app.SetMainWindow(nullptr);
    }

    wxTextCtrl* Edit() const { return static_cast<wxTextCtrl*>(m_balloon->FindWindow(CCustomerTabBalloon::IDC_NAME)); }

    // A key as the balloon's keyboard hook sees it, whichever control has the focus.
    void PressKey(int keyCode)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = keyCode;
        key.SetEventObject(m_balloon.get());
        m_balloon->GetEventHandler()->ProcessEvent(key);
    }

    // Gives the balloon's window the keyboard, runs xdotool's key presses on it while the loop
    // runs, and runs the loop until the program has handled them.
    bool TypeOnTheBalloon(const std::vector<std::vector<std::string>>& commands)
    {
        if (!vel::test::FocusTopLevel(*m_balloon))
            return false;
        std::atomic<bool> done{false};
        std::thread keys([&] {
            for (const auto& command : commands)
                RunTool("xdotool", command);
            done = true;
        });
        const bool typed = RunLoopUntil([&] { return done.load(); });
        keys.join();
        return typed && vel::test::RunLoopUntilInputHandled();
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    FakeMainWindow m_mainWindow;
    NameReceiver m_tabStrip;
    std::unique_ptr<CCustomerTabBalloon> m_balloon;
};

TEST_F(CustomerTabBalloonTest, ANewNameTypedAndEnteredGoesToTheMainWindow)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    m_balloon->SetNewTabMode();
    const POINT point{300, 300};
    m_balloon->PopUp(&point);
    ASSERT_TRUE(m_balloon->IsShown());
    EXPECT_EQ(Edit()->GetValue(), wxString("Neuer Kundenname"));

    // The hint comes up selected, so the typed name replaces it (the keyboard arrives with
    // xdotool's focus, as without a window manager it can only).
    long from = -1;
    long to = -1;
    Edit()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, Edit()->GetLastPosition());
    ASSERT_TRUE(TypeOnTheBalloon({{"type", "--delay", "20", "  Familie Meier "}}));
    vel::test::Screenshot("customer-tab-balloon-typed");
    TypeOnTheBalloon({{"key", "Return"}});

    ASSERT_EQ(m_mainWindow.receiver.received.size(), 1u);
    EXPECT_EQ(m_mainWindow.receiver.received[0].mode, 1u);
    EXPECT_EQ(m_mainWindow.receiver.received[0].name, CString(L"Familie Meier"))
        << WideToUtf8(m_mainWindow.receiver.received[0].name.Std());
    EXPECT_TRUE(m_tabStrip.received.empty());
    EXPECT_FALSE(m_balloon->IsShown());
}

TEST_F(CustomerTabBalloonTest, AWindowTheAgentGoesToRightAfterThePopUpKeepsTheKeyboard)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    wxFrame other(nullptr, wxID_ANY, wxS("Velmora balloon focus check"));
    other.Show();
    ASSERT_TRUE(vel::test::WaitUntilShown(other));
    m_balloon->SetNewTabMode();
    const POINT point{300, 300};
    m_balloon->PopUp(&point);
    // The balloon's own request for the keyboard reaches the X server first; then the agent goes
    // to the other window before the program has come round to what the pop-up put off.
    gdk_display_sync(gdk_display_get_default());
    const unsigned long window = gdk_x11_window_get_xid(gtk_widget_get_window(other.GetHandle()));
    ASSERT_TRUE(RunTool("xdotool", {"windowfocus", "--sync", std::to_string(window)}));
    ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    ASSERT_TRUE(vel::test::RunLoopUntilInputHandled()) << "the program caught up with what it did itself";
    EXPECT_TRUE(vel::test::HasTopLevelFocus(other)) << "the balloon took the keyboard back";
    EXPECT_TRUE(m_balloon->IsShown());
}

TEST_F(CustomerTabBalloonTest, EscapeClosesWithoutAMessage)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    m_balloon->SetRenameMode(L"Kunde 1");
    const POINT point{300, 300};
    m_balloon->PopUp(&point);
    ASSERT_TRUE(TypeOnTheBalloon({{"type", "Neu"}, {"key", "Escape"}}));
    EXPECT_FALSE(m_balloon->IsShown());
    EXPECT_TRUE(m_tabStrip.received.empty());
    EXPECT_TRUE(m_mainWindow.receiver.received.empty());

    // Popped up again it shows the name it was given, not what was typed.
    m_balloon->PopUp(&point);
    EXPECT_EQ(Edit()->GetValue(), wxString("Kunde 1"));
}

TEST_F(CustomerTabBalloonTest, ARenameGoesToTheTabStripTrimmedAndCut)
{
    struct Case
    {
        std::wstring typed;
        std::wstring sent;
    };
    const std::wstring fifty(50, L'x');
    const std::vector<Case> cases = {
        {std::wstring(60, L'x'), fifty + L"..."},
        {L"  " + fifty + L"  ", fifty},
        {L"   ", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.typed));
        m_tabStrip.received.clear();
        m_balloon->SetRenameMode(L"Kunde 1");
        const POINT point{200, 40};
        m_balloon->PopUp(&point);
        Edit()->ChangeValue(ToWx(CString(c.typed)));
        PressKey(WXK_RETURN);
        ASSERT_EQ(m_tabStrip.received.size(), 1u) << "an empty name is sent too";
        EXPECT_EQ(m_tabStrip.received[0].mode, 2u);
        EXPECT_EQ(m_tabStrip.received[0].name, CString(c.sent));
        EXPECT_FALSE(m_balloon->IsShown());
    }
    EXPECT_TRUE(m_mainWindow.receiver.received.empty());
}

TEST_F(CustomerTabBalloonTest, WithoutAMainWindowANewNameGoesNowhere)
{
    m_app.SetMainWindow(nullptr);
    m_balloon->SetNewTabMode();
    const POINT point{200, 200};
    m_balloon->PopUp(&point);
    PressKey(WXK_RETURN);
    EXPECT_TRUE(m_mainWindow.receiver.received.empty());
    EXPECT_TRUE(m_tabStrip.received.empty());
    EXPECT_FALSE(m_balloon->IsShown());
}

TEST_F(CustomerTabBalloonTest, DoModalShowsNothing)
{
    EXPECT_EQ(m_balloon->DoModal(), 3);
    EXPECT_FALSE(m_balloon->HasWindow());
    EXPECT_FALSE(m_balloon->IsShown());
}

}  // namespace
