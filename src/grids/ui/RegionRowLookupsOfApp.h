#pragma once

// The regions rows' look-ups answered from the application's session and reference data.

#include "grids/RegionRowLookups.h"

class CRegionRowLookupsOfApp final : public IRegionRowLookups
{
public:
    bool AirportName(const CString& code, CString& name) const override;
    bool ConvertsPrices() const override;
    CString ConvertedPrice(const CString& price) const override;
};
