#include "search/ui/TypeAhead.h"

CTypeAhead::CTypeAhead(wxWindow* bar, HWND barTarget, SSearchBarState& state)
    : m_bar(bar)
    , m_target(barTarget)
    , m_state(state)
{ }

CTypeAhead::~CTypeAhead() = default;

void CTypeAhead::SetEnvironment(const SSearchEnvironment& environment)
{
    m_env = environment;
}

bool CTypeAhead::OnTextChanged(int)
{
    return false;
}

LRESULT CTypeAhead::OnChildNotify(WPARAM, LPARAM)
{
    return 0;
}

bool CTypeAhead::OnTimer(UINT_PTR)
{
    return false;
}

bool CTypeAhead::IsNameSearchFocused() const
{
    return false;
}
