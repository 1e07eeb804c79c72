// The regions grid against a real search endpoint on a loopback test server: the request, the
// rows of an answer with the names of the region table, sorting, the region drop-down with its
// local and server-side filters, the choice of a row that goes to the search bar, the menu, the
// lookup, and the answers that are no rows (server errors, cancelled searches, absurd counts).

#include "grids/ui/GridView1.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "GridTestSupport.h"
#include "common/RequestService.h"
#include "common/RequestTransport.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "grids/ui/KLGXComboBox.h"
#include "grids/ui/ResultGrids.h"
#include "net/SslConnection.h"
#include "offers/OfferRecord.h"
#include "platform/CodePage.h"
#include "search/RegionTable.h"
#include "search/ui/OfferDlgBar.h"
#include "server/TestServer.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/gui/GridWaits.h"
#include "support/gui/LoopWaits.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

constexpr const char* kSearchPath = "/vr-scripts/api/search.php";

// The fields stand in the order in which the answer sends them. They are texts so that a test can
// send a value exactly as written, such as the marker " 1" with its leading blank.
struct RegionLine
{
    std::string ref;
    int regionId;
    std::string top;
    std::string destination;
    std::string hotels;
    std::string wish;
    std::string price;
    std::string airport;
    std::string marker;
};

// Builds the answer text: the count line, four heading lines, then twelve lines per region. The
// count is passed separately and not taken from the rows, so a test can announce 7 regions and
// send two. One region gives 1 + 4 + 12 = 17 lines, with no line break after the last.
std::string RegionsAnswer(const std::string& count, const std::vector<RegionLine>& rows)
{
    std::string text = count + "\nh1\nh2\nh3\nh4";
    for (const RegionLine& r : rows) {
        // The grid finds a field by its position, so the three empty texts hold the places of the
        // lines for which RegionLine has no field. Without them the hotels, the price and
        // everything behind them would move up.
        for (const std::string& line : {r.ref, std::to_string(r.regionId), r.top, r.destination, std::string(),
                 std::string(), r.hotels, r.wish, std::string(), r.price, r.airport, r.marker})
            text += "\n" + line;
    }
    return text;
}

// Three regions of the German table: ids 0, 1 and 2, prices whose texts sort otherwise than
// their numbers; the second row is marked.
const std::vector<RegionLine> kThreeRegions = {
    {"11", 0, "100", "Spanien", "12", "80", "999", "PMI", "0"},
    {"22", 1, "200", "Griechenland", "40", "95", "85", "HER", "1"},
    {"33", 2, "300", "Tuerkei", "7", "60", "1200", "AYT", " 1"},
};

// The view the grid sits in: its refresh button (command 100) searches again with the bar's
// parameters, as the grid view does.
class RegionsView : public wxPanel
{
public:
    explicit RegionsView(wxWindow* parent)
        : wxPanel(parent)
    {
        // Button events travel from a child window up to its parents, so the panel gets the click
        // of a button inside the grid. The null check covers the time before SetUp has stored the
        // grid, which can only be created once its parent exists.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (event.GetId() == 100 && grid != nullptr)
                grid->SetData(L"", params);
        });
    }
    CGridView1* grid = nullptr;
    // The same text as the default of the fixture's Search, so a refresh repeats that request.
    CString params = L"&personen=25;25;";
};

