/*
 * Carries one offer from the sources that produce it to the code that books it. The fill methods
 * reset the object and write the same fields, whether from page JSON, a compared product or a
 * price record; the URL parameters, the form command and the trip-page request are then built from
 * those fields without changing them. No fill sets xmlModus, so it stands at XmlNone until a
 * caller sets it afterwards. Text turns into UTF-8 or back where it crosses into JSON or a URL.
 */
#include "offers/BookingOfferData.h"

#include <boost/regex.hpp>
#include <json/json.h>

#include <cstdio>
#include <ctime>
#include <cwchar>
#include <memory>
#include <utility>

#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "common/LanguageTable.h"
#include "common/TextHelpers.h"
#include "common/UserSection.h"
#include "net/JsonText.h"
#include "net/UrlEscaping.h"
#include "offers/OfferRecord.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "shell/ViewCommandRecord.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// A value from the offer in a query string: percent-encoded UTF-8, so that a '&', '=' or '#'
// inside it can neither end the value nor add a parameter.
CString QueryEncoded(const CString& value)
{
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

CString JsonEscaped(const CString& value)
{
    std::wstring escaped;
    EscapeJsonString(value.Std(), escaped, false);
    return CString(escaped);
}

// The leading integer of a text (0 without one).
std::int64_t LeadingInteger(const CString& text)
{
    // Reading stops at the first character that is no digit, so "7 days" gives 7. A number beyond
    // 64 bits comes back as the nearest limit, not as an error.
    return std::wcstoll(text.GetString(), nullptr, 10);
}

// Local seconds of a broken-down time; false when it names no time.
bool ToLocalSeconds(int year, int month, int day, int hour, int minute, int second, std::int64_t& out)
{
    // The ranges are checked first because mktime does not refuse such values: it would turn month
    // 13 into January of the next year. Second 60 is let through as a leap second, and mktime
    // carries it into the next minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 60)
        return false;
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so July 2026 is stored as 126 and 6.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date; 0
    // would shift summer times by an hour.
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    if (seconds == static_cast<std::time_t>(-1))
        return false;
    out = static_cast<std::int64_t>(seconds);
    return true;
}

}  // namespace

void CBookingOfferData::ClearVacancySession()
{
    VakanzSessionId.Empty();
    FlightId.Empty();
    offerId.Empty();
    // With XmlNone the URL gets no XmlModus parameter and the flight form gets selector 0, so the
    // trip data that stays is no longer tied to the kind of the old session.
    xmlModus = XmlNone;
}

bool CBookingOfferData::FillFlightFormCommand(CViewCommandRecord& command, const CString& userName) const
{
    command.SetTextA(offerId);
    command.SetTextB(VakanzSessionId);
    command.SetTextC(travellers);
    const CString section = UserSection(userName);
    CProfile& profile = CProfile::Instance();
    command.SetShowPriceDetails(profile.GetInt(section, L"SAIR_BookingForm_PriceDisplay", 1));
    command.SetShowInvoicePriceDetails(profile.GetInt(section, L"SAIR_BookingForm_PriceInvoice", 1));
    // The form numbers its kinds the other way round.
    switch (xmlModus) {
    case XmlNone:
        command.SetXmlModus(0);
        break;
    case XmlSair:
        // XmlSair is 1 in the enum and 2 in the form, XmlSe3Flight is 2 and becomes 1. Passing
        // xmlModus straight through would swap the two sources.
        command.SetXmlModus(2);
        break;
    case XmlSe3Flight:
        command.SetXmlModus(1);
        break;
    default:
        break;
    }
    return true;
}

void CBookingOfferData::SetFlightId(const CString& id)
{
    // Emptied first, so that a refused id does not leave the previous one in place. For the same
    // reason the argument must not be FlightId itself.
    FlightId.Empty();
    try {
        // Compiled once, on the first call. The construction sits inside the try block, so an
        // exception from it also ends in an empty id.
        static const boost::wregex guid(
            L"^[a-fA-F0-9]{8}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{12}$");
        // regex_match needs the whole text to fit, so a GUID in braces or with blanks around it is
        // refused.
        if (boost::regex_match(id.Std(), guid))
            FlightId = id;
    } catch (const std::exception&) {
        // The expression engine gave up: no flight id.
    }
}

