// The main window's first share: the agent after the login, the language pane, the hand-over
// messages of protocol URLs (logged, with their secrets masked) and its going away.
#include "application/ui/MainFrame.h"
#include "application/ui/FrameHandOvers.h"
#include "shell/ui/WebSplashWnd.h"

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "application/OfferViewApp.h"
#include "common/ProtocolUrl.h"
#include "platform/ManualClock.h"
#include "platform/MessagePayload.h"
#include "platform/MessageRouter.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/gui/FrameInHome.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using vel::test::ReadFileBytes;
using vel::test::RunLoopUntil;

namespace {

std::string PaneText(const CMainFrame& frame, int pane)
{
    return frame.GetStatusBar()->GetStatusText(pane).ToStdString(wxConvUTF8);
}

// One home for the whole program: the application log keeps the folder it first wrote to.
vel::test::TempHome& ProcessHome()
{
    static vel::test::TempHome home;
    return home;
}

// The frame as it is made: not shown, in the language the tables were left in.
class MainFrameWindow : public vel::test::FrameInHome
{
protected:
    MainFrameWindow()
        : FrameInHome({.sharedHome = &ProcessHome(),
              .profile = false,
              .german = false,
              .questionHook = false,
              .loginHook = false,
              .show = false})
    { }
};

TEST_F(MainFrameWindow, OpensTitledWithTheProductAndFourPanes)
{
    EXPECT_TRUE(m_frame->GetTitle().StartsWith("Velmora - Korvell GmbH - ")) << m_frame->GetTitle();
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), CMainFrame::PaneCount);
}

TEST_F(MainFrameWindow, NamesTheLoggedInAgentInTitleAndStatusBar)
{
    m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
    m_app.MutableAgent().m_strAgencyName = L"SONNE";
    m_app.MutableAgent().m_strUserName = L"jan.meier";
    SLoginResult result;
    result.customerDesc = L"Premiumpartner";
    m_frame->HandelLogin(result);

    // No market of Germany, Austria or Switzerland: the sibling edition's name.
    EXPECT_EQ(m_frame->GetTitle(), "Orvado 5.5.9 - SONNE / jan.meier");
    EXPECT_EQ(PaneText(*m_frame, CMainFrame::PaneAgent), "Premiumpartner - jan.meier");
}

// The message pane is emptied every ten seconds; a note written just before that beat still
// stays its ten seconds, and then goes.
TEST_F(MainFrameWindow, ANoteStaysInTheMessagePaneForItsWholePeriod)
{
    using namespace std::chrono_literals;
    CManualClock clock;
    CMessageRouter& router = CMessageRouter::Global();
    router.SetClock(clock);
    clock.Advance(9900ms);
    m_frame->SetStatusText(wxString::FromUTF8("Das Angebot wurde übergeben."), CMainFrame::PaneMessage);
    clock.Advance(200ms);
    router.PumpPending();
    EXPECT_EQ(PaneText(*m_frame, CMainFrame::PaneMessage), "Das Angebot wurde übergeben.");
    clock.Advance(9700ms);
    router.PumpPending();
    EXPECT_FALSE(PaneText(*m_frame, CMainFrame::PaneMessage).empty()) << "gone before its period";
    clock.Advance(300ms);
    router.PumpPending();
    EXPECT_EQ(PaneText(*m_frame, CMainFrame::PaneMessage), "");
    router.SetClock(CClock::Steady());
}

TEST(MainFrameTexts, ShortVersionKeepsThreeParts)
{
    EXPECT_EQ(CMainFrame::ShortVersion(L"5.5.9.1937"), L"5.5.9");
    EXPECT_EQ(CMainFrame::ShortVersion(L"6.0"), L"6.0");
    EXPECT_EQ(CMainFrame::ShortVersion(L""), L"");
}

