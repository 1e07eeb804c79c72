// The main road of a search from the agent's side: the main window with its search bar and
// result grids against the velmora-testserver program. The agent clicks a travel type, types with
// real keys (xdotool under Xvfb) and presses Enter; the server's request log says what the
// program asked and the regions grid shows the answer. A hotel name typed while a slow regions
// search runs gets its suggestions from the server without cancelling that search. A package
// search runs on through a region and a hotel to the offers, which the agent sorts and filters
// in their header and checks for vacancy with a double click. A hotels or offers search that
// hangs does not hold the next back: a click on another region or hotel replaces it.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/webview.h>

#include <chrono>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "GridTestSupport.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/WindowMessageIds.h"
#include "platform/wx/WebKitPage.h"
#include "platform/WindowMessages.h"
#include "grids/HotelColumns.h"
#include "grids/OneWayAnswer.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/StdGrid.h"
#include "common/SwitchBits.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "support/ServerTourOperators.h"
#include "support/TestFiles.h"
#include "platform/Profile.h"
#include "search/RegionTable.h"
#include "search/SearchBarIds.h"
#include "search/ui/DreamReader.h"
#include "search/ui/DreamReaderListCtrl.h"
#include "search/ui/ODBNurFlugSubTabOneway.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "search/VAModel.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"
#include "offers/VakanzData.h"
#include "server/FaultSwitch.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "server/VacancyCheckEndpoints.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

// Counts the rows a vacancy list gets at its head.
class CAddedRows : public IVakanzView
{
public:
    void OnVakanzUpdate(const CVakanzData&) override { }
    void OnVakanzHint(const CVakanzData&, EVakanzHint hint, int) override { added += hint == EVakanzHint::RowAdded; }
    void InitColumns() override { }
    int added = 0;
};

class MainSearchFlow : public vel::test::LoggedInFrame
{
protected:
    MainSearchFlow()
        : LoggedInFrame({.pagesFromServer = false, .focus = true})
    { }

    void ArrangeAgent() override { LogInForVacancyChecks(); }

    // An agent whose customer number the vacancy service accepts, whose offers answers carry the
    // header block of the filters and who sees the offers' status column.
    void LogInForVacancyChecks()
    {
        // The offers' status column shows while the booked-out switch is on.
        m_app.MutableSwitches().m_dwSwitches |= Switch0::BookedOutShown;
        LogInTheVacancyAgent();
    }

    CStdGrid& Grid(int kind) { return *m_frame->GetGrid(kind); }

    // A click (or double click) in the middle of a grid cell, as the agent makes it.
    void ClickCell(int kind, int row, int col, bool twice = false)
    {
        CStdGrid& grid = Grid(kind);
        if (row > 0)
            grid.ScrollRowIntoView(row);
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const wxRect rect = grid.GetCellRectScreen(row, col);
        Xdotool({"mousemove", "--sync", std::to_string(rect.x + std::min(rect.width / 2, 20)),
            std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "--repeat", twice ? "2" : "1", "--delay", "80", "1"});
    }

    // The first offer row whose booking id has the remainder the test server reads the vacancy
    // status from; 0 when there is none.
    int OfferRowWithStatus(int status)
    {
        const CGridModel& offers = Grid(GridKind::Offers).Model();
        for (int row = 1; row <= offers.GetRowCount(); ++row) {
            const long long id = std::wcstoll(offers.GetValue(row, OfferCol::BookingId).GetString(), nullptr, 10);
            if (id % 4 == status)
                return row;
        }
        return 0;
    }

    COfferDlgBar& Bar() { return *m_frame->Bars().GetMainBar(); }
    wxWindow& Control(int id) { return *Bar().FindWindow(id); }
    const CGridModel& Regions() { return m_frame->GetGrid(0)->Model(); }

    void Xdotool(std::vector<std::string> arguments)
    {
        ASSERT_TRUE(RunTool("xdotool", std::move(arguments)).has_value());
        ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    }

    // A left click in the middle of a control of the bar, as the agent makes it.
    void ClickOn(int id)
    {
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const wxRect rect = Control(id).GetScreenRect();
        Xdotool(
            {"mousemove", "--sync", std::to_string(rect.x + rect.width / 2), std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "1"});
    }

    // Real keys into a field of the bar that gets the focus first.
    void TypeInto(int id, const std::string& text)
    {
        ClickOn(id);
        ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &Control(id); }, 2s));
        // Letters beyond ASCII go in as the agent without such a key types them: GTK's unicode
        // entry (Ctrl+Shift+U, the code, space). xdotool's own way binds a spare key for a moment
        // and the toolkit may read the key after it was unbound.
        const wxString wide = wxString::FromUTF8(text);
        std::string ascii;
        auto flush = [&] {
            if (!ascii.empty())
                Xdotool({"type", "--delay", "40", ascii});
            ascii.clear();
        };
        for (const wxUniChar ch : wide) {
            if (ch.GetValue() < 0x80) {
                ascii += static_cast<char>(ch.GetValue());
                continue;
            }
            flush();
            char code[16];
            std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(ch.GetValue()));
            Xdotool({"key", "ctrl+shift+u"});
            Xdotool({"type", "--delay", "40", code});
            Xdotool({"key", "space"});
        }
        flush();
    }
};

