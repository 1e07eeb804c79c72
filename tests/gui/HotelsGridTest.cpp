// The hotels grid against a search endpoint on a loopback test server: the request of a region's
// hotels, the rows of the hotel and the object layout, sorting by the key columns, the place
// drop-down and the map selection, the choice of a row that reaches the search bar as a record,
// the keyboard, and the answers that are no rows.

#include "grids/ui/GridView2.h"

#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "GridTestSupport.h"
#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/RequestService.h"
#include "common/ShellExecute.h"
#include "common/StringIds.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/WebStartRequest.h"
#include "grids/HotelColumns.h"
#include "grids/ui/HotelGridMenu.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "search/VAModel.h"
#include "net/JsonText.h"
#include "grids/ui/KLGXComboBox.h"
#include "grids/ui/ResultGrids.h"
#include "net/SslConnection.h"
#include "offers/OfferRecord.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "search/SearchChain.h"
#include "search/ui/OfferDlgBar.h"
#include "common/DeploymentSettings.h"
#include "common/RequestTransport.h"
#include "server/InventoryEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/gui/GridWaits.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

constexpr const char* kSearchPath = "/vr-scripts/api/search.php";

struct HotelLine
{
    std::string name;
    int iff;
    std::string place;
    std::string iata;
    std::string wish;
    std::string features;
    std::string days;
    std::string price;
    std::string stars;  // "own;min;max;rating"
    std::string mark;
    std::string operators;
    std::string topOffer;
};

std::string HotelsAnswer(
    const std::string& places, const std::string& count, const std::vector<HotelLine>& rows, bool objects = false)
{
    std::string text = places + count;
    for (const HotelLine& h : rows) {
        for (const std::string& line : {h.name, std::to_string(h.iff), std::string("u2"), std::string("u3"),
                 std::string("u4"), h.place, std::string("u6"), std::string("77"), h.iata, h.wish, h.features, h.days,
                 h.price, h.stars, h.mark, h.operators, h.topOffer})
            text += "\n" + line;
        if (objects)
            text += "\nu17\nOBJ;3\nAP/1;x\n5";
    }
    return text + "\n";
}

const std::string kPlaces = "2\nPlaya de Palma:501\nCala d'Or:502\n";

// Three hotels: prices whose texts sort otherwise than their numbers, a name with a double
// quote and one with ';', the second row marked.
const std::vector<HotelLine> kThreeHotels = {
    {"Hotel &quot;Sol&quot;", 1001, "Playa de Palma", "PMI", "80", "5", "7", "999", "3;4;4;1_10_85_2", "0",
        "ABC;XYZ;DEF", "XYZ;0;-;0"},
    {"Casa; Mar", 1002, "Cala d'Or", "PMI", "95", "0", "14", "85", "3.5;3;4;", "1", "ABC", "ABC;0;-;0"},
    {"Villa Luna", 1003, "Playa de Palma", "PMI", "60", "8", "7", "1200", "5;5;5;0_0__0", "01", "", "DEF;0;-;0"},
};

// The view the grid sits in: its refresh button (command 100) searches again, as the grid
// view does.
class HotelsView : public wxPanel
{
public:
    explicit HotelsView(wxWindow* parent)
        : wxPanel(parent)
    {
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (event.GetId() == 100 && grid != nullptr)
                grid->SetData(L"77", params);
        });
    }
    CGridView2* grid = nullptr;
    CString params = L"&personen=25;25;";
};

// The search bar, with the hotel choices it received as they came.
class ChoiceRecordingBar : public COfferDlgBar
{
public:
    using COfferDlgBar::COfferDlgBar;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_SHOWIMAGECLIP && wParam != 0)
            imageClips.push_back(*reinterpret_cast<const CString*>(wParam));
        if (message == UM_HOTELCHOSEN && lParam != 0)
            choices.push_back(CMessagePayload::Get<SHotelChoice>(lParam));
        if (message == UM_SHOWHOTELINFO) {
            // The row the bar asks the grid about while the message lasts.
            const CString row = grid != nullptr ? grid->GetCurrentRowCell(HotelCol::Key) : CString();
            hotelPages.push_back({wParam, lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString(), row});
        }
        return COfferDlgBar::OnMessage(message, wParam, lParam);
    }
    struct SHotelPage
    {
        WPARAM wParam;
        CString params;
        CString rowKey;
    };
    std::vector<SHotelChoice> choices;
    std::vector<SHotelPage> hotelPages;
    std::vector<CString> imageClips;
    ISearchResultGrid* grid = nullptr;
};

