// The one-way flights grids (outbound and return) against the test server's own search endpoint
// and fixture: the request, the rows of a route's flights, sorting by the price header, picking a
// flight for the bar, the empty answer of a route without flights, answers the server spoils, the
// booking request with the page's status coming back to the row, the row menu by keyboard and by
// command, and the booked-out colours.

#include "grids/ui/GridView4.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "GridTestSupport.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "grids/ui/GridAppContext.h"
#include "grids/ui/ResultGrids.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "platform/WindowMessages.h"
#include "search/ui/OfferDlgBar.h"
#include "server/InventoryEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"
#include "shell/ui/MyFrame.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using namespace OneWayCol;

namespace {

// Read as seconds since 1970, the termin value 1811808000 is midnight UTC on 1 June 2027 (20970
// days of 86400 seconds). That fits the ".06.27" the first test looks for in every date cell.
constexpr const wchar_t* kOutboundRoute = L"&abflughafen=FRA;100&DLCRegion=PMI&termin=1811808000;100";
constexpr const wchar_t* kReturnRoute = L"&abflughafen=PMI;100&DLCRegion=FRA";
// The destination QQQ brings an answer without rows, which the test of the empty grid relies on.
constexpr const wchar_t* kNoFlightsRoute = L"&abflughafen=FRA;100&DLCRegion=QQQ";

// The flight-only bar as the grids see it: it writes down the flights handed to it and the
// return searches asked of it.
class RecordingBar : public COfferDlgBar
{
public:
    // One call of SetChosenFlight. The flight is kept by value, so a check sees it as it was
    // handed over, even if the grid changes its own flight later.
    struct SChosen
    {
        int kind;
        COneWayFlight flight;
        // True when a row was picked or its price was updated, false when a new answer made the
        // grid forget its flight.
        bool showInfo;
    };
    RecordingBar(wxWindow* parent, ISearchContext& context)
        : COfferDlgBar(parent, context, 352)
    { }
    // Only records. The base class's handling is not called, so a pick changes nothing else in the
    // bar.
    void SetChosenFlight(int kind, const COneWayFlight& flight, bool showInfo) override
    {
        chosen.push_back({kind, flight, showInfo});
    }
    // Counts the wish and starts no search. An outbound answer therefore causes no second request
    // behind the test's back, and the last logged target stays the one the test asked for.
    void SearchReturnFlights() override { ++returnSearches; }

    std::vector<SChosen> chosen;
    int returnSearches = 0;
};

// The main frame as the bar sees it: the two one-way grids.
class FlightsFrame : public ISearchBarFrame
{
public:
    // The bar finds its grids by kind through this method. Kinds other than the two flight grids
    // get null, as do these two until SetUp has filled the pointers.
    ISearchResultGrid* GetResultGrid(int kind) override
    {
        if (kind == GridKind::OutboundFlights)
            return outbound;
        return kind == GridKind::ReturnFlights ? inbound : nullptr;
    }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    // Not owned: both grids are created as children of the test's frame window.
    CGridView4* outbound = nullptr;
    CGridView4* inbound = nullptr;
};

class OneWayGrid : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        // Pins local time to UTC, so that a time stamp turns into the same calendar day on every
        // machine. The routes ask for midnight UTC, which a zone west of it would show as the day
        // before.
        setenv("TZ", "UTC", 1);
        tzset();
        CTestServer::SOptions options;
        // The callback may run on another thread than the test, so the list is only touched under
        // the lock that Targets() takes too.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_targets.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        // The search endpoints are built on what the inventory registration returns, so the inner
        // call has to come first. Both are registered before the server starts.
        m_search = RegisterSearchEndpoints(*m_server, RegisterInventoryEndpoints(*m_server));
        m_server->Start();
        // The port is read after Start() and handed to the client settings before a grid can send
        // anything.
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        // Set before the grids are created and before the first search, as the tests expect
        // booked-out flights among the rows.
        m_app.MutableSwitches().m_dwSwitches |= Switch0::BookedOutShown;

