#include "search/ui/BarHotelFilters.h"

CBarHotelFilters::CBarHotelFilters(wxWindow* bar, HWND messageTarget, SSearchBarState& state)
    : m_bar(bar)
    , m_target(messageTarget)
    , m_state(state)
{ }

CBarHotelFilters::~CBarHotelFilters() = default;

void CBarHotelFilters::SetEnvironment(const SSearchEnvironment& environment)
{
    m_env = environment;
}

bool CBarHotelFilters::OnCommand(int)
{
    return false;
}

bool CBarHotelFilters::OnMessage(UINT, WPARAM, LPARAM)
{
    return false;
}

void CBarHotelFilters::ClosePopups() { }

bool CBarHotelFilters::IsPopupOpen() const
{
    return false;
}

void CBarHotelFilters::UpdateFeatureChecks(bool) { }
void CBarHotelFilters::UpdateTagChecks() { }
void CBarHotelFilters::UpdateHotelSearchButton(bool) { }
void CBarHotelFilters::UpdateAttributesButton() { }
void CBarHotelFilters::ShowOperatorSets(bool) { }
void CBarHotelFilters::ToggleOperatorMode() { }
void CBarHotelFilters::ApplyDefaultOperatorSets(int, bool) { }

CString CBarHotelFilters::GetToolTipText(int) const
{
    return {};
}
