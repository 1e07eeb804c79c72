// What the agent can choose in the main window after a login, against velmora-testserver: every
// command of the menu bar opens, changes or sends something or is greyed; the city-trip and
// scheduled-flight pages of a workspace; closing a terminal mask or the web results of a
// customer tab; the "Hotel Info" popup; the lock-key panes of the status bar, by keyboard.
#include "application/ui/MainFrame.h"
#include "export/ui/MietwagenDlg.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <json/json.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "application/SearchContext.h"
#include "application/ui/AboutDlg.h"
#include "application/ui/IniDebug.h"
#include "application/MainMenuPlan.h"
#include "application/ui/MainMenu.h"
#include "application/ui/WxApplicationShell.h"
#include "application/OfferViewApp.h"
#include "application/WorkspaceFlags.h"
#include "common/AppStrings.h"
#include "common/ShellExecute.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "export/ui/MaskeView.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"
#include "shell/ui/TabDlgBar.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/RecordingShell.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "tags/TagStores.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

// From gdk/gdkx.h, whose X11 macros would clash with the headers above.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace WorkspaceFlags;
using vel::test::RunLoopUntil;

namespace {

// LogIn hands this id to the agent, and the page tests look for it again in the addresses, as
// "SID=" for the city trips and as "token=" for the fare wizard.
constexpr const wchar_t* kSessionId = L"SID-7f3a9c";

std::string Utf8(const CString& text)
{
    return WideToUtf8(text.Std());
}

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// Everything a command can open, change or send that the walk can see.
struct SObservable
{
    std::size_t urlsOpened = 0;
    std::size_t questions = 0;
    std::size_t logins = 0;
    std::size_t prompts = 0;
    std::size_t modalDialogs = 0;
    // Taken as the number of line ends in the test server's log, so a request counts as soon as
    // its line is written.
    std::size_t serverRequests = 0;
    int shownWindows = 0;
    int workspaces = 0;
    int current = 0;
    // One entry per workspace. A tab that opens or closes changes the length, and a tab that
    // changes its mode changes its entry.
    std::vector<DWORD> flags;
    DWORD switches = 0;
    // One entry per item of the menus, false for items without a check mark, so the positions stay
    // comparable between two snapshots.
    std::vector<bool> checks;
    std::vector<std::string> panes;
    std::string editText;
    std::string clipboard;
    bool maskShown = false;

    // Compares member by member, so a field added above takes part at once. A value that moves
    // without a command, such as a clock, must stay out: it would make a command that does nothing
    // look effective.
    bool operator==(const SObservable&) const = default;
};

// Fixture with a logged-in main window whose ways out are replaced by recorders: addresses go to
// m_shell, and questions, logins and name prompts are noted and answered with IDCANCEL. No test
// has to wait for an agent's answer, and the recorded counts show what a command tried to do.
class MainFrameCommands : public vel::test::LoggedInFrame
{
protected:
    // The tests for the lock keys and the about box look for xdotool themselves and skip without
    // it, so the fixture does not demand it for the others.
    MainFrameCommands()
        : LoggedInFrame({.needsXdotool = false,
              .regions = false,
              .requestsToServer = false,
              .germanAgent = false,
              .operators = false,
              .nameSearchDropDown = false})
    { }

    void ArrangeApplication() override
    {
        // The full version goes into the city-trip address as "VERSION=5.5.9.1937", while the
        // about box is expected to end with "5.5.9". Both tests depend on this value.
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        // The recorder is registered in two places, with the application here and as the desktop
        // for ShellExecute below. TearDown has to undo both.
        m_app.SetShell(&m_shell);
        // As start-up sets them: the tag services of the URL directory (the test server).
        CString hotelTags;
        CString agencyTags;
        CUrlDirectory::Instance().GetUrl(URLID_API_HOTELTAGS, hotelTags, L"DE", L"LANG_GERMAN");
        CUrlDirectory::Instance().GetUrl(URLID_API_AGENCYTAGS, agencyTags, L"DE", L"LANG_GERMAN");
        m_app.TagStores().SetServiceUrls(hotelTags, agencyTags);
        SetShellExecuteDesktop(&m_shell);
    }

    void ArrangeFrame() override
    {
        // The hooks capture this fixture and write to its vectors. IDCANCEL makes the command stop
        // at the question, so the program neither ends nor logs in again in the middle of a test.
        m_frame->SetQuestion([this](UINT question) {
            m_questions.push_back(question);
            return IDCANCEL;
        });
        m_frame->SetLoginRunner([this](int kid) {
            m_logins.push_back(kid);
            return IDCANCEL;
        });
        m_frame->SetNamePrompt([this](intptr_t mode, CString&) {
            m_prompts.push_back(static_cast<int>(mode));
            return IDCANCEL;
        });
    }

