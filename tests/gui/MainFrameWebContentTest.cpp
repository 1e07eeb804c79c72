// The main window's web content: the booking masks, the settings, rental-car and web tabs, the
// ServiceCenter label, the web views of the workspaces and the menu commands that open pages.
// The browser view records what it is asked to load; these tests check what the frame asks.
#include "application/ui/MainFrame.h"

#include <algorithm>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "common/ShellExecute.h"
#include "common/WindowMessageIds.h"
#include "application/ui/FrameHandOvers.h"
#include "application/OfferViewApp.h"
#include "application/OffersContext.h"
#include "application/WorkspaceFlags.h"
#include "export/GridKLModel.h"
#include "export/MaskLayout.h"
#include "export/ui/GridKL.h"
#include "export/ui/MaskeView.h"
#include "grids/ui/GridView.h"
#include "export/ui/MyFrame.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/ui/OfferDlgBar.h"
#include "server/TestServer.h"
#include "server/BookingMaskDocument.h"
#include "server/WebPages.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/RecordingShell.h"
#include "support/TempHome.h"
#include "shell/ui/GGChild.h"
#include "search/ui/OfferDlgBarBlau.h"
#include "shell/ui/GadgetsFrame.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabDlgBar.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/splitter.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace WorkspaceFlags;
using vel::test::ChildProcess;
using vel::test::RunTool;