TEST_F(MainSearchFlow, AHotelOnlySearchForAPlaceWithAnUmlautFillsTheRegionsGrid)
{
    ClickOn(BarId::RadioHotelOnly);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().GetPortText() == L"653"; }, 2s)) << Bar().GetPortText().Std().size();
    EXPECT_TRUE(Control(BarId::Place).IsShown());
    EXPECT_FALSE(Control(BarId::DepartureAirports).IsShown()) << "hotel only has no departure airports";

    const std::size_t mark = ServerLog().size();
    // A quarter of Cologne, a hotel-only region of the German market.
    TypeInto(BarId::Place, "Mülheim");
    EXPECT_EQ(dynamic_cast<wxTextCtrl&>(Control(BarId::Place)).GetValue(), wxString::FromUTF8("Mülheim"));
    Xdotool({"key", "Return"});

    // The regions search of the hotel-only travel type; the place is escaped like every other text
    // of the search string and travels in the market's code page (Windows-1252 for Germany).
    const auto line = ServerLineAfter(mark, {std::string(CSearchEndpoints::kPath), "uc=re"});
    ASSERT_TRUE(line.has_value()) << ServerLog().substr(mark) << "\n---\n"
                                  << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    EXPECT_NE(line->find("s_ort=M%FClheim"), std::string::npos) << *line;
    EXPECT_NE(line->find("personen=25;25;"), std::string::npos) << *line;
    EXPECT_NE(line->find("velmora=1"), std::string::npos) << *line;
    ASSERT_TRUE(RunLoopUntil([&] { return Regions().GetRowCount() > 0; }, 10s)) << "the regions grid stays empty";
    vel::test::Screenshot("main-search-flow-regions");
}

// "Nur Hotel" with the region list the login brings: "egal" sends no destination and finds the
// hotel-only regions, "Berlin Mitte" sends its id and finds Berlin Mitte alone.
TEST_F(MainSearchFlow, AHotelOnlySearchFindsRegionsWithoutAndWithAChosenRegion)
{
    ASSERT_TRUE(CRegionTable::Global().Load(
        CString(Utf8ToWide(vel::test::ReadFixture(vel::test::ServerDataFile("reference/regions-DE.txt"))))));
    ClickOn(BarId::RadioHotelOnly);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().GetPortText() == L"653"; }, 2s));
    auto& region = dynamic_cast<wxChoice&>(Control(BarId::Region));
    ASSERT_TRUE(RunLoopUntil([&] { return region.GetCount() > 1; }, 2s)) << "no hotel-only regions to choose";

    const struct
    {
        const char* region;
        const char* sent;
        bool oneRegion;
    } cases[] = {{"egal", nullptr, false}, {"Berlin Mitte", "reiseziel=30000;100", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        const int entry = region.FindString(wxString::FromUTF8(c.region));
        ASSERT_NE(entry, wxNOT_FOUND);
        region.SetSelection(entry);
        wxCommandEvent chosen(wxEVT_CHOICE, region.GetId());
        chosen.SetInt(entry);
        chosen.SetEventObject(&region);
        region.GetEventHandler()->ProcessEvent(chosen);

        const std::size_t mark = ServerLog().size();
        ClickOn(BarId::Place);
        ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &Control(BarId::Place); }, 2s));
        Xdotool({"key", "Return"});
        const auto line = ServerLineAfter(mark, {std::string(CSearchEndpoints::kPath), "uc=re", "port=653"});
        ASSERT_TRUE(line.has_value()) << ServerLog().substr(mark);
        if (c.sent)
            EXPECT_NE(line->find(c.sent), std::string::npos) << *line;
        else
            EXPECT_EQ(line->find("reiseziel"), std::string::npos) << *line;
        EXPECT_TRUE(
            RunLoopUntil([&] { return c.oneRegion ? Regions().GetRowCount() == 1 : Regions().GetRowCount() > 1; }, 10s))
            << Regions().GetRowCount() << " regions listed";
    }
    vel::test::Screenshot("main-search-flow-hotel-only");
}

