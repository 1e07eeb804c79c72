// The booking-request page of an offer and the bar's other pop-up pages and hand-overs: the
// frame the bar opens (address, context, visibility by market), the reservation-system shortcut
// of a mask tour operator, the refused persons, and the page's window.external reporting the
// vacancy status and its size through the frame to the bar and on to the offers grid; against
// real pages of an in-process test server.
#include "search/ui/OfferDlgBarBase.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/settings.h>
#include <wx/webview.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "application/SearchContext.h"
#include "grids/OfferHandOver.h"
#include "net/JsonText.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/MessageTarget.h"
#include "platform/WindowMessages.h"
#include "search/ui/BarOfferDialogs.h"
#include "server/BridgePages.h"
#include "server/TestServer.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/ChildProcess.h"
#include "support/gui/XTools.h"
#include "support/gui/LoopWaits.h"
#include "shell/PopupPlacement.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// The bar under test with a canned parameter text, so that a test decides what the offer pages and
// hand-overs get and can see which kinds were asked for.
class CBookingBar : public COfferDlgBarBase
{
public:
    CBookingBar(wxWindow* parent, ISearchContext& context)
        : COfferDlgBarBase(parent, context, 352)
    { }
    // The same text answers each kind, and the other two arguments are ignored. The recorded kind
    // lets a test prove that opening one page asks exactly once, with -1.
    CString GetParams(int kind, int, const CString&) override
    {
        askedKinds.push_back(kind);
        return params;
    }
    // Delivers synchronously, so the handler's result can be checked at once and the address of a
    // local may travel in wParam or lParam. OpenVacancy posts instead and has to run the loop.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessage(GetSafeHwnd(), message, wParam, lParam);
    }

    // Goes into the page address as it stands, with its semicolons and the bar character
    // unescaped. A test that sets "-1" here makes the bar refuse the offer.
    CString params = L"&personen=25;25;&velmora=1&agent=|";
    std::vector<int> askedKinds;
};

// The offers grid as the bar reaches it: what the booking page reported.
struct CStatusGrid : ISearchResultGrid
{
    void SetData(const CString&, const CString&) override { }
    void ClearGrid() override { }
    // Appends rather than overwrites, so a report that arrives twice shows up in the size of the
    // list.
    void SetOfferStatus(const CString& offerId, const CString& status) override
    {
        statuses.emplace_back(offerId, status);
    }
    // Offer id and status text in order of arrival. The status text is the status, an underscore
    // and the unit prices, as in "0_500;450"; without prices it ends at the underscore.
    std::vector<std::pair<CString, CString>> statuses;
};

// The bar's way out to the main window, reduced to a recorder: what the bar reports or asks for
// lands in the lists below, and the calls these tests don't look at do nothing.
class CBookingMainFrame : public ISearchBarFrame
{
public:
    // A grid exists for kind 2 alone. A bar that asked for another kind would get null, and the
    // status reports would not reach the list.
    ISearchResultGrid* GetResultGrid(int kind) override { return kind == 2 ? &grid : nullptr; }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    BOOL IsMarketplaceWorkspace() override { return marketplace; }
    CPopupPlacement* GetPopupPlacement(EPopupPlacement which) override
    {
        return which == EPopupPlacement::Vacancy ? &vacancy : nullptr;
    }
    void CopyCustomerToBookingMaskTab() override { calls.push_back("copy customer"); }
    bool ShowBookingMask(BOOL) override
    {
        // Recorded so that a direct call shows: the hand-over test expects "copy customer" as the
        // single entry, because there the mask has to be asked for through the main window's
        // command.
        calls.push_back("booking mask");
        return true;
    }
    void NotifyAvailabilityChecked(DWORD flags, const CString& text) override { checks.emplace_back(flags, text); }

    CStatusGrid grid;
    // Switches the vacancy source that the bar stores from 1 to 2.
    BOOL marketplace = FALSE;
    CPopupPlacement vacancy{L"vacancy_pos", SIZE{586, 550}, SIZE{240, 180}};
    std::vector<std::string> calls;
    std::vector<std::pair<DWORD, CString>> checks;
};