class HotelsGrid : public vel::test::GridTestBase, protected vel::test::SearchStandIn
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vel::test::LoadReferenceRegionTable("DE"));
        // The answer of the moment the request came; a held request waits for Release.
        StartSearchStandIn(kSearchPath, EHeldAnswer::OfArrival);
        vel::test::UseLoopbackServer(m_server.Port());
        vel::test::LogInGermanAgent(m_app, CString(Utf8ToWide(std::string(kSearchPath) + "?VERSION=5").c_str()));
        m_bar = new ChoiceRecordingBar(m_frame, m_app.SearchContext(), 352);
        m_bar->Hide();
    }

    void TearDown() override
    {
        Release();
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
    }

    void CreateGrid(int port = 654)
    {
        m_bar->SetPort(port);
        m_view = new HotelsView(m_frame);
        m_grid = static_cast<CGridView2*>(CreateResultGrid(m_app.GridsContext(), GridKind::Hotels, m_view, m_bar));
        m_view->grid = m_grid;
        m_bar->grid = m_grid;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_view->SetSizer(sizer);
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(m_view, 1, wxEXPAND);
        m_frame->SetSizer(frameSizer);
        m_frame->SetSize(wxSize(1100, 400));
        m_frame->Show();
        m_frame->Layout();
    }

    void WaitForAnswer(std::size_t before)
    {
        ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() > before && !IsRequestRunning(); }));
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answer was not handled";
    }

    void Search(const std::string& answer, const CString& params = L"&personen=25;25;")
    {
        SetAnswer(answer);
        const std::size_t before = Requests().size();
        m_grid->SetData(L"77", params);
        WaitForAnswer(before);
    }

    std::vector<CString> Column(int col) const { return vel::test::ColumnValues(m_grid->Model(), col); }

    void ChoosePlace(const CString& text)
    {
        ASSERT_TRUE(m_grid->DropDownHeaderCombo(HotelCol::Place));
        CGridComboWnd* combo = m_grid->GetCombo();
        ASSERT_NE(nullptr, combo);
        for (int index = 0; index < combo->GetCount(); ++index) {
            if (combo->GetLBText(index) == text) {
                combo->SimulateChoice(index);
                return;
            }
        }
        FAIL() << "no such entry";
    }

    int HotelChoices() const { return static_cast<int>(m_bar->choices.size()); }

    ChoiceRecordingBar* m_bar = nullptr;
    HotelsView* m_view = nullptr;
    CGridView2* m_grid = nullptr;
};

TEST_F(HotelsGrid, RequestsTheRegionsHotelsAndFillsOneRowPerRecord)
{
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));

    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(1u, requests.size());
    const std::string& path = requests[0];
    EXPECT_EQ(0u, path.find(std::string(kSearchPath) + "?VERSION=5&port=654&KID=4711&")) << path;
    std::size_t at = 0;
    for (const char* piece : {"&zielgebiets_kenner=77",
             "&anzahl_treffer_seite=200&hotelanzahl=0;200&formatierung=8&header=2&personen=25;25;&SID=SESSION42",
             "&country=de", "&subagent=7", "&uc=ho"}) {
        const std::size_t found = path.find(piece, at);
        ASSERT_NE(std::string::npos, found) << piece << " in order in " << path;
        at = found;
    }
    EXPECT_EQ(std::string::npos, path.find("s_ort")) << "no place filter";
    EXPECT_EQ(std::string::npos, path.find("IFFOrt"));

    const CGridModel& model = m_grid->Model();
    ASSERT_EQ(3, model.GetRowCount());
    // The rows' cells are the hotels rows' (unit tests); here that the window shows them.
    EXPECT_EQ((std::vector<CString>{L"1001", L"1002", L"1003"}), Column(HotelCol::Key));
    EXPECT_EQ(L"999,-", model.GetValue(1, HotelCol::Price)) << "the application's currency";
    EXPECT_EQ(0x0000C0u, model.Cell(0, HotelCol::Percent).textColour);

    EXPECT_EQ(LoadAppText(IDS_HOTEL_HEADER_HOTEL), model.GetValue(0, HotelCol::Name));
    EXPECT_EQ(L"EUR", model.GetValue(0, HotelCol::Price));
    for (int col : {0, 4, 8, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25})
        EXPECT_FALSE(m_grid->IsColumnShown(col)) << col;
    for (int col : {1, 2, 6, 9, 10, 11, 17})
        EXPECT_TRUE(m_grid->IsColumnShown(col)) << col;

    ASSERT_EQ(2u, m_grid->GetPlaces().size());
    EXPECT_EQ(502, m_grid->GetPlaces()[1].nIff);
    EXPECT_EQ(L"501;502", m_grid->GetPlaceIffList());
    EXPECT_TRUE(m_shell.messages.empty());

    COfferRecord record;
    ASSERT_TRUE(m_grid->FillOfferRecord(record, 2));
    EXPECT_EQ(654, record.port);
    EXPECT_EQ(1002, record.iff);
    EXPECT_EQ(L"Casa; Mar", record.hotelname);
    EXPECT_EQ(L"Cala d'Or", record.zielort);
    EXPECT_EQ(L"PMI", record.zfl);
    EXPECT_EQ(L"3.5", record.sterne);
    EXPECT_EQ(L"14", record.dauer);
    EXPECT_EQ(L"ABC", record.vera);
    EXPECT_FALSE(m_grid->FillOfferRecord(record, 4));

    EXPECT_TRUE(m_grid->SelectHotelByIff(1003));
    EXPECT_FALSE(m_grid->SelectHotelByIff(4711));
}