TEST_F(MainSearchFlow, HotelSuggestionsComeWhileASlowRegionsSearchRunsAndItStillCompletes)
{
    // Slow enough to outlast the typing and the suggestions, in a sanitizer build too.
    m_server->SetFault(
        std::string(CSearchEndpoints::kPath) + "#re", SFault{EFaultKind::Delay, vel::test::Patience(2500ms), 1});
    const std::size_t mark = ServerLog().size();
    ClickOn(BarId::DepartureAirports);
    Xdotool({"key", "Return"});
    ASSERT_TRUE(RunLoopUntil([] { return IsRequestRunning(); }, 3s)) << "no regions search started";

    TypeInto(BarId::HotelName, "Sonne");
    CDreamReader* dropDown = CDreamReader::Instance();
    ASSERT_NE(dropDown, nullptr);
    ASSERT_TRUE(RunLoopUntil([&] { return dropDown->IsShown() && dropDown->List().HasRows(); }, 5s))
        << "no suggestions from the server";
    EXPECT_TRUE(IsRequestRunning()) << "the suggestions came only after the regions search";
    EXPECT_TRUE(ServerLineAfter(mark, {"needle=Sonne"}, 1s).has_value()) << ServerLog().substr(mark);
    vel::test::Screenshot("main-search-flow-suggestions");

    // The regions search was not cancelled by the suggestions: its answer fills the grid.
    ASSERT_TRUE(RunLoopUntil([&] { return Regions().GetRowCount() > 0; }, 10s)) << "the regions search was lost\n"
                                                                                << ServerLog().substr(mark);
    EXPECT_EQ(ServerLineAfter(mark, {"uc=re"}, 1s).has_value(), true);
}

// The hotels search of a region hangs: the agent's click on the next region starts that region's
// search at once, and its hotels fill the grid long before the first would have answered. The
// same for the offers of a hotel.
TEST_F(MainSearchFlow, AClickOnTheNextRegionOrHotelReplacesASearchThatHangs)
{
    ClickOn(BarId::DepartureAirports);
    Xdotool({"key", "Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return Regions().GetRowCount() >= 2 && !IsRequestRunning(); }, 10s))
        << "the regions grid has too few rows";
    // Far longer than the waits below: only a search that replaced the hanging one can answer.
    const SFault hangs{EFaultKind::Delay, 25s, 1};

    m_server->SetFault(CSearchEndpoints::FaultKey(ESearchKind::Hotels), hangs);
    ClickCell(GridKind::Regions, 1, 1);
    ASSERT_TRUE(RunLoopUntil([] { return IsRequestRunning(); }, 5s)) << "no hotels search for the first region";
    std::size_t mark = ServerLog().size();
    ClickCell(GridKind::Regions, 2, 1);
    // The server writes a line when it has answered: the hanging search writes none yet.
    const auto hotelsLine = ServerLineAfter(mark, {"uc=ho"});
    ASSERT_TRUE(hotelsLine.has_value()) << "the second region's click sent nothing\n" << ServerLog().substr(mark);
    const CGridModel& hotels = Grid(GridKind::Hotels).Model();
    ASSERT_TRUE(RunLoopUntil([&] { return hotels.GetRowCount() >= 2 && !IsRequestRunning(); }, 10s))
        << "the hotels grid stays short";

    m_server->SetFault(CSearchEndpoints::FaultKey(ESearchKind::Offers), hangs);
    ClickCell(GridKind::Hotels, 1, HotelCol::Name);
    ASSERT_TRUE(RunLoopUntil([] { return IsRequestRunning(); }, 5s)) << "no offers search for the first hotel";
    mark = ServerLog().size();
    const CString second = hotels.GetValue(2, HotelCol::Key);
    ClickCell(GridKind::Hotels, 2, HotelCol::Name);
    const auto offersLine = ServerLineAfter(mark, {"uc=of", "IFF=" + WideToUtf8(second.Std())});
    ASSERT_TRUE(offersLine.has_value()) << "the second hotel's click sent nothing\n" << ServerLog().substr(mark);
    EXPECT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Offers).Model().GetRowCount() > 0; }, 10s))
        << "the offers grid stays empty";
}

