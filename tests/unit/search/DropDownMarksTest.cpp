/*
 * Checks the marks that a drop-down list keeps between its key, click and selection events. The On
 * methods set marks and the Take methods read and clear them, so the order of calls matters and a
 * mark is reported once. The top-row mark also decides whether Up leaves the list and whether the
 * drop-down loses interest.
 */
#include "search/DropDownMarks.h"

#include <gtest/gtest.h>

#include "search/SearchBarIds.h"

namespace {

TEST(DropDownMarks, UpAtTheTopReturnsToTheFieldOnTheReleaseAfterRowZero)
{
    CDropDownMarks marks;
    marks.OnRowSelected(2);
    marks.OnRowSelected(1);  // Up pressed: the list moved
    EXPECT_FALSE(marks.OnUpOrLeftReleased(true));
    // The key press has already selected row 0 when its release arrives, so the first release is
    // used up by that move and only the following one leaves the list.
    marks.OnRowSelected(0);
    EXPECT_TRUE(marks.TopRow());
    EXPECT_FALSE(marks.OnUpOrLeftReleased(true)) << "reaching row 0 stays in the list";
    EXPECT_EQ(marks.OnUpOrLeftReleased(true), CDropDownMarks::kLeftWithoutRow) << "the next Up leaves it";
    EXPECT_EQ(marks.OnUpOrLeftReleased(true), CDropDownMarks::kLeftWithoutRow);
    EXPECT_FALSE(marks.OnUpOrLeftReleased(false)) << "nobody to tell";
}

TEST(DropDownMarks, EnterIsTakenOnceExceptForHotelNames)
{
    CDropDownMarks marks;
    EXPECT_EQ(marks.OnEnter(), CDropDownMarks::kRowTaken);
    // A refusal for hotel names must not clear the mark, or the airport query below would find
    // nothing.
    EXPECT_FALSE(marks.TakeEnterPressed(BarId::NotifyHotelName)) << "Enter searches hotels too";
    EXPECT_TRUE(marks.TakeEnterPressed(BarId::NotifyDestAirports)) << "the mark stayed";
    EXPECT_FALSE(marks.TakeEnterPressed(BarId::NotifyDestAirports)) << "taken";
}

// Enter on a hotel name takes the row and searches: the key filter asks once.
TEST(DropDownMarks, EnterOnAHotelNameAsksForTheSearchOnce)
{
    CDropDownMarks marks;
    EXPECT_FALSE(marks.TakeEnterSearch(BarId::NotifyHotelName)) << "no Enter yet";
    marks.OnEnter();
    EXPECT_FALSE(marks.TakeEnterSearch(BarId::NotifyDestAirports)) << "airports only take the row";
    EXPECT_FALSE(marks.TakeEnterPressed(BarId::NotifyHotelName));
    // Taking the search also clears the Enter mark, which the last check of this test confirms for
    // another field.
    EXPECT_TRUE(marks.TakeEnterSearch(BarId::NotifyHotelName));
    EXPECT_FALSE(marks.TakeEnterSearch(BarId::NotifyHotelName)) << "taken";
    EXPECT_FALSE(marks.TakeEnterPressed(BarId::NotifyDestAirports)) << "no mark is left for another field";
}

TEST(DropDownMarks, ClicksAndSelectionsMarkTheItemUntilTaken)
{
    CDropDownMarks marks;
    EXPECT_FALSE(marks.TakeItemClicked());
    marks.OnClicked();
    EXPECT_TRUE(marks.TakeItemClicked());
    EXPECT_FALSE(marks.TakeItemClicked());
    // Selecting a row sets the same mark as a click.
    marks.OnRowSelected(3);
    EXPECT_TRUE(marks.TakeItemClicked());
}

TEST(DropDownMarks, TheDropDownLosesInterestOnlyAwayFromTheTopRow)
{
    CDropDownMarks marks;
    EXPECT_TRUE(marks.LosesInterest(false, true));
    EXPECT_FALSE(marks.LosesInterest(true, true));
    EXPECT_FALSE(marks.LosesInterest(false, false));
    // With row 0 selected, the arguments that gave true above now give false.
    marks.OnRowSelected(0);
    EXPECT_FALSE(marks.LosesInterest(false, true));
    marks.OnListFilled();
    EXPECT_TRUE(marks.LosesInterest(false, true)) << "a new answer clears the top-row mark";
}

}  // namespace