        m_bar = new RecordingBar(m_frame, m_app.SearchContext());
        // Watching starts before the grids exist, so no message they send to the bar is missed.
        m_barMessages.Watch(m_bar);
        m_bar->Hide();
        // The bar gets the frame while its grid pointers are still null. They are filled below,
        // once both grids are created with this bar.
        m_bar->SetFrame(&m_mainFrame);
        m_outbound =
            static_cast<CGridView4*>(CreateResultGrid(m_app.GridsContext(), GridKind::OutboundFlights, m_frame, m_bar));
        m_return =
            static_cast<CGridView4*>(CreateResultGrid(m_app.GridsContext(), GridKind::ReturnFlights, m_frame, m_bar));
        m_mainFrame.outbound = m_outbound;
        m_mainFrame.inbound = m_return;
        // Side by side in equal halves, as the flight-only workspace shows them.
        for (CGridView4* grid : {m_outbound, m_return})
            grid->SetMinSize(wxSize(50, 50));
        // The frame takes over the sizer, and the factor 1 on both sides gives the grids equal
        // shares of the width.
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_outbound, 1, wxEXPAND);
        sizer->Add(m_return, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->SetSize(1240, 420);
        m_frame->Show();
        m_frame->Layout();
    }

    // Order matters: first the running request comes to rest, then the popups close, then the bar
    // loses its pointer to m_mainFrame. That frame is a member of this fixture and must not be
    // reached once the fixture is gone.
    void TearDown() override
    {
        // The loop keeps running until no request is left, for at most 5 seconds, so that a late
        // answer does not meet a bar that is already being taken apart.
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
        m_bar->ClosePopups(0);
        m_bar->SetFrame(nullptr);
        EXPECT_TRUE(vel::test::RunLoopUntilIdle()) << "closing the popups did not come to rest";
    }

    // Returns a copy made under the lock. Callers can go through it or compare sizes while the
    // server goes on logging.
    std::vector<std::string> Targets()
    {
        std::lock_guard lock(m_mutex);
        return m_targets;
    }

    // Sends one search and returns when its answer has been handled. A failed ASSERT leaves only
    // this helper, not the calling test. It can't serve for a search that never reaches the
    // server, as it waits for a new logged target.
    void Search(CGridView4& grid, const CString& route)
    {
        const std::size_t before = Targets().size();
        grid.SetData(L"", route + L"&personen=25;25;");
        // Both conditions are needed. Before the request has begun none is running, and a logged
        // target only shows that the server got the request, not that the answer is back.
        ASSERT_TRUE(RunLoopUntil([&] { return Targets().size() > before && !IsRequestRunning(); }));
        // The end of the request does not mean the rows are there: what it left in the event queue
        // still has to be handled.
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answer was not handled";
    }

    // The cells of one column from top to bottom, so comparing two results checks the order of the
    // rows as well. Data rows start at 1 because row 0 is the header; an empty grid gives an empty
    // list.
    std::vector<CString> Column(const CGridView4& grid, int col) const
    {
        std::vector<CString> values;
        for (int row = 1; row <= grid.Model().GetRowCount(); ++row)
            values.push_back(grid.Model().GetValue(row, col));
        return values;
    }

    // The first data row whose cell has this value, or 0 for none. Since 0 is the header, it can't
    // be mistaken for a hit; callers check for it before they use the row.
    int RowWith(const CGridView4& grid, int col, const CString& value) const
    {
        for (int row = 1; row <= grid.Model().GetRowCount(); ++row)
            if (grid.Model().GetValue(row, col) == value)
                return row;
        return 0;
    }

    std::size_t Received(UINT message) const { return vel::test::CountReceived(m_barMessages, message); }

    std::string ApplicationLog() const { return vel::test::ReadApplicationLog(m_home); }

    // Guards m_targets. Both are declared before m_server and so are destroyed after it, which
    // keeps them alive for as long as the server can call the log callback.
    std::mutex m_mutex;
    std::vector<std::string> m_targets;
    std::unique_ptr<CTestServer> m_server;
    std::shared_ptr<CSearchEndpoints> m_search;
    FlightsFrame m_mainFrame;
    RecordingBar* m_bar = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    CGridView4* m_outbound = nullptr;
    CGridView4* m_return = nullptr;
};

