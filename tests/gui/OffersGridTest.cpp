// The offers grid against a loopback search endpoint: the request, the rows of an answer with
// their derived cells, the header block and the header filters (a choice goes into the bar's
// next search), the local destination filter, sorting, vacancy results with their refresh, the
// double click with the row's own check, and the row menu.

#include "grids/ui/GridView3.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "GridTestSupport.h"
#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "common/RequestService.h"
#include "common/StringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "grids/ui/KLGXComboBox.h"
#include "grids/ui/ResultGrids.h"
#include "offers/OfferRecord.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "search/VAModel.h"
#include "search/ui/OfferDlgBar.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"
#include "server/TestServer.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/gui/GridWaits.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using namespace OfferCol;

namespace {

constexpr const char* kSearchPath = "/vr-scripts/api/search.php";
// The timestamps count seconds. Ten in the morning keeps the date at 1 June in UTC, and kDay steps
// move it by whole days: kJune1 + 2 * kDay is shown as 03.06.26.
constexpr long long kJune1 = 1780308000;  // 1 June 2026 10:00 UTC
constexpr long long kDay = 86400;

// One offer as a test describes it. The members up to price have no default and are named by each
// test that builds one; the rest fall back to an ordinary package offer, so a test spells out just
// what it is about. It is filled by position, so a new member belongs at the end.
struct Offer
{
    std::string id;
    long long departure;
    int days;
    std::string from;
    std::string op;
    int price;
    unsigned status = 0;
    std::string services = "";
    // Semicolon-separated codes in one line of the record. The catalogue command's expected
    // parameters in the menu test hold the same PMI12, 654 and PAUSCHAL, so changing this default
    // changes that expectation too.
    std::string codes = "PMI12;654;PAUSCHAL;;;;;;;0";
    std::string percent = "90";
    std::string marked = "0";
    std::string to = "PMI";
    std::string emphasis = "";
};

// Writes an offer as 21 lines, one value per line in a fixed order. An empty value still gets its
// line, since the position alone tells what a line means. The status goes out in decimal, so 0x100
// is sent as 256, and the booking code is BC plus the id, as in BC4003.
std::string Record(const Offer& o)
{
    std::string text;
    for (const std::string& line : {o.id, std::to_string(o.departure), std::to_string(o.days), o.from, std::string("1"),
             std::string(), std::string("4"), o.op, std::to_string(o.price), std::to_string(o.status), std::string(),
             std::string(), std::string(), std::string("Doppelzimmer"), o.emphasis, o.services, o.codes,
             std::string("BC") + o.id, o.percent, o.marked, o.to})
        text += line + "\n";
    return text;
}

// Builds a search answer: the optional header block, then a line with the number of offers, then
// their records. Without offers and head it is just "0" and a line end, which is the answer for
// nothing found.
std::string Answer(const std::vector<Offer>& offers, const std::string& head = {})
{
    std::string text = head + std::to_string(offers.size()) + "\n";
    for (const Offer& offer : offers)
        text += Record(offer);
    return text;
}

// 16 lines, then airports, a list not used, durations, rooms, meals, operators.
std::string HeaderBlock()
{
    std::string text;
    for (int line = 0; line < 16; ++line)
        text += "h\n";
    // Each list starts with its own count, so an entry added here needs its count raised, or the
    // lists after it are read from the wrong line. The entries are out of order on purpose for the
    // sorting checks: MUC stands before FRA and 14 before 7, while the header choices are expected
    // as FRA, MUC and 7, 14. ALL ends in 0 and must not become a choice.
    return text + "2\nMUC;1\nFRA;2\n1\nx\n2\n14;1\n7;2\n1\n1;3\n1\n4;3\n3\nTUI;2;1\nFTI;1;1\nALL;1;0\n";
}

// The values are picked so that a wrong order shows. By number the prices run 85, 999, 1200, but
// as text 1200 would come first. By departure the order is 4001, 4003, 4002, which differs from
// the order of the ids. The percent 150 lies out of range and is expected on screen as 100. Many
// tests count on row 1 being 4001, row 2 being 4002 and row 3 being 4003.
const std::vector<Offer> kThreeOffers = {
    {"4001", kJune1, 7, "FRA", "TUI-X", 999, 0x0, "inkl. Mietwagen,Transfer,Kein Transfer",
        "PMI12;654;PAUSCHAL;;;;;;;0", "90", "1", "PMI", "1"},
    {"4002", kJune1 + 2 * kDay, 14, "MUC", "FTI", 85, 0x8},
    {"4003", kJune1 + kDay, 7, "FRA", "TUI", 1200, 0x100, "", "PMI12;654;BAUSTEIN;;;;;;;200", "150", "0", "AYT"},
};

// The grid view: its search button (command 100) runs the filter state, as the grid view does.
class OffersView : public wxPanel
{
public:
    explicit OffersView(wxWindow* parent)
        : wxPanel(parent)
    {
        // Command events travel up from child windows to this panel, so a button event with id 100
        // from the grid ends here. The null check covers the time before MakeGrid has set the
        // pointer, as the panel has to exist first to be the grid's parent.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (event.GetId() == 100 && grid != nullptr)
                grid->UpdateFilterState();
        });
    }
    CGridView3* grid = nullptr;
};

// The main frame as the bar sees it: the offers grid is the only grid.
class OffersFrame : public ISearchBarFrame
{
public:
    // Any other kind gets a null pointer, as does the offers kind until MakeGrid has set the grid.
    ISearchResultGrid* GetResultGrid(int kind) override { return kind == GridKind::Offers ? grid : nullptr; }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    BOOL IsMarketplaceWorkspace() override { return marketplace; }
    CString CurrentCustomerTabCaption() override { return caption; }
    CGridView3* grid = nullptr;
    BOOL marketplace = FALSE;
    CString caption;
};

