#include "offers/ui/ProduktVergleich.h"

#include "app/ApplicationLog.h"

int CProduktVergleich::RunFor(COfferDlgBarBase&, const SComparisonRequest& request)
{
    CString line;
    line.Format(L"Produktvergleich: Art %d, Zeile %d, Angebot '%s'", request.kind, request.row, request.offer.OfferID.GetString());
    WriteApplicationLog(line);
    return 0;
}
