#pragma once

// The painted parts of the hotels grid: comment and tag icons, the rating smiley, the header
// images, and the cell tooltips (kept in a cache).
//
// What is painted, by column (data rows): 2 the comment icon at the right edge when the hotel
// has comments; 3 and 4 the icons of the hotel's hotel tags and agency tags, 17 pixels apart,
// with a red frame round them when not all fit; 8 the rating smiley from the rating value in
// column 21 (1 to 69; "0" and "100" mean no rating). Header row: a plus-minus sign over column 8
// and an asterisk over column 7.

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "platform/CString.h"
#include "platform/GridModel.h"
#include "platform/WinTypes.h"

class CStdGrid;
class IGridsContext;

class CHotelGridPainter
{
public:
    // Pictures of the image strip, by index.
    static constexpr int kPictureSize = 13;
    static constexpr int kHeaderPlusMinus = 6;
    static constexpr int kHeaderAsterisk = 7;
    static constexpr int kTagIconStep = 17;
    static constexpr int kTagIconSize = 16;
    // The comment icon's area, measured from the cell's right edge.
    static constexpr int kCommentIconLeft = 21;
    static constexpr int kCommentIconRight = 4;

    explicit CHotelGridPainter(CStdGrid& grid);
    ~CHotelGridPainter();

    // After the grid painted cell (row, col): its pictures.
    void DrawCell(wxDC& dc, int row, int col, const wxRect& rect);
    // The pictures of a data cell in words (the tags' names, the rating), for a screen reader;
    // false for a column without pictures. A picture column without one says nothing (not its
    // tooltip's hint).
    bool SpokenPictures(int row, int col, CString& words) const;
    // The rows changed: forget the cached tooltips.
    void ClearCache();

    // The smiley of a rating value; -1 when none is drawn.
    static int SmileyIndexOf(int rating);
    // How many tag icons fit into a cell of that width.
    static int TagIconsThatFit(int cellWidth);
    // The tooltip of cell (row, col) with the cursor at `cursorX` (grid client coordinates),
    // empty when the painting adds none.
    CString TooltipAt(int row, int col, int cursorX) const;

    // The sign that a hotel has more tags than the cell shows, round `count` icons whose first
    // lies at (x + 1, y): a red frame with a mark in its upper right corner. Nothing for none.
    static void DrawTagFrame(wxDC& dc, int x, int y, int count);
    // Draws picture `index` of the strip 13 x 13 at (x, y).
    static void DrawPicture(wxDC& dc, int index, int x, int y);

private:
    void DrawTagIcons(wxDC& dc, int row, int col, const wxRect& rect) const;

    // The last tooltip's subject and text: the same subject gets the same text without asking
    // the stores again.
    struct STipCache
    {
        int col = 0;
        int iff = 0;
        DWORD tag = 0;
        CString text;
    };
    CStdGrid& m_grid;
    IGridsContext& m_context;
    mutable STipCache m_tip;
};
