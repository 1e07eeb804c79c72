// What the result grids' menus and rows start in the main window, against the velmora-testserver
// program: the ServiceCenter marks removed from the hotels and the offers menu, the booked-out
// menu reaching the offers grid, and the hotels view's panels (the offer's selling points, the
// hotel's rating page and its suggestions in the news panel) with the pages the server serves.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/menu.h>
#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GridTestSupport.h"
#include "application/SearchContext.h"
#include "application/ui/MainMenu.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/HotelGridMenu.h"
#include "net/JsonText.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "offers/ui/OfferDialogs.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/VAModel.h"
#include "search/ui/DreamReader.h"
#include "search/ui/OfferDlgBar.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabBarKL.h"
#include "support/TempHome.h"
#include "support/ServerTourOperators.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

constexpr DWORD kFeature0FullRating = 0x10000000;

class GridActions : public vel::test::LoggedInFrame
{
protected:
    GridActions()
        : LoggedInFrame({.needsXdotool = false})
    { }

    void ArrangeAgent() override
    {
        // A session the server knows (the ServiceCenter jobs ask for one), with the customer
        // number its vacancy checks accept and the offers' status column shown.
        m_sessionId = LogInAtTheServer("nora.web", "Seiten-2024", "BRISE")["session"]["id"].asString();
        m_app.MutableSwitches().m_dwSwitches |= Switch0::BookedOutShown;
    }

    void ArrangeApplication() override { m_app.SearchContext().SetOfferDialogs(&m_dialogs); }

    void TearDown() override
    {
        CGetHotelForSDruck::SetModalRunner(nullptr);
        LoggedInFrame::TearDown();
    }

    bool PageLogHolds(const std::string& page, const std::string& text, std::chrono::milliseconds patience = 15s)
    {
        return RunLoopUntil([&] { return PageLog(page).find(text) != std::string::npos; }, patience);
    }

    // The ServiceCenter jobs the server received, oldest first.
    std::vector<std::string> ServiceCenterJobs() const
    {
        std::vector<std::string> jobs;
        const auto answer = m_server->NewClient()->Get("/test/sc-store");
        Json::Value journal;
        std::string errors;
        if (answer && ParseJsonText(answer->body, journal, errors)) {
            for (const Json::Value& entry : journal)
                jobs.push_back(entry["job"].asString() + " " + entry["answer"].asString());
        }
        return jobs;
    }

    CStdGrid& Grid(int kind) { return *m_frame->GetGrid(kind); }
    CGridView2& Hotels() { return dynamic_cast<CGridView2&>(Grid(GridKind::Hotels)); }
    CGridView3& Offers() { return dynamic_cast<CGridView3&>(Grid(GridKind::Offers)); }
    CGridView& HotelsView() { return *m_frame->Workspaces().GetGridView(GridKind::Hotels, FALSE); }

    void Menu(UINT command)
    {
        wxCommandEvent event(wxEVT_MENU, CMainMenu::ItemId(command));
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    // The bar's package search from its departure airports to the hotels of the first region.
    void SearchHotels()
    {
        const std::size_t mark = ServerLog().size();
        // The regions view's search button, as Enter in the bar presses it.
        wxCommandEvent search(wxEVT_BUTTON, CGridView::IdRefresh);
        m_frame->Workspaces().GetGridView(GridKind::Regions, FALSE)->GetEventHandler()->ProcessEvent(search);
        ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Regions).Model().GetRowCount() > 0; }, 10s))
            << "the regions grid stays empty: " << ServerLog().substr(mark);
        Grid(GridKind::Regions).SimulateClick(1, 1);
        ASSERT_TRUE(RunLoopUntil([&] { return Hotels().Model().GetRowCount() > 1; }, 10s)) << "no hotels";
    }

    // A hotel's offers.
    void SearchOffers(int hotelRow)
    {
        const CString iff = Hotels().Model().GetValue(hotelRow, HotelCol::Key);
        const std::size_t mark = ServerLog().size();
        Hotels().SimulateClick(hotelRow, HotelCol::Name);
        ASSERT_TRUE(ServerLineAfter(mark, {"uc=of", "IFF=" + WideToUtf8(iff.Std())}).has_value())
            << ServerLog().substr(mark);
        ASSERT_TRUE(RunLoopUntil([&] { return Offers().Model().GetRowCount() >= 2 && !IsRequestRunning(); }, 10s))
            << "the offers grid stays short";
    }

    int TabOf(UINT textId)
    {
        CTabBarKL* tabs = HotelsView().GetTabBar();
        return tabs != nullptr ? tabs->FindTab(ToWx(LoadAppText(textId))) : -1;
    }

    COfferDialogs m_dialogs{m_app.OffersContext()};
    std::string m_sessionId;
};

