#pragma once

// The hotels rows' look-ups answered from the application's session and reference data.

#include "grids/HotelRowLookups.h"

class IGridsContext;

class CHotelRowLookupsOfApp final : public IHotelRowLookups
{
public:
    explicit CHotelRowLookupsOfApp(const IGridsContext& context)
        : m_context(context)
    { }

    CString AirportName(const CString& code) const override;
    bool ConvertsPrices() const override;
    CString ConvertedPrice(const CString& price) const override;
    int ImageClipId(const CString& hotelKey) const override;

private:
    const IGridsContext& m_context;
};
