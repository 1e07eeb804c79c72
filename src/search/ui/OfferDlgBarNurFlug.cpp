// STAND-IN: replaced by the real class at merge
#include "search/ui/OfferDlgBarNurFlug.h"

COfferDlgBarNurFlug::COfferDlgBarNurFlug(wxWindow* parent)
    : COfferDlgBarBase(parent, 356)
{
    AddRadio(2030, 654, L"Pauschal + LM");
    AddRadio(2032, 652, L"Flug");
    AddRadio(2035, 666, L"Nur Flug");
    SetPort(652);
}
