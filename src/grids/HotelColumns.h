#pragma once

// The columns of the hotels grid (grid kind 1). Column 0 is the hidden hotel key; 18 to 25 are
// never shown and hold sort keys and values that the menu, the painting and the balloons read.

namespace HotelCol {
constexpr int Key = 0;            // IFF; objects "IFF;operator;accommodation code"
constexpr int OperatorCount = 1;  // "VAs"
constexpr int Name = 2;
constexpr int HotelTags = 3;   // painted hotel-tag icons
constexpr int AgencyTags = 4;  // painted agency-tag icons
constexpr int Airport = 5;     // destination airport code
constexpr int Place = 6;       // header: the place drop-down
constexpr int Stars = 7;
constexpr int Smiley = 8;  // painted from Rating
constexpr int TopOffer = 9;
constexpr int Days = 10;
constexpr int Price = 11;
constexpr int Distance = 12;
constexpr int Feature1 = 13;  // "KI" / "SB"
constexpr int Feature2 = 14;  // "ST" / "SA"
constexpr int Feature3 = 15;  // "SP" / "TV"
constexpr int Feature4 = 16;  // "WE" / "KA"
constexpr int Percent = 17;
constexpr int RegionRef = 18;
constexpr int StarsKey = 19;
constexpr int PriceKey = 20;
constexpr int Rating = 21;  // rating value, "100" = none
constexpr int RatingDetails = 22;
constexpr int StarsMinMaxOwn = 23;
constexpr int TopOfferOperator = 24;
constexpr int Number = 25;  // running number in the answer
constexpr int Count = 26;
}  // namespace HotelCol
