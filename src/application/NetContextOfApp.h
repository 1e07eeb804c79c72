#pragma once

// The login windows' context on the application object.

#include "application/NetContext.h"

class COfferViewApp;

class CNetContextOfApp final : public INetContext
{
public:
    explicit CNetContextOfApp(COfferViewApp& app)
        : m_app(app)
    { }

    const SAgentSwitches& Switches() const override;
    CString DeploymentHotline() const override;
    std::unique_ptr<CLoginSequence> NewLoginSequence(
        const CUrlDirectory& directory, ILoginView* view, CLoginSequence::SOptions options) override;
    void CompleteLogin(const SLoginResult& result) override;

private:
    COfferViewApp& m_app;
};
