#pragma once

// The rows an offers grid hands to the ServiceCenter transfer dialog: each marked offer as its
// record under a label that names it ("<n>) <operator> am <date> [ab <from>] für <price>").
// The record travels whole, so no text of the offer can split or shift the row.

#include "offers/OfferRecord.h"
#include "offers/SCTransferItems.h"
#include "platform/CString.h"

// The cells of a marked row that its label shows.
struct SServiceCenterOfferCells
{
    CString tourOperator;
    CString date;
    CString from;
    CString price;
};

// `number` counts from 1; the departure airport is named only `withAirport`.
CString ServiceCenterOfferLabel(int number, const SServiceCenterOfferCells& cells, bool withAirport);

// The dialog's row of an offer: the label and the record (whose OfferID is the row's code).
SCTransferRow ServiceCenterOfferRow(
    int number, const SServiceCenterOfferCells& cells, const COfferRecord& offer, bool withAirport);