TEST_F(OneWayGrid, ARouteFillsTheGridAndTheOutboundAnswerAsksForReturnFlights)
{
    Search(*m_outbound, kOutboundRoute);
    // The last target is this search, because the bar only counts the request for return flights.
    const std::string target = Targets().back();
    // The request's pieces in their order; the bar's parameters go out as they came.
    std::size_t at = 0;
    for (const char* piece :
        {"/vr-scripts/api/search.php?VERSION=5&port=", "&KID=4711", "&unteragentur_id=7&agentur_id=3",
            "&anzahl_treffer_seite=500", "&abflughafen=FRA;100&DLCRegion=PMI&termin=1811808000;100&personen=25;25;",
            "&packetmask=4&zielgebiets_kenner=0&formatierung=9728&country=de", "&subagent=7", "&SID=", "&uc=of"}) {
        // Each search starts where the piece before was found, so a piece that is present but too
        // early fails. For example, "&subagent=7" only counts behind the "&packetmask=4" piece.
        const std::size_t found = target.find(piece, at);
        ASSERT_NE(std::string::npos, found) << piece << " in " << target;
        at = found;
    }
    // The request carries a SID parameter, yet this text must not turn up in the application log.
    EXPECT_EQ(std::string::npos, ApplicationLog().find("SESSION42"));

    const CGridModel& model = m_outbound->Model();
    // Also keeps the loop below from passing on an empty grid.
    ASSERT_GE(model.GetRowCount(), 6);
    for (int row = 1; row <= model.GetRowCount(); ++row) {
        EXPECT_EQ(L"FRA", model.GetValue(row, From)) << row;
        EXPECT_EQ(L"PMI", model.GetValue(row, To)) << row;
        EXPECT_FALSE(model.GetValue(row, FlightNo).IsEmpty()) << row;
        // The price is held twice: as a bare number for sorting and with ",-" for display, so 555
        // is shown as "555,-".
        EXPECT_EQ(model.GetValue(row, PlainPrice) + L",-", model.GetValue(row, Price)) << row;
        // In a date such as 01.06.27 the part ".06.27" starts at position 2, behind the two digits
        // of the day.
        EXPECT_EQ(2, model.GetValue(row, Date).Find(L".06.27")) << "flights from the asked day on";
    }
    const std::vector<CString> marks = Column(*m_outbound, BookedOut);
    EXPECT_NE(marks.end(), std::find(marks.begin(), marks.end(), CString(L"X"))) << "the route's booked-out flight";
    EXPECT_NE(marks.end(), std::find(marks.begin(), marks.end(), CString(L"O")));
    std::vector<int> percents;
    for (const CString& value : Column(*m_outbound, Percent))
        percents.push_back(CellToInt(value));
    // Read backwards the values must not fall, so read forwards they must not rise: 100, 80, 80
    // passes, 80, 100 does not. Equal values are allowed.
    EXPECT_TRUE(std::is_sorted(percents.rbegin(), percents.rend())) << "wish fulfilment, highest first";
    EXPECT_EQ(Percent, m_outbound->GetSortColumn());
    EXPECT_EQ(CGridView4::kSortHeader, model.Cell(0, Percent).textColour);

    // The answer forgot the picked flight (the bar was told) and asked for the return flights.
    ASSERT_FALSE(m_bar->chosen.empty());
    // Kind 3 stands for the outbound leg, and kind 4 for the return leg in the next test.
    EXPECT_EQ(3, m_bar->chosen.front().kind);
    EXPECT_FALSE(m_bar->chosen.front().showInfo);
    EXPECT_EQ(1, m_bar->returnSearches);

    // The return grid's answer asks for nothing and ends the pending start request.
    m_app.MutableSwitches().m_dwSwitches |= Switch0::OneHotelSearch;
    // The switch was set just before, so finding it cleared afterwards shows that this search
    // ended the start request.
    Search(*m_return, kReturnRoute);
    EXPECT_GE(m_return->Model().GetRowCount(), 1);
    EXPECT_EQ(L"PMI", m_return->Model().GetValue(1, From));
    EXPECT_EQ(1, m_bar->returnSearches);
    EXPECT_EQ(0u, m_app.Switches().m_dwSwitches & Switch0::OneHotelSearch);
}