namespace {

// The address goes back through the out-parameter. Tests compare against what the directory itself
// hands out, so they check which endpoint and query the frame picks without repeating the address.
CString Endpoint(int id)
{
    CString url;
    CUrlDirectory::Instance().GetUrl(id, url, L"", L"");
    return url;
}

// The strip writes the caption into the out-parameter. Trimming keeps blanks around the caption
// out of the exact comparisons below.
CString TabText(const CMainFrame& frame, int index)
{
    CString label;
    frame.Bars().GetTabStrip()->GetTabText(label, index);
    label.Trim();
    return label;
}

// A workspace counts once as soon as it has one of the given bits, so a mask of several bits means
// "any of these" and not "all of these". The tests expect 1 to show that a second request made no
// second tab.
int CountFlags(const CMainFrame& frame, DWORD flags)
{
    int count = 0;
    for (int i = 0; i < frame.Workspaces().GetWorkspaceCount(); ++i)
        count += (frame.Workspaces().GetWorkspace(i).nFlags & flags) ? 1 : 0;
    return count;
}

class MainFrameWebContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Strings and language are set before the frame is built, because the tests compare with
        // German captions such as "Buchungsmaske" and "Einstellungen".
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // The profile lies in this test's own home, so settings saved by one test do not reach the
        // next. It has to be open before the frame is made and stays open until the frame is gone.
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        // The blank and the ampersand are there on purpose: encoded, the id must read
        // "sid%201%262". An address that took it raw would end the SID field at the ampersand.
        m_app.MutableAgent().SetSessionId(L"sid 1&2");
        // Hands out the address of a member of the fixture, so TearDown has to take it back before
        // the fixture ends.
        SetShellExecuteDesktop(&m_shell);
        m_frame = new CMainFrame();
        m_frame->SetSize(wxRect(0, 0, 1100, 700));
        // The answer is given without a dialog; a modal one would wait for a user and hold up the
        // run.
        m_frame->SetQuestion([](UINT) { return IDYES; });
        // Notes which id the login was asked for and gives the prepared answer. The lambda holds
        // the fixture's pointer, which is valid because TearDown destroys the frame before the
        // fixture goes.
        m_frame->SetLoginRunner([this](int kid) {
            m_logins.push_back(kid);
            return m_loginAnswer;
        });
        m_frame->Show();
        // The bar belongs to the frame, so it can be watched once the frame exists, and not
        // earlier.
        m_barMessages.Watch(m_frame->Bars().GetMainBar());
    }
    void TearDown() override
    {
        // The recorder is a member and dies with the fixture; the global pointer to it must be
        // cleared first.
        SetShellExecuteDesktop(nullptr);
        // wxWidgets does not delete a top-level window at once but puts it on a list of pending
        // objects. The idle pass after this empties that list, so the frame really goes here while
        // the application object and the profile still exist.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    // Puts the session into the logged-in state by feeding a stored answer to the parser, with no
    // dialog and no server. The id is overwritten first, because the stored one would replace "sid
    // 1&2" and break each comparison with the encoded id. Tests that need an agent number or the
    // right to a mask call this; the others run as before a login.
    void LogIn()
    {
        Json::Value answer;
        std::ifstream in(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json");
        in >> answer;
        // The session id the fixture set stays the session's.
        answer["session"]["id"] = WideToUtf8(m_app.Agent().SessionId().Std());
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
    }

    // Changes the given bits and leaves the rest of the word alone. With 0x40000 and true the bit
    // is added by OR; with false it is cleared by AND with the complement.
    void SetSwitch(DWORD bits, bool on)
    {
        // A reference, so the assignment below lands in the application's own switches and not in
        // a copy.
        DWORD& word = m_app.MutableSwitches().m_dwSwitches;
        word = on ? (word | bits) : (word & ~bits);
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    vel::test::RecordingShell m_shell;
    // A plain pointer: wxWidgets deletes the frame after Destroy, so the fixture must not delete
    // it itself.
    CMainFrame* m_frame = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    // The ids the login was asked for, in order, one entry for each request.
    std::vector<int> m_logins;
    // Cancel is the default, so a command that asks for a login ends without one unless a test
    // sets another answer.
    int m_loginAnswer = IDCANCEL;
};

// With the web switch set, the mask gets a tab of its own. Without it, ShowBookingMask puts a
// terminal mask into the current workspace, as the later tests show.
TEST_F(MainFrameWebContent, WebBookingMaskTabIsMadeOnceWithItsWidgets)
{
    SetSwitch(0x40000, true);  // web booking-mask mode
    m_frame->Workspaces().NewCustomerTab(L"Meier");
    ASSERT_EQ(m_frame->Workspaces().GetCurrentIndex(), 1);

    m_frame->ShowBookingMask(TRUE);
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 3);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 2);  // directly after the tab it was asked from
    EXPECT_EQ(TabText(*m_frame, 2), L"Buchungsmaske");
    const SPLITTER& mask = m_frame->Workspaces().GetWorkspace(2);
    // The whole word is compared, so an additional flag would fail here as well as a lost one.
    EXPECT_EQ(mask.nFlags, 0x9000u);
    ASSERT_NE(mask.pGadgetsFrame, nullptr);
    EXPECT_TRUE(mask.pGadgetsFrame->IsShown());
    // The customer tab the mask was asked from keeps its content, but hidden, while the mask's tab
    // is in front.
    EXPECT_FALSE(m_frame->Workspaces().GetWorkspace(1).pSplitter->IsShown());
    EXPECT_EQ(mask.pGadgetsFrame->GetOwnerBar(), m_frame->Bars().GetMainBar());
    // The blue strip above the mask is the compact one.
    EXPECT_TRUE(m_frame->Bars().GetBlueBar()->IsShown());
    EXPECT_EQ(m_frame->Bars().GetBlueBar()->GetBarHeight(), CBlueBarMode::CompactHeight);

    // The mask widget is posted: its query becomes the body.
    auto* maskView = dynamic_cast<CKLHtmlView*>(mask.pGadgetsFrame->FindHtmlWidget(L"KLWebMask", TRUE));
    // The cast gives null when the widget is absent or of another class, so the test stops here
    // and does not follow a null pointer.
    ASSERT_NE(maskView, nullptr);
    EXPECT_EQ(maskView->GetUrl().Find(L'?'), -1);
    EXPECT_FALSE(maskView->GetPostData().IsEmpty());
    // The notepad in the side bar has its placeholders filled, the tab id included.
    CGGChild* notepad = mask.pGadgetsFrame->FindChild(L"MZettel", CGadgetsFrame::MaskHtml);
    ASSERT_NE(notepad, nullptr);
    EXPECT_EQ(mask.pGadgetsFrame->RightColumn().size(), 1u);
    const CString notepadUrl = notepad->GetHtmlView()->GetUrl();
    // Compares the place of the first percent sign with that of the first encoded blank. The
    // session id yields "sid%201%262", so both are the same place when no unfilled placeholder
    // stands before it.
    EXPECT_EQ(notepadUrl.Find(L'%'), notepadUrl.Find(L"%20"));  // no placeholder left
    CString tabId;
    // The id is taken from the workspace and not from its index, which is 2 here and is a separate
    // number.
    tabId.Format(L"CustomerTabId=%d", mask.nTabId);
    EXPECT_NE(notepadUrl.Find(tabId), -1) << ToWx(notepadUrl).utf8_string();
    EXPECT_NE(notepadUrl.Find(L"SID=sid%201%262"), -1);

    // The picture needs a finished layout and a moment for WebKit to paint; no expectation depends
    // on the 200 milliseconds.
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the booking mask's tab was not laid out";
    vel::test::LetWebKitPaintForPicture(std::chrono::milliseconds(200));
    vel::test::Screenshot("booking-mask-tab");

    // Asked from inside it: nothing; from another tab: the same tab is selected.
    m_frame->ShowBookingMask(TRUE);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 3);
    m_frame->Workspaces().SelectTab(0);
    ASSERT_EQ(m_frame->Workspaces().GetCurrentIndex(), 0);
    m_frame->ShowBookingMask(TRUE);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 3);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 2);
    // Counts over all workspaces, so a duplicate would be found wherever it was inserted.
    EXPECT_EQ(CountFlags(*m_frame, WebBookingMask), 1);

    // Its widgets are reached by name.
    EXPECT_TRUE(m_frame->WebContent().NavigateGadget(L"MZettel", L"https://app.velmora.example/n"));
    EXPECT_EQ(notepad->GetHtmlView()->GetUrl(), L"https://app.velmora.example/n");
    // The lookup by name is case-sensitive: "MZettel" is found, "mzettel" is not, and the call
    // reports that with false.
    EXPECT_FALSE(m_frame->WebContent().NavigateGadget(L"mzettel", L"https://app.velmora.example/n"));

    // The settings tab opened from here leaves the mask behind it, hidden.
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENSETTINGS, 0, 0);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 3);
    EXPECT_FALSE(m_frame->Workspaces().GetWorkspace(2).pGadgetsFrame->IsShown());
    EXPECT_TRUE(m_frame->Workspaces().GetWorkspace(3).pWebView->IsShown());
}

