/*
 * Builds the query strings of the price comparison and judges the date while it is being typed.
 * The functions keep no state; the date rules and the coding of the offers come from
 * CPriceComparisonAnswer, so this code adds the parameter names and decides early whether typed
 * digits can still become a date.
 */
#include "offers/PriceComparisonRequests.h"

#include "common/LeadingNumber.h"
#include "net/SessionIdParameter.h"
#include "net/TextTests.h"
#include "offers/PriceComparisonAnswer.h"

namespace {

constexpr int kHotelOnlyPort = 653;
constexpr int kHolidayHomesPort = 655;

}  // namespace

bool CPriceComparisonRequests::HasDepartureAirport(int port)
{
    return port != kHotelOnlyPort && port != kHolidayHomesPort;
}

CString CPriceComparisonRequests::DateParam(int date)
{
    CString param;
    param.Format(L"&termin=%d;100;1", date);
    return param;
}

CString CPriceComparisonRequests::AirportParam(const CString& airport)
{
    CString param;
    param.Format(L"&abflughafen=%s;100", airport.GetString());
    return param;
}

// Refuses a day above 31 at two digits ("32") and a month above 12 at four ("0113"). Other texts
// that are not 4 or 6 long return the struct's default kind. Four digits already count as
// complete, with the year chosen by ParseDate; six carry their own year.
STypedComparisonDate CPriceComparisonRequests::ReadTypedDate(const CString& digits, const std::tm& today)
{
    STypedComparisonDate typed;
    const int length = digits.GetLength();
    if ((length == 2 && ReadLeadingInt(digits.Std()) > 31) ||
        (length == 4 && ReadLeadingInt(digits.Mid(2, 2).Std()) > 12)) {
        typed.kind = STypedComparisonDate::EKind::Refused;
        return typed;
    }
    if (length != 4 && length != 6)
        return typed;
    const std::optional<std::tm> date = CPriceComparisonAnswer::ParseDate(digits, today);
    if (!date) {
        typed.kind = STypedComparisonDate::EKind::Refused;
        return typed;
    }
    typed.kind = STypedComparisonDate::EKind::Complete;
    typed.date = *date;
    return typed;
}

CString CPriceComparisonRequests::ServiceCenterQuery(
    DWORD kid, const CString& sessionId, const std::vector<CString>& offers)
{
    CString query;
    query.Format(L"?job=addSCOFFER&KID=%u", static_cast<unsigned>(kid));
    AppendSessionId(query, sessionId);
    // ServiceCenterOffers returns text that is already percent-encoded; encoding it again here
    // would damage it.
    query += L"&art=PV&angebote=" + CPriceComparisonAnswer::ServiceCenterOffers(offers);
    return query;
}

CString CPriceComparisonRequests::HandOverParams(const COfferRecord& offer, const CString& vacancySessionId,
    const CString& xmlModusName, const CString& xmlTarget)
{
    CString params = L"&Buchungs_ID=" + offer.OfferID + L"&veranstalter=" + offer.vera + L"&OfferDestination=" +
        offer.zfl;
    // The XML mode and target only accompany a vacancy session; without one neither is sent, even
    // if given.
    if (!vacancySessionId.IsEmpty())
        params += L"&VakanzSessionId=" + vacancySessionId + L"&XmlModus=" + xmlModusName + L"&XmlTarget=" + xmlTarget;
    return params;
}

CString CPriceComparisonRequests::CalendarQuery(
    const CString& holidays, const CString& market, int port, const CString& language)
{
    CString code = language;
    LanguageNameToCode(code, false);
    code.MakeLower();
    CString query;
    // Holidays "H", market "M", port 653 and code "de" give "?3~H~M~~653~de", with an empty field
    // before the port.
    query.Format(L"?3~%s~%s~~%d~%s", holidays.GetString(), market.GetString(), port, code.GetString());
    return query;
}
