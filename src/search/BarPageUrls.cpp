/*
 * Assembles the addresses and parameter strings for the booking, image clip, price calculation and
 * kill rules requests, and picks an export type from preference bits. The builders take the shared
 * agent data from SSession and join it with values of the chosen offer. Single values mostly pass
 * through Escaped, while ready-made pieces such as `params`, `persons` and `clipParams` are
 * appended unchanged and so must bring their own "&" and escaping.
 */
#include "search/BarPageUrls.h"

#include <utility>

#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"

namespace {

// The British market's server environments of "uk_connect=".
constexpr std::pair<const wchar_t*, const wchar_t*> kUkEnvironments[] = {
    {L"prod", L"&extras_patch=%5BENV%5D0%5B%2FENV%5D"},
    {L"uat", L"&extras_patch=%5BENV%5D1%5B%2FENV%5D"},
    {L"dev", L"&extras_patch=%5BENV%5D2%5B%2FENV%5D"},
};

// The export targets a mask tour operator's offer may go to, in the order they are tried, each
// with the preference bit of the agent's reservation-system word.
constexpr std::pair<int, DWORD> kExportPreferences[] = {
    {100, 0x400000},
    {26, 0},
    {0, 0x20000},
    {1, 0x40000},
    {23, 0x80000},
    {3, 0x200000},
    {9, 0x1000000},
    {12, 0x2000000},
    {13, 0x4000000},
    {15, 0x8000000},
    {20, 0x40000000},
};

const wchar_t* kDebugAgent = L"&agent=MwRequestDebug";

}  // namespace

// Works on a copy because UrlEscapeSpecialChars changes its argument in place.
CString CBarPageUrls::Escaped(const CString& value)
{
    CString text = value;
    UrlEscapeSpecialChars(text);
    return text;
}

// An explicit mode wins over the one derived from port 654, and FR skips both. Every result ends
// in "?" or "&", so a parameter name can follow directly, as "port=" does in BookingPage.
CString CBarPageUrls::VacancyPrefix(const SVacancyPrefix& input)
{
    if (input.country == L"FR")
        return input.vacancyUrl + L"?";
    CString prefix = input.klxmlUrl;
    if (!input.xmlModus.IsEmpty())
        prefix += L"?XMLModus=" + Escaped(input.xmlModus) + L"&";
    else if (input.portText == L"654")
        prefix += L"?XMLModus=ALT_FLIGHT&";
    else
        prefix += L"?XMLModus=DEFAULT&";
    if (!input.xmlTarget.IsEmpty())
        prefix += L"XmlTarget=" + Escaped(input.xmlTarget) + L"&";
    return prefix;
}

CString CBarPageUrls::BookingPage(const SSession& session, const SBooking& booking)
{
    CString params = booking.params;
    // The debug agent takes the place of the agent parameter inside `params`; with an empty
    // `agentParam` there is nothing to look for.
    if (session.debug && !booking.agentParam.IsEmpty())
        params.Replace(booking.agentParam, kDebugAgent);

    CString url = booking.prefix + L"port=" + Escaped(booking.portText);
    if (!booking.kidField.IsEmpty()) {
        // The field may carry an agent after a bar: "123|abc" gives "&KID=123&agent=abc".
        const int bar = booking.kidField.Find(L'|');
        if (bar >= 0)
            url += L"&KID=" + Escaped(booking.kidField.Left(bar)) + L"&agent=" + Escaped(booking.kidField.Mid(bar + 1));
        else
            url += L"&KID=" + Escaped(booking.kidField);
    }
    // Searches the whole address, so a KID that came with the prefix also keeps the session's
    // number from being added.
    if (url.Find(L"&KID=") < 0)
        url.AppendFormat(L"&KID=%u", static_cast<unsigned>(session.kid));
    const CString& key = booking.portText == L"652" ? booking.regionKey : booking.hotelKey;
    url += L"&country=" + session.country + L"&IFF=" + Escaped(key) + params + L"&benutzer=" +
        Escaped(session.userName) + booking.bookingParams;
    url += L"&velmora=1&nichtbuchen=1&VERSION=" + Escaped(session.version);
    if (session.country == L"GB") {
        CString connect = booking.ukConnect;
        // The table names are lower case, so "UAT" has to become "uat" to match. An unknown name
        // adds nothing.
        connect.MakeLower();
        for (const auto& [name, parameter] : kUkEnvironments) {
            if (connect == name)
                url += parameter;
        }
    }
    url.AppendFormat(L"&subagent=%d", static_cast<int>(session.subAgency));
    // A ratio of 0 leaves the parameter out.
    if (session.exchangeRatio != 0)
        url.AppendFormat(L"&CurrencyFaktor=%f", session.exchangeRatio);
    AppendSessionId(url, session.sessionId);
    url += L"&strTerminalIBE=" + Escaped(session.terminal) + L"&WKurz=" + session.currency;
    if (session.debug)
        url += L"&VRModus=DEBUG";
    return url;
}

CString CBarPageUrls::ImageClip(const SSession& session, const CString& base, const CString& portText,
    const CString& agentParam, const CString& clipParams)
{
    CString url = WithSessionId(base + L"?view=giata_hotel_video&velmora=1", session.sessionId) + L"&port=" +
        Escaped(portText) + agentParam;
    url.AppendFormat(L"&KID=%u", static_cast<unsigned>(session.kid));
    url += L"&country=" + session.country + clipParams;
    if (session.debug)
        url += L"&VRModus=DEBUG";
    return url;
}

CString CBarPageUrls::PriceCalculation(const SSession& session, const CString& base, const CString& portText,
    const CString& persons, const CString& offerParams)
{
    CString url = base + L"?view=dyn_paus_price_calc&VERSION=" + Escaped(session.version);
    url.AppendFormat(L"&KID=%u", static_cast<unsigned>(session.kid));
    url += L"&port=" + Escaped(portText) + L"&country=" + session.country + L"&agent=" + Escaped(session.agencyName);
    AppendSessionId(url, session.sessionId);
    url += persons + offerParams;
    return url;
}

CString CBarPageUrls::KillRules(const SSession& session, const CString& searchUrl, const CString& portText,
    const CString& rowParams, const CString& regionKey, const CString& hotelKey, const CString& persons)
{
    CString params = searchUrl + L"&action=40&port=" + Escaped(portText);
    params.AppendFormat(L"&KID=%u", static_cast<unsigned>(session.kid));
    // Same choice as in BookingPage: port 652 is identified by its region key, other ports by the
    // hotel key.
    const CString& key = portText == L"652" ? regionKey : hotelKey;
    params += rowParams + L"&country=" + session.country + L"&IFF=" + Escaped(key) + persons;
    return params;
}

// The first table entry whose bit is set wins, so the order of the table is the priority: 0x60000
// has the bits of types 0 and 1 and gives 0. Since 0 is a real type, callers must compare with -1
// to detect that there is none.
int CBarPageUrls::MaskOperatorExportType(DWORD reservationSystems, DWORD bookingSystems)
{
    // Bit 0 of the booking systems rules out an export type, whatever the preferences say.
    if ((bookingSystems & 0x1) != 0)
        return -1;
    for (const auto& [type, preference] : kExportPreferences) {
        if ((reservationSystems & preference) != 0)
            return type;
    }
    return -1;
}
