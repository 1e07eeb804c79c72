// STAND-IN: replaced by the real class at merge
#include "ui/ui/CustomerTabBalloon.h"

namespace korvell::balloons {

CCustomerTabBalloon::CCustomerTabBalloon(wxWindow*, HWND) { }

void CCustomerTabBalloon::SetNewTabMode() { }

void CCustomerTabBalloon::SetRenameMode(const wchar_t*) { }

void CCustomerTabBalloon::PopUp(const POINT*)
{
    m_shown = true;
}

void CCustomerTabBalloon::Hide()
{
    m_shown = false;
}

bool CCustomerTabBalloon::IsShown() const
{
    return m_shown;
}

}  // namespace korvell::balloons
