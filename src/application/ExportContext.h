#pragma once

// What the export windows read of the application beyond what every context reads
// (IAppContext) and the few writes they do. The windows get it at construction instead of
// reaching for the application object; the application owns the one implementation
// (CExportContextOfApp).

#include "application/AppContext.h"
#include "common/DeploymentSettings.h"
#include "offers/BookingOfferData.h"
#include "platform/WinTypes.h"

class IExportContext : public IAppContext
{
public:
    virtual const SDeploymentSettings& DeploymentSettings() const = 0;
    // The offer on its way to booking; an export reads its vacancy session and trip-page wish.
    virtual const CBookingOfferData& BookingOffer() const = 0;
    // The market's currency affixes around an amount ("", ",-"; "£", "").
    virtual void GetCurrencyAffixes(CString& prefix, CString& suffix) const = 0;

    // The web booking mask's start is used up by the export it asked for. The customer tab strip
    // draws its selected tab by the bit, so AgentChanged goes out.
    virtual void EndWebMaskMode() = 0;
    // The offer went to its booking; the next producer starts afresh.
    virtual void ResetBookingOffer() = 0;
};
