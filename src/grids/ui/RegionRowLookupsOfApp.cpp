#include "grids/ui/RegionRowLookupsOfApp.h"

#include "application/OfferViewApp.h"

bool CRegionRowLookupsOfApp::AirportName(const CString& code, CString& name) const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && app->GetAirportName(code, name);
}

bool CRegionRowLookupsOfApp::ConvertsPrices() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && app->Switches().m_dPriceFactor > 0;
}

CString CRegionRowLookupsOfApp::ConvertedPrice(const CString& price) const
{
    CString converted = price;
    if (const COfferViewApp* app = AfxGetApp())
        app->ConvertPrice(converted, price, false);
    return converted;
}