TEST_F(HotelsGrid, ObjectsOfCruisesComeInTheLongerRecord)
{
    CreateGrid(657);
    EXPECT_EQ(LoadAppText(IDS_HOTEL_HEADER_OBJECT), m_grid->Model().GetValue(0, HotelCol::Name));
    EXPECT_EQ(LoadAppText(IDS_HOTEL_HEADER_SERVICE), m_grid->Model().GetValue(0, HotelCol::TopOffer));
    Search(HotelsAnswer(kPlaces, "2", {kThreeHotels[0], kThreeHotels[1]}, true), L"&KID=99");

    const std::string path = Requests().back();
    EXPECT_NE(std::string::npos, path.find("&formatierung=24")) << path;
    EXPECT_EQ(std::string::npos, path.find("&KID=4711")) << "the parameters carry their own KID";
    ASSERT_EQ(2, m_grid->Model().GetRowCount());
    EXPECT_EQ(L"1002;OBJ;AP/1", m_grid->Model().GetValue(2, HotelCol::Key))
        << "the object layout of the bar's travel type";
}

TEST_F(HotelsGrid, HeaderClicksSortByTheKeyColumns)
{
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));
    m_grid->SimulateClick(0, HotelCol::Price);
    EXPECT_EQ((std::vector<CString>{L"85", L"999", L"1200"}), Column(HotelCol::PriceKey));
    m_grid->SimulateClick(0, HotelCol::Price);
    EXPECT_EQ((std::vector<CString>{L"1200", L"999", L"85"}), Column(HotelCol::PriceKey));
    m_grid->SimulateClick(0, HotelCol::Stars);
    EXPECT_EQ((std::vector<CString>{L"4", L"5", L"35"}), Column(HotelCol::StarsKey));
    const std::vector<CString> before = Column(HotelCol::Name);
    m_grid->SimulateClick(0, HotelCol::Place);  // the drop-down's header: no sort
    EXPECT_EQ(before, Column(HotelCol::Name));

    // The rating smiley sorts by the rating value; its no-rating marks "100" and "0" swap after
    // each sort, so the hotels without a rating stay behind the rated one either way round.
    m_grid->SimulateClick(0, HotelCol::Smiley);
    EXPECT_EQ((std::vector<CString>{L"85", L"0", L"0"}), Column(HotelCol::Rating));
    m_grid->SimulateClick(0, HotelCol::Smiley);
    EXPECT_EQ((std::vector<CString>{L"85", L"100", L"100"}), Column(HotelCol::Rating));
    EXPECT_EQ(L"Hotel \"Sol\"", Column(HotelCol::Name)[0]);
}

// With "ifflogging=1" every hotel of an answer leaves a line of its key, the persons, the
// duration and the place filter in the data folder.
TEST_F(HotelsGrid, IffLoggingWritesALinePerHotel)
{
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));
    const std::filesystem::path log = m_home.DataHome() / "Korvell" / "Velmora" / "iff_dauer_personen.log";
    EXPECT_FALSE(std::filesystem::exists(log)) << "only under the switch";
    m_app.MutableSwitches().m_dwSwitches2 |= Switch1::IffLogging;
    Search(HotelsAnswer(kPlaces, "2", {kThreeHotels[0], kThreeHotels[2]}));
    std::ifstream stream(log);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    CString persons = m_bar->GetPersonsParam(CString(), 1);
    persons.Replace(L';', L',');
    const std::string tail = WideToUtf8((persons + L";" + m_bar->GetDurationText() + L";<Alle Orte>\n").Std());
    EXPECT_EQ("1001;" + tail + "1003;" + tail, text);
}

TEST_F(HotelsGrid, PlaceFilterAndMapSelectionSearchAgain)
{
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));

    std::size_t before = Requests().size();
    SetAnswer(HotelsAnswer(kPlaces, "1", {kThreeHotels[1]}));
    ChoosePlace(L"Cala d'Or");
    WaitForAnswer(before);
    std::string path = Requests().back();
    EXPECT_NE(std::string::npos, path.find("&header=2&s_ort=Cala+d%27Or&personen")) << path;
    EXPECT_TRUE(m_grid->HasMapPlaceSelection());
    EXPECT_EQ(L"Cala d'Or", m_grid->Model().GetValue(0, HotelCol::Place));
    EXPECT_EQ(0x66CCFFu, m_grid->Model().Cell(0, HotelCol::Place).interior);
    EXPECT_EQ(502, m_grid->GetSelectedPlaceIff());

    // Two places picked on the map: sent as IFF numbers; the place list of the answer is kept.
    before = Requests().size();
    SetAnswer(HotelsAnswer("1\nElsewhere:9\n", "3", kThreeHotels));
    m_grid->SetMapPlaces(L"501;502");
    WaitForAnswer(before);
    path = Requests().back();
    EXPECT_NE(std::string::npos, path.find("&header=2&IFFOrt=501;502&personen")) << path;
    ASSERT_EQ(2u, m_grid->GetPlaces().size()) << "a map selection keeps the list";
    EXPECT_EQ(3, m_grid->Model().GetRowCount());

    // One known place picked on the map goes by its name.
    before = Requests().size();
    m_grid->SetMapPlaces(L"501");
    WaitForAnswer(before);
    EXPECT_NE(std::string::npos, Requests().back().find("&s_ort=Playa+de+Palma&")) << Requests().back();

    before = Requests().size();
    ChoosePlace(LoadAppText(IDS_HOTEL_ALL_PLACES));
    WaitForAnswer(before);
    EXPECT_EQ(std::string::npos, Requests().back().find("s_ort"));
    EXPECT_FALSE(m_grid->HasMapPlaceSelection());
    EXPECT_EQ(LoadAppText(IDS_HOTEL_HEADER_PLACE), m_grid->Model().GetValue(0, HotelCol::Place));

    // A place name with a percent sign stays one value in the query.
    before = Requests().size();
    SetAnswer(HotelsAnswer("1\n100% Sol:7\n", "0", {}));
    m_grid->SetData(L"77", L"");
    WaitForAnswer(before);
    before = Requests().size();
    ChoosePlace(L"100% Sol");
    WaitForAnswer(before);
    EXPECT_NE(std::string::npos, Requests().back().find("&s_ort=100%25+Sol")) << Requests().back();
}