    void SetUp() override
    {
        // The base class has to run first, because the bar to be watched belongs to the frame. If
        // there is no frame, there is nothing to record.
        LoggedInFrame::SetUp();
        if (m_frame != nullptr)
            m_barMessages.Watch(m_frame->Bars().GetMainBar());
    }

    void TearDown() override
    {
        // Both pointers lead to m_shell, a member that dies with this fixture. They are cleared
        // before the base class takes the application down, so nothing can be sent to the recorder
        // afterwards.
        SetShellExecuteDesktop(nullptr);
        m_app.SetShell(nullptr);
        LoggedInFrame::TearDown();
    }

    // The session of the fixture's complete login answer, for the German market.
    void LogIn(unsigned features0 = 2097157, unsigned features1 = 20971520)
    {
        // Starts from the stored answer and replaces just the country and the first two feature
        // words; the rest of the session is the same for each test. The default words are 0x200005
        // and 0x1400000, to which a caller can add bits or from which it can take them away.
        Json::Value answer;
        std::ifstream in(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json");
        in >> answer;
        answer["country"] = "de";
        answer["features"][0] = features0;
        answer["features"][1] = features1;
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
        m_app.MutableAgent().m_strAgencyName = L"SONNE";
        m_app.MutableAgent().m_strUserName = L"jan.meier";
        m_app.MutableAgent().m_strCountry = L"DE";
        // Set after the answer has been parsed, so that the tests know which id to look for in
        // addresses and logs.
        m_app.MutableAgent().SetSessionId(kSessionId);
        // The first feature word is kept in the switches as well as in the session, and both must
        // carry the same value. This call fills in the state; the tests that need the frame to act
        // on it call HandelLogin afterwards.
        m_app.MutableSwitches().m_dwFeatures = features0;
    }

    // Whether the page log of `page` shows `text` while the program runs on.
    bool WaitForPage(const std::string& page, const std::string& text, std::chrono::milliseconds patience = 15s)
    {
        // The log is read afresh on each try while the event loop turns; the page loads and runs
        // its scripts during that time. Text from earlier pages of the same name still counts, so
        // a caller needs a text that is new.
        return RunLoopUntil([&] { return PageLog(page).find(text) != std::string::npos; }, patience);
    }

    std::string Pane(int pane) const { return Utf8(m_frame->GetStatusBar()->GetStatusText(pane)); }

    // Looks up the selected workspace on each call. After a tab change the same expression means
    // another workspace, so a reference should not be kept across commands.
    const SPLITTER& Current() const { return m_frame->Workspaces().GetWorkspace(m_frame->Workspaces().GetCurrentIndex()); }

    // The keyboard's focus in the frame (no window manager gives it).
    void FocusFrame()
    {
        // xdotool addresses windows by their X11 id. GTK has a GdkWindow for a widget only once it
        // is realized, so the frame must have been shown before this is called.
        const unsigned long window = gdk_x11_window_get_xid(gtk_widget_get_window(m_frame->GetHandle()));
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", std::to_string(window)});
        // Waits until the toolkit itself reports the focus, since the X server's answer to xdotool
        // comes before the program has handled the focus event.
        ASSERT_TRUE(vel::test::RunLoopUntilHolds([this] { return vel::test::HasTopLevelFocus(*m_frame); }, 20s))
            << "the main window did not get the keyboard focus";
    }

    void ClickBarRadio(COfferDlgBarBase* bar, int radio)
    {
        // Sends the bar the message of a click on the radio button, without a mouse, and then lets
        // the queue run empty so that follow-up messages are handled before the caller checks
        // anything.
        SendMessage(bar->GetSafeHwnd(), UM_BARCLICK, static_cast<WPARAM>(radio), 0);
        ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
    }

    vel::test::RecordingShell m_shell;
    vel::test::CBarMessageRecorder m_barMessages;
    // The recorders keep the arguments in the order of the calls; the menu walk compares just the
    // sizes.
    std::vector<UINT> m_questions;
    std::vector<int> m_logins;
    std::vector<int> m_prompts;
};

// ---------------------------------------------------------------- city trips and scheduled flights

TEST_F(MainFrameCommands, CityTripsAndScheduledFlightsShowTheServersPagesWithBridgeAndTitleCommands)
{
    LogIn();
    m_frame->HandelLogin(SLoginResult{});
    const std::string base = m_server->BaseUrl();

    ClickBarRadio(m_frame->Bars().GetMainBar(), BarId::RadioCityTrips);
    // Compares with the full mask, so that each bit of CityTripPage has to be set; a test for
    // non-zero would be content with one of them.
    ASSERT_EQ(Current().nFlags & CityTripPage, CityTripPage);
    ASSERT_NE(Current().pWebView, nullptr);
    EXPECT_TRUE(Current().pWebView->IsShown());
    EXPECT_FALSE(Current().pSplitter->IsShown()) << "the page takes the grids' place";
    EXPECT_TRUE(m_frame->Bars().GetMainBar()->IsShown()) << "the search bar stays above the page";
    const std::string cityUrl = Utf8(Current().strUrl);
    // rfind with position 0 can match at the very start only, which makes this a test for the
    // prefix. The agent number that follows is left open.
    EXPECT_EQ(cityUrl.rfind(base + "/booking/velmoraIBE/city/index.php?VERSION=5.5.9.1937&agent=", 0), 0u) << cityUrl;
    EXPECT_NE(cityUrl.find("&SID=SID-7f3a9c"), std::string::npos) << cityUrl;
    // The page writes "geladen" to its log when it has loaded. The script calls below need the
    // page's functions, so the test stops here if that line does not come.
    ASSERT_TRUE(WaitForPage("cities", "geladen")) << PageLog("cities");
    EXPECT_NE(PageLog("cities").find("auth=Basic"), std::string::npos) << "the page credential goes along";
    EXPECT_NE(PageLog("cities").find("SID=SID-7f3a9c"), std::string::npos) << PageLog("cities");

    // The page's title commands reach the bar; its window.external is the frame's.
    Current().pWebView->CallJSVoidFunction(L"angebotGemerkt", CString());
    // Goes through the messages recorded at the main bar and looks for the command inside the text
    // of a title command. Find gives -1 when the text is absent, so 0 is already a hit.
    const auto barHeard = [this](const wchar_t* command) {
        for (const auto& received : m_barMessages.Received()) {
            if (received.message == UM_TITLECOMMAND && received.text.Find(command) >= 0)
                return true;
        }
        return false;
    };
    // The command travels from the page's script to the bar while the loop runs, so it has to be
    // waited for and cannot be read right after the call.
    EXPECT_TRUE(RunLoopUntil([&] { return barHeard(L"KLVM_RELOADOFFERS"); }, 10s))
        << "no title command reached the bar";
    // The page calls back into the program and then logs what it got. The logged "ergab" therefore
    // proves both directions: the call reached the frame and its result came back to the script.
    Current().pWebView->CallJSVoidFunction(L"marktplatzAusblenden", CString());
    EXPECT_TRUE(WaitForPage("cities", "HideMarketPlace ergab")) << PageLog("cities");
    EXPECT_GT(Current().pWebView->GetSize().GetHeight(), 400) << "the page fills the workspace";
    vel::test::LetWebKitPaintForPicture(1s);
    vel::test::Screenshot("city-trips-page");

    // Back to package holidays: the grids again, the page hidden.
    ClickBarRadio(m_frame->Bars().GetMainBar(), BarId::RadioPackage);
    EXPECT_EQ(Current().nFlags & CityTrip, 0u);
    EXPECT_TRUE(Current().pSplitter->IsShown());
    // Leaving the page may destroy the view or just hide it; either is accepted as long as nothing
    // of it is visible.
    EXPECT_TRUE(Current().pWebView == nullptr || !Current().pWebView->IsShown());

    // Scheduled flights: the flight-only bar's page of the fare wizard.
    ClickBarRadio(m_frame->Bars().GetMainBar(), BarId::RadioCharter);
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Bars().GetFlightBar()->IsShown(); }, 5s)) << "no flight bar";
    // The click goes to the flight bar, because the charter radio button has just exchanged the
    // bars.
    ClickBarRadio(m_frame->Bars().GetFlightBar(), BarId::RadioFlightScheduled);
    // The flags are polled because the page may come after the click has been handled. The test
    // must stop if they do not, as the checks below use the view.
    ASSERT_TRUE(RunLoopUntil([&] { return (Current().nFlags & ScheduledFlightPage) == ScheduledFlightPage; }, 5s))
        << "the scheduled flights' page did not come";
    ASSERT_NE(Current().pWebView, nullptr);
    EXPECT_TRUE(Current().pWebView->IsShown());
    // The whole address is compared here: the session id goes along as the token and nothing may
    // follow it.
    EXPECT_EQ(Utf8(Current().strUrl), base + "/vr-scripts/pages/farewizard.php?token=SID-7f3a9c");
    ASSERT_TRUE(WaitForPage("farewizard", "geladen")) << PageLog("farewizard");
    EXPECT_NE(PageLog("farewizard").find("auth=Basic"), std::string::npos);
    Current().pWebView->CallJSVoidFunction(L"marktplatzAusblenden", CString());
    EXPECT_TRUE(WaitForPage("farewizard", "HideMarketPlace ergab")) << PageLog("farewizard");
    EXPECT_EQ(ServerLog().find("cities?"), std::string::npos) << "no relative address was asked for";
}

