// Prices, dates, durations and codes are read whole in the result grids: the demo world fills the
// main window's grids of each layout (regions, hotels and offers; the charter flights' regions
// and offers; the one-way outbound and return flights) at 1600x1000 and 1200x800, in each of the
// five languages, and no cell outside the name, place, room and remark columns is cut (its text
// measured in its font against the room its cell leaves for text). The name columns are the ones
// that give up room when the window is narrow, and the main window's splitter gives each grid
// the room its other columns need.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <wx/splitter.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "grids/HotelColumns.h"
#include "grids/OfferColumns.h"
#include "grids/OneWayAnswer.h"
#include "grids/RegionColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/StdGrid.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

struct SFitCase
{
    AppLanguage language;
    const char* languageName;
    wxSize size;
};

// A grid of a layout as the checks see it: the kind the frame finds it by, its text columns
// (they give up room first, so their cells may be cut) and its price column.
struct SCheckedGrid
{
    int kind;
    const char* name;
    std::set<int> textColumns;
    int price;
};

// The way through the demo world that fills the grids of one layout of the main window.
enum class ERoad
{
    Package,
    Charter,
    OneWay
};

struct SRoad
{
    ERoad road;
    const char* name;
    std::vector<SCheckedGrid> grids;
};

const SRoad kPackage{ERoad::Package, "package",
    {{GridKind::Regions, "regions", {RegionCol::ColRegion, RegionCol::ColDestination}, RegionCol::ColPrice},
        {GridKind::Hotels, "hotels", {HotelCol::Name, HotelCol::Place}, HotelCol::Price},
        {GridKind::Offers, "offers", {OfferCol::Room, OfferCol::Remarks}, OfferCol::Price}}};
// The charter layout shows the regions on the left, the flight offers on the right.
const SRoad kCharter{ERoad::Charter, "charter",
    {{GridKind::Regions, "flight regions", {RegionCol::ColRegion, RegionCol::ColDestination}, RegionCol::ColPrice},
        {GridKind::Hotels, "flight offers", {OfferCol::Room, OfferCol::Remarks}, OfferCol::Price}}};
// The flight grids name no text column: every cell is a code, a date, a time or a price.
const SRoad kOneWay{ERoad::OneWay, "oneway",
    {{GridKind::OutboundFlights, "outbound flights", {}, OneWayCol::Price},
        {GridKind::ReturnFlights, "return flights", {}, OneWayCol::Price}}};