TEST_F(OneWayGrid, ThePriceHeaderSortsByNumberAndAClickPicksTheFlightForTheBar)
{
    Search(*m_outbound, kOutboundRoute);
    Search(*m_return, kReturnRoute);
    const CGridModel& model = m_outbound->Model();

    // A click on row 0 is a click on the header: it sorts and picks no flight.
    m_outbound->SimulateClick(0, Price);
    std::vector<int> prices;
    for (const CString& value : Column(*m_outbound, PlainPrice))
        prices.push_back(CellToInt(value));
    // As text "1200" would come before "95"; as numbers 95 comes first.
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end())) << "by the number, not the text";
    EXPECT_EQ(Price, m_outbound->GetSortColumn());

    // The searches above have already reported forgotten flights to the bar, so the list is
    // emptied to leave only the click's entry.
    m_bar->chosen.clear();
    m_outbound->SimulateClick(2, FlightNo);
    ASSERT_EQ(1u, m_bar->chosen.size());
    // A copy, not a reference: the next click appends to the vector, which may move its elements.
    const RecordingBar::SChosen outbound = m_bar->chosen.back();
    EXPECT_EQ(3, outbound.kind);
    EXPECT_TRUE(outbound.showInfo);
    EXPECT_EQ(model.GetValue(2, Key), outbound.flight.OutboundKey);
    EXPECT_EQ(model.GetValue(2, FlightNo), outbound.flight.OutboundFlightNo);
    EXPECT_EQ(model.GetValue(2, Departs), outbound.flight.OutboundTime);
    EXPECT_EQ(model.GetValue(2, Weekday) + L" " + model.GetValue(2, Date), outbound.flight.OutboundDate);
    // The list counts from 0 and the rows from 1, so row 2 has its price in prices[1]. Picking a
    // row must not have changed the order.
    EXPECT_EQ(prices[1], outbound.flight.OutboundPrice);
    EXPECT_EQ(L"EUR", outbound.flight.Currency);
    EXPECT_TRUE(outbound.flight.ReturnKey.IsEmpty()) << "the outbound grid fills only its leg";

    m_return->SimulateClick(1, FlightNo);
    // The list was not cleared in between, so the second entry is the return pick, and the
    // outbound click is still the first.
    ASSERT_EQ(2u, m_bar->chosen.size());
    EXPECT_EQ(4, m_bar->chosen.back().kind);
    EXPECT_EQ(m_return->Model().GetValue(1, Key), m_bar->chosen.back().flight.ReturnKey);
    EXPECT_TRUE(m_bar->chosen.back().flight.OutboundKey.IsEmpty());

    // A new outbound search forgets only the outbound pick.
    Search(*m_outbound, kOutboundRoute);
    // Each grid keeps its own flight, which is why a new search in one leaves the other's pick
    // alone.
    EXPECT_TRUE(m_outbound->GetFlight().OutboundKey.IsEmpty());
    EXPECT_FALSE(m_return->GetFlight().ReturnKey.IsEmpty());
}

// Each case first fills the grid and then asks for the route without flights. What changes is the
// reason shown to the agent, while the emptying and the ending of the start request stay the same.
TEST_F(OneWayGrid, ARouteWithoutFlightsEmptiesTheGridAndTellsWhy)
{
    struct Case
    {
        bool blackListed;
        DWORD switches;
        UINT text;  // 0: no box
    };
    // A blacklisted route has its own text and any other empty answer the general one. In the
    // third case the development switch suppresses the box, although the route is blacklisted.
    const Case cases[] = {
        {true, 0, IDS_ONEWAY_ROUTE_BLACKLISTED},
        {false, 0, IDS_NO_OFFERS},
        {true, Switch0::DevelopmentServers, 0},
    };
    for (const Case& c : cases) {
        // The grid is filled anew for each case, so a row count of 0 later shows that the empty
        // answer removed rows.
        Search(*m_outbound, kOutboundRoute);
        ASSERT_GT(m_outbound->Model().GetRowCount(), 0);
        m_shell.messages.clear();
        m_app.MutableSwitches().m_dwSwitches |= c.switches | Switch0::OneHotelSearch;
        m_outbound->SetRouteBlackListed(c.blackListed);
        // Taken after the filling search, because that one has raised the counter itself.
        const int returnSearches = m_bar->returnSearches;
        Search(*m_outbound, kNoFlightsRoute);
        EXPECT_NE(std::string::npos, Targets().back().find("DLCRegion=QQQ"));
        EXPECT_EQ(0, m_outbound->Model().GetRowCount());
        EXPECT_EQ(returnSearches, m_bar->returnSearches) << "no return search without outbound flights";
        EXPECT_EQ(0u, m_app.Switches().m_dwSwitches & Switch0::OneHotelSearch);
        if (c.text == 0) {
            EXPECT_TRUE(m_shell.messages.empty());
        } else {
            ASSERT_EQ(1u, m_shell.messages.size());
            EXPECT_EQ(LoadAppText(c.text), m_shell.messages.front().text);
        }
        // Takes the case's switch back so that it can't affect a case that follows.
        m_app.MutableSwitches().m_dwSwitches &= ~c.switches;
    }
}

