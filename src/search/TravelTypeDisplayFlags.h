#pragma once

// Which result columns a travel type shows: the word the travel-type radios set on the bar and
// the result grids read through it. The bits:
//
//   0x1   the regions grid's hotel (or object) count
//   0x2   the flight part of an offer (the one-way grids add the airport names)
//   0x4   the destination airport (regions and hotels grids)
//   0x8   the hotels grid's stars
//   0x10  the hotels grid's distance
//   0x20  transfer
//   0x40  sea view
//   0x80  room
//   0x100 meal plan
//   0x200 return date
//   0x400 travel type
//
// Package searches show everything but distance and return date (0x5EF), charter the flight,
// its destination, stars, return date and travel type (0x60E).

class CTravelTypeDisplayFlags
{
public:
    static constexpr int HotelCount = 0x1;
    static constexpr int FlightPart = 0x2;
    static constexpr int DestinationAirport = 0x4;
    static constexpr int Stars = 0x8;
    static constexpr int Distance = 0x10;
    static constexpr int Transfer = 0x20;
    static constexpr int SeaView = 0x40;
    static constexpr int Room = 0x80;
    static constexpr int MealPlan = 0x100;
    static constexpr int ReturnDate = 0x200;
    static constexpr int TravelType = 0x400;

    // The flags of a travel-type code (650 ... 777); an unknown code shows what a package does.
    static int ForCode(int code);
};
