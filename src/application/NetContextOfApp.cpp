/*
 * Forwards the login windows' requests to the application object, which keeps the state.
 */
#include "application/NetContextOfApp.h"

#include "application/OfferViewApp.h"
#include "tags/TagStores.h"

CString CNetContextOfApp::DeploymentHotline() const
{
    return m_app.GetDeploymentSettings().hotline;
}

std::unique_ptr<CLoginSequence> CNetContextOfApp::NewLoginSequence(
    const CUrlDirectory& directory, ILoginView* view, CLoginSequence::SOptions options)
{
    // Only a caller without session stores gets the application's; stores already in the options
    // are kept, so a login can fill others.
    if (options.services.sessionStores == nullptr)
        options.services.sessionStores = &m_app.TagStores();
    return std::make_unique<CLoginSequence>(m_app, directory, view, std::move(options));
}

void CNetContextOfApp::CompleteLogin(const SLoginResult& result)
{
    m_app.HandelLogin(result);
}
