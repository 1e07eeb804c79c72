// The booking-request page of the search bar: a page's offer description opens the bar's
// booking-request frame (made once, then reused) on the request URL, and the test server's
// vacancy page, shown in that frame, sends its commands back to the bar.
#include "search/ui/OfferFollowUps.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/ui/MainBarTemplates.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/PageCommandDispatcher.h"
#include "server/BookingPages.h"
#include "server/TestServer.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/gui/LoopWaits.h"
#include "support/TempHome.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// Stands in for the bar's offers grid and keeps row updates only, each as one string "key|data",
// so that a test can compare the offer and its data in a single value.
class COffersGrid : public ISearchResultGrid
{
public:
    void SetData(const CString&, const CString&) override { }
    void ClearGrid() override { }
    void UpdateOfferRow(const CString& key, const CString& data) override { rowUpdates.push_back(key + L"|" + data); }
    std::vector<CString> rowUpdates;
};

// The bar's surroundings without a main window. Kind 2 yields the recording grid and other kinds
// yield null; the remaining notifications are dropped.
class CBarFrame : public ISearchBarFrame
{
public:
    ISearchResultGrid* GetResultGrid(int kind) override { return kind == 2 ? &offers : nullptr; }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    COffersGrid offers;
};

// Looks the address up in the URL directory instead of spelling it out, so the expected URLs do
// not depend on the configured host.
CString BookingRequestBase()
{
    CString url;
    CUrlDirectory::Instance().GetUrl(20, url, {}, {});
    return url;
}

// Builds a real bar in a plain window. Strings, profile, session and message box hook are set
// before the bar is created, and the bar gets its frame before it is shown.
class BookingRequestPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // The folder has to exist before the profile file can be created in it.
        fs::create_directories(m_home.Home());
        CProfile::OpenFile(m_home.Home() / "profile.sqlite");
        Json::Value answer;
        std::ifstream in(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json");
        in >> answer;
        // The session takes its values from a stored login answer; the first test reads the user
        // id part of its expected URL back from this session.
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
        m_app.MutableAgent().m_strUserName = L"jan.meier";
        m_app.MutableAgent().m_nSubAgencyId = 12;
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        // Message texts are collected instead of shown, since a modal box would hold up the test.
        // The function keeps a pointer to this fixture.
        CPageCommandDispatcher::SetMessageBox([this](const CString& text) { m_messages.push_back(text); });
        m_window = new wxFrame(nullptr, wxID_ANY, wxS("Suchmaske"), wxPoint(0, 0), wxSize(1280, 300));
        m_bar = new COfferDlgBar(m_window, m_app.SearchContext(), kMainBarWideTemplate);
        m_barMessages.Watch(m_bar);
        m_bar->SetFrame(&m_frame);
        m_bar->SetSize(wxRect(wxPoint(0, 0), wxSize(1280, MainBarTemplateHeight())));
        m_window->Show();
    }
    void TearDown() override
    {
        // The hook refers to this fixture and must not outlive it.
        CPageCommandDispatcher::SetMessageBox(nullptr);
        m_bar->Destroy();
        m_window->Destroy();
        // wxWidgets puts off deleting a top-level window until idle time. Running that step here
        // removes the window while the members that the bar was given still exist.
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    void External(const CString& text)
    {
        // Only the address of the text travels in the message. That holds because SendMessage
        // returns after the handler has run, so the caller's string is still alive, and tests can
        // look at the result at once.
        SendMessage(m_bar->GetSafeHwnd(), UM_EXTERNALMSG, 0, reinterpret_cast<LPARAM>(&text));
    }
    // Picks the title commands with wParam 2, the command context given to the vacancy page's
    // frame, and keeps their order of arrival, so the first and the last can be checked.
    std::vector<CString> TitleCommands() const
    {
        std::vector<CString> found;
        for (const auto& received : m_barMessages.Received())
            if (received.message == UM_TITLECOMMAND && received.wParam == 2)
                found.push_back(received.text);
        return found;
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    CBarFrame m_frame;
    wxFrame* m_window = nullptr;
    COfferDlgBar* m_bar = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    std::vector<CString> m_messages;
};

TEST_F(BookingRequestPageTest, OfferOpensTheFrameOnTheRequestUrlAndReusesIt)
{
    // The values need escaping in the URL: "25;25;" becomes 25%3B25%3B, the space in "AG 1" %20,
    // the "&" in "A&B" %26, and "ó" its two UTF-8 bytes %C3%B3. The date given here does not
    // appear in the request URL.
    External(LR"({"port":"654","country":"DE","travelers":"25;25;","sid":"S1","agent":"AG 1",)"
             LR"("offerid":"4711","touroperator":"A&B","destination":"Kraków","termin":1780000000})");
    CMyFrame* frame = m_bar->BookingRequestFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetKind(), 3);
    EXPECT_TRUE(frame->IsTransferEnabled());
    EXPECT_EQ(frame->GetTitle(), wxS("Buchungsanfrage"));
    EXPECT_TRUE(m_messages.empty());
    const CString url = frame->GetView()->GetUrl();
    EXPECT_EQ(url.Std(),
        (BookingRequestBase() +
            L"?port=654&country=DE&personen=25%3B25%3B&velmora=1&agent=AG%201&veranstalter=A%26B"
            L"&OfferDestination=Krak%C3%B3w&SID=S1&Buchungs_ID=4711&KID=556677&benutzer=jan.meier&nichtbuchen=1"
            L"&VERSION=5.5.9.1937&subagent=12" +
            CString(m_app.Agent().m_session.GetUserIdParam()) + L"&XMLModus=")
            .Std());

    // With "wait_for_html_loaded" the page enables the hand-over button itself.
    m_app.MutableSwitches().m_dwSwitches2 |= Switch1::WaitForHtmlLoaded;
    // A size of its own makes the reuse visible: it must still be 640 by 480 after the second
    // offer.
    frame->SetSize(wxRect(30, 30, 640, 480));
    External(LR"({"port":"653","offerid":"4712"})");
    EXPECT_FALSE(frame->IsTransferEnabled());
    EXPECT_EQ(m_bar->BookingRequestFrame(), frame);
    // Fields missing from the second offer come out empty, with their names kept; nothing of the
    // first offer, such as DE or 25;25;, is carried over.
    EXPECT_NE(frame->GetView()->GetUrl().Find(L"?port=653&country=&personen=&velmora=1"), -1);
    EXPECT_NE(frame->GetView()->GetUrl().Find(L"&Buchungs_ID=4712&"), -1);
    EXPECT_EQ(frame->GetSize(), wxSize(640, 480));
}

