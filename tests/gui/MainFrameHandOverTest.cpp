// The main window's hand-overs in a real frame: the deferred booking-mask transfer, the offer and
// customer hand-overs into the web booking mask, a web start through the single-instance channel,
// the ServiceCenter's and the market place's calls and the desk application's request.
#include "application/ui/FrameHandOvers.h"
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <atomic>
#include <wx/timer.h>
#include <wx/radiobut.h>
#include <wx/html/htmlwin.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/AppStrings.h"
#include "common/HandOverClient.h"
#include "common/HandOverServer.h"
#include "common/ProtocolUrl.h"
#include "common/RequestService.h"
#include "application/ApplicationStringIds.h"
#include "export/ExportStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "application/WebStartLoginDecision.h"
#include "application/WebStartRequest.h"
#include "application/WorkspaceFlags.h"
#include "export/ui/NewCustomerDataDlg.h"
#include "export/ui/ShowCustomerDataDlg.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView2.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBar.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/gui/XTools.h"
#include "support/gui/LoopWaits.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/ColorTabCtrl.h"
#include "shell/ui/TabDlgBar.h"

#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

using namespace WorkspaceFlags;

// Fills nothing but the customer's name; the other fields keep their defaults. A test that needs
// an address or phone number sets it on the returned copy.
CODR_MaskData MaskOf(const wchar_t* lastName, const wchar_t* firstName)
{
    CODR_MaskData mask;
    mask.m_customer.m_strLastName = lastName;
    mask.m_customer.m_strFirstName = firstName;
    return mask;
}

// Identifies a customer by system and id but brings no mask content. On its own, such a record
// counts as a posting without content and is dropped, so tests that want a customer handed over
// pair it with MaskOf.
CODR_MidOffice MidOf(const wchar_t* customerId)
{
    CODR_MidOffice mid;
    mid.m_strSystemName = L"MO";
    mid.m_strCustomerID = customerId;
    return mid;
}

// The source, destination and travellers stay at their defaults. In the JSON sent to the page such
// an offer shows CACHE as its source and empty elements for the other two.
CODR_OfferData OfferOf(const wchar_t* id)
{
    CODR_OfferData offer;
    offer.m_strOfferID = id;
    offer.m_nOfferType = CODR_OfferData::PACKAGE;
    return offer;
}

// Runs a real frame but replaces the places where it would leave the test: the question box, the
// widget lookup, the call into the page and the login. The replacements record what they are
// asked, so a test drives the frame by messages or calls and then reads the records.
class MainFrameHandOvers : public ::testing::Test
{
protected:
    // One record for each call that would have gone into the web page, in the order of the calls.
    struct PageCall
    {
        int function;
        CString argument;
        int selectedTab;  // the tab strip's selection when the page was called
    };

    void SetUp() override
    {
        // The strings are fixed to German before the frame is built because tests compare German
        // labels such as "Beratung" and "Kundendaten".
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // The profile lies in the temporary home, so neither the machine's own settings nor those
        // of an earlier test influence the result.
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        m_frame = new CMainFrame();
        // Yes is the default answer. A test that needs another answer installs its own callback,
        // and the recorded ids show which question was put and how often.
        m_frame->SetQuestion([this](UINT question) {
            m_questions.push_back(question);
            return IDYES;
        });
        m_frame->Show();
        // Records what reaches the main bar from here on. Tests read the order, the parameters and
        // the texts of the messages from it.
        m_barMessages.Watch(m_frame->Bars().GetMainBar());
        // The frame is the parent, so the toolkit deletes this view together with the frame and
        // TearDown must not delete it.
        m_page = new CKLHtmlView(m_frame);
        m_page->Hide();
        CFrameHandOvers& handOvers = m_frame->HandOvers();
        // Finds the page only for a workspace with the booking-mask flag and only under the name
        // KLWebMask. Any other combination yields null, which the hand-over treats as a missing
        // mask.
        handOvers.SetWidgetLookup([this](SPLITTER& workspace, const CString& name) -> CKLHtmlView* {
            return (workspace.nFlags & WebBookingMask) && name == L"KLWebMask" ? m_page : nullptr;
        });
        // TRUE tells the hand-over that the page took the call. No script runs, so the function
        // number and the argument are checked exactly as the frame built them.
        handOvers.SetPageCall([this](CKLHtmlView&, int function, const CString& argument) {
            m_pageCalls.push_back({function, argument, m_frame->Bars().GetTabStrip()->GetCurSel()});
            return TRUE;
        });
        // Reports success without touching the agent's session. Tests can therefore count logins,
        // but must not expect a new session after one.
        handOvers.SetLoginRunner([this](const CString&, const CString&, const CString&, int, DWORD) {
            ++m_logins;
            return IDOK;
        });
    }

    // The order matters: first a harmless question callback, then the frame's end, and last the
    // profile, which stays open while the frame is being destroyed.
    void TearDown() override
    {
        // A test may have left a callback that answers No or that refers to its own local
        // variables, which are gone by now. It is replaced before the frame is destroyed, in case
        // that raises a question.
        m_frame->SetQuestion([](UINT) { return IDYES; });
        m_frame->Destroy();
        // Destroy on a top-level window only puts it on the toolkit's list of pending deletions.
        // The idle pass carries out the deletion, so the frame is gone before the profile closes
        // and the members are destroyed.
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    // Customer tabs: 1 "Meier" (widget customer tab), 2 the web booking mask; the mask is selected.
    int AddWebMask()
    {
        m_frame->Workspaces().NewCustomerTab(L"Meier", GridWidgets);
        m_frame->Workspaces().NewCustomerTab(L"Buchungsmaske", WebBookingMask);
        // Callers use the returned index and no constant, because fixed tabs in front shift the
        // customer tabs.
        return m_frame->Workspaces().GetCurrentIndex();
    }

    // Returns false when the calls have not come within three seconds. Tests use it both ways: a
    // true result ends the wait early, while an expected false costs the whole time. More calls
    // than asked for also satisfy it, so a test that needs an exact number compares the size
    // afterwards.
    bool WaitForPageCalls(std::size_t count)
    {
        return RunLoopUntil([&] { return m_pageCalls.size() >= count; }, 3s);
    }

    // Members are destroyed in reverse order, so the temporary home, declared first, outlasts the
    // application object and the message pump.
    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    // A plain pointer because the toolkit owns the window; it is ended through Destroy in TearDown
    // and not by delete.
    CMainFrame* m_frame = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    CKLHtmlView* m_page = nullptr;
    std::vector<PageCall> m_pageCalls;
    std::vector<UINT> m_questions;
    int m_logins = 0;
};

// Checks that postings are collected during a delay and that the latest one with content wins. The
// offer "first" is replaced by "second", and the page hears of one hand-over.
TEST_F(MainFrameHandOvers, TwoPostingsWithinTheDelayCarryOutTheSecondOnce)
{
    const int mask = AddWebMask();
    // Leaves the mask's tab, so that its selection at the end proves that the transfer switched to
    // it.
    m_frame->Bars().GetTabStrip()->SelectTab(0, false);
    m_frame->PostBookingMaskTransfer({}, {}, OfferOf(L"first"), CFrameHandOvers::OfferHandOver);
    m_frame->PostBookingMaskTransfer({}, {}, OfferOf(L"second"), CFrameHandOvers::OfferHandOver);
    // A posting without content is dropped and does not delay the one waiting.
    m_frame->PostBookingMaskTransfer({}, MidOf(L"c1"), {}, CFrameHandOvers::CustomerHandOver);
    ASSERT_TRUE(WaitForPageCalls(1));
    // The wait above already ends with the first call. Only after the frame has come to rest does
    // a count of one show that no second call was still on its way.
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest after the hand-overs";
    ASSERT_EQ(m_pageCalls.size(), 1u);
    EXPECT_EQ(m_pageCalls[0].function, CFrameHandOvers::kTransferToBookingMask);
    // Find returns the position of the text, or -1 when it is absent. Zero or more therefore means
    // found, and a negative result, as in the next check, means not found.
    EXPECT_GE(m_pageCalls[0].argument.Find(L"<OfferID>second</OfferID>"), 0);
    EXPECT_LT(m_pageCalls[0].argument.Find(L"first"), 0);
    EXPECT_EQ(m_frame->Bars().GetTabStrip()->GetCurSel(), mask) << "the web booking mask's tab is selected";
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(mask).offerData.m_strOfferID, CString(L"second"));
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & 0x2) << "a lone result row opens by itself";
}

