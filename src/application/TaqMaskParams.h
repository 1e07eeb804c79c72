#pragma once

// What the TAQ web booking mask learns of the search the agent made: the current rows of the
// customer tab's result grids. The mask's address is the URL directory's entry 11 with the
// export's answer as suffix; these parameters follow it.

#include "platform/CString.h"

// The cells the mask reads; a grid the tab does not have (or that has no current row) leaves its
// cells empty and its flag false.
struct STaqGridCells
{
    bool hasRegions = false;
    CString region;             // regions grid, column 1
    CString travelDestination;  // regions grid, column 2
    bool hasHotels = false;
    CString hotelName;    // hotels grid, column 2
    CString productCode;  // hotels grid, column 9 (holiday homes: the object's product code)
    bool hasOffers = false;
    CString serviceFlags;  // offers grid, column 27 (a number; 0x80 marks a promotion)
    CString exclusive;     // offers grid, column 30
};

class CTaqMaskParams
{
public:
    // Regions grid: "&Region=" and "&TravelDestination=". Hotels grid, unless charter (652):
    // "&productCodeVEQ=" for holiday homes (655), then "&hotelName=". Offers grid in the French
    // market: "&PromotionCode=1" for a promotion and "&exclu=" with a non-empty exclusive mark.
    // Every value is escaped (the exclusive mark too, though the server's codes need none).
    static CString Build(const STaqGridCells& cells, int port, bool france);
};
