#pragma once

// The columns of the regions grid (grid kind 0). Column 0 is the hidden region id; 7 to 10 are
// never shown and hold the values the records and the sorting read.

namespace RegionCol {
enum EColumn
{
    ColRegionId = 0,
    ColRegion = 1,
    ColDestination = 2,
    ColAirport = 3,
    ColPrice = 4,
    ColHotels = 5,
    ColWish = 6,
    ColCountryRef = 7,
    ColPlainPrice = 8,
    ColTopRegion = 9,
    ColNumber = 10,
};
constexpr int kLastCol = ColNumber;
}  // namespace RegionCol
