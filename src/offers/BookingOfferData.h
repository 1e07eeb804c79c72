#pragma once

// The offer that a vacancy check or a comparison hands to booking: the CRS export, the flight
// booking form and the trip page read it, the producers (popup frame, comparisons, vacancy list)
// fill it. The application object owns one. A producer always starts with Reset, so nothing of
// an earlier offer survives a new fill.

#include <json/value.h>

#include <cstdint>
#include <functional>

#include "offers/OfferPrices.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferRecord;
class CViewCommandRecord;

// One end of a flight leg.
struct BookingFlightPoint
{
    CString airport;
    std::int64_t time = 0;  // seconds since 1970, local; 0 = none
    int dateOnly = 0;       // 1: only the date is known, no clock time is given out
};

class CBookingOfferData
{
public:
    // The kinds of booking source (xmlModus).
    enum EXmlModus
    {
        XmlNone = 0,
        XmlSair = 1,
        XmlSe3Flight = 2,
        XmlSe3Family = 3,
        XmlAltFlight = 4,
        XmlOther = 5,  // named by vr.ini's "xml_modus="
    };

    void Reset() { *this = CBookingOfferData(); }
    // Empties the vacancy session (session id, flight id, offer id, kind); the rest stays for a
    // later export.
    void ClearVacancySession();
    bool IsSe3Mode() const { return xmlModus == XmlSe3Flight || xmlModus == XmlSe3Family; }
    bool HasVakanzSessionId() const { return !VakanzSessionId.IsEmpty(); }
    // Keeps the id only when it is a bare GUID text (8-4-4-4-12 hex digits); else empty.
    void SetFlightId(const CString& id);

    // Refills everything from the booking session JSON of the popup's page. False (and the data
    // reset) when the text is no JSON object; in debug mode the parser's error is shown.
    bool FromSessionJson(const CString& json);
    // The parser's error text of the last FromSessionJson that failed.
    const CString& LastParseError() const { return m_lastParseError; }
    // Who hears of a session JSON the parser refused ("JSON-Parser-Error: ..."); the application
    // shows it under its debug switch. null: the log line only.
    static void SetParseErrorHandler(std::function<void(const CString& message)> handler);
    // Refills from a product of the product comparison.
    void FromProductComparison(
        const Json::Value& product, const CString& destination, const CString& travellers, int iff);
    // Refills from an offer of the price comparison.
    void FromComparisonOffer(const COfferRecord& offer);

    // The booking query parameters ("&Buchungs_ID=...&veranstalter=..."), the values from the
    // offer percent-encoded.
    CString GetBookingUrlParams() const;
    // Fills the offer command for the flight booking form, which the caller prepared with
    // id 0x802 and selector 1: offer id, vacancy session, travellers, the user's price display
    // choices (profile "USERS\\<user>", default 1 each) and the selector of the kind (0 none,
    // 2 SAIR, 1 SE3FLIGHT; other kinds keep the prepared value).
    bool FillFlightFormCommand(CViewCommandRecord& command, const CString& userName) const;
    // The trip-page request: a JSON object, one member per line, every value JSON-escaped.
    BOOL BuildPaginarRequest(CString& json, const CString& reservationSystem, const CString& market,
        const CString& languageName, unsigned agencyId, const CString& subAgencyId, const CString& sessionId) const;

    // The travellers with every "25" as "A" and one final ';' dropped ("25;25;8;" gives "A;A;8").
    CString GetOccupancy() const;
    // strftime-style text of a point's time in local time; empty for time 0.
    static CString FormatPointTime(const BookingFlightPoint& point, const wchar_t* format);
    CString FormatStayStart(const wchar_t* format) const;
    CString FormatStayEnd(const wchar_t* format) const;
    // "DE", "FR", "PL", "GB" for the profile's language names LANG_GERMAN ... LANG_ENGLISH;
    // empty for any other (Dutch among them).
    static CString GetUiLanguageCode(const CString& languageName);

    // A string member (UTF-8 decoded); false and `out` unchanged when missing or not a string.
    static bool GetJsonString(const Json::Value& object, const char* key, CString& out);
    // A date or date/time text ("2026-07-01", "2026-07-01T10:35[:00]", "2026-07-01 10:35",
    // "01.07.2026[ 10:35]") as local seconds since 1970; false and `out` unchanged otherwise.
    static bool ParseDateTimeText(const CString& text, std::int64_t& out);
    static bool GetJsonDateTime(const Json::Value& object, const char* key, std::int64_t& out);
    // "departure" and "arrival" of a flight leg; true when both were present.
    static bool ParseFlightLeg(const Json::Value& leg, BookingFlightPoint& departure, BookingFlightPoint& arrival);

    COfferPrices prices;
    CString FlightId;  // a GUID text or empty
    CString VakanzSessionId;
    CString travellers;  // ages, ';'-separated, 25 = adult
    CString offerId;
    CString tourOperator;
    CString travelType;
    CString accommodationIff;
    CString accommodationCode;
    std::int64_t stayStart = 0;
    std::int64_t stayEnd = 0;
    int xmlModus = XmlNone;
    BYTE createPaginar = 0;  // after a successful export the trip page is generated
    BookingFlightPoint outboundDeparture;
    BookingFlightPoint outboundArrival;  // its airport is the offer's destination
    BookingFlightPoint inboundDeparture;
    BookingFlightPoint inboundArrival;

private:
    CString m_lastParseError;
};
