// The main window after a login: the web tabs in front of the customer tabs, title, status bar
// and rebuilt menus, and the switch of the interface language against the real test server.
#include "application/ui/MainFrame.h"

#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "application/ApplicationStringIds.h"
#include "application/ui/MainMenu.h"
#include "application/OfferViewApp.h"
#include "grids/HotelColumns.h"
#include "grids/OfferColumns.h"
#include "grids/ui/StdGrid.h"
#include "common/SwitchBits.h"
#include "grids/ui/GridView2.h"
#include "application/WorkspaceFlags.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabDlgBar.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarBase.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "search/SearchBarIds.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <json/json.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ReadFileBytes;
using vel::test::RunLoopUntil;

namespace {

// The conversion names UTF-8 outright, so the result doesn't depend on the process's locale and
// umlauts compare equal to the literals in the tests.
std::string Utf8(const wxString& text)
{
    return text.ToStdString(wxConvUTF8);
}

std::string Text(UINT id)
{
    return Utf8(ToWx(LoadAppText(id)));
}

// One home per test process: the application log and the URL directory keep what they first read.
vel::test::TempHome& ProcessHome()
{
    // Built on the first call and kept until the process ends, so all fixtures get the same
    // folder. Files stay from one test to the next, which is why some tests delete the application
    // log before they search it.
    static vel::test::TempHome home;
    return home;
}

fs::path ApplicationLog()
{
    return ProcessHome().DataHome() / "Korvell" / "Velmora" / "Application.log";
}

// The complete answer of the login fixtures with the market and the feature words of a test.
Json::Value LoginAnswer(const char* country, unsigned features0, unsigned features1)
{
    Json::Value answer;
    // Only the fields set below differ from the fixture file; the rest of the answer, such as the
    // customer number, comes from complete.json as it stands.
    std::istringstream in(ReadFileBytes(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json"));
    in >> answer;
    answer["features"][0] = features0;
    answer["features"][1] = features1;
    // The same id that LogIn() gives the agent. The web tab test looks for its first twelve
    // characters in the address of the program's own page.
    answer["session"]["id"] = "a1b2c3d4e5f6a1b2c3d4e5f6a1b2c3d4";
    answer["country"] = country;
    answer["agv_handling"] = 1;
    return answer;
}

// Reads the labels from the strip itself, from left to right, the add tab included. That tab's
// label is empty after trimming, so a strip with one customer gives {"Customer 1", ""} and counts
// as two.
std::vector<std::string> TabLabels(const CMainFrame& frame)
{
    std::vector<std::string> labels;
    for (int i = 0; i < frame.Bars().GetTabStrip()->GetTabCount(); ++i) {
        CString label;
        frame.Bars().GetTabStrip()->GetTabText(label, i);
        label.Trim();
        labels.push_back(Utf8(ToWx(label)));
    }
    return labels;
}

// The captions without mnemonics, so "&File" would come back as "File". A frame without a menu bar
// gives an empty list, so callers that take front() need a frame that has one.
std::vector<std::string> MenuCaptions(CMainFrame& frame)
{
    std::vector<std::string> captions;
    wxMenuBar* bar = frame.GetMenuBar();
    for (size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i)
        captions.push_back(Utf8(wxMenuItem::GetLabelText(bar->GetMenuLabel(i))));
    return captions;
}

// Menu entries carry the id that CMainMenu::ItemId() makes of a command, so the command has to go
// through it before the search. The frame must have a menu bar here; only MenuCaptions() copes
// without one.
bool HasMenuItem(CMainFrame& frame, UINT command)
{
    return frame.GetMenuBar()->FindItem(CMainMenu::ItemId(command)) != nullptr;
}

// A shown main frame whose two ways to the agent are replaced: questions are answered by a lambda
// and logins by a runner that only takes notes. A test puts a session in place with LogIn() and
// then calls HandelLogin() itself, as LogIn() alone doesn't touch the frame.
class MainFrameLogin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called for its effect alone: the home has to exist before the profile is opened and the
        // frame is made.
        ProcessHome();
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // The profile file outlives the test along with the home, so a value written by one test
        // is still there for the next. Tests that depend on an entry being empty must clear it
        // themselves.
        CProfile::OpenFile(ProcessHome().ConfigHome() / "profile.sqlite");
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        // Held by a plain pointer because a wx top-level window is freed through Destroy(), not by
        // its creator's delete.
        m_frame = new CMainFrame();
        m_frame->SetSize(wxRect(0, 0, 1100, 700));
        // Notes each question and says yes, except to the language question, where
        // m_languageAnswer is read at the moment of asking. A test can therefore change the answer
        // after SetUp().
        m_frame->SetQuestion([this](UINT question) {
            m_questions.push_back(question);
            return question == IDS_LANGUAGE_SWITCH_QUESTION ? m_languageAnswer : IDYES;
        });
        // Notes the customer number and reports a cancelled login, so no dialog opens and no
        // session follows. A test that needs the login after a switch plays it with LogIn() and
        // HandelLogin().
        m_frame->SetLoginRunner([this](int kid) {
            m_logins.push_back(kid);
            return IDCANCEL;
        });
        m_frame->Show();
    }
    void TearDown() override
    {
        // Destroy() only puts a top-level window on wx's list of windows to delete; the idle call
        // is what deletes it. Both come before the profile is closed, so the frame is gone by
        // then.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    // The session of a login answer, as the login sequence leaves it to the frame.
    void LogIn(const char* country, unsigned features0, unsigned features1 = 0)
    {
        // The session and the agent data are filled separately, and they must agree. For "de" the
        // answer carries the country in lower case while the agent gets "DE", and features0 goes
        // both into the answer and into the switches.
        const Json::Value answer = LoginAnswer(country, features0, features1);
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
        m_app.MutableAgent().m_strAgencyName = L"SONNE";
        m_app.MutableAgent().m_strUserName = L"jan.meier";
        m_app.MutableAgent().m_strCountry = CString(Wide(country)).MakeUpper();
        m_app.MutableAgent().SetSessionId(L"a1b2c3d4e5f6a1b2c3d4e5f6a1b2c3d4");
        m_app.MutableSwitches().m_dwFeatures = features0;
    }

    // Widens byte by byte, which is right for ASCII only. The country codes passed in are ASCII.
    static std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

    // Two tabs that come with the login result. InfoCenter and ServiceCenter, which the tests also
    // expect on the strip, are not in this list, so four web tabs appear in all.
    SLoginResult ResultWithTabs()
    {
        SLoginResult result;
        result.customerDesc = L"Premiumpartner";
        // Loopback is one of the program's own hosts; example.org is not.
        result.webTabs.push_back(
            WEBTAB{L"Eigene", L"http://127.0.0.1/news.php?SID=%KLPARAM_SESSION%&v=%KLPARAM_VERSION%", 0x100});
        result.webTabs.push_back(WEBTAB{L"Fremde", L"https://example.org/page?sid=%KLPARAM_SESSION%", 0x100});
        return result;
    }

    // Built before the frame and destroyed after TearDown() has deleted it, so the application
    // data is there for the frame's whole life.
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    CMainFrame* m_frame = nullptr;
    std::vector<UINT> m_questions;
    std::vector<int> m_logins;
    int m_languageAnswer = IDYES;
};

TEST_F(MainFrameLogin, WebTabsStandInFrontOfTheFirstCustomerAndTheFrameNamesTheAgent)
{
    // The log is shared by the process. Without this, lines left by an earlier test could satisfy
    // the searches at the end.
    fs::remove(ApplicationLog());
    LogIn("de", 0x4000);
    m_frame->HandelLogin(ResultWithTabs());

    const std::vector<std::string> labels = TabLabels(*m_frame);
    ASSERT_EQ(labels.size(), 6u) << "InfoCenter, ServiceCenter, two login tabs, Kunde 1, the add tab";
    EXPECT_EQ(labels[0], "InfoCenter");
    EXPECT_EQ(labels[1], "ServiceCenter");
    EXPECT_EQ(labels[2], "Eigene");
    EXPECT_EQ(labels[3], "Fremde");
    EXPECT_EQ(labels[4], "Kunde 1");
    // Four web tabs take the indexes 0 to 3, so the count of fixed tabs is also the index of the
    // first customer.
    EXPECT_EQ(m_frame->Workspaces().GetFixedTabs(), 4);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 4) << "the customer stays the current tab";
    // The login's customer number reaches the customer's workspace. It is the same number that a
    // language switch later hands to the login runner.
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(4).nKid, 556677);