// "Vormerkung aufheben" of the hotels menu and of the offers menu asks first, then the transfer
// dialog in its remove-all use tells the ServiceCenter to drop the marks.
TEST_F(GridActions, RemovingTheServiceCenterMarksReachesTheServerFromBothMenus)
{
    m_app.MutableSwitches().m_dwFeatures |= Feature0::ServiceCenter;
    m_app.MutableSwitches().m_dwSwitches |= Switch0::ServiceCenterMarks;
    int dialogs = 0;
    CGetHotelForSDruck::SetModalRunner([&dialogs](CGetHotelForSDruck& dialog) {
        ++dialogs;
        return dialog.RunModal();
    });
    SearchHotels();
    std::vector<CString> questions;
    bool agree = false;
    Hotels().Menu().SetQuestion([&](const CString& text) {
        questions.push_back(text);
        return agree;
    });

    // "No": nothing is sent.
    Hotels().Menu().RunCommand(CHotelGridMenu::CmdServiceCenterUnmark, 1, HotelCol::Name);
    ASSERT_EQ(1u, questions.size());
    EXPECT_EQ(LoadAppText(IDS_SC_UNMARK_QUESTION), questions[0]);
    EXPECT_EQ(0, dialogs);

    agree = true;
    Hotels().Menu().RunCommand(CHotelGridMenu::CmdServiceCenterUnmark, 1, HotelCol::Name);
    EXPECT_EQ(1, dialogs);
    ASSERT_TRUE(RunLoopUntil([&] { return ServiceCenterJobs().size() == 1; }, 10s));
    EXPECT_EQ("removeALLSCOFFERS SC-Count:0", ServiceCenterJobs()[0]);

    SearchOffers(1);
    Offers().SetQuestionHandler([&](const CString& text) {
        questions.push_back(text);
        return true;
    });
    Offers().Model().SelectRows(1, 1, true);
    const std::unique_ptr<wxMenu> menu = Offers().CreateRowMenu(1, OfferCol::Operator);
    ASSERT_NE(nullptr, menu->FindItem(CGridView3::MenuServiceCenterUnmark));
    EXPECT_TRUE(menu->IsEnabled(CGridView3::MenuServiceCenterUnmark));
    Offers().RunRowMenuCommand(CGridView3::MenuServiceCenterUnmark, 1, OfferCol::Operator);
    EXPECT_EQ(2, dialogs);
    ASSERT_TRUE(RunLoopUntil([&] { return ServiceCenterJobs().size() == 2; }, 10s));
    EXPECT_EQ("removeALLSCOFFERS SC-Count:0", ServiceCenterJobs()[1]);
    EXPECT_EQ(3u, questions.size());
}

// The booked-out entries of the Extras menu switch the offers grid's status column and search
// its offers again with the new choice.
TEST_F(GridActions, TheBookedOutMenuReachesThePackageOffersGrid)
{
    m_app.MutableSwitches().m_dwFeatures |= Feature0::BookedOutFilters;
    SearchHotels();
    SearchOffers(1);
    ASSERT_FALSE(Offers().Model().IsColumnHidden(OfferCol::Status));

    struct Step
    {
        UINT command;
        bool statusShown;
        const char* showAll;  // what the next offers search carries; null: no such parameter
    };
    const Step steps[] = {
        {32804, false, nullptr},     // none of the booked-out offers
        {32803, true, "showall=2"},  // with booked-out flights
        {32805, true, "showall=3"},  // with booked-out hotels
        {32795, true, "showall=1"},  // all of them
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        const std::size_t mark = ServerLog().size();
        Menu(step.command);
        EXPECT_EQ(!step.statusShown, Offers().Model().IsColumnHidden(OfferCol::Status));
        const auto search = ServerLineAfter(mark, {"uc=of"});
        ASSERT_TRUE(search.has_value()) << "the offers were not searched again: " << ServerLog().substr(mark);
        if (step.showAll != nullptr)
            EXPECT_NE(std::string::npos, search->find(step.showAll)) << *search;
        else
            EXPECT_EQ(std::string::npos, search->find("showall=")) << *search;
        ASSERT_TRUE(RunLoopUntil([&] { return Offers().Model().GetRowCount() >= 2 && !IsRequestRunning(); }, 10s));
    }
    vel::test::Screenshot("grid-actions-booked-out");

    // Without the separate entries "alle Ausgebuchten" is a toggle of its own, and the grid
    // follows it too.
    m_app.MutableSwitches().m_dwFeatures &= ~Feature0::BookedOutFilters;
    const bool before = Offers().Model().IsColumnHidden(OfferCol::Status);
    Menu(32795);
    EXPECT_NE(before, Offers().Model().IsColumnHidden(OfferCol::Status));
    Menu(32795);
    EXPECT_EQ(before, Offers().Model().IsColumnHidden(OfferCol::Status));
}

