#pragma once

// What the regions rows look up in the session while they are filled: airport names and the
// agency's price conversion.

#include "platform/CString.h"

class IRegionRowLookups
{
public:
    virtual ~IRegionRowLookups() = default;
    virtual bool AirportName(const CString& code, CString& name) const = 0;
    // The agency converts the prices it is sent (a price factor is set).
    virtual bool ConvertsPrices() const = 0;
    virtual CString ConvertedPrice(const CString& price) const = 0;
};
