#pragma once

// The vacancy and price checker of the offers windows, made for the logged-in agent: the
// account's ids and the session's market, agency, session id and language.

#include <memory>

#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class IOffersContext;

class CSessionVacancyChecker
{
public:
    // A checker that reports to `owner`; `label` names the window in the checker's log lines.
    static std::unique_ptr<CNewXmlAvailabilityAndPriceChecker> Make(
        const IOffersContext& context, HWND owner, int port, const CString& travellers, const CString& label);
};