// Runs the whole way of a hand-over: the frame passes the offer to the page's script, and the page
// reports to the local server what it got. The test reads the result from the server's record and
// not from the frame.
TEST_F(MainFrameWebContent, AnOfferHandOverReachesTheWebMaskPage)
{
    CTestServer server;
    // The endpoints are registered before the server starts, so the first request already finds
    // its page. The shared data stays readable while the server adds to it.
    const std::shared_ptr<CWebPagesData> pages = RegisterWebPagesEndpoints(server);
    server.Start();
    SetSwitch(0x40000, true);  // web booking-mask mode
    m_frame->Workspaces().NewCustomerTab(L"Meier");
    m_frame->ShowBookingMask(TRUE);
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 3);
    auto* maskView =
        dynamic_cast<CKLHtmlView*>(m_frame->Workspaces().GetWorkspace(2).pGadgetsFrame->FindHtmlWidget(L"KLWebMask", TRUE));
    ASSERT_NE(maskView, nullptr);
    // The mask's address lies on the production servers; the widget shows the stand-in page.
    maskView->Navigate(CString(Utf8ToWide(server.BaseUrl() + "/orvado/buchungsmaske2/").c_str()));
    // The page reports "geladen" once its script runs. Without this wait the hand-over could meet
    // a page that is still loading.
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return pages->Contains("webmask", "geladen"); }));

    CODR_OfferData offer;
    offer.m_strOfferID = L"X1";
    offer.m_nOfferType = CODR_OfferData::PACKAGE;
    // Leaves the mask's tab, so that index 2 at the end can come from the hand-over alone.
    m_frame->Workspaces().SelectTab(0);
    m_frame->PostBookingMaskTransfer({}, {}, offer, CFrameHandOvers::OfferHandOver);
    // The report comes back over HTTP, so the event loop has to run until it is there; checking
    // straight after the call would be too early.
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return pages->Contains("webmask", "KLVRTRANSFER2BM got {"); }));
    EXPECT_TRUE(pages->Contains("webmask", "<OfferID>X1</OfferID>"));
    // The mask's tab comes to the front.
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 2);
    // The workspace index and the selection in the strip are asked separately, because both have
    // to move together.
    EXPECT_EQ(m_frame->Bars().GetTabStrip()->GetCurSel(), 2);
    EXPECT_TRUE(m_frame->Workspaces().GetWorkspace(2).pGadgetsFrame->IsShown());
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the web mask's tab was not laid out";
    vel::test::LetWebKitPaintForPicture(std::chrono::milliseconds(300));
    vel::test::Screenshot("web-mask-handover");
}