bool CBookingOfferData::GetJsonString(const Json::Value& object, const char* key, CString& out)
{
    // The object test has to come first, because isMember and the lookup by key are not allowed on
    // arrays, strings or numbers. A JSON number is not converted: 12 counts as no string.
    if (!object.isObject() || !object.isMember(key) || !object[key].isString())
        return false;
    out = CString(Utf8ToWide(object[key].asString()));
    return true;
}

bool CBookingOfferData::ParseDateTimeText(const CString& text, std::int64_t& out)
{
    CString trimmed = text;
    trimmed.Trim();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    wchar_t separator = 0;
    wchar_t rest = 0;
    const wchar_t* s = trimmed.GetString();
    // ISO forms: date, then optionally 'T' or ' ' and a clock time with or without seconds.
    int read = std::swscanf(
        s, L"%4d-%2d-%2d%lc%2d:%2d:%2d%lc", &year, &month, &day, &separator, &hour, &minute, &second, &rest);
    // The count of fields read tells the forms apart. "2026-07-01" stops after 3,
    // "2026-07-01T10:35" gives 6 with the separator counted, and seconds make it 7. A character
    // after the seconds fills `rest`, makes 8 and is refused.
    if (read == 3 || ((read == 6 || read == 7) && (separator == L'T' || separator == L' ')))
        return ToLocalSeconds(year, month, day, hour, minute, second, out);
    // The German form of the user's locale: "dd.mm.yyyy" with an optional clock time.
    hour = minute = second = 0;
    read = std::swscanf(s, L"%2d.%2d.%4d %2d:%2d:%2d%lc", &day, &month, &year, &hour, &minute, &second, &rest);
    // Here no separator is counted, so a date gives 3, hours and minutes 5, and seconds 6. An hour
    // without minutes gives 4 and is refused. The year limit keeps "01.07.26" from being taken as
    // the year 26.
    if (read == 3 || read == 5 || read == 6)
        return year >= 1000 && ToLocalSeconds(year, month, day, hour, minute, second, out);
    return false;
}

bool CBookingOfferData::GetJsonDateTime(const Json::Value& object, const char* key, std::int64_t& out)
{
    CString text;
    // ParseDateTimeText runs only when the member is a string, and neither step writes `out` on
    // failure, so a caller's default survives.
    return GetJsonString(object, key, text) && ParseDateTimeText(text, out);
}

bool CBookingOfferData::ParseFlightLeg(
    const Json::Value& leg, BookingFlightPoint& departure, BookingFlightPoint& arrival)
{
    const auto readPoint = [&leg](const char* name, BookingFlightPoint& point) {
        // A point counts as present once its member exists. An airport or date missing inside it
        // just leaves that field as it was.
        if (!leg.isObject() || !leg.isMember(name))
            return false;
        GetJsonString(leg[name], "airport", point.airport);
        GetJsonDateTime(leg[name], "date", point.time);
        return true;
    };
    // Both ends are read before the results are combined; a direct && of the two calls would leave
    // the arrival unread when the departure is missing.
    const bool hasDeparture = readPoint("departure", departure);
    const bool hasArrival = readPoint("arrival", arrival);
    return hasDeparture && hasArrival;
}

namespace {

std::function<void(const CString&)>& ParseErrorHandler()
{
    // A static inside the function exists from the first use on, so a handler can be set at any
    // point of program start. All offer objects share this one handler.
    static std::function<void(const CString&)> handler;
    return handler;
}

}  // namespace

void CBookingOfferData::SetParseErrorHandler(std::function<void(const CString& message)> handler)
{
    ParseErrorHandler() = std::move(handler);
}