// Two kinds of spoiled answer: a cancelled one must leave the grid as it was, while one with a
// wrong count must replace the rows with the records that really came.
TEST_F(OneWayGrid, ASpoiledAnswerLeavesNoRowOfTheOneBefore)
{
    Search(*m_outbound, kOutboundRoute);
    const int rows = m_outbound->Model().GetRowCount();
    // There must be more than three rows, or a row left over from this search would not show in
    // the count of three checked below.
    ASSERT_GT(rows, 3);
    const std::vector<CString> keys = Column(*m_outbound, Key);

    m_search->ForceAnswer(ESearchKind::OneWay, {EForcedAnswer::Canceled, "", 1});
    // Asks for the other route on purpose. Had the answer been taken, the keys would change; with
    // the same route, unchanged keys would prove nothing.
    Search(*m_outbound, kReturnRoute);
    EXPECT_EQ(keys, Column(*m_outbound, Key)) << "a cancelled search changes nothing";

    // The count promises far more than the three records that follow: three rows, no empty one.
    m_search->ForceAnswer(ESearchKind::OneWay, {EForcedAnswer::HugeCount, "", 1});
    Search(*m_outbound, kReturnRoute);
    const CGridModel& model = m_outbound->Model();
    ASSERT_EQ(3, model.GetRowCount());
    // The departure airport tells the new rows from the old, which all left from FRA.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(L"PMI", model.GetValue(row, From)) << row;
}

TEST_F(OneWayGrid, AFailedConnectionKeepsTheRowsAndSendsNothing)
{
    Search(*m_outbound, kOutboundRoute);
    const std::vector<CString> keys = Column(*m_outbound, Key);
    const std::size_t before = Targets().size();
    // With a slash in it this is no valid host name, so the connection fails without depending on
    // the network.
    g_sslConnection.m_strServerName = L"127.0.0.1/elsewhere";
    // Calls SetData directly because Search() waits for a target in the server's log, and here
    // none may arrive.
    m_outbound->SetData(L"", CString(kReturnRoute) + L"&personen=25;25;");
    // The log entry is the only sign that the attempt is over, so the loop waits for it before
    // checking that nothing else changed.
    ASSERT_TRUE(RunLoopUntil([&] { return ApplicationLog().find("Cannot connect") != std::string::npos; }))
        << "the failed connection was not logged";
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the failed search did not come to rest";
    EXPECT_FALSE(IsRequestRunning());
    EXPECT_EQ(before, Targets().size());
    EXPECT_EQ(keys, Column(*m_outbound, Key));
    const std::string log = ApplicationLog();
    EXPECT_NE(std::string::npos, log.find("Cannot connect")) << log;
    // The failure is logged as well without this text.
    EXPECT_EQ(std::string::npos, log.find("SESSION42"));
}

