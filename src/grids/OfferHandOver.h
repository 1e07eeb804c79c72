#pragma once

// What the offers grids hand the search bar with an offer: the vacancy page's hand-over and the
// ServiceCenter transfer's list. They lie in the grids' headless library so that the bar, which
// lies below the grid windows, reads them.

#include "grids/SelectedOffer.h"
#include "offers/OfferRecord.h"
#include "platform/CString.h"

// The vacancy page of an offer: the row's tour operator and hotel code, its booking parameters
// and the chosen offer (a copy: the bar owns it).
struct SOfferHandOver
{
    CString tourOperator;
    CString hotelCode;
    CString bookingParams;
    CSelectedOffer offer;
};