class OffersGrid : public vel::test::GridTestBase, protected vel::test::SearchStandIn
{
protected:
    void SetUp() override
    {
        // The expected dates, such as 01.06.26, are written for UTC. Setting the zone here makes
        // them independent of the machine, and tzset makes the C library take up the changed
        // variable.
        setenv("TZ", "UTC", 1);
        tzset();
        StartSearchStandIn(kSearchPath);
        vel::test::UseLoopbackServer(m_server.Port());
        // The address given at login already carries a query, so the grid's parameters are
        // appended with an ampersand. That is why the first test expects the request to begin with
        // the path, ?VERSION=5 and then &port=654.
        vel::test::LogInGermanAgent(m_app, CString(Utf8ToWide(std::string(kSearchPath) + "?VERSION=5").c_str()));
        m_app.MutableSwitches().m_dwSwitches |= Switch0::BookedOutShown;
        LoadOperators();
    }

    // Feature word 0 as the application and the session (the bar reads the session's) keep it.
    void SetFeatures(DWORD features)
    {
        // Sets the application's copy; the rest of the method builds a whole login answer around
        // the same word and parses it into the session. Both copies must agree, otherwise the grid
        // and the bar would act on different features.
        m_app.MutableSwitches().m_dwFeatures = features;
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["kid"] = 4711;
        login["sub_agency"]["id"] = 7;
        login["agency"]["id"] = 3;
        login["features"][0] = Json::UInt(features);
        // The login data gets a second feature word if it has just one, so the array holds at
        // least two entries whatever the test file contains.
        if (login["features"].size() < 2)
            login["features"][1] = 0;
        // The session id the fixture set stays the session's.
        login["session"]["id"] = WideToUtf8(m_app.Agent().SessionId().Std());
        // Parsed last, when the country, the ids, the features and the session id are all in
        // place. A value set in the JSON after this call would not reach the session.
        m_app.MutableAgent().m_session.ParseLoginJson(login);
    }

    // The operators the bar's search may ask for (without any, it refuses to search).
    void LoadOperators()
    {
        Json::Value login;
        std::string errors;
        ASSERT_TRUE(
            ParseJsonText(R"({"va2port": {"653": 2, "654": 12}, "weights_switch": 1735689600})", login, errors));
        CVAModel& model = m_app.MutableReferenceData().m_vaModel;
        ASSERT_TRUE(model.FromLoginJson(login));
        // The same three codes appear in the filter string and as operator sets, and they are also
        // the ones in the operator list of HeaderBlock. The closing tags are added where the model
        // parses the text, after the loop has appended one set per code.
        std::wstring xml = L"<?xml version=\"1.0\"?><d><filterString>TUI,10,10,6;FTI,5,5,8;ALL,5,5,8</filterString><l>";
        for (const wchar_t* code : {L"TUI", L"FTI", L"ALL"}) {
            xml += L"<tourOperatorSet><tourOperatorShort>" + std::wstring(code) +
                L"</tourOperatorShort><tourOperatorLong>x</tourOperatorLong></tourOperatorSet>";
        }
        ASSERT_TRUE(model.FromXml(CString(xml + L"</l></d>")));
    }

    // The grid is made after the test set the switches it is made with.
    void MakeGrid()
    {
        // The order matters: the bar and the view must exist before the grid, which takes both
        // when it is created. The recorder watches the bar before anything is searched, so no
        // early message is missed. Windows created with a parent are destroyed by it in wxWidgets,
        // hence the plain pointers without a delete.
        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
        m_barMessages.Watch(m_bar);
        m_bar->Hide();
        // The same hotel string that Search hands to SetData, so the bar and the tests speak of
        // one hotel. The number before the first semicolon is what the request carries as
        // IFF=1001002.
        m_bar->State().strSelectedHotel = L"1001002;Hotel Sol;11";
        m_bar->SetFrame(&m_mainFrame);
        m_view = new OffersView(m_frame);
        m_grid = static_cast<CGridView3*>(CreateResultGrid(m_app.GridsContext(), GridKind::Offers, m_view, m_bar));
        // Takes the place of a question on screen. The text is kept for the test to check, and the
        // answer is read when the question comes, so a test may still set m_answerYes after the
        // grid was made.
        m_grid->SetQuestionHandler([this](const CString& question) {
            m_questions.push_back(question);
            return m_answerYes;
        });
        m_view->grid = m_grid;
        m_mainFrame.grid = m_grid;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_view->SetSizer(sizer);
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(m_view, 1, wxEXPAND);
        m_frame->SetSizer(frameSizer);
        m_frame->SetSize(1100, 400);
        m_frame->Show();
        m_frame->Layout();
    }

    void TearDown() override
    {
        RequestThreadData(nullptr, false, false);
        // Gives a request still under way up to five seconds to end, with the event loop running,
        // so that it does not reach into the next test.
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
        // The bar holds a pointer to m_mainFrame, which is a member and ends with the fixture, so
        // the pointer is taken back first. The bar is null in a test that ended before MakeGrid.
        if (m_bar != nullptr)
            m_bar->SetFrame(nullptr);
    }