// Follows one row from the double click through the booking page and back: the page's status is
// sent to the bar, which finds the row by its offer key and updates price or mark.
TEST_F(OneWayGrid, ADoubleClickAsksForABookingAndThePagesStatusReachesTheRow)
{
    m_bar->GetParams(1);
    Search(*m_outbound, kOutboundRoute);
    const CGridModel& model = m_outbound->Model();
    m_outbound->SimulateClick(3, FlightNo);
    // The last argument makes this the double click. The single click before it has already picked
    // the row, as happens with a real mouse.
    m_outbound->SimulateClick(3, FlightNo, 0, true);
    const CString key = model.GetValue(3, Key);
    ASSERT_TRUE(RunLoopUntil([&] { return Received(UM_OPENVACANCY) > 0; }, 2s));
    EXPECT_EQ(key, m_outbound->GetChosenKey());
    // Position 0 means that the parameters start with the row's key, followed by the operator.
    EXPECT_EQ(0, m_outbound->GetBookingParams().Find(L"&Buchungs_ID=" + key + L"&veranstalter="));
    // A flight alone is passed on as an offer record, so the fields that describe a hotel stay
    // carry fixed values such as "OneWay" and a duration of 0.
    const COfferRecord& offer = m_outbound->GetSelectedOffer().m_offer;
    EXPECT_EQ(L"OneWay", offer.hotelname);
    EXPECT_EQ(652, offer.port);
    EXPECT_EQ(L"LP", offer.zimmer);
    EXPECT_EQ(L"0", offer.dauer);
    EXPECT_EQ(key, offer.OfferID);
    ASSERT_NE(nullptr, m_bar->BookingRequestFrame());
    EXPECT_NE(-1, m_bar->BookingRequestFrame()->GetView()->GetUrl().Find(L"Buchungs_ID=" + key));
    EXPECT_EQ(static_cast<ISearchResultGrid*>(m_outbound), m_bar->GetRequestingGrid());

    // Plays the booking page. SendMessage returns only after the bar has handled the message, so
    // the address of the local value stays valid and the effect can be checked at once.
    auto report = [&](const CString& offerId, const char* status, const char* prices) {
        Json::Value value;
        value["offerId"] = WideToUtf8(offerId.Std());
        value["status"] = status;
        value["unitpices"] = prices;
        SendMessage(m_bar->GetSafeHwnd(), UM_OFFERSTATUS, 0, reinterpret_cast<LPARAM>(&value));
    };
    const CString priceBefore = model.GetValue(3, Price);
    report(L"99999", "9", "120;95;EUR");  // no such row
    report(key, "9", "0;EUR");            // no price of at least 1
    EXPECT_EQ(priceBefore, model.GetValue(3, Price));

    m_bar->chosen.clear();
    // The first number is the one that counts: 1200 becomes "1200,-" in the row and 1200 in the
    // flight. As this row is the picked one, the bar is handed the flight again.
    report(key, "9", "1200;950;EUR");
    EXPECT_EQ(L"1200,-", model.GetValue(3, Price));
    ASSERT_EQ(1u, m_bar->chosen.size());
    EXPECT_EQ(1200, m_bar->chosen.back().flight.OutboundPrice);
    EXPECT_TRUE(m_bar->chosen.back().showInfo);

    const int bookedOut = RowWith(*m_outbound, BookedOut, L"X");
    ASSERT_NE(0, bookedOut);
    // Status "0" without prices changes only the mark: the row goes from X to O and its tooltip
    // says that the flight is still free.
    report(model.GetValue(bookedOut, Key), "0", "");
    EXPECT_EQ(L"O", model.GetValue(bookedOut, BookedOut));
    EXPECT_EQ(L"Flug ist noch frei", model.Cell(bookedOut, BookedOut).tooltip);
}

