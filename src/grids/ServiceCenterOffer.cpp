/*
 * Formats the numbered label of a marked offer from its cells and pairs it with the offer's record
 * for the transfer dialog.
 */
#include "grids/ServiceCenterOffer.h"

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"

CString ServiceCenterOfferLabel(int number, const SServiceCenterOfferCells& cells, bool withAirport)
{
    CString label;
    // The two texts take different arguments, five with the airport and four without, so the
    // placeholders of each resource text must match its own call in number and order.
    if (withAirport)
        label.Format(LoadAppText(IDS_OFFER_SC_ENTRY_WITH_AIRPORT).GetString(), number, cells.tourOperator.GetString(),
            cells.date.GetString(), cells.from.GetString(), cells.price.GetString());
    else
        label.Format(LoadAppText(IDS_OFFER_SC_ENTRY).GetString(), number, cells.tourOperator.GetString(),
            cells.date.GetString(), cells.price.GetString());
    return label;
}

SCTransferRow ServiceCenterOfferRow(
    int number, const SServiceCenterOfferCells& cells, const COfferRecord& offer, bool withAirport)
{
    return CSCTransferItems::OfferRow(ServiceCenterOfferLabel(number, cells, withAirport), offer);
}