    // The caller counts the requests before it starts the action and passes that number. Counted
    // afterwards, a quick request would already be included and the wait would run out. The end of
    // the request is not enough: the loop must also come to rest, because the rows change when the
    // answer is handled.
    void WaitForAnswer(std::size_t before)
    {
        ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() > before && !IsRequestRunning(); }));
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answer was not handled";
    }

    // Sets the answer before the search starts, since the request may arrive at once. The answer
    // stays in force for later requests, which tests use when a header choice makes the bar search
    // again without a new answer being set.
    void Search(const std::string& answer, const CString& params = L"&personen=25;25;")
    {
        SetAnswer(answer);
        const std::size_t before = Requests().size();
        m_grid->SetData(L"1001002;Hotel Sol;11", params);
        WaitForAnswer(before);
    }

    // The values of one column from the first data row down, in the order currently shown, so it
    // also serves to check sorting.
    std::vector<CString> Column(int col) const { return vel::test::ColumnValues(m_grid->Model(), col); }

    // Row numbers of the rows not hidden. Hidden rows stay in the model, so GetRowCount does not
    // tell them apart.
    std::vector<int> VisibleRows() const { return vel::test::ShownRows(m_grid->Model()); }

    std::size_t Received(UINT message) const { return vel::test::CountReceived(m_barMessages, message); }

    std::string ApplicationLog() const { return vel::test::ReadApplicationLog(m_home); }

    // An entry of the open header drop-down, taken with the arrow keys and Enter.
    void ChooseByKeyboard(int col, const CString& text)
    {
        ASSERT_TRUE(m_grid->DropDownHeaderCombo(col));
        CGridComboWnd* combo = m_grid->GetCombo();
        ASSERT_NE(nullptr, combo);
        int target = -1;
        for (int index = 0; index < combo->GetCount(); ++index)
            if (combo->GetLBText(index) == text)
                target = index;
        ASSERT_GE(target, 0) << "no such entry";
        // Goes down until the entry is marked; if the mark started below the target, the second
        // loop comes back up. Both loops stop after as many steps as there are entries, so a list
        // that ignores the keys ends in the failed check below and not in an endless loop.
        for (int step = 0; step < combo->GetCount() && combo->GetMarkedIndex() != target; ++step)
            combo->ProcessListKey(WXK_DOWN);
        for (int step = 0; step < combo->GetCount() && combo->GetMarkedIndex() > target; ++step)
            combo->ProcessListKey(WXK_UP);
        ASSERT_EQ(target, combo->GetMarkedIndex());
        combo->ProcessListKey(WXK_RETURN);
    }

    OffersFrame m_mainFrame;
    COfferDlgBar* m_bar = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    OffersView* m_view = nullptr;
    CGridView3* m_grid = nullptr;
    std::vector<CString> m_questions;
    // No is the default, so a test that wants the filters reset has to say so.
    bool m_answerYes = false;
};

TEST_F(OffersGrid, FillsTheRowsOfTheHotelsOffers)
{
    MakeGrid();
    // The parameters bring their own KID here. The check further down compares the first and the
    // last position of KID= in the request, which are equal only if it occurs once, so the grid
    // must not add the agent's.
    Search(Answer(kThreeOffers), L"&personen=25;25;&KID=99");
    const CGridModel& model = m_grid->Model();
    ASSERT_EQ(3, model.GetRowCount());

    const std::string path = Requests().back();
    // A find result of 0 means the request begins with this text, so the order of these parameters
    // is fixed as well. The pieces in the loop below may stand anywhere.
    EXPECT_EQ(0u,
        path.find(std::string(kSearchPath) +
            "?VERSION=5&port=654&IFF=1001002"
            "&anzahl_treffer_seite=200&formatierung=11776&personen=25;25;&KID=99"))
        << path;
    for (const char* piece : {"&country=de&uc=of", "&subagent=7", "&SID=SESSION42"})
        EXPECT_NE(std::string::npos, path.find(piece)) << piece;
    EXPECT_EQ(path.find("KID="), path.rfind("KID=")) << "the parameters' own KID only";
    EXPECT_EQ(std::string::npos, path.find("header=3")) << "no header filters";
    EXPECT_EQ(1001002u, m_grid->GetHotelNumber());

    // The rows' cells are the offers rows' (unit tests); here that the window shows them.
    EXPECT_EQ((std::vector<CString>{L"4001", L"4002", L"4003"}), Column(BookingId));
    EXPECT_EQ(L"999,-", model.GetValue(1, Price)) << "the application's currency";
    for (int col : {0, 15, 17, 19, 25, 31})
        EXPECT_FALSE(m_grid->IsColumnShown(col)) << col;
    for (int col : {1, 2, 5, 8, 14, 16, 18})
        EXPECT_TRUE(m_grid->IsColumnShown(col)) << col;

    // Row 0 asks for the current row, the first without one.
    COfferRecord record;
    ASSERT_TRUE(m_grid->FillOfferRecord(record, 0));
    EXPECT_EQ(L"4001", record.OfferID);
}

TEST_F(OffersGrid, MarketGbKeepsTheOperatorsDashAndHidesTransferAndPromotion)
{
    // Set before the grid is made, so that it starts out in the British market.
    m_app.MutableAgent().m_strCountry = L"GB";
    MakeGrid();
    Search(Answer(kThreeOffers));
    // Checked before ApplyTravelTypeColumns, because that call also empties the grid. In the
    // German market the operator of the same offer is passed on as TUI, as the catalogue command
    // in the menu test shows.
    EXPECT_EQ(L"TUI-X", m_grid->Model().GetValue(1, Operator)) << "the session's market";
    m_grid->ApplyTravelTypeColumns();
    EXPECT_FALSE(m_grid->IsColumnShown(Transfer));
    EXPECT_FALSE(m_grid->IsColumnShown(Promotion));
    EXPECT_EQ(0, m_grid->Model().GetRowCount()) << "cleared";
}

TEST_F(OffersGrid, CharterShowsOnlyTheFlightAndTheServicesAsSent)
{
    MakeGrid();
    // The port is changed first, as the columns are then set up from the bar's travel type. The
    // records still carry 654 in their codes, yet the rows are expected to show C, so the bar
    // decides and not the record.
    m_bar->SetPort(652);
    m_grid->ApplyTravelTypeColumns();
    EXPECT_EQ(L"Datum-Hin", m_grid->Model().GetValue(0, Date));
    EXPECT_EQ(L"F", m_grid->Model().GetValue(0, Status));
    Search(Answer(kThreeOffers));
    EXPECT_EQ((std::vector<CString>{L"C", L"C", L"C"}), Column(OfferType)) << "the bar's travel type";
    EXPECT_NE(std::string::npos, Requests().back().find("port=652"));
}

