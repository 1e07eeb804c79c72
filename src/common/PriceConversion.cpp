/*
 * Scales prices in double arithmetic and brings them back to int; the text form goes through the
 * number form, so both round and clamp alike.
 */
#include "common/PriceConversion.h"

#include <climits>
#include <cmath>

#include "common/LeadingNumber.h"

namespace {

constexpr double kNoPriceFactor = 0.00001;

bool HasFactor(double factor)
{
    return std::fabs(factor) >= kNoPriceFactor;
}

// Converting a product that left int's range would be undefined: the nearest limit is taken.
int ToPrice(double value)
{
    // The cast below cuts toward zero, so 10.2 becomes 11.19 and gives 11, while 10.004 becomes
    // 10.994 and gives 10.
    value += 0.99;
    // NaN fails both range tests and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int ConvertPriceValue(int price, double factor, bool divide)
{
    if (!HasFactor(factor))
        return price;
    return ToPrice(divide ? price * (1.0 / factor) : price * factor);
}

CString ConvertPriceText(const CString& price, double factor, bool divide)
{
    if (!HasFactor(factor))
        return price;
    CString out;
    out.Format(L"%d", ConvertPriceValue(ReadLeadingInt(price.Std()), factor, divide));
    return out;
}
