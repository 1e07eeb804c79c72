#include "grids/ui/GridAppContext.h"

#include "common/ApplicationShell.h"
#include "common/SwitchBits.h"
#include "application/OfferViewApp.h"

namespace GridApp {

DWORD FeatureWord0()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->Switches().m_dwFeatures : 0;
}

DWORD FeatureWord1()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->Agent().m_session.GetFeatures2() : 0;
}

bool IsMarket(const wchar_t* country)
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && app->Agent().m_session.IsCountry(country);
}

SResultPageSession PageSession(const CString& travelTypeCode)
{
    SResultPageSession session;
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return session;
    session.searchUrl = app->Program().m_strSearchUrl;
    session.travelTypeCode = travelTypeCode;
    const CSessionContext& context = app->Agent().m_session;
    session.kid = context.GetKid();
    session.country = CString(context.GetCountry().c_str());
    session.country.MakeLower();
    session.agencyIdParams = CString(context.GetAgencyIdParams().c_str());
    session.subAgent = app->Agent().m_nSubAgencyId;
    session.debug = (app->Switches().m_dwSwitches & Switch0::DebugMode) != 0;
    session.sessionId = app->Agent().m_strSessionId;
    return session;
}

void ShowMessage(const CString& text, UINT icon)
{
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && app->Shell() != nullptr)
        app->Shell()->ShowMessage(text, icon);
}

}  // namespace GridApp
