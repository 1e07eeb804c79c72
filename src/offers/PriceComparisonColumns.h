#pragma once

// The columns of the price comparison's list: their captions and the widths they start with.
// The French market shows the operator's promotion instead of the offer type and the check's
// text; the charter-flight type gives its room (the flight) and remarks more room.

#include <array>

#include "offers/PriceComparisonAnswer.h"
#include "platform/CString.h"

struct SPriceComparisonColumn
{
    CString caption;
    int width = 0;  // 0: hidden
};

class CPriceComparisonColumns
{
public:
    using Columns = std::array<SPriceComparisonColumn, SPriceComparisonRow::kColumns>;

    // The columns for the travel type `port`; the price column's caption names the currency.
    static Columns For(int port, bool marketFr, const CString& currencySymbol);
};