// ---------------------------------------------------------------- close requests

TEST_F(MainFrameCommands, CloseRequestOnAMaskInACustomerTabHidesTheMaskAndTheTabStays)
{
    LogIn();
    m_frame->HandelLogin(SLoginResult{});
    // Counted after the login, so that tabs opened by HandelLogin are already included and the
    // later comparison sees the close request alone.
    const int tabs = m_frame->Workspaces().GetWorkspaceCount();
    m_frame->ShowBookingMask(TRUE);
    ASSERT_NE(Current().pMaskView, nullptr);
    EXPECT_FALSE(Current().pSplitter->IsShown());

    SendMessage(m_frame->GetSafeHwnd(), UM_CLOSETABREQUEST, 0, 0);
    // SendMessage returns when the handler is done; running until idle also lets through what the
    // handler has queued, so a tab closed late would still be noticed.
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), tabs) << "the customer tab stays";
    EXPECT_EQ(Current().pMaskView, nullptr);
    EXPECT_TRUE(Current().pSplitter->IsShown());
    EXPECT_TRUE(m_frame->Bars().GetCurrentBar()->IsShown());

    // A second request now closes the customer tab itself (there is another one to go to).
    m_frame->Workspaces().NewCustomerTab(L"Meier");
    // Counted with the new tab included. With one tab at the start it is 2 here, and the request
    // has to bring it back to 1. There is no mask left to take the request, so it falls to the
    // tab.
    const int withSecond = m_frame->Workspaces().GetWorkspaceCount();
    SendMessage(m_frame->GetSafeHwnd(), UM_CLOSETABREQUEST, 0, 0);
    EXPECT_TRUE(RunLoopUntil([&] { return m_frame->Workspaces().GetWorkspaceCount() == withSecond - 1; }, 5s));
}

