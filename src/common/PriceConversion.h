#pragma once

// Prices between the server's currency and the agency's own, by the agency's price factor (a
// factor of nearly 0 means "no conversion"). The offer grids show converted prices and the
// search form sends the agent's limit back in the server's currency.

#include "platform/CString.h"

// `price` multiplied by the factor, or divided by it with `divide`; rounded up from .01 on, and
// held at int's limits when the result leaves its range.
int ConvertPriceValue(int price, double factor, bool divide);

// The leading number of `price` converted as above and written in decimal; without a factor the
// text unchanged.
CString ConvertPriceText(const CString& price, double factor, bool divide);