TEST_F(OffersGrid, AWrongPercentIsLoggedOncePerRequestWithoutTheSession)
{
    MakeGrid();
    std::vector<Offer> offers = kThreeOffers;
    // Now two offers are out of range, -4 in the second and 150 in the third. Only the first may
    // reach the log, so one bad answer does not fill it.
    offers[1].percent = "-4";
    Search(Answer(offers));
    const std::string log = ApplicationLog();
    const std::size_t first = log.find("Wrong percent value -4% - Req:");
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_EQ(std::string::npos, log.find("Wrong percent value 150%")) << "once per request";
    EXPECT_EQ(std::string::npos, log.find("SESSION42"));
    // Searching from the position of the entry makes sure the masked session id belongs to it or
    // follows it, and not to something logged earlier.
    EXPECT_NE(std::string::npos, log.find("SID=***", first));
}

TEST_F(OffersGrid, AServerErrorIsShownAndACancelledAnswerChangesNothing)
{
    MakeGrid();
    Search(Answer(kThreeOffers));
    // A cancelled answer must leave the three rows and bring no message, whereas the error after
    // it empties the grid and shows its text.
    Search("CANCELED");
    EXPECT_EQ(3, m_grid->Model().GetRowCount());
    EXPECT_TRUE(m_shell.messages.empty());

    Search("ERROR:0002 Datenbank nicht erreichbar\n");
    EXPECT_EQ(0, m_grid->Model().GetRowCount());
    ASSERT_EQ(1u, m_shell.messages.size());
    EXPECT_NE(-1, m_shell.messages[0].text.Find(L"ERROR:0002 Datenbank nicht erreichbar"));

    // More records announced than sent: the rows the text holds.
    std::string answer = Answer(kThreeOffers);
    // The answer has no header block, so its first character is the count: 3 becomes 9 while three
    // records follow. This works only as long as the count has one digit.
    answer.replace(0, 1, "9");
    Search(answer);
    EXPECT_EQ(3, m_grid->Model().GetRowCount());
}

TEST_F(OffersGrid, HeaderClicksSortPriceByNumberAndDateByTime)
{
    MakeGrid();
    Search(Answer(kThreeOffers));
    // The check reads the column with the bare number, as the visible price has ",-" after it. Row
    // 0 is the header, so a click there sorts.
    m_grid->SimulateClick(0, Price);
    EXPECT_EQ((std::vector<CString>{L"85", L"999", L"1200"}), Column(PlainPrice));
    m_grid->SimulateClick(0, Date);
    EXPECT_EQ((std::vector<CString>{L"4001", L"4003", L"4002"}), Column(BookingId));
    m_grid->SimulateClick(0, Percent);
    EXPECT_EQ(L"100", m_grid->Model().GetValue(1, Percent)) << "descending first";

    // The feature is switched on after the grid was made, so the lock must be read at each click.
    // The rows stand in percent order with 4003 first; a price sort going up would put 4002 there.
    m_app.MutableSwitches().m_dwFeatures |= Feature0::PriceSortLocked;
    const std::vector<CString> before = Column(BookingId);
    m_grid->SimulateClick(0, Price);
    EXPECT_EQ(before, Column(BookingId));
    m_grid->SimulateClick(0, Price, 0, false, true);
    EXPECT_EQ(before, Column(BookingId)) << "a right click neither";
}

TEST_F(OffersGrid, HeaderFiltersTakeTheirChoicesFromTheAnswerAndGoIntoTheNextSearch)
{
    SetFeatures(Feature0::OfferHeaderFilters);
    MakeGrid();
    Search(Answer(kThreeOffers, HeaderBlock()));
    const CGridModel& model = m_grid->Model();
    ASSERT_EQ(3, model.GetRowCount());
    EXPECT_NE(std::string::npos, Requests().back().find("&header=3"));
    // Airports, durations and operators come from the header block. It has no list of dates or
    // destinations, so those choices must come from the records themselves. Each list starts with
    // the entry that lifts the filter.
    EXPECT_EQ(L"<alles anzeigen>\nFRA\nMUC", model.Cell(0, From).choices);
    EXPECT_EQ(L"<alles anzeigen>\n7\n14", model.Cell(0, Days).choices);
    EXPECT_EQ(L"<alles anzeigen>\n01.06.26\n02.06.26\n03.06.26", model.Cell(0, Date).choices);
    EXPECT_EQ(L"<alles anzeigen>\nAYT\nPMI", model.Cell(0, To).choices);
    EXPECT_EQ(L"<alles anzeigen>\nFTI\nTUI", model.Cell(0, Operator).choices) << "ALL's line ends in 0";
    EXPECT_EQ(L"Ab", model.Cell(0, From).value);
    EXPECT_EQ(SOffersGridFilters{}, m_grid->GetHeaderFilters());

    // The agent takes MUC with the keyboard: the header shows it, and the bar's next search of
    // the offers carries it.
    const std::size_t before = Requests().size();
    ChooseByKeyboard(From, L"MUC");
    EXPECT_EQ(L"MUC", model.Cell(0, From).value);
    EXPECT_EQ(CGridView3::kFilterActive, model.Cell(0, From).interior);
    EXPECT_EQ(L"MUC", m_grid->GetHeaderFilters().strDepartureAirport);
    WaitForAnswer(before);
    EXPECT_TRUE(m_grid->IsFilterActive());
    EXPECT_NE(std::string::npos, Requests().back().find("&abflughafen=MUC;100")) << Requests().back();

    // Back to all: the header shows its caption, and one more search runs without the filter.
    const std::size_t withFilter = Requests().size();
    // The first entry stands for no filter, so the header cell goes back to its caption and colour
    // instead of showing the entry's text.
    ChooseByKeyboard(From, L"<alles anzeigen>");
    EXPECT_EQ(L"Ab", model.Cell(0, From).value);
    EXPECT_EQ(0xCDF3FDu, model.Cell(0, From).interior);
    WaitForAnswer(withFilter);
    EXPECT_EQ(std::string::npos, Requests().back().find("abflughafen=MUC"));
    EXPECT_FALSE(m_grid->IsFilterActive());
}

