#pragma once

// The record of one offer as the result grids fill it when an offer is taken up: each grid
// writes its own part from its current row. For now it holds the part of the regions grid; the
// full record, with the fields of the hotels and offers grids and its transfer texts, comes with
// the offers grid.

#include "platform/CString.h"

class COfferRecord
{
public:
    CString port;            // the travel-type code text ("654")
    CString region;          // the region's name
    CString reiseziel;       // the travel destination
    CString zfl;             // the destination airport's IATA code
    CString Laender_Ref_ID;  // the country reference id
    int TopRegion = 0;
    int ZielGebietsKenner = 0;  // the region id
};
