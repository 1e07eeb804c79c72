/*
 * Gathers session rights, market, reference data and an ini value into one context, partly as
 * copies and partly as references into the application.
 */
#include "application/ExportRights.h"

#include "application/OfferViewApp.h"
#include "common/AppStrings.h"
#include "common/IniReaders.h"
#include "net/TextTests.h"

SExportRightsContext CExportRights::Context(const COfferViewApp& app)
{
    SExportRightsContext context;
    const CSessionContext& session = app.Agent().m_session;
    context.rights = session.GetReservationSystems();
    context.serverRights = session.GetBookingSystems();
    context.features = session.GetFeatures();
    context.country = app.Agent().m_strCountry;
    context.bauEsp = app.ReferenceData().m_strBauesp;
    // Only the two lowest bits count here: 0x7 gives 3.
    context.midOfficeClients = static_cast<int>(app.Switches().m_dwInstalledClients & 0x3);
    ReadBosysIniValue(L"Bosys_Name=", context.bosysName);
    context.specialAgency = IsSpecialAgencyCode(app.Agent().m_strAgencyName);
    context.irisFlags = &app.ReferenceData().m_irisFlags;
    // Captures the application's own session, not a local copy, so the test still works after this
    // function returns, as long as the application lives.
    context.isMaskOperator = [&session](const CString& tourOperator) {
        return session.IsMaskTourOperator(tourOperator.GetString());
    };
    context.caption = [](UINT id) { return LoadAppText(id); };
    return context;
}