// Takes the argument apart as JSON: the outer object has one member for each part, and the members
// are strings that hold XML fragments.
TEST_F(MainFrameHandOvers, OfferHandOverSendsTheMaskItsJsonThroughPageFunctionFive)
{
    const int mask = AddWebMask();
    *m_app.GetAgencyNo() = L"4711";
    m_app.GetODRIdentification()->m_strAgencyID = L"A1";
    // Starts from the customer's tab "Meier", so the transfer has to find the mask's tab by
    // itself.
    m_frame->Bars().GetTabStrip()->SelectTab(1, false);
    m_frame->PostBookingMaskTransfer({}, {}, OfferOf(L"X1"), CFrameHandOvers::OfferHandOver);
    ASSERT_TRUE(WaitForPageCalls(1));
    const PageCall& call = m_pageCalls.front();
    EXPECT_EQ(call.function, 5);
    Json::Value root;
    // The frame builds the argument as wide text while the JSON reader expects UTF-8, hence the
    // conversion.
    ASSERT_TRUE(Json::Reader().parse(WideToUtf8(call.argument.Std()), root));
    const std::vector<std::string> keys = {"Identification", "Application", "MidOffice", "OfferData", "MaskData"};
    // Five members without a flight. A flight id would add FlightId and SessionId and bring the
    // count to seven.
    EXPECT_EQ(root.getMemberNames().size(), keys.size()) << "no flight pairs without a flight id";
    EXPECT_NE(root["Identification"].asString().find("<AgencyID>A1</AgencyID>"), std::string::npos);
    // The posting carried no mid-office record, so the agency number set above is all that remains
    // in this part.
    EXPECT_EQ(root["MidOffice"].asString(), "<AgencyNo>4711</AgencyNo>");
    // The whole text is compared, which also fixes the order of the elements and the rule that
    // empty values are still written as empty elements.
    EXPECT_EQ(root["OfferData"].asString(),
        "<OfferSource>CACHE</OfferSource><OfferType>PACKAGE</OfferType><OfferID>X1</OfferID>"
        "<OfferDestination></OfferDestination><Travellers></Travellers>");
    EXPECT_EQ(m_frame->Bars().GetTabStrip()->GetCurSel(), mask);
}

// A web booking mask among the fixed tabs in front (one of the login's web tabs) belongs to no
// customer: an offer goes to the mask behind them, and to none when there is none.
TEST_F(MainFrameHandOvers, TheOfferHandOverLooksForTheMaskBehindTheFixedTabs)
{
    // Creates a fixed tab that carries the same booking-mask flag as a customer's mask. The flag
    // alone would match it, so the search has to take the position into account.
    m_frame->WebContent().CreateStaticWebTabs({WEBTAB{L"Maske", L"http://127.0.0.1:1/mask", WebBookingMask}});
    ASSERT_EQ(m_frame->Workspaces().GetFixedTabs(), 1);
    ASSERT_TRUE(m_frame->Workspaces().GetWorkspace(0).nFlags & WebBookingMask);
    m_frame->PostBookingMaskTransfer({}, {}, OfferOf(L"X1"), CFrameHandOvers::OfferHandOver);
    // Waits out the full three seconds, because the posting is delayed and an early look would
    // prove nothing.
    EXPECT_FALSE(WaitForPageCalls(1));
    EXPECT_TRUE(m_frame->Workspaces().GetWorkspace(0).offerData.m_strOfferID.IsEmpty());

    // Now a mask stands behind the fixed tab, and the next offer has to go there although the
    // fixed one comes first.
    const int mask = AddWebMask();
    m_frame->PostBookingMaskTransfer({}, {}, OfferOf(L"X2"), CFrameHandOvers::OfferHandOver);
    ASSERT_TRUE(WaitForPageCalls(1));
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(mask).offerData.m_strOfferID, CString(L"X2"));
    EXPECT_EQ(m_frame->Bars().GetTabStrip()->GetCurSel(), mask);
}

// Covers the road by which the booking parameters arrive as one text and are split into the mask
// workspace's offer data, with the flight taken from the application's booking offer.
TEST_F(MainFrameHandOvers, BookingParametersReachTheMaskWithTheFlightOfTheVacancyCheck)
{
    const int mask = AddWebMask();
    CBookingOfferData& booking = m_app.GetBookingOfferData();
    booking.FlightId = L"F7";
    booking.VakanzSessionId = L"V9";
    const CString params = L"&offerId=O1&travellers=30;30&offerType=hotel";
    // A sent message is handled before the call returns. The address of a local string is
    // therefore valid as a parameter, and the results can be checked at once without running the
    // loop.
    SendMessage(m_frame->GetSafeHwnd(), UM_OFFERTOBOOKINGMASK, reinterpret_cast<WPARAM>(&params), 1);
    ASSERT_EQ(m_pageCalls.size(), 1u);
    // The reference is read again after the second message below. That works because no tab is
    // added in between; after adding one, the workspace should be fetched anew.
    const SPLITTER& workspace = m_frame->Workspaces().GetWorkspace(mask);
    EXPECT_EQ(workspace.offerData.m_strOfferID, CString(L"O1"));
    EXPECT_EQ(workspace.offerData.m_strTravellers, CString(L"30;30")) << "no second persons parameter";
    EXPECT_EQ(workspace.offerData.m_nOfferType, CODR_OfferData::HOTEL);
    EXPECT_EQ(workspace.strFlightId, CString(L"F7"));
    EXPECT_EQ(workspace.strSessionId, CString(L"V9"));
    EXPECT_TRUE(booking.FlightId.IsEmpty()) << "the flight is consumed";
    // The expected tail is exactly 34 characters long, closing brace included. Other ids here need
    // another number, or the comparison fails although the JSON is right.
    EXPECT_EQ(m_pageCalls[0].argument.Right(34), CString(L",\"FlightId\":\"F7\",\"SessionId\":\"V9\"}"));
    EXPECT_EQ(m_frame->Bars().GetCurrentBar()->GetWriteExportLogCount(), 1);

    // From the global answer text, with a travel-type code that names no type.
    g_strResponse = L"&Buchungs_ID=B2";
    // This text has no travellers parameter, so the persons come from the current bar. The flight
    // was used up by the first hand-over, which is why the workspace's flight id is expected to be
    // empty afterwards.
    SendMessage(m_frame->GetSafeHwnd(), UM_OFFERTOBOOKINGMASK, 1, 0);
    EXPECT_EQ(workspace.offerData.m_strOfferID, CString(L"B2"));
    EXPECT_EQ(workspace.offerData.m_strTravellers, m_frame->Bars().GetCurrentBar()->GetPersonsParam(1));
    EXPECT_EQ(workspace.offerData.m_nOfferType, CODR_OfferData::UNKNOWN);
    EXPECT_TRUE(workspace.strFlightId.IsEmpty());

    // Another tab is no booking mask: nothing happens.
    m_frame->Bars().GetTabStrip()->SelectTab(0, false);
    SendMessage(m_frame->GetSafeHwnd(), UM_OFFERTOBOOKINGMASK, reinterpret_cast<WPARAM>(&params), 654);
    // The two calls are those of the hand-overs above; the third message added none.
    EXPECT_EQ(m_pageCalls.size(), 2u);
}

