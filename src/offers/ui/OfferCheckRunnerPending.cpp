// Placeholder body until the vacancy check is in; replaced by OfferCheckRunner.cpp.
#include "offers/ui/OfferCheckRunner.h"

#include "offers/OfferRecord.h"

struct COfferCheckRunner::SImpl
{
    Callback onOutcome;
};

COfferCheckRunner::COfferCheckRunner(Callback onOutcome)
    : m_impl(std::make_unique<SImpl>())
{
    m_impl->onOutcome = std::move(onOutcome);
}
COfferCheckRunner::~COfferCheckRunner() = default;
// Tells the callback an outcome that carries only the OfferID, then returns false, so callers take
// their path for a check that did not start.
bool COfferCheckRunner::Start(const COfferRecord& offer)
{
    SVacancyOutcome outcome;
    outcome.offerId = offer.OfferID;
    if (m_impl->onOutcome)
        m_impl->onOutcome(outcome);
    return false;
}
// False matches Start, which leaves no check under way.
bool COfferCheckRunner::IsRunning() const
{
    return false;
}
void COfferCheckRunner::Cancel() { }