    // Both checks are needed: the first shows that no placeholder is left, the second that the
    // session id was really put in and not just cut out.
    const CString own = m_frame->Workspaces().GetWorkspace(2).pWebView->GetUrl();
    EXPECT_EQ(own.Find(L"%KLPARAM"), -1) << Utf8(ToWx(own));
    EXPECT_NE(own.Find(L"a1b2c3d4e5f6"), -1) << Utf8(ToWx(own));
    EXPECT_EQ(
        m_frame->Workspaces().GetWorkspace(3).pWebView->GetUrl(), L"https://example.org/page?sid=%KLPARAM_SESSION%")
        << "a page of another host learns nothing of the session";

    // The title shows three parts of the version: "5.5.9.1937" becomes "5.5.9".
    EXPECT_EQ(Utf8(m_frame->GetTitle()), "Velmora 5.5.9 - SONNE / jan.meier");
    EXPECT_EQ(Utf8(m_frame->GetStatusBar()->GetStatusText(CMainFrame::PaneAgent)), "Premiumpartner - jan.meier");
    EXPECT_TRUE(HasMenuItem(*m_frame, MainMenuCommand::Faq)) << "Germany's help menu";
    EXPECT_TRUE(HasMenuItem(*m_frame, MainMenuCommand::FullHitsOnly)) << "the rebuilt extras";
    // The account was given 0x4000 only, and 0x4000 & 0x8 is 0. The booking test below logs in
    // with 0x408 and does find the entry.
    EXPECT_FALSE(HasMenuItem(*m_frame, MainMenuCommand::ShowBooking)) << "the account lacks feature 0x8";