// Runs the same message twice, first without and then with a ServiceCenter tab. The booking offer
// has to be emptied both times, so that it cannot leak into the next booking.
TEST_F(MainFrameHandOvers, TripPageResetsTheBookingOfferWithOrWithoutServiceCenter)
{
    CBookingOfferData& booking = m_app.GetBookingOfferData();
    booking.offerId = L"O1";
    SendMessage(m_frame->GetSafeHwnd(), UM_GENERATEPAGINAR, 13, 0);
    EXPECT_TRUE(booking.offerId.IsEmpty()) << "no ServiceCenter tab: nothing is generated, the offer goes";

    m_frame->Workspaces().NewCustomerTab(L"ServiceCenter", ServiceCenter);
    // Moves away from the new tab, so that the selection found after the message is the message's
    // work.
    m_frame->Bars().GetTabStrip()->SelectTab(0, false);
    // The first message emptied the offer, so it needs a fresh id for the second check to mean
    // anything.
    booking.offerId = L"O2";
    SendMessage(m_frame->GetSafeHwnd(), UM_GENERATEPAGINAR, 13, 0);
    EXPECT_TRUE(m_frame->Workspaces().GetWorkspace(m_frame->Workspaces().GetCurrentIndex()).nFlags & ServiceCenter);
    EXPECT_TRUE(booking.offerId.IsEmpty());
}

// Opens the mask twice with different parameters. The second call has to reuse the view of the
// first and may change nothing but whether the bar is shown.
TEST_F(MainFrameHandOvers, TaqBookingMaskCoversTheWorkspaceOnce)
{
    m_frame->HandOvers().OpenTaqBookingMask(L"&port=652", FALSE);
    // Held as a pointer, so it can be fetched again after the second call and does not rely on the
    // workspace staying in place.
    const SPLITTER* workspace = &m_frame->Workspaces().GetWorkspace(m_frame->Workspaces().GetCurrentIndex());
    ASSERT_NE(workspace->pOverlayView, nullptr);
    // Kept to compare identity later: an equal address after the second call shows that no new
    // view was made.
    CKLHtmlView* overlay = workspace->pOverlayView;
    EXPECT_TRUE(workspace->nFlags & Overlay);
    // The mask's address carries the given parameters, then those of the chosen grid rows.
    EXPECT_GE(overlay->GetUrl().Find(L"&port=652"), 0) << overlay->GetUrl().Std();
    // The flag of the call decides this: FALSE above hides the bar, and TRUE in the second call
    // brings it back although the overlay already exists.
    EXPECT_FALSE(m_frame->Bars().GetCurrentBar()->IsShown());
    m_frame->HandOvers().OpenTaqBookingMask(L"&port=653", TRUE);
    workspace = &m_frame->Workspaces().GetWorkspace(m_frame->Workspaces().GetCurrentIndex());
    EXPECT_EQ(workspace->pOverlayView, overlay);
    EXPECT_GE(overlay->GetUrl().Find(L"&port=652"), 0) << "an existing overlay is not navigated again";
    EXPECT_LT(overlay->GetUrl().Find(L"&port=653"), 0) << "an existing overlay is not navigated again";
    EXPECT_TRUE(m_frame->Bars().GetCurrentBar()->IsShown());
}

// A booking hand-over asks the main window for the booking mask as the menu does: an agent
// without the mask right (no mask booking system, no mask tour operators) gets no mask, the
// workspace keeps its bar; an agent with it gets the terminal mask over the workspace.
TEST_F(MainFrameHandOvers, ABookingHandOverOpensTheMaskOnlyForAnAgentWithTheRight)
{
    // One recorded login answer serves both rounds; each round works on its own copy.
    Json::Value answer;
    std::istringstream in(
        vel::test::ReadFileBytes(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json"));
    in >> answer;
    // The round without the right has to come first. The other one leaves a mask over the
    // workspace, and after it a check for "no mask" could not succeed.
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "with the mask right" : "without the mask right");
        Json::Value login = answer;
        // Both sources of the right are emptied, since either one would be enough to grant it.
        if (!right) {
            login["booking_systems"] = 0;
            login["mask_touroperators"] = Json::Value(Json::arrayValue);
        }
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        const CString offer = L"&Buchungs_ID=4002&veranstalter=FTI";
        // Goes to the main bar and not to the frame, so the request takes the whole way from the
        // bar to the main window.
        SendMessage(m_frame->Bars().GetMainBar()->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&offer));
        const SPLITTER& workspace = m_frame->Workspaces().GetWorkspace(m_frame->Workspaces().GetCurrentIndex());
        EXPECT_EQ(workspace.pMaskView != nullptr, right);
        // The bar and the mask exclude each other: without the right the bar stays visible, and
        // with it the mask takes its place.
        EXPECT_EQ(m_frame->Bars().GetCurrentBar()->IsShown(), !right);
    }
    // Takes away the mask that the second round left open, before the fixture destroys the frame.
    m_frame->ShowBookingMask(FALSE);
}

// A failed lookup must end in one message to the agent and not in a call to a page that is not
// there.
TEST_F(MainFrameHandOvers, WithoutTheMaskWidgetTheAgentIsToldAndNothingIsCalled)
{
    AddWebMask();
    // Replaces the fixture's lookup. The booking-mask tab still exists, so the missing widget is
    // the one thing that can fail.
    m_frame->HandOvers().SetWidgetLookup([](SPLITTER&, const CString&) { return nullptr; });
    // Called directly and without the posting delay, so the results can be checked on the next
    // lines.
    m_frame->HandOvers().TransferToWebMask();
    EXPECT_TRUE(m_pageCalls.empty());
    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_WEBMASK_TRANSFER_FAILED});
}

