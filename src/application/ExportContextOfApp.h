/*
 * Implements the export windows' interface on top of one application object, which the constructor
 * hands to the base template; the overrides reach it through the base and add the export-specific
 * calls.
 */
#pragma once

// The export windows' view of the application object.

#include "application/AppContextOfApp.h"
#include "application/ExportContext.h"

class COfferViewApp;

class CExportContextOfApp final : public CAppContextOfApp<IExportContext>
{
public:
    explicit CExportContextOfApp(COfferViewApp& app)
        : CAppContextOfApp(app)
    { }

    const SDeploymentSettings& DeploymentSettings() const override;
    const CBookingOfferData& BookingOffer() const override;
    void GetCurrencyAffixes(CString& prefix, CString& suffix) const override;

    void EndWebMaskMode() override;
    void ResetBookingOffer() override;
};
