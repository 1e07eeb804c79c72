#pragma once

// The question to the selling-points service (USP) about one offer row: a JSON document with the
// offer's codes ("UspRequestData"), the filter numbers to fall back on ("FallbackData") and
// whether price views are allowed ("allowPV").

#include "platform/CString.h"

struct SUspRequest
{
    // Written only when not empty (after trimming).
    CString tourOperator;
    CString travelType;
    CString programType;
    CString departureAirport;
    CString hotelCode;
    CString bookingCode;
    CString duration;  // a number
    // Always written.
    CString travelDate;   // "%Y-%m-%d"
    CString bookingDate;  // "%Y-%m-%d"
    CString productType;  // "Package" or "HotelOnly"
    CString destination;
    CString lcfilter;  // a number; empty counts as 0
    CString zfilter;   // a number
    bool allowPriceViews = false;
};

// The document in the service's fixed layout: the fields in the order above, one per line and
// tab-indented. Texts are JSON strings (quotes, backslashes and control characters escaped);
// duration, lcfilter and zfilter are numbers.
CString BuildUspRequestJson(const SUspRequest& request);