TEST_F(OneWayGrid, MenuCommandsHandTheRowToTheBar)
{
    // Assigned as a whole rather than added, so the menus below depend on these two features only.
    m_app.MutableSwitches().m_dwFeatures = Feature0::BookingMaskOperators | Feature0::ServiceCenter;
    Search(*m_outbound, kOutboundRoute);
    CGridModel& model = m_outbound->Model();
    // The operators are written straight into the model, since the menu and the commands depend on
    // them and the route's own rows need not hold these two.
    model.SetValue(1, Operator, L"BUY");
    model.SetValue(2, Operator, L"X-Y");
    // Separators are left out, so that the lists hold just the items that can be chosen.
    auto ids = [](const wxMenu& menu) {
        std::vector<int> found;
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator())
                found.push_back(item->GetId());
        return found;
    };
    const std::vector<int> buy = ids(*m_outbound->CreateRowMenu(1, Operator, 1));
    EXPECT_NE(buy.end(), std::find(buy.begin(), buy.end(), 116));
    for (int id : {100, 101, 106, 117})
        EXPECT_EQ(buy.end(), std::find(buy.begin(), buy.end(), id)) << id;
    // The last argument is the number of selected rows. With two of them just the item with id 0
    // remains.
    EXPECT_EQ((std::vector<int>{0}), ids(*m_outbound->CreateRowMenu(1, Operator, 2))) << "two rows: only Cancel";

    const CString key = model.GetValue(2, Key);
    // The commands are run without a menu on the screen. The row list at the end stands for the
    // selection.
    m_outbound->RunRowMenuCommand(CGridView4::MenuMaskFlight, 2, Operator, {2});
    m_outbound->RunRowMenuCommand(CGridView4::MenuBuy, 1, Operator, {1});
    m_outbound->RunRowMenuCommand(CGridView4::MenuAdmin, 2, Operator, {2});
    EXPECT_TRUE(m_outbound->GetChosenKey().IsEmpty());
    std::vector<vel::test::CBarMessageRecorder::SReceived> received;
    // The bar gets other messages too. The filter keeps the order of arrival, so the entries 0, 1
    // and 2 belong to the three commands above in turn.
    for (const auto& item : m_barMessages.Received())
        if (item.message == UM_BOOKINGHANDOVER || item.message == UM_CRSEXPORTREQUEST ||
            item.message == UM_OPENKILLRULES)
            received.push_back(item);
    ASSERT_EQ(3u, received.size());
    EXPECT_EQ(0, received[0].text.Find(L"&Buchungs_ID=" + key + L"_0_0000_1&veranstalter=X-Y"));
    EXPECT_EQ(6u, received[1].wParam);
    EXPECT_EQ(UM_OPENKILLRULES, received[2].message);

    std::vector<SCTransferRow> handedOver;
    // Stands in for the dialog's modal loop, which would block the test. The rows are copied out
    // because the dialog may be gone once the command returns.
    CGetHotelForSDruck::SetModalRunner([&handedOver](CGetHotelForSDruck& dialog) {
        handedOver = dialog.Rows();
        return IDCANCEL;
    });
    m_outbound->RunRowMenuCommand(CGridView4::MenuServiceCenterMark, 2, Operator, {2, 3});
    // The runner holds a reference to the local handedOver, so it must be removed before the test
    // ends.
    CGetHotelForSDruck::SetModalRunner(nullptr);
    ASSERT_EQ(2u, handedOver.size());
    // The entries are numbered from 1 in the order of the selection: row 2 of the grid becomes
    // "1)" and is followed by its operator.
    EXPECT_EQ(0, handedOver[0].name.Find(L"1) X-Y am "));
    EXPECT_EQ(key, handedOver[0].record.OfferID);
    EXPECT_EQ(L"OneWay", handedOver[1].record.hotelname);
    EXPECT_EQ(model.GetValue(3, Key), handedOver[1].code);
}

TEST_F(OneWayGrid, TheBookedOutSwitchAndAnArmedComparisonKeepTheRowsApart)
{
    Search(*m_outbound, kOutboundRoute);
    // Rows fetched with one setting don't fit the other, so the grid is emptied and the next check
    // needs a new search.
    m_outbound->ShowBookedOut(false);
    EXPECT_EQ(0, m_outbound->Model().GetRowCount()) << "the rows of the other setting go";
    EXPECT_FALSE(m_outbound->IsColumnShown(BookedOut));
    m_outbound->ShowBookedOut(true);
    EXPECT_TRUE(m_outbound->IsColumnShown(BookedOut));

    Search(*m_outbound, kOutboundRoute);
    const CGridModel& model = m_outbound->Model();
    const int rows = model.GetRowCount();
    // Picks the row the comparison will change, so that the bar has to hear of the new price.
    m_outbound->SimulateClick(1, FlightNo);
    const CString key = model.GetValue(1, Key);
    // From here on the next answer is compared with the rows by key instead of replacing them.
    m_outbound->ArmCrossCheck(L"init");
    // A repeated search's answer: 18-line records, price in line 8, flags in 9, mark in 17.
    std::wstring record;
    for (int line = 0; line < 18; ++line) {
        std::wstring value;
        if (line == 0)
            value = key.Std();
        else if (line == 8)
            value = L"555";
        else if (line == 9)
            value = L"4";
        else if (line == 17)
            value = L"1";
        record += value + L"\n";
    }
    g_strResponse = CString(L"2\n" + record + L"777\n");
    m_bar->chosen.clear();
    // No request goes out here: the grid handles the text just put into g_strResponse. The price
    // 555, the flags 4 and the mark 1 must end up in row 1 as "555,-", X and the marked colour.
    m_outbound->SetData(L"SET", L"");
    EXPECT_EQ(rows, model.GetRowCount()) << "compared, not replaced";
    EXPECT_EQ(L"555,-", model.GetValue(1, Price));
    EXPECT_EQ(L"555", model.GetValue(1, PlainPrice));
    EXPECT_EQ(L"X", model.GetValue(1, BookedOut));
    EXPECT_EQ(kOneWayMarkedRow, model.Cell(1, Percent).interior);
    ASSERT_FALSE(m_bar->chosen.empty());
    EXPECT_EQ(555, m_bar->chosen.back().flight.OutboundPrice);
    EXPECT_TRUE(m_bar->chosen.back().showInfo);

    m_outbound->ArmCrossCheck(L"done");
    EXPECT_FALSE(m_outbound->IsCrossCheckArmed());
}