TEST_F(HotelsGrid, AChoiceReachesTheBarAsARecordOnceAfterTheLastMove)
{
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));
    for (int row : {1, 2, 3, 2}) {
        m_grid->Model().ClearSelection();
        m_grid->Model().SelectRows(row, row, true);
        m_grid->OnSelectionChanged(row, row, false, true);
    }
    EXPECT_EQ(0, HotelChoices()) << "not before 400 ms";
    EXPECT_TRUE(m_bar->GetSelectedDestinationAirport().IsEmpty());
    ASSERT_TRUE(RunLoopUntil([&] { return HotelChoices() == 1; }, 2s));
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the choice's timer did not run out";
    EXPECT_EQ(1, HotelChoices());
    EXPECT_EQ(2, m_grid->GetCurrentRow());
    EXPECT_EQ(L"PMI", *m_grid->GetSelectedAirport());
    // The name holds a ';': the record keeps the key, the caption and the region apart.
    const SHotelChoice& choice = m_bar->choices[0];
    EXPECT_EQ(L"1002", choice.key);
    EXPECT_EQ(L"Casa; Mar", choice.caption);
    EXPECT_EQ(L"77", choice.countryRef);
    EXPECT_TRUE(choice.operators.IsEmpty()) << "the offers search takes the form's operators";
    EXPECT_EQ(L"PMI", m_bar->GetSelectedDestinationAirport());

    // A click chooses at once; the chosen row again posts nothing. The bar keeps the airport of
    // the hotel chosen last.
    m_grid->Model().SetValue(3, HotelCol::Airport, L"AYT");
    m_grid->SimulateClick(2, 2);
    m_grid->SimulateClick(3, 2);
    ASSERT_TRUE(RunLoopUntil([&] { return HotelChoices() == 2; }, 1s));
    EXPECT_EQ(L"1003", m_bar->choices.back().key);
    EXPECT_EQ(L"AYT", m_bar->GetSelectedDestinationAirport());

    // A double click asks for the hotel's information page.
    m_grid->SimulateClick(1, 2, 0, true);
    // The bar names the hotel from the row (wParam 3); the grid sends the rest of the page's
    // parameters, at once.
    ASSERT_EQ(1u, m_bar->hotelPages.size());
    EXPECT_EQ(3u, m_bar->hotelPages[0].wParam);
    EXPECT_EQ(L"1001", m_bar->hotelPages[0].rowKey);
    EXPECT_EQ(0, m_bar->hotelPages[0].params.Find(L"&KAT=4&ZF=PMI"));
    EXPECT_NE(-1, m_bar->hotelPages[0].params.Find(L"&RequestArt=hotel&startva=XYZ"));
    EXPECT_EQ(-1, m_bar->hotelPages[0].params.Find(L"&IFF="));
}

// The tag dialogs get the selected hotels' IFF numbers in ascending order, each once, without
// rows that have none.
TEST_F(HotelsGrid, SelectedHotelIffsAreAscendingAndKnown)
{
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));
    m_grid->Model().ClearSelection();
    EXPECT_TRUE(m_grid->GetSelectedHotelIffs().empty());
    m_grid->Model().SetValue(1, HotelCol::Key, L"1005");
    m_grid->Model().SetValue(2, HotelCol::Key, L"0");
    for (int row : {3, 2, 1})
        m_grid->Model().SelectRows(row, row, true);
    EXPECT_EQ(m_grid->GetSelectedHotelIffs(), (std::vector<int>{1003, 1005}));
    // An object's key "IFF;operator;accommodation" counts by its IFF.
    m_grid->Model().SetValue(2, HotelCol::Key, L"1003;XYZ;DZ");
    EXPECT_EQ(m_grid->GetSelectedHotelIffs(), (std::vector<int>{1003, 1005}));
}

