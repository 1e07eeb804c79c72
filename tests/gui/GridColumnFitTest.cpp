// Prices, dates, durations and codes are read whole in the result grids: the regions, hotels and
// offers of the demo world fill the main window's grids at the README's window size and at
// 1200x800, in each of the five languages, and no cell outside the name, place, room and remark
// columns is cut (its text measured in its font against the room its cell leaves for text).
// The name columns are the ones that give up room when the window is narrow, and the main
// window's splitter gives each grid the room its other columns need.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <wx/splitter.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "grids/HotelColumns.h"
#include "grids/OfferColumns.h"
#include "grids/RegionColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/StdGrid.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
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

class GridColumnFit : public vel::test::LoggedInFrame, public ::testing::WithParamInterface<SFitCase>
{
protected:
    GridColumnFit()
        : LoggedInFrame({.needsXdotool = false, .pagesFromServer = false, .size = GetParam().size})
    { }

    void ArrangeAgent() override
    {
        LogInAtTheServer(vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency);
    }
    // The grids take their captions from the string tables when they are made.
    void ArrangeApplication() override { SetAppLanguage(GetParam().language); }

    CStdGrid& Grid(int kind) { return *m_frame->GetGrid(kind); }

    void SearchToTheOffers()
    {
        wxCommandEvent search(wxEVT_BUTTON, CGridView::IdRefresh);
        m_frame->Workspaces().GetGridView(GridKind::Regions, FALSE)->GetEventHandler()->ProcessEvent(search);
        ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Regions).Model().GetRowCount() > 0; }, 20s))
            << "the regions grid stays empty: " << ServerLog();
        Grid(GridKind::Regions).SimulateClick(1, RegionCol::ColRegion);
        ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Hotels).Model().GetRowCount() > 1; }, 20s)) << "no hotels";
        Grid(GridKind::Hotels).SimulateClick(1, HotelCol::Name);
        ASSERT_TRUE(
            RunLoopUntil([&] { return Grid(GridKind::Offers).Model().GetRowCount() >= 2 && !IsRequestRunning(); }, 20s))
            << "no offers";
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    }

    void ExpectPricesAndCaptionsInView()
    {
        const struct
        {
            int kind;
            const char* name;
            int price;
        } grids[] = {
            {GridKind::Regions, "regions", RegionCol::ColPrice},
            {GridKind::Hotels, "hotels", HotelCol::Price},
            {GridKind::Offers, "offers", OfferCol::Price},
        };
        const wxRect workspace = m_frame->GetCurrentWorkspace()->pSplitter->GetScreenRect();
        for (const auto& each : grids) {
            CStdGrid& grid = Grid(each.kind);
            const wxWindow* cells = grid.GetGridWindow();
            // Where the column lies before any scroll, against the cells' visible width.
            int right = 0;
            for (int col = 0; col <= each.price; ++col)
                right += grid.GetColSize(col);
            const std::string where = std::string(each.name) + " grid, " + GetParam().languageName + ", " +
                std::to_string(GetParam().size.x) + "x" + std::to_string(GetParam().size.y);
            EXPECT_GT(grid.GetColSize(each.price), 0) << where;
            EXPECT_LE(right, cells->GetClientSize().x) << where << ": the price needs a sideways scroll";
            // The caption ("Hotels - Spanien") and the buttons beside it are whole too.
            const CGridView* view = m_frame->GetGridView(each.kind, FALSE);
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
    ASSERT_NO_FATAL_FAILURE(SearchToTheOffers());
    const struct
    {
        int kind;
        const char* name;
        std::set<int> textColumns;
    } grids[] = {
        {GridKind::Regions, "regions", {RegionCol::ColRegion, RegionCol::ColDestination}},
        {GridKind::Hotels, "hotels", {HotelCol::Name, HotelCol::Place}},
        {GridKind::Offers, "offers", {OfferCol::Room, OfferCol::Board, OfferCol::Remarks}},
    };
    for (const auto& each : grids) {
        EXPECT_EQ(CutCells(each.kind, each.textColumns), "")
            << each.name << " grid, " << GetParam().languageName << ", " << GetParam().size.x << "x"
            << GetParam().size.y << ", grid " << Grid(each.kind).GetGridClientWidth() << " px wide";
    }
}

// The splitters give each grid the room its codes, dates and prices need: the price column lies
// inside the part of the grid the window shows, without a sideways scroll; the room left lets the
// captions and their buttons stand whole.
TEST_P(GridColumnFit, ThePriceColumnOfEachGridIsInViewWithoutASidewaysScroll)
{
    ASSERT_NO_FATAL_FAILURE(SearchToTheOffers());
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
    ASSERT_NO_FATAL_FAILURE(SearchToTheOffers());
    ExpectPricesAndCaptionsInView();
    m_frame->SaveSplitterPositions();
    EXPECT_EQ(CProfile::Instance().GetInt(L"DESIGN", L"MAINSPLITTER", -1), kDraggedSash);
}

std::string CaseName(const ::testing::TestParamInfo<SFitCase>& info)
{
    return std::string(info.param.languageName) + "_" + std::to_string(info.param.size.x) + "x" +
        std::to_string(info.param.size.y);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, GridColumnFit,
    ::testing::Values(SFitCase{AppLanguage::German, "de", {1600, 1000}},
        SFitCase{AppLanguage::German, "de", {1200, 800}}, SFitCase{AppLanguage::English, "en", {1600, 1000}},
        SFitCase{AppLanguage::English, "en", {1200, 800}}, SFitCase{AppLanguage::French, "fr", {1600, 1000}},
        SFitCase{AppLanguage::French, "fr", {1200, 800}}, SFitCase{AppLanguage::Dutch, "nl", {1600, 1000}},
        SFitCase{AppLanguage::Dutch, "nl", {1200, 800}}, SFitCase{AppLanguage::Polish, "pl", {1600, 1000}},
        SFitCase{AppLanguage::Polish, "pl", {1200, 800}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Languages, GridColumnFitAfterADrag,
    ::testing::Values(SFitCase{AppLanguage::German, "de", {1200, 800}},
        SFitCase{AppLanguage::English, "en", {1200, 800}}, SFitCase{AppLanguage::French, "fr", {1200, 800}},
        SFitCase{AppLanguage::Dutch, "nl", {1200, 800}}, SFitCase{AppLanguage::Polish, "pl", {1200, 800}}),
    CaseName);

}  // namespace
