#include "offers/ui/PreisVergleich.h"

#include "app/ApplicationLog.h"

int CPreisVergleich::RunFor(COfferDlgBarBase&, const SComparisonRequest& request)
{
    CString line;
    line.Format(L"Preisvergleich: Art %d, Zeile %d, Angebot '%s'", request.kind, request.row, request.offer.OfferID.GetString());
    WriteApplicationLog(line);
    return 0;
}