class RegionsGrid : public vel::test::GridTestBase, protected vel::test::SearchStandIn
{
protected:
    void SetUp() override
    {
        // A failed assertion here leaves SetUp, and the test body is then skipped. TearDown still
        // runs, so it must not use the bar or the grid.
        ASSERT_TRUE(vel::test::LoadReferenceRegionTable("DE"));

        StartSearchStandIn(kSearchPath, EHeldAnswer::OfRelease);
        vel::test::UseLoopbackServer(m_server.Port());
        // The path already ends in a parameter, so the grid continues it with "&": the first test
        // expects "?VERSION=5&port=654".
        vel::test::LogInGermanAgent(m_app, CString(Utf8ToWide(std::string(kSearchPath) + "?VERSION=5").c_str()));

        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
        // The recorder is attached before the grid exists, so nothing the grid posts to the bar
        // can be missed.
        m_barMessages.Watch(m_bar);
        m_bar->Hide();
        m_view = new RegionsView(m_frame);
        // The cast is unchecked and holds only because the kind asked for is Regions; another kind
        // needs another class here.
        m_grid = static_cast<CGridView1*>(CreateResultGrid(m_app.GridsContext(), GridKind::Regions, m_view, m_bar));
        m_view->grid = m_grid;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_view->SetSizer(sizer);
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(m_view, 1, wxEXPAND);
        m_frame->SetSizer(frameSizer);
        m_frame->Show();
        m_frame->Layout();
    }

    void TearDown() override
    {
        Release();
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
    }

    // Runs a regions search and waits until its answer has been handled.
    void Search(const std::string& answer, const CString& params = L"&personen=25;25;")
    {
        SetAnswer(answer);
        // The count is taken before the search starts. Waiting only for "no request running" could
        // succeed before the request has even begun, so the wait also asks for one request more
        // than before.
        const std::size_t before = Requests().size();
        m_grid->SetData(L"", params);
        ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() > before && !IsRequestRunning(); }));
        // The end of the request is not yet the end of its handling: the grid fills its rows in
        // the event loop, which therefore has to run idle before a test looks at them.
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answer was not handled";
    }

    // The header is row 0 of the model and is left out, so index 0 of the result is grid row 1.
    std::vector<CString> RegionColumn(int col) const { return vel::test::ColumnValues(m_grid->Model(), col); }

    // The row numbers are those of the model, counted from 1, and not positions on the screen: a
    // filter that leaves the second and fourth row gives {2, 4}.
    std::vector<int> VisibleRows() const { return vel::test::ShownRows(m_grid->Model()); }

    // The recorder is not emptied between steps, so the result holds all posts of this kind since
    // SetUp, oldest first. Tests wait for a total, such as 2, and not for "one more".
    std::vector<CString> Posts(UINT message) const
    {
        std::vector<CString> texts;
        for (const auto& received : m_barMessages.Received())
            if (received.message == message)
                texts.push_back(received.text);
        return texts;
    }

    // Takes the expected name from the region table itself, with the port text of the ordinary
    // search, so the tests do not depend on the wording of the table.
    static CString Name(int regionId) { return CRegionTable::Global().GetRegionName(regionId, L"654"); }

    // The entry of the region drop-down with this text, chosen as the agent does.
    void ChooseRegion(const CString& text)
    {
        // The list has to be dropped down before the combo box is asked for its entries. Column 1
        // is the region name, whose header cell carries the drop-down.
        ASSERT_TRUE(m_grid->DropDownHeaderCombo(1));
        CGridComboWnd* combo = m_grid->GetCombo();
        ASSERT_NE(nullptr, combo);
        for (int index = 0; index < combo->GetCount(); ++index) {
            // Only the whole text counts as a match, and the first match ends the search. A
            // missing entry reaches the failure below instead of passing unnoticed.
            if (combo->GetLBText(index) == text) {
                combo->SimulateChoice(index);
                return;
            }
        }
        FAIL() << "no such entry";
    }

    // The windows are created with a parent, and wxWidgets destroys them together with it. These
    // pointers own nothing and must not be deleted.
    COfferDlgBar* m_bar = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    RegionsView* m_view = nullptr;
    CGridView1* m_grid = nullptr;
};

