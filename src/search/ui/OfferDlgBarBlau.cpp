// STAND-IN: replaced by the real class at merge
#include "search/ui/OfferDlgBarBlau.h"

COfferDlgBarBlau::COfferDlgBarBlau(wxWindow* parent)
    : wxPanel(parent, wxID_ANY)
{
    SetBackgroundColour(wxColour(229, 232, 239));
}

void COfferDlgBarBlau::SetViewMode(int modeFlags)
{
    switch (modeFlags & 0x70) {
    case 0x10:
        m_height = 59;
        break;
    case 0x20:
        m_height = 33;
        break;
    case 0x40:
        m_height = 15;
        break;
    default:
        break;
    }
}

void COfferDlgBarBlau::SetPicture(int) { }

int COfferDlgBarBlau::GetBarHeight() const
{
    return m_height;
}