// Two customers arrive, the second while the dialog for the first is still open. Each has to get
// its own dialog, one after the other, and each answer has to act on its own customer.
TEST_F(MainFrameHandOvers, AHandOverPostedDuringTheCustomerDialogWaitsForItsTurn)
{
    AddWebMask();
    m_frame->Bars().GetTabStrip()->SelectTab(1, false);
    std::vector<std::vector<int>> offered;
    // Stands in for the modal dialog. The value it puts into chosen decides the target: -2 is a
    // new customer tab, -1 the mask alone, and a positive number the index of an existing tab.
    m_frame->HandOvers().SetCustomerDataRunner(
        [&](const CODR_MidOffice& mid, const CODR_MaskData&, const std::vector<CNewCustomerDataDlg::Choice>& choices,
            int& chosen) {
            std::vector<int> values;
            for (const auto& choice : choices)
                values.push_back(choice.value);
            offered.push_back(values);
            // The customer id tells the two dialogs apart. Posting from inside this branch puts
            // the second hand-over into the queue while the first one's handler is still running.
            if (mid.m_strCustomerID == L"c1") {
                // While the agent reads the first customer, the page hands over the second.
                m_frame->PostBookingMaskTransfer(
                    MaskOf(L"Kunz", L"Eva"), MidOf(L"c2"), {}, CFrameHandOvers::CustomerHandOver);
                // The posting is handled now and has to wait for the dialog's answer.
                EXPECT_TRUE(vel::test::RunLoopUntilQueueHandled()) << "the second hand-over was not handled";
                chosen = 1;  // overwrite "Meier"
            } else {
                chosen = -2;  // a new customer tab
            }
            return IDOK;
        });
    // Starts the chain. The second posting comes from within the runner above, so nothing else has
    // to be sent here.
    m_frame->PostBookingMaskTransfer(MaskOf(L"Roth", L"Udo"), MidOf(L"c1"), {}, CFrameHandOvers::CustomerHandOver);
    // Three tabs exist beforehand: the initial one, "Meier" and the mask. The first answer
    // overwrites "Meier" and adds none, the second adds one, which makes four.
    ASSERT_TRUE(RunLoopUntil([&] { return offered.size() == 2 && m_frame->Workspaces().GetWorkspaceCount() == 4; }, 3s));

    const SPLITTER& meier = m_frame->Workspaces().GetWorkspace(1);
    EXPECT_EQ(meier.maskData.m_customer.m_strLastName, CString(L"Roth"));
    EXPECT_EQ(meier.midOffice.m_strCustomerID, CString(L"c1"));
    CString label;
    m_frame->Bars().GetTabStrip()->GetTabText(label, 1);
    // The label is built as last name, comma, first name. The strip may pad it, hence the
    // trimming.
    EXPECT_EQ(label.Trim(), CString(L"Roth, Udo"));
    // The tab created last is the selected one, so the current index leads to the second customer.
    const SPLITTER& created = m_frame->Workspaces().GetWorkspace(m_frame->Workspaces().GetCurrentIndex());
    EXPECT_EQ(created.maskData.m_customer.m_strLastName, CString(L"Kunz"));
    EXPECT_EQ(created.midOffice.m_strCustomerID, CString(L"c2"));
    // The mask is searched by its flag because the new tab may have moved it to another index.
    for (int i = 0; i < m_frame->Workspaces().GetWorkspaceCount(); ++i) {
        if (m_frame->Workspaces().GetWorkspace(i).nFlags & WebBookingMask) {
            EXPECT_FALSE(m_frame->Workspaces().GetWorkspace(i).maskData.HasContent()) << "neither choice goes to the mask";
        }
    }
    EXPECT_TRUE(m_pageCalls.empty());
    // The mask's own tab, index 2, is not among the targets, since a customer reaches it through
    // the -1 choice.
    EXPECT_EQ(offered.front(), (std::vector<int>{-2, -1, 1})) << "from a widget customer tab the new tab comes first";
}

TEST_F(MainFrameHandOvers, MaskOnlyChoiceTransfersTheCustomerAndUnlinksTheMask)
{
    const int mask = AddWebMask();
    m_frame->Bars().GetTabStrip()->SelectTab(1, false);
    // Links the mask to the customer's tab, seen in the equal tab ids. Without this step the id of
    // 0 checked at the end would prove nothing.
    m_frame->CopyCustomerToBookingMaskTab();
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(mask).nTabId, m_frame->Workspaces().GetWorkspace(1).nTabId);
    m_frame->HandOvers().SetCustomerDataRunner(
        [](const CODR_MidOffice&, const CODR_MaskData&, const std::vector<CNewCustomerDataDlg::Choice>&, int& chosen) {
            // Chooses the mask alone, so "Meier" keeps its customer and the mask receives the new
            // one.
            chosen = -1;
            return IDOK;
        });
    m_frame->PostBookingMaskTransfer(MaskOf(L"Roth", L"Udo"), MidOf(L"c1"), {}, CFrameHandOvers::CustomerHandOver);
    ASSERT_TRUE(WaitForPageCalls(1));
    const SPLITTER& maskWorkspace = m_frame->Workspaces().GetWorkspace(mask);
    EXPECT_EQ(maskWorkspace.nTabId, 0);
    // No offer was posted, yet the source is set, which marks the contents as coming from the
    // mid-office system.
    EXPECT_EQ(maskWorkspace.offerData.m_nOfferSource, CODR_OfferData::MIDOFFICE);
    EXPECT_GE(m_pageCalls[0].argument.Find(L"<LastName>Roth</LastName>"), 0);
    EXPECT_EQ(m_frame->Bars().GetTabStrip()->GetCurSel(), mask);
}

// Plays a second program start from end to end: a client hands a URL over a socket, the server
// turns it into a posted message, and the frame logs in, opens a tab and fills the search form.
TEST_F(MainFrameHandOvers, ASecondStartsWebStartFillsANewCustomerTabOnce)
{
    const fs::path socket = m_home.Root() / "handover.sock";
    const HWND frame = m_frame->GetSafeHwnd();
    // The message is posted, so the text has to travel in a payload of its own and cannot be the
    // callback's reference. The return value tells the server whether the window took the message.
    CHandOverServer server(socket, [frame](UINT message, const CString& text) {
        return PostMessage(frame, message, HANDOVER_FROM_SECOND_INSTANCE, CMessagePayload::Of(text)) != FALSE;
    });
    ASSERT_TRUE(server.Start());
    const int before = m_frame->Workspaces().GetWorkspaceCount();
    // The fields are separated by bars. The checks below follow three of them into the form:
    // 01082030 and 15082030 become the two dates, and Palma becomes the tour operator text.
    const CString url = L"velmora://webstart_useuser|ag||3|x|01082030|15082030|y|Palma|z";

    CHandOverClient::EResult result = CHandOverClient::EResult::NoReceiver;
    // The client runs in a thread of its own because this thread has to keep the window's loop
    // going while the hand-over is under way.
    std::thread sender([&] { result = CHandOverClient(socket).HandOver(WM_VRWEBSTART, url); });
    const bool added = RunLoopUntil([&] { return m_frame->Workspaces().GetWorkspaceCount() > before; }, 5s);
    // Joined before the first ASSERT, because leaving the test with a running thread would end the
    // process. The join also makes it valid to read the result that the thread wrote.
    sender.join();
    ASSERT_TRUE(added) << vel::test::ReadFileBytes(m_home.DataHome() / "Korvell" / "Velmora" / "Application.log");
    // Lets a possible second tab or login appear before the exact counts are compared.
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest after the hand-over";
    server.Stop();
    EXPECT_EQ(result, CHandOverClient::EResult::Delivered);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), before + 1);
    EXPECT_EQ(m_logins, 1) << "nobody was logged in";
    // The hotel-only radio applied the record to the form and dropped it; the "keep" flag went
    // with it.
    COfferDlgBar* bar = m_frame->Bars().GetMainBar();
    EXPECT_TRUE(bar->GetPendingSearch().IsEmpty());
    EXPECT_EQ(bar->Form().GetText(BarId::DateHin), CString(L"01082030"));
    EXPECT_EQ(bar->Form().GetText(BarId::DateRue), CString(L"15082030"));
    EXPECT_EQ(bar->Form().GetText(BarId::TourOperators), CString(L"Palma"));
    EXPECT_TRUE(bar->GetPendingLookupUrl().IsEmpty());
    EXPECT_EQ(m_app.GetWebStartOptions(), 0x2u);
    int clicks = 0;
    // Counts clicks with this one id and passes over other messages, since the bar may receive
    // more than this test cares about.
    for (const auto& received : m_barMessages.Received())
        clicks += received.message == UM_BARCLICK && received.wParam == 2033 ? 1 : 0;
    EXPECT_EQ(clicks, 1);
}