// Two customers, two searches: each tab's hotels list keeps the title of its own region, and a
// hotel filter handed to one tab (the desk application's) never goes out with the other's
// searches, back and forth between the tabs by the page keys.
TEST_F(MainSearchFlow, TwoCustomerTabsSearchAndShowOnlyTheirOwn)
{
    CGridView* firstHotels = m_frame->Workspaces().GetGridView(GridKind::Hotels, FALSE);
    ASSERT_NE(firstHotels, nullptr);
    ClickOn(BarId::DepartureAirports);
    Xdotool({"key", "Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return Regions().GetRowCount() > 1; }, 10s)) << "too few regions to choose";
    ClickCell(GridKind::Regions, 1, 1);
    ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Hotels).Model().GetRowCount() > 0; }, 10s));
    const CString firstTitle = firstHotels->GetHeaderText();
    ASSERT_NE(firstTitle.Find(L" - "), -1) << WideToUtf8(firstTitle.Std());

    // The second customer: another region, and the desk application's hotel filter.
    const int firstTab = m_frame->Workspaces().GetCurrentIndex();
    // Ctrl+N's name balloon hands the name on as the main window's message.
    const CString name = L"Zweiter";
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENCUSTOMERTAB, 1, reinterpret_cast<LPARAM>(&name));
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Workspaces().GetCurrentIndex() != firstTab; }, 5s));
    CGridView* secondHotels = m_frame->Workspaces().GetGridView(GridKind::Hotels, FALSE);
    ASSERT_NE(secondHotels, firstHotels);
    ClickOn(BarId::DepartureAirports);
    Xdotool({"key", "Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return Regions().GetRowCount() > 1; }, 10s));
    // A region of another name than the first customer's.
    CString secondTitle;
    for (int row = 2; row <= std::min(Regions().GetRowCount(), 8) && secondTitle.IsEmpty(); ++row) {
        ClickCell(GridKind::Regions, row, 1);
        ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Hotels).Model().GetRowCount() > 0; }, 10s));
        if (secondHotels->GetHeaderText() != firstTitle)
            secondTitle = secondHotels->GetHeaderText();
    }
    ASSERT_FALSE(secondTitle.IsEmpty()) << "every region has the first one's name";
    std::size_t mark = ServerLog().size();
    Bar().SurfaceRequest(L"4711", CString(), L"0", CString());
    ASSERT_TRUE(ServerLineAfter(mark, {"IFFFilter=4711"}).has_value()) << ServerLog().substr(mark);
    EXPECT_TRUE(RunLoopUntil([] { return !IsRequestRunning(); }, 10s));
    // The desk's search began anew at the regions: the hotels list shows its plain title.
    const CString secondLeft = secondHotels->GetHeaderText();

    // Back to the first customer: its title, its hotel, its own search.
    Xdotool({"key", "ctrl+Page_Up"});
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Workspaces().GetCurrentIndex() == firstTab; }, 5s));
    EXPECT_EQ(firstHotels->GetHeaderText(), firstTitle);
    ClickCell(GridKind::Hotels, 1, HotelCol::Name);
    ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Offers).Model().GetRowCount() > 0; }, 10s));
    EXPECT_EQ(firstHotels->GetHeaderText(), firstTitle) << "the hotels list took the other tab's region";
    mark = ServerLog().size();
    ClickOn(BarId::DepartureAirports);
    Xdotool({"key", "Return"});
    // Enter searches in the view the agent worked in last, the hotels.
    const auto searchLine = ServerLineAfter(mark, {std::string(CSearchEndpoints::kPath), "uc="});
    ASSERT_TRUE(searchLine.has_value()) << ServerLog().substr(mark);
    EXPECT_EQ(searchLine->find("IFFFilter"), std::string::npos) << *searchLine;
    EXPECT_TRUE(Bar().GetPendingIffFilter().IsEmpty());

    // The second customer still has both.
    Xdotool({"key", "ctrl+Page_Down"});
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Workspaces().GetCurrentIndex() != firstTab; }, 5s));
    EXPECT_EQ(secondHotels->GetHeaderText(), secondLeft);
    EXPECT_EQ(Bar().GetPendingIffFilter(), CString(L"4711"));
    vel::test::Screenshot("main-search-flow-two-customers");
}

// A hotel name the program put into the form (the desk application's request) goes as the
// agent clicks into the field and types: he does not type onto its end.
TEST_F(MainSearchFlow, AHotelNameTheProgramFilledIsReplacedWhenTheAgentClicksAndTypes)
{
    Bar().SurfaceRequest(L"0", L"Hotel Sol", L"0", CString());
    auto& name = dynamic_cast<wxTextCtrl&>(Control(BarId::HotelName));
    ASSERT_EQ(name.GetValue(), wxS("Hotel Sol"));
    EXPECT_TRUE(RunLoopUntil([] { return !IsRequestRunning(); }, 10s));
    TypeInto(BarId::HotelName, "Palma");
    EXPECT_EQ(name.GetValue(), wxS("Palma"));
    // His own text again: the next click places the caret, typing adds.
    ClickOn(BarId::DepartureAirports);
    TypeInto(BarId::HotelName, "x");
    EXPECT_EQ(name.GetValue().length(), 6u) << name.GetValue();
}

// The hotels list of a package search has its tag column and its "Doro-Attribute" and
// "Kommentare" buttons, also when the agent came to the package by way of Nur Hotel and Family
// (the layout is made while the bar's code text still names the travel type left).
TEST_F(MainSearchFlow, TheHotelsListKeepsItsTagsThroughTheTravelTypes)
{
    std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
    Json::Value login;
    file >> login;
    login["country"] = "de";
    login["features"][0] = 0;
    login["features"][1] = Json::UInt(0x10000 | 0x20000);  // hotel tags and hotel comments
    login["session"]["id"] = WideToUtf8(m_app.Agent().SessionId().Std());
    m_app.MutableAgent().m_session.ParseLoginJson(login);

    for (int radio : {BarId::RadioHotelOnly, BarId::RadioFamily, BarId::RadioPackage}) {
        ClickOn(radio);
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    }
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().GetPortText() == L"654"; }, 2s));
    CGridView* hotels = m_frame->Workspaces().GetGridView(GridKind::Hotels, FALSE);
    ASSERT_NE(hotels, nullptr);
    for (int id : {CGridView::IdTags, CGridView::IdComments}) {
        const auto* button = hotels->GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->IsShown()) << id;
    }
    EXPECT_GT(Grid(GridKind::Hotels).GetColWidthPixels(HotelCol::HotelTags), 0);
}

