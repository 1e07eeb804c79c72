/*
 * Declares the adapter that lets search windows work on the application through ISearchContext.
 * The template base supplies the part common to the contexts and the m_app access the methods use.
 * The two dialog interfaces are the only state added here; the rest is forwarded to the
 * application.
 */
#pragma once

// The search windows' view of the application object.

#include "application/AppContextOfApp.h"
#include "application/SearchContext.h"

// A forward declaration is enough here, since the members that use the application are defined in
// the source file.
class COfferViewApp;

class CSearchContextOfApp final : public CAppContextOfApp<ISearchContext>
{
public:
    explicit CSearchContextOfApp(COfferViewApp& app)
        : CAppContextOfApp(app)
    { }

    const SUserDefaults& UserDefaults() const override;
    CTagStores& TagStores() override;
    DWORD WebStartOptions() const override;
    const wchar_t* BuiltInVersion() const override;
    CString CurrencyCode(bool code) const override;
    int GiataImageClipId(const CString& hotelKey) const override;
    bool IsOrvadoMode(bool byProgramName) const override;
    void HideInfoBalloon() override;
    int ServiceCenterCount() const override;

    bool IsAirportCode(const CString& code) override;
    void ForgetWebStart() override;
    void MarkWebStartSearchApplied() override;
    void EndSession() override;
    void MarkServiceCenterForReload() override;
    void SetServiceCenterCount(int count) override;
    void SetOneHotelSearch(bool oneHotel) override;
    void MarkHotelViewActive() override;
    void SetMultiVacancyPage(bool multiVacancy) override;
    void SetVacancySource(EVacancySource source) override;
    void StoreFormSwitches(DWORD switches, DWORD switches2) override;
    void ChangeFormSwitches(DWORD set, DWORD clear) override;

    IBarOfferDialogs* OfferDialogs() const override { return m_offerDialogs; }
    void SetOfferDialogs(IBarOfferDialogs* dialogs) override { m_offerDialogs = dialogs; }
    IBarCarRental* CarRental() const override { return m_carRental; }
    void SetCarRental(IBarCarRental* carRental) override { m_carRental = carRental; }

private:
    // Plain pointers that are stored and handed back but not deleted here. They stay null until
    // the setters run, so callers test them before use.
    IBarOfferDialogs* m_offerDialogs = nullptr;
    IBarCarRental* m_carRental = nullptr;
};