TEST_F(HotelsGrid, AnswersWithoutRows)
{
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));

    // A server error is shown and logged, not taken for a region without hotels.
    Search("ERROR:0002 Datenbank nicht erreichbar");
    EXPECT_EQ(0, m_grid->Model().GetRowCount());
    ASSERT_EQ(1u, m_shell.messages.size());
    EXPECT_NE(-1, m_shell.messages[0].text.Find(L"ERROR:0002"));
    m_shell.messages.clear();

    // A count of 0 or -1: an empty grid that says so; the places still count.
    Search(HotelsAnswer("2\nA:11\nB:12\n", "0", {}));
    EXPECT_EQ(0, m_grid->Model().GetRowCount());
    EXPECT_EQ(L"11;12", m_grid->GetPlaceIffList());
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));
    Search(HotelsAnswer(kPlaces, "-1", {}));
    EXPECT_EQ(0, m_grid->Model().GetRowCount());
    ASSERT_EQ(2u, m_shell.messages.size());
    EXPECT_EQ(LoadAppText(IDS_NO_OFFERS), m_shell.messages[0].text);
    EXPECT_EQ(LoadAppText(IDS_NO_OFFERS), m_shell.messages[1].text);
    m_shell.messages.clear();

    // A place list that the text ends in is no answer to read: said so, and no row of it shows;
    // an absurd count shows what is there.
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));
    Search("5\nA:1\nB:2\n");
    EXPECT_EQ(0, m_grid->Model().GetRowCount());
    ASSERT_EQ(1u, m_shell.messages.size());
    EXPECT_EQ(LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER), m_shell.messages[0].text);
    m_shell.messages.clear();
    Search(HotelsAnswer(kPlaces, "1000000000", {kThreeHotels[0]}));
    EXPECT_EQ(1, m_grid->Model().GetRowCount());
    // A search the server cancelled changes nothing.
    Search("CANCELED");
    EXPECT_EQ(1, m_grid->Model().GetRowCount());
    EXPECT_TRUE(m_shell.messages.empty());
}

TEST_F(HotelsGrid, DistancesOfAnExternalSearchAndASingleHit)
{
    CreateGrid();
    m_bar->SetPort(653);  // no distance column of its own
    m_grid->ApplyTravelTypeColumns();
    ASSERT_FALSE(m_grid->IsColumnShown(HotelCol::Distance));
    m_grid->SetDistFilter(L"1002;2,5 km|1003;");
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));
    EXPECT_EQ((std::vector<CString>{L"", L"2,5 km", L""}), Column(HotelCol::Distance));
    EXPECT_TRUE(m_grid->IsColumnShown(HotelCol::Distance));
    m_grid->ClearGrid();
    EXPECT_FALSE(m_grid->IsColumnShown(HotelCol::Distance));

    // One hotel after a search from a destination record with "useuser": its page is asked for.
    m_app.MutableSwitches().m_dwSwitches |= Switch0::OneHotelSearch;
    m_app.SetWebStartOptions(WebStartOption::UseUser);
    Search(HotelsAnswer(kPlaces, "1", {kThreeHotels[1]}));
    EXPECT_EQ(1, m_grid->GetCurrentRow());
    ASSERT_FALSE(m_bar->hotelPages.empty());
    EXPECT_EQ(L"1002", m_bar->hotelPages.back().rowKey);
    EXPECT_EQ(3u, m_bar->hotelPages.back().wParam);
    EXPECT_EQ(0u, m_app.GetWebStartOptions());
    EXPECT_EQ(0u, m_app.Switches().m_dwSwitches & Switch0::OneHotelSearch);
}

// The main window as the hotels menu sees it: the regions grid and the customer tab's caption.
class RegionsFrame : public ISearchBarFrame
{
public:
    ISearchResultGrid* GetResultGrid(int kind) override { return kind == GridKind::Regions ? regions : nullptr; }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    CString CurrentCustomerTabCaption() override { return L"2: Familie Meier"; }
    CStdGrid* regions = nullptr;
};

