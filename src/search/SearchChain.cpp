#include "search/SearchChain.h"

CSearchChain::CSearchChain(CSearchForm& form, SSearchBarState& state, ISearchChainHost& host)
    : m_form(form)
    , m_state(state)
    , m_host(host)
{ }

LRESULT CSearchChain::OnButtonR(int, int)
{
    return 0;
}

void CSearchChain::OnRegionChosen(const CString&) { }
void CSearchChain::OnHotelChosen(const CString&) { }

void CSearchChain::ResetSelection()
{
    m_state.strSelectedOffer.Empty();
    m_state.strSelectedHotel.Empty();
    m_state.strSelectedRegion.Empty();
}

void CSearchChain::SetHotelSelection(int, const CString&, const CString&, const CString&) { }
