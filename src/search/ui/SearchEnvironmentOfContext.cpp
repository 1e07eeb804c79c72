/*
 * Copies the switches, session values, country and caller's time into a fresh environment on each
 * call, so later changes in the context need a new call.
 */
#include "search/ui/SearchEnvironmentOfContext.h"

#include "application/AppContext.h"

SSearchEnvironment SearchEnvironmentOf(const IAppContext& context, std::time_t now)
{
    SSearchEnvironment environment;
    environment.now = now;
    const SAgentSwitches& switches = context.Switches();
    environment.dwSwitches = switches.m_dwSwitches;
    environment.dwSwitches2 = switches.m_dwSwitches2;
    environment.dPriceFactor = switches.m_dPriceFactor;
    const CSessionContext& session = context.Agent().m_session;
    environment.dwFeatures = session.GetFeatures();
    environment.dwFeatures2 = session.GetFeatures2();
    environment.strAgentParam = CString(session.GetAgentParam(false).c_str());
    environment.strCountry = context.Agent().m_strCountry;
    // Only the address is stored: the context's reference data must outlive the returned
    // environment.
    environment.vaModel = &context.ReferenceData().m_vaModel;
    return environment;
}