// The records the hotels grid hands on carry the region, the persons, the customer, the
// operator's name and the GIATA parameters; the ServiceCenter marks tell why they cannot start.
TEST_F(HotelsGrid, TheRecordsItHandsOnCarryTheirFields)
{
    CreateGrid();
    Json::Value login;
    std::string errors;
    ASSERT_TRUE(ParseJsonText(R"({"va2port": {"654": 12}, "weights_switch": 1735689600})", login, errors));
    CVAModel& operators = m_app.MutableReferenceData().m_vaModel;
    ASSERT_TRUE(operators.FromLoginJson(login));
    ASSERT_TRUE(operators.FromXml(CString(L"<?xml version=\"1.0\"?><d><filterString>XYZ,10,10,6</filterString><l>"
                                          L"<tourOperatorSet><tourOperatorShort>XYZ</tourOperatorShort>"
                                          L"<tourOperatorLong>XYZ Fernreisen</tourOperatorLong></tourOperatorSet>"
                                          L"</l></d>")));
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));

    auto* regionsView = new wxPanel(m_frame);
    regionsView->Hide();
    RegionsFrame frame;
    frame.regions = CreateResultGrid(m_app.GridsContext(), GridKind::Regions, regionsView, m_bar);
    CGridModel& regions = frame.regions->Model();
    regions.SetRowCount(1);
    const std::pair<int, const wchar_t*> regionCells[] = {
        {0, L"35"}, {1, L"Mallorca"}, {2, L"Spanien"}, {3, L"PMI"}, {7, L"77"}, {9, L"12"}};
    for (const auto& [col, value] : regionCells)
        regions.SetValue(1, col, value);

    std::vector<SCTransferRow> handedOver;
    CGetHotelForSDruck::SetModalRunner([&handedOver](CGetHotelForSDruck& dialog) {
        handedOver = dialog.Rows();
        return IDCANCEL;
    });
    CHotelGridMenu& menu = m_grid->Menu();

    // Without a main window, and without a regions grid (told only under the debug switch).
    menu.RunCommand(CHotelGridMenu::CmdServiceCenterMark, 1, HotelCol::Name);
    ASSERT_EQ(1u, m_shell.messages.size());
    EXPECT_EQ(LoadAppText(IDS_SC_TRANSFER_INTERNAL_ERROR), m_shell.messages.back().text);
    RegionsFrame noRegions;
    m_bar->SetFrame(&noRegions);
    menu.RunCommand(CHotelGridMenu::CmdServiceCenterMark, 1, HotelCol::Name);
    EXPECT_EQ(1u, m_shell.messages.size()) << "no box without the debug switch";
    m_app.MutableSwitches().m_dwSwitches |= Switch0::DebugMode;
    menu.RunCommand(CHotelGridMenu::CmdServiceCenterMark, 1, HotelCol::Name);
    ASSERT_EQ(2u, m_shell.messages.size());
    EXPECT_EQ(LoadAppText(IDS_SC_TRANSFER_NO_REGIONS), m_shell.messages.back().text);
    EXPECT_TRUE(handedOver.empty());

    m_bar->SetFrame(&frame);
    m_grid->Model().SelectRows(1, 2, true);
    menu.RunCommand(CHotelGridMenu::CmdServiceCenterMark, 1, HotelCol::Name);
    m_bar->SetFrame(nullptr);
    CGetHotelForSDruck::SetModalRunner(nullptr);
    ASSERT_EQ(2u, handedOver.size());
    COfferRecord chosen;
    ASSERT_TRUE(m_grid->FillOfferRecord(chosen, 1));

    // GIATA image clips need the session's feature and the hotel's clip.
    std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
    Json::Value session;
    file >> session;
    session["country"] = "de";
    session["kid"] = 4711;
    session["features"][0] = 0;
    session["features"][1] = 0x2;
    m_app.MutableAgent().m_session.ParseLoginJson(session);
    m_app.MutableReferenceData().m_strGiataImageClips = L"|1001;4711|";
    menu.RunCommand(CHotelGridMenu::CmdImageClip, 1, HotelCol::Name);
    ASSERT_EQ(1u, m_bar->imageClips.size());

    const SCTransferRow& second = handedOver[1];
    const struct
    {
        const char* field;
        CString value;
        CString expected;
    } cases[] = {
        {"hotel name", second.name, L"Casa; Mar"},
        {"hotel code", second.code, L"1002"},
        {"region", second.record.region, L"Mallorca"},
        {"destination", second.record.reiseziel, L"Spanien"},
        {"country reference", second.record.Laender_Ref_ID, L"77"},
        {"destination airport", second.record.zfl, L"PMI"},
        {"persons", second.record.personen, m_bar->GetPersonsParam(CString(), 1)},
        {"customer", second.record.kunde, L"2: Familie Meier"},
        {"operator name", chosen.veralang, L"XYZ Fernreisen"},
        {"image clip", m_bar->imageClips[0], L"&iff=1001&GiataID=4711&va=XYZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.value) << c.field;
    EXPECT_FALSE(second.record.personen.IsEmpty());
    EXPECT_EQ(654, second.record.port);
    EXPECT_EQ(35, second.record.ZielGebietsKenner) << "region id";
    EXPECT_EQ(12, second.record.TopRegion);
}

// A single hit of a web start that asks for its reviews: the hotel page at the reviews with the
// rating feature, a message when the hotel has no reviews yet, the order page of the reviews in
// the system browser without the feature.
TEST_F(HotelsGrid, ASingleHitAskedForItsReviews)
{
    struct RecordingDesktop : vel::test::GridTestShell
    {
        bool OpenUrl(const CString& url) override
        {
            urls.push_back(url);
            return true;
        }
        std::vector<CString> urls;
    } desktop;
    SetShellExecuteDesktop(&desktop);
    CreateGrid();
    const auto singleHit = [this](const HotelLine& hotel, DWORD features) {
        m_app.MutableSwitches().m_dwFeatures = features;
        m_app.MutableSwitches().m_dwSwitches |= Switch0::OneHotelSearch;
        m_app.SetWebStartOptions(WebStartOption::ShowReview);
        Search(HotelsAnswer(kPlaces, "1", {hotel}));
        EXPECT_EQ(0u, m_app.GetWebStartOptions()) << "the web start's words are used up";
    };
    constexpr DWORD kFullRating = 0x10000000;

    singleHit(kThreeHotels[0], kFullRating);
    ASSERT_EQ(1u, m_bar->hotelPages.size());
    EXPECT_NE(-1, m_bar->hotelPages.back().params.Find(L"&START=9"));
    EXPECT_NE(-1, m_bar->hotelPages.back().params.Find(L"&showHotelbewertung=1"));

    HotelLine unrated = kThreeHotels[0];
    unrated.stars = "3;4;4;";
    singleHit(unrated, kFullRating);
    EXPECT_EQ(1u, m_bar->hotelPages.size());
    ASSERT_FALSE(m_shell.messages.empty());
    EXPECT_EQ(LoadAppText(IDS_HOTEL_NO_RATINGS), m_shell.messages.back().text);

    singleHit(kThreeHotels[0], 0);
    SetShellExecuteDesktop(nullptr);
    EXPECT_EQ(1u, m_bar->hotelPages.size());
    ASSERT_EQ(1u, desktop.urls.size());
    const CString& url = desktop.urls[0];
    EXPECT_NE(-1, url.Find(L"forward.php?target=OrderReview&SID=SESSION42")) << WideToUtf8(url.Std());
}

TEST_F(HotelsGrid, ANewSearchWhileOneRunsDropsTheFirstAnswerSilently)
{
    CreateGrid();
    SetAnswer(HotelsAnswer(kPlaces, "3", kThreeHotels));
    m_grid->SetData(L"77", L"&hold=1");
    ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() == 1; }));

    SetAnswer(HotelsAnswer(kPlaces, "1", {kThreeHotels[2]}));
    m_grid->SetData(L"78", L"&second=1");
    ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() == 2 && !IsRequestRunning(); }));
    Release();
    ASSERT_TRUE(RunLoopUntil([&] { return Answered() == 2; })) << "the held first search was not answered";
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answers were not handled";

    EXPECT_TRUE(m_shell.messages.empty());
    ASSERT_EQ(1, m_grid->Model().GetRowCount()) << "the superseded answer never fills the grid";
    EXPECT_EQ(L"1003", m_grid->Model().GetValue(1, HotelCol::Key));
}

