#pragma once

// The offer the agent chose in an offers grid (or a one-way flights grid), as the search bar
// receives it for a vacancy check, a booking mask or an export: the offer's keys, its record,
// and for a booking of several offers at once the alternatives collected around its row.

#include <cstdint>
#include <vector>

#include "offers/OfferRecord.h"
#include "platform/CString.h"

class CStdGrid;

// One offer of a booking of several offers.
class CMultiBookingEntry
{
public:
    CMultiBookingEntry() = default;
    CMultiBookingEntry(CString bookingId, CString tourOperator, CString bookingCode, CString travelType, int price);

    // "&MBuchungsID[i]=..&MVeranstalter[i]=..&MBCode[i+1]=..&MBRArt[i+1]=..&MPreis[i+1]=.."
    CString FormatParams(unsigned index) const;
    // "&MBCode[0]=..&MBRArt[0]=..&MPreis[0]=..": the chosen offer's own codes.
    CString FormatFirstParams() const;

    CString m_strBookingId;
    CString m_strTourOperator;
    CString m_strBookingCode;
    CString m_strTravelType;
    int m_nPrice = 0;
};

// The part of a chosen offer that a booking of several offers adds.
struct SMultiBooking
{
    std::int64_t departure = 0;  // seconds since 1970
    unsigned duration = 0;       // days
    CString airport;
    CString room;
    CString mealPlan;
    std::vector<CMultiBookingEntry> entries = std::vector<CMultiBookingEntry>(1);  // [0] the offer itself
    unsigned nextDay = 0;  // entries before the first alternative of the following day; 0 none
};

class CSelectedOffer
{
public:
    CSelectedOffer() = default;
    CSelectedOffer(
        CString bookingId, CString tourOperator, CString destination, std::int64_t departure, CStdGrid* grid);

    // The query text that names the offer to the server; every value escaped (QueryValue).
    CString GetBookingParams() const;
    CString GetMultiBookingParams() const;
    // The alternatives beside the offer itself.
    unsigned GetExtraOfferCount() const;

    SMultiBooking m_multi;
    COfferRecord m_offer;
    CString m_strBookingId;
    CString m_strTourOperator;
    CString m_strDestination;
    std::int64_t m_departure = 0;
    CStdGrid* m_pGrid = nullptr;  // not owned: the grid the offer went to the vacancy check from
};

// A query value with the characters that would end or change the query (& = ? # + ; / blanks,
// quotes, umlauts ...) escaped as the servers undo it (UrlEscapeSpecialChars).
CString QueryValue(const CString& value);
// A time as a local date in the given strftime form ("" when it cannot be converted).
CString LocalDateText(std::int64_t seconds, const wchar_t* format);
