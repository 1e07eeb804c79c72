/*
 * Answers the regions rows' questions from the application context.
 */
#include "grids/ui/RegionRowLookupsOfApp.h"

#include "application/GridsContext.h"

bool CRegionRowLookupsOfApp::AirportName(const CString& code, CString& name) const
{
    return m_context.GetAirportName(code, name);
}

bool CRegionRowLookupsOfApp::ConvertsPrices() const
{
    return m_context.Switches().m_dPriceFactor > 0;
}

CString CRegionRowLookupsOfApp::ConvertedPrice(const CString& price) const
{
    // Starts as the original price, which comes back if the conversion writes nothing.
    CString converted = price;
    m_context.ConvertPrice(converted, price, false);
    return converted;
}
