#pragma once

// The addresses of the pages a search bar opens for one offer: the booking-request page (its
// prefix by market and the booking parameters), the hotel image clip, the price calculation and
// the kill-rule request. Built from plain values so that every part can be checked without
// windows.
//
// Values that come from outside (keys of the chosen rows, user and agent names, tour-operator
// and hotel codes, the text of the KID field) are escaped as query values; the offer's booking
// parameters arrive escaped already and are appended as they are.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CBarPageUrls
{
public:
    // What the session and the bar give to every page address.
    struct SSession
    {
        CString country;  // market, upper case ("DE")
        CString sessionId;
        DWORD kid = 0;
        DWORD subAgency = 0;
        CString agencyName;
        CString userName;
        CString terminal;
        CString version;
        CString currency;          // "EUR"
        double exchangeRatio = 0;  // 0: none
        bool debug = false;        // "setdebug=1"
    };

    struct SBooking
    {
        CString prefix;         // the vacancy service's address with its "?..." start
        CString portText;       // travel-type code, "654"
        CString kidField;       // trimmed text of the KID manipulation field; "" hidden or empty
        CString regionKey;      // the selected region (used for 652)
        CString hotelKey;       // the selected hotel (all other codes)
        CString params;         // the bar's search parameters (kind -1)
        CString agentParam;     // the session's agent item as it appears in `params`
        CString bookingParams;  // the offer's booking parameters, escaped already
        CString ukConnect;      // "uk_connect=" of vr.ini (read for the British market only)
    };

    struct SVacancyPrefix
    {
        CString country;
        CString vacancyUrl;  // entry 18, the French market's page
        CString klxmlUrl;    // entry 20
        CString xmlModus;    // "xml_modus=" of vr.ini; "" none
        CString xmlTarget;   // "xml_target=" of vr.ini; "" none
        CString portText;
    };

    // The address of the vacancy service up to the booking parameters ("...?" or "...?...&").
    static CString VacancyPrefix(const SVacancyPrefix& input);
    // The whole booking-request address.
    static CString BookingPage(const SSession& session, const SBooking& booking);
    // The hotel image clip page: `base` is entry 29, `clipParams` the caller's "&GID=..".
    static CString ImageClip(const SSession& session, const CString& base, const CString& portText,
        const CString& agentParam, const CString& clipParams);
    // The price calculation page: `base` is entry 29; `persons` the "&persons=.." item,
    // `offerParams` the grid's offer parameters.
    static CString PriceCalculation(const SSession& session, const CString& base, const CString& portText,
        const CString& persons, const CString& offerParams);
    // The kill-rule request's parameter string: `searchUrl` the application's search address,
    // `rowParams` the grid's row text, `persons` the "&personen=.." item.
    static CString KillRules(const SSession& session, const CString& searchUrl, const CString& portText,
        const CString& rowParams, const CString& regionKey, const CString& hotelKey, const CString& persons);

    // The reservation system a mask tour operator's offer goes to straight away: the first
    // export target whose preference bit the agent's reservation-system word carries, as long as
    // the server's booking-system word lacks bit 0x1; -1 when none.
    static int MaskOperatorExportType(DWORD reservationSystems, DWORD bookingSystems);

    // A value from outside as a query value.
    static CString Escaped(const CString& value);
};
