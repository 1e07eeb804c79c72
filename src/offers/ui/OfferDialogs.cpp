#include "offers/ui/OfferDialogs.h"

#include "app/ApplicationLog.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "search/ui/OfferDlgBarBase.h"

namespace {

void LogComparison(const wchar_t* what, const SComparisonRequest& request)
{
    CString line;
    line.Format(L"%s: Art %d, Zeile %d, Angebot '%s', Anfrage '%s'", what, request.kind, request.row,
        request.offer.OfferID.GetString(), request.requestText.GetString());
    WriteApplicationLog(line);
}

}  // namespace

int COfferDialogs::RunServiceCenterTransfer(COfferDlgBarBase& bar)
{
    CGetHotelForSDruck dialog(nullptr);
    if (dialog.InitFromSearchBar(&bar) == 1)
        dialog.DoModal();
    return 1;
}

void COfferDialogs::RunPriceComparison(COfferDlgBarBase&, const SComparisonRequest& request)
{
    LogComparison(L"Preisvergleich", request);
}

void COfferDialogs::RunProductComparison(COfferDlgBarBase&, const SComparisonRequest& request)
{
    LogComparison(L"Produktvergleich", request);
}

void COfferDialogs::RunKillRules(COfferDlgBarBase&, const CString& searchParams)
{
    WriteApplicationLog(L"Killregeln: '" + searchParams + L"'");
}
