/*
 * Translates between the stored double-click action and what the settings page shows, and saves
 * the agent's choice.
 */
#include "application/DoubleClickSettings.h"

#include "application/OfferViewApp.h"
#include "common/SwitchBits.h"
#include "common/UserSection.h"
#include "platform/Profile.h"

bool CDoubleClickSettings::OffersProductComparison(DWORD features1)
{
    return (features1 & Feature1::AgencyDoubleClick) != 0;
}

int CDoubleClickSettings::ShownAction(int storedAction, DWORD features1)
{
    if (storedAction == OfficeDefault && (features1 & Feature1::DoubleClickComparison) != 0)
        return ProductComparison;
    return storedAction;
}

bool CDoubleClickSettings::Save(COfferViewApp& app, int action)
{
    // Set before the profile write, so the choice holds for this session even when the profile
    // refuses it.
    app.MutableSwitches().m_nDoubleClickAction = action;
    return CProfile::Instance().WriteInt(UserSection(app.Agent().m_strUserName), L"DCLK_AKTION", action);
}