TEST_F(OffersGrid, AnIncompleteHeaderBlockOrNoOffersUnderFiltersGiveNoRows)
{
    SetFeatures(Feature0::OfferHeaderFilters);
    MakeGrid();
    Search(Answer(kThreeOffers, HeaderBlock()));
    // One line less than the 16 that open a header block. The grid has to report an unreadable
    // answer, not take it as an empty result, and must not ask about filters.
    std::string fifteen;
    for (int line = 0; line < 15; ++line)
        fifteen += "h\n";
    Search(fifteen);
    EXPECT_EQ(0, m_grid->Model().GetRowCount());
    EXPECT_TRUE(m_questions.empty());
    ASSERT_EQ(1u, m_shell.messages.size());
    EXPECT_EQ(LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER), m_shell.messages[0].text);
    // Cleared so that the count at the end of the test covers just the second half.
    m_shell.messages.clear();

    // No offers while a filter is set: the agent may reset the filters and search again.
    Search(Answer(kThreeOffers, HeaderBlock()));
    const std::size_t beforeChoice = Requests().size();
    ChooseByKeyboard(Days, L"14");
    WaitForAnswer(beforeChoice);
    EXPECT_NE(std::string::npos, Requests().back().find("dauer=6;100;14")) << Requests().back();
    m_answerYes = true;
    // Two requests follow: the one Search starts, which finds nothing while the duration filter is
    // set, and the one after the question is answered with yes. The wait further down therefore
    // asks for more than before + 1.
    const std::size_t before = Requests().size();
    Search(Answer({}, HeaderBlock()));
    ASSERT_EQ(1u, m_questions.size());
    EXPECT_NE(-1, m_questions[0].Find(L"Sollen die Filter zurückgesetzt werden?"));
    EXPECT_EQ(-1, m_grid->GetDurationFilter());
    RunLoopUntil([&] { return Requests().size() > before + 1 && !IsRequestRunning(); }, 3s);
    EXPECT_EQ(std::string::npos, Requests().back().find("dauer=6;100;14"));
    // The question stands for the message; the search again without filters finds none either,
    // and says so.
    ASSERT_EQ(1u, m_shell.messages.size());
    EXPECT_EQ(LoadAppText(IDS_NO_OFFERS), m_shell.messages[0].text);
}

TEST_F(OffersGrid, NoOffersWithoutFiltersSaySo)
{
    MakeGrid();
    Search(Answer(kThreeOffers));
    // Both a count of zero and a bare -1 without a line end mean no offers. The messages are
    // cleared in each round so that each answer must bring its own.
    for (const char* answer : {"0\n", "-1"}) {
        m_shell.messages.clear();
        Search(answer);
        EXPECT_EQ(0, m_grid->Model().GetRowCount());
        ASSERT_EQ(1u, m_shell.messages.size()) << answer;
        EXPECT_EQ(LoadAppText(IDS_NO_OFFERS), m_shell.messages[0].text);
    }
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(OffersGrid, TheDestinationHeaderHidesOtherRowsWithoutASearch)
{
    SetFeatures(Feature0::OfferHeaderFilters);
    MakeGrid();
    Search(Answer(kThreeOffers, HeaderBlock()));
    const std::size_t before = Requests().size();
    ChooseByKeyboard(To, L"AYT");
    // Only the third offer goes to AYT; the other two are hidden but kept, so choosing all brings
    // them back without a request.
    EXPECT_EQ((std::vector<int>{3}), VisibleRows());
    EXPECT_EQ(L"AYT", m_grid->Model().Cell(0, To).value);
    ChooseByKeyboard(To, L"<alles anzeigen>");
    EXPECT_EQ((std::vector<int>{1, 2, 3}), VisibleRows());
    EXPECT_EQ(L"Ziel", m_grid->Model().Cell(0, To).value);
    // Waiting for the timers matters here: a search started with a delay would otherwise come
    // after the count and go unnoticed.
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the grid did not come to rest";
    EXPECT_EQ(before, Requests().size());
}

TEST_F(OffersGrid, VacancyResultsChangeTheRowAndUnfinishedOnesRefreshTheRows)
{
    SetFeatures(Feature0::OfferHeaderFilters);
    MakeGrid();
    Search(Answer(kThreeOffers, HeaderBlock()));
    const CGridModel& model = m_grid->Model();

    // A final result. The row with this id changes at once, its price from 85 to the 250 in the
    // text, and no search is needed.
    m_grid->SetOfferStatus(L"4002", L"0;0;9_100;250;EUR_AYT");
    EXPECT_EQ(L"O O", model.GetValue(2, Status));
    EXPECT_EQ(L"250,-", model.GetValue(2, Price));

    m_grid->SetOfferStatus(L"9999", L"6");  // no such row: nothing, no refresh
    // Not final: nothing changes now; one second later the bar searches again and the answer
    // refreshes the shown rows in place.
    std::vector<Offer> refreshed = kThreeOffers;
    // The new answer differs from the rows in ways the test can see: another price and status for
    // 4001, and an offer 5555 that is not shown yet. The first must be taken over, the last must
    // not become a fourth row.
    refreshed[0].price = 777;
    refreshed[0].status = 0x8;
    refreshed[0].marked = "0";
    refreshed.push_back({"5555", kJune1, 7, "FRA", "TUI", 1});
    SetAnswer(Answer(refreshed));
    const std::size_t before = Requests().size();
    m_grid->SetOfferStatus(L"4001", L"6");
    EXPECT_EQ(L"999,-", model.GetValue(1, Price));
    // Four seconds leave room for the one-second delay before the bar searches.
    ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() > before && !IsRequestRunning(); }, 4s));
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the refreshing answer was not handled";
    // Exactly one more request: the unknown id before must not have started a refresh of its own.
    EXPECT_EQ(before + 1, Requests().size());
    EXPECT_EQ(std::string::npos, Requests().back().find("header=3"));
    EXPECT_FALSE(m_grid->IsHeaderInfoMode());
    EXPECT_EQ(3, model.GetRowCount()) << "refreshed, not replaced";
    EXPECT_EQ(L"777,-", model.GetValue(1, Price));
    EXPECT_EQ(L"O X", model.GetValue(1, Status));
}