// The grid as the agent sees it (a booked-out red and a free green mark), and its row menu driven
// by the keyboard alone: the menu key opens it, arrows and Enter choose, Escape closes it.
TEST_F(OneWayGrid, ScreenshotAndTheMenuByKeyboard)
{
    // The keys are sent by this external tool; without it the test is skipped rather than failed.
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    // Set before the menu is opened, as its first item is expected to be the one that copies the
    // grid.
    m_app.MutableSwitches().m_dwSwitches |= Switch0::GridToClipboard;
    Search(*m_outbound, kOutboundRoute);
    Search(*m_return, kReturnRoute);
    m_frame->SetTitle("one-way grids");
    m_frame->Raise();
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame)) << "the grids' frame is not on the screen";
    ASSERT_TRUE(vel::test::ShowPainted(*m_frame)) << "the grids were not painted";
    // One row of each mark is needed, so that both colours are checked in the same picture.
    const int bookedOut = RowWith(*m_outbound, BookedOut, L"X");
    const int free = RowWith(*m_outbound, BookedOut, L"O");
    ASSERT_NE(0, bookedOut);
    ASSERT_NE(0, free);
    const wxImage picture = vel::test::WindowPicture(*m_outbound);
    auto colourIn = [&](int row) {
        // The picture shows the grid window, so the cell's client coordinates serve as pixel
        // positions. Two pixels in from the right edge the spot is inside the cell and lies on its
        // background.
        const wxRect cell = m_outbound->GetCellRectClient(row, BookedOut);
        // Half way down: a focused grid frames its current row along its top and bottom.
        const wxPoint spot(cell.GetRight() - 2, cell.GetTop() + cell.height / 2);
        return RGB(picture.GetRed(spot.x, spot.y), picture.GetGreen(spot.x, spot.y), picture.GetBlue(spot.x, spot.y));
    };
    EXPECT_EQ(CGridView4::kBookedOutColour, colourIn(bookedOut));
    EXPECT_EQ(CGridView4::kFreeColour, colourIn(free));
    vel::test::Screenshot("one-way-grids");
    vel::test::KeepScreenshot(picture, "one-way-grid-window.png");

    m_outbound->SetFocus();
    // Makes row 1 the current row, which is the one the menu key works on.
    m_outbound->SimulateClick(1, FlightNo);
    // Each key once the one before is handled and the menu it opened is on the screen.
    auto keys = [&](const std::vector<std::string>& sequence) {
        ASSERT_TRUE(vel::test::FocusTopLevel(*m_outbound)) << "the grids' frame did not get the keyboard";
        ASSERT_TRUE(vel::test::PressKeysFromThread(sequence)) << "the keys were not handled";
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the menu's command did not come to rest";
    };
    // Drops the click's own entry, so the one found after Escape comes from opening the menu.
    m_bar->chosen.clear();
    keys({"Menu", "Escape"});
    EXPECT_TRUE(m_shell.clipboard.empty()) << "Escape chose nothing";
    ASSERT_FALSE(m_bar->chosen.empty()) << "the menu opened for the current row";
    EXPECT_EQ(m_outbound->Model().GetValue(1, Key), m_bar->chosen.back().flight.OutboundKey);

    // The menu opens on its first item: Return takes it.
    keys({"Menu", "Return"});
    ASSERT_EQ(1u, m_shell.clipboard.size()) << "the first item copies the grid";
    // The copied text must contain the flight number of row 1, which shows that it was taken from
    // this grid.
    EXPECT_NE(-1, m_shell.clipboard.front().Find(m_outbound->Model().GetValue(1, FlightNo).GetString()));
}

}  // namespace
