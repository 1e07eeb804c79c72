/*
 * Reads the session, the switches and the program settings through the grids' context, so that the
 * grids need not know where each value lives. PageSession copies what a request path needs into a
 * plain struct, which later changes of the session do not touch.
 */
#include "grids/ui/GridAppContext.h"

#include "application/GridsContext.h"
#include "common/ApplicationShell.h"
#include "common/SwitchBits.h"

namespace GridApp {

DWORD FeatureWord0(const IGridsContext& context)
{
    // Word 0 comes from the switches, while word 1 is asked of the agent's session.
    return context.Switches().m_dwFeatures;
}

DWORD FeatureWord1(const IGridsContext& context)
{
    return context.Agent().m_session.GetFeatures2();
}

bool IsMarket(const IGridsContext& context, const wchar_t* country)
{
    return context.Agent().m_session.IsCountry(country);
}

SResultPageSession PageSession(const IGridsContext& context, const CString& travelTypeCode)
{
    SResultPageSession session;
    session.searchUrl = context.Program().m_strSearchUrl;
    session.travelTypeCode = travelTypeCode;
    const CSessionContext& sessionContext = context.Agent().m_session;
    session.kid = sessionContext.GetKid();
    session.country = CString(sessionContext.GetCountry().c_str());
    // The request carries the market in lower case, whatever case the session keeps.
    session.country.MakeLower();
    session.agencyIdParams = CString(sessionContext.GetAgencyIdParams().c_str());
    session.subAgent = context.Agent().m_nSubAgencyId;
    session.debug = (context.Switches().m_dwSwitches & Switch0::DebugMode) != 0;
    session.sessionId = context.Agent().SessionId();
    return session;
}

void ShowMessage(const IGridsContext& context, const CString& text, UINT icon)
{
    // Without a shell the message is dropped silently.
    if (context.Shell() != nullptr)
        context.Shell()->ShowMessage(text, icon);
}

}  // namespace GridApp