TEST_F(RegionsGrid, FillsOneRowPerRegionWithTheNamesOfTheRegionTable)
{
    Search(RegionsAnswer("3", kThreeRegions));

    const CGridModel& model = m_grid->Model();
    ASSERT_EQ(3, model.GetRowCount());
    // The rows' cells are the regions rows' (unit tests); here that the window shows them with
    // the names of the session's region table and the application's currency.
    EXPECT_EQ((std::vector<CString>{Name(0), Name(1), Name(2)}), RegionColumn(1));
    // Without this check two empty names would also compare equal above, and a table that was not
    // loaded could pass.
    EXPECT_FALSE(Name(1).IsEmpty());
    EXPECT_EQ(L"85,-", model.GetValue(2, 4)) << "the German market's suffix";
    // Row 0 holds the headers, so this is the heading of the price column, while the line before
    // reads the price 85 of the second region.
    EXPECT_EQ(L"EUR", model.GetValue(0, 4));
    EXPECT_EQ(0x0000C0u, model.Cell(0, 6).textColour) << "the answer's order is the wish column's";
    // Hidden columns still hold their values. Other tests read the region id from column 0 and the
    // plain price from column 8.
    for (int col : {0, 7, 8, 9, 10})
        EXPECT_FALSE(m_grid->IsColumnShown(col)) << col;
    EXPECT_TRUE(m_grid->IsColumnShown(3)) << "the bar's display flags have 0x4";
    EXPECT_FALSE(m_grid->IsColumnShown(5)) << "hidden in the German-speaking markets";

    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(1u, requests.size());
    const std::string& path = requests[0];
    // A find result of 0 means that the request starts with this text; the pieces below may stand
    // anywhere.
    EXPECT_EQ(0u, path.find(std::string(kSearchPath) + "?VERSION=5&port=654")) << path;
    for (const char* piece :
        {"&anzahl_treffer_seite=500&gebietsanzahl=0;500&personen=25;25;", "&uc=re", "&subagent=7", "&SID=SESSION42"})
        EXPECT_NE(std::string::npos, path.find(piece)) << piece << " in " << path;
    // "reiseziel" is the parameter of the server-side region filter, so an unfiltered search must
    // not send it.
    EXPECT_EQ(std::string::npos, path.find("reiseziel"));
    // The bar's own set-up published the new-customer context (trigger 1) first.
    ASSERT_EQ(2u, m_bar->GetSearchContexts().size());
    EXPECT_EQ(2, m_bar->GetSearchContexts().back().first);
    EXPECT_TRUE(m_shell.messages.empty());

    COfferRecord record;
    // Row 2 is the second record: id 1, top value 200 and airport HER must arrive in the record.
    // Row 4 lies behind the three rows and must be refused.
    ASSERT_TRUE(m_grid->FillOfferRecord(record, 2));
    EXPECT_EQ(654, record.port);
    EXPECT_EQ(Name(1), record.region);
    EXPECT_EQ(L"HER", record.zfl);
    EXPECT_EQ(200, record.TopRegion);
    EXPECT_EQ(1, record.ZielGebietsKenner);
    EXPECT_FALSE(m_grid->FillOfferRecord(record, 4));
}

// As texts the prices would ascend as 1200, 85, 999; as numbers they ascend as 85, 999, 1200. The
// click goes to column 4, which shows "85,-", while column 8 is compared because it holds the bare
// number.
TEST_F(RegionsGrid, HeaderClicksSortThePriceByThePlainPrice)
{
    Search(RegionsAnswer("3", kThreeRegions));
    m_grid->SimulateClick(0, 4);
    EXPECT_EQ((std::vector<CString>{L"85", L"999", L"1200"}), RegionColumn(8));
    EXPECT_EQ(0x0000C8u, m_grid->Model().Cell(0, 4).textColour);
    // The sort mark has moved: the wish column loses the colour it had after the answer, and the
    // price header carries it, in one colour for ascending and another for descending.
    EXPECT_EQ(0u, m_grid->Model().Cell(0, 6).textColour);
    m_grid->SimulateClick(0, 4);
    EXPECT_EQ((std::vector<CString>{L"1200", L"999", L"85"}), RegionColumn(8));
    EXPECT_EQ(0xC80000u, m_grid->Model().Cell(0, 4).textColour);

    const std::vector<CString> before = RegionColumn(1);
    m_grid->SimulateClick(0, 1);  // the drop-down's header: no sort
    EXPECT_EQ(before, RegionColumn(1));
    // The sort column must still be the price. Equal names before and after would not show a sort
    // that happened to leave the order as it was.
    EXPECT_EQ(4, m_grid->GetSortColumn());
    m_grid->SimulateClick(0, 1, 0, false, true);  // a right click there sorts by name
    EXPECT_EQ(1, m_grid->GetSortColumn());
}