class GridColumnFit : public vel::test::LoggedInFrame,
                      public ::testing::WithParamInterface<std::tuple<SFitCase, SRoad>>
{
protected:
    explicit GridColumnFit(bool byTheAgentsInput = false)
        : LoggedInFrame({.needsXdotool = byTheAgentsInput, .pagesFromServer = false, .size = Case().size})
    { }

    static const SFitCase& Case() { return std::get<0>(GetParam()); }
    static const SRoad& Road() { return std::get<1>(GetParam()); }

    void ArrangeAgent() override
    {
        LogInAtTheServer(vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency);
    }
    // The grids take their captions from the string tables when they are made.
    void ArrangeApplication() override { SetAppLanguage(Case().language); }

    std::string Where(const char* grid) const
    {
        return std::string(grid) + " grid, " + Case().languageName + ", " + std::to_string(Case().size.x) + "x" +
            std::to_string(Case().size.y);
    }

    void FillTheGrids()
    {
        switch (Road().road) {
        case ERoad::Package:
            return SearchToTheOffers();
        case ERoad::Charter:
            return SearchTheCharterFlights();
        case ERoad::OneWay:
            return SearchOneWayFlights();
        }
    }

    void SearchTheRegions()
    {
        wxCommandEvent search(wxEVT_BUTTON, CGridView::IdRefresh);
        m_frame->Workspaces().GetGridView(GridKind::Regions, FALSE)->GetEventHandler()->ProcessEvent(search);
        ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Regions).Model().GetRowCount() > 0; }, 20s))
            << "the regions grid stays empty: " << ServerLog();
    }

    void SearchToTheOffers()
    {
        ASSERT_NO_FATAL_FAILURE(SearchOffers());
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    }

    // The charter travel type: the flight-only bar, the regions beside the flight offers.
    void SwitchToCharter()
    {
        m_frame->Bars().GetCurrentBar()->ClickRadio(BarId::RadioCharter);
        ASSERT_TRUE(RunLoopUntil(
            [&] {
                return m_frame->Bars().GetCurrentBar() == m_frame->Bars().GetFlightBar() &&
                    dynamic_cast<CGridView3*>(m_frame->GetGrid(GridKind::Hotels)) != nullptr;
            },
            10s))
            << "no charter layout";
        // The new bar clicks its own travel type once the switch is through, which lays the
        // workspace out again with new grids.
        ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    }

    void SearchTheCharterFlights()
    {
        ASSERT_NO_FATAL_FAILURE(SwitchToCharter());
        ASSERT_NO_FATAL_FAILURE(SearchTheRegions());
        Grid(GridKind::Regions).SimulateClick(1, RegionCol::ColRegion);
        ASSERT_TRUE(
            RunLoopUntil([&] { return Grid(GridKind::Hotels).Model().GetRowCount() >= 2 && !IsRequestRunning(); }, 20s))
            << "no flight offers";
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    }

    // Each leg asked of the server as the one-way tab asks it.
    void SearchOneWayFlights()
    {
        ASSERT_NO_FATAL_FAILURE(SwitchToCharter());
        m_frame->Bars().GetFlightBar()->ClickRadio(BarId::RadioFlightOneWay);
        ASSERT_TRUE(RunLoopUntil(
            [&] {
                return m_frame->GetGrid(GridKind::OutboundFlights) != nullptr &&
                    m_frame->GetGrid(GridKind::ReturnFlights) != nullptr;
            },
            10s))
            << "no one-way grids";
        ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const struct
        {
            int kind;
            const wchar_t* route;
        } legs[] = {
            {GridKind::OutboundFlights, L"&abflughafen=FRA;100&DLCRegion=PMI&personen=25;25;"},
            {GridKind::ReturnFlights, L"&abflughafen=PMI;100&DLCRegion=FRA&personen=25;25;"},
        };
        for (const auto& leg : legs) {
            Grid(leg.kind).SetData(L"", leg.route);
            ASSERT_TRUE(
                RunLoopUntil([&] { return Grid(leg.kind).Model().GetRowCount() >= 2 && !IsRequestRunning(); }, 20s))
                << "no flights in grid " << leg.kind << ": " << ServerLog();
        }
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    }

    void ExpectPricesAndCaptionsInView()
    {
        const wxRect workspace = m_frame->GetCurrentWorkspace()->pSplitter->GetScreenRect();
        for (const SCheckedGrid& each : Road().grids) {
            CStdGrid& grid = Grid(each.kind);
            const wxWindow* cells = grid.GetGridWindow();
            // Where the column lies before any scroll, against the cells' visible width.
            int right = 0;
            for (int col = 0; col <= each.price; ++col)
                right += grid.GetColSize(col);
            const std::string where = Where(each.name);
            EXPECT_GT(grid.GetColSize(each.price), 0) << where;
            EXPECT_LE(right, cells->GetClientSize().x) << where << ": the price needs a sideways scroll";
            // The caption ("Hotels - Spanien") and the buttons beside it are whole too.
            const CGridView* view = m_frame->Workspaces().GetGridView(each.kind, FALSE);
            EXPECT_LE(view->HeaderWidth(), view->GetClientSize().x) << where << ": the caption runs under the buttons";
            // And the grid's cells lie inside the workspace the window shows.
            const wxRect shown = cells->GetScreenRect();
            EXPECT_TRUE(workspace.Contains(shown)) << where << ": cells at " << shown.x << "+" << shown.width
                                                   << ", workspace at " << workspace.x << "+" << workspace.width;
        }
    }

    // The cells of the shown columns other than `textColumns` whose text does not fit, as
    // "row/column: text" lines.
    std::string CutCells(int kind, const std::set<int>& textColumns)
    {
        CStdGrid& grid = Grid(kind);
        const CGridModel& model = grid.Model();
        std::ostringstream cut;
        for (int col = 1; col <= model.GetColCount(); ++col) {
            if (textColumns.count(col) != 0 || grid.GetColWidthPixels(col) == 0)
                continue;
            for (int row = 0; row <= model.GetRowCount(); ++row) {
                const CString text = grid.GetCutOffText(row, col);
                if (!text.IsEmpty())
                    cut << row << "/" << col << " (" << grid.GetColWidthPixels(col)
                        << " px): " << WideToUtf8(text.Std()) << "\n";
            }
        }
        return cut.str();
    }
};

TEST_P(GridColumnFit, NoPriceDateOrCodeIsCutInTheResultGrids)
{
    ASSERT_NO_FATAL_FAILURE(FillTheGrids());
    for (const SCheckedGrid& each : Road().grids) {
        EXPECT_EQ(CutCells(each.kind, each.textColumns), "")
            << Where(each.name) << ", grid " << Grid(each.kind).GetGridClientWidth() << " px wide";
    }
}

