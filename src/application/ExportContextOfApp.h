#pragma once

// The export windows' view of the application object.

#include "application/ExportContext.h"

class COfferViewApp;

class CExportContextOfApp final : public IExportContext
{
public:
    explicit CExportContextOfApp(COfferViewApp& app)
        : m_app(app)
    { }

    const SAgentSession& Agent() const override;
    const SAgentSwitches& Switches() const override;
    const SProgramState& Program() const override;
    const SDeploymentSettings& DeploymentSettings() const override;
    const CBookingOfferData& BookingOffer() const override;
    IApplicationShell* Shell() const override;
    IMainWindow* MainWindow() const override;
    void ShowConnectionError(DWORD errorCode) const override;

    void EndWebMaskMode() override;
    void ResetBookingOffer() override;

private:
    COfferViewApp& m_app;
};
