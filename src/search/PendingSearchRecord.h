#pragma once

// The search a web start asks for: a '|'-separated text the main frame keeps for the bar of
// its travel type until that bar is shown. Fields 0 to 3 belong to the main frame; the rest
// depends on the travel-type code:
//
//   codes other than 653/655: 4 departure airports, 5 destination
//   653 and 655:              4 destination region (looked up in the region list)
//   then: departure date, return date, duration, operators, adults,
//   four child ages (not 655), board, room, hotel name, place (not 652), "1" to search,
//   the eight hotel attribute words (not 652/655) or the holiday-home word (655).

#include <ctime>
#include <vector>

#include "platform/CString.h"
#include "search/SearchBarState.h"

struct SPendingSearchRecord
{
    bool hasRegion = false;  // 653, 655: `region` names the region combo's entry
    CString region;
    CString departureAirports;
    CString destination;
    CString departureDate;  // completed ("dd.mm.yyyy") when the dates carry timestamps
    CString returnDate;
    CString duration;
    CString operators;
    int adults = 2;
    std::vector<CString> childAges;  // four, none for 655
    bool hasHotelFields = false;     // not 652
    CString board;
    CString room;
    CString hotelName;
    CString place;
    bool startSearch = false;
    bool hasAttributeWords = false;  // not 652/655: words and count in `attributes`
    bool hasObjektWord = false;      // 655: nObjektBit and nAktiveAttribsFewo
    SHotelAttributeWords attributes;

    // `readDates`: the dates are converted and the duration is taken from them when both are
    // read and the return is later.
    static SPendingSearchRecord Parse(
        const CString& text, const CString& travelCode, bool readDates, const std::tm& today);
};
