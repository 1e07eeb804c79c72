#pragma once

// The column rule of the grids (platform/ColumnFit.h) for a report-style wxListCtrl: no column
// narrower than its header, a code column as wide as its header and values need (the template's
// width is not kept below that), the width left over to the text columns.

#include <vector>

class wxListCtrl;

// Fits the columns of `list` to their headers and values. `asked` holds each column's width
// as the window lays it out (0: the column is not shown and stays 0); `textColumns` take what
// is left of the list's client width. Returns the width at which every shown column has its
// header and values whole.
int FitListColumns(wxListCtrl& list, const std::vector<int>& asked, const std::vector<int>& textColumns);