TEST_F(MainSearchFlow, APackageSearchRunsFromARegionAndAHotelToTheCheckedOffer)
{
    const std::size_t mark = ServerLog().size();
    ClickOn(BarId::DepartureAirports);
    Xdotool({"key", "Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return Regions().GetRowCount() > 0; }, 10s)) << "the regions grid stays empty";

    // The agent clicks a region: its hotels come.
    ClickCell(GridKind::Regions, 1, 1);
    const auto hotelsLine = ServerLineAfter(mark, {"uc=ho", "zielgebiets_kenner="});
    ASSERT_TRUE(hotelsLine.has_value()) << ServerLog().substr(mark);
    const CGridModel& hotels = Grid(GridKind::Hotels).Model();
    ASSERT_TRUE(RunLoopUntil([&] { return hotels.GetRowCount() > 0; }, 10s)) << "the hotels grid stays empty";

    // A hotel: its offers come, with the header block of the filters.
    const CString iff = hotels.GetValue(1, HotelCol::Key);
    ClickCell(GridKind::Hotels, 1, HotelCol::Name);
    const auto offersLine = ServerLineAfter(mark, {"uc=of", "IFF=" + WideToUtf8(iff.Std())});
    ASSERT_TRUE(offersLine.has_value()) << ServerLog().substr(mark);
    EXPECT_NE(offersLine->find("header=3"), std::string::npos) << *offersLine;
    const CGridModel& offers = Grid(GridKind::Offers).Model();
    ASSERT_TRUE(RunLoopUntil([&] { return offers.GetRowCount() >= 4; }, 10s)) << "the offers grid stays short";

    // A double click opens the offer's booking page. The page reports the vacancy through
    // window.external: the row shows it and the offer joins the workspace's vacancy list.
    const int available = OfferRowWithStatus(0);
    ASSERT_NE(available, 0);
    const CString availableId = offers.GetValue(available, OfferCol::BookingId);
    // The booking page opens at the production host, which does not resolve here. Its failure
    // shows the engine's error page, which would replace the local copy opened below if it came
    // after it; the copy is opened once the failure came. Web view errors reach the application
    // object last.
    bool productionPageFailed = false;
    const auto noteFailure = [&](wxWebViewEvent& event) {
        productionPageFailed |= event.GetURL().Contains("vakanzweiche");
        event.Skip();
    };
    wxTheApp->Bind(wxEVT_WEBVIEW_ERROR, noteFailure);
    struct SUnbind
    {
        std::function<void()> unbind;
        ~SUnbind() { unbind(); }
    } unbindFailure{[&] { wxTheApp->Unbind(wxEVT_WEBVIEW_ERROR, noteFailure); }};
    ClickCell(GridKind::Offers, available, OfferCol::Operator, true);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().BookingRequestFrame() != nullptr; }, 10s))
        << "no booking page for row " << available;
    CMyFrame& booking = *Bar().BookingRequestFrame();
    EXPECT_EQ(booking.GetCommandContext(), 2);
    EXPECT_NE(booking.GetView()->GetUrl().Find(L"&Buchungs_ID=" + availableId + L"&"), -1)
        << WideToUtf8(booking.GetView()->GetUrl().Std());
    EXPECT_EQ(vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)).find("SESSION42"), std::string::npos)
        << "the log shows the session id";

    // The server's vacancy page reports the offer free as it loads (by its booking id): the row
    // shows it and the offer joins the workspace's vacancy list. The URL directory names the
    // production host; the test server serves the same path and query.
    const CString opened = booking.GetView()->GetUrl();
    const int pathStart = opened.Find(L'/', opened.Find(L"://") + 3);
    ASSERT_GT(pathStart, 0) << WideToUtf8(opened.Std());
    CString local;
    local.Format(L"http://127.0.0.1:%d%s", m_server->Port(), opened.Mid(pathStart).GetString());
    EXPECT_TRUE(RunLoopUntil([&] { return productionPageFailed; }, 10s)) << "the production host's page did not fail";
    booking.Navigate(local);
    const SPLITTER* workspace = m_frame->GetCurrentWorkspace();
    ASSERT_NE(workspace, nullptr);
    ASSERT_TRUE(workspace->pVakanzData);
    auto rowOf = [&offers](const CString& id) {
        for (int row = 1; row <= offers.GetRowCount(); ++row)
            if (offers.GetValue(row, OfferCol::BookingId) == id)
                return row;
        return 0;
    };
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            const CVakanzDataRow* newest = workspace->pVakanzData->GetRow(0);
            return newest != nullptr && newest->offer.OfferID == availableId;
        },
        45s))
        << "the vacancy list did not get the offer from its page " << WideToUtf8(local.Std()) << "\nthe log:\n"
        << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)) << "\nthe server's log:\n"
        << ServerLog();
    EXPECT_EQ(offers.GetValue(rowOf(availableId), OfferCol::Status), CString(L"O O"));

    // The page compares and closes itself with its title commands: the cross comparison updates
    // the row once more, the close command takes the booking frame away.
    const std::size_t beforeCommands = vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)).size();
    const int listed = workspace->pVakanzData->GetRowCount();
    CAddedRows added;
    workspace->pVakanzData->AddView(&added);
    ASSERT_TRUE(booking.GetView()->CallJSVoidFunction(L"KLVMQuerVergleich", L"0_600;550"));
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home))
                       .find("KLVM_QUERVERGLEICH", beforeCommands) != std::string::npos;
        },
        5s))
        << "the page's comparison command did not reach the bar; the log since:\n"
        << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)).substr(beforeCommands);
    // The offer is listed once: the compared check replaces its row at the head.
    const bool compareListed = RunLoopUntil([&] { return added.added == 1; }, 5s);
    workspace->pVakanzData->RemoveView(&added);
    ASSERT_TRUE(compareListed) << "the compared offer did not reach the vacancy list";
    EXPECT_EQ(workspace->pVakanzData->GetRowCount(), listed) << "the offer is listed twice";
    const CVakanzDataRow* compared = workspace->pVakanzData->GetRow(0);
    ASSERT_NE(compared, nullptr);
    EXPECT_EQ(compared->offer.OfferID, availableId);
    ASSERT_FALSE(compared->offer.prices.unitPrices.empty());
    EXPECT_EQ(compared->offer.prices.unitPrices.front(), 600);
    // The page may still wait for the program's answer to its last call (the price it just
    // reported); a script sent meanwhile would not run.
    ASSERT_TRUE(RunLoopUntil([] { return !CWebKitPage::IsAnyPageWaiting(); }, 10s));
    ASSERT_TRUE(booking.GetView()->CallJSVoidFunction(L"KLVMVakanzClose", L""));
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().BookingRequestFrame() == nullptr; }, 5s))
        << "KLVM_VAKANZ_CLOSE did not close the booking page";
    FocusFrame();
    vel::test::Screenshot("main-search-flow-offers-checked");

    // A click on the price header sorts the offers by their plain price.
    ClickCell(GridKind::Offers, 0, OfferCol::Price);
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            for (int row = 2; row <= offers.GetRowCount(); ++row) {
                if (std::wcstol(offers.GetValue(row - 1, OfferCol::PlainPrice).GetString(), nullptr, 10) >
                    std::wcstol(offers.GetValue(row, OfferCol::PlainPrice).GetString(), nullptr, 10))
                    return false;
            }
            return true;
        },
        3s))
        << "the offers are not sorted by price";

    // The departure-airport header drops down its choices ("<alles anzeigen>" first); Down, Down
    // and Enter take the first airport,
    // and the next offers search carries it.
    const std::size_t beforeFilter = ServerLog().size();
    ClickCell(GridKind::Offers, 0, OfferCol::From);
    CGridComboWnd* combo = Grid(GridKind::Offers).GetCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(RunLoopUntil([&] { return combo->IsDroppedDown(); }, 2s)) << "the header's drop-down did not open";
    Xdotool({"key", "--delay", "100", "Down", "Down", "Return"});
    const CString airport = offers.Cell(0, OfferCol::From).value;
    ASSERT_EQ(airport.GetLength(), 3) << "no airport chosen";
    const auto filtered = ServerLineAfter(beforeFilter, {"uc=of", "abflughafen=" + WideToUtf8(airport.Std()) + ";100"});
    ASSERT_TRUE(filtered.has_value()) << ServerLog().substr(beforeFilter);
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            if (offers.GetRowCount() == 0)
                return false;
            for (int row = 1; row <= offers.GetRowCount(); ++row) {
                if (offers.GetValue(row, OfferCol::From) != airport)
                    return false;
            }
            return true;
        },
        10s))
        << "the filtered offers are not all from " << WideToUtf8(airport.Std());
    vel::test::Screenshot("main-search-flow-offers-filtered");
}

