/*
 * Appends one group of parameters for each grid flagged as present, so missing grids simply
 * shorten the result, down to an empty text. Every parameter brings its own "&", which lets the
 * groups be left out independently.
 */
#include "application/TaqMaskParams.h"

#include <cwchar>

#include "net/UrlEscaping.h"

namespace {

CString Escaped(CString value)
{
    UrlEscapeSpecialChars(value);
    return value;
}

constexpr int kCharter = 652;
constexpr int kHolidayHomes = 655;
constexpr long kPromotionFlag = 0x80;

}  // namespace

CString CTaqMaskParams::Build(const STaqGridCells& cells, int port, bool france)
{
    CString params;
    if (cells.hasRegions)
        params += L"&Region=" + Escaped(cells.region) + L"&TravelDestination=" + Escaped(cells.travelDestination);
    if (port != kCharter && cells.hasHotels) {
        if (port == kHolidayHomes)
            params += L"&productCodeVEQ=" + Escaped(cells.productCode);
        params += L"&hotelName=" + Escaped(cells.hotelName);
    }
    if (france && cells.hasOffers) {
        // The cell holds a decimal number: "130" contains 0x80 (128 + 2), "64" does not. An empty
        // cell counts as 0.
        if ((std::wcstol(cells.serviceFlags.GetString(), nullptr, 10) & kPromotionFlag) != 0)
            params += L"&PromotionCode=1";
        if (!cells.exclusive.IsEmpty())
            params += L"&exclu=" + Escaped(cells.exclusive);
    }
    return params;
}
