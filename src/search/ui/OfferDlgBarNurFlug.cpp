#include "search/ui/OfferDlgBarNurFlug.h"

#include "app/StringIds.h"

COfferDlgBarNurFlug::COfferDlgBarNurFlug(wxWindow* parent)
    : COfferDlgBarBase(parent, 356)
{
    AddRadio(2030, 654, IDS_TRAVELTYPE_PACKAGE_LASTMINUTE);
    AddRadio(2032, 652, IDS_TRAVELTYPE_FLIGHT);
    AddRadio(2035, 666, IDS_TRAVELTYPE_FLIGHT_ONLY);
    SetPort(652);
}