TEST_F(OffersGrid, ADoubleClickChecksTheOfferAndShowsTheOutcome)
{
    MakeGrid();
    std::vector<UINT> messages;
    // Collects the bar's messages by id instead of showing them, so the test can demand that none
    // came.
    m_bar->SetMessageBox([&messages](UINT id) { messages.push_back(id); });
    // The booking page needs the persons the offers were listed for.
    m_bar->GetParams(1);
    Search(Answer(kThreeOffers));
    const CGridModel& model = m_grid->Model();
    // A single click comes first, as with a real mouse, where the first press selects the row
    // before the double click is reported.
    m_grid->SimulateClick(2, 2);
    m_grid->SimulateClick(2, 2, 0, true);
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the double click was not handled";
    EXPECT_EQ(2, m_grid->GetVacancyRow());
    EXPECT_EQ(1u, Received(UM_OPENVACANCY));
    EXPECT_EQ(-1, m_grid->GetBookingParams().Find(L"SESSION"));
    EXPECT_EQ(0, m_grid->GetBookingParams().Find(L"&Buchungs_ID=4002&veranstalter=FTI&OfferDestination=PMI&termin="));
    EXPECT_EQ(m_grid, m_grid->GetSelectedOffer().m_pGrid);
    // With a main frame the bar opens the booking page, which reports the vacancy; the row
    // runs no check of its own.
    ASSERT_NE(nullptr, m_bar->BookingRequestFrame());
    EXPECT_NE(-1, m_bar->BookingRequestFrame()->GetView()->GetUrl().Find(L"&Buchungs_ID=4002&"));
    // The bar keeps the grid as its interface type, so the cast brings both sides of the
    // comparison to the same type.
    EXPECT_EQ(static_cast<ISearchResultGrid*>(m_grid), m_bar->GetRequestingGrid());
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the booking page's start did not come to rest";
    EXPECT_NE(L"?", model.GetValue(2, Status));
    EXPECT_TRUE(messages.empty());
    m_bar->ClosePopups(0);

    // A bar without a main frame has no page: the row's own check reports (the check that is
    // not built yet reports a failure: "?" with the reason).
    m_bar->SetFrame(nullptr);
    m_grid->SimulateClick(1, 2);
    m_grid->SimulateClick(1, 2, 0, true);
    RunLoopUntil([&] { return model.GetValue(1, Status) == L"?"; }, 2s);
    EXPECT_EQ(L"?", model.GetValue(1, Status));
    EXPECT_EQ(RGB(255, 247, 28), model.Cell(1, Status).interior);
    EXPECT_NE(-1, model.Cell(1, Status).tooltip.Find(L"nicht geprüft"));

    // Feeds outcomes in directly, without a check running. The offer id picks the row, so 4001
    // changes row 1 and 4003 row 3, whichever row is selected.
    SVacancyOutcome outcome;
    outcome.offerId = L"4001";
    outcome.status = SVacancyOutcome::EStatus::NotAvailable;
    outcome.statusText = L"Hotel belegt";
    m_grid->ShowVacancyOutcome(outcome);
    EXPECT_EQ(L"X", model.GetValue(1, Status));
    EXPECT_EQ(L"Hotel belegt", model.Cell(1, Status).tooltip);
    EXPECT_EQ(RGB(255, 51, 51), model.Cell(1, Status).interior);
    outcome.offerId = L"4003";
    outcome.status = SVacancyOutcome::EStatus::Available;
    // Two unit prices arrive and the row must show 640, which is here both the last and the higher
    // one.
    outcome.unitPrices = {610, 640};
    m_grid->ShowVacancyOutcome(outcome);
    EXPECT_EQ(L"O O", model.GetValue(3, Status));
    EXPECT_EQ(L"640,-", model.GetValue(3, Price));
}