// A charter flight is a seat: the flight offers grid shows the flight's dates, airports and
// price but no room, board or sea-view column, and no offer of the demo world names a room; an
// offer taken from it carries no room and no board.
TEST_F(MainSearchFlow, CharterFlightOffersShowFlightsWithoutRoomsOrBoards)
{
    ClickOn(BarId::RadioCharter);
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Bars().GetCurrentBar() == m_frame->Bars().GetFlightBar(); }, 2s))
        << "no flight-only bar";
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Workspaces().GetGridView(1, FALSE) != nullptr; }, 10s)) << "no flight grids";
    wxCommandEvent search(wxEVT_BUTTON, CGridView::IdRefresh);
    m_frame->Workspaces().GetGridView(0, FALSE)->GetEventHandler()->ProcessEvent(search);
    ASSERT_TRUE(RunLoopUntil([&] { return Regions().GetRowCount() > 0; }, 10s)) << "no flight regions";
    ClickCell(0, 1, 1);
    auto* flights = dynamic_cast<CGridView3*>(m_frame->GetGrid(1));
    ASSERT_NE(flights, nullptr) << "the charter offers are not in an offers grid";
    ASSERT_TRUE(RunLoopUntil([&] { return flights->Model().GetRowCount() > 0; }, 10s)) << "no flight offers";

    for (int col : {OfferCol::Room, OfferCol::Board, OfferCol::SeaView})
        EXPECT_FALSE(flights->IsColumnShown(col)) << "column " << col << " is a hotel's";
    for (int col : {OfferCol::Date, OfferCol::ReturnDate, OfferCol::From, OfferCol::To, OfferCol::Price})
        EXPECT_TRUE(flights->IsColumnShown(col)) << "column " << col << " is the flight's";
    for (int row = 1; row <= flights->Model().GetRowCount(); ++row)
        EXPECT_TRUE(flights->Model().GetValue(row, OfferCol::Room).IsEmpty()) << "row " << row;
    COfferRecord offer;
    ASSERT_TRUE(flights->FillOfferRecord(offer, 1));
    EXPECT_TRUE(offer.zimmer.IsEmpty() && offer.zimmerlang.IsEmpty() && offer.verpflegung.IsEmpty());
    vel::test::Screenshot("main-search-flow-charter-offers");
}

