/*
 * Creates a vacancy checker already bound to the agent's session, so callers supply just the
 * receiving window, port, travellers and label.
 */
#include "offers/ui/SessionVacancyChecker.h"

#include "application/OffersContext.h"

std::unique_ptr<CNewXmlAvailabilityAndPriceChecker> CSessionVacancyChecker::Make(
    const IOffersContext& context, HWND owner, int port, const CString& travellers, const CString& label)
{
    const SAgentSession& agent = context.Agent();
    const CSessionContext& session = agent.m_session;
    auto checker = std::make_unique<CNewXmlAvailabilityAndPriceChecker>(owner, CString(session.GetCid()),
        session.GetKid(), static_cast<int>(session.GetKidOriginal()), port, travellers, label);
    // Country and session id come from the agent, the agency name from its session, the language
    // from the program.
    checker->SetSession(
        {agent.m_strCountry, CString(session.GetAgencyName()), agent.SessionId(), context.Program().m_strLanguage});
    return checker;
}