TEST_F(OffersGrid, TheMenuFollowsTheSelectionAndItsCommandsHandOverRecords)
{
    SetFeatures(Feature0::ServiceCenter);
    m_app.MutableAgent().m_strAgencyName = L"KL";
    MakeGrid();
    Search(Answer(kThreeOffers));
    // Lists the command ids in menu order without the separators, so the menu can be compared as a
    // whole and a changed order is noticed too.
    auto ids = [](const wxMenu& menu) {
        std::vector<int> found;
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator())
                found.push_back(item->GetId());
        return found;
    };
    m_grid->Model().SelectRows(1, 1, true);
    std::unique_ptr<wxMenu> menu = m_grid->CreateRowMenu(1, BookingId);
    const std::vector<int> one = ids(*menu);
    for (int id : {102, 104, 105, 120, 121, 122, 123})
        EXPECT_NE(one.end(), std::find(one.begin(), one.end(), id)) << id;
    EXPECT_FALSE(menu->IsEnabled(122)) << "nothing marked";

    // With several rows selected, the entries that concern a single offer must be gone, so the
    // whole list is compared and not just single ids.
    m_grid->Model().SelectRows(1, 3, true);
    menu = m_grid->CreateRowMenu(1, Operator);
    EXPECT_EQ((std::vector<int>{121, 120, 122, 400}), ids(*menu)) << "three rows: ServiceCenter and copies";
    EXPECT_TRUE(menu->IsEnabled(120));

    m_grid->RunRowMenuCommand(CGridView3::MenuCatalogue, 1, Operator);
    EXPECT_EQ(L"&VA=TUI&startva=TUI&Reiseart=654&PG_Art=PAUSCHAL&CRS_CODE=PMI12&RequestArt=termine",
        m_grid->GetBookingParams());
    m_grid->RunRowMenuCommand(CGridView3::MenuMaskFlight, 2, Operator);
    EXPECT_EQ(0, m_grid->GetBookingParams().Find(L"&Buchungs_ID=4002_0_0000_1&"));
    m_grid->RunRowMenuCommand(CGridView3::MenuCopyBookingId, 3, BookingId);
    ASSERT_FALSE(m_shell.clipboard.empty());
    EXPECT_EQ(L"4003", m_shell.clipboard.back());
    std::vector<SCTransferRow> handedOver;
    // The runner takes the place of showing the dialog: it copies the rows the dialog was given
    // and returns as if it had been cancelled. It is set for the class, not for one dialog, and
    // refers to a local variable, so it must be taken away again right after the command.
    CGetHotelForSDruck::SetModalRunner([&handedOver](CGetHotelForSDruck& dialog) {
        handedOver = dialog.Rows();
        return IDCANCEL;
    });
    // The command names row 1, but the three selected rows go along, numbered in the name from "1)
    // " on.
    m_grid->RunRowMenuCommand(CGridView3::MenuServiceCenterMark, 1, Operator);
    CGetHotelForSDruck::SetModalRunner(nullptr);
    ASSERT_EQ(3u, handedOver.size()) << "the three selected rows go to the transfer dialog";
    EXPECT_EQ(0, handedOver[0].name.Find(L"1) "));
    EXPECT_EQ(L"4001", handedOver[0].record.OfferID);
    EXPECT_FALSE(handedOver[0].record.vera.IsEmpty());
    EXPECT_EQ(L"4003", handedOver[2].code);
    RunLoopUntil([&] { return Received(UM_SHOWHOTELINFO) > 0; }, 1s);
    EXPECT_EQ(1u, Received(UM_SHOWHOTELINFO));
}

// The offer records the menu and the double click hand on carry the customer tab; in the market
// place workspace the comparisons are not offered.
TEST_F(OffersGrid, ItsRecordsCarryTheCustomerAndTheMarketPlaceHasNoComparisons)
{
    SetFeatures(Feature0::ServiceCenter | Feature0::PriceComparison);
    MakeGrid();
    Search(Answer(kThreeOffers));
    // Set after the search, so the records can only have it if the caption is read when they are
    // put together.
    m_mainFrame.caption = L"3: Schulz & Söhne";
    std::vector<SCTransferRow> handedOver;
    CGetHotelForSDruck::SetModalRunner([&handedOver](CGetHotelForSDruck& dialog) {
        handedOver = dialog.Rows();
        return IDCANCEL;
    });
    m_grid->Model().SelectRows(2, 2, true);
    m_grid->RunRowMenuCommand(CGridView3::MenuServiceCenterMark, 2, Operator);
    CGetHotelForSDruck::SetModalRunner(nullptr);
    ASSERT_EQ(1u, handedOver.size());
    COfferRecord taken;
    m_grid->TakeUpOffer(taken, true);

    // The values are copied into the table here, after both the transfer and TakeUpOffer have run.
    // Each entry carries a label, so a failure in the shared loop still says which value was
    // wrong.
    const struct
    {
        const char* what;
        CString value;
        CString expected;
    } cases[] = {
        {"transfer: customer", handedOver[0].record.kunde, L"3: Schulz & Söhne"},
        {"transfer: offer", handedOver[0].record.OfferID, L"4002"},
        {"transfer: operator", handedOver[0].record.vera, L"FTI"},
        {"transfer: persons", handedOver[0].record.personen, m_bar->GetPersonsParam(CString(), 1)},
        {"taken up: customer", taken.kunde, L"3: Schulz & Söhne"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.value) << c.what;

    // Builds a new menu at each call, so the change of workspace between the two checks takes
    // effect.
    auto offersComparison = [this] {
        const std::unique_ptr<wxMenu> menu = m_grid->CreateRowMenu(2, Operator);
        return menu->FindItem(CGridView3::MenuPriceComparison) != nullptr;
    };
    EXPECT_TRUE(offersComparison());
    m_mainFrame.marketplace = TRUE;
    EXPECT_FALSE(offersComparison()) << "the market place workspace";
}

// The detail log keeps the request that could not even connect, without its session id.
TEST_F(OffersGrid, AFailedConnectStillLeavesTheRequestInTheDetailLog)
{
    MakeGrid();
    CString folder;
    ASSERT_TRUE(CAppPaths::GetDataFolder(folder, true));
    const std::string logPath = WideToUtf8((folder + L"kltermin.log").Std());
    // Detail logs are written where their file exists.
    std::ofstream(logPath) << "old\n";
    // Full logging is switched on just for this one search. The log object is shared by the whole
    // process, so the word is set back to 0 straight afterwards.
    CApplicationLog::Instance().SetFeatureWord(CApplicationLog::FullLoggingFeature);
    g_sslConnection.m_strServerName = L"no such host";
    // SetData is called directly, because Search would wait for a request that does not reach the
    // server. The file is read without waiting, so the entry must be written by the time SetData
    // returns.
    m_grid->SetData(L"1001002;Hotel Sol;11", L"&personen=25;25;");
    CApplicationLog::Instance().SetFeatureWord(0);
    EXPECT_TRUE(Requests().empty());
    std::ifstream file(logPath);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string::npos, text.find("old")) << "emptied by the request";
    EXPECT_NE(std::string::npos, text.find("&uc=of")) << text;
    EXPECT_NE(std::string::npos, text.find("&SID=***")) << text;
    EXPECT_EQ(std::string::npos, text.find("SESSION42")) << text;
}