bool CBookingOfferData::FromSessionJson(const CString& json)
{
    // This also empties m_lastParseError, so after a successful read no older error text is left.
    Reset();
    Json::Value root;
    // The page's text is read as the UTF-8 of its characters, so that no character outside
    // Latin-1 is cut to its low byte.
    const std::string bytes = WideToUtf8(json.Std());
    std::string errors;
    if (!ParseJsonText(bytes, root, errors) || !root.isObject()) {
        // Valid JSON that is no object, such as "[1]", leaves the parser's error text empty, so
        // the fixed text stands in for it.
        m_lastParseError = CString(Utf8ToWide(errors.empty() ? std::string("no JSON object") : errors));
        const CString message = L"JSON-Parser-Error: " + m_lastParseError;
        WriteApplicationLog(L"CBookingOfferData::FromSessionJson: " + message, false, false);
        // The handler runs before this method returns, when the fields are already reset and the
        // error text is set.
        if (ParseErrorHandler())
            ParseErrorHandler()(message);
        return false;
    }
    // Missing members are no failure: their fields keep the blank values from Reset, and even "{}"
    // returns true.
    GetJsonString(root, "sessionId", VakanzSessionId);
    // The id takes the way through a local, because only SetFlightId may store it, after the GUID
    // check.
    CString flightId;
    GetJsonString(root, "alternativeFlightId", flightId);
    SetFlightId(flightId);
    GetJsonString(root, "offerId", offerId);
    GetJsonString(root, "travellers", travellers);
    GetJsonString(root, "tourOperator", tourOperator);
    GetJsonString(root, "travelType", travelType);
    CString paginar;
    // && binds tighter than ?:, so the flag is 1 only when the member is a string and equals "1".
    // The JSON number 1 gives 0.
    createPaginar = GetJsonString(root, "Paginar", paginar) && paginar == L"1" ? 1 : 0;

    const Json::Value& offerData = root["offerData"];
    if (offerData.isObject()) {
        if (offerData.isMember("flight")) {
            const Json::Value& flight = offerData["flight"];
            if (flight.isObject()) {
                // The result is not needed. A missing leg reads as a null value, which
                // ParseFlightLeg refuses without touching the points, so a one-way trip keeps its
                // inbound points blank.
                ParseFlightLeg(flight["outbound"], outboundDeparture, outboundArrival);
                ParseFlightLeg(flight["inbound"], inboundDeparture, inboundArrival);
            }
        }
        if (offerData.isMember("accommodation")) {
            const Json::Value& accommodation = offerData["accommodation"];
            GetJsonString(accommodation, "iff", accommodationIff);
            GetJsonString(accommodation, "code", accommodationCode);
            GetJsonDateTime(accommodation, "stayStart", stayStart);
            GetJsonDateTime(accommodation, "stayEnd", stayEnd);
        }
    }
    return true;
}

void CBookingOfferData::FromProductComparison(
    const Json::Value& product, const CString& destination, const CString& productTravellers, int iff)
{
    // The arguments must not refer to this object's own fields, since they are read after the
    // reset has emptied them.
    Reset();
    outboundArrival.airport = destination;
    inboundDeparture.airport = destination;
    travellers = productTravellers;
    accommodationIff.Format(L"%d", iff);
    GetJsonString(product, "TourOperator", tourOperator);
    GetJsonString(product, "TravelType", travelType);
    GetJsonString(product, "ProductCode", accommodationCode);
    if (product.isObject() && product.isMember("prices"))
        prices.FromJson(product["prices"]);
    GetJsonDateTime(product, "TravelDate", outboundDeparture.time);
    // The product gives a travel day but no departure time. The mark makes BuildPaginarRequest
    // send an empty time instead of the midnight that the seconds would show.
    outboundDeparture.dateOnly = 1;
    CString duration;
    if (GetJsonString(product, "Duration", duration) && !duration.IsEmpty()) {
        // The return is the departure plus whole days: a duration of "7" adds 7 * 86400 = 604800
        // seconds. TravelDate must therefore be read before this.
        inboundDeparture.time = outboundDeparture.time + LeadingInteger(duration) * kSecondsPerDay;
        inboundDeparture.dateOnly = 1;
    }
    GetJsonString(product, "DepartureAirport", outboundDeparture.airport);
    // The trip is taken to end where it began, so this copy has to follow the read of
    // DepartureAirport.
    inboundArrival.airport = outboundDeparture.airport;
}

