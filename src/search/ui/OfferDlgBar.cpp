#include "search/ui/OfferDlgBar.h"

#include "app/StringIds.h"

COfferDlgBar::COfferDlgBar(wxWindow* parent, int templateId)
    : COfferDlgBarBase(parent, templateId)
{
    AddRadio(2030, 654, IDS_TRAVELTYPE_PACKAGE_LASTMINUTE);
    AddRadio(1008, 650, IDS_TRAVELTYPE_LASTMINUTE);
    AddRadio(1033, 651, IDS_TRAVELTYPE_PACKAGE);
    AddRadio(2032, 652, IDS_TRAVELTYPE_FLIGHT);
    AddRadio(2033, 653, IDS_TRAVELTYPE_HOTEL);
    AddRadio(2034, 655, IDS_TRAVELTYPE_HOLIDAY_HOME);
    AddRadio(2035, 666, IDS_TRAVELTYPE_FLIGHT_ONLY);
    AddRadio(2036, 777, IDS_TRAVELTYPE_CITY_TRIPS);
    AddRadio(2037, 658, IDS_TRAVELTYPE_FAMILY);
}

void COfferDlgBar::SurfaceRequest(
    const CString& iff, const CString& hotelName, const CString& place, const CString& airports)
{
    m_surfaceRequests.push_back({iff, hotelName, place, airports});
}