TEST_F(BookingRequestPageTest, OfferParametersCarryTheDatesAsNumbers)
{
    SBookingPageOffer offer;
    ASSERT_TRUE(COfferFollowUps::ReadOffer(LR"({"offerid":"B1","touroperator":"XYZ","termin":0})", offer));
    // A date that is missing is written as 0, just like one given as 0, and an empty destination
    // keeps its parameter name.
    EXPECT_EQ(COfferFollowUps::OfferParams(offer),
        CString(L"&Buchungs_ID=B1&veranstalter=XYZ&OfferDestination=&termin=0&ruecktermin=0"));
    ASSERT_TRUE(COfferFollowUps::ReadOffer(LR"({"termin":1780000000,"ruecktermin":"x"})", offer));
    // Text in place of a number also counts as 0, without making the read fail.
    EXPECT_NE(COfferFollowUps::OfferParams(offer).Find(L"&termin=1780000000&ruecktermin=0"), -1);
    // Numbers beyond 64 bits count as none.
    ASSERT_TRUE(COfferFollowUps::ReadOffer(LR"({"termin":18446744073709551615,"ruecktermin":1e19})", offer));
    // Both values lie above the largest signed 64-bit number, about 9.22e18, though an unsigned
    // one could still hold them: the first is 2^64 - 1. They become 0 rather than wrapping or
    // being cut off.
    EXPECT_NE(COfferFollowUps::OfferParams(offer).Find(L"&termin=0&ruecktermin=0"), -1);
}

TEST_F(BookingRequestPageTest, TextThatIsNoJsonLeavesTheFrameEmptyButShown)
{
    External(L"kein JSON");
    // Comparing the whole list also proves that there was exactly one message.
    ASSERT_EQ(m_messages, (std::vector<CString>{L"Die URL ist leer!"}));
    CMyFrame* frame = m_bar->BookingRequestFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(frame->GetView()->GetUrl().IsEmpty());
}