// A hotel with its rating opens the rating tab with the server's rating page, and its
// suggestions replace the news; an offer row brings its selling points into the USP tab; a hotel
// without a rating closes the tab again.
TEST_F(GridActions, TheHotelsViewShowsTheRatingTheSuggestionsAndTheSellingPoints)
{
    m_app.MutableSwitches().m_dwFeatures |= kFeature0FullRating;
    SearchHotels();
    CGridView& view = HotelsView();
    ASSERT_NE(nullptr, view.GetTabBar()) << "the hotels view has no panel area";
    const CGridModel& hotels = Hotels().Model();
    ASSERT_FALSE(hotels.GetValue(1, HotelCol::RatingDetails).IsEmpty()) << "the fixture's hotel has no rating";
    const int first = std::wcstol(hotels.GetValue(1, HotelCol::Key).GetString(), nullptr, 10);
    const int second = std::wcstol(hotels.GetValue(2, HotelCol::Key).GetString(), nullptr, 10);
    // The login's suggestions for the first hotel: a hotel that is not listed, then the second.
    SHotelVorschlag suggestion;
    suggestion.id = first;
    suggestion.groups[0] = {99999, L"ABC", L"LC1", L"Haus+%26+Hof"};
    suggestion.groups[1] = {second, L"DEF", L"LC2", L"Zweites+Hotel"};
    m_app.MutableReferenceData().m_hotelSuggestions = {suggestion};

    SearchOffers(1);
    ASSERT_TRUE(RunLoopUntil([&] { return TabOf(IDS_INFO_TAB_RATING) == 2; }, 5s)) << "no rating tab";
    ASSERT_NE(nullptr, view.GetRatingView());
    EXPECT_NE(-1, view.GetRatingView()->GetUrl().Find(L"view=hotel_rating"));
    EXPECT_TRUE(
        PageLogHolds("hotel_rating", "HBewertung=" + WideToUtf8(hotels.GetValue(1, HotelCol::RatingDetails).Std())))
        << PageLog("hotel_rating");
    EXPECT_TRUE(PageLogHolds("hotel_rating", "ParamsVEQ=&IFF=" + std::to_string(first))) << PageLog("hotel_rating");
    EXPECT_TRUE(PageLogHolds("news", "nFound=1&hvIFF=99999|" + std::to_string(second) + "|0")) << PageLog("news");
    EXPECT_TRUE(PageLogHolds("news", "hvHotelName=Haus & Hof|Zweites Hotel|")) << PageLog("news");

    // An offer row: 800 ms later its selling points show in their own tab.
    Offers().SimulateClick(2, OfferCol::Operator);
    ASSERT_TRUE(RunLoopUntil([&] { return TabOf(IDS_INFO_TAB_USP) >= 0; }, 5s)) << "no selling-points tab";
    ASSERT_NE(nullptr, view.GetUspView());
    // The tab bar tells the view of the selection by a posted message.
    EXPECT_TRUE(RunLoopUntil([&] { return view.GetUspView()->IsShown(); }, 5s));
    EXPECT_TRUE(PageLogHolds("uspwidget", "KLVRTRANSFER got")) << PageLog("uspwidget");
    EXPECT_TRUE(PageLogHolds(
        "uspwidget", "Leistungen 3 " + WideToUtf8(Offers().Model().GetValue(2, OfferCol::OperatorSent).Std())))
        << PageLog("uspwidget");
    EXPECT_NE(std::string::npos, PageLog("uspwidget").find("\"HotelCode\""));
    // The web panel paints a moment after its page has run.
    vel::test::LetWebKitPaintForPicture(2s);
    vel::test::Screenshot("grid-actions-selling-points");

    // The next hotel has no rating: the tab goes, the news come back to the default page.
    Hotels().Model().MutableCell(2, HotelCol::RatingDetails)->value.Empty();
    const std::size_t newsBefore = PageLog("news").size();
    Hotels().SimulateClick(2, HotelCol::Name);
    ASSERT_TRUE(RunLoopUntil([&] { return TabOf(IDS_INFO_TAB_RATING) == -1; }, 5s)) << "the rating tab stayed";
    EXPECT_FALSE(m_app.Program().m_bRatingTabShown);
    EXPECT_EQ(-1, TabOf(IDS_INFO_TAB_USP)) << "a new hotel empties the selling points";
    ASSERT_TRUE(RunLoopUntil([&] { return PageLog("news").size() > newsBefore; }, 10s));
    EXPECT_EQ(std::string::npos, PageLog("news").substr(newsBefore).find("nFound=")) << "the default news came back";
}

}  // namespace
