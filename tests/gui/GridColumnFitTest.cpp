// Prices, dates, durations and codes are read whole in the result grids: the regions, hotels and
// offers of the demo world fill the main window's grids at the README's window size and at
// 1200x800, in each of the five languages, and no cell outside the name, place, room and remark
// columns is cut (its text measured in its font against the room its cell leaves for text).
// The name columns are the ones that give up room when the window is narrow.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>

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

    void SearchToTheOffers()
    {
        ASSERT_NO_FATAL_FAILURE(SearchOffers());
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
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

}  // namespace
