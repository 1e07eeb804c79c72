#pragma once

// What the vacancy and price check of one offer found, as the offer's row shows it.

#include <vector>

#include "platform/CString.h"

struct SVacancyOutcome
{
    enum class EStatus
    {
        Available,
        NotAvailable,
        ToConfirm,
        Undefined,
        Failed,  // no answer, no "Vacancy" object, or the check could not start
    };

    EStatus status = EStatus::Failed;
    CString offerId;
    CString statusText;  // the server's status text, or why the check failed
    std::vector<int> unitPrices;
    CString currency;
    CString destinationIata;
};

class CNewXmlAvailabilityAndPriceChecker;

// The outcome of a check whose answer `checker` keeps: its status and status text, the unit
// prices of the first `travellers` travellers with the answer's currency, and the flight's
// destination airport. A kept answer that is empty gives Failed.
SVacancyOutcome MakeVacancyOutcome(
    const CNewXmlAvailabilityAndPriceChecker& checker, const CString& offerId, int travellers);
// A check that could not run or brought no answer, with the reason for the agent.
SVacancyOutcome MakeFailedVacancyOutcome(const CString& offerId, const CString& reason);
