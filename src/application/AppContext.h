#pragma once

// What every windows library's context reads of the application: the agent's session and
// switches, the program's state, the reference data, the shell and the main window, the notices
// and the connection error message. Each library's context (application/<Library>Context.h)
// derives from it and adds its own reads and named writes; CAppContextOfApp implements it once on
// the application object.

#include "application/AgentSession.h"
#include "application/AgentSwitches.h"
#include "application/MainWindow.h"
#include "application/ProgramState.h"
#include "application/ReferenceData.h"
#include "common/AppNotices.h"
#include "platform/WinTypes.h"

class IApplicationShell;

class IAppContext
{
public:
    virtual ~IAppContext() = default;

    virtual const SAgentSession& Agent() const = 0;
    virtual const SAgentSwitches& Switches() const = 0;
    virtual const SProgramState& Program() const = 0;
    virtual const SReferenceData& ReferenceData() const = 0;
    // Null in headless use.
    virtual IApplicationShell* Shell() const = 0;
    // Null until the main window is up.
    virtual IMainWindow* MainWindow() const = 0;
    virtual CAppNotices& Notices() = 0;
    virtual void ShowConnectionError(DWORD errorCode) const = 0;
};