TEST_F(RegionsGrid, AChoiceGoesToTheBarOnceAfterTheLastMove)
{
    Search(RegionsAnswer("3", kThreeRegions));
    // Five moves within a moment, as arrow keys make them.
    for (int row : {1, 2, 3, 2, 3}) {
        // The row is selected in the model first and then reported to the grid, so the handler
        // finds the new selection in place.
        m_grid->Model().SelectRows(row, row, true);
        m_grid->OnSelectionChanged(row, row, false, true);
    }
    // No event loop has run since the first move, so a post found here could only come from the
    // handler itself and not from a timer.
    EXPECT_TRUE(Posts(UM_REGIONCHOSEN).empty()) << "not before 400 ms";
    RunLoopUntil([&] { return !Posts(UM_REGIONCHOSEN).empty(); }, 2s);
    // The wait above ends with the first post. Letting the timers run out as well gives a wrong
    // second post the time to appear before the list is compared.
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the choice's timer did not run out";
    // The text is built from the chosen row as region id, destination and reference: the third
    // record gives 2, Tuerkei and 33.
    ASSERT_EQ((std::vector<CString>{L"2;Tuerkei;33"}), Posts(UM_REGIONCHOSEN));
    EXPECT_EQ(3, m_grid->GetCurrentRow());
    EXPECT_EQ(L"AYT", *m_grid->GetSelectedAirport());
    EXPECT_EQ(2, m_bar->GetUspPanelClears()) << "once by the bar's set-up, once by the choice";

    // The row that is already chosen posts nothing; a click on another row posts at once.
    m_grid->SimulateClick(3, 2);
    m_grid->SimulateClick(1, 2);
    RunLoopUntil([&] { return Posts(UM_REGIONCHOSEN).size() == 2; }, 1s);
    EXPECT_EQ((std::vector<CString>{L"2;Tuerkei;33", L"0;Spanien;11"}), Posts(UM_REGIONCHOSEN));
}

// The names of a cruise search come from the cruise column of the region table, where the name
// search of the drop-down does not look: such a name filters the rows here.
TEST_F(RegionsGrid, ANameTheTableDoesNotKnowFiltersHere)
{
    m_bar->SetPort(657);
    std::vector<RegionLine> rows = kThreeRegions;
    // A second row with region id 1, so the filter has to keep two rows, 2 and 4, that are not
    // neighbours.
    rows.push_back({"44", 1, "400", "Nirgendwo", "1", "10", "50", "XXX", "0"});
    Search(RegionsAnswer("4", rows));
    const CString cruise = CRegionTable::Global().GetRegionName(1, L"657");
    ASSERT_EQ(cruise, m_grid->Model().GetValue(2, 1));
    // FindRegionId answers 0 for a name it does not find. The test rests on this: a name with an
    // id would be filtered by the server, as the next test shows.
    ASSERT_EQ(0, CRegionTable::Global().FindRegionId(cruise, 657));

    ChooseRegion(cruise);
    EXPECT_EQ((std::vector<int>{2, 4}), VisibleRows());
    EXPECT_EQ(1u, m_bar->GetResultGridClears().size()) << "hotels and offers emptied";
    EXPECT_EQ(1u, Requests().size()) << "no new search";
    // The header cell shows the chosen name in place of its heading, and its background changes
    // for as long as the filter holds. Both are checked again after the filter is lifted.
    EXPECT_EQ(cruise, m_grid->Model().GetValue(0, 1));
    EXPECT_EQ(0x66CCFFu, m_grid->Model().Cell(0, 1).interior);

    m_grid->SimulateClick(0, 4);  // a sort keeps the filter
    // Sorting can give the rows new numbers, so the rows left are checked by count and name and
    // not against {2, 4}.
    EXPECT_EQ(2u, VisibleRows().size());
    for (int row : VisibleRows())
        EXPECT_EQ(cruise, m_grid->Model().GetValue(row, 1));

    ChooseRegion(LoadAppText(IDS_REGION_ALL));
    EXPECT_EQ(4u, VisibleRows().size());
    EXPECT_EQ(1u, Requests().size()) << "a local filter goes without a request";
    EXPECT_EQ(LoadAppText(IDS_REGION_HEADER_REGION), m_grid->Model().GetValue(0, 1));
    EXPECT_EQ(0xCDF3FDu, m_grid->Model().Cell(0, 1).interior);
}