// A close request takes away the topmost layer first. Here that is the web results lying over a
// widget tab, so the tab must survive, with its bar visible again.
TEST_F(MainFrameCommands, CloseRequestOnFullSizeWebResultsGoesBackToTheWidgets)
{
    LogIn();
    m_frame->Workspaces().NewCustomerTab(L"Widgets", GridWidgets);
    const int tabs = m_frame->Workspaces().GetWorkspaceCount();
    m_frame->WebContent().ShowWebResults(CString(Utf8ToWide(m_server->BaseUrl() + "/vr-scripts/pages/info.php?view=news").c_str()));
    // Shown and hidden results are separate flags. The close request has to clear the first and
    // set the second, while the view itself stays in the workspace and is still used by the checks
    // below.
    ASSERT_NE(Current().nFlags & WebResultsShown, 0u);
    ASSERT_NE(Current().pWebView, nullptr);
    EXPECT_TRUE(Current().pWebView->IsShown());

    SendMessage(m_frame->GetSafeHwnd(), UM_CLOSETABREQUEST, 0, 0);
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), tabs) << "the tab stays";
    EXPECT_EQ(Current().nFlags & WebResultsShown, 0u);
    EXPECT_NE(Current().nFlags & WebResultsHidden, 0u) << "the results view is kept for the next time";
    EXPECT_FALSE(Current().pWebView->IsShown());
    EXPECT_TRUE(Current().pDlgBar->IsShown());
}

// ---------------------------------------------------------------- hotel info popup

TEST_F(MainFrameCommands, HotelInfoIsOneReusedPopupAtItsPlacement)
{
    LogIn();
    m_frame->HandelLogin(SLoginResult{});  // the placement's default becomes 795 x 750
    const std::string base = m_server->BaseUrl();
    m_frame->WebContent().ShowHotelInfo(CString(Utf8ToWide(base + "/vr-scripts/pages/info.php?view=hotel_info&code=1").c_str()));
    // Kept to compare the window's identity with the one used for the second page. It is valid
    // until the popup is closed further down.
    CMyFrame* popup = m_frame->WebContent().GetHotelInfoPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(Utf8(popup->GetTitle()), "Hotel Info");
    EXPECT_EQ(popup->GetSize(), wxSize(795, 750));
    ASSERT_TRUE(WaitForPage("hotel_info", "code=1")) << PageLog("hotel_info");

    // The second page goes into the same window, which comes back to its place.
    popup->Move(40, 30);
    m_frame->WebContent().ShowHotelInfo(CString(Utf8ToWide(base + "/vr-scripts/pages/info.php?view=hotel_info&code=2").c_str()));
    // The same pointer means that the page was loaded into the existing window. Each page has its
    // own code number, so waiting for "code=2" cannot be satisfied by what the first page logged.
    EXPECT_EQ(m_frame->WebContent().GetHotelInfoPopup(), popup);
    ASSERT_TRUE(WaitForPage("hotel_info", "code=2")) << PageLog("hotel_info");
    vel::test::Screenshot("hotel-info-popup");

    // Closed by the agent, the frame forgets it and the next page gets a new one.
    popup->Close();
    // wxWidgets destroys a closed frame later, from the event loop, so the test polls until the
    // frame has let go of it. From here on the old pointer must not be used, not even for
    // comparison: a new window may get the same address.
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->WebContent().GetHotelInfoPopup() == nullptr; }, 5s));
    m_frame->WebContent().ShowHotelInfo(CString(Utf8ToWide(base + "/vr-scripts/pages/info.php?view=hotel_info&code=3").c_str()));
    ASSERT_NE(m_frame->WebContent().GetHotelInfoPopup(), nullptr);
    EXPECT_TRUE(WaitForPage("hotel_info", "code=3"));
}

