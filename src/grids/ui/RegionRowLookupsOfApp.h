#pragma once

// The regions rows' look-ups answered from the application's session and reference data.

#include "grids/RegionRowLookups.h"

class IGridsContext;

class CRegionRowLookupsOfApp final : public IRegionRowLookups
{
public:
    explicit CRegionRowLookupsOfApp(const IGridsContext& context)
        : m_context(context)
    { }

    bool AirportName(const CString& code, CString& name) const override;
    bool ConvertsPrices() const override;
    CString ConvertedPrice(const CString& price) const override;

private:
    const IGridsContext& m_context;
};
