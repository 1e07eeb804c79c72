#include "grids/ui/HotelRowLookupsOfApp.h"

#include "application/OfferViewApp.h"

CString CHotelRowLookupsOfApp::AirportName(const CString& code) const
{
    CString name;
    if (const COfferViewApp* app = AfxGetApp())
        app->GetAirportName(code, name);
    return name;
}

bool CHotelRowLookupsOfApp::ConvertsPrices() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && app->Switches().m_dPriceFactor > 0;
}

CString CHotelRowLookupsOfApp::ConvertedPrice(const CString& price) const
{
    CString converted = price;
    if (const COfferViewApp* app = AfxGetApp())
        app->ConvertPrice(converted, price, false);
    return converted;
}

int CHotelRowLookupsOfApp::ImageClipId(const CString& hotelKey) const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->GetGiataImageClipId(hotelKey) : 0;
}
