#pragma once

// The painted data cells of the offers grid: the status column's colour and tick, cross or
// question mark (one per leg for packages), the transfer column's mark, and the promotion tick;
// and the same cells in words for a screen reader, which would otherwise read the codes the
// pictures stand for.

#include "platform/CString.h"

class CGridModel;
class wxDC;
class wxRect;

struct SOfferStatusLook
{
    bool package = false;         // two legs: flight and hotel
    bool transferColumn = false;  // the travel type shows the transfer column
    bool promotions = false;      // the market marks promotions (France)
};

// Paints cell (row, col) of a data row when it is one of those cells.
void DrawOfferStatusCell(
    wxDC& dc, const CGridModel& model, int row, int col, const wxRect& rect, const SOfferStatusLook& look);

// The words for cell (row, col) of a data row when it is one of those cells: what its tooltip
// says (the status of each leg, the transfer), the column's caption for a promotion tick, an
// empty text for a promotion cell without one. False for any other cell.
bool SpokenOfferStatusCell(const CGridModel& model, int row, int col, const SOfferStatusLook& look, CString& words);