    const std::string log = ReadFileBytes(ApplicationLog());
    EXPECT_NE(log.find("Kundentab neu: 'InfoCenter'"), std::string::npos) << log;
    EXPECT_NE(log.find("Menü aufgebaut: Datei | Bearbeiten"), std::string::npos) << log;
    EXPECT_NE(log.find("Ende HandelLogin"), std::string::npos);

    ASSERT_TRUE(vel::test::ShowPainted(*m_frame)) << "the frame was not painted";
    vel::test::LetWebKitPaintForPicture(300ms);
    wxClientDC screen(m_frame);
    const wxSize size = m_frame->GetClientSize();
    wxBitmap bitmap(size);
    {
        // The memory DC lives in its own block because a bitmap must be released by its DC before
        // it is converted to an image.
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    // The picture is written only when the environment names a folder; a plain run leaves no file
    // behind.
    if (const char* folder = std::getenv("VEL_SCREENSHOT_DIR"))
        bitmap.ConvertToImage().SaveFile(wxString(folder) + "/main-frame-after-login.png", wxBITMAP_TYPE_PNG);
}

TEST_F(MainFrameLogin, ASecondLoginReplacesTheWebTabsInsteadOfAddingMore)
{
    LogIn("de", 0x4000);
    m_frame->HandelLogin(ResultWithTabs());
    m_frame->Workspaces().NewCustomerTab(L"Meier");
    // The customer tab opened between the two logins must survive. Four web tabs, "Kunde 1",
    // "Meier" and the add tab make 7; if the first login's tabs had stayed, the strip would hold
    // 11.
    m_frame->HandelLogin(ResultWithTabs());

    EXPECT_EQ(m_frame->Workspaces().GetFixedTabs(), 4);
    const std::vector<std::string> labels = TabLabels(*m_frame);
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[4], "Kunde 1");
    EXPECT_EQ(labels[5], "Meier");
}

TEST_F(MainFrameLogin, ALoginWithoutWebTabsLeavesTheStripAsItWas)
{
    LogIn("de", 0);
    SLoginResult result;
    result.customerDesc = L"Premiumpartner";
    m_frame->HandelLogin(result);

    EXPECT_EQ(m_frame->Workspaces().GetFixedTabs(), 0);
    // The two are the first customer and the add tab.
    EXPECT_EQ(TabLabels(*m_frame).size(), 2u);
}

