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