TEST_F(RegionsGrid, AKnownRegionFiltersOnTheServer)
{
    Search(RegionsAnswer("3", kThreeRegions));
    // The id comes from the table's name search and need not be the id 1 of the answer, so the
    // expected parameter is built from this value.
    const int id = CRegionTable::Global().FindRegionId(Name(1), 654);
    ASSERT_NE(0, id);
    // The answer has to be ready before the choice, because the choice itself starts the request.
    SetAnswer(RegionsAnswer("1", {kThreeRegions[1]}));
    ChooseRegion(Name(1));
    ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() == 2 && !IsRequestRunning(); }));
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the filtered answer was not handled";

    const std::string filter = "&reiseziel=" + std::to_string(id) + ";100";
    const std::string path = Requests()[1];
    const std::size_t at = path.find(filter);
    ASSERT_NE(std::string::npos, at) << path;
    EXPECT_LT(path.find("&subagent=7"), at);
    EXPECT_LT(at, path.find("&SID="));
    EXPECT_EQ(1, m_grid->Model().GetRowCount());
    EXPECT_EQ(Name(1), m_grid->Model().GetValue(0, 1));
    // The drop-down still offers every region of the unfiltered answer.
    const CString choices = m_grid->Model().Cell(0, 1).choices;
    // The grid now holds one row, yet the choices must name all three regions; otherwise the agent
    // could not go from one region straight to another.
    for (int region : {0, 1, 2})
        EXPECT_NE(-1, choices.Find(Name(region).GetString()));

    ChooseRegion(LoadAppText(IDS_REGION_ALL));
    // After a filter on the server the grid has only the filtered row, so showing all regions
    // takes a third request, whereas lifting a local filter takes none.
    ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() == 3 && !IsRequestRunning(); }));
    EXPECT_EQ(std::string::npos, Requests()[2].find("reiseziel"));
}

TEST_F(RegionsGrid, ANewSearchWhileOneRunsEndsTheFirstSilently)
{
    SetAnswer(RegionsAnswer("3", kThreeRegions));
    m_grid->SetData(L"", L"&hold=1");
    ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() == 1; }));
    EXPECT_FALSE(m_grid->CanStartSelection(1, 1)) << "no choice while a search runs";

    SetAnswer(RegionsAnswer("2", {kThreeRegions[0], kThreeRegions[2]}));
    m_grid->SetData(L"", L"&second=1");
    Release();
    ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() == 2 && !IsRequestRunning(); }));
    // Both requests must have been answered before the grid is checked, so that a late answer to
    // the first search has had its chance to disturb the rows.
    ASSERT_TRUE(RunLoopUntil([&] { return Answered() == 2; })) << "the held first search was not answered";
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answers were not handled";

    // The text behind << is evaluated only when the check fails, and then the list is not empty,
    // so front() is valid.
    EXPECT_TRUE(m_shell.messages.empty()) << WideToUtf8(m_shell.messages.front().text.Std());
    ASSERT_EQ(2, m_grid->Model().GetRowCount());
    // Ids 0 and 2 can only come from the second answer; the first would have given 0, 1 and 2.
    EXPECT_EQ((std::vector<CString>{L"0", L"2"}), RegionColumn(0));
}