// A frame without a menu bar has no booked-out entries to set: the bar's "show all" still
// reaches the offers grid and the switch word.
TEST_F(MainFrameLogin, WithoutAMenuBarTheBarsShowAllShowsTheBookedOutColumn)
{
    struct SCase
    {
        int showAll;
        bool shown;
    };
    // Only the value 1 shows the column. The value 2 counts as off, just like 0, so testing the
    // bar's value for non-zero would be wrong.
    for (const SCase c : {SCase{1, true}, SCase{0, false}, SCase{2, false}}) {
        SCOPED_TRACE(c.showAll);
        fs::remove(ApplicationLog());
        // SetMenuBar(nullptr) only detaches the bar, which then belongs to the caller and has to
        // be deleted here. The login builds no new one, so from the second round on the pointer is
        // null and the delete does nothing.
        wxMenuBar* menus = m_frame->GetMenuBar();
        m_frame->SetMenuBar(nullptr);
        delete menus;
        CStdGrid* offers = m_frame->GetGrid(-1);
        ASSERT_NE(offers, nullptr);
        // Column and switch bit both start as off. A column shown after the login was therefore
        // turned on by it, and the rounds with 0 and 2 show that the login leaves both off.
        offers->ShowBookedOut(false);
        m_app.MutableSwitches().m_dwSwitches &= ~Switch0::BookedOutShown;
        m_frame->Bars().GetCurrentBar()->SetShowAll(c.showAll);

        LogIn("de", 0);
        m_frame->HandelLogin(SLoginResult{});

        EXPECT_EQ(m_frame->GetMenuBar(), nullptr);
        // The login may lay the workspace out anew: the grid is asked for afterwards.
        offers = m_frame->GetGrid(-1);
        ASSERT_NE(offers, nullptr);
        EXPECT_EQ(!offers->Model().IsColumnHidden(OfferCol::Status), c.shown);
        EXPECT_EQ((m_app.Switches().m_dwSwitches & Switch0::BookedOutShown) != 0, c.shown);
        const std::string log = ReadFileBytes(ApplicationLog());
        EXPECT_NE(log.find("Can't find menubar."), std::string::npos) << log;
    }
}

// The hotels grid shows the rating column of an account that has it, from its login on.
TEST_F(MainFrameLogin, TheHotelsGridFollowsTheRatingFeatureOfEachLogin)
{
    ASSERT_EQ(m_frame->Bars().GetCurrentBar()->GetPortText(), CString(L"654"));
    constexpr unsigned kRatingSmiley = 0x8000000;
    // With the feature first, then without: the second round shows that a login also takes the
    // column away again.
    for (const unsigned features : {kRatingSmiley, 0u}) {
        LogIn("de", features);
        m_frame->HandelLogin(SLoginResult{});
        // The login may lay the workspace out anew: the grid is asked for afterwards.
        auto* hotels = dynamic_cast<CGridView2*>(m_frame->GetGrid(1));
        ASSERT_NE(hotels, nullptr);
        EXPECT_EQ(hotels->IsColumnShown(HotelCol::Smiley), features != 0) << features;
    }
    // The grid that is there follows the account the application announces.
    auto* hotels = dynamic_cast<CGridView2*>(m_frame->GetGrid(1));
    ASSERT_NE(hotels, nullptr);
    // No HandelLogin() here, so the notice alone has to change the grid. The loop above ended
    // without the feature, so each round is a real change: first on, then off. The grid reacts
    // through the message queue, which has to be worked off before the check.
    for (const unsigned features : {kRatingSmiley, 0u}) {
        LogIn("de", features);
        m_app.Notices().Publish(EAppNotice::AgentChanged);
        ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
        EXPECT_EQ(hotels->IsColumnShown(HotelCol::Smiley), features != 0) << features;
    }
}

TEST_F(MainFrameLogin, TheExclusiveToggleKeepsTheAgentInTheStatusBar)
{
    LogIn("de", 0);
    SLoginResult result;
    result.customerDesc = L"Premiumpartner";
    m_frame->HandelLogin(result);

    // ProcessEvent() runs the handler before it returns, so the result can be checked at once
    // without turning the loop.
    wxCommandEvent click(wxEVT_MENU, CMainMenu::ItemId(MainMenuCommand::ExclusiveOnly));
    m_frame->GetEventHandler()->ProcessEvent(click);

    // The exclusive mark goes between the customer's description and the user. A status text built
    // anew from the mark alone would lose the other two.
    EXPECT_EQ(Utf8(m_frame->GetStatusBar()->GetStatusText(CMainFrame::PaneAgent)),
        "Premiumpartner " + Text(IDS_STATUS_EXCLUSIVE) + " - jan.meier");
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & 0x800000);
}