// The hotel log of full logging holds the request and the answer, never the session id.
TEST_F(HotelsGrid, TheHotelLogHoldsNoSessionId)
{
    CString folder;
    ASSERT_TRUE(CAppPaths::GetDataFolder(folder, true));
    const std::string logPath = WideToUtf8((folder + L"klhotel.log").Std());
    std::ofstream(logPath) << "old\n";
    CApplicationLog::Instance().SetFeatureWord(CApplicationLog::FullLoggingFeature);
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "1", {kThreeHotels[0]}));
    CApplicationLog::Instance().SetFeatureWord(0);

    std::ifstream file(logPath);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string::npos, text.find("old")) << "emptied by the request";
    EXPECT_NE(std::string::npos, text.find("&zielgebiets_kenner=77")) << text;
    EXPECT_NE(std::string::npos, text.find("&SID=***&")) << text;
    EXPECT_EQ(std::string::npos, text.find("SESSION42")) << text;
    EXPECT_NE(std::string::npos, text.find("Playa de Palma:501")) << "the answer follows";
}

// The grid as the agent sees it and drives it with the keyboard.
TEST_F(HotelsGrid, ScreenshotAndKeyboard)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    CreateGrid();
    Search(HotelsAnswer(kPlaces, "3", kThreeHotels));
    m_frame->SetTitle("hotels grid");
    m_frame->Raise();
    m_grid->SetFocus();
    m_grid->SelectRow(1);
    ASSERT_TRUE(RunLoopUntil([&] { return HotelChoices() == 1; }, 2s));
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame)) << "the grid's frame is not on the screen";
    ASSERT_TRUE(vel::test::ShowPainted(*m_grid)) << "the grid was not painted";
    vel::test::Screenshot("hotels-grid");
    vel::test::KeepScreenshot(vel::test::WindowPicture(*m_grid), "hotels-grid-window.png");

    // Down, Down, Up within a moment, then Enter: one choice, of row 2, at once on Enter.
    ASSERT_TRUE(vel::test::TypeBurstInto(*m_grid, {"Down", "Down", "Up", "Return"}, 40))
        << "the keys did not reach the grid";
    ASSERT_TRUE(RunLoopUntil([&] { return HotelChoices() >= 2; }, 2s));
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the choice's timer did not run out";
    EXPECT_EQ(2, HotelChoices()) << "one choice for the moves and Enter";
    EXPECT_EQ(2, m_grid->GetCurrentRow());
    EXPECT_EQ(L"1002", m_bar->choices.back().key);

    // The menu key opens the row menu of the current row on its first item; Enter takes it, the hotel page.
    const std::size_t pages = m_bar->hotelPages.size();
    ASSERT_TRUE(vel::test::PressKeysFromThread({"Menu", "Return"})) << "the menu keys were not handled";
    EXPECT_TRUE(RunLoopUntil([&] { return m_bar->hotelPages.size() == pages + 1; }, 2s))
        << "the menu did not open from the keys";
}

