// STAND-IN: replaced by the real class at merge
#include "search/ui/OfferDlgBar.h"

COfferDlgBar::COfferDlgBar(wxWindow* parent, int templateId)
    : COfferDlgBarBase(parent, templateId)
{
    AddRadio(2030, 654, L"Pauschal + LM");
    AddRadio(1008, 650, L"Last Minute");
    AddRadio(1033, 651, L"Pauschal");
    AddRadio(2032, 652, L"Flug");
    AddRadio(2033, 653, L"Hotel");
    AddRadio(2034, 655, L"Ferienwohnung");
    AddRadio(2035, 666, L"Nur Flug");
    AddRadio(2036, 777, L"Städtereisen");
    AddRadio(2037, 658, L"Familie");
}