// The online booking tab goes in front of the customer tabs: it takes index 0, the customer tab
// moves to 1, and the count of fixed tabs rises to 1. A later request reuses it.
TEST_F(MainFrameWebContent, OnlineBookingTabIsOneFixedTabWhoseMaskRestarts)
{
    m_frame->WebContent().OpenOnlineBookingTab(CString());
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(m_frame->Workspaces().GetFixedTabs(), 1);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 0);
    EXPECT_EQ(TabText(*m_frame, 0), L"Online-Buchung");
    const SPLITTER& tab = m_frame->Workspaces().GetWorkspace(0);
    EXPECT_EQ(tab.nFlags, BookingMaskTab);
    ASSERT_NE(tab.pMaskView, nullptr);
    EXPECT_TRUE(tab.pMaskView->IsShown());
    EXPECT_FALSE(m_frame->Bars().GetMainBar()->IsShown());
    EXPECT_EQ(tab.pMaskView->GetRestartCount(), 0);

    m_frame->Workspaces().SelectTab(1);
    // Asked from the customer tab with another text, the frame selects the existing tab and
    // restarts its mask, taking the restart count from 0 to 1.
    m_frame->WebContent().OpenOnlineBookingTab(L"anders");
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(m_frame->Workspaces().GetFixedTabs(), 1);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 0);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(0).pMaskView->GetRestartCount(), 1);

    // The mask's Close button closes it, and with it the tab.
    CMaskeView* mask = m_frame->Workspaces().GetWorkspace(0).pMaskView;
    mask->GetGrid()->Sync();
    wxButton* close = mask->GetGrid()->Button(CMaskLayout::kCmdClose);
    ASSERT_NE(close, nullptr);
    // The click is built by hand and given to the button's own handler, which takes the same way
    // as a real click without needing the mouse. The event object must be set, since handlers may
    // ask which control sent the event.
    wxCommandEvent click(wxEVT_BUTTON, close->GetId());
    click.SetEventObject(close);
    close->GetEventHandler()->ProcessEvent(click);
    // The tab goes while the loop runs and not inside the click. After this wait the mask and its
    // button are gone, so the pointers to them must not be used again.
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return m_frame->Workspaces().GetWorkspaceCount() == 1; }));
    // The count of fixed tabs has to fall with the tab; the customer tab is then at index 0 again
    // and shows its splitter.
    EXPECT_EQ(m_frame->Workspaces().GetFixedTabs(), 0);
    EXPECT_NE(m_frame->Workspaces().GetWorkspace(0).pSplitter, nullptr);
}

TEST_F(MainFrameWebContent, OfferHandedToTheTerminalMaskFillsIt)
{
    m_frame->ShowBookingMask(TRUE);
    CMaskeView* mask = m_frame->Workspaces().GetWorkspace(0).pMaskView;
    ASSERT_NE(mask, nullptr);
    // What the hand-over of an offer to the mask (export type 100) brings back, handed on the way
    // the export's answer reaches the frame.
    g_strResponse = CString(Utf8ToWide(CBookingMaskDocument::ForExport({{"veranstalter", "TUI"}, {"personen", "25;25"},
        {"OfferDestination", "HAM"}, {"IFF", "1002123"}, {"termin", "1814434200"}, {"ruecktermin", "1815004800"}})));
    // The response has to be in the global before this message, which makes the frame hand it to
    // the mask. SendMessage returns after the handling, so the fields can be read at once.
    SendMessage(m_frame->GetSafeHwnd(), UM_OFFERTOBOOKINGMASK, 1, 1);
    EXPECT_EQ(mask->GetAnswerCount(), 1);
    EXPECT_EQ(mask->GetModel().GetFieldText(L"TourOperator"), L"TUI");
    // The number of persons is the number of entries in the list: "25;25" gives 2.
    EXPECT_EQ(mask->GetModel().GetFieldText(L"NumberOfPersons"), L"2");
    // Put together from two fields: "HAM" is the destination, and "2123" the end of "1002123".
    EXPECT_EQ(mask->GetModel().GetFieldText(L"Service"), L"HAM2123");
    // 1815004800 seconds after 1970 is midnight UTC on 8 July 2027, written as day, month and
    // two-digit year.
    EXPECT_EQ(mask->GetModel().GetFieldText(L"DateOfReturn"), L"080727");
}

// Without the web switch the mask lives inside the customer's workspace and covers its content.
// The test follows what is hidden and what returns, first with the splitter and then with a web
// page below the mask.
TEST_F(MainFrameWebContent, TerminalMaskInACustomerTabComesAndGoes)
{
    m_frame->ShowBookingMask(TRUE);
    const SPLITTER& workspace = m_frame->Workspaces().GetWorkspace(0);
    ASSERT_NE(workspace.pMaskView, nullptr);
    EXPECT_FALSE(workspace.pSplitter->IsShown());
    CMaskeView* first = workspace.pMaskView;
    m_frame->ShowBookingMask(TRUE);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(0).pMaskView, first);  // one mask per workspace

    // Its close request takes the mask away and leaves the customer tab.
    first->RequestClose();
    // The request is carried out by the loop, so the test waits for the pointer in the workspace
    // to become null. From then on "first" serves no more than as an old address.
    ASSERT_TRUE(vel::test::RunLoopUntil([this] { return m_frame->Workspaces().GetWorkspace(0).pMaskView == nullptr; }));
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 1);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(0).pMaskView, nullptr);
    EXPECT_TRUE(m_frame->Workspaces().GetWorkspace(0).pSplitter->IsShown());
    EXPECT_TRUE(m_frame->Bars().GetMainBar()->IsShown());

    // A city-trip page (0x200000) steps aside for the mask and comes back after it.
    m_frame->WebContent().CreateWorkspaceWebView(TRUE, L"https://app.velmora.example/cities", FALSE, L"", CityTrip, L"", FALSE);
    CKLHtmlView* page = m_frame->Workspaces().GetWorkspace(0).pWebView;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsShown());
    m_frame->ShowBookingMask(TRUE);
    EXPECT_FALSE(page->IsShown());
    // Taking the mask away by this call works at once: the page is shown again without a turn of
    // the loop, unlike the mask's own close request.
    m_frame->ShowBookingMask(FALSE);
    EXPECT_TRUE(page->IsShown());
    // Removes the page, so the last step starts from a bare customer tab.
    m_frame->WebContent().CreateWorkspaceWebView(FALSE, L"", FALSE, L"", 0, L"", FALSE);

    // The markets without a booking mask get none.
    m_app.MutableSwitches().m_dwSwitches2 |= 0x1000;
    // The refusal is reported as false, and the workspace stays without a mask.
    EXPECT_FALSE(m_frame->ShowBookingMask(TRUE));
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(0).pMaskView, nullptr);
}