TEST_F(MainFrameWindow, TheLanguagePaneShowsTheCodeOfAKnownLanguageOnly)
{
    const std::vector<std::pair<const wchar_t*, const char*>> cases = {
        {L"LANG_GERMAN", "D"},
        {L"LANG_DUTCH", "NL"},
        {L"LANG_ENGLISH", "GB"},
        {L"LANG_FRENCH", "F"},
        {L"LANG_POLISH", "PL"},
        {L"LANG_KLINGON", "PL"},
    };
    for (const auto& [key, shown] : cases) {
        SCOPED_TRACE(wxString(key).ToStdString());
        m_frame->ShowLanguage(key);
        EXPECT_EQ(PaneText(*m_frame, CMainFrame::PaneLanguage), shown);
    }
}

struct HandOverCase
{
    UINT message;
    WPARAM sender;
    const char* logged;
};

TEST_F(MainFrameWindow, HandOversAreLoggedWithTheirSecretsMasked)
{
    // Base64 of "jan.meier:Sommer-2024", the credentials field of a web start.
    const std::wstring credentials = L"amFuLm1laWVyOlNvbW1lci0yMDI0";
    const std::wstring url = L"velmora://webstart_agvlogin|D|" + credentials + L"|0|tolog=Geheim-Wort|END";
    const std::vector<HandOverCase> cases = {
        {WM_VRWEBSTART, HANDOVER_FROM_SECOND_INSTANCE, "VR-Webstart (second start): "},
        {WM_WEBSTART, HANDOVER_FROM_IDLE_PASS, "Webstart (idle pass):'"},
        {WM_WEBMW, HANDOVER_FROM_SECOND_INSTANCE, "WebMW (second start): "},
    };
    const fs::path log = ProcessHome().DataHome() / "Korvell" / "Velmora" / "Application.log";
    // The agency login the first URL asks for is agreed to and answered without a dialog.
    m_frame->SetQuestion([](UINT) { return IDYES; });
    m_frame->HandOvers().SetLoginRunner(
        [](const CString&, const CString&, const CString&, int, DWORD) { return IDOK; });
    for (const HandOverCase& test : cases) {
        SCOPED_TRACE(test.logged);
        fs::remove(log);
        ASSERT_TRUE(PostMessage(m_frame->GetSafeHwnd(), test.message, test.sender, CMessagePayload::Of(CString(url))));
        const std::string expected =
            test.logged + ToWx(CProtocolUrl::MaskedForLog(CString(url))).ToStdString(wxConvUTF8);
        std::string text;
        ASSERT_TRUE(RunLoopUntil([&] {
            text = ReadFileBytes(log);
            return text.find(expected) != std::string::npos;
        })) << text;
        EXPECT_EQ(text.find(wxString(credentials).ToStdString()), std::string::npos);
        EXPECT_EQ(text.find("Geheim-Wort"), std::string::npos);
    }
}

TEST_F(MainFrameWindow, GoingAwayWithdrawsOnceAndDropsLaterHandOvers)
{
    int withdrawn = 0;
    m_frame->SetOnWindowDestroyed([&] { ++withdrawn; });
    const HWND handle = m_frame->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(handle));
    wxWindow* const frame = m_frame;
    m_frame->Destroy();
    m_frame = nullptr;
    ASSERT_TRUE(vel::test::RunLoopUntilDeleted(frame)) << "the frame was not deleted";

    EXPECT_EQ(withdrawn, 1);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessage(handle, WM_VRWEBSTART, 0, CMessagePayload::Of(CString(L"velmora://late"))));
}

TEST(WebSplash, SitsOverTheMiddleOfTheMainWindowRoundingTowardsZero)
{
    const std::vector<std::pair<wxRect, wxRect>> cases = {
        {wxRect(0, 0, 1024, 700), wxRect(462, 300, 100, 100)},
        {wxRect(10, 20, 301, 201), wxRect(110, 70, 100, 100)},
        // Narrower than the splash: the splash reaches out on both sides.
        {wxRect(0, 0, 51, 100), wxRect(-24, 0, 100, 100)},
    };
    for (const auto& [main, splash] : cases)
        EXPECT_EQ(CWebSplashWnd::CentredOn(main), splash) << main.x << "," << main.y << " " << main.width;
}

}  // namespace