// The server's vacancy page in the bar's booking-request frame (command context 2).
class VacancyPageInTheFrame : public BookingRequestPageTest
{
protected:
    void SetUp() override
    {
        BookingRequestPageTest::SetUp();
        RegisterBookingPagesEndpoints(m_server);
        m_server.Start();
        m_page = new CMyFrame(3, m_bar->GetSafeHwnd(), wxS("Buchungsanfrage"), wxRect(60, 60, 700, 500));
        // The accessor returns a reference to the bar's own pointer, so this assignment makes the
        // bar treat the test's frame as its booking-request frame and reuse it.
        m_bar->BookingRequestFrame() = m_page;
        // Lets the frame clear the bar's pointer when it ends, which is what the close test waits
        // for.
        m_page->SetOwnerReference(&m_bar->BookingRequestFrame());
        // The 2 comes back as the wParam that TitleCommands filters on.
        m_page->SetCommandTarget(m_bar->GetSafeHwnd(), 2);
        m_page->Show();
        m_page->GetView()->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            m_loaded = FromWx(event.GetURL());
            // Passes the event on, so that other handlers of the view still get it.
            event.Skip();
        });
    }

    // Page functions are called once the page is in, never from inside the waiting loop's check
    // (a call runs a loop of its own). The view's first blank page may finish loading after the
    // navigation began.
    bool OpenOffer(const std::string& offerId)
    {
        m_pageUrl =
            CString(Utf8ToWide(m_server.BaseUrl() + "/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=" + offerId +
                "&port=654&veranstalter=XYZ&OfferDestination=PMI&SID=S1&termin=1780000000"));
        m_page->GetView()->Navigate(m_pageUrl, m_app.Agent().m_strBasicAuthHeader);
        // Both conditions are needed: the load event must have named this page, and the view must
        // now stand on it.
        return RunLoopUntil(
            [this] { return m_loaded == m_pageUrl && m_page->GetView()->GetLocationUrl() == m_pageUrl; }, 20s);
    }

    // Destroyed only after the inherited TearDown, so the server still answers while the windows
    // go.
    CTestServer m_server;
    // Not reset when the frame ends; the bar's pointer tells whether it is still there.
    CMyFrame* m_page = nullptr;
    CString m_loaded;
    CString m_pageUrl;
};

TEST_F(VacancyPageInTheFrame, ComparisonUpdatesTheGridAndCloseEndsTheFrame)
{
    m_bar->SetComparisonGrid(&m_frame.offers);
    ASSERT_TRUE(OpenOffer("4711"));
    ASSERT_TRUE(m_page->GetView()->CallJSVoidFunction(L"KLVMQuerVergleich", L"D1"));
    ASSERT_TRUE(RunLoopUntil([this] { return !TitleCommands().empty(); }, 5s));
    // 4711 is the offer id from the page's URL, D1 the argument of the call, and 800:600 the size
    // the page asks for.
    EXPECT_EQ(TitleCommands()[0], CString(L"KLVM_QUERVERGLEICH#4711#D1#x#x#800:600"));
    EXPECT_EQ(m_frame.offers.rowUpdates, (std::vector<CString>{L"4711|D1"}));
    // The frame adds 5 to each side of the requested size, 800 to 805 and 600 to 605, and then the
    // height of the transfer bar.
    EXPECT_EQ(m_page->GetClientSize(), wxSize(805, 605 + m_page->BarHeight())) << "the page and the transfer bar";
    vel::test::LetWebKitPaintForPicture(400ms);
    vel::test::Screenshot("booking-request-vacancy-page");

    // The page may still wait for the program's answer to its last call (the price it just
    // reported); a script sent meanwhile is not run, so the close is tried until the page listens.
    ASSERT_TRUE(
        RunLoopUntil([&] { return m_page->GetView()->CallJSVoidFunction(L"KLVMVakanzClose", L"") != FALSE; }, 10s));
    EXPECT_TRUE(RunLoopUntil([this] { return m_bar->BookingRequestFrame() == nullptr; }, 5s));
    // Other commands may have arrived before, so only the last one is compared.
    EXPECT_EQ(TitleCommands().back(), CString(L"KLVM_VAKANZ_CLOSE"));
}

TEST_F(VacancyPageInTheFrame, PageAsksForABookingRequestInTheSameFrame)
{
    ASSERT_TRUE(OpenOffer("4712"));
    ASSERT_TRUE(m_page->GetView()->CallJSVoidFunction(L"KLVMBookingRequest", L""));
    CMyFrame* page = m_page;
    // The leading "&" matters: the vacancy page's own URL has the id straight after "?", so this
    // text is found only once the view has moved on to the request URL.
    ASSERT_TRUE(RunLoopUntil([page] { return page->GetView()->GetUrl().Find(L"&Buchungs_ID=4712&") != -1; }, 5s));
    EXPECT_EQ(m_bar->BookingRequestFrame(), m_page);
    const CString url = m_page->GetView()->GetUrl();
    // Position 0 means that the URL begins with the request address, followed by the port taken
    // over from the vacancy page.
    EXPECT_EQ(url.Find(BookingRequestBase() + L"?port=654&"), 0) << WideToUtf8(url.Std());
    EXPECT_NE(url.Find(L"&veranstalter=XYZ&OfferDestination=PMI&SID=S1&"), -1);
}

}  // namespace
