#pragma once

// The shell windows' context on the application object.

#include "application/ShellContext.h"

class COfferViewApp;

class CShellContextOfApp final : public IShellContext
{
public:
    explicit CShellContextOfApp(COfferViewApp& app)
        : m_app(app)
    { }

    const SAgentSession& Agent() const override;
    const SAgentSwitches& Switches() const override;
    const SProgramState& Program() const override;
    CString ProgramVersion() const override;
    CAppNotices& Notices() override;
    IMainWindow* MainWindow() const override;
    bool IsInTripPageLists(const CString& tourOperator, int travelType) const override;
    bool IrisFallbackExport(int exportType, const CString& tourOperator, int& fallback) const override;
    SExportRightsContext ExportRights() const override;
    const CBookingOfferData& BookingOffer() const override;
    void TakeBookingOfferOfPage(const CString& sessionJson, int xmlMode) override;
    void SetTripPageAfterExport(bool create) override;
    void RestoreBookingOffer(const CBookingOfferData& before) override;

private:
    COfferViewApp& m_app;
};
