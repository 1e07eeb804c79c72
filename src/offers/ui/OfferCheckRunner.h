#pragma once

// Runs the vacancy and price check of one offer and reports its outcome on the UI thread. One
// check at a time; starting another forgets the running one.

#include <functional>
#include <memory>

#include "offers/VacancyOutcome.h"

class COfferRecord;
class IOffersContext;

class COfferCheckRunner
{
public:
    using Callback = std::function<void(const SVacancyOutcome&)>;

    COfferCheckRunner(IOffersContext& context, Callback onOutcome);
    ~COfferCheckRunner();

    // Starts the check of the offer (OfferID, vera, datum, dauer, personen, port). False when it
    // cannot start; the callback has then been told (status Failed) already.
    bool Start(const COfferRecord& offer);
    bool IsRunning() const;
    // Forgets the running check; its answer is dropped.
    void Cancel();

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_impl;
};