// The same URL comes twice, once from a web page and once from a second program start. The sender
// given with the message decides whether a question is asked.
TEST_F(MainFrameHandOvers, APageMustBeConfirmedBeforeItStartsTheBookingMask)
{
    const CString url = L"velmora://ttwebmaske_offerId=1&offerTarget=13";
    // Answers No, so any message at the bar afterwards would show that the page's request went
    // through without consent.
    m_frame->SetQuestion([this](UINT question) {
        m_questions.push_back(question);
        return IDNO;
    });
    CString fromPage = url;  // the payload of a sent message lives during the call
    SendMessage(m_frame->GetSafeHwnd(), WM_VRWEBSTART, HANDOVER_FROM_WEB_PAGE, reinterpret_cast<LPARAM>(&fromPage));
    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_CONFIRM_PROTOCOL_START});
    EXPECT_TRUE(m_barMessages.Received().empty());

    m_questions.clear();
    // A posted message is handled later, so its text needs a payload that outlives this statement,
    // unlike the local string of the sent one above.
    ASSERT_TRUE(
        PostMessage(m_frame->GetSafeHwnd(), WM_VRWEBSTART, HANDOVER_FROM_SECOND_INSTANCE, CMessagePayload::Of(url)));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_barMessages.Received().empty(); }, 3s));
    EXPECT_TRUE(m_questions.empty()) << "a second start is the agent's own";
    const auto& received = m_barMessages.Received().back();
    EXPECT_EQ(received.message, UM_CRSEXPORTREQUEST);
    // The number comes from offerTarget=13 in the URL, and the text is everything behind the
    // "ttwebmaske_" prefix.
    EXPECT_EQ(received.wParam, 13u);
    EXPECT_EQ(received.text, CString(L"offerId=1&offerTarget=13"));
}

// The agent of the login fixture, SONNE / jan.meier, logged in.
void LogInFixtureAgent(COfferViewApp& app)
{
    Json::Value answer;
    std::istringstream(
        vel::test::ReadFileBytes(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json")) >>
        answer;
    app.MutableAgent().m_session.ParseLoginJson(answer);
    // The two names are members beside the session, so they are set by hand after the login answer
    // has been read into it.
    app.MutableAgent().m_strAgencyName = L"SONNE";
    app.MutableAgent().m_strUserName = L"jan.meier";
}

// One row of the table below: the situation before the link, the answer given, and the question
// and number of logins that must follow.
struct LinkCase
{
    const char* name;
    bool loggedIn;
    WPARAM sender;
    int answer;
    UINT question;
    // Also serves as the expected number of new tabs, since a search tab follows exactly when the
    // login ran.
    int logins;
};

TEST_F(MainFrameHandOvers, ALinkThatLogsInAnotherAgentAsksOnEveryRoadAndNoChangesNothing)
{
    // "mallory:geheim" of agency FREMD: not the agent who is logged in.
    const CString link = L"velmora://webstart|FREMD|bWFsbG9yeTpnZWhlaW0=|3|x|01082030|15082030|y|Palma|z";
    // The question depends on the sender. A page of the program gets the protocol question, while
    // a second start and the command line get the link question whether or not somebody is logged
    // in.
    const LinkCase cases[] = {
        {"a later start while logged in, No", true, HANDOVER_FROM_SECOND_INSTANCE, IDNO, IDS_CONFIRM_LINK_LOGIN, 0},
        {"a later start while logged in, Yes", true, HANDOVER_FROM_SECOND_INSTANCE, IDYES, IDS_CONFIRM_LINK_LOGIN, 1},
        {"the command line's link, nobody logged in, No", false, HANDOVER_FROM_IDLE_PASS, IDNO, IDS_CONFIRM_LINK_LOGIN,
            0},
        {"the command line's link, nobody logged in, Yes", false, HANDOVER_FROM_IDLE_PASS, IDYES,
            IDS_CONFIRM_LINK_LOGIN, 1},
        {"an own page while logged in, No", true, HANDOVER_FROM_WEB_PAGE, IDNO, IDS_CONFIRM_PROTOCOL_LOGIN, 0},
    };
    for (const LinkCase& test : cases) {
        SCOPED_TRACE(test.name);
        // All rows share one frame, so the agent, the records and the remembered start are set
        // anew each time.
        m_app.MutableAgent().m_session.Reset();
        if (test.loggedIn)
            LogInFixtureAgent(m_app);
        // The replaced login runner leaves the session alone, so this value has to be the same
        // afterwards, after a Yes as well.
        const DWORD kid = m_app.Agent().m_session.GetKid();
        m_questions.clear();
        m_logins = 0;
        // Captures the current row by reference, so it is valid only during this round. The next
        // round installs its own, and TearDown replaces the last one.
        m_frame->SetQuestion([&](UINT question) {
            m_questions.push_back(question);
            return test.answer;
        });
        // What an earlier start left: a refused one keeps it.
        m_app.SetWebStartOptions(WebStartOption::InfoBox);
        m_frame->Bars().GetMainBar()->SetPendingSearch(L"earlier");
        const int workspaces = m_frame->Workspaces().GetWorkspaceCount();

        CString url = link;  // the payload of a sent message lives during the call
        SendMessage(m_frame->GetSafeHwnd(), WM_VRWEBSTART, test.sender, reinterpret_cast<LPARAM>(&url));
        // The new tab may follow through posted messages. Without coming to rest, "nothing
        // changed" might merely mean "not yet".
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest after the answer";
        EXPECT_EQ(m_questions, std::vector<UINT>{test.question});
        EXPECT_EQ(m_logins, test.logins);
        // With a login count of 1 one tab is added; with 0 the number stays as it was.
        EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), workspaces + test.logins) << "the search follows only a Yes";
        EXPECT_EQ(m_app.Agent().m_session.GetKid(), kid);
        // Checked for a No alone, because an accepted link brings its own options and search in
        // place of the earlier ones.
        if (test.answer == IDNO) {
            EXPECT_EQ(m_app.GetWebStartOptions(), WebStartOption::InfoBox);
            EXPECT_EQ(m_frame->Bars().GetMainBar()->GetPendingSearch(), CString(L"earlier"));
        }
        EXPECT_TRUE(m_frame->IsShown());
    }
}

// After a cancelled login with nobody logged in, the frame must report the end once and leave it
// to the callback, without deleting itself while its own handler is still running.
TEST_F(MainFrameHandOvers, ACancelledStartLoginLeavesTheEndToTheApplication)
{
    // Three forms of URL, each of which needs a login first. They take different ways through the
    // frame but have to end alike.
    const std::pair<const char*, CString> starts[] = {
        {"a search start", L"velmora://webstart|SONNE||3|x|01082030|15082030|y|Palma|z"},
        {"an agency login", L"velmora://webstart_agvlogin|SONNE||0"},
        {"a booking start", L"velmora:D|4711||99|tolog=amFuLm1laWVyOlNvbW1lci0yMDI0|653"},
    };
    int ends = 0;
    // Counts the request to end, where the program itself would quit.
    m_frame->HandOvers().SetCancelledLoginEnd([&] { ++ends; });
    m_frame->HandOvers().SetLoginRunner([this](const CString&, const CString&, const CString&, int, DWORD) {
        ++m_logins;
        return IDCANCEL;
    });
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        ends = 0;
        m_logins = 0;
        CString url = start;
        // The message number is derived from the URL itself, so each form goes to the handler
        // meant for it.
        SendMessage(m_frame->GetSafeHwnd(), CProtocolUrl::IdlePassMessage(url), HANDOVER_FROM_IDLE_PASS,
            reinterpret_cast<LPARAM>(&url));
        EXPECT_EQ(m_logins, 1);
        EXPECT_EQ(ends, 1) << "nobody is logged in after the cancel";
        // The handler that ran the login is still on the stack of whoever sent the URL.
        EXPECT_FALSE(m_frame->IsBeingDeleted());
        // Destroy on a frame only enters it in this list, and the deletion follows at the next
        // idle pass. A look at the list therefore finds a deletion that has not happened yet.
        EXPECT_FALSE(wxPendingDelete.Member(m_frame)) << "the frame was handed to the toolkit to delete";
        EXPECT_TRUE(m_frame->IsShown());
    }
}

