/*
 * Turns the answer kept by a checker into a plain outcome record for one offer. MakeVacancyOutcome
 * copies status, prices and destination out of the checker; without an answer it hands over to
 * MakeFailedVacancyOutcome, which leaves prices, currency and destination empty.
 */
#include "offers/VacancyOutcome.h"

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"
#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "offers/OfferPrices.h"

SVacancyOutcome MakeVacancyOutcome(
    const CNewXmlAvailabilityAndPriceChecker& checker, const CString& offerId, int travellers)
{
    if (!checker.HasAnswer())
        return MakeFailedVacancyOutcome(offerId, LoadAppText(IDS_VACANCY_CHECK_BAD_ANSWER));
    using EStatus = SVacancyOutcome::EStatus;
    SVacancyOutcome outcome;
    outcome.offerId = offerId;
    // The enumerators go in as the numbers GetStatus is to answer with, so its result casts
    // straight back to EStatus. The last two arguments both stand for Undefined.
    outcome.status = static_cast<EStatus>(checker.GetStatus(static_cast<int>(EStatus::Available),
        static_cast<int>(EStatus::NotAvailable), static_cast<int>(EStatus::ToConfirm),
        static_cast<int>(EStatus::Undefined), static_cast<int>(EStatus::Undefined)));
    outcome.statusText = checker.GetStatusText();
    COfferPrices prices;
    prices.FromVacancyJson(checker.GetPriceInformation(), travellers);
    outcome.unitPrices = prices.unitPrices;
    outcome.currency = prices.currency;
    CString destinationName;
    // The name is only taken because the call fills both; the outcome keeps the code alone.
    checker.GetFlightDestination(outcome.destinationIata, destinationName);
    return outcome;
}

SVacancyOutcome MakeFailedVacancyOutcome(const CString& offerId, const CString& reason)
{
    SVacancyOutcome outcome;
    outcome.status = SVacancyOutcome::EStatus::Failed;
    outcome.offerId = offerId;
    outcome.statusText = reason;
    return outcome;
}