// Choosing a row tells the bar its dates, opens the transfer partner's page (whose address file
// never holds the session id) and, a moment later, asks the USP service about the offer.
TEST_F(OffersGrid, AChosenRowOpensItsFollowOns)
{
    SetFeatures(Feature0::TransferOnlyTab);
    MakeGrid();
    Search(Answer(kThreeOffers));
    // Row 3 is offer 4003, which leaves on 2 June for 7 days to AYT. From this follow the 20260602
    // and 20260609 in the link, the title, and the 7 sent with the dates message.
    m_grid->SimulateClick(3, 2);
    EXPECT_EQ(3, m_grid->GetCurrentRow());
    const CString link = m_grid->GetTransferLink();
    EXPECT_NE(-1, link.Find(L"?SID=SESSION42")) << "the page itself needs the session";
    EXPECT_NE(-1, link.Find(L"&target=vtoTransOnly&URL=")) << link.GetString();
    EXPECT_NE(-1, link.Find(L"%2Findex%2Froute%2Ftype%2F3%2FrefID%2F")) << "the route escaped";
    EXPECT_NE(-1, link.Find(L"in%2F20260602%2Fout%2F20260609%2F"));
    EXPECT_NE(-1, link.Find(L"hotel%2F1001002%2F"));
    EXPECT_EQ(L"Transfer - AYT", m_grid->GetTransferTitle());
    // The link in memory has the real session id, but the file written for it must have the masked
    // one.
    std::ifstream stream(m_home.DataHome() / "Korvell" / "Velmora" / "VTO_TransOnly.ini", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, file.find("?SID=***")) << file;
    EXPECT_EQ(std::string::npos, file.find("SESSION42"));
    RunLoopUntil([&] { return Received(UM_OFFERDATES) > 0; }, 1s);
    ASSERT_EQ(1u, Received(UM_OFFERDATES));
    for (const auto& received : m_barMessages.Received()) {
        if (received.message == UM_OFFERDATES) {
            EXPECT_EQ(7u, received.wParam);
        }
    }

    // Comes later than the dates message, hence its own wait. The booking code shows that the
    // question is about the chosen row.
    ASSERT_TRUE(RunLoopUntil([&] { return !m_grid->GetLastUspText().IsEmpty(); }, 2s));
    EXPECT_NE(-1, m_grid->GetLastUspText().Find(L"\"BookingCode\":\"BC4003\""));
    EXPECT_NE(-1, m_grid->GetLastUspText().Find(L"\"lcfilter\":512"));

    m_grid->OpenRentalCar(kJune1, 7);
    // The end is the start plus seven days: 1780308000 + 7 * 86400 = 1780912800. Clearing the grid
    // must drop this range and the transfer link, so nothing of the old offer stays behind.
    EXPECT_EQ(L"&tsvon=1780308000&tsbis=1780912800", m_grid->GetRentalCarRange());
    m_grid->ClearGrid();
    EXPECT_TRUE(m_grid->GetRentalCarRange().IsEmpty());
    EXPECT_TRUE(m_grid->GetTransferLink().IsEmpty());
}

// The grid as the agent sees it, and Escape closing an open header drop-down.
TEST_F(OffersGrid, ScreenshotAndKeyboard)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    SetFeatures(Feature0::OfferHeaderFilters);
    MakeGrid();
    Search(Answer(kThreeOffers, HeaderBlock()));
    m_frame->SetTitle("offers grid");
    // The window is brought to the front and the grid given the focus, because the keys are sent
    // through the X server and not to the grid's methods.
    m_frame->Raise();
    m_grid->SetFocus();
    m_grid->SelectRow(1);
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame)) << "the grid's frame is not on the screen";
    ASSERT_TRUE(vel::test::ShowPainted(*m_grid)) << "the grid was not painted";
    vel::test::Screenshot("offers-grid");
    vel::test::KeepScreenshot(vel::test::WindowPicture(*m_grid), "offers-grid-window.png");

    // Starting from row 1, two steps down must end on row 3. The wait follows because the keys
    // arrive as events.
    ASSERT_TRUE(vel::test::TypeBurstInto(*m_grid, {"Down", "Down"}, 60)) << "the keys did not reach the grid";
    RunLoopUntil([&] { return m_grid->GetCurrentRow() == 3; }, 2s);
    EXPECT_EQ(3, m_grid->GetCurrentRow());

    ASSERT_TRUE(m_grid->DropDownHeaderCombo(From));
    // The tool runs in a thread of its own so that this one can keep the event loop going;
    // otherwise the Escape it sends would wait unhandled. The thread is joined before the check,
    // as a std::thread still joinable when destroyed ends the program.
    std::thread escape([&] { vel::test::RunTool("xdotool", {"key", "Escape"}); });
    RunLoopUntil([&] { return !m_grid->GetCombo()->IsDroppedDown(); }, 3s);
    escape.join();
    EXPECT_FALSE(m_grid->GetCombo()->IsDroppedDown());
}

}  // namespace