// The page's call returns true for unreadable JSON too. Whether an export started can thus be seen
// at the bar alone.
TEST_F(MainFrameHandOvers, ServiceCenterHandOverStartsNothingForBadJsonAndExportsAGoodOne)
{
    Json::Value args(Json::arrayValue);
    // The JSON text is the second argument, which is why the later call replaces args[1].
    args.append(0);
    args.append("{not json");
    Json::Value result;
    // The page's call is answered as taken; it only starts nothing.
    ASSERT_TRUE(m_frame->InvokeExternal("PrayerSCHandover", args, result));
    EXPECT_EQ(result, Json::Value(true));
    EXPECT_TRUE(m_barMessages.Received().empty());

    args[1] = "{\"VRExportId\":\"13\",\"port\":\"654\",\"offerId\":\"B1\",\"tourOperator\":\"TUI\"}";
    ASSERT_TRUE(m_frame->InvokeExternal("PrayerSCHandover", args, result));
    EXPECT_EQ(result, Json::Value(true));
    ASSERT_EQ(m_barMessages.Received().size(), 1u);
    // The port keeps its name, while offerId becomes Buchungs_ID and tourOperator becomes
    // veranstalter. VRExportId is not part of the text; it turns up as the bar's export type, 13.
    EXPECT_EQ(m_barMessages.Received()[0].text, CString(L"&port=654&Buchungs_ID=B1&veranstalter=TUI"));
    EXPECT_EQ(m_frame->Bars().GetCurrentBar()->GetExportType(), 13);
    // A name that the frame does not know is refused, in contrast to a known one with bad
    // contents.
    EXPECT_FALSE(m_frame->InvokeExternal("Unknown", args, result));
}

// Sends the same offer twice. The first call opens a tab for the operator, the second has to find
// that tab again, and each of them starts a search.
TEST_F(MainFrameHandOvers, MarketPlaceOfferOpensItsOperatorsTabOnceAndStartsTheSearch)
{
    Json::Value args(Json::arrayValue);
    // The values are chosen for their edge cases: an operator text with a hyphen and a semicolon,
    // a hotel name with letters outside ASCII, and a booking code with a space.
    args.append("{\"search\":{\"Personen\":\"30;30;8\"},\"offer\":{\"TourOperator\":\"ABC-XY;Z\",\"IFF\":12,"
                "\"HotelName\":\"Hôtel Łódź\",\"BookingCode\":\"B 1\"}}");
    Json::Value result;
    ASSERT_TRUE(m_frame->InvokeExternal("NotifySelectedOffer", args, result));
    const int count = m_frame->Workspaces().GetWorkspaceCount();
    const int tab = m_frame->Workspaces().GetCurrentIndex();
    // Of the operator text "ABC-XY;Z" only "ABC" reaches the tab's title.
    EXPECT_EQ(m_frame->Bars().GetTabStrip()->FindTab(L"ABC-Angebot"), tab);
    EXPECT_TRUE(m_frame->Workspaces().GetWorkspace(tab).nFlags & Marketplace);
    // The space in "B 1" is escaped as %20, because the value becomes part of a URL.
    EXPECT_GE(m_frame->GetMarketplaceParams().Find(L"&mp_offer_id=B%201"), 0);
    EXPECT_EQ(m_frame->Bars().GetMainBar()->GetPendingIffFilter(), CString(L"12"));
    EXPECT_EQ(m_frame->Bars().GetMainBar()->GetLastHotelName(), CString(L"Hôtel Łódź"));
    // The persons are given as ages. From "30;30;8" the third entry ends up as the first child's
    // age.
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(tab).searchData.nKinder0, 8);

    // Leaves the operator's tab, so that the second call has to select it again.
    m_frame->Bars().GetTabStrip()->SelectTab(0, false);
    ASSERT_TRUE(m_frame->InvokeExternal("NotifySelectedOffer", args, result));
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), count) << "the operator's tab is selected again";
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), tab);
    // The searches are started by messages to the bar, so the loop has to run until both have
    // arrived.
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            int searches = 0;
            for (const auto& received : m_barMessages.Received())
                searches += received.message == UM_STARTSEARCH ? 1 : 0;
            return searches == 2;
        },
        3s));
}

// A request from the desk application comes as lines of key and value. The first one sets up and
// starts a search, and the second one carries a link and must not search.
TEST_F(MainFrameHandOvers, DeskRequestClicksTheTravelTypeBeforeTheSearchAndALinkShowsAPage)
{
    m_frame->Workspaces().NewCustomerTab(L"Widget", GridWidgets);
    m_frame->Bars().GetTabStrip()->SelectTab(0, false);
    // A precondition: the port has to differ from the requested 653, or the travel-type click
    // would leave nothing to see.
    ASSERT_EQ(m_frame->Bars().GetMainBar()->GetPortText(), CString(L"654"));
    ASSERT_TRUE(PostMessage(m_frame->GetSafeHwnd(), UM_EXTERNALSEARCHREQUEST, 0,
        CMessagePayload::Of(CString(L"PORT=653\nIFF=4711\nHOTELNAME=Sol\nZIELFLUGHAFEN=PMI\n"))));
    COfferDlgBar* bar = m_frame->Bars().GetMainBar();
    // Counts anew from the whole record each time, so the same lambda serves the wait and the
    // final check that the link added no search.
    const auto searches = [this] {
        int count = 0;
        for (const auto& received : m_barMessages.Received())
            count += received.message == UM_STARTSEARCH ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(RunLoopUntil([&] { return searches() == 1; }, 3s));
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), 1) << "the first widget customer tab";
    std::vector<WPARAM> clicks;
    for (const auto& received : m_barMessages.Received()) {
        if (received.message == UM_BARCLICK)
            clicks.push_back(received.wParam);
    }
    // Comparing the whole list fixes the order of the two clicks and rules out further ones.
    EXPECT_EQ(clicks, (std::vector<WPARAM>{2033, 1012}));
    EXPECT_EQ(bar->GetPortText(), CString(L"653"));
    EXPECT_EQ(bar->GetPendingIffFilter(), CString(L"4711"));
    EXPECT_EQ(bar->GetLastHotelName(), CString(L"Sol"));
    EXPECT_EQ(bar->Form().GetText(BarId::HotelName), CString(L"Sol"));

    // Calls the handler directly. The request names a port beside the link, and still the page is
    // shown and no search follows.
    m_frame->HandOvers().ApplyExternalSearchRequest(L"Link=https://desk.test/page\nPORT=655\n");
    const auto& last = m_barMessages.Received().back();
    EXPECT_EQ(last.message, UM_SHOWWEBPAGE);
    EXPECT_EQ(last.wParam, 9u);
    EXPECT_EQ(last.text, CString(L"https://desk.test/page"));
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest after the link";
    EXPECT_EQ(searches(), 1) << "a link starts no search";
}

