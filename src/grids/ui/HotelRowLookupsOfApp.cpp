/*
 * Passes each look-up on to the grids context, held by reference, and stores no answers.
 */
#include "grids/ui/HotelRowLookupsOfApp.h"

#include "application/GridsContext.h"

CString CHotelRowLookupsOfApp::AirportName(const CString& code) const
{
    CString name;
    m_context.GetAirportName(code, name);
    return name;
}

bool CHotelRowLookupsOfApp::ConvertsPrices() const
{
    return m_context.Switches().m_dPriceFactor > 0;
}

CString CHotelRowLookupsOfApp::ConvertedPrice(const CString& price) const
{
    // Starts as the given price, which remains the result if the context leaves it unchanged.
    CString converted = price;
    m_context.ConvertPrice(converted, price, false);
    return converted;
}

int CHotelRowLookupsOfApp::ImageClipId(const CString& hotelKey) const
{
    return m_context.GetGiataImageClipId(hotelKey);
}