TEST_F(MainFrameLogin, BookingEntriesAreOfferedAndTheAdminToolNeedsABooking)
{
    // 0x400 | 0x8 is 0x408. The bit 0x8 is what the entry for showing a booking depends on.
    LogIn("de", 0x400 | 0x8);
    SLoginResult result;
    m_frame->HandelLogin(result);
    // The entries are enabled and disabled in UpdateMenuState(), so it has to run after each
    // change of the program data before an entry is looked at.
    m_frame->Commands().UpdateMenuState();

    wxMenuBar* bar = m_frame->GetMenuBar();
    for (const UINT command : {MainMenuCommand::Login, MainMenuCommand::ShowBooking}) {
        SCOPED_TRACE(command);
        const wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(command));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsEnabled());
    }
    // The same item is read again after each update below. That works because an update changes
    // the state of the items and doesn't build the menu anew.
    const wxMenuItem* adminTool = bar->FindItem(CMainMenu::ItemId(MainMenuCommand::AdminTool));
    ASSERT_NE(adminTool, nullptr);
    EXPECT_FALSE(adminTool->IsEnabled());
    m_app.MutableProgram().m_strProcessNumber = L"V1";
    m_frame->Commands().UpdateMenuState();
    EXPECT_FALSE(adminTool->IsEnabled()) << "a process number needs its brand";
    m_app.MutableProgram().m_strBrand = L"M";
    m_frame->Commands().UpdateMenuState();
    EXPECT_TRUE(adminTool->IsEnabled());
}

// The language switch tells the server; the frame runs against the real test server.
class MainFrameLanguageSwitch : public MainFrameLogin
{
protected:
    void SetUp() override
    {
        vel::test::TestServerProcess::SOptions options;
        options.logFile = (ProcessHome().Root() / "server.log").string();
        m_server = std::make_unique<vel::test::TestServerProcess>(options);
        // The server has to run before its port can be asked for, and the port is needed for the
        // file written below.
        m_server->Start();
        const fs::path folder = ProcessHome().DataHome() / "Korvell" / "Velmora";
        fs::create_directories(folder);
        // Written before the frame is made and before the URL directory is first asked for, since
        // the directory keeps what it first read. The stream is a temporary and closes at the end
        // of this statement, so the file is complete by then.
        std::ofstream(folder / "klurls.ini") << "to_backend_base=http://127.0.0.1:" << m_server->Port() << "/\n";
        MainFrameLogin::SetUp();
        m_app.SetUpConnection(CUrlDirectory::Instance(), g_sslConnection);
        // Each test of this fixture starts from seven tabs: four web tabs, "Kunde 1", "Meier" and
        // the add tab. The counts in the tests rest on this.
        LogIn("de", 0x4000);
        m_frame->HandelLogin(ResultWithTabs());
        m_frame->Workspaces().NewCustomerTab(L"Meier");
    }

    // Reads the file anew on each call, so it can be polled while the server is still writing.
    std::string ServerLog() const { return ReadFileBytes(ProcessHome().Root() / "server.log"); }

    // Goes with the fixture object, after TearDown(), so the server is still there while the frame
    // closes.
    std::unique_ptr<vel::test::TestServerProcess> m_server;
};

TEST_F(MainFrameLanguageSwitch, FromCodeSwitchesToEnglishTellsTheServerAndLogsInAgain)
{
    // A mark to be found unchanged at the end: any answer stored for a window would overwrite it.
    g_strResponse = L"before";
    // From code the language is given as an index, here 1 for English; the menu passes a command
    // id counted from FirstLanguage. OnLanguageSwitch() takes either, and only the second form
    // leads to a question.
    m_frame->Commands().OnLanguageSwitch(1);

    EXPECT_TRUE(m_questions.empty()) << "no question when the program switches";
    EXPECT_EQ(MenuCaptions(*m_frame).front(), "File");
    // The web tabs and "Meier" are gone, and one fresh customer is left with the add tab.
    EXPECT_EQ(TabLabels(*m_frame), (std::vector<std::string>{"Customer 1", ""}));
    EXPECT_EQ(m_frame->Workspaces().GetFixedTabs(), 0);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 1);
    EXPECT_EQ(CProfile::Instance().GetString(L"Initialisierung", L"Sprache", L""), L"LANG_ENGLISH");
    EXPECT_EQ(Utf8(m_frame->GetStatusBar()->GetStatusText(CMainFrame::PaneLanguage)), "GB");
    // The runner gets the old session's customer number although the session itself is empty
    // afterwards, so the number has to be taken before the session is cleared.
    EXPECT_EQ(m_logins, std::vector<int>{556677});
    EXPECT_EQ(m_app.Agent().m_session.GetKid(), 0u) << "nobody is logged in until the new login";

    // The request runs beside the switch, so the log is polled while the loop turns. Waiting for
    // idle comes next, because a check of g_strResponse made before the answer is in would prove
    // nothing.
    ASSERT_TRUE(RunLoopUntil([&] { return ServerLog().find("job=languageswitch") != std::string::npos; }))
        << ServerLog();
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the language switch's request did not end";
    EXPECT_EQ(g_strResponse, L"before") << "the answer goes to no window";
    const std::string log = ReadFileBytes(ApplicationLog());
    EXPECT_NE(log.find("Sprache wird auf 'LANG_ENGLISH' gestellt!"), std::string::npos);
    EXPECT_NE(log.find("Menü aufgebaut: File"), std::string::npos);
}