// The announced count does not decide the number of rows: 1000000000 with three records gives
// three rows, and 7 with two records gives two. A cancelled search keeps the old rows, while an
// error or an empty result removes them.
TEST_F(RegionsGrid, AnswersThatAreNoRows)
{
    struct Case
    {
        const char* name;
        std::string answer;
        int rows;        // after the answer; the grid held three rows before
        UINT messageId;  // 0: none
        const char* inMessage;
    } cases[] = {
        {"absurd count", RegionsAnswer("1000000000", kThreeRegions), 3, 0, ""},
        {"more announced than sent", RegionsAnswer("7", {kThreeRegions[0], kThreeRegions[1]}), 2, 0, ""},
        {"server error", "ERROR:0002 Wartungsarbeiten", 0, IDS_SERVER_ERROR_ANSWER, "ERROR:0002 Wartungsarbeiten"},
        {"cancelled", "CANCELED", 3, 0, ""},
        {"no result", "0\nh1\nh2\nh3\nh4", 0, IDS_NO_OFFERS, ""},
        {"minus one", "-1", 0, IDS_NO_OFFERS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from three rows, so "rows kept" and "rows removed" can be told apart.
        // The messages are cleared afterwards, so that only those of the case itself count.
        Search(RegionsAnswer("3", kThreeRegions));
        m_shell.messages.clear();
        Search(c.answer);
        EXPECT_EQ(c.rows, m_grid->Model().GetRowCount());
        if (c.messageId == 0) {
            EXPECT_TRUE(m_shell.messages.empty());
        } else {
            ASSERT_EQ(1u, m_shell.messages.size());
            const CString& text = m_shell.messages[0].text;
            // The "no offers" message is compared as a whole. For a server error it is enough that
            // the box contains the server's text.
            if (c.messageId == IDS_NO_OFFERS)
                EXPECT_EQ(LoadAppText(IDS_NO_OFFERS), text);
            else
                EXPECT_NE(-1, text.Find(CString(Utf8ToWide(c.inMessage).c_str()).GetString()))
                    << WideToUtf8(text.Std());
        }
    }
    // With the development command line "no offers" stays silent; a server error does not.
    m_app.MutableSwitches().m_dwSwitches |= Switch0::DevelopmentServers;
    m_shell.messages.clear();
    Search("0");
    EXPECT_TRUE(m_shell.messages.empty());
    Search("ERROR");
    EXPECT_EQ(1u, m_shell.messages.size());
}

// The lookup answer is two lines, a text and a number. The cases depend on their order: the second
// sends "Nichts" with 0 and expects the "Hotel Sonne" that the first has left in the bar.
TEST_F(RegionsGrid, TheLookupAnswerGoesToTheBar)
{
    struct Case
    {
        std::string answer;
        int number;
        const wchar_t* text;
    } cases[] = {{"Hotel Sonne\n4711", 4711, L"Hotel Sonne"}, {"Nichts\n0", 0, L"Hotel Sonne"}};
    int applications = 0;
    for (const Case& c : cases) {
        SetAnswer(c.answer);
        const std::size_t before = Requests().size();
        m_grid->SetData(L"LC2IFF", CString(Utf8ToWide(std::string(kSearchPath) + "?job=LC2IFF&x=1").c_str()));
        ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() > before && !IsRequestRunning(); }));
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the lookup answer was not handled";
        EXPECT_EQ(c.number, m_bar->GetLookupNumber());
        EXPECT_EQ(CString(c.text), m_bar->GetLookupText()) << "a number of 0 leaves the text";
        // The counter rises in both cases, so the bar must apply the pending search even when the
        // lookup found no number.
        EXPECT_EQ(++applications, m_bar->GetPendingSearchApplications());
        EXPECT_EQ(0, m_grid->Model().GetRowCount()) << "the rows are not touched";
    }
    // For a lookup the second argument is the complete target and is sent unchanged, without the
    // port, agent and session parameters that a regions search adds.
    EXPECT_EQ(std::string(kSearchPath) + "?job=LC2IFF&x=1", Requests().back());
}

