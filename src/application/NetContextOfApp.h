/*
 * Declares the adapter through which login windows reach the application, which owns it.
 */
#pragma once

// The login windows' context on the application object.

#include "application/AppContextOfApp.h"
#include "application/NetContext.h"

class COfferViewApp;

class CNetContextOfApp final : public CAppContextOfApp<INetContext>
{
public:
    // The application creates this inside its own constructor, so nothing may be called on app
    // here.
    explicit CNetContextOfApp(COfferViewApp& app)
        : CAppContextOfApp(app)
    { }

    CString DeploymentHotline() const override;
    std::unique_ptr<CLoginSequence> NewLoginSequence(
        const CUrlDirectory& directory, ILoginView* view, CLoginSequence::SOptions options) override;
    void CompleteLogin(const SLoginResult& result) override;
};
