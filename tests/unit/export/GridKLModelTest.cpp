// The mask grid's own behaviour: layout, keys, the service rows' menu and paging.

#include <gtest/gtest.h>

#include "export/GridKLModel.h"
#include "export/MaskLayout.h"

namespace {

// Drives the mask grid without a window: layout to a client size, tab and arrow movement, the row
// menu of the service rows, paging codes and font heights. The fixture has CMaskLayout build the
// fields and then lays them out once at 1200 by 900, which also sets the current field, so its
// tests start from a placed mask. The last two tests need no mask and use a bare grid or a static
// call.
class GridKLModelMask : public ::testing::Test
{
protected:
    GridKLModelMask()
    {
        CMaskLayout::BuildMask(grid);
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor. The fields must be built before this call, which places them.
        EXPECT_TRUE(grid.Layout(1200, 900));
    }

    // Index 4 is the text field the row menu test follows; index 3 beside it receives "KV". at()
    // throws if a row has fewer fields.
    CKLField& Service(int row) { return *grid.Row(row).fields.at(4); }

    CGridKLModel grid{CMaskLayout::kMaskRows, 0, 0};
};

TEST_F(GridKLModelMask, FirstLayoutMakesActionCurrentAndFillsTheWidth)
{
    ASSERT_NE(grid.currentField, nullptr);
    EXPECT_EQ(grid.currentField, grid.FindField(L"Action"));
    EXPECT_EQ(grid.currentRow, 1);
    EXPECT_EQ(grid.Row(1).fields.back()->right, 1200);
    EXPECT_EQ(grid.Row(grid.RowCount() - 1).bottom, 900 - 0) << "rows without fields take 5 pixels each";
    // The spare height is not shared evenly: row 17 must come out more than seven times as high as
    // row 19.
    EXPECT_GT(grid.Row(17).bottom - grid.Row(17).top, 7 * (grid.Row(19).bottom - grid.Row(19).top));
}

TEST_F(GridKLModelMask, TooSmallClientMovesNothing)
{
    // Taken before the refused call, so that a partial layout would show as a changed edge.
    const int right = grid.Row(1).fields.back()->right;
    EXPECT_FALSE(grid.Layout(300, 100));
    EXPECT_EQ(grid.Row(1).fields.back()->right, right);
}

TEST_F(GridKLModelMask, TabWrapsAroundBothEnds)
{
    // The second argument true means backwards. TelephoneFlag and ExpCode are the two ends of the
    // tab order, so going on from one leads to the other.
    const SGridLookup* first = grid.TabTarget(grid.FindField(L"TelephoneFlag"), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, L"ExpCode");
    const SGridLookup* last = grid.TabTarget(grid.FindField(L"ExpCode"), true);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, L"TelephoneFlag");
    EXPECT_EQ(grid.TabTarget(grid.FindField(L"Action"), false)->name, L"TourOperator");
}

TEST_F(GridKLModelMask, ArrowsFindTheOverlappingFieldOrStay)
{
    // VerticalTarget writes the row it found here. Above Action in row 1 there is nothing, so the
    // result is null; down from ExpCode the next overlapping field is in row 3, past row 2.
    int row = -1;
    EXPECT_EQ(grid.VerticalTarget(grid.FindField(L"Action"), 1, true, row), nullptr);
    CKLField* below = grid.VerticalTarget(grid.FindField(L"ExpCode"), 1, false, row);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(below, grid.FindField(L"MessageTourOperator"));
}

TEST_F(GridKLModelMask, RowMenuShiftsTheServiceRows)
{
    // Rows 8 to 12 get A to E, one letter each, so that a shift can be read off: row 10 gets 'A' +
    // 10 - 8, which is C.
    for (int row = 8; row <= 12; ++row)
        Service(row).SetText(CString(std::wstring(1, static_cast<wchar_t>(L'A' + row - 8))));

    // Inserting at 8 empties that row and moves A to D down into 9 to 12; E has no row left.
    grid.RowCommand(8, CGridKLModel::kRowInsert);
    EXPECT_EQ(Service(8).GetText(), L"");
    EXPECT_EQ(Service(9).GetText(), L"A");
    EXPECT_EQ(Service(12).GetText(), L"D") << "the old last row is dropped";

    grid.RowCommand(9, CGridKLModel::kRowCopy);
    EXPECT_EQ(Service(9).GetText(), L"A");
    EXPECT_EQ(Service(10).GetText(), L"A");

    // Deleting pulls the rows below up by one, so the A of row 9 lands in row 8, and the last row
    // becomes empty.
    grid.RowCommand(8, CGridKLModel::kRowDelete);
    EXPECT_EQ(Service(8).GetText(), L"A");
    EXPECT_EQ(Service(12).GetText(), L"");

    Service(12).SetText(L"Z");
    // The last service row has nothing below to pull up, so deleting it only empties it.
    grid.RowCommand(12, CGridKLModel::kRowDelete);
    EXPECT_EQ(Service(12).GetText(), L"");

    // Row 8 still holds A here, so the empty text afterwards shows that this command clears the
    // service text as well as writing "KV".
    grid.RowCommand(8, CGridKLModel::kRowKV);
    EXPECT_EQ(grid.Row(8).fields.at(3)->GetText(), L"KV");
    EXPECT_EQ(Service(8).GetText(), L"");

    Service(9).SetText(L"KEEP");
    grid.RowCommand(22, CGridKLModel::kRowEmpty);
    EXPECT_EQ(Service(9).GetText(), L"KEEP") << "rows outside the service block have no menu";
}

TEST(GridKLModel, PagingCodes)
{
    // Code 1 allows both directions, 2 only forward and 3 only back; 0, 4 and -1 allow neither, so
    // a code without a meaning leaves both buttons off.
    struct SCase
    {
        int code;
        bool back;
        bool forward;
    };
    for (const SCase& c : {SCase{0, false, false}, SCase{1, true, true}, SCase{2, false, true}, SCase{3, true, false},
             SCase{4, false, false}, SCase{-1, false, false}}) {
        // A new grid for each code, so no state of the previous case can carry over.
        CGridKLModel grid(1, 0, 0);
        grid.SetPaging(c.code);
        EXPECT_EQ(grid.CanPageBack(), c.back) << c.code;
        EXPECT_EQ(grid.CanPageForward(), c.forward) << c.code;
    }
}

TEST(GridKLModel, FontHeightStaysBetween12And18)
{
    // The heights move in steps: with style 0, 17 still gives 12, 20 and 21.9 give 16, and 26
    // gives 18. The style counts too: 24 with style 2 gives 16. A unit of 8 does not go below 12.
    struct SCase
    {
        float unit;
        int style;
        int height;
    };
    for (const SCase& c : {SCase{14.0F, 0, 12}, SCase{17.0F, 0, 12}, SCase{20.0F, 0, 16}, SCase{21.9F, 0, 16},
             SCase{26.0F, 0, 18}, SCase{24.0F, 2, 16}, SCase{8.0F, 3, 12}}) {
        EXPECT_EQ(CGridKLModel::FontHeightFor(c.unit, c.style), c.height) << c.unit << " style " << c.style;
    }
}

}  // namespace