// ---------------------------------------------------------------- status bar

TEST_F(MainFrameCommands, LockKeyPanesFollowTheKeyboard)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    // The pane numbers used below are valid indexes only if the status bar has been set up with
    // the full set of panes.
    ASSERT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), CMainFrame::PaneCount);
    // The key's X name for xdotool, the pane that follows it and the text shown while the lock is
    // on. While it is off, the pane is empty.
    struct SCase
    {
        const char* key;
        int pane;
        const char* shown;
    };
    const SCase cases[] = {
        {"Caps_Lock", CMainFrame::PaneCapsLock, "UF"}, {"Num_Lock", CMainFrame::PaneNumLock, "NUM"},
        // Xvfb's keyboard has no Scroll Lock lock to drive (its indicator never turns on).
    };
    // xdotool sends its keys to the window with the focus, so the frame must have it before the
    // first key.
    FocusFrame();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The lock may be on or off at the start, so the expectations follow from the pane. With
        // Caps Lock off, the first press must show "UF" and the second must empty the pane; with
        // it on, the other way round.
        const bool wasOn = !Pane(c.pane).empty();
        vel::test::RunTool("xdotool", {"key", c.key});
        EXPECT_TRUE(RunLoopUntil([&] { return Pane(c.pane) == (wasOn ? "" : c.shown); }, 3s)) << Pane(c.pane);
        if (!wasOn)
            vel::test::Screenshot((std::string("status-bar-") + c.key).c_str());
        // The second press checks the way back and also leaves the keyboard as it was found, since
        // lock states belong to the X server and outlast the test.
        vel::test::RunTool("xdotool", {"key", c.key});
        EXPECT_TRUE(RunLoopUntil([&] { return Pane(c.pane) == (wasOn ? c.shown : ""); }, 3s)) << Pane(c.pane);
    }
}

// ---------------------------------------------------------------- the about box

