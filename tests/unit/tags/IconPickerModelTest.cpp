// The icon picker's grid: columns from the width, clamped selection, key moves that stay on an
// icon, clicks that must hit the icon's square, and scrolling by whole rows.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tags/IconPickerModel.h"

using korvell::basetags::CIconPickerModel;
using korvell::basetags::ITags;

namespace {

// `count` icons numbered from 101, in a client of width x height pixels.
CIconPickerModel Picker(int count, int width, int height)
{
    std::vector<ITags::Id> icons(static_cast<std::size_t>(count));
    std::iota(icons.begin(), icons.end(), 101U);
    CIconPickerModel picker;
    picker.SetClientSize(width, height);
    picker.SetIcons(icons);
    return picker;
}

}  // namespace

TEST(IconPickerModelTest, WithoutIconsNothingCanBeSelected)
{
    CIconPickerModel picker = Picker(0, 100, 48);
    EXPECT_EQ(picker.GetRows(), 0);
    for (int delta : {-1, 1, -4, 4})
        EXPECT_FALSE(picker.MoveSelection(delta));
    EXPECT_EQ(picker.GetSelected(), -1);
    EXPECT_EQ(picker.GetSelectedIconId(), 0U);
    EXPECT_FALSE(picker.ScrollTo(3));
}

TEST(IconPickerModelTest, GridOfTenIconsInFourColumns)
{
    CIconPickerModel picker = Picker(10, 100, 48);
    EXPECT_EQ(picker.GetColumns(), 4);
    EXPECT_EQ(picker.GetRows(), 3);
    EXPECT_EQ(Picker(3, 10, 10).GetColumns(), 1) << "a narrow client still has one column";

    struct SClick
    {
        int x, y;
        int selected;  // afterwards; -1 none
    };
    const SClick clicks[] = {
        {98, 10, -1},  // the partial fifth column
        {2, 10, -1},   // the cell's margin, outside the icon
        {30, 30, 5},   // column 1, row 1
        {76, 52, 9},   // row 2, column 3: no icon there, the last one is taken
    };
    for (const SClick& click : clicks) {
        if (click.selected < 0) {
            EXPECT_FALSE(picker.HitTest(click.x, click.y).has_value()) << click.x << "," << click.y;
            continue;
        }
        ASSERT_TRUE(picker.HitTest(click.x, click.y).has_value());
        picker.Select(*picker.HitTest(click.x, click.y));
        EXPECT_EQ(picker.GetSelected(), click.selected) << click.x << "," << click.y;
    }
    EXPECT_EQ(picker.GetSelectedIconId(), 110U);

    // From the last icon Down and Right lead off the icons and do nothing.
    EXPECT_FALSE(picker.MoveSelection(picker.GetColumns()));
    EXPECT_FALSE(picker.MoveSelection(1));
    EXPECT_TRUE(picker.MoveSelection(-picker.GetColumns()));
    EXPECT_EQ(picker.GetSelected(), 5);
    EXPECT_TRUE(picker.SelectIcon(102));
    EXPECT_EQ(picker.GetSelected(), 1);
    EXPECT_TRUE(picker.SelectIcon(999));
    EXPECT_EQ(picker.GetSelected(), -1);
}

TEST(IconPickerModelTest, ScrollsByWholeRowsWithinTheGrid)
{
    // 30 icons in 4 columns: 8 rows, 2 visible.
    CIconPickerModel picker = Picker(30, 100, 50);
    ASSERT_EQ(picker.GetVisibleRows(), 2);
    EXPECT_TRUE(picker.ScrollTo(99));
    EXPECT_EQ(picker.GetTopRow(), 6) << "the last full page";
    EXPECT_TRUE(picker.PageUp());
    EXPECT_EQ(picker.GetTopRow(), 4);
    EXPECT_TRUE(picker.ScrollTo(-3));
    EXPECT_EQ(picker.GetTopRow(), 0);
    EXPECT_FALSE(picker.LineUp());
    EXPECT_EQ(picker.CellTop(4), 24);

    picker.Select(29);
    EXPECT_TRUE(picker.EnsureSelectionVisible());
    EXPECT_EQ(picker.GetTopRow(), 6);
    ASSERT_TRUE(picker.HitTest(6, 6).has_value());
    EXPECT_EQ(*picker.HitTest(6, 6), 24) << "clicks count from the top row";
    // New icons clear the selection and keep the top row within the rows.
    picker.SetIcons({1, 2, 3, 4, 5});
    EXPECT_EQ(picker.GetSelected(), -1);
    EXPECT_EQ(picker.GetTopRow(), 0);
}

TEST(IconPickerModelTest, LinesAndPagesGoOnWhileTheNextRowHoldsIcons)
{
    // 20 icons in 4 columns: 5 rows, 2 visible; the last full page starts at row 3.
    struct SStep
    {
        const char* what;
        int from;
        bool (CIconPickerModel::*scroll)();
        bool moved;
        int to;
    };
    const SStep steps[] = {
        {"line down", 0, &CIconPickerModel::LineDown, true, 1},
        {"line down from the last full page", 3, &CIconPickerModel::LineDown, true, 4},
        {"line down with the last row at the top", 4, &CIconPickerModel::LineDown, false, 4},
        {"page down", 0, &CIconPickerModel::PageDown, true, 2},
        {"page down from the last full page", 3, &CIconPickerModel::PageDown, true, 4},
        {"page down with the last row at the top", 4, &CIconPickerModel::PageDown, false, 4},
        {"line up", 4, &CIconPickerModel::LineUp, true, 3},
        {"line up at the top", 0, &CIconPickerModel::LineUp, false, 0},
        {"page up", 4, &CIconPickerModel::PageUp, true, 2},
        {"page up near the top", 1, &CIconPickerModel::PageUp, true, 0},
    };
    for (const SStep& step : steps) {
        CIconPickerModel picker = Picker(20, 100, 50);
        ASSERT_EQ(picker.GetRows(), 5);
        ASSERT_EQ(picker.GetVisibleRows(), 2);
        while (picker.GetTopRow() < step.from && picker.LineDown()) {
        }
        ASSERT_EQ(picker.GetTopRow(), step.from) << step.what;
        EXPECT_EQ((picker.*step.scroll)(), step.moved) << step.what;
        EXPECT_EQ(picker.GetTopRow(), step.to) << step.what;
    }
    // The thumb and ScrollTo stop at the last full page.
    CIconPickerModel picker = Picker(20, 100, 50);
    EXPECT_TRUE(picker.ScrollTo(4));
    EXPECT_EQ(picker.GetTopRow(), 3);
    EXPECT_EQ(picker.CellTop(16), 24) << "the last row under the one before it";
    EXPECT_TRUE(picker.LineDown());
    EXPECT_EQ(picker.CellTop(16), 0) << "the last row at the top";
}
