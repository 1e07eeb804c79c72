// Where a balloon goes relative to its point, on one monitor and on several, and the outline
// its window is cut to.
#include "shell/BalloonGeometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/FixedMonitorLayout.h"

namespace {

using G = CBalloonGeometry;

// One placement: the monitors, the point to aim at, and what Place should give. The top left
// corner is that of the whole window, pointer included, in the same coordinates as the point.
struct SPlacementCase
{
    const char* name;
    std::vector<SMonitor> monitors;
    POINT point;
    int flags;
    POINT topLeft;
    int marginTop;
    int marginBottom;
};

TEST(BalloonPlacement, GoesAboveOrBelowAndLeftOrRightOfThePointWithinTheNearestWorkArea)
{
    // The work area starts 30 pixels below the monitor's top, so the limit for going above is 30 +
    // 136 = 166: a point at y 166 goes below, one at 167 above. Sideways the left corner stays
    // while x + 200 is less than the work area's right edge: 1719 gives 1919 and stays, 1720 gives
    // 1920 and switches to the right corner.
    const SMonitor wide{{0, 0, 1920, 1080}, {0, 30, 1920, 1050}};
    // Left of the primary monitor, smaller, with negative coordinates.
    const SMonitor left{{-1280, -200, 0, 824}, {-1280, -200, 0, 800}};
    const SMonitor small{{1920, 300, 2944, 1068}, {1920, 300, 2944, 1068}};
    // Balloon 200 x 100: above needs the point more than 136 pixels below the work area's top.
    const std::vector<SPlacementCase> cases = {
        {"room above and to the right", {wide}, {500, 500}, G::PointerLowerLeft, {482, 364}, 9, 27},
        {"just too near the top goes below", {wide}, {500, 166}, G::PointerTopLeft, {482, 166}, 27, 9},
        {"one pixel lower goes above", {wide}, {500, 167}, G::PointerLowerLeft, {482, 31}, 9, 27},
        {"near the right edge points from the right corner", {wide}, {1720, 500}, G::PointerLowerRight, {1520, 364}, 9,
            27},
        {"one pixel further left keeps the left corner", {wide}, {1719, 500}, G::PointerLowerLeft, {1701, 364}, 9, 27},
        {"top right corner", {wide}, {1900, 40}, G::PointerTopRight, {1700, 40}, 27, 9},
        {"second monitor at negative coordinates, near its top", {wide, left}, {-600, -100}, G::PointerTopLeft,
            {-618, -100}, 27, 9},
        {"second monitor, near its right edge", {wide, left}, {-150, 400}, G::PointerLowerRight, {-350, 264}, 9, 27},
        {"smaller monitor right of the primary, lower down: its own top and right edge count", {wide, small},
            {2700, 400}, G::PointerTopLeft, {2682, 400}, 27, 9},
    };
    for (const SPlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFixedMonitorLayout layout(c.monitors);
        G geometry;
        geometry.SetSize(200, 100);
        // The window starts 18 pixels left of the point, or 200 left of it when the pointer is on
        // the right (218 - 18). Above the point it starts its full height higher, 500 - 136 = 364;
        // below, its top is the point's own y.
        const POINT topLeft = geometry.Place(c.point, layout.NearestToPoint(c.point).workArea);
        EXPECT_EQ(geometry.PointerFlags(), c.flags);
        EXPECT_EQ(topLeft.x, c.topLeft.x);
        EXPECT_EQ(topLeft.y, c.topLeft.y);
        EXPECT_EQ(geometry.Margins().left, 9);
        EXPECT_EQ(geometry.Margins().right, 9);
        // The side with the pointer has 27 pixels, 18 more than the plain margin of 9. Top and
        // bottom swap with the placement, so their sum and the window's height (100 + 36) stay the
        // same.
        EXPECT_EQ(geometry.Margins().top, c.marginTop);
        EXPECT_EQ(geometry.Margins().bottom, c.marginBottom);
        EXPECT_EQ(geometry.WindowSize().cx, 218);
        EXPECT_EQ(geometry.WindowSize().cy, 136);
    }
}

TEST(BalloonPlacement, ThePointerTipTouchesThePointInEveryCorner)
{
    const RECT work{0, 0, 1000, 800};
    // The window is 138 x 96 here, so x 950 is too near the right edge and y 20 too near the top.
    // The four points therefore give the four pointer corners.
    for (const POINT point : {POINT{300, 400}, POINT{950, 400}, POINT{300, 20}, POINT{950, 20}}) {
        G geometry;
        geometry.SetSize(120, 60);
        const POINT topLeft = geometry.Place(point, work);
        // The tip is the pointer's outline point that lies farthest from the body.
        const POINT tip = geometry.PointerOutline()[1];
        // The outline is relative to the window, so the window's corner is added before comparing
        // with the point.
        const LONG tipX = topLeft.x + tip.x;
        const LONG tipY = topLeft.y + tip.y;
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        // One pixel is allowed because the outline runs on the window's last row: an 86 pixel high
        // window above y 500 starts at 414, and its tip at row 85 lies at 499.
        EXPECT_NEAR(tipX, point.x, 1);
        EXPECT_NEAR(tipY, point.y, 1);
    }
}

TEST(BalloonOutline, RegionAndPaintedOutlineFollowThePointer)
{
    G geometry;
    // Size, pointer corner and outline have usable defaults before any SetSize or Place.
    EXPECT_EQ(geometry.Width(), 234);
    EXPECT_EQ(geometry.Height(), 123);
    EXPECT_EQ(geometry.PointerFlags(), G::PointerLowerLeft);
    EXPECT_EQ(geometry.PointerOutline()[0].x, 18);
    EXPECT_EQ(geometry.PointerOutline()[0].y, 140);
    EXPECT_EQ(geometry.PointerOutline()[2].y, 159);

    // The window becomes 118 x 86. The pointer takes the upper 18 rows, so the body starts at row
    // 18.
    geometry.SetSize(100, 50);
    geometry.Place({500, 10}, {0, 0, 1000, 800});  // below, left corner
    ASSERT_EQ(geometry.PointerFlags(), G::PointerTopLeft);
    const RECT body = geometry.BodyRect();
    EXPECT_EQ(body.top, 18);
    // The body's right and bottom lie one past the window's 118 x 86, while the painted frame ends
    // at 86.
    EXPECT_EQ(body.right, 119);
    EXPECT_EQ(body.bottom, 87);
    const auto region = geometry.PointerRegion();
    EXPECT_EQ(region[0].x, 37);
    // The region's tip lies one pixel outside the window, here above row 0 and in the placement
    // below at row 86, where the painted tip is at 85.
    EXPECT_EQ(region[1].y, -1);
    EXPECT_EQ(geometry.FrameRect().bottom, 86);

    // Placing the same object again replaces the earlier corner and outline. The pointer now takes
    // the lower 18 rows, so the frame ends at 86 - 18 = 68 and the pointer's base lies on its last
    // row, 67.
    geometry.Place({990, 500}, {0, 0, 1000, 800});  // above, right corner
    ASSERT_EQ(geometry.PointerFlags(), G::PointerLowerRight);
    EXPECT_EQ(geometry.BodyRect().top, 0);
    EXPECT_EQ(geometry.FrameRect().bottom, 68);
    const auto outline = geometry.PointerOutline();
    EXPECT_EQ(outline[0].x, 99);
    EXPECT_EQ(outline[0].y, 67);
    EXPECT_EQ(outline[1].y, 85);
    EXPECT_EQ(outline[2].x, 81);
    EXPECT_EQ(geometry.PointerRegion()[1].y, 86);
}

TEST(BalloonDefaultLayout, TakesTheContentSizeOnlyTheFirstTime)
{
    G geometry;
    // Replaces the default size of 234 x 123, since nothing has laid the balloon out yet.
    geometry.ApplyDefaultLayout({300, 80});
    EXPECT_EQ(geometry.Width(), 300);
    EXPECT_EQ(geometry.Height(), 80);
    EXPECT_EQ(geometry.Margins().bottom, 27);
    geometry.ApplyDefaultLayout({50, 50});
    EXPECT_EQ(geometry.Width(), 300) << "a later layout keeps the size";
    EXPECT_EQ(geometry.Height(), 80);
}

}  // namespace
