#pragma once

// The addresses an offer row opens beside the grid: the tour operator's dates page, the
// rental-car tab's time range and the transfer partner's route.

#include <cstdint>

#include "platform/CString.h"

// The tour operator's dates page: "&VA=<op>&startva=<op>&Reiseart=..&PG_Art=..[&CRS_CODE=..]
// &RequestArt=termine"; the operator is the text before its first "-"; values escaped.
CString BuildOperatorPageParams(const CString& operatorText, const CString& travelTypeCode, const CString& programType,
    const CString& hotelCode, bool holidayHome);

// "&tsvon=<departure>&tsbis=<departure + days>".
CString BuildRentalCarRange(std::int64_t departure, int days);

// The rental-car tab is told of a range once, and never for an arrival by car ("PKW").
bool ShouldOpenRentalCar(const CString& range, const CString& lastRange, const CString& destination);

struct STransferRoute
{
    CString baseAddress;  // the partner's site
    CString terminal;     // the session's terminal text
    std::int64_t departure = 0;
    int days = 0;
    int adults = 0;
    unsigned packedChildAges = 0;  // one age per byte, lowest byte first
    unsigned hotelNumber = 0;
    CString hotelsGridCode;  // column 5 of the hotels grid's current row; empty without that grid
    bool hasHotelsGrid = false;
};

// The route part of the transfer partner's link (not yet escaped).
CString BuildTransferRoute(const STransferRoute& route);

// Children of 2 and above, and infants below 2, of packed ages.
struct SChildCounts
{
    int children = 0;
    int infants = 0;
};
SChildCounts CountChildAges(unsigned packedAges);
