#pragma once

// The pages the hotels grid opens for its chosen hotel: the suggestions of the news panel (other
// hotels the tour operators recommend for this one) and the hotel's rating page. Text work only;
// the grid gathers the session's values and the row's cells.
//
// Values from the answer and the login data are percent-encoded where they enter the query; the
// row parameters ("&IFF=..&KAT=..") travel as one encoded value, so their own '&' and '=' stay
// inside it.

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

// The session's values both pages carry.
struct SHotelPageSession
{
    CString infoPagesUrl;  // URL directory entry 28
    CString version;
    DWORD kid = 0;
    CString agencyIdParams;  // "&unteragentur_id=..&agentur_id=.."
    CString agentParam;      // "&agent=<agency>|<sub-agency>"
    CString sessionId;
    bool debug = false;
};

// The hotel suggestions of the login data for one hotel: three hotels, each with its IFF (0 for
// none, possible for the second and third), tour operator, service code and name, all as plain
// text.
struct SHotelSuggestions
{
    int hotelIff = 0;
    int iff[3] = {0, 0, 0};
    CString tourOperator[3];
    CString serviceCode[3];
    CString name[3];
};

// Which suggestion the list shows: 0 when the first suggested hotel is among `listedIffs` (or
// none is), else 1 for the second, else 2 for the third (the first found in list order wins for
// the second; the third only when nothing was found before it).
int ShownSuggestion(const SHotelSuggestions& suggestions, const std::vector<int>& listedIffs);

// "<info pages>?view=news&VERSION=..&KID=..<agency ids>&nFound=..&hvIFF=a|b|c&hvVA=..
// &hvLeistungsCode=..&hvHotelName=..[&VRModus=DEBUG]".
CString HotelSuggestionsUrl(const SHotelPageSession& session, const SHotelSuggestions& suggestions, int found);

// "<info pages>?view=hotel_rating&VERSION=..&KID=..&HBewertung=..&SID=..<agent>[&GID=..]
// [&ParamsVEQ=..][&ParamsGIC=..]"; nothing without rating details.
CString HotelRatingUrl(const SHotelPageSession& session, const CString& ratingDetails, int giataClipId,
    const CString& pageParams, const CString& giataParams);
