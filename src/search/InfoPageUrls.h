#pragma once

// The addresses of the pages that explain a result: the hotel information of the hotels view,
// the hotel and region information popups, the map popup, the news pages and the web hotel
// search. The bar gathers the session and form values into SInfoPageContext and the grids' row
// texts; everything here is text work.
//
// Values from outside (product codes, grid cells, place lists, typed airports) are
// percent-encoded where they enter the query. Texts the grids build as query fragments
// ("&IFF=..&Laender_Ref_ID=..") pass as they are.

#include <ctime>
#include <optional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SInfoPageContext
{
    CString version;
    DWORD kid = 0;    // the session's customer number
    CString kidText;  // the application's KID text
    CString sessionId;
    CString agentParam;      // "&agent=..." (or empty)
    CString userIdParam;     // "&benutzer_id=..."
    CString agencyIdParams;  // the agency-id parameters
    CString language;        // lower-case language code ("de", "gb", ...)
    CString country;         // lower-case market country
    CString travelCode;      // "654"
    int season = -1;         // 0 summer, 1 winter, else none
    long long timestamp = 0;
    bool debug = false;
    int mapType = 0;
};

// The identifiers of the hotels grid's current row the hotel popup adds.
struct SHotelRowIds
{
    CString iff;
    CString crsCode;  // holiday homes: the object's code
    CString countryRef;
};

// What the map page is opened for.
struct SMapTarget
{
    CString hotelKey;
    CString countryRef;
    CString placeList;  // "A;B" of the hotels grid
    int placeIff = 0;
};

// The fields of the form the search news read.
struct SSearchNewsFields
{
    CString params;  // the search parameters (kind -1, flag 1)
    CString departureDate;
    CString returnDate;
    int duration = 0;
    CString departureAirports;
};

class CInfoPageUrls
{
public:
    explicit CInfoPageUrls(SInfoPageContext context);

    // base (the info pages) + "?view=hotel_info..." + row parameters + GIATA and VEQ copies.
    CString HotelInfo(
        const CString& base, const CString& productCode, const CString& rowParams, const CString& giataParams) const;
    // The hotel information popup: `extra` as the grid built it, `row` when the hotels grid's
    // current row is to be named.
    CString HotelPopup(const CString& base, const CString& extra, const SHotelRowIds* row) const;
    CString RegionPopup(const CString& base, const CString& regionParams) const;
    // base is the holiday-home map for "655", else the map page.
    CString Map(const CString& base, const SMapTarget& target) const;
    CString News(const CString& base) const;
    CString HotelSearch(const CString& base) const;
    // The news URL completed by the form; nothing when a date cannot be read.
    std::optional<CString> SearchNews(const CString& url, const SSearchNewsFields& fields, const std::tm& today) const;

    // The title of the hotel information popup for a travel-type code.
    static UINT HotelPopupTitleId(const CString& travelCode);
    // One line per parameter for the page log (whose writer masks the session id).
    static CString LogText(const CString& url);
    // UTF-8 percent encoding of one query value.
    static CString QueryValue(const CString& value);

private:
    CString SeasonParams() const;
    CString PopupLanguage() const;
    // "&country=..", the season unless the URL has a time, "&VERSION=..", "&port=.." unless
    // given, the debug switch.
    void AppendPopupTail(CString& url) const;

    SInfoPageContext m_context;
};
