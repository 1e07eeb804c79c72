/*
 * Checks the vacancy and price of a single offer and hands the result to its owner through a
 * callback. Start builds a fresh checker, whose reply comes back as a window message to the target
 * in SImpl; OnReply drops stale replies and turns a current one into an outcome. The running flag
 * is set once the request is under way and cleared before the callback is told. Cancel ends a
 * check without telling the callback.
 */
#include "offers/ui/OfferCheckRunner.h"

#include <ctime>

#include "common/AppStrings.h"
#include "common/LeadingNumber.h"
#include "common/RequestFailure.h"
#include "offers/OffersStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/OffersContext.h"
#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "offers/OfferRecord.h"
#include "offers/ui/SessionVacancyChecker.h"
#include "platform/MessageTarget.h"

namespace {

// An answer that is no vacancy, or one too large to be taken: the check's own text for an
// answer that cannot be read.
bool IsUnreadableAnswer(WPARAM kind, DWORD code)
{
    if (ClassifyRequestFailure(kind, code) == ERequestFailure::TooLarge)
        return true;
    // These two codes count only under REQUESTDONE_OTHER_ERROR; under another kind the same number
    // is no checker code.
    return kind == REQUESTDONE_OTHER_ERROR &&
        (code == CNewXmlAvailabilityAndPriceChecker::FAILURE_NOT_JSON ||
            code == CNewXmlAvailabilityAndPriceChecker::FAILURE_NO_VACANCY);
}

}  // namespace

// The checker posts its outcome to the message target, whose handler runs on the UI thread;
// a new check replaces the checker, so the answer of the one before has nobody to reach, and
// a message of it already queued fails the generation test.
struct COfferCheckRunner::SImpl
{
    explicit SImpl(IOffersContext& context)
        : context(context)
    { }

    IOffersContext& context;
    Callback onOutcome;
    std::unique_ptr<CNewXmlAvailabilityAndPriceChecker> checker;
    CString offerId;
    int travellers = 0;
    bool running = false;
    // Declared last, so it is destroyed first, while the checker and the callback its handler uses
    // still exist.
    CMessageTarget target{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == UM_CHECKRESULT || message == UM_REQUESTDONE)
            OnReply(message, wParam, CMessagePayload::Get<SVacancyCheckReply>(lParam));
        return 0;
    }};

    void Tell(const SVacancyOutcome& outcome) const
    {
        if (onOutcome)
            onOutcome(outcome);
    }

    // Returns false so that Start can return it directly. offerId must be set by then, because the
    // outcome carries it.
    bool Fail(const CString& reason)
    {
        running = false;
        if (checker)
            checker->Cancel();
        Tell(MakeFailedVacancyOutcome(offerId, reason));
        return false;
    }

    void OnReply(UINT message, WPARAM kind, const SVacancyCheckReply& reply)
    {
        if (!running || !checker || !checker->IsCurrent(reply.generation))
            return;  // a check that was cancelled or replaced since
        // Cleared before the callback, so IsRunning() is already false inside it.
        running = false;
        if (message == UM_CHECKRESULT) {
            // The outcome is read from the checker before the callback runs, since the callback
            // may start a check that replaces it.
            Tell(MakeVacancyOutcome(*checker, offerId, travellers));
            return;
        }
        const bool unreadable = IsUnreadableAnswer(kind, reply.code);
        CString reason;
        if (unreadable)
            reason = LoadAppText(IDS_VACANCY_CHECK_BAD_ANSWER);
        else
            reason.Format(LoadAppText(IDS_VACANCY_CHECK_NO_ANSWER).GetString(), static_cast<unsigned>(reply.code));
        Tell(MakeFailedVacancyOutcome(offerId, reason));
    }
};

COfferCheckRunner::COfferCheckRunner(IOffersContext& context, Callback onOutcome)
    : m_impl(std::make_unique<SImpl>(context))
{
    m_impl->onOutcome = std::move(onOutcome);
}

COfferCheckRunner::~COfferCheckRunner() = default;

bool COfferCheckRunner::Start(const COfferRecord& offer)
{
    SImpl& impl = *m_impl;
    impl.checker.reset();
    impl.running = false;
    // Set before the first way out through Fail, which names the offer by this id.
    impl.offerId = offer.OfferID;
    impl.travellers = offer.CountTravellers();
    impl.checker = CSessionVacancyChecker::Make(
        impl.context, impl.target.GetSafeHwnd(), offer.port, offer.personen, CString(L"OfferCheck"));
    if (!impl.checker->CanStart())
        return impl.Fail(LoadAppText(IDS_VACANCY_CHECK_NOT_STARTED));

    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    int termin = 0;
    int ruecktermin = 0;
    const int nights = ReadLeadingInt(offer.dauer.Std());
    // The two computed dates are not used further: the call only tells a bad date from a start
    // failure, so that the agent gets the text with the date in it.
    if (!CNewXmlAvailabilityAndPriceChecker::ComputeTravelDates(offer.datum, nights, today, termin, ruecktermin)) {
        CString reason;
        reason.Format(LoadAppText(IDS_VACANCY_CHECK_BAD_DATE).GetString(), offer.datum.GetString());
        return impl.Fail(reason);
    }
    if (!impl.checker->StartCheckForDate(offer.OfferID, offer.vera, offer.datum, nights))
        return impl.Fail(LoadAppText(IDS_VACANCY_CHECK_NOT_STARTED));
    impl.running = true;
    return true;
}

bool COfferCheckRunner::IsRunning() const
{
    return m_impl->running;
}

// The checker object stays until the next Start; with running false, OnReply drops a reply still
// queued.
void COfferCheckRunner::Cancel()
{
    m_impl->running = false;
    if (m_impl->checker)
        m_impl->checker->Cancel();
}