// The same grid against the test server's own search fixture: its hotels and objects, read as
// the server writes them, and a place filter the server honours.
class HotelsSearch : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        CTestServer::SOptions options;
        options.log = [this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_log.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        m_search = RegisterSearchEndpoints(*m_server, RegisterInventoryEndpoints(*m_server));
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
        m_bar->Hide();
    }

    void TearDown() override
    {
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
    }

    void CreateGrid(int port)
    {
        m_bar->SetPort(port);
        m_view = new HotelsView(m_frame);
        m_grid = static_cast<CGridView2*>(CreateResultGrid(m_app.GridsContext(), GridKind::Hotels, m_view, m_bar));
        m_view->grid = m_grid;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_view->SetSizer(sizer);
        m_frame->Show();
    }

    std::size_t LogLines()
    {
        std::lock_guard lock(m_mutex);
        return m_log.size();
    }

    void Search(const CString& region)
    {
        const std::size_t before = LogLines();
        m_view->params = L"&personen=25;25;";
        m_grid->SetData(region, m_view->params);
        ASSERT_TRUE(RunLoopUntil([&] { return LogLines() > before && !IsRequestRunning(); }));
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answer was not handled";
    }

    std::mutex m_mutex;
    std::vector<std::string> m_log;
    std::unique_ptr<CTestServer> m_server;
    std::shared_ptr<CSearchEndpoints> m_search;
    COfferDlgBar* m_bar = nullptr;
    HotelsView* m_view = nullptr;
    CGridView2* m_grid = nullptr;
};

TEST_F(HotelsSearch, TheFixturesHotelsAndObjectsFillTheirRows)
{
    struct Case
    {
        int port;
        bool objects;
    };
    for (const Case& c : {Case{654, false}, Case{655, true}}) {
        SCOPED_TRACE(c.port);
        CreateGrid(c.port);
        const std::string travelType = std::to_string(c.port);
        const std::vector<SSearchRegion> regions = m_search->Fixture().Regions("DE", travelType);
        ASSERT_FALSE(regions.empty());
        const SSearchRegion& region = regions.front();
        // The hotels for two adults: the server narrows by the persons the search sends.
        const CSearchFilter twoAdults = CSearchFilter::FromParameters({{"personen", "25;25;"}, {"port", travelType}});
        const std::vector<SSearchHotel> hotels =
            m_search->Fixture().Hotels("DE", travelType, region.regionId, twoAdults);
        Search(CString(std::to_wstring(region.regionId)));

        ASSERT_EQ(static_cast<int>(hotels.size()), m_grid->Model().GetRowCount());
        for (int row = 1; row <= m_grid->Model().GetRowCount(); ++row) {
            const SSearchHotel& hotel = hotels[static_cast<std::size_t>(row - 1)];
            EXPECT_EQ(CString(Utf8ToWide(hotel.name).c_str()), m_grid->Model().GetValue(row, HotelCol::Name));
            std::string key = std::to_string(hotel.iff);
            if (c.objects)
                key += ";" + hotel.topOperator + ";" + hotel.accommodation;
            EXPECT_EQ(CString(Utf8ToWide(key).c_str()), m_grid->Model().GetValue(row, HotelCol::Key));
            EXPECT_EQ(
                CString(std::to_wstring(hotel.lowestPrice).c_str()), m_grid->Model().GetValue(row, HotelCol::PriceKey));
        }
        EXPECT_EQ(m_search->Fixture().Places("DE", travelType, region.regionId).size(), m_grid->GetPlaces().size());
        m_frame->DestroyChildren();
        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
        m_bar->Hide();
    }
    // The server's log never holds the session id.
    std::lock_guard lock(m_mutex);
    for (const std::string& line : m_log)
        EXPECT_EQ(std::string::npos, line.find("SESSION42")) << line;
}

TEST_F(HotelsSearch, APlaceFilterKeepsTheHotelsOfThatPlace)
{
    CreateGrid(654);
    const SSearchRegion region = m_search->Fixture().Regions("DE", "654").front();
    Search(CString(std::to_wstring(region.regionId)));
    ASSERT_FALSE(m_grid->GetPlaces().empty());
    const CString place = m_grid->GetPlaces().front().strName;
    const int all = m_grid->Model().GetRowCount();

    const std::size_t before = LogLines();
    ASSERT_TRUE(m_grid->DropDownHeaderCombo(HotelCol::Place));
    CGridComboWnd* combo = m_grid->GetCombo();
    ASSERT_NE(nullptr, combo);
    for (int index = 0; index < combo->GetCount(); ++index)
        if (combo->GetLBText(index) == place)
            combo->SimulateChoice(index);
    ASSERT_TRUE(RunLoopUntil([&] { return LogLines() > before && !IsRequestRunning(); }));
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the filtered answer was not handled";
    const int rows = m_grid->Model().GetRowCount();
    EXPECT_LE(rows, all);
    for (int row = 1; row <= rows; ++row)
        EXPECT_EQ(place, m_grid->Model().GetValue(row, HotelCol::Place));
}

}  // namespace