// The switch makes the strip and the bars anew: the tabs and workspaces made after it live in the
// new ones, not in the windows that went.
TEST_F(MainFrameLanguageSwitch, TabsMadeAfterTheSwitchUseTheNewStripAndBar)
{
    m_frame->Commands().OnLanguageSwitch(1);
    m_frame->Workspaces().NewCustomerTab(L"Meier");

    EXPECT_EQ(TabLabels(*m_frame), (std::vector<std::string>{"Customer 1", "Meier", ""}));
    // The web tabs went with the switch, so "Customer 1" is at 0 and the new tab at 1.
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 1);
    const SPLITTER* workspace = m_frame->GetCurrentWorkspace();
    ASSERT_NE(workspace, nullptr);
    // A workspace keeps a plain pointer to its bar. If it still held the bar from before the
    // switch, it would point to a window that has been destroyed.
    EXPECT_EQ(workspace->pDlgBar, m_frame->Bars().GetMainBar());
    EXPECT_EQ(m_frame->Bars().GetCurrentBar(), m_frame->Bars().GetMainBar());
    // Closes the current tab, which is the one just made.
    m_frame->Workspaces().OnCloseCustomerTab();
    EXPECT_EQ(TabLabels(*m_frame), (std::vector<std::string>{"Customer 1", ""}));
}

// The bars made anew are wired to the frame as the first ones were: the new main bar's
// flight-only radio hands the workspace to the new flight-only bar.
TEST_F(MainFrameLanguageSwitch, TheNewMainBarsTravelTypeHandsTheWorkspaceToTheNewFlightBar)
{
    m_frame->Commands().OnLanguageSwitch(1);
    // Both bars are fetched after the switch; pointers taken before it would name the bars that
    // were thrown away.
    COfferDlgBar* mainBar = m_frame->Bars().GetMainBar();
    COfferDlgBarNurFlug* flightBar = m_frame->Bars().GetFlightBar();

    mainBar->ClickRadio(BarId::RadioCharter);
    // The change of bars takes effect while the loop runs, so it is awaited before the bars are
    // compared.
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    EXPECT_EQ(m_frame->Bars().GetCurrentBar(), flightBar);
    const SPLITTER* workspace = m_frame->GetCurrentWorkspace();
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->pDlgBar, flightBar);
    EXPECT_TRUE(flightBar->IsShown());
    EXPECT_FALSE(mainBar->IsShown());
}

TEST_F(MainFrameLanguageSwitch, NothingChangesForTheSameLanguageOrWhenTheAgentSaysNo)
{
    struct Case
    {
        const char* what;
        UINT idOrIndex;
        int answer;
        size_t questions;
    };
    // The frame starts in German, index 0. The first two cases ask for the language already in use
    // and end before any question; the third is a real change, so one question is asked and the No
    // stops it.
    const std::vector<Case> cases = {
        {"the same language from code", 0, IDYES, 0},
        {"the same language from the menu", MainMenuCommand::FirstLanguage, IDYES, 0},
        {"English from the menu, answered No", MainMenuCommand::FirstLanguage + 1, IDNO, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        m_questions.clear();
        m_languageAnswer = test.answer;
        m_frame->Commands().OnLanguageSwitch(test.idOrIndex);
        EXPECT_EQ(m_questions.size(), test.questions);
        EXPECT_EQ(MenuCaptions(*m_frame).front(), "Datei");
        EXPECT_EQ(TabLabels(*m_frame).size(), 7u);
        EXPECT_EQ(m_app.Program().m_strLanguage, L"LANG_GERMAN");
        EXPECT_TRUE(m_logins.empty());
    }
    EXPECT_EQ(ServerLog().find("job=languageswitch"), std::string::npos);
}

TEST_F(MainFrameLanguageSwitch, TheMenuAsksAndAYesSwitches)
{
    m_languageAnswer = IDYES;
    // The languages are counted from FirstLanguage: German 0, English 1, French 2, Polish 3. This
    // click asks for French.
    wxCommandEvent click(wxEVT_MENU, CMainMenu::ItemId(MainMenuCommand::FirstLanguage + 2));
    m_frame->GetEventHandler()->ProcessEvent(click);

    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_LANGUAGE_SWITCH_QUESTION});
    EXPECT_EQ(m_app.Program().m_strLanguage, L"LANG_FRENCH");
    EXPECT_EQ(Utf8(m_frame->GetStatusBar()->GetStatusText(CMainFrame::PaneLanguage)), "F");
}