TEST_F(MainFrameWebContent, SettingsTabIsMadeOnceAndLoadsItsPageWithTheSession)
{
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENSETTINGS, 0, 0);
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 1);
    EXPECT_EQ(TabText(*m_frame, 1), L"Einstellungen");
    const SPLITTER& settings = m_frame->Workspaces().GetWorkspace(1);
    // Asks for all bits of SettingsTab but lets the workspace carry further flags.
    EXPECT_EQ(settings.nFlags & SettingsTab, SettingsTab);
    ASSERT_NE(settings.pWebView, nullptr);
    EXPECT_EQ(settings.pWebView->GetUrl(), Endpoint(URLID_OPTIONS) + L"?SID=sid%201%262");
    EXPECT_TRUE(settings.pWebView->IsShown());

    // The second request comes from another tab, so the selection of index 1 shows that the
    // existing tab was brought forward.
    m_frame->Workspaces().SelectTab(0);
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENSETTINGS, 0, 0);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 1);
}

TEST_F(MainFrameWebContent, RentalCarAndWebTabsAreReTargetedNotDuplicated)
{
    LogIn();
    // The message carries a pointer to two local strings. That works with SendMessage, which
    // returns after the handling; a posted message could arrive when the array is gone.
    const CString first[2] = {L"K1", L"PMI"};
    SendMessage(m_frame->GetSafeHwnd(), UM_RENTALCARTAB, reinterpret_cast<WPARAM>(first), 0);
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 0);  // made behind the current tab
    const CString second[2] = {L"K2", L"Köln Bonn"};
    // Same tab, new target: the caption and the form data must now come from this pair and not
    // from the first.
    SendMessage(m_frame->GetSafeHwnd(), UM_RENTALCARTAB, reinterpret_cast<WPARAM>(second), 0);
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(TabText(*m_frame, 1), L"Mietwagen - Köln Bonn");
    const SPLITTER& car = m_frame->Workspaces().GetWorkspace(1);
    EXPECT_EQ(car.nFlags, 0x300u);
    // The tab has its address and form data ready but has not been shown, so nothing is loaded
    // yet. Selecting it further down starts the load.
    EXPECT_EQ(car.bNavigated, 0);
    EXPECT_EQ(car.strUrl, Endpoint(URLID_RENTALCAR));
    // Encoded as UTF-8 bytes: "ö" becomes %C3%B6 and the blank %20.
    EXPECT_NE(car.strPostData.Find(L"&dlc=K%C3%B6ln%20Bonn"), -1) << ToWx(car.strPostData).utf8_string();
    // The first 19 characters hold the encoded session id, which is 15 characters with its name,
    // then "&mie" from the next field. This fixes the order of the first two fields.
    EXPECT_EQ(car.strPostData.Left(19), L"SID=sid%201%262&mie");
    ASSERT_NE(car.pWebView, nullptr);
    EXPECT_TRUE(car.pWebView->GetUrl().IsEmpty());  // posted when first shown

    m_frame->Workspaces().SelectTab(1);
    EXPECT_EQ(car.pWebView->GetUrl(), Endpoint(URLID_RENTALCAR));
    EXPECT_NE(car.pWebView->GetPostData().Find(L"mietwagen="), -1);

    const CString page[2] = {L"https://partner.example/a", L"Partner"};
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENWEBTAB, reinterpret_cast<WPARAM>(page), 0);
    const CString other[2] = {L"https://partner.example/b", L"Partner B"};
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENWEBTAB, reinterpret_cast<WPARAM>(other), 0);
    // An empty address opens nothing and does not touch the existing web tab, which keeps "Partner
    // B" as its caption and address.
    const CString empty[2] = {L"", L"leer"};
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENWEBTAB, reinterpret_cast<WPARAM>(empty), 0);
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 3);
    EXPECT_EQ(CountFlags(*m_frame, WebTab), 1);
    EXPECT_EQ(TabText(*m_frame, 2), L"Partner B");
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(2).strUrl, L"https://partner.example/b");
    m_frame->Workspaces().SelectTab(2);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(2).pWebView->GetUrl(), L"https://partner.example/b");
}

