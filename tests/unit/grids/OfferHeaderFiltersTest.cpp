// The offers grid's header filters: what each chosen entry becomes in the next search, and the
// "show all" entry that sets none.

#include "grids/OfferHeaderFilters.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/AppStrings.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"

namespace {

using namespace OfferCol;

// The filter entries are display texts, so the tests need the string files of the source tree and
// a fixed language; in another one the German literals would not match.
class OfferHeaderFiltersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }
};

TEST_F(OfferHeaderFiltersTest, NothingChosenFiltersNothing)
{
    COfferHeaderFilters filters;
    EXPECT_EQ(L"<alles anzeigen>", COfferHeaderFilters::NoFilter());
    EXPECT_FALSE(filters.AnySet());
    EXPECT_EQ(SOffersGridFilters{}, filters.SearchFilters(L"DE", false));
    // A null pointer marks a column without a search filter, so callers have to check it before
    // writing.
    EXPECT_EQ(nullptr, filters.ValueOf(To)) << "the destination filters the rows shown only";
    EXPECT_EQ(nullptr, filters.ValueOf(Price));
}

TEST_F(OfferHeaderFiltersTest, EachChoiceGoesIntoTheSearchFilters)
{
    // The room and board texts are made from their bits by the same classes that name them, and
    // the filters must turn the texts back into bit 6 and the value 4.
    const CString doubleRoom = CRoomBit::GetShortText(DWORD{1} << 6);
    CBoardBit halfBoard;
    halfBoard.m_nValue = 4;
    const CString board = halfBoard.GetShortText(L"DE");

    COfferHeaderFilters filters;
    *filters.ValueOf(Operator) = L"TUI";
    *filters.ValueOf(Date) = L"01.06.26";
    *filters.ValueOf(Days) = L"14";
    *filters.ValueOf(From) = L"MUC";
    *filters.ValueOf(Room) = doubleRoom;
    *filters.ValueOf(Board) = board;
    EXPECT_TRUE(filters.AnySet());

    SOffersGridFilters expected;
    expected.nDuration = 14;
    expected.nBoardBit = 4;
    expected.nRoomBits = 1 << 6;
    expected.strTourOperators = L"TUI";
    expected.strDepartureAirport = L"MUC";
    expected.strDate = L"01.06.26";
    EXPECT_EQ(expected, filters.SearchFilters(L"DE", false));

    // For a holiday home the room is left at -1, no filter, although a room text is still chosen.
    expected.nRoomBits = -1;
    EXPECT_EQ(expected, filters.SearchFilters(L"DE", true)) << "a holiday home has no room filter";

    // A code no room or meal plan has: no room bits, but no meal-plan filter.
    *filters.ValueOf(Room) = L"??";
    *filters.ValueOf(Board) = L"??";
    // The two results differ in meaning: 0 is a room filter without any bit, -1 is no filter.
    EXPECT_EQ(0, filters.RoomBits(false));
    EXPECT_EQ(-1, filters.BoardBit(L"DE"));

    filters.Reset();
    EXPECT_FALSE(filters.AnySet());
    // Without a chosen number of days the duration is -1, not 0.
    EXPECT_EQ(-1, filters.Duration());
}

}  // namespace