// The desk's distance list reaches the hotels grid, which shows each hotel's distance.
TEST_F(MainFrameHandOvers, DeskDistancesGoToTheHotelsGrid)
{
    // The frame hands out its grids by a common type, and the distance functions belong to this
    // one, hence the cast and the null check.
    auto* hotels = dynamic_cast<CGridView2*>(m_frame->GetGrid(1));
    ASSERT_NE(hotels, nullptr);
    // The column has to be hidden at first, so that its appearance can be credited to the list.
    EXPECT_FALSE(hotels->IsColumnShown(HotelCol::Distance));
    // Entries are separated by bars, and the hotel from its distance by a semicolon. Hotel 4712
    // therefore has the distance 30, and the comma in 4711's "1,2" belongs to the value.
    m_frame->HandOvers().ApplyExternalSearchRequest(L"DIST=4711;1,2|4712;30\n");
    CString distance;
    hotels->GetDistance(distance, L"4712");
    EXPECT_EQ(distance, CString(L"30"));
    EXPECT_TRUE(hotels->IsColumnShown(HotelCol::Distance));
    // The string still holds "30" from the query above. An empty result thus also shows that an
    // unknown hotel clears it.
    hotels->GetDistance(distance, L"4713");
    EXPECT_TRUE(distance.IsEmpty()) << "a hotel the list does not name";
}

TEST_F(MainFrameHandOvers, ConsultationTabResetUnlinksTheMask)
{
    const int mask = AddWebMask();
    m_frame->Bars().GetTabStrip()->SelectTab(1, false);
    // Links the mask to "Meier" first; the reset has to undo this.
    m_frame->CopyCustomerToBookingMaskTab();
    m_frame->HandOvers().ResetConsultationTab();
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(mask).nTabId, 0);
    CString label;
    m_frame->Bars().GetTabStrip()->GetTabText(label, 1);
    // The name "Meier" has given way to the neutral title of a tab without a customer.
    EXPECT_EQ(label.Trim(), CString(L"Beratung"));
}

// The tab menu's "Kundendaten", chosen by keys, shows the customer a mid-office system handed to
// that tab; a tab without one greys the entry.
TEST_F(MainFrameHandOvers, TheTabMenusCustomerDataShowsTheTabsCustomer)
{
    // The test types real keys through the X server, which needs this tool. Without it the test is
    // skipped and does not fail.
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    AddWebMask();
    m_frame->Bars().GetTabStrip()->SelectTab(1, false);
    CODR_MaskData mask = MaskOf(L"Müller", L"Udo");
    mask.m_customer.m_strStreet = L"Hauptstr. 1";
    mask.m_customer.m_strZipCode = L"44787";
    mask.m_customer.m_strLocation = L"Bochum";
    mask.m_customer.m_strTelephone = L"0234 55501";
    mask.m_customer.m_strEMail = L"udo@example.de";
    mask.m_customer.m_strMobilePhone = L"0171 2223334";
    // Puts the customer into tab 1 without opening the choice dialog. The dialog under test is the
    // other one, which shows the stored customer.
    m_frame->HandOvers().SetCustomerDataRunner(
        [](const CODR_MidOffice&, const CODR_MaskData&, const std::vector<CNewCustomerDataDlg::Choice>&, int& chosen) {
            chosen = 1;  // into "Meier"
            return IDOK;
        });
    m_frame->PostBookingMaskTransfer(mask, MidOf(L"K-9"), {}, CFrameHandOvers::CustomerHandOver);
    ASSERT_TRUE(
        RunLoopUntil([&] { return m_frame->Workspaces().GetWorkspace(1).maskData.m_customer.m_strLastName == L"Müller"; }, 3s));
    CTabDlgBar& strip = *m_frame->Bars().GetTabStrip();

    // The mask tab holds no customer: its entry is greyed.
    m_frame->Workspaces().SelectTab(2);
    // Each call builds a fresh menu for the selected tab, so the state has to be asked for again
    // after every change of tab.
    EXPECT_FALSE(strip.CreateTabMenu()->IsEnabled(CTabDlgBar::MenuCustomerData));
    m_frame->Workspaces().SelectTab(1);
    // This copy is not shown. It serves to work out how many Down keys lead to the entry in the
    // menu that the Menu key opens later.
    const std::unique_ptr<wxMenu> menu = strip.CreateTabMenu();
    ASSERT_TRUE(menu->IsEnabled(CTabDlgBar::MenuCustomerData));
    EXPECT_EQ(menu->GetLabelText(CTabDlgBar::MenuCustomerData), wxS("Kundendaten"));
    std::vector<std::string> keys = {"Menu"};
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        // The Down key passes over separators and greyed entries, so they must not be counted. If
        // the wanted entry were the third enabled one, the keys would be Menu, three times Down,
        // and Return.
        if (item->IsSeparator() || !item->IsEnabled())
            continue;
        keys.push_back("Down");
        if (item->GetId() == CTabDlgBar::MenuCustomerData)
            break;
    }
    keys.push_back("Return");

    // What the dialog shows, read while it is open; the agent then confirms it with Enter. The
    // timer also runs in the menu's and the dialog's own loops: it tells the typing thread when
    // the program has handled a key, when the menu is up and when the dialog has the keyboard.
    struct Seen
    {
        wxString title, group, sheet;
        // Starts as true, so a dialog that was never read cannot pass the check for missing
        // choices.
        bool withChoices = true;
    } seen;
    // A plain bool is enough, as the timer and the waiting loop run on the same thread. The values
    // below are atomic because the typing thread uses them too.
    bool open = false;
    std::atomic<std::size_t> typed{0};
    std::atomic<std::size_t> handled{0};
    std::atomic<bool> menuShown{false};
    std::atomic<bool> dialogFocused{false};
    wxTimer reader;
    reader.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Marks the typed keys as handled once the program has caught up with the X server. The
        // typing thread waits for this before it sends the next key.
        if (handled < typed && vel::test::CaughtUpWithX())
            handled = typed.load();
        menuShown = vel::test::PopupMenuShown();
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CShowCustomerDataDlg*>(window);
            if (dialog == nullptr || !dialog->IsShown())
                continue;
            // Renewed on every tick and ahead of the check for a first sighting, because a dialog
            // usually gets the keyboard some time after it appears.
            dialogFocused = vel::test::HasTopLevelFocus(*dialog) && vel::test::CaughtUpWithX();
            if (open)
                continue;
            // From here on the contents are not read again; later ticks only follow the focus.
            open = true;
            seen.title = dialog->GetTitle();
            seen.group = dialog->FindWindow(CShowCustomerDataDlg::IDC_CUSTOMER_GROUP)->GetLabel();
            seen.sheet = dynamic_cast<wxHtmlWindow*>(dialog->FindWindow(CShowCustomerDataDlg::IDC_CUSTOMER))->ToText();
            seen.withChoices = dialog->FindWindow(CNewCustomerDataDlg::IDC_FIRST_CHOICE) != nullptr;
            vel::test::Screenshot("customer-data-from-tab-menu");
        }
    });
    m_frame->SetTitle("customer data");
    m_frame->Raise();
    // The tool sends its keys to the window that has the keyboard, so the frame must hold the
    // focus before the first one is typed.
    ASSERT_TRUE(vel::test::FocusTopLevel(*m_frame)) << "the frame did not get the keyboard";
    strip.GetTabControl()->SetFocus();
    ASSERT_TRUE(vel::test::RunLoopUntilInputHandled()) << "the tab strip did not take the focus";
    reader.Start(20);
    std::atomic<bool> done{false};
    // The keys have to come from another thread, since the menu and the dialog keep the main
    // thread in their own loops until they are closed.
    std::thread agent([&] {
        // Gives up after a deadline and returns the last state, so a key that goes astray leads to
        // a failed check and not to a test that hangs.
        const auto waitFor = [](const std::function<bool()>& seen) {
            const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(10s);
            while (!seen() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(5ms);
            return seen();
        };
        for (const std::string& key : keys) {
            vel::test::RunTool("xdotool", {"key", "--clearmodifiers", key});
            // Raised only after the tool has finished, so the timer cannot report a key as handled
            // before it was sent.
            ++typed;
            waitFor([&] { return handled >= typed; });
            // The menu takes the keys only once it is on the screen with its grab.
            if (vel::test::OpensAMenu(key))
                waitFor([&] { return menuShown.load(); });
        }
        // Waits for a visible window with exactly this title. The frame got a different title
        // above, so it cannot be mistaken for the dialog.
        vel::test::ChildProcess search("xdotool",
            {.arguments = {"search", "--sync", "--onlyvisible", "--name", "^Kundendaten$"}, .captureStdout = true});
        const std::optional<std::string> window = search.ReadStdoutLine(10s);
        search.Wait(1s);
        if (window) {
            vel::test::RunTool("xdotool", {"windowfocus", "--sync", *window});
            // Return is sent only when the dialog has the keyboard; otherwise it might reach the
            // frame.
            if (waitFor([&] { return dialogFocused.load(); }))
                vel::test::RunTool("xdotool", {"key", "Return"});
        }
        done = true;
    });
    RunLoopUntil([&] { return done.load() && open; }, 25s);
    // The thread works on local variables of this test, so it has to end before any ASSERT below
    // can leave the function.
    agent.join();
    RunLoopUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows) {
                if (dynamic_cast<CShowCustomerDataDlg*>(window) != nullptr && window->IsShown())
                    return false;
            }
            return true;
        },
        3s);
    // The timer's handler refers to locals as well and is stopped once the dialog has gone.
    reader.Stop();
    ASSERT_TRUE(open) << "the dialog did not open";
    EXPECT_EQ(seen.title, wxS("Kundendaten"));
    EXPECT_EQ(seen.group, wxS("Kundendaten:"));
    for (const char* part : {"Udo Müller", "Hauptstr. 1", "44787 Bochum", "Tel:", "0234 55501",
             "Mobil:", "0171 2223334", "E-Mail:", "udo@example.de"})
        EXPECT_NE(seen.sheet.find(wxString::FromUTF8(part)), wxString::npos) << part << " in " << seen.sheet;
    EXPECT_FALSE(seen.withChoices) << "the customer stays in its tab: nothing to choose";
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(1).maskData.m_customer.m_strLastName, CString(L"Müller")) << "OK moves nothing";
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), 3);
}