// Takes the place of the bar's modal dialogs. Of the four, the kill rules keep their parameter
// text for the test to compare.
struct CKillRuleDialogs : IBarOfferDialogs
{
    int RunServiceCenterTransfer(COfferDlgBarBase&) override { return 1; }
    void RunPriceComparison(COfferDlgBarBase&, const SComparisonRequest&) override { }
    void RunProductComparison(COfferDlgBarBase&, const SComparisonRequest&) override { }
    void RunKillRules(COfferDlgBarBase&, const CString& params) override { killRules.push_back(params); }
    std::vector<CString> killRules;
};

std::string Utf8(const CString& text)
{
    return WideToUtf8(text.Std());
}

// Goes through a C string, so the text would end at an embedded zero character.
CString Wide(const std::string& text)
{
    return CString(Utf8ToWide(text).c_str());
}

// Looks the address up for the German market, which is the one SetUp logs in to; the French test
// makes its own lookup.
CString Endpoint(int id)
{
    CString url;
    CUrlDirectory::Instance().GetUrl(id, url, L"DE", L"");
    return url;
}

// Each test gets its own page server, a logged-in German agent and a bar wired to the recording
// main frame. A test opens the booking page with OpenVacancy, lets a page of the server act in it
// and then reads the recorders.
class BookingPage : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        // The bridge pages are registered before the server starts, so they are there for the
        // first request.
        RegisterBridgePagesEndpoints(m_server);
        m_server.Start();
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        // The space and the ampersand are there to be escaped: the address must show Anna+%26+Co,
        // otherwise the name would be split into two parameters.
        m_app.MutableAgent().m_strUserName = L"Anna & Co";
        m_bar = new CBookingBar(m_frame, m_app.SearchContext());
        m_barMessages.Watch(m_bar);
        m_bar->SetFrame(&m_mainFrame);
        // Collects the message ids in place of a box, which would wait for somebody to close it.
        m_bar->SetMessageBox([this](UINT id) { m_messages.push_back(id); });
        m_bar->SetPort(654);
        // Becomes H+47%2611 in an address, again to prove the escaping.
        m_bar->State().strSelectedHotel = L"H 47&11";
        m_frame->Show();
    }
    void TearDown() override
    {
        // The kill rule test registers a local object that has already ended here, so the pointer
        // is cleared before the closing popups and the loop can run any code of the bar.
        m_app.SearchContext().SetOfferDialogs(nullptr);
        m_bar->ClosePopups(0);
        EXPECT_TRUE(vel::test::RunLoopUntilIdle()) << "the bar did not come to rest";
        // wxWidgets deletes closed top-level windows later from the loop. The fixture's members,
        // among them the server and the main frame, are destroyed after TearDown, so the popups
        // have to be gone first.
        EXPECT_TRUE(vel::test::RunLoopUntilHolds([] { return wxPendingDelete.IsEmpty(); }, 10s))
            << "the closed popups were not deleted";
    }

    SOfferHandOver HandOver(const CString& tourOperator = L"FTI") const
    {
        SOfferHandOver handOver;
        handOver.tourOperator = tourOperator;
        handOver.hotelCode = L"PMI12";
        handOver.offer = CSelectedOffer(L"4002", tourOperator, L"PMI", 1780308000, nullptr);
        // Derived from the offer itself, so a test can compare what a frame or an export holds
        // with a freshly built hand-over.
        handOver.bookingParams = handOver.offer.GetBookingParams();
        return handOver;
    }
    // The offers grid's double click: the hand-over is posted and the bar takes it later.
    CMyFrame* OpenVacancy(const CString& tourOperator = L"FTI")
    {
        // The recorder keeps the messages of earlier offers. With one already received, the wait
        // has to last until there are two; a plain check for "not empty" would end at once on the
        // second call.
        const std::size_t before = Received(UM_OPENVACANCY).size();
        // The hand-over is a temporary that ends with this statement, while the message is handled
        // later in the loop. It therefore travels as a payload and not as a bare address like the
        // locals given to Send.
        PostMessage(m_bar->GetSafeHwnd(), UM_OPENVACANCY, 0, CMessagePayload::Of(HandOver(tourOperator)));
        RunLoopUntil([&] { return Received(UM_OPENVACANCY).size() > before; }, 2s);
        // Null if the bar refused the offer, so callers check the result before they use it.
        return m_bar->BookingRequestFrame();
    }
    // Shows a page of the test server in the frame and waits until it has loaded.
    void ShowPage(CMyFrame& frame, const std::string& path)
    {
        // The path has to start with a slash, as it is appended to the server's base address. The
        // wait compares addresses, so showing the address that is already loaded may end it at
        // once. A failed ASSERT here leaves this helper but not the calling test.
        const CString url = Wide(m_server.BaseUrl() + path);
        frame.Navigate(url);
        ASSERT_TRUE(RunLoopUntil([&] { return frame.GetView()->GetLocationUrl() == url; }, 10s));
    }
    // Shows a page of ExternalCall and runs the loop until its call has returned (the page writes
    // that into its title) and what the call queued has been handled.
    void ShowPageUntilItsCallReturned(CMyFrame& frame, const std::string& path)
    {
        // Binds once for each view: a second call on the same frame must not add another handler,
        // while a new frame brings a new view that has none yet.
        if (m_titledView != frame.GetView()) {
            m_titledView = frame.GetView();
            m_titledView->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, [this](wxWebViewEvent& event) {
                m_pageTitle = event.GetString().utf8_string();
                // Without Skip the event would end here, and handlers bound earlier would miss the
                // titles, which also carry the pages' commands.
                event.Skip();
            });
        }
        // Otherwise the "SENT:" of the previous page would satisfy the wait below before the new
        // page has loaded.
        m_pageTitle.clear();
        ShowPage(frame, path);
        // rfind with position 0 tests for a prefix. Either outcome ends the wait, so this shows
        // that the call returned, not that it succeeded.
        ASSERT_TRUE(RunLoopUntil(
            [&] { return m_pageTitle.rfind("SENT:", 0) == 0 || m_pageTitle.rfind("THREW:", 0) == 0; }, 10s))
            << "the page's call did not return: " << m_pageTitle;
        // Tests that expect no effect depend on this: an empty list proves something only after
        // the queued messages have been handled.
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest after the page's call";
    }
    // A bridge page that calls window.external.<method>(7, text) when it has loaded.
    std::string ExternalCall(const std::string& method, const std::string& text) const
    {
        // The text is percent-encoded because JSON quotes, braces and ampersands would break the
        // query. The method name goes in unescaped and has to be a plain identifier.
        return "/bridge/external?method=" + method + "&text=" + httplib::detail::encode_query_param(text);
    }
    void WriteVrIni(const std::string& text)
    {
        const fs::path folder = m_home.DataHome() / "Korvell" / "Velmora";
        fs::create_directories(folder);
        // Replaces the whole file. The stream is a temporary, so the text is written out and the
        // file closed when the statement ends.
        std::ofstream(folder / "vr.ini") << text;
    }
    std::string ApplicationLog() const
    {
        // A log that does not exist yet gives an empty text.
        std::ifstream file(m_home.DataHome() / "Korvell" / "Velmora" / "Application.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A copy in order of arrival, so the result stays valid while the loop runs on and more
    // messages come in.
    std::vector<vel::test::CBarMessageRecorder::SReceived> Received(UINT message) const
    {
        std::vector<vel::test::CBarMessageRecorder::SReceived> found;
        for (const auto& item : m_barMessages.Received())
            if (item.message == message)
                found.push_back(item);
        return found;
    }

    CTestServer m_server;
    CBookingMainFrame m_mainFrame;
    CBookingBar* m_bar = nullptr;
    // The view whose title changes are already bound; null until a test first waits for a page's
    // call.
    CKLHtmlView* m_titledView = nullptr;
    std::string m_pageTitle;
    vel::test::CBarMessageRecorder m_barMessages;
    std::vector<UINT> m_messages;
};

TEST_F(BookingPage, ADoubleClickedOfferOpensItsBookingPageWithContext2)
{
    // Has to be written before the page opens, because the two values become XMLModus and
    // XmlTarget at the head of its address.
    WriteVrIni("xml_modus=SAIR\nxml_target=qa\n");
    CMyFrame* frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetKind(), 3);
    EXPECT_EQ(frame->GetCommandContext(), 2);
    EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("Buchungsanfrage"));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetXmlModusKind(), CMyFrame::XmlModusSair);
    EXPECT_EQ(m_bar->askedKinds, std::vector<int>{-1});

    const std::string url = Utf8(frame->GetView()->GetUrl());
    // A match at position 0 pins the order of the parameters as well as their values: the ini
    // values, port 654 from SetPort, the agency, the escaped hotel, the bar's own text unescaped,
    // then the user and offer 4002.
    EXPECT_EQ(url.rfind(Utf8(Endpoint(URLID_VAKANZ_OVER_KLXML)) +
                      "?XMLModus=SAIR&XmlTarget=qa&port=654&KID=4711&country=DE"
                      "&IFF=H+47%2611&personen=25;25;&velmora=1&agent=|&benutzer=Anna+%26+Co&Buchungs_ID=4002",
                  0),
        0u)
        << url;
    // The searched text stops right after VERSION=, so the value that follows is left open.
    EXPECT_NE(url.find("&velmora=1&nichtbuchen=1&VERSION="), std::string::npos) << url;
    EXPECT_NE(url.find("&subagent=7&CurrencyFaktor=1.000000&SID=SESSION42&strTerminalIBE="), std::string::npos) << url;
    EXPECT_EQ(frame->GetOfferParams(), HandOver().bookingParams);
    EXPECT_EQ(frame->GetOfferDestination(), CString(L"PMI"));
    EXPECT_EQ(frame->GetTourOperator(), CString(L"FTI"));
    // Both pointers are set by opening the page. Status reports from the page are later sent to
    // the requesting grid.
    EXPECT_EQ(m_bar->GetRequestingGrid(), &m_mainFrame.grid);
    EXPECT_EQ(m_bar->GetComparisonGrid(), &m_mainFrame.grid);
    EXPECT_EQ(m_app.Switches().m_nVacancySource, 1);
    EXPECT_EQ(ApplicationLog().find("SESSION42"), std::string::npos) << "the log shows the session id";

    // The next offer reuses the frame; from the market place the source is 2.
    m_mainFrame.marketplace = TRUE;
    EXPECT_EQ(OpenVacancy(L"TUI"), frame);
    EXPECT_EQ(m_app.Switches().m_nVacancySource, 2);
    EXPECT_NE(Utf8(frame->GetView()->GetUrl()).find("&veranstalter=TUI"), std::string::npos);
}

