#pragma once

// The search windows' view of the application object.

#include "application/SearchContext.h"

class COfferViewApp;

class CSearchContextOfApp final : public ISearchContext
{
public:
    explicit CSearchContextOfApp(COfferViewApp& app)
        : m_app(app)
    { }

    const SAgentSession& Agent() const override;
    const SAgentSwitches& Switches() const override;
    const SProgramState& Program() const override;
    const SReferenceData& ReferenceData() const override;
    const SUserDefaults& UserDefaults() const override;
    IApplicationShell* Shell() const override;
    IMainWindow* MainWindow() const override;
    CAppNotices& Notices() override;
    CTagStores& TagStores() override;
    DWORD WebStartOptions() const override;
    const wchar_t* BuiltInVersion() const override;
    CString CurrencyCode(bool code) const override;
    int GiataImageClipId(const CString& hotelKey) const override;
    bool IsOrvadoMode(bool byProgramName) const override;
    void ShowConnectionError(DWORD errorCode) const override;
    void HideInfoBalloon() override;

    bool IsAirportCode(const CString& code) override;
    void ForgetWebStart() override;
    void MarkWebStartSearchApplied() override;
    void EndSession() override;
    void MarkServiceCenterForReload() override;
    void SetOneHotelSearch(bool oneHotel) override;
    void MarkHotelViewActive() override;
    void SetMultiVacancyPage(bool multiVacancy) override;
    void SetVacancySource(EVacancySource source) override;
    void StoreFormSwitches(DWORD switches, DWORD switches2) override;
    void ChangeFormSwitches(DWORD set, DWORD clear) override;

private:
    COfferViewApp& m_app;
};
