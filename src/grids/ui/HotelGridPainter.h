#pragma once

// The painted parts of the hotels grid: comment and tag icons, the rating smiley, the header
// images, and the cell tooltips (kept in a cache).

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "platform/GridModel.h"

class CStdGrid;

class CHotelGridPainter
{
public:
    explicit CHotelGridPainter(CStdGrid& grid);
    ~CHotelGridPainter();

    // After the grid painted cell (row, col): its pictures.
    void DrawCell(wxDC& dc, int row, int col, const wxRect& rect);
    // What the painting adds to a cell's style (tooltips).
    void QueryCellStyle(int row, int col, SGridCell& style) const;
    // The rows changed: forget the cached tooltips.
    void ClearCache();

private:
    CStdGrid& m_grid;
};