TEST_F(MainFrameCommands, HelpAboutShowsTheVersionAndYearOpensIniDebugAndCopiesTheSystemText)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    // The real desktop, so the copy command reaches the clipboard; an ini file for "Ini-Debug".
    CWxApplicationShell desktop;
    // The application points to this local object until the last line puts the recorder back. If
    // an assertion ends the test early, TearDown clears the pointer.
    m_app.SetShell(&desktop);
    fs::create_directories(m_home.DataHome() / "Korvell" / "Velmora");
    std::ofstream(m_home.DataHome() / "Korvell" / "Velmora" / "vr.ini") << "SetDebug=1\n";
    LogIn();
    // A second id, longer than what the system text may reveal: the copy must show "SID4****", the
    // first four characters and four stars, and nowhere the full id.
    m_app.MutableAgent().SetSessionId(L"SID4711geheim");
    m_frame->HandelLogin(SLoginResult{});
    m_frame->Commands().UpdateMenuState();
    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(CMainMenu::ItemId(MainMenuCommand::About));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsEnabled());
    // A known text is put on the clipboard first; once something else is read there, the copy
    // command has arrived. The clipboard takes over the data object, so it is not deleted here.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxS("vorher")));
        wxTheClipboard->Close();
    }

    bool commandReturned = false;
    // The command returns only when the modal box is closed. Queued like this, it starts from the
    // event loop below, so the test gets as far as its polling. The lambda uses local variables,
    // which is why the wait below also asks for commandReturned.
    wxTheApp->CallAfter([&] {
        wxCommandEvent click(wxEVT_MENU, item->GetId());
        click.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(click);
        commandReturned = true;
    });
    // What the box shows, read on the UI thread while it is open. The key thread waits for
    // the UI thread between its steps (bounded, so it always ends).
    std::string version, maker, clipboard;
    // The starting values are the ones that fail the checks at the end, so a box that was never
    // seen cannot pass.
    bool terminalIdShown = true, iniDebugShown = false, iniDebugOpened = false;
    // Hands control back and forth between the threads. The key thread sets 1 after Ctrl+C, the UI
    // thread 2 when the new clipboard text is read, the key thread 3 after Escape in the ini
    // dialog, the UI thread 4 when that dialog is gone, and the key thread 5 after closing the
    // box. -1 means that the box was not found.
    std::atomic<int> stage{0};
    // Gives up after 100 rounds of 50 ms, about 5 s, and then goes on with the next keys, so the
    // box still gets its Escape.
    const auto waitWhile = [&](int current) {
        for (int i = 0; i < 100 && stage == current; ++i)
            std::this_thread::sleep_for(50ms);
    };
    const auto clipboardText = [] {
        std::string text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                text = Utf8(data.GetText());
            wxTheClipboard->Close();
        }
        return text;
    };
    // Runs beside the UI thread because "xdotool search --sync" blocks until the window exists,
    // and the window can appear only while the event loop turns. The thread leaves the widgets
    // alone and reports through stage.
    std::thread keys([&] {
        const auto found =
            vel::test::RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Info über Velmora$"});
        if (!found || found->empty()) {
            stage = -1;
            return;
        }
        // xdotool prints one window id per line, and the first is used. Without a line end, find
        // gives npos and substr returns the whole text.
        const std::string box = found->substr(0, found->find('\n'));
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", box});
        vel::test::Screenshot("about-box");
        vel::test::RunTool("xdotool", {"key", "ctrl+c"});
        stage = 1;
        waitWhile(1);
        // From OK back to "Ini-Debug", and press it.
        vel::test::RunTool("xdotool", {"key", "shift+Tab"});
        vel::test::RunTool("xdotool", {"key", "space"});
        const auto ini =
            vel::test::RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^INI Debug$"}, 10s);
        if (ini && !ini->empty()) {
            vel::test::Screenshot("about-ini-debug");
            vel::test::RunTool("xdotool", {"windowfocus", "--sync", ini->substr(0, ini->find('\n'))});
            vel::test::RunTool("xdotool", {"key", "Escape"});
        }
        stage = 3;
        // The box gets the focus back only after the UI thread has seen the ini dialog disappear;
        // otherwise the last Escape could go to the wrong window.
        waitWhile(3);
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", box});
        vel::test::RunTool("xdotool", {"key", "Escape"});
        stage = 5;
    });
    const bool finished = RunLoopUntil(
        [&] {
            bool iniOpen = false;
            for (wxWindow* window : wxTopLevelWindows) {
                // The labels are copied while the box exists, because its widgets are gone by the
                // time the checks run.
                if (auto* about = dynamic_cast<CAboutDlg*>(window)) {
                    version = Utf8(about->VersionText()->GetLabel());
                    maker = Utf8(about->MakerText()->GetLabel());
                    terminalIdShown = about->TerminalIdText()->IsShown();
                    iniDebugShown = about->IniDebugButton()->IsShown();
                }
                if (dynamic_cast<CIniDebug*>(window) != nullptr && window->IsShown())
                    iniOpen = true;
            }
            // Once seen, the dialog counts as opened for good; it is closed again while this loop
            // is still running.
            iniDebugOpened = iniDebugOpened || iniOpen;
            if (stage == 1) {
                const std::string text = clipboardText();
                if (text != "vorher") {
                    clipboard = text;
                    stage = 2;
                }
            }
            if (stage == 3 && !iniOpen)
                stage = 4;
            // Ends early when the box was not found. Otherwise both the last key and the return of
            // the command are needed, since the box may still be closing when stage is already 5.
            return stage < 0 || (stage == 5 && commandReturned);
        },
        60s);
    // Joined before the first assertion: leaving the function with a joinable std::thread would
    // end the whole program, and the thread still refers to local variables.
    keys.join();
    ASSERT_TRUE(finished) << "stage " << stage;
    ASSERT_GT(stage.load(), 0) << "the about box did not open";
    // The box shows the first three parts of the version: 5.5.9.1937 becomes 5.5.9.
    EXPECT_TRUE(version.ends_with(" 5.5.9")) << version;
    EXPECT_TRUE(version.starts_with("Velmora")) << version;
    EXPECT_NE(maker.find(std::to_string(wxDateTime::Now().GetYear())), std::string::npos) << maker;
    EXPECT_EQ(maker.find("2007"), std::string::npos) << maker;
    EXPECT_FALSE(terminalIdShown);
    EXPECT_TRUE(iniDebugShown);
    EXPECT_TRUE(iniDebugOpened) << "Ini-Debug opens the ini debug dialog";
    CString expected;
    m_app.GetSystemInfoText(expected);
    // Memory figures move between two readings: compare everything from the version values on.
    const std::string expectedText = WideToUtf8(expected.Std());
    const std::size_t from = expectedText.find("OriginalFilename");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(clipboard.find("OriginalFilename"), std::string::npos) << clipboard;
    EXPECT_EQ(clipboard.substr(clipboard.find("OriginalFilename")), expectedText.substr(from));
    EXPECT_NE(clipboard.find("Session-ID: SID4****"), std::string::npos);
    EXPECT_EQ(clipboard.find("SID4711geheim"), std::string::npos) << "the session id is never copied whole";
    EXPECT_TRUE(commandReturned);
    m_app.SetShell(&m_shell);
}

