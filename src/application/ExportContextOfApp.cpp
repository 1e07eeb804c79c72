#include "application/ExportContextOfApp.h"

#include "application/OfferViewApp.h"
#include "common/SwitchBits.h"

const SAgentSession& CExportContextOfApp::Agent() const
{
    return m_app.Agent();
}

const SAgentSwitches& CExportContextOfApp::Switches() const
{
    return m_app.Switches();
}

const SProgramState& CExportContextOfApp::Program() const
{
    return m_app.Program();
}

const SDeploymentSettings& CExportContextOfApp::DeploymentSettings() const
{
    return m_app.GetDeploymentSettings();
}

const CBookingOfferData& CExportContextOfApp::BookingOffer() const
{
    return m_app.GetBookingOfferData();
}

IApplicationShell* CExportContextOfApp::Shell() const
{
    return m_app.Shell();
}

IMainWindow* CExportContextOfApp::MainWindow() const
{
    return m_app.GetMainWindow();
}

void CExportContextOfApp::ShowConnectionError(DWORD errorCode) const
{
    m_app.ShowConnectionError(errorCode);
}

void CExportContextOfApp::EndWebMaskMode()
{
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::WebMaskMode;
}

void CExportContextOfApp::ResetBookingOffer()
{
    m_app.GetBookingOfferData().Reset();
}
