#include "offers/ui/AdminDialog.h"

#include "app/ApplicationLog.h"

int CAdminDialog::RunFor(COfferDlgBarBase&, const CString& searchParams)
{
    WriteApplicationLog(L"Killregeln: '" + searchParams + L"'");
    return 0;
}