// The count travels as a notice: the application's number changes at once, while the tab's label
// follows when the loop runs. Each step therefore handles the queue before it reads the label.
TEST_F(MainFrameWebContent, ServiceCenterLabelAndSwitchFollowTheCount)
{
    // There is no ServiceCenter tab yet to take the text, so the call returns false.
    EXPECT_FALSE(m_frame->SendToServiceCenter(-1, L"&a=1", L"https://app.velmora.example/sc/add"));
    // The last argument decides whether the tab comes to the front: with FALSE index 0 stays
    // selected, with TRUE further down the tab is selected.
    m_frame->OpenWorkspaceTab(L"https://app.velmora.example/sc", L"ServiceCenter", ServiceCenter | OwnWebPage, FALSE);
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 0);

    // A count told to the frame is the application's: the tab follows its notice.
    m_frame->UpdateServiceCenterCount(5);
    EXPECT_EQ(m_app.ServiceCenterCount(), 5);
    EXPECT_EQ(TabText(*m_frame, 1), L"ServiceCenter") << "named when the notice arrives";
    ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
    EXPECT_EQ(TabText(*m_frame, 1), L"ServiceCenter (5)");
    // The bit follows the count: set for 5, cleared for 0, set again for 7.
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & 0x20000);

    // The page cannot be asked (no document): label and switch stay.
    EXPECT_EQ(m_frame->WebContent().UpdateServiceCenterCount(-1), 0);
    EXPECT_EQ(TabText(*m_frame, 1), L"ServiceCenter (5)");
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & 0x20000);

    // A count an offers window told (all offers removed).
    m_app.OffersContext().MarkServiceCenterForReload(0);
    ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
    EXPECT_EQ(TabText(*m_frame, 1), L"ServiceCenter (0)");
    EXPECT_FALSE(m_app.Switches().m_dwSwitches & 0x20000);

    // The page reports its count as a command to the search bar, which owns the frame's views.
    const HWND bar = m_frame->Bars().GetMainBar()->GetSafeHwnd();
    const CString otherContext = L"KLVM_NEWOFFERCOUNT#9";
    // The command carries 2 in its first parameter and its count of 9 is ignored. The same command
    // with 3 is accepted below, and the number after "#" becomes the count.
    SendMessage(bar, UM_TITLECOMMAND, 2, reinterpret_cast<LPARAM>(&otherContext));
    ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
    EXPECT_EQ(TabText(*m_frame, 1), L"ServiceCenter (0)");
    const CString reported = L"KLVM_NEWOFFERCOUNT#7";
    SendMessage(bar, UM_TITLECOMMAND, 3, reinterpret_cast<LPARAM>(&reported));
    ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
    EXPECT_EQ(TabText(*m_frame, 1), L"ServiceCenter (7)");
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & 0x20000);
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & 0x200);  // the ServiceCenter offers are reloaded

    // Hand-overs to the page: a function call, or a POST whose text loses its leading "&".
    EXPECT_TRUE(m_frame->SendToServiceCenter(-1, L"&offer=1&x=2", L"https://app.velmora.example/sc/add"));
    const CKLHtmlView* page = m_frame->Workspaces().GetWorkspace(1).pWebView;
    EXPECT_EQ(page->GetUrl(), L"https://app.velmora.example/sc/add");
    EXPECT_EQ(page->GetPostData(), L"?offer=1&x=2");
    // Without text the page is opened plainly, and the form data of the call before must not
    // remain.
    EXPECT_TRUE(m_frame->SendToServiceCenter(-1, L"", L"https://app.velmora.example/sc/list"));
    EXPECT_TRUE(page->GetPostData().IsEmpty());
    // A page function call answers as the page does: this address never loads, so none ran.
    EXPECT_FALSE(m_frame->SendToServiceCenter(2, L"text", L""));
    m_frame->NotifyAvailabilityChecked(ServiceCenter, L"{}");
    // The notice also brings the ServiceCenter tab to the front; index 0 was selected until then.
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 1);

    // A second request for the same page selects it.
    m_frame->OpenWorkspaceTab(L"https://app.velmora.example/sc2", L"ServiceCenter", ServiceCenter | OwnWebPage, TRUE);
    // The address differs from the one the tab was opened with, yet no tab is added: the existing
    // one is selected and, as the last check shows, loads the new address.
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 1);
    m_frame->Workspaces().SelectTab(0);
    m_frame->OpenWorkspaceTab(L"https://app.velmora.example/sc2", L"ServiceCenter", ServiceCenter | OwnWebPage, TRUE);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 1);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(1).pWebView->GetUrl(), L"https://app.velmora.example/sc2");
}

