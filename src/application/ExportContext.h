#pragma once

// What the export windows read of the application and the few writes they do. The windows get
// it at construction instead of reaching for the application object; the application owns the
// one implementation (CExportContextOfApp).

#include "application/AgentSession.h"
#include "application/AgentSwitches.h"
#include "application/MainWindow.h"
#include "application/ProgramState.h"
#include "common/DeploymentSettings.h"
#include "offers/BookingOfferData.h"
#include "platform/WinTypes.h"

class IApplicationShell;

class IExportContext
{
public:
    virtual ~IExportContext() = default;

    virtual const SAgentSession& Agent() const = 0;
    virtual const SAgentSwitches& Switches() const = 0;
    virtual const SProgramState& Program() const = 0;
    virtual const SDeploymentSettings& DeploymentSettings() const = 0;
    // The offer on its way to booking; an export reads its vacancy session and trip-page wish.
    virtual const CBookingOfferData& BookingOffer() const = 0;
    // Null in headless use.
    virtual IApplicationShell* Shell() const = 0;
    // Null until the main window is up.
    virtual IMainWindow* MainWindow() const = 0;
    virtual void ShowConnectionError(DWORD errorCode) const = 0;

    // The web booking mask's start is used up by the export it asked for. No window follows the
    // bit, so no notice goes out.
    virtual void EndWebMaskMode() = 0;
    // The offer went to its booking; the next producer starts afresh.
    virtual void ResetBookingOffer() = 0;
};
