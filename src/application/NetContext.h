#pragma once

// What the login windows (net/ui) read of the application beyond what every context reads
// (IAppContext; its switches colour and title the dialog) and do with it: the deployment's
// hotline, the login sequence on the application, and the hand-over of a completed login.
// COfferViewApp owns the one of the running program (NetContext()).

#include <memory>

#include "application/AppContext.h"
#include "application/LoginSequence.h"
#include "net/LoginView.h"
#include "platform/CString.h"

class CUrlDirectory;

class INetContext : public IAppContext
{
public:
    // The hotline text of the deployment, the default of the profile's "Hotline".
    virtual CString DeploymentHotline() const = 0;
    // A login sequence on the application for `view`; without session stores in `options` it
    // fills the application's tag stores.
    virtual std::unique_ptr<CLoginSequence> NewLoginSequence(
        const CUrlDirectory& directory, ILoginView* view, CLoginSequence::SOptions options) = 0;
    // The application takes the login over and hands it to its main window when there is one.
    virtual void CompleteLogin(const SLoginResult& result) = 0;
};