TEST_F(MainFrameWebContent, WorkspaceWebViewIsNavigatedAsItsFlagsSay)
{
    // One row is one way to open the view: what goes in, then what the view and its workspace must
    // show afterwards.
    struct SCase
    {
        const char* name;
        CString url;
        DWORD flags;
        CString formData;
        CString expectedUrl;  // empty: not loaded yet
        CString expectedPost;
        bool own;
        // Whether the view is visible straight after the call. The rows "form post" and "lazy"
        // stay hidden, though the first of them is already loaded.
        bool shown;
    };
    const std::vector<SCase> cases = {
        {"form post", L"https://app.velmora.example/sc", 0x40, L"a=1&b=2", L"https://app.velmora.example/sc",
            L"a=1&b=2", true, false},
        {"with credential", L"https://app.velmora.example/c", 0x200000, L"", L"https://app.velmora.example/c", L"",
            true, true},
        {"foreign page", L"https://partner.example/c", 0x10, L"", L"https://partner.example/c", L"", false, true},
        {"plain", L"http://127.0.0.1/settings", 0x10000, L"", L"http://127.0.0.1/settings", L"", true, true},
        {"lazy", L"https://app.velmora.example/lazy", 0x800, L"", L"", L"", true, false},
    };
    // Each round ends by removing the view, so the next row starts again from a workspace without
    // one.
    for (const SCase& test : cases) {
        m_frame->WebContent().CreateWorkspaceWebView(TRUE, test.url, TRUE, L"", test.flags, test.formData, TRUE);
        const SPLITTER& workspace = m_frame->Workspaces().GetWorkspace(0);
        ASSERT_NE(workspace.pWebView, nullptr) << test.name;
        EXPECT_EQ(workspace.pWebView->GetUrl(), test.expectedUrl) << test.name;
        EXPECT_EQ(workspace.pWebView->GetPostData(), test.expectedPost) << test.name;
        EXPECT_EQ((workspace.nFlags & OwnWebPage) != 0, test.own) << test.name;
        EXPECT_EQ(workspace.pWebView->IsShown(), test.shown) << test.name;
        // The navigated mark must agree with the address: in the "lazy" row both are empty, in the
        // others both are set.
        EXPECT_EQ(workspace.bNavigated != 0, !test.expectedUrl.IsEmpty()) << test.name;
        // A second create keeps the view.
        CKLHtmlView* view = workspace.pWebView;
        m_frame->WebContent().CreateWorkspaceWebView(TRUE, L"https://app.velmora.example/other", TRUE, L"", 0x10, L"", FALSE);
        EXPECT_EQ(m_frame->Workspaces().GetWorkspace(0).pWebView, view) << test.name;
        m_frame->WebContent().CreateWorkspaceWebView(FALSE, L"", FALSE, L"", 0, L"", FALSE);
        EXPECT_EQ(m_frame->Workspaces().GetWorkspace(0).pWebView, nullptr) << test.name;
        EXPECT_TRUE(m_frame->Workspaces().GetWorkspace(0).pSplitter->IsShown()) << test.name;
    }
}

TEST_F(MainFrameWebContent, MenuCommandsOpenTheirPagesWithEncodedValues)
{
    // Through the desktop shell, which tells the agent when no browser takes a page; the
    // opener that only logs is left out.
    m_app.SetShell(&m_shell);
    SetShellExecuteDesktop(nullptr);
    LogIn();
    m_app.MutableProgram().m_strBookingId = L"B 1";
    m_app.MutableProgram().m_strProcessNumber = L"V&2";
    m_app.MutableProgram().m_strBrand = L"M";
    // The order of this list fixes the order of the recorded addresses, which are checked by index
    // below.
    for (const int command : {32802, 32832, 32801})
        SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, command, 0);
    ASSERT_EQ(m_shell.urls.size(), 3u);
    EXPECT_EQ(m_shell.urls[0], Endpoint(URLID_PAGES_FORWARD) + L"?target=Remote&SID=sid%201%262");
    EXPECT_EQ(m_shell.urls[1], Endpoint(URLID_PAGES_INFO) + L"?view=updatecheck&SID=sid%201%262");
    // A result of 0 means that the address starts with this text; the fields after it are checked
    // one by one.
    EXPECT_EQ(m_shell.urls[2].Find(Endpoint(URLID_PAGES_FORWARD) + L"?target=admintool&KID=556677&"), 0)
        << ToWx(m_shell.urls[2]).utf8_string();
    EXPECT_NE(m_shell.urls[2].Find(L"&BuchungsID=B%201&"), -1);
    // Raw, the ampersand in "V&2" would end the field after "V"; encoded as %26 it stays part of
    // the value.
    EXPECT_NE(m_shell.urls[2].Find(L"&Vorgangnr=V%262&Marke=M"), -1);
}