void CBookingOfferData::FromComparisonOffer(const COfferRecord& offer)
{
    Reset();
    tourOperator = offer.vera;
    // The record carries the travel type as its code (port).
    travelType.Format(L"%d", offer.port);
    accommodationCode = offer.leistung;
    travellers = offer.personen;
    accommodationIff.Format(L"%d", offer.iff);
    outboundArrival.airport = offer.zfl;
    inboundDeparture.airport = offer.zfl;
    outboundDeparture.airport = offer.hfl;
    inboundArrival.airport = offer.hfl;
    // The record holds the seconds as text. Text without a number gives 0, which counts as no
    // time.
    const std::int64_t start = LeadingInteger(offer.DepartureSeconds);
    outboundDeparture.time = start;
    outboundDeparture.dateOnly = 1;
    // Without a duration the return time stays 0, so its date comes out empty in the trip-page
    // request.
    if (!offer.dauer.IsEmpty()) {
        inboundDeparture.time = start + LeadingInteger(offer.dauer) * kSecondsPerDay;
        inboundDeparture.dateOnly = 1;
    }
}

CString CBookingOfferData::GetBookingUrlParams() const
{
    CString params = L"&Buchungs_ID=" + QueryEncoded(offerId) + L"&veranstalter=" + QueryEncoded(tourOperator) +
        L"&OfferDestination=" + QueryEncoded(outboundArrival.airport);
    CString dates;
    // Both dates go out as plain seconds, 0 when the stay is not known. Digits and a sign need no
    // encoding.
    dates.Format(L"&termin=%lld&ruecktermin=%lld", static_cast<long long>(stayStart), static_cast<long long>(stayEnd));
    params += dates;
    params += L"&VakanzSessionId=" + QueryEncoded(VakanzSessionId) + L"&FlightId=" + QueryEncoded(FlightId) +
        L"&personen=" + QueryEncoded(travellers);
    if (!accommodationIff.IsEmpty())
        params += L"&IFF=" + QueryEncoded(accommodationIff);
    switch (xmlModus) {
    case XmlSair:
        params += L"&XmlModus=SAIR&port=652";
        break;
    case XmlSe3Flight:
        params += L"&XmlModus=SE3FLIGHT&port=652";
        break;
    case XmlSe3Family:
        params += L"&XmlModus=SE3FAMILY&port=654";
        break;
    case XmlAltFlight:
        params += L"&XmlModus=ALT_FLIGHT&port=654";
        break;
    case XmlOther: {
        CString mode;
        ReadIniValue(IniFolderData, L"vr.ini", L"xml_modus=", mode, false);
        // The value is trimmed before the test, so an entry of blanks only also falls back to
        // DEFAULT. This kind adds no port parameter, unlike the named ones.
        mode.Trim();
        if (mode.IsEmpty())
            mode = L"DEFAULT";
        UrlEscapeSpecialChars(mode);
        params += L"&XmlModus=" + mode;
        break;
    }
    default:
        break;
    }
    return params;
}

CString CBookingOfferData::GetOccupancy() const
{
    CString occupancy = travellers;
    occupancy.Replace(L"25", L"A");
    // The empty test guards the index, which would be -1 for a text of length 0.
    if (!occupancy.IsEmpty() && occupancy[occupancy.GetLength() - 1] == L';')
        occupancy.Delete(occupancy.GetLength() - 1);
    return occupancy;
}

CString CBookingOfferData::FormatPointTime(const BookingFlightPoint& point, const wchar_t* format)
{
    if (point.time == 0)
        return CString();
    const std::time_t seconds = static_cast<std::time_t>(point.time);
    std::tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr)
        return CString();
    wchar_t buffer[128] = {};
    // wcsftime returns 0 when the text does not fit into the 128 characters, and the buffer's
    // content is then undefined, so it must not be used.
    if (std::wcsftime(buffer, std::size(buffer), format, &parts) == 0)
        return CString();
    return CString(buffer);
}

