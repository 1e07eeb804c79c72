#pragma once

// The accessors that all the windows libraries' contexts share, on the application object, so
// that each is written once: C<Library>ContextOfApp derives from
// CAppContextOfApp<I<Library>Context> and implements only its library's own part. The instances
// for the contexts are made in AppContextOfApp.cpp.

#include "application/AppContext.h"

class COfferViewApp;

template <class Context> class CAppContextOfApp : public Context
{
public:
    const SAgentSession& Agent() const final;
    const SAgentSwitches& Switches() const final;
    const SProgramState& Program() const final;
    const SReferenceData& ReferenceData() const final;
    IApplicationShell* Shell() const final;
    IMainWindow* MainWindow() const final;
    CAppNotices& Notices() final;
    void ShowConnectionError(DWORD errorCode) const final;

protected:
    explicit CAppContextOfApp(COfferViewApp& app)
        : m_app(app)
    { }

    COfferViewApp& m_app;
};