GtkWidget* ShownMessageBox()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* box = nullptr;
    // Takes the first message dialog that is mapped; one that was built but isn't on screen
    // doesn't count. The result is null when there is none.
    for (GList* item = windows; item != nullptr && box == nullptr; item = item->next) {
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
            box = GTK_WIDGET(item->data);
    }
    // Frees the list only. The windows in it still belong to GTK.
    g_list_free(windows);
    return box;
}

// A box that Return left open is answered Yes, which the test then sees as the switch.
gboolean AnswerYesIfStillShown(gpointer)
{
    // Ends the modal box when the key didn't, so the test fails on the changed language instead of
    // hanging. With the box already gone, nothing happens.
    if (GtkWidget* box = ShownMessageBox())
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_YES);
    return G_SOURCE_REMOVE;
}

// Presses Return in the message box on screen, as the agent's keyboard does: the key goes to the
// box's focused button, or to its default one.
gboolean PressReturnInShownBox(gpointer data)
{
    // Until the box is on screen the timer stays alive and tries again at its next tick. Once it
    // is there, the keys are sent a single time.
    GtkWidget* box = ShownMessageBox();
    if (box == nullptr)
        return G_SOURCE_CONTINUE;
    GdkDisplay* display = gtk_widget_get_display(box);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // The key code depends on the keyboard layout, so it is looked up. If the layout has no entry
    // for Return, the count is 0 and a fixed code is used.
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Return, &keys, &count);
    for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* key = gdk_event_new(type);
        // gdk_event_free() gives up a reference to the event's window, so the event needs one of
        // its own. Without it, each of the two events would take a reference that the box still
        // needs.
        key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(box)));
        key->key.send_event = TRUE;
        key->key.time = GDK_CURRENT_TIME;
        key->key.keyval = GDK_KEY_Return;
        key->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys[0].keycode) : 36;
        // GTK 3 expects input events to name their device, and an event made by hand has none
        // until it is set.
        gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(key);
        gdk_event_free(key);
    }
    g_free(keys);
    *static_cast<bool*>(data) = true;
    g_timeout_add(5000, AnswerYesIfStillShown, nullptr);
    return G_SOURCE_REMOVE;
}

// Return answers the question No: a switch throws the open lists away, so it takes a choice.
TEST_F(MainFrameLanguageSwitch, ReturnInTheQuestionKeepsTheLanguage)
{
    // Takes the recording lambda away, so the frame puts its real message box on screen.
    m_frame->SetQuestion(nullptr);
    bool pressed = false;
    // Has to be set before the click: ProcessEvent() doesn't return while the modal box is open,
    // and only a timer running inside the box's loop can press the key.
    const guint press = g_timeout_add(20, PressReturnInShownBox, &pressed);
    wxCommandEvent click(wxEVT_MENU, CMainMenu::ItemId(MainMenuCommand::FirstLanguage + 1));
    m_frame->GetEventHandler()->ProcessEvent(click);
    // After the press the timer has removed itself, and removing it again would be an error.
    // Without a press it is still running and holds the address of a local variable, so it must go
    // before the test ends.
    if (!pressed)
        g_source_remove(press);

    EXPECT_TRUE(pressed) << "no question was asked";
    EXPECT_EQ(m_app.Program().m_strLanguage, L"LANG_GERMAN");
    EXPECT_EQ(MenuCaptions(*m_frame).front(), "Datei");
    EXPECT_TRUE(m_logins.empty());
    EXPECT_EQ(ServerLog().find("job=languageswitch"), std::string::npos);
}

// The language entries of the menu bar: (command, checked), in their order.
std::vector<std::pair<UINT, bool>> LanguageEntries(CMainFrame& frame)
{
    // The check marks are set by this update, so it runs before they are read.
    frame.Commands().UpdateMenuState();
    std::vector<std::pair<UINT, bool>> entries;
    // Asks for five commands in a row and leaves out those the menu doesn't offer. In the Polish
    // market that yields two entries, FirstLanguage and FirstLanguage + 3.
    for (UINT command = MainMenuCommand::FirstLanguage; command < MainMenuCommand::FirstLanguage + 5; ++command) {
        if (const wxMenuItem* item = frame.GetMenuBar()->FindItem(CMainMenu::ItemId(command)))
            entries.emplace_back(command, item->IsCheckable() && item->IsChecked());
    }
    return entries;
}