TEST_F(MainFrameWebContent, ShowBookingAsksTheNumberAndLoadsItIntoTheOnlineBookingTab)
{
    std::vector<intptr_t> modes;
    m_frame->SetNamePrompt([&modes](intptr_t mode, CString& text) {
        modes.push_back(mode);
        text = L"AB 12&x";
        return IDOK;
    });
    SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, 32778, 0);
    ASSERT_EQ(modes, std::vector<intptr_t>{1});
    EXPECT_EQ(m_app.Program().m_strBookingId, L"AB 12&x");
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(0).nFlags, BookingMaskTab);
    // The bar gets the booking as a hand-over to the mask.
    const auto& received = m_barMessages.Received();
    // The bar receives other messages too, so the hand-over is searched for by its number and not
    // expected at a fixed place.
    const auto handOver =
        std::find_if(received.begin(), received.end(), [](const auto& r) { return r.message == UM_BOOKINGHANDOVER; });
    ASSERT_NE(handOver, received.end());
    EXPECT_EQ(handOver->text, L"&action=9&header=-1&Buchungs_ID=AB%2012%26x");

    // The rename message asks in tab-name mode; a cancelled prompt changes nothing.
    m_frame->Workspaces().SelectTab(1);
    // Says OK in mode 0 alone, so the new caption shows that the rename asked in that mode.
    m_frame->SetNamePrompt([](intptr_t mode, CString& text) {
        text = L"Familie Kuhn";
        return mode == 0 ? IDOK : IDCANCEL;
    });
    SendMessage(m_frame->GetSafeHwnd(), UM_RENAMECUSTOMERTAB, 0, 0);
    EXPECT_EQ(TabText(*m_frame, 1), L"Familie Kuhn");
    m_frame->SetNamePrompt([](intptr_t, CString&) { return IDCANCEL; });
    SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, 32778, 0);
    // The online booking tab from the first request is still there beside the customer tab; the
    // cancelled prompt added none.
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 2);
}

TEST_F(MainFrameWebContent, LoginCommandsAndTheBookingMaskRight)
{
    // Without the right to a mask nothing is shown.
    SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, 32773, 0);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(0).pMaskView, nullptr);

    // The menu's login preselects nobody; a cancelled one leaves the bar alone.
    SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, 32771, 0);
    // One request with id 0. The runner answered with Cancel, the fixture's default.
    EXPECT_EQ(m_logins, std::vector<int>{0});

    LogIn();  // mask tour operators give the right
    // The same command as at the start of the test; what differs is the login in between.
    SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, 32773, 0);
    EXPECT_NE(m_frame->Workspaces().GetWorkspace(0).pMaskView, nullptr);
}

TEST_F(MainFrameWebContent, InfoPagesHotelInfoAndTabCaption)
{
    CGridView* regions = m_frame->Workspaces().GetGridView(0, FALSE);
    ASSERT_NE(regions, nullptr);
    // TRUE asks for the information page and FALSE for the start or news page, both in the same
    // news view of the grid.
    m_frame->WebContent().NavigateInfoPage(regions, TRUE);
    ASSERT_NE(regions->GetNewsView(), nullptr);
    EXPECT_EQ(regions->GetNewsView()->GetUrl(),
        Endpoint(URLID_PAGES_INFO) + L"?view=ow_info&VERSION=5.5.9.1937&SID=sid%201%262");
    // Before a login the local start page, after it the news page.
    m_frame->WebContent().NavigateInfoPage(regions, FALSE);
    EXPECT_EQ(regions->GetNewsView()->GetUrl().Find(L"view=news"), -1);
    LogIn();
    m_frame->WebContent().NavigateInfoPage(regions, FALSE);
    // Compares the beginning of the address alone. The agent number 556677 comes from the stored
    // login answer.
    EXPECT_EQ(
        regions->GetNewsView()->GetUrl().Find(Endpoint(URLID_PAGES_INFO) + L"?view=news&VERSION=5.5.9.1937&KID=556677"),
        0);

    CString caption;
    m_frame->Workspaces().GetCustomerTabCaption(caption);
    CString expected;
    // The id in the caption is asked from the frame, so the test does not depend on which number
    // the first tab gets.
    expected.Format(L"%d: Kunde 1", m_frame->Workspaces().GetCurrentCustomerTabId());
    EXPECT_EQ(caption, expected);
}

}  // namespace
