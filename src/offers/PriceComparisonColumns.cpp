/*
 * Builds the heading and starting width of every list column from one table plus a few exceptions.
 * For walks the table by column number, loads each caption and lets WidthOf adjust the width to
 * travel type and market. Hidden columns keep their place with width 0, so the column numbers are
 * the same in every market.
 */
#include "offers/PriceComparisonColumns.h"

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"

namespace {

constexpr int kCharterFlightPort = 652;

struct SColumnTemplate
{
    UINT caption;
    int width;
};

// The position in the table is the column number, so the order must follow the kCol constants of
// CPriceComparisonAnswer. A missing row would still compile and leave a zero entry at the end.
constexpr SColumnTemplate kColumns[SPriceComparisonRow::kColumns] = {
    {IDS_PRICE_COMPARISON_COL_FREE, 30},
    {IDS_PRICE_COMPARISON_COL_OPERATOR, 45},
    {IDS_PRICE_COMPARISON_COL_DATE, 55},
    {IDS_PRICE_COMPARISON_COL_DAYS, 25},
    {IDS_PRICE_COMPARISON_COL_DEPARTURE, 40},
    {IDS_PRICE_COMPARISON_COL_ARRIVAL, 40},
    {IDS_PRICE_COMPARISON_COL_ROOM, 50},
    {IDS_PRICE_COMPARISON_COL_SERVICE, 80},
    {IDS_PRICE_COMPARISON_COL_BOOKING_CODE, 40},
    {IDS_PRICE_COMPARISON_COL_BOARD, 30},
    {IDS_PRICE_COMPARISON_COL_SEA_VIEW, 30},
    {IDS_PRICE_COMPARISON_COL_REMARKS, 40},
    {IDS_PRICE_COMPARISON_COL_PRICE, 50},
    {IDS_PRICE_COMPARISON_COL_TOTAL, 80},
    {IDS_PRICE_COMPARISON_COL_OFFER_TYPE, 30},
    {IDS_PRICE_COMPARISON_COL_CHECK_TEXT, 300},
    {IDS_PRICE_COMPARISON_COL_PROMOTION, 0},
};

// Travel type and market act on different columns, so both can apply: charter in the French market
// gives room 70, remarks 100, promotion 80, and 0 for offer type and check text.
int WidthOf(int column, int port, bool marketFr)
{
    const bool charter = port == kCharterFlightPort;
    switch (column) {
    case CPriceComparisonAnswer::kColRoom:
        return charter ? 70 : kColumns[column].width;
    case CPriceComparisonAnswer::kColRemarks:
        return charter ? 100 : kColumns[column].width;
    case CPriceComparisonAnswer::kColOfferType:
    case CPriceComparisonAnswer::kColCheckText:
        return marketFr ? 0 : kColumns[column].width;
    case CPriceComparisonAnswer::kColPromotion:
        return marketFr ? 80 : 0;
    default:
        return kColumns[column].width;
    }
}

}  // namespace

CPriceComparisonColumns::Columns CPriceComparisonColumns::For(int port, bool marketFr, const CString& currencySymbol)
{
    Columns columns;
    for (int column = 0; column < SPriceComparisonRow::kColumns; ++column) {
        columns[column].caption = LoadAppText(kColumns[column].caption);
        columns[column].width = WidthOf(column, port, marketFr);
    }
    // The loaded caption is itself the format, "%s pro P." in German, so a translation may hold no
    // placeholder other than one "%s".
    CString& price = columns[CPriceComparisonAnswer::kColPrice].caption;
    CString formatted;
    formatted.Format(price.GetString(), currencySymbol.GetString());
    price = formatted;
    return columns;
}