// The three cases show what the menu depends on: agency XY gets no copy entries, copying the grid
// also needs its switch, and an unselected row has no region information.
TEST_F(RegionsGrid, TheRowMenuAndDoubleClickOpenTheRegionInformation)
{
    Search(RegionsAnswer("3", kThreeRegions));
    struct Case
    {
        const wchar_t* agency;
        DWORD switches;
        int row;
        int col;
        bool rowSelected;
        std::vector<int> items;
    } cases[] = {
        {L"KL", Switch0::GridToClipboard, 2, 2, true,
            {CGridView1::MenuRegionInfo, CGridView1::MenuCopyValue, CGridView1::MenuCopyGrid, wxID_CANCEL}},
        {L"XY", 0, 2, 2, true, {CGridView1::MenuRegionInfo, wxID_CANCEL}},
        {L"KL", 0, 2, 0, false, {CGridView1::MenuCopyValue, wxID_CANCEL}},
    };
    for (const Case& c : cases) {
        m_app.MutableAgent().m_strAgencyName = c.agency;
        m_app.MutableSwitches().m_dwSwitches = c.switches;
        // The caller owns the menu, so it is freed at the end of each pass.
        const std::unique_ptr<wxMenu> menu = m_grid->CreateRowMenu(c.row, c.col, c.rowSelected);
        std::vector<int> items;
        for (const wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                items.push_back(item->GetId());
        EXPECT_EQ(c.items, items) << WideToUtf8(CString(c.agency).Std());
    }
    m_app.MutableAgent().m_strAgencyName = L"KL";
    EXPECT_EQ(wxS("Den Wert 'Griechenland' in die Zwischenablage kopieren"),
        m_grid->CreateRowMenu(2, 2, true)->GetLabelText(CGridView1::MenuCopyValue));

    m_grid->RunRowMenuCommand(CGridView1::MenuCopyValue, 2, 2);
    // The switches have been 0 since the last case. The switch governs only the menu entry; the
    // command itself still copies.
    m_grid->RunRowMenuCommand(CGridView1::MenuCopyGrid, 2, 2);
    ASSERT_EQ(2u, m_shell.clipboard.size());
    EXPECT_EQ(L"Griechenland", m_shell.clipboard[0]);
    EXPECT_EQ(0, m_shell.clipboard[1].Find(L"Region"));

    m_grid->RunRowMenuCommand(CGridView1::MenuRegionInfo, 3, 1);
    m_grid->SelectRow(1);
    // The fourth argument makes this a double click. It must ask for the information of row 1,
    // reference 11, after the menu command has asked for row 3, reference 33.
    m_grid->SimulateClick(1, 2, 0, true);
    RunLoopUntil([&] { return Posts(UM_SHOWREGIONINFO).size() == 2; }, 2s);
    EXPECT_EQ((std::vector<CString>{L"&Laender_Ref_ID=33&RequestArt=region", L"&Laender_Ref_ID=11&RequestArt=region"}),
        Posts(UM_SHOWREGIONINFO));
}

// With the one-hotel switch set, an answer of a single region is chosen without a click. Two
// regions leave the choice to the agent: the switch is cleared and nothing more is posted, which
// can only be judged once the timers have run out.
TEST_F(RegionsGrid, AOneHotelSearchTakesTheOnlyRegion)
{
    m_app.MutableSwitches().m_dwSwitches |= Switch0::OneHotelSearch;
    Search(RegionsAnswer("1", {kThreeRegions[1]}));
    RunLoopUntil([&] { return !Posts(UM_REGIONCHOSEN).empty(); }, 2s);
    EXPECT_EQ((std::vector<CString>{L"1;Griechenland;22"}), Posts(UM_REGIONCHOSEN));
    EXPECT_NE(0u, m_app.Switches().m_dwSwitches & Switch0::OneHotelSearch) << "stays for the hotels";

    Search(RegionsAnswer("2", {kThreeRegions[0], kThreeRegions[1]}));
    EXPECT_EQ(0u, m_app.Switches().m_dwSwitches & Switch0::OneHotelSearch);
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the grid's timers did not run out";
    EXPECT_EQ(1u, Posts(UM_REGIONCHOSEN).size());
}

// Below a width of 80 the list becomes 80 wider than the column, so 79 gives 159, while 80 stays
// 80. The left edge and the height are kept.
TEST_F(RegionsGrid, TheRegionDropDownIsWiderThanANarrowColumn)
{
    CKLGXComboBox combo(*m_grid, 1);
    struct Case
    {
        int width;
        int expected;
    } cases[] = {{50, 130}, {60, 140}, {79, 159}, {80, 80}, {100, 100}};
    for (const Case& c : cases) {
        const wxRect rect = combo.GetDropDownRect(wxRect(10, 20, c.width, 200));
        EXPECT_EQ(c.expected, rect.width) << c.width;
        EXPECT_EQ(10, rect.x);
        EXPECT_EQ(200, rect.height);
    }
}

// The grid as the agent sees it and drives it with the keyboard.
TEST_F(RegionsGrid, ScreenshotAndKeyboard)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    Search(RegionsAnswer("3", kThreeRegions));
    m_frame->SetTitle("regions grid");
    m_frame->Raise();
    m_grid->SetFocus();
    m_grid->SelectRow(1);
    RunLoopUntil([&] { return !Posts(UM_REGIONCHOSEN).empty(); }, 2s);
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame)) << "the grid's frame is not on the screen";
    ASSERT_TRUE(vel::test::ShowPainted(*m_grid)) << "the grid was not painted";
    vel::test::Screenshot("regions-grid");
    vel::test::KeepScreenshot(vel::test::WindowPicture(*m_grid), "regions-grid-window.png");

    // Both keys have to arrive within the delay of the choice, so that the move from row 1 to row
    // 3 is posted once, with the last row.
    ASSERT_TRUE(vel::test::TypeBurstInto(*m_grid, {"Down", "Down"}, 60)) << "the keys did not reach the grid";
    RunLoopUntil([&] { return Posts(UM_REGIONCHOSEN).size() >= 2; }, 2s);
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the choice's timer did not run out";
    const std::vector<CString> posts = Posts(UM_REGIONCHOSEN);
    ASSERT_EQ(2u, posts.size()) << "one post for both moves";
    EXPECT_EQ(L"2;Tuerkei;33", posts[1]);

    ASSERT_TRUE(m_grid->DropDownHeaderCombo(1));
    ASSERT_TRUE(m_grid->GetCombo()->IsDroppedDown());
    // The key is sent from a second thread because this one has to keep the event loop running for
    // the list to receive it. No assertion that returns may stand between here and join:
    // destroying a thread that was not joined ends the program.
    std::thread escape([&] { vel::test::RunTool("xdotool", {"key", "Escape"}); });
    RunLoopUntil([&] { return !m_grid->GetCombo()->IsDroppedDown(); }, 3s);
    escape.join();
    EXPECT_FALSE(m_grid->GetCombo()->IsDroppedDown());
}

}  // namespace
