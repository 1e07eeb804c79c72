#pragma once

// A command a web page sends the search bar ("KLVM_VOLLTEXTSUCHE#OP#H12#..."): its
// '#'-separated fields and the text work of the commands that fill the form or build a server
// request. The bar's dispatcher (search/ui/PageCommandDispatcher) carries the results out.
//
// Fields: field n is the n-th part of the text split at '#', field 0 the command word. A field
// beyond the last '#' is empty; an extra '#' only shifts nothing (later fields keep their
// numbers, the surplus ones are never read).
//
// Values of the page never reach a request unescaped where they are free text (school-holiday
// state, car-rental items), and a numeric field that is not a number stops the command.

#include <optional>

#include "platform/CString.h"

namespace PageCommandIds {
// The hotel-name / hotel-code radio pair of the main bar and the fields a command fills.
inline constexpr int HotelNameRadio = 2154;
inline constexpr int HotelCodeRadio = 2155;
inline constexpr int HotelName = 2021;
inline constexpr int TourOperators = 1000;
inline constexpr int DestAirports = 2016;
inline constexpr int DateHin = 2017;
inline constexpr int DateRue = 2018;
inline constexpr int Duration = 1078;
inline constexpr int RadioPackage = 2030;
inline constexpr int RadioCharter = 2032;
inline constexpr int RadioHotelOnly = 2033;
inline constexpr int RadioHolidayHomes = 2034;
inline constexpr int RadioOneWay = 2035;
}  // namespace PageCommandIds

class CPageCommand
{
public:
    explicit CPageCommand(const CString& text)
        : m_text(text)
    { }

    const CString& Text() const { return m_text; }
    CString Word() const { return Field(0); }
    // Empty for a field the text does not have.
    CString Field(int index) const;
    // Part `index` of `text` split at `separator` (same rule as the fields).
    static CString SubField(const CString& text, int index, wchar_t separator);
    // A whole decimal integer (an optional sign, digits, nothing else); none for "", "12a", "x".
    static std::optional<int> ReadNumber(const CString& text);

    // "Return aus HTMLView: '<text>'"; the log's redactor hides the session ids in it.
    CString LogLine() const;

private:
    CString m_text;
};

// ---- the commands' text work

// KLVM_MAP_IFFORTE: the place list of field 1 without one trailing ';'. None when empty.
std::optional<CString> MapPlaceList(const CPageCommand& command);

// KLVM_QUERVERGLEICH field 5 ("800:600"); none unless both parts are numbers.
struct SPageSize
{
    int width = 0;
    int height = 0;
};
std::optional<SPageSize> ReadPageSize(const CString& field);

// KLVM_RELOADOFFERS field 1: the number after "SC-Count:", none without the mark or number.
std::optional<int> ReadServiceCenterCount(const CString& field);

// KLVM_VOLLTEXTSUCHE: which travel-type radio, and what goes into the hotel and operator fields.
struct SFullTextSearch
{
    int travelRadio = 0;               // 2030, 2033 or 2034
    CString hotelField;                // into 2021
    int hotelRadio = 0;                // 2154, 2155, or 0: left as it is
    std::optional<CString> operators;  // into 1000 when set
};
// None for a travel type other than 654, 653, 0 and 655 (and for a travel type that is no number).
std::optional<SFullTextSearch> FullTextSearchOf(const CPageCommand& command);

// KLVM_NEWSVIEW_SPEZANGEBOT: the customer tab, the operator field, a travel-type radio (0 none)
// and the fields 2016, 2017, 2018, 1078, 2021 in that order (the dates without their dots).
struct SSpecialOffer
{
    CString tabLabel;
    CString operators;
    int travelRadio = 0;
    CString fields[5];
};
inline constexpr int kSpecialOfferFieldIds[5] = {PageCommandIds::DestAirports, PageCommandIds::DateHin,
    PageCommandIds::DateRue, PageCommandIds::Duration, PageCommandIds::HotelName};
SSpecialOffer SpecialOfferOf(const CPageCommand& command);

// KLVM_DMCENTER_EXPORT: export type, travel-type code and the export parameter text
// "&port=..&Buchungs_ID=..&veranstalter=..[&IFF=..][&personen=..]". None when the export type
// is no number or the travel type is neither empty nor a number.
struct SExportRequest
{
    int exportType = 0;
    int travelCode = 0;
    CString params;
};
std::optional<SExportRequest> ExportRequestOf(const CPageCommand& command);

// KLVM_MIETWAGEN_BUCHEN: the request path on `endpointPath` and the export type of field 2. None
// without a service code (item 1) or with an export type that is no number.
struct SCarRentalRequest
{
    CString path;
    int exportType = 0;
};
std::optional<SCarRentalRequest> CarRentalRequestOf(const CPageCommand& command, const CString& endpointPath,
    const CString& version, const CString& sessionId, const CString& exportTypeName);

// The school-holiday page (context 5): the date field, its text and the chosen federal state.
struct SSchoolHolidayChoice
{
    int dateField = 0;  // 2017 departure, 2018 return
    CString date;
    CString state;
};
SSchoolHolidayChoice SchoolHolidayChoiceOf(const CPageCommand& command);
// "?job=set_sessionvalue&SID=<sid>&SIDvalue=<state, escaped>&SIDkey=SID_bl_ferien" on `endpointPath`.
CString SchoolHolidayJobPath(const CString& endpointPath, const CString& sessionId, const CString& state);