CString CBookingOfferData::FormatStayStart(const wchar_t* format) const
{
    // The stay is a bare number of seconds, so it is wrapped in a point without an airport to
    // share the formatting and its rule for 0.
    return FormatPointTime(BookingFlightPoint{CString(), stayStart, 0}, format);
}

CString CBookingOfferData::FormatStayEnd(const wchar_t* format) const
{
    return FormatPointTime(BookingFlightPoint{CString(), stayEnd, 0}, format);
}

CString CBookingOfferData::GetUiLanguageCode(const CString& languageName)
{
    return CLanguageTable::CodeOfLanguageKey(languageName);
}

BOOL CBookingOfferData::BuildPaginarRequest(CString& json, const CString& reservationSystem, const CString& market,
    const CString& languageName, unsigned agencyId, const CString& subAgencyId, const CString& sessionId) const
{
    const auto clockTime = [](const BookingFlightPoint& point) {
        return point.dateOnly == 1 ? CString() : FormatPointTime(point, L"%H:%M");
    };
    const auto date = [](const BookingFlightPoint& point) { return FormatPointTime(point, L"%Y-%m-%d"); };
    const int dash = tourOperator.Find(L'-');
    // Only the part before the first dash is the operator code: "ABC-X" gives "ABC", while
    // pkgOriginalTourOperatorCode keeps the full text.
    const CString operatorCode = dash < 0 ? tourOperator : tourOperator.Left(dash);

    // The order of this table is the order of the members in the request.
    const std::pair<const wchar_t*, CString> members[] = {
        {L"occupancy", GetOccupancy()},
        {L"pkgTourOperatorCode", operatorCode},
        {L"pkgOriginalTourOperatorCode", tourOperator},
        {L"pkgTravelType", travelType},
        {L"pkgOutboundDepartureAirport", outboundDeparture.airport},
        {L"pkgOutboundArrivalAirport", outboundArrival.airport},
        {L"pkgOutboundDepartureDate", date(outboundDeparture)},
        {L"pkgOutboundDepartureTime", clockTime(outboundDeparture)},
        {L"pkgOutboundArrivalDate", date(outboundArrival)},
        {L"pkgOutboundArrivalTime", clockTime(outboundArrival)},
        {L"pkgInboundDepartureDate", date(inboundDeparture)},
        {L"pkgInboundDepartureTime", clockTime(inboundDeparture)},
        {L"pkgInboundArrivalDate", date(inboundArrival)},
        {L"pkgInboundArrivalTime", clockTime(inboundArrival)},
        {L"pkgAccomIff", accommodationIff},
        {L"pkgAccomCode", accommodationCode},
        {L"pkgAccomCheckinDate", FormatStayStart(L"%Y-%m-%d")},
        {L"pkgAccomCheckoutDate", FormatStayEnd(L"%Y-%m-%d")},
    };

    CString line;
    json = L"{\n";
    const auto member = [&](const wchar_t* key, const CString& value) {
        // The value goes in as an argument and not as part of the format, so a percent sign in it
        // stays plain text. Each line written here ends with a comma, so another member must
        // follow it.
        line.Format(L"\t\"%s\" : \"%s\",\n", key, JsonEscaped(value).GetString());
        json += line;
    };
    member(L"reservationSystem", reservationSystem);
    member(L"market", market);
    member(L"uiLang", GetUiLanguageCode(languageName));
    // The agency number is written in quotes, as a string like the other members.
    line.Format(L"\t\"%s\" : \"%u\",\n", L"agencyId", agencyId);
    json += line;
    member(L"subAgencyId", subAgencyId);
    for (const auto& [key, value] : members)
        member(key, value);
    // This member has to stay last: its line has no comma, which JSON forbids before the closing
    // brace.
    line.Format(L"\t\"%s\" : \"%s\"\n", L"velmoSessionID", JsonEscaped(sessionId).GetString());
    json += line;
    json += L"}";
    return TRUE;
}
