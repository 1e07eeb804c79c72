/*
 * Passes the export windows' reads and writes straight on to the application object and keeps no
 * state of its own here.
 */
#include "application/ExportContextOfApp.h"

#include "application/OfferViewApp.h"
#include "common/SwitchBits.h"

void CExportContextOfApp::GetCurrencyAffixes(CString& prefix, CString& suffix) const
{
    m_app.GetCurrencyAffixes(prefix, suffix);
}

const SDeploymentSettings& CExportContextOfApp::DeploymentSettings() const
{
    return m_app.GetDeploymentSettings();
}

const CBookingOfferData& CExportContextOfApp::BookingOffer() const
{
    return m_app.GetBookingOfferData();
}

void CExportContextOfApp::EndWebMaskMode()
{
    // Cleared before the notice goes out, so whoever reacts to it already reads the new switch
    // word.
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::WebMaskMode;
    m_app.Notices().Publish(EAppNotice::AgentChanged);
}

void CExportContextOfApp::ResetBookingOffer()
{
    m_app.GetBookingOfferData().Reset();
}