// The splitters give each grid the room its codes, dates and prices need: the price column lies
// inside the part of the grid the window shows, without a sideways scroll; the room left lets the
// captions and their buttons stand whole.
TEST_P(GridColumnFit, ThePriceColumnOfEachGridIsInViewWithoutASidewaysScroll)
{
    ASSERT_NO_FATAL_FAILURE(FillTheGrids());
    ExpectPricesAndCaptionsInView();
}

// The agent dragged the sash far to the right on a wide screen: a narrower window keeps the
// hotels their room, and the drag stays what is kept for the next start.
class GridColumnFitAfterADrag : public GridColumnFit
{
protected:
    static constexpr int kDraggedSash = 1000;
    void ArrangeApplication() override
    {
        GridColumnFit::ArrangeApplication();
        CProfile::Instance().WriteInt(L"DESIGN", L"MAINSPLITTER", kDraggedSash);
    }
};

TEST_P(GridColumnFitAfterADrag, TheHotelsKeepTheirRoomAndTheDragIsKept)
{
    ASSERT_NO_FATAL_FAILURE(FillTheGrids());
    ExpectPricesAndCaptionsInView();
    m_frame->Workspaces().SaveSplitterPositions();
    EXPECT_EQ(CProfile::Instance().GetInt(L"DESIGN", L"MAINSPLITTER", -1), kDraggedSash);
}

// The same search as the agent makes it, with the pointer and the keys: nothing the window shows
// of the grids' prices, dates and codes is cut either.
class GridColumnFitByInput : public GridColumnFit
{
protected:
    GridColumnFitByInput()
        : GridColumnFit(true)
    { }
};

TEST_P(GridColumnFitByInput, TheAgentsOwnSearchShowsNoPriceDateOrCodeCut)
{
    ASSERT_NO_FATAL_FAILURE(SearchOffersByInput());
    ASSERT_TRUE(RunLoopUntil([&] { return !IsRequestRunning(); }, kSearchWait));
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    for (const SCheckedGrid& each : Road().grids) {
        EXPECT_EQ(CutCells(each.kind, each.textColumns), "")
            << Where(each.name) << ", grid " << Grid(each.kind).GetGridClientWidth() << " px wide";
    }
    ExpectPricesAndCaptionsInView();
    vel::test::Screenshot("grid-column-fit-by-input-" + std::to_string(Case().size.x));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<SFitCase, SRoad>>& info)
{
    const SFitCase& fit = std::get<0>(info.param);
    return std::string(std::get<1>(info.param).name) + "_" + fit.languageName + "_" + std::to_string(fit.size.x) +
        "x" + std::to_string(fit.size.y);
}

const SFitCase kLanguagesAndSizes[] = {
    {AppLanguage::German, "de", {1600, 1000}},
    {AppLanguage::German, "de", {1200, 800}},
    {AppLanguage::English, "en", {1600, 1000}},
    {AppLanguage::English, "en", {1200, 800}},
    {AppLanguage::French, "fr", {1600, 1000}},
    {AppLanguage::French, "fr", {1200, 800}},
    {AppLanguage::Dutch, "nl", {1600, 1000}},
    {AppLanguage::Dutch, "nl", {1200, 800}},
    {AppLanguage::Polish, "pl", {1600, 1000}},
    {AppLanguage::Polish, "pl", {1200, 800}},
};

const SFitCase kLanguagesAtTheSmallSize[] = {
    {AppLanguage::German, "de", {1200, 800}},
    {AppLanguage::English, "en", {1200, 800}},
    {AppLanguage::French, "fr", {1200, 800}},
    {AppLanguage::Dutch, "nl", {1200, 800}},
    {AppLanguage::Polish, "pl", {1200, 800}},
};

INSTANTIATE_TEST_SUITE_P(LayoutsLanguagesAndSizes, GridColumnFit,
    ::testing::Combine(::testing::ValuesIn(kLanguagesAndSizes), ::testing::Values(kPackage, kCharter, kOneWay)),
    CaseName);

const SFitCase kGermanAtBothSizes[] = {
    {AppLanguage::German, "de", {1600, 1000}},
    {AppLanguage::German, "de", {1200, 800}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, GridColumnFitByInput,
    ::testing::Combine(::testing::ValuesIn(kGermanAtBothSizes), ::testing::Values(kPackage)), CaseName);

INSTANTIATE_TEST_SUITE_P(Languages, GridColumnFitAfterADrag,
    ::testing::Combine(::testing::ValuesIn(kLanguagesAtTheSmallSize), ::testing::Values(kPackage)), CaseName);

}  // namespace
