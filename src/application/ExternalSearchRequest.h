#pragma once

// The request file of the desk application ("Angebot.txt" in the drop folder): lines with
// "Link=", "IFF=", "HOTELNAME=", "ZIELFLUGHAFEN=", "IFF_ORT=", "PORT=" or "DIST=". A line is
// taken by the first of these keys it contains; other lines are ignored.

#include <vector>

#include "platform/CString.h"

class CExternalSearchRequest
{
public:
    enum class Key
    {
        Link,
        Iff,
        HotelName,
        DestinationAirports,
        Place,
        Port,
        Distance
    };
    struct Line
    {
        Key key;
        CString value;
    };

    // The recognised lines in file order; a "Link=" line ends the list (what follows is not read).
    static std::vector<Line> Parse(const CString& text);
    // The travel-type radio of the search bars for a travel-type code; 0 for other codes.
    static int RadioOfPort(const CString& port);
};
