#pragma once

// The headless rules of the price comparison's requests: the parameters of the request for the
// alternatives (date, departure airport), the ServiceCenter mark of listed rows, the parameters
// that hand a row over to booking, the calendar page's query and the reading of the date the
// agent types into the date field.

#include <ctime>
#include <vector>

#include "offers/OfferRecord.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// What the date field holds as the agent types.
struct STypedComparisonDate
{
    enum class EKind
    {
        Incomplete,  // neither "TTMM" nor "TTMMJJ" yet: nothing to ask for
        Refused,     // no date: the agent is told and types again
        Complete,    // `date` is the date at local midnight
    };
    EKind kind = EKind::Incomplete;
    std::tm date{};
};

class CPriceComparisonRequests
{
public:
    // The hotel-only and holiday-home travel types have no departure airport.
    static bool HasDepartureAirport(int port);
    // "&termin=<seconds>;100;1": the alternatives on the departure date `date`.
    static CString DateParam(int date);
    // "&abflughafen=<airport>;100".
    static CString AirportParam(const CString& airport);

    // The field's text with its points removed, relative to `today`: two digits above 31 or a
    // month above 12 are refused at once; four or six digits are read as "TTMM" or "TTMMJJ"
    // (CPriceComparisonAnswer::ParseDate) and refused when they are no date.
    static STypedComparisonDate ReadTypedDate(const CString& digits, const std::tm& today);

    // The query that marks `offers` (transfer texts) for the ServiceCenter:
    // "?job=addSCOFFER&KID=<kid>&SID=<session>&art=PV&angebote=<offers>".
    static CString ServiceCenterQuery(DWORD kid, const CString& sessionId, const std::vector<CString>& offers);

    // The booking parameters of a row handed over: its booking id, operator and destination
    // airport, and, when the row was checked (`vacancySessionId` not empty), the session of its
    // check with the check's kind and target.
    static CString HandOverParams(const COfferRecord& offer, const CString& vacancySessionId,
        const CString& xmlModusName, const CString& xmlTarget);

    // The calendar page's query: "?3~<holidays>~<market>~~<port>~<language>", the language as
    // its lower-case code.
    static CString CalendarQuery(const CString& holidays, const CString& market, int port, const CString& language);
};
