#pragma once

// The car-rental dialog a search bar opens. It is a window of the export library, which lies
// above the search bars, so the application hands it to the search windows' context at start
// (ISearchContext::SetCarRental); without one the bar's car-rental command does nothing.

#include "search/ui/OfferDlgBarBase.h"

class IBarCarRental
{
public:
    virtual ~IBarCarRental() = default;
    // Opens the bar's dialog with `start`, or fills and raises the one the bar has.
    virtual void Open(COfferDlgBarBase& bar, const COfferDlgBarBase::SCarRentalStart& start) = 0;
};