// The frame has been through a German login when the test begins. Then a Polish session is put in
// place without HandelLogin(), because that call is what the tests are about.
class MainFramePolishMarket : public MainFrameLanguageSwitch
{
protected:
    void SetUp() override
    {
        MainFrameLanguageSwitch::SetUp();
        // A fresh start: the agent has chosen no language yet.
        CProfile::Instance().WriteString(L"Initialisierung", L"Sprache", L"");
        LogIn("pl", 0x4000);
    }
    void TearDown() override
    {
        MainFrameLanguageSwitch::TearDown();
        // This setting isn't held by the fixture, so it is put back for the tests that follow,
        // once the frame is gone.
        SetOrvadoMarket(false);
    }
};

TEST_F(MainFramePolishMarket, TheFirstLoginSetsTheFrameUpInPolishWithoutASecondLogin)
{
    m_frame->HandelLogin(ResultWithTabs());

    // Differs from a switch by the agent, which calls the login runner: here the switch happens
    // inside a login whose session is kept.
    EXPECT_TRUE(m_logins.empty()) << "the login that ends already has the session";
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(m_app.Program().m_strLanguage, L"LANG_POLISH");
    EXPECT_EQ(MenuCaptions(*m_frame).front(), "Plik");
    // The web tabs of this login, once, in front of the customer the switch left.
    EXPECT_EQ(TabLabels(*m_frame),
        (std::vector<std::string>{"InfoCenter", "ServiceCenter", "Eigene", "Fremde", "Klient 1", ""}));
    // Their pages are asked for in Polish.
    ASSERT_NE(m_frame->Workspaces().GetWorkspace(0).pWebView, nullptr);
    EXPECT_NE(m_frame->Workspaces().GetWorkspace(0).pWebView->GetUrl().Find(L"&lang=pl&"), -1)
        << Utf8(ToWx(m_frame->Workspaces().GetWorkspace(0).pWebView->GetUrl()));
    // German and the language in use, which shows checked.
    const UINT german = MainMenuCommand::FirstLanguage;
    const UINT polish = MainMenuCommand::FirstLanguage + 3;
    EXPECT_EQ(LanguageEntries(*m_frame), (std::vector<std::pair<UINT, bool>>{{german, false}, {polish, true}}));
    ASSERT_TRUE(RunLoopUntil([&] { return ServerLog().find("lang2=LANG_POLISH") != std::string::npos; }))
        << "the server learns the language of the session";
}

TEST_F(MainFramePolishMarket, ASwitchToGermanCanBeUndone)
{
    m_frame->HandelLogin(ResultWithTabs());
    const UINT german = MainMenuCommand::FirstLanguage;
    const UINT polish = MainMenuCommand::FirstLanguage + 3;

    wxCommandEvent toGerman(wxEVT_MENU, CMainMenu::ItemId(german));
    m_frame->GetEventHandler()->ProcessEvent(toGerman);
    ASSERT_EQ(m_app.Program().m_strLanguage, L"LANG_GERMAN");
    // One login is noted in all, from the switch to German; the first login's own change to Polish
    // added none.
    ASSERT_EQ(m_logins.size(), 1u);
    // The new login of the switch.
    LogIn("pl", 0x4000);
    // The profile now holds German as the agent's choice. The market's language is taken only when
    // that entry is empty, so this second Polish login must not switch back.
    m_frame->HandelLogin(ResultWithTabs());
    EXPECT_EQ(m_app.Program().m_strLanguage, L"LANG_GERMAN") << "the agent's choice stands";
    EXPECT_EQ(LanguageEntries(*m_frame), (std::vector<std::pair<UINT, bool>>{{german, true}, {polish, false}}));

    wxCommandEvent back(wxEVT_MENU, CMainMenu::ItemId(polish));
    m_frame->GetEventHandler()->ProcessEvent(back);
    EXPECT_EQ(m_app.Program().m_strLanguage, L"LANG_POLISH");
    // The choice is stored as well as used, so it will also hold at the next login.
    EXPECT_EQ(CProfile::Instance().GetString(L"Initialisierung", L"Sprache", L""), L"LANG_POLISH");
}

}  // namespace