// The flight-only road: the agent picks the charter travel type and the one-way tab, types the
// outbound leg (the return leg fills in reverse) and its day and presses Enter. The outbound
// grid gets the flights of that route and day, then the return grid those of the way back a
// week later. A double click on an outbound flight opens its vacancy page, whose price report
// reaches the row.
TEST_F(MainSearchFlow, AOneWaySearchFillsBothLegsAndADoubleClickChecksTheFlight)
{
    // Flights are searched with the charter operators (the login's operators have them).
    ClickOn(BarId::RadioCharter);
    COfferDlgBarNurFlug* flightBar = m_frame->Bars().GetFlightBar();
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Bars().GetCurrentBar() == flightBar; }, 2s)) << "no flight-only bar";
    auto clickFlightControl = [&](wxWindow& control) {
        const wxRect rect = control.GetScreenRect();
        const bool radio = dynamic_cast<wxRadioButton*>(&control) != nullptr;
        Xdotool({"mousemove", "--sync", std::to_string(rect.x + (radio ? 8 : rect.width / 2)),
            std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "1"});
        vel::test::RunLoopUntilQueueHandled();
    };
    clickFlightControl(*flightBar->FindWindow(BarId::RadioFlightOneWay));
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Workspaces().GetGridView(3, FALSE) != nullptr; }, 10s)) << "no one-way grids";
    ASSERT_NE(m_frame->Workspaces().GetGridView(4, FALSE), nullptr);
    CODBNurFlugSubTabOneway& tab = *flightBar->GetOnewayTab();
    // The bar shows the tab once the workspace's grids are laid out, a moment after they came.
    ASSERT_TRUE(RunLoopUntil([&] { return tab.IsShown(); }, 5s)) << "the one-way tab is not shown";
    auto field = [&](int id) -> wxTextCtrl& { return dynamic_cast<wxTextCtrl&>(*tab.FindWindow(id)); };

    // The workspace's new grids take the focus once they are laid out; the agent waits for them.
    const auto focusWithin = [](const wxWindow* window) {
        for (const wxWindow* focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent())
            if (focus == window)
                return true;
        return false;
    };
    RunLoopUntil(
        [&] { return focusWithin(m_frame->Workspaces().GetGridView(3, FALSE)) || focusWithin(m_frame->Workspaces().GetGridView(4, FALSE)); }, 2s);
    vel::test::RunLoopUntilQueueHandled();
    // Two legs: the return leg is searched after the outbound one. FRA moves on to the
    // destination, PMI to the return leg, which both already mirror.
    clickFlightControl(*tab.FindWindow(2096));
    ASSERT_TRUE(RunLoopUntil([&] { return dynamic_cast<wxRadioButton&>(*tab.FindWindow(2096)).GetValue(); }, 2s));
    clickFlightControl(field(2100));
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &field(2100); }, 2s))
        << "the departure field did not take the focus";
    Xdotool({"type", "--delay", "60", "FRA"});
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &field(2102); }, 2s))
        << "2100: " << field(2100).GetValue() << " 2103: " << field(2103).GetValue();
    Xdotool({"type", "--delay", "60", "PMI"});
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &field(2101); }, 2s));
    EXPECT_EQ(field(2101).GetValue(), "PMI");
    EXPECT_EQ(field(2103).GetValue(), "FRA");

    std::time_t outbound = std::time(nullptr) + 20 * 86400;
    char day[16];
    std::strftime(day, sizeof day, "%d%m%y", std::localtime(&outbound));
    clickFlightControl(field(2017));
    Xdotool({"type", "--delay", "60", day});
    const std::size_t mark = ServerLog().size();
    Xdotool({"key", "Return"});

    const auto outboundLine = ServerLineAfter(mark, {"packetmask=4", "abflughafen=FRA;100", "DLCRegion=PMI"});
    ASSERT_TRUE(outboundLine.has_value()) << ServerLog().substr(mark) << "\n---\n"
                                          << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    EXPECT_NE(outboundLine->find("&termin="), std::string::npos) << *outboundLine;
    EXPECT_NE(outboundLine->find("personen=25;25;"), std::string::npos) << *outboundLine;
    const CGridModel& outboundRows = Grid(GridKind::OutboundFlights).Model();
    ASSERT_TRUE(RunLoopUntil([&] { return outboundRows.GetRowCount() > 0; }, 10s)) << "no outbound flights";
    const auto returnLine = ServerLineAfter(mark, {"packetmask=4", "abflughafen=PMI;100", "DLCRegion=FRA"});
    ASSERT_TRUE(returnLine.has_value()) << "the return leg was not searched: " << ServerLog().substr(mark);
    ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::ReturnFlights).Model().GetRowCount() > 0; }, 10s))
        << "no return flights";
    FocusFrame();
    vel::test::Screenshot("main-search-flow-one-way");

    // An outbound flight the vacancy page prices (its key leaves 3 over 4 on the test server).
    int row = 0;
    for (int candidate = 1; candidate <= outboundRows.GetRowCount() && row == 0; ++candidate) {
        if (std::wcstoll(outboundRows.GetValue(candidate, OneWayCol::Key).GetString(), nullptr, 10) % 4 == 3)
            row = candidate;
    }
    ASSERT_NE(row, 0) << "no flight the page prices";
    const CString key = outboundRows.GetValue(row, OneWayCol::Key);
    const CString listed = outboundRows.GetValue(row, OneWayCol::Price);
    ClickCell(GridKind::OutboundFlights, row, OneWayCol::Operator, true);
    ASSERT_TRUE(RunLoopUntil([&] { return flightBar->BookingRequestFrame() != nullptr; }, 10s))
        << "no vacancy page for the flight";
    CMyFrame& booking = *flightBar->BookingRequestFrame();
    const CString opened = booking.GetView()->GetUrl();
    EXPECT_NE(opened.Find(L"XMLModus=SAIR"), -1) << WideToUtf8(opened.Std());
    EXPECT_NE(opened.Find(L"&Buchungs_ID=" + key + L"&"), -1) << WideToUtf8(opened.Std());
    EXPECT_EQ(tab.GetChosenLegs().OutboundFrom.IsEmpty(), false) << "the picked flight did not reach the tab";

    // The URL directory names the production host; the test server serves the same page.
    const int pathStart = opened.Find(L'/', opened.Find(L"://") + 3);
    ASSERT_GT(pathStart, 0);
    CString local;
    local.Format(L"http://127.0.0.1:%d%s", m_server->Port(), opened.Mid(pathStart).GetString());
    // Until the page is in, its functions do not exist; and the row's price below is already the
    // listed one, so it cannot tell that the page came.
    const auto loaded = std::make_shared<CString>();
    CKLHtmlView* bookingView = booking.GetView();
    bookingView->SetDocumentCompleteHandler([loaded, bookingView] { *loaded = bookingView->GetLocationUrl(); });
    booking.Navigate(local);
    ASSERT_TRUE(RunLoopUntil([&] { return *loaded == local; }, 20s))
        << "the vacancy page did not come: " << WideToUtf8(loaded->Std());
    // The page prices the flight as the flights answer listed it, as the vacancy check does.
    const CString priced = listed;
    const long long price = std::wcstoll(listed.GetString(), nullptr, 10);
    const auto rowOf = [&] {
        for (int candidate = 1; candidate <= outboundRows.GetRowCount(); ++candidate)
            if (outboundRows.GetValue(candidate, OneWayCol::Key) == key)
                return candidate;
        return 0;
    };
    ASSERT_TRUE(RunLoopUntil([&] { return outboundRows.GetValue(rowOf(), OneWayCol::Price) == priced; }, 15s))
        << "the page's price did not reach the row: "
        << WideToUtf8(outboundRows.GetValue(rowOf(), OneWayCol::Price).Std()) << " instead of "
        << WideToUtf8(priced.Std());
    EXPECT_EQ(tab.GetChosenLegs().OutboundPrice, price) << "the picked flight keeps the checked price";
    // The page may still wait for the program's answer to its last call (the price it just
    // reported); a script sent meanwhile would not run.
    ASSERT_TRUE(RunLoopUntil([] { return !CWebKitPage::IsAnyPageWaiting(); }, 10s));
    ASSERT_TRUE(booking.GetView()->CallJSVoidFunction(L"KLVMVakanzClose", L""));
    ASSERT_TRUE(RunLoopUntil([&] { return flightBar->BookingRequestFrame() == nullptr; }, 5s));
}

}  // namespace