// ---------------------------------------------------------------- the menu walk

class MenuWalk : public MainFrameCommands
{
protected:
    // Closes a modal dialog a command opened (the hotline, the car rental), and counts it.
    void CloseModalDialogsSoon()
    {
        // A modal dialog runs its own event loop inside the command, so the walk stands still
        // until it is closed. Timer events are still delivered in that loop, and every 200 ms this
        // handler ends what is open. EndModal is meant for modal dialogs only, hence the check.
        m_modalCloser.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<wxDialog*>(window);
                if (dialog != nullptr && dialog->IsModal()) {
                    // The dialog is gone again when the next snapshot is taken; the count is what
                    // remains of it as a visible effect.
                    ++m_modalDialogs;
                    dialog->EndModal(wxID_CANCEL);
                }
            }
        });
        m_modalCloser.Start(200);
    }

    // Gives null when the main bar has no such field or it is another kind of control; both users
    // check for that.
    wxTextCtrl* Edit() { return dynamic_cast<wxTextCtrl*>(m_frame->Bars().GetMainBar()->FindWindow(BarId::HotelName)); }

    static std::string ClipboardText()
    {
        std::string text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                text = Utf8(data.GetText());
            wxTheClipboard->Close();
        }
        return text;
    }

    static void SetClipboardText(const char* text)
    {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
            wxTheClipboard->Close();
        }
    }

    // The edit commands need a focused field with a selection and something to paste.
    void PrepareEditField()
    {
        wxTextCtrl* edit = Edit();
        if (edit == nullptr)
            return;
        FocusFrame();
        edit->SetFocus();
        // ChangeValue sets the text without a change event. The selected "Mallorca" and the
        // "Kreta" on the clipboard make each edit command visible: cut empties the field and puts
        // "Mallorca" on the clipboard, copy changes the clipboard alone, and paste turns the field
        // into "Kreta".
        edit->ChangeValue(wxS("Mallorca"));
        edit->SelectAll();
        SetClipboardText("Kreta");
        // Effects of this preparation have to be over before the snapshot is taken, or they would
        // be credited to the command.
        ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
    }

    // Takes a full snapshot of the visible state. The counters of the recorders only grow during a
    // test, so two snapshots differ even when a command's window or dialog has already gone.
    SObservable Observe()
    {
        SObservable seen;
        seen.urlsOpened = m_shell.urls.size();
        seen.questions = m_questions.size();
        seen.logins = m_logins.size();
        seen.prompts = m_prompts.size();
        seen.modalDialogs = m_modalDialogs;
        const std::string serverLog = ServerLog();
        seen.serverRequests = static_cast<std::size_t>(std::count(serverLog.begin(), serverLog.end(), '\n'));
        for (wxWindow* window : wxTopLevelWindows)
            seen.shownWindows += window->IsShown() ? 1 : 0;
        seen.workspaces = m_frame->Workspaces().GetWorkspaceCount();
        seen.current = m_frame->Workspaces().GetCurrentIndex();
        for (int i = 0; i < m_frame->Workspaces().GetWorkspaceCount(); ++i)
            seen.flags.push_back(m_frame->Workspaces().GetWorkspace(i).nFlags);
        seen.switches = m_app.Switches().m_dwSwitches;
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
            for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
                seen.checks.push_back(item->IsCheckable() && item->IsChecked());
        }
        for (int pane = 0; pane < m_frame->GetStatusBar()->GetFieldsCount(); ++pane)
            seen.panes.push_back(Pane(pane));
        if (wxTextCtrl* edit = Edit())
            seen.editText = Utf8(edit->GetValue());
        seen.clipboard = ClipboardText();
        // Current() needs a selected workspace, so its existence is checked first; without one, no
        // mask is shown.
        seen.maskShown = m_frame->GetCurrentWorkspace() != nullptr && Current().pMaskView != nullptr;
        return seen;
    }

    wxTimer m_modalCloser;
    std::size_t m_modalDialogs = 0;
};

