#pragma once

// What the search windows (the search bars, their sub tabs, name search, hotel filters, page
// commands and follow-ups) read of the application beyond what every context reads
// (IAppContext) and the few writes they do. The windows get it at construction instead of
// reaching for the application object; the application owns the one implementation
// (CSearchContextOfApp).

#include "application/AppContext.h"
#include "common/UserDefaults.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CTagStores;
class IBarCarRental;
class IBarOfferDialogs;

class ISearchContext : public IAppContext
{
public:
    virtual const SUserDefaults& UserDefaults() const = 0;
    virtual CTagStores& TagStores() = 0;
    // What the last web start asked for (WebStartOption bits).
    virtual DWORD WebStartOptions() const = 0;
    // The program's own version, for a state that names none.
    virtual const wchar_t* BuiltInVersion() const = 0;
    virtual CString CurrencyCode(bool code) const = 0;
    virtual int GiataImageClipId(const CString& hotelKey) const = 0;
    virtual bool IsOrvadoMode(bool byProgramName) const = 0;
    virtual void HideInfoBalloon() = 0;
    // The ServiceCenter's number of offers as the server last told it.
    virtual int ServiceCenterCount() const = 0;

    // ---- the writes of the search windows
    // Exact code of the airports list; an empty list is first filled from its cache file, which
    // is news of the reference data.
    virtual bool IsAirportCode(const CString& code) = 0;
    // The web start is used up: its options no longer apply, or its search record was applied.
    virtual void ForgetWebStart() = 0;
    virtual void MarkWebStartSearchApplied() = 0;
    // A page said the session is over: the next request logs in anew.
    virtual void EndSession() = 0;
    // The ServiceCenter's list changed on the server; the ServiceCenter tab loads it again.
    virtual void MarkServiceCenterForReload() = 0;
    // A page of the ServiceCenter or its answer told its count: it is kept for the windows that
    // show it, and they hear ServiceCenterCountChanged.
    virtual void SetServiceCenterCount(int count) = 0;
    // The next search names one hotel or starts from a destination record (the result grids
    // clear the mark).
    virtual void SetOneHotelSearch(bool oneHotel) = 0;
    // The hotels view shows its news tab.
    virtual void MarkHotelViewActive() = 0;
    // The booking frame treats the page it opens next as the multi-vacancy page, or not.
    virtual void SetMultiVacancyPage(bool multiVacancy) = 0;
    virtual void SetVacancySource(EVacancySource source) = 0;
    // The main bar's form rules keep switch word 0 and 1 in step with the form.
    virtual void StoreFormSwitches(DWORD switches, DWORD switches2) = 0;
    virtual void ChangeFormSwitches(DWORD set, DWORD clear) = 0;

    // ---- the windows of the libraries above the search windows, which the application's windows
    // hand in at start (each outlives the bars); null: none.
    // The modal offer dialogs of the bars; without them a bar logs the request and runs none.
    virtual IBarOfferDialogs* OfferDialogs() const = 0;
    virtual void SetOfferDialogs(IBarOfferDialogs* dialogs) = 0;
    // The bars' car-rental dialog; without it the car-rental command does nothing.
    virtual IBarCarRental* CarRental() const = 0;
    virtual void SetCarRental(IBarCarRental* carRental) = 0;
};
