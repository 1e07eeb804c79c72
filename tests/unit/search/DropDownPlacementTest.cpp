/*
 * Checks the size and position of a drop-down window below its input field. Place first sizes the
 * columns and the list from text widths and row count, then derives the window, one pixel larger
 * than the list, and sets it against the field and the screen. Input supplies one common set of
 * measures, and each test changes what it needs.
 */
#include "search/DropDownPlacement.h"

#include <gtest/gtest.h>

#include "search/SearchBarIds.h"

namespace {

SDropDownPlaceInput Input(int rows, int mode)
{
    SDropDownPlaceInput input;
    input.nameWidth = 100;
    input.detailWidth = 60;
    input.rowCount = rows;
    input.rowHeight = 18;
    input.anchor = {400, 200, 120, 24};
    input.screenWidth = 1280;
    input.mode = mode;
    return input;
}

TEST(DropDownPlacement, FifteenRowsShowWholeSixteenScroll)
{
    const SDropDownPlacement fifteen = CDropDownPlacement::Place(Input(15, BarId::NotifyDestAirports));
    EXPECT_FALSE(fifteen.verticalScrollBar);
    // Up to fifteen rows the list is as high as its rows plus 5; from sixteen on it stays at
    // fifteen rows, with 2 added instead.
    EXPECT_EQ(fifteen.listHeight, 15 * 18 + 5);
    // Name 100, detail 60 + 15 = 75, and a margin of 20 make 195. With a scroll bar the margin is
    // 40, which gives 215.
    EXPECT_EQ(fifteen.listWidth, 100 + 75 + 20);
    EXPECT_EQ(fifteen.columnWidths[0], 0);
    EXPECT_EQ(fifteen.columnWidths[1], 115);
    EXPECT_EQ(fifteen.columnWidths[2], 75);

    const SDropDownPlacement sixteen = CDropDownPlacement::Place(Input(16, BarId::NotifyDestAirports));
    EXPECT_TRUE(sixteen.verticalScrollBar);
    EXPECT_EQ(sixteen.listHeight, 15 * 18 + 2);
    EXPECT_EQ(sixteen.listWidth, 100 + 75 + 40);
    // The top is 200 + 24 - 1 = 223, so the window overlaps the lower edge of the field by one
    // pixel.
    EXPECT_EQ(sixteen.window, (SDropDownRect{400, 223, 216, 15 * 18 + 3}));
}

TEST(DropDownPlacement, NamesOpenRightAlignedAirportsLeftAlignedUnlessOffScreen)
{
    // Window width 196: list 195 + 1.
    const struct
    {
        const char* what;
        int mode;
        int anchorX;
        int anchorWidth;
        int screenWidth;
        int x;
        int width;
    } cases[] = {
        {"hotel names under the field's right edge", BarId::NotifyHotelName, 400, 120, 1280, 400 + 120 + 1 - 196, 196},
        {"places too", BarId::NotifyPlace, 400, 120, 1280, 325, 196},
        {"airports from the field's left edge", BarId::NotifyDestAirports, 400, 120, 1280, 400, 196},
        {"airports that would leave the screen", BarId::NotifyDestAirports, 1200, 60, 1280, 1200 + 60 + 1 - 196, 196},
        {"never left of the screen", BarId::NotifyHotelName, 10, 60, 1280, 0, 196},
        {"as wide as a wider field", BarId::NotifyTourOperators, 400, 300, 1280, 400, 301},
    };
    // Airports at x 1200 would end at 1396 on a screen 1280 wide, so they switch to right
    // alignment: 1200 + 60 + 1 - 196 = 1065. The hotel list at x 10 would start at -125 and is
    // held at 0.
    for (const auto& c : cases) {
        SDropDownPlaceInput input = Input(3, c.mode);
        input.anchor = {c.anchorX, 200, c.anchorWidth, 24};
        input.screenWidth = c.screenWidth;
        const SDropDownPlacement placement = CDropDownPlacement::Place(input);
        EXPECT_EQ(placement.window.x, c.x) << c.what;
        EXPECT_EQ(placement.window.width, c.width) << c.what;
        EXPECT_EQ(placement.window.y, 223) << c.what;
    }
}

TEST(DropDownPlacement, AListWithoutDetailsAddsNoDetailMargin)
{
    SDropDownPlaceInput input = Input(2, BarId::NotifyHotelName);
    // Zero detail width also drops the extra 15, so the list is 100 + 20 = 120 wide.
    input.detailWidth = 0;
    input.anchor.width = 10;
    const SDropDownPlacement placement = CDropDownPlacement::Place(input);
    EXPECT_EQ(placement.columnWidths[2], 0);
    EXPECT_EQ(placement.listWidth, 120);
    EXPECT_EQ(placement.listHeight, 2 * 18 + 5);
}

}  // namespace
