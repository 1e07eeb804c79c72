#pragma once

// What the hotels rows look up in the session while they are filled and read: airport names,
// the agency's price conversion and the GIATA image clips of the hotels.

#include "platform/CString.h"

class IHotelRowLookups
{
public:
    virtual ~IHotelRowLookups() = default;
    // The name of an airport code ("" when none is known).
    virtual CString AirportName(const CString& code) const = 0;
    // The agency converts the prices it is sent (a price factor is set).
    virtual bool ConvertsPrices() const = 0;
    virtual CString ConvertedPrice(const CString& price) const = 0;
    // The GIATA image clip of a hotel key, 0 for none.
    virtual int ImageClipId(const CString& hotelKey) const = 0;
};
