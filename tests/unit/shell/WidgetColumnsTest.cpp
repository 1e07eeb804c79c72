// Where the widgets of a widget workspace go: column geometry, the order of wide widgets,
// stacking, the shared height of stretching widgets and the folding side bar.
#include "shell/WidgetColumns.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/WidgetFlags.h"

namespace {

using namespace WidgetFlag;

// Drives CWidgetColumns as a widget workspace would: add widgets, lay them out once with
// LayOutCreated or Resize, then change flags and ask for a new layout. Add returns the index of
// the widget's entry in Boxes, which holds its flags and rectangle. Changing a flag there moves
// nothing by itself; RelayoutWidget or SetSideBarCollapsed has to follow. The expected numbers
// come from gaps of 10 pixels and a side bar 360 wide when open and 28 when folded.
constexpr DWORD kResizeSideBar = CWidgetColumns::ResizeChilds | CWidgetColumns::SideBar;

TEST(WidgetColumns, GeometryWithAndWithoutSideBar)
{
    struct Case
    {
        DWORD frameFlags;
        int width;
        int columnWidth;
        int rightX;
    };
    // Without a side bar a column is (1000-30)/2 = 485 wide, and the right one starts at
    // 1000-485-10 = 505. An odd width loses its spare pixel in the division, so only the right
    // column's x moves, to 506. With the bar, the left column gets 1000-360-30 = 610. A width of 0
    // is not clamped and yields -15.
    for (const Case& c : {Case{0, 1000, 485, 505}, Case{0, 1001, 485, 506},
             Case{CWidgetColumns::SideBar, 1000, 610, 630}, Case{0, 0, -15, 5}}) {
        CWidgetColumns columns(c.frameFlags, L"maske");
        columns.SetClientSize(c.width, 600);
        EXPECT_EQ(c.columnWidth, columns.ColumnWidth()) << c.width;
        EXPECT_EQ(c.rightX, columns.RightX()) << c.width;
    }
}

TEST(WidgetColumns, WideWidgetsComeFirstInBothColumnsInDocumentOrder)
{
    CWidgetColumns columns(0, L"maske");
    columns.SetClientSize(1000, 600);
    const int left = columns.Add(Left | Browser, 1, 100);
    // The position flag does not confine a wide widget: this one is marked Left and the later one
    // Right, yet both lead both columns.
    const int wide1 = columns.Add(Left | FareWizard | Browser | FareWizardAdds, 2, 100);
    const int right = columns.Add(Right | Grid, 3, 100);
    const int wide2 = columns.Add(Right | Wide, 4, 100);
    EXPECT_EQ((std::vector<int>{wide1, wide2, left}), columns.LeftColumn());
    EXPECT_EQ((std::vector<int>{wide1, wide2, right}), columns.RightColumn());
    // The initial rectangle: top 10 + control number, x by the column.
    EXPECT_EQ(11, columns.Boxes()[left].y);
    EXPECT_EQ(10, columns.Boxes()[left].x);
    EXPECT_EQ(505, columns.Boxes()[right].x);
    EXPECT_EQ(485, columns.Boxes()[right].width);
}

TEST(WidgetColumns, StackingSkipsHiddenWidgetsAndMarksTheColumn)
{
    CWidgetColumns columns(0, L"customer");
    columns.SetClientSize(1000, 600);
    const int a = columns.Add(Left, 1, 100);
    const int hidden = columns.Add(Left | Hidden, 2, 80);
    const int b = columns.Add(Left, 3, 50);
    const int r = columns.Add(Right, 4, 70);
    columns.LayOutCreated();
    EXPECT_EQ(10, columns.Boxes()[a].y);  // "customer" frames start 10 pixels down
    // 10 to start, 100 for the first widget and a gap of 10; the hidden widget takes neither
    // height nor gap.
    EXPECT_EQ(120, columns.Boxes()[b].y);
    EXPECT_EQ(12, columns.Boxes()[hidden].y);  // untouched: 10 + its control number
    EXPECT_EQ(10, columns.Boxes()[r].y);
    EXPECT_EQ(CWidgetColumns::LeftHoldsHidden,
        columns.FrameFlags() & (CWidgetColumns::LeftHoldsHidden | CWidgetColumns::RightHoldsHidden));

    // Closing the right widget marks the right column; showing the left one again clears its mark.
    columns.Boxes()[r].flags |= Hidden;
    // The mark is worked out for the column of the widget passed in, so each changed widget needs
    // its own call.
    columns.RelayoutWidget(r);
    columns.Boxes()[hidden].flags &= ~Hidden;
    columns.RelayoutWidget(hidden);
    EXPECT_EQ(CWidgetColumns::RightHoldsHidden,
        columns.FrameFlags() & (CWidgetColumns::LeftHoldsHidden | CWidgetColumns::RightHoldsHidden));
    EXPECT_EQ(120, columns.Boxes()[hidden].y);
    // The widget shown again takes 80 and a gap, which pushes this one from 120 to 210.
    EXPECT_EQ(210, columns.Boxes()[b].y);
}

TEST(WidgetColumns, StretchingWidgetsShareTheFreeHeight)
{
    CWidgetColumns columns(CWidgetColumns::ResizeChilds, L"maske");
    const int s1 = columns.Add(Left | Stretch, 1, 10);
    const int fixed = columns.Add(Left, 2, 100);
    const int s2 = columns.Add(Left | Stretch, 3, 10);
    const int collapsed = columns.Add(Left | Stretch | Collapsed, 4, 28);
    columns.LayOutCreated();
    EXPECT_EQ(10, columns.Boxes()[s1].height);  // resizeChilds waits for the first size
    // Heights are shared out only once a size is known. Both stretching widgets started at 10 and
    // end equal, whatever height they were added with.
    columns.Resize(1000, 600);
    // (600 - 2 * 10 - (100 + 10) - (28 + 10)) / 2: the folded one keeps its strip.
    EXPECT_EQ(216, columns.Boxes()[s1].height);
    EXPECT_EQ(216, columns.Boxes()[s2].height);
    EXPECT_EQ(100, columns.Boxes()[fixed].height);
    // A maske frame starts at 0. The positions add up to the full height: 0+216+10, 226+100+10,
    // 336+216+10, and 562+28+10 = 600.
    EXPECT_EQ(0, columns.Boxes()[s1].y);
    EXPECT_EQ(226, columns.Boxes()[fixed].y);
    EXPECT_EQ(336, columns.Boxes()[s2].y);
    EXPECT_EQ(562, columns.Boxes()[collapsed].y);
    EXPECT_EQ(485, columns.Boxes()[s1].width);
}

TEST(WidgetColumns, TheBookingMaskSideBarFoldsAndOpensAgain)
{
    CWidgetColumns columns(kResizeSideBar, L"maske");
    columns.SetClientSize(1200, 700);
    const int mask = columns.Add(Left | WebMask | MaskAdds, 1, 150);
    const int notepad = columns.Add(Right | InSideBar | Browser | Collapsed | SideBarBrowserAdds, 2, 150);
    columns.Resize(1200, 700);
    EXPECT_EQ(690, columns.Boxes()[mask].height);
    // The page is marked Collapsed, but the bar stays 360 wide until SetSideBarCollapsed is
    // called.
    EXPECT_EQ(1200 - 360 - 30, columns.Boxes()[mask].width);
    EXPECT_EQ(690, columns.Boxes()[notepad].height);  // a folded side-bar page fills the bar's height

    // This call sets the bar's width to 28. The mask gains the 332 pixels the bar gives up, and
    // the page moves right with the bar's new left edge.
    columns.SetSideBarCollapsed(true, notepad);
    columns.RelayoutWidget(notepad);
    EXPECT_EQ(28, columns.SideBarWidth());
    EXPECT_EQ(1200 - 28 - 30, columns.Boxes()[mask].width);
    EXPECT_EQ(1200 - 28 - 10, columns.Boxes()[notepad].x);
    EXPECT_EQ(28, columns.Boxes()[notepad].width);

    // The page's flag is changed before the bar each time, so both agree when the layout is
    // computed.
    columns.Boxes()[notepad].flags &= ~Collapsed;
    columns.SetSideBarCollapsed(false, notepad);
    columns.RelayoutWidget(notepad);
    // Folded and opened once more with no relayout between: the sizes must come back exactly, not
    // drift with each round.
    columns.Boxes()[notepad].flags |= Collapsed;
    columns.SetSideBarCollapsed(true, notepad);
    columns.Boxes()[notepad].flags &= ~Collapsed;
    columns.SetSideBarCollapsed(false, notepad);
    columns.RelayoutWidget(notepad);
    EXPECT_EQ(360, columns.SideBarWidth());
    EXPECT_EQ(360, columns.Boxes()[notepad].width);
    EXPECT_EQ(1200 - 360 - 10, columns.Boxes()[notepad].x);
    EXPECT_EQ(690, columns.Boxes()[notepad].height);
    EXPECT_EQ(1200 - 360 - 30, columns.Boxes()[mask].width);
}

TEST(WidgetColumns, WideWidgetsSpanBothColumnsAndPushBothDown)
{
    CWidgetColumns columns(0, L"maske");
    columns.SetClientSize(1000, 600);
    const int wide = columns.Add(Left | FareWizard | Browser | FareWizardAdds, 1, 200);
    const int left = columns.Add(Left, 2, 50);
    const int right = columns.Add(Right, 3, 50);
    columns.LayOutCreated();
    columns.Resize(1000, 600);
    EXPECT_EQ(10, columns.Boxes()[wide].x);
    // From x 10 to the end of the right column at 505+485 = 990, so 980 wide.
    EXPECT_EQ(505 + 485 - 10, columns.Boxes()[wide].width);
    // Both columns start below the wide widget, 200 high plus a gap of 10, although it was added
    // as Left.
    EXPECT_EQ(210, columns.Boxes()[left].y);
    EXPECT_EQ(210, columns.Boxes()[right].y);
}

TEST(WidgetColumns, WithASideBarAWideWidgetTakesTheSideBarsPlace)
{
    // A wide widget sits in both columns; the right column's placement comes last, and a side bar
    // gives all of its widgets its x and width. Without a side bar the same widget spans both.
    struct Case
    {
        DWORD frameFlags;
        int x;
        int width;
    };
    for (const Case& c : {Case{CWidgetColumns::SideBar, 1000 - 360 - 10, 360}, Case{0, 10, 505 + 485 - 10}}) {
        CWidgetColumns columns(c.frameFlags, L"maske");
        columns.SetClientSize(1000, 600);
        const int wide = columns.Add(Left | FareWizard | Browser | FareWizardAdds, 1, 200);
        const int left = columns.Add(Left, 2, 50);
        columns.LayOutCreated();
        columns.Resize(1000, 600);
        EXPECT_EQ(c.x, columns.Boxes()[wide].x) << c.frameFlags;
        EXPECT_EQ(c.width, columns.Boxes()[wide].width) << c.frameFlags;
        // The left column keeps its own width in both cases, 610 with the bar and 485 without.
        EXPECT_EQ(columns.ColumnWidth(), columns.Boxes()[left].width) << c.frameFlags;
        // Folding the side bar narrows the wide widget with it.
        if (c.frameFlags & CWidgetColumns::SideBar) {
            // No RelayoutWidget follows: SetSideBarCollapsed alone must already place the bar's
            // widgets anew.
            columns.SetSideBarCollapsed(true, wide);
            EXPECT_EQ(28, columns.Boxes()[wide].width);
            EXPECT_EQ(1000 - 28 - 10, columns.Boxes()[wide].x);
        }
    }
}

}  // namespace