// Runs without the fixture and its frame, so it sets up the strings itself. It covers the sheet's
// text and then the choice by keys, once confirmed and once cancelled.
TEST(NewCustomerDataDlgTest, ShowsTheCustomerAndIsDrivenByTheKeyboard)
{
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::German);
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    CODR_MaskData mask = MaskOf(L"Roth", L"Udo");
    mask.m_customer.m_strStreet = L"Hauptstr. 1";
    mask.m_customer.m_strZipCode = L"44787";
    mask.m_customer.m_strLocation = L"Bochum";
    // The values are the ones the hand-over understands: -1 for the mask alone, -2 for a new tab,
    // and 3 as the index of an existing tab.
    const std::vector<CNewCustomerDataDlg::Choice> choices = {{L"Nur in die Buchungsmaske übertragen.", -1},
        {L"Neuen Beratungstab (Roth, Udo) erstellen.", -2}, {L"Beratung", 3}};
    const std::string sheet = CNewCustomerDataDlg::CustomerRtf(mask);
    // Checks the raw RTF: the name is bold and set as first name before last name, followed by the
    // street and then by postcode and town on one line.
    EXPECT_NE(sheet.find("\\b\\f0\\fs18 Udo Roth\\b0\\line Hauptstr. 1\\line 44787 Bochum\\par"), std::string::npos)
        << sheet;

    CString title;
    // The caption comes from the string table, so the window search below follows the text that
    // the dialog really uses.
    LoadAppString(title, IDS_CUSTOMER_DATA_CAPTION);
    // The keys go to the dialog once it has the keyboard: a timer, which runs in the dialog's
    // loop, says when GTK has it.
    const auto drive = [&title](const std::atomic<bool>& focused, std::vector<std::string> keys) {
        // The keys are copied into the thread, while the title and the focus flag are referred to.
        // Both must therefore outlive it, which the join in each block below ensures.
        return std::thread([&title, &focused, keys] {
            vel::test::ChildProcess search("xdotool",
                {.arguments = {"search", "--sync", "--onlyvisible", "--name", "^" + WideToUtf8(title.Std()) + "$"},
                    .captureStdout = true});
            const std::optional<std::string> window = search.ReadStdoutLine(20s);
            search.Wait(1s);
            // Without a window, or without the focus, no key is typed, so that none lands in a
            // foreign window.
            if (!window)
                return;
            vel::test::RunTool("xdotool", {"windowfocus", "--sync", *window});
            if (!vel::test::PollUntil([&focused] { return focused.load(); }, 10s))
                return;
            vel::test::Screenshot("customer-data-dialog");
            for (const std::string& key : keys)
                vel::test::RunTool("xdotool", {"key", key});
        });
    };
    const auto watchFocus = [](wxTimer& timer, wxWindow& dialog, std::atomic<bool>& focused) {
        // Asks for three things at once: the dialog is shown, it has the focus, and the program
        // has caught up with the X server. A key sent earlier could be lost.
        timer.Bind(wxEVT_TIMER, [&dialog, &focused](wxTimerEvent&) {
            focused = dialog.IsShown() && vel::test::HasTopLevelFocus(dialog) && vel::test::CaughtUpWithX();
        });
        timer.Start(20);
    };
    {
        CNewCustomerDataDlg dialog(nullptr, MidOf(L"K-9"), mask, choices);
        std::atomic<bool> focused{false};
        wxTimer watch;
        watchFocus(watch, dialog, focused);
        // Timer and thread have to be started before DoModal, which does not return until the
        // dialog is closed.
        std::thread typist = drive(focused, {"Down", "Return"});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        watch.Stop();
        // Joined before the block ends, as the thread still refers to the focus flag declared
        // here.
        typist.join();
        // The first choice, -1, is preselected. One Down moves to the second, and Return confirms
        // it as -2.
        EXPECT_EQ(dialog.m_nChoice, -2);
    }
    {
        // A new dialog with its own flag and timer, so nothing of the first round's choice or
        // focus carries over.
        CNewCustomerDataDlg dialog(nullptr, MidOf(L"K-9"), mask, choices);
        std::atomic<bool> focused{false};
        wxTimer watch;
        watchFocus(watch, dialog, focused);
        std::thread typist = drive(focused, {"Escape"});
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        watch.Stop();
        typist.join();
        // Escape changes no choice, so the preselected first one is still there. The caller has to
        // go by the result IDCANCEL and not by this value.
        EXPECT_EQ(dialog.m_nChoice, -1);
    }
}

}  // namespace
