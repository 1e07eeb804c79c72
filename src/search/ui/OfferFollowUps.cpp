#include "search/ui/OfferFollowUps.h"

#include "search/ui/OfferDlgBarBase.h"

COfferFollowUps::COfferFollowUps(COfferDlgBarBase& bar)
    : m_bar(bar)
{ }

LRESULT COfferFollowUps::OnExternalMessage(const CString&)
{
    return 0;
}

LRESULT COfferFollowUps::OnCompareOffer(int, int)
{
    return 0;
}

int COfferFollowUps::RunSCTransfer()
{
    return 1;
}
