#pragma once

// The part every windows library's context shares (IAppContext), as plain records for tests
// that build a window or a helper alone: the test sets the records, the main window and the
// shell, and publishes on `notices` as the application would. A library's fake derives from
// FakeAppContext<I<Library>Context> and adds its own answers.

#include "application/AppContext.h"

namespace vel::test {

template <class Context = IAppContext> class FakeAppContext : public Context
{
public:
    const SAgentSession& Agent() const override { return agent; }
    const SAgentSwitches& Switches() const override { return switches; }
    const SProgramState& Program() const override { return program; }
    const SReferenceData& ReferenceData() const override { return referenceData; }
    IApplicationShell* Shell() const override { return shell; }
    IMainWindow* MainWindow() const override { return mainWindow; }
    CAppNotices& Notices() override { return notices; }
    void ShowConnectionError(DWORD) const override { }

    SAgentSession agent;
    SAgentSwitches switches;
    SProgramState program;
    SReferenceData referenceData;
    CAppNotices notices;
    IApplicationShell* shell = nullptr;
    IMainWindow* mainWindow = nullptr;
};

}  // namespace vel::test