TEST_F(MenuWalk, EveryEnabledCommandOfTheMenuBarOpensChangesOrSendsSomething)
{
    // An account that gets every entry: booked-out filters, show booking, admin tool, car rental,
    // booking mask, desk users, attribute cache, agency administration.
    LogIn(0x8 | 0x400 | 0x100000 | 2097157, 20971520 | 0x10000);
    // Added to the switches after LogIn and before HandelLogin and the first menu update, so that
    // they already find it set.
    m_app.MutableSwitches().m_dwSwitches |= 0x400000;  // car rental
    // A local object that the search context points to; it is taken out again at the end of the
    // test, before it is destroyed.
    CMietwagenDlg::CBarOpener carRental(m_app.ExportContext());
    m_app.SearchContext().SetCarRental(&carRental);
    m_frame->HandelLogin(SLoginResult{});
    // Must run before the first command, because a command that opens a modal dialog does not
    // return by itself.
    CloseModalDialogsSoon();
    m_frame->Commands().UpdateMenuState();
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);

    // The commands that end the program or log in again are answered "no" by the hooks above.
    std::vector<std::pair<std::string, UINT>> entries;
    // Labels and command numbers are collected first and the items are looked up again for each
    // command, so the walk keeps no item pointers while commands change the menus. Separators and
    // submenu headings carry no command.
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
            if (!item->IsSeparator() && !item->IsSubMenu())
                entries.emplace_back(Utf8(item->GetItemLabelText()), CMainMenu::CommandOf(item->GetId()));
        }
    }
    // Guards against an empty or nearly empty menu bar, with which the loop below would pass
    // without testing much.
    ASSERT_GT(entries.size(), 20u);
    std::vector<std::string> greyed;
    for (const auto& [label, command] : entries) {
        SCOPED_TRACE(label + " (" + std::to_string(command) + ")");
        // The previous command may have changed what is allowed, so the enabled state is worked
        // out again before it is read.
        m_frame->Commands().UpdateMenuState();
        wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(command));
        ASSERT_NE(item, nullptr);
        if (!item->IsEnabled()) {
            greyed.push_back(label);
            continue;
        }
        PrepareEditField();
        // Taken after the field is prepared and before the check mark is flipped, so that it holds
        // the state an agent has in front of him before the click.
        const SObservable before = Observe();
        // As a click does: GTK flips a check mark before the command arrives; the next opening
        // of the menu sets the marks from the state again.
        if (item->IsCheckable())
            item->Check(!item->IsChecked());
        wxCommandEvent click(wxEVT_MENU, item->GetId());
        click.SetEventObject(m_frame);
        click.SetInt(item->IsCheckable() && item->IsChecked() ? 1 : 0);
        m_frame->GetEventHandler()->ProcessEvent(click);
        // Sets the marks from the program's state before looking. The flip made by the click
        // itself is thereby undone unless the command really changed something, and cannot count
        // as an effect.
        const auto seenAfterUpdate = [&] {
            m_frame->Commands().UpdateMenuState();
            return Observe();
        };
        // Stops at the first difference, so quick commands cost little time; one that does nothing
        // takes the full 3 s. The check that follows looks once more and decides.
        RunLoopUntil([&] { return !(seenAfterUpdate() == before); }, 3s);
        EXPECT_FALSE(seenAfterUpdate() == before) << "the command did nothing the agent could see";
    }
    m_modalCloser.Stop();
    m_app.SearchContext().SetCarRental(nullptr);
}

}  // namespace

namespace {

TEST_F(MenuWalk, WithoutTheBookedOutFiltersEachClickOnShowAllBookedOutTurnsItOnOrOff)
{
    // Takes that one feature out of the default word and leaves the other bits as they are.
    LogIn(2097157 & ~Feature0::BookedOutFilters);
    m_frame->HandelLogin(SLoginResult{});
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(MainMenuCommand::AllBookedOut));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsCheckable());
    const bool startedOn = (m_app.Switches().m_dwSwitches & Switch0::BookedOutShown) != 0;
    ASSERT_EQ(item->IsChecked(), startedOn) << "the mark shows the state after the login";
    // Two clicks, there and back. If the switch is off after the login, the first must turn it on
    // and the second off again, so the test ends in the state it started from.
    for (const bool expected : {!startedOn, startedOn}) {
        // As a click does: GTK flips the mark before the command arrives.
        item->Check(!item->IsChecked());
        wxCommandEvent click(wxEVT_MENU, item->GetId());
        click.SetEventObject(m_frame);
        // The event carries the mark after the flip, as a real click on a check item does.
        click.SetInt(item->IsChecked() ? 1 : 0);
        m_frame->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ((m_app.Switches().m_dwSwitches & Switch0::BookedOutShown) != 0, expected);
        // The mark is read without a menu update in between: after the command, the flip by GTK
        // and the program's switch must already agree.
        EXPECT_EQ(item->IsChecked(), expected);
    }
}

}  // namespace
