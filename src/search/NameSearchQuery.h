#pragma once

// The query of the server's name search (hotel and place suggestions while the agent types):
// "?SID=<session>&needle=<text, UTF-8 percent-encoded>&type=object|city&port=<code>" and one of
// the two filters. Holiday homes (655) send no filter. A hotel search with a chosen place
// filters by that place ("&filter_city="); otherwise the destination-airport field filters by
// its leading run of known airport codes ("&filter_airports=PMI;IBZ").

#include <functional>

#include "platform/CString.h"

struct SNameSearchInput
{
    CString sessionId;
    CString needle;          // the field's text, trimmed
    bool places = false;     // place field ("city"); else hotel names ("object")
    CString portText;        // the travel-type code text
    CString pendingPlaceId;  // the place chosen before (pending IFF place text)
    CString destAirports;    // the destination-airport field as typed
};

class CNameSearchQuery
{
public:
    using AirportTest = std::function<bool(const CString& code)>;

    // The query that follows the endpoint's path.
    static CString Build(const SNameSearchInput& input, const AirportTest& isAirportCode);

    // ",", blank, "+" and "|" become ";", runs of ";" one, and no ";" at either end.
    static CString NormaliseAirportList(const CString& field);
    // "PMI;IBZ" of the leading known codes of the normalised field; empty when the first entry
    // is no known code.
    static CString LeadingAirportCodes(const CString& field, const AirportTest& isAirportCode);
};