TEST_F(BookingPage, TheFrenchMarketChecksInTheBackgroundUnlessAlwaysShown)
{
    // Replaces the country that the login in SetUp has set, and has to happen before the offer is
    // opened.
    m_app.MutableAgent().m_strCountry = L"FR";
    CMyFrame* frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    // The frame exists and loads its page, but stays hidden.
    EXPECT_FALSE(frame->IsShown());
    CString french;
    CUrlDirectory::Instance().GetUrl(URLID_VAKANZ, french, L"FR", L"");
    // No vr.ini is written in this test, so the address starts with the port and has no XMLModus
    // in front of it.
    EXPECT_EQ(Utf8(frame->GetView()->GetUrl()).rfind(Utf8(french) + "?port=654&KID=4711&country=FR&", 0), 0u)
        << Utf8(frame->GetView()->GetUrl());
    // An open frame is reused for the next offer. Closing it makes the second half start without
    // the hidden one.
    m_bar->ClosePopups(0);

    m_app.MutableSwitches().m_dwSwitches2 |= Switch1::AlwaysShowVacancy;
    frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(BookingPage, AMaskOperatorsOfferGoesToTheReservationSystemAndOpensNoPage)
{
    Json::Value login;
    std::ifstream(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json") >> login;
    login["mask_touroperators"] = Json::Value(Json::arrayValue);
    // Makes MSK a mask operator; FTI stays outside the list and serves as the counterexample
    // below.
    login["mask_touroperators"].append("MSK");
    m_app.MutableAgent().m_session.ParseLoginJson(login);
    m_app.MutableAgent().m_session.SetReservationSystems(0x20 | 0x200000);  // Amadeus, preferred

    const SOfferHandOver handOver = HandOver(L"MSK");
    CString url = L"https://vak.test/x?";
    // True means that the reservation system took the offer and no page is needed.
    EXPECT_TRUE(m_bar->OnBa(url, handOver.tourOperator, handOver.hotelCode, &handOver.offer));
    EXPECT_EQ(m_bar->BookingRequestFrame(), nullptr);
    const auto exports = Received(UM_CRSEXPORTREQUEST);
    ASSERT_EQ(exports.size(), 1u);
    // Tells this export apart from the one of a booking hand-over, which carries 100.
    EXPECT_EQ(exports[0].wParam, 3u);
    EXPECT_EQ(exports[0].text, handOver.bookingParams);

    // An operator without a mask opens the page.
    const SOfferHandOver other = HandOver(L"FTI");
    EXPECT_FALSE(m_bar->OnBa(url, other.tourOperator, other.hotelCode, &other.offer));
    EXPECT_NE(m_bar->BookingRequestFrame(), nullptr);
    // A missing offer is answered with false too, so false alone does not say that a page was
    // opened.
    EXPECT_FALSE(m_bar->OnBa(url, L"FTI", L"", nullptr)) << "no offer";
}

TEST_F(BookingPage, ChangedPersonsAreRefusedWithAMessage)
{
    m_bar->params = L"-1";
    // The refusal comes before any frame is made, and it also keeps the offer from being exported.
    EXPECT_EQ(OpenVacancy(), nullptr);
    EXPECT_EQ(m_messages, std::vector<UINT>{IDS_BOOKING_REQUEST_PERSONS_CHANGED});
    EXPECT_TRUE(Received(UM_CRSEXPORTREQUEST).empty());
}

// The page reports through window.external; a changed status reaches the offers grid.
TEST_F(BookingPage, ThePagesVacancyReportsReachTheOffersGrid)
{
    CMyFrame* frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    // Switched off first, so that the check below proves that the report of status 0 enabled it.
    frame->EnableTransferButton(FALSE);
    auto& statuses = m_mainFrame.grid.statuses;

    ShowPage(*frame, ExternalCall("PrayVacancyStatusChanged", R"({"offerId":"X","status":"0","unitpices":"500;450"})"));
    ASSERT_TRUE(RunLoopUntil([&] { return !statuses.empty(); }, 5s));
    // Built from status "0", an underscore and the prices "500;450". The key is spelled unitpices
    // in the page's JSON, and the bar reads it under that spelling.
    EXPECT_EQ(statuses[0], std::make_pair(CString(L"X"), CString(L"0_500;450")));
    EXPECT_TRUE(frame->IsVacancyConfirmed());
    EXPECT_TRUE(frame->IsTransferEnabled());

    struct Case
    {
        const char* json;
        const char* grid;  // what the grid hears; nullptr nothing
    };
    // The first case has no prices and gives "1_". After it come an empty offer id, two JSON
    // values that are no objects, a flight check and a text that cannot be parsed; none of these
    // may reach the grid.
    const Case cases[] = {
        {R"({"offerId":"Y","status":"1"})", "1_"},
        {R"({"offerId":"","status":"0"})", nullptr},
        {R"([1,2])", nullptr},
        {R"("text")", nullptr},
        {R"({"offerId":"Z","status":"0","xmlModus":"se3flight"})", nullptr},
        {"not json", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.json);
        // Drops the entry of the page before, so that an empty list means this case reported
        // nothing.
        statuses.clear();
        ShowPageUntilItsCallReturned(*frame, ExternalCall("PrayVacancyStatusChanged", test.json));
        if (test.grid == nullptr) {
            EXPECT_TRUE(statuses.empty());
        } else {
            // The title that ended the wait may still have been the page before's.
            ASSERT_TRUE(RunLoopUntil([&] { return !statuses.empty(); }, 5s));
            ASSERT_EQ(statuses.size(), 1u);
            EXPECT_EQ(statuses[0].second, Wide(test.grid));
        }
    }
    // The list is not cleared between the cases, so a size of 1 also proves that no other page
    // caused a check.
    ASSERT_EQ(m_mainFrame.checks.size(), 1u) << "a flight check goes to the main frame";
    EXPECT_EQ(m_mainFrame.checks[0].first, DWORD(CMyFrame::kFlightCheck));
}

TEST_F(BookingPage, ThePagesTitleCommandsReachTheBarWithContext2)
{
    CMyFrame* frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    // %23 is the escaped number sign. Written plainly, it would start the address's fragment and
    // the server would never see the rest of the title.
    ShowPage(*frame, "/bridge/title?t=KLVM_QUERVERGLEICH%23K1%23D1");
    ASSERT_TRUE(RunLoopUntil([&] { return !Received(UM_TITLECOMMAND).empty(); }, 5s));
    const auto commands = Received(UM_TITLECOMMAND);
    // The bar gets the booking frame's command context in wParam, which tells it which popup the
    // command came from.
    EXPECT_EQ(commands[0].wParam, 2u);
    EXPECT_EQ(commands[0].text, CString(L"KLVM_QUERVERGLEICH#K1#D1"));
}

TEST_F(BookingPage, OfferStatusNeedsAnObjectWithAnOfferId)
{
    Json::Value report;
    report["offerId"] = "4002";
    report["status"] = "0";
    // The value travels by address, which is fine because Send returns only after the handler has
    // run.
    EXPECT_EQ(m_bar->Send(UM_OFFERSTATUS, 0, reinterpret_cast<LPARAM>(&report)), 0);
    EXPECT_TRUE(m_mainFrame.grid.statuses.empty()) << "no grid asked for a page yet";

    ASSERT_NE(OpenVacancy(), nullptr);
    // JsonCpp treats reading a named member of an array or a number as an error, so the handler
    // has to check for an object before it looks for the offer id.
    for (const char* text : {R"({"offerId":""})", "[]", "7", "null"}) {
        Json::Value value;
        std::string errors;
        ASSERT_TRUE(ParseJsonText(text, value, errors));
        EXPECT_EQ(m_bar->Send(UM_OFFERSTATUS, 0, reinterpret_cast<LPARAM>(&value)), 0);
    }
    EXPECT_TRUE(m_mainFrame.grid.statuses.empty());
    // The same report that was dropped at the start now arrives, because opening a page has set
    // the requesting grid.
    m_bar->Send(UM_OFFERSTATUS, 0, reinterpret_cast<LPARAM>(&report));
    ASSERT_EQ(m_mainFrame.grid.statuses.size(), 1u);
    EXPECT_EQ(m_mainFrame.grid.statuses[0].second, CString(L"0_")) << "no unit prices";
}

TEST_F(BookingPage, PageAsksForItsSize)
{
    CMyFrame* frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    frame->SetPlacement(nullptr);
    frame->SetSize(50, 40, 400, 300);
    const wxSize before = frame->GetSize();
    // Frame and title bar around the client area. The size a page asks for is that of its content,
    // so the expected outer sizes add this.
    const wxSize border = frame->GetSize() - frame->GetClientSize();

    ShowPageUntilItsCallReturned(*frame, ExternalCall("PrayResize", R"({"width":200,"height":300})"));
    // One side is enough to refuse the request: the height of 300 would do, the width of 200 does
    // not. The next page shows that 201 is accepted.
    EXPECT_EQ(frame->GetSize(), before) << "200 is too small";

    ShowPage(*frame, ExternalCall("PrayResize", R"({"width":201,"height":201})"));
    ASSERT_TRUE(RunLoopUntil([&] { return frame->GetSize() != before; }, 5s));
    // The width is 201 plus border plus 5; the height also gets the bar above the page.
    EXPECT_EQ(frame->GetSize(), wxSize(201, 201 + frame->BarHeight()) + border + wxSize(5, 5));
    // Centred on the monitor.
    const wxRect rect = frame->GetRect();
    // Halving whole pixels can lose one, hence the tolerance of 1.
    EXPECT_LE(std::abs(rect.x + rect.width / 2 - wxSystemSettings::GetMetric(wxSYS_SCREEN_X) / 2), 1);

    // A page higher than 85% of the screen is cut and gets a scroll bar's width more.
    const int screen = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    // A page as high as the screen is certain to exceed the limit. With 1024 pixels the height is
    // cut to 1024 * 85 / 100 = 870, the fraction dropped, plus border and 5; the bar's height is
    // not added in this case.
    frame->ResizeToContent(300, screen);
    EXPECT_EQ(frame->GetSize().y, screen * 85 / 100 + border.y + 5);
    EXPECT_EQ(frame->GetSize().x, 300 + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, frame) + border.x + 5);
}

TEST_F(BookingPage, TheBookingFrameTracksTheXmlModusAndTheDestination)
{
    struct Case
    {
        const wchar_t* url;
        int kind;
    };
    // SAIRPLUS counts as SAIR. An unknown value such as DEFAULT gives XmlModusOther, which is kept
    // apart from XmlModusNone for an address without the parameter.
    const Case cases[] = {
        {L"https://a.test/?XMLModus=SE3FLIGHT&x=1", CMyFrame::XmlModusSe3Flight},
        {L"https://a.test/?XMLModus=SAIRPLUS", CMyFrame::XmlModusSair},
        {L"https://a.test/?XMLModus=SE3FAMILY", CMyFrame::XmlModusSe3Family},
        {L"https://a.test/?XMLModus=ALT_FLIGHT", CMyFrame::XmlModusAltFlight},
        {L"https://a.test/?XMLModus=DEFAULT", CMyFrame::XmlModusOther},
        {L"https://a.test/?port=654", CMyFrame::XmlModusNone},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CMyFrame::ClassifyXmlModus(test.url), test.kind) << Utf8(test.url);
    // The value ends at the next equals sign as well as at the ampersand, so AYT=x yields AYT.
    EXPECT_EQ(CMyFrame::OfferDestinationOf(L"&Buchungs_ID=1&OfferDestination=AYT=x&b=2"), CString(L"AYT"));
    // The parameter's name is case-sensitive, and a parameter that is not found gives an empty
    // text.
    EXPECT_EQ(CMyFrame::OfferDestinationOf(L"&offerdestination=AYT"), CString());
}

TEST_F(BookingPage, APendingPostTextIsSentOnceAsItsLowBytes)
{
    CMyFrame* frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    // U+00E4 fits into one byte and survives; U+20AC does not and is cut to its low byte.
    frame->SetPostData(CString(L"a=\u00e4\u20ac"));
    frame->Navigate(Wide(m_server.BaseUrl() + "/bridge/post-echo"));
    // The euro sign keeps its low byte 0xAC.
    EXPECT_EQ(frame->GetView()->GetPostData(), CString(L"a=\u00e4\u00ac"));
    // A second navigation without new POST text must not repeat the first one's data.
    frame->Navigate(Wide(m_server.BaseUrl() + "/bridge/title?t=x"));
    EXPECT_TRUE(frame->GetView()->GetPostData().IsEmpty()) << "the POST text was used once";
}

TEST_F(BookingPage, ImageClipPriceCalculationKillRulesAndHandOvers)
{
    // The clip's parameters come in wParam. Without them the handler answers -1 and opens no
    // frame.
    EXPECT_EQ(m_bar->Send(UM_SHOWIMAGECLIP, 0, 0), -1);
    EXPECT_EQ(m_bar->ImageClipFrame(), nullptr);
    const CString clip = L"&GID=12";
    EXPECT_EQ(m_bar->Send(UM_SHOWIMAGECLIP, reinterpret_cast<WPARAM>(&clip), 0), 0);
    ASSERT_NE(m_bar->ImageClipFrame(), nullptr);
    EXPECT_EQ(m_bar->ImageClipFrame()->GetCommandContext(), 6);
    EXPECT_EQ(m_bar->ImageClipFrame()->GetSize(), wxSize(470, 410));
    EXPECT_NE(Utf8(m_bar->ImageClipFrame()->GetView()->GetUrl())
                  .find("?view=giata_hotel_video&velmora=1&SID=SESSION42"
                        "&port=654&agent="),
        std::string::npos);

    const CString offer = L"&Buchungs_ID=4002";
    // Here the text goes in lParam, unlike the image clip's, and the page opens in the shared
    // information frame.
    m_bar->Send(UM_SHOWPRICECALC, 0, reinterpret_cast<LPARAM>(&offer));
    ASSERT_NE(m_bar->InformationFrame(), nullptr);
    EXPECT_EQ(m_bar->InformationFrame()->GetTitle(), wxS("Preisberechnung"));
    EXPECT_NE(Utf8(m_bar->InformationFrame()->GetView()->GetUrl()).find("?view=dyn_paus_price_calc&VERSION="),
        std::string::npos);

    CKillRuleDialogs dialogs;
    // The search context keeps only the pointer to this local; TearDown clears it.
    m_app.SearchContext().SetOfferDialogs(&dialogs);
    const CString row = L"&Buchungs_ID=4002";
    m_bar->Send(UM_OPENKILLRULES, 0, reinterpret_cast<LPARAM>(&row));
    ASSERT_EQ(dialogs.killRules.size(), 1u);
    // Compared as a whole, so order and end count too: of the bar's text
    // "&personen=25;25;&velmora=1&agent=|" just "&personen=25;" is left.
    EXPECT_EQ(Utf8(dialogs.killRules[0]),
        "/vr-scripts/api/search.php?VERSION=5&action=40&port=654&KID=4711&Buchungs_ID=4002&country=DE&IFF=H+47%2611"
        "&personen=25;");

    // A hand-over with an offer text: the main window is asked for the booking mask through its
    // command, which checks the agent's right to it, and the bar exports to the mask.
    std::vector<WPARAM> requestData;
    std::vector<WPARAM> commands;
    // Stands in for the main window and notes the two messages of interest. It is declared after
    // the lists it writes to, so it is destroyed before them.
    CMessageTarget mainWindow([&](UINT message, WPARAM wParam, LPARAM) {
        if (message == UM_REQUESTDATA)
            requestData.push_back(wParam);
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return LRESULT(0);
    });
    m_bar->SetMainWindowTarget(mainWindow.GetSafeHwnd());
    const CString text = L"&Buchungs_ID=4002&veranstalter=FTI";
    // Text in lParam means an offer to export; text in wParam, as further down, means an answer
    // from the mask. The same message serves both ways.
    m_bar->Send(UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_EQ(m_bar->GetExportOfferText(), text);
    EXPECT_EQ(m_mainFrame.calls, (std::vector<std::string>{"copy customer"}));
    EXPECT_EQ(commands, (std::vector<WPARAM>{32773}));
    // The export request can arrive after Send has returned, so the loop has to run for it.
    ASSERT_TRUE(RunLoopUntil([&] { return !Received(UM_CRSEXPORTREQUEST).empty(); }, 1s));
    EXPECT_EQ(Received(UM_CRSEXPORTREQUEST)[0].wParam, 100u);

    // A booking-mask answer goes to the main window as the request service's answer.
    const CString answer = L"<Maske/>";
    m_bar->Send(UM_BOOKINGHANDOVER, reinterpret_cast<WPARAM>(&answer), 0);
    ASSERT_TRUE(RunLoopUntil([&] { return !requestData.empty(); }, 1s));
    // The answer's text is handed over in this global, while the message to the main window only
    // announces it.
    EXPECT_EQ(g_strResponse, answer);
    // The target ends with this test but the bar lives on into TearDown, so the bar must let go of
    // the handle first.
    m_bar->SetMainWindowTarget(nullptr);
}

// Every stop on the booking frame's Tab road is a control the agent can see: the line between
// the bar and the page takes none.
TEST_F(BookingPage, NoInvisibleWindowOfTheBookingFrameTakesATabStop)
{
    CMyFrame* frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    // Sizes mean something only once the sizers have run.
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    // Walks the window tree with a stack instead of recursion. The children are added before the
    // window itself is judged, so a skipped container still has its contents checked.
    std::vector<wxWindow*> pending(frame->GetChildren().begin(), frame->GetChildren().end());
    int stops = 0;
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), window->GetChildren().begin(), window->GetChildren().end());
        // Windows with children are passed over as containers; a stop is a shown leaf that accepts
        // the focus from the keyboard.
        if (!window->IsShown() || !window->GetChildren().IsEmpty() || !window->AcceptsFocusFromKeyboard())
            continue;
        ++stops;
        const wxSize size = window->GetSize();
        // A separator of, say, 400x1 fails here, since both sides have to be larger than one
        // pixel.
        EXPECT_TRUE(size.x > 1 && size.y > 1)
            << window->GetClassInfo()->GetClassName() << " " << size.x << "x" << size.y << " takes a Tab stop";
    }
    // Guards against a walk that found no stops at all and so checked nothing.
    EXPECT_GT(stops, 0) << "the bar's controls are on the road";
}

TEST_F(BookingPage, EscapeClosesTheBookingFrame)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    CMyFrame* frame = OpenVacancy();
    ASSERT_NE(frame, nullptr);
    ShowPage(*frame, "/bridge/functions");
    frame->Raise();
    // xdotool sends the key to whichever window has the keyboard, so the frame must really hold it
    // before the key is sent.
    ASSERT_TRUE(vel::test::FocusTopLevel(*frame)) << "the booking frame did not get the keyboard";
    frame->SetFocus();
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the booking frame did not come to rest";
    vel::test::Screenshot("booking-request-frame");
    // Runs beside the test because this thread has to keep the loop going to handle the key while
    // the tool is still at work.
    std::thread escape([] { vel::test::RunTool("xdotool", {"key", "Escape"}); });
    // Asks the bar and not the frame, which may be deleted by then. The result is stored rather
    // than asserted at once, so that the thread is joined on failure too; destroying an unjoined
    // thread would end the program.
    const bool closed = RunLoopUntil([&] { return m_bar->BookingRequestFrame() == nullptr; }, 10s);
    escape.join();
    EXPECT_TRUE(closed) << "Escape left the booking frame open";
}

}  // namespace
