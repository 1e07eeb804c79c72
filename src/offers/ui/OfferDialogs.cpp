/*
 * Creates and runs the offer dialogs for the search bars, giving them the shared offers context.
 */
#include "offers/ui/OfferDialogs.h"

#include "offers/ui/AdminDialog.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "offers/ui/PreisVergleich.h"
#include "offers/ui/ProduktVergleich.h"
#include "search/ui/OfferDlgBarBase.h"

// The result is 1 whether the agent confirmed, cancelled or the dialog never ran, so a caller
// learns nothing about the transfer from it.
int COfferDialogs::RunServiceCenterTransfer(COfferDlgBarBase& bar)
{
    CGetHotelForSDruck dialog(m_context, nullptr);
    if (dialog.InitFromSearchBar(&bar) == 1)
        dialog.DoModal();
    return 1;
}

void COfferDialogs::RunPriceComparison(COfferDlgBarBase& bar, const SComparisonRequest& request)
{
    CPreisVergleich::RunFor(m_context, bar, request);
}

void COfferDialogs::RunProductComparison(COfferDlgBarBase& bar, const SComparisonRequest& request)
{
    CProduktVergleich::RunFor(m_context, bar, request);
}

void COfferDialogs::RunKillRules(COfferDlgBarBase& bar, const CString& searchParams)
{
    CAdminDialog::RunFor(m_context, bar, searchParams);
}
