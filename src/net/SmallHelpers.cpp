/*
 * Stateless helpers that shift a colour's channels and correct a minimum and maximum in the
 * caller's own variables.
 */
#include "net/SmallHelpers.h"

#include <utility>

bool IsVistaOrLater()
{
    return true;
}

COLORREF AddToColorChannels(COLORREF colour, int amount)
{
    // The conversion to BYTE is the modulo 256, for negative amounts as well.
    return RGB(GetRValue(colour) + amount, GetGValue(colour) + amount, GetBValue(colour) + amount);
}

bool NormalizeDurationRange(UINT& minimum, UINT& maximum)
{
    constexpr UINT kLongestSpan = 7;
    // Must come before the swap, which would turn 5 and 0 into 0 and 5.
    if (maximum == 0) {
        return true;
    }
    bool unchanged = true;
    if (maximum < minimum) {
        std::swap(minimum, maximum);
        unchanged = false;
    }
    // The swap keeps this unsigned subtraction from wrapping; 3 and 14 become 7 and 14, but 0 and
    // 14 stay.
    if (minimum != 0 && maximum - minimum > kLongestSpan) {
        minimum = maximum - kLongestSpan;
        unchanged = false;
    }
    return unchanged;
}
