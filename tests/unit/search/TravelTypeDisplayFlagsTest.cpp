// The result columns each travel type shows: the regions grid's hotel count (0x1) and destination
// airport (0x4) follow the travel type, and so do the hotels and flight grids' columns.
#include "search/TravelTypeDisplayFlags.h"

#include <gtest/gtest.h>

namespace {

using F = CTravelTypeDisplayFlags;

TEST(TravelTypeDisplayFlags, EachTravelTypeShowsItsColumns)
{
    const struct
    {
        int code;
        int flags;
        bool hotelCount;
        bool destinationAirport;
    } cases[] = {
        {654, 0x5EF, true, true},  // package and last minute: everything but distance and return date
        {650, 0x5EF, true, true}, {651, 0x5EF, true, true}, {657, 0x5EF, true, true}, {658, 0x5EF, true, true},
        {652, 0x60E, false, true},  // charter: flights, their destination, stars and return date
        {653, 0x5C9, true, false},  // hotel only: no flight, no airport, no transfer
        {655, 0x481, true, false},  // holiday homes: objects and bedrooms
        {666, 0x602, false, false}, {667, 0x602, false, false}, {777, 0x0, false, false},
        {0, 0x5EF, true, true},  // an unknown code shows what a package does
    };
    for (const auto& c : cases) {
        const int flags = F::ForCode(c.code);
        EXPECT_EQ(flags, c.flags) << c.code;
        EXPECT_EQ((flags & F::HotelCount) != 0, c.hotelCount) << c.code;
        EXPECT_EQ((flags & F::DestinationAirport) != 0, c.destinationAirport) << c.code;
    }
    for (int code : {650, 652, 653, 654, 655, 657, 658})
        EXPECT_EQ(F::ForCode(code) & F::Distance, 0) << code << ": only a search from a place shows distances";
    EXPECT_EQ(F::ForCode(655) & (F::Stars | F::MealPlan), 0) << "holiday homes have no stars or meal plan";
}

}  // namespace
