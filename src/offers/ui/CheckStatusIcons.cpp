/*
 * Paints the status pictures in code, so they need no image files and blend with whatever
 * background the caller names. Each call fills and returns a new bitmap.
 */
#include "offers/ui/CheckStatusIcons.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/pen.h>

wxBitmap CCheckStatusIcons::Draw(EIcon icon, const wxColour& background)
{
    wxBitmap bitmap(Size, Size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    switch (icon) {
    case EIcon::Tick:
        dc.SetPen(wxPen(wxColour(0, 153, 0), 3));
        dc.DrawLine(2, 8, 6, 12);
        dc.DrawLine(6, 12, 13, 3);
        break;
    case EIcon::Cross:
        dc.SetPen(wxPen(wxColour(204, 0, 0), 3));
        dc.DrawLine(3, 3, 13, 13);
        dc.DrawLine(13, 3, 3, 13);
        break;
    case EIcon::Question: {
        dc.SetPen(wxPen(wxColour(255, 140, 0), 1));
        dc.SetBrush(wxBrush(wxColour(255, 140, 0)));
        dc.DrawCircle(8, 8, 7);
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(wxFont(wxFontInfo(9).Bold()));
        const wxSize extent = dc.GetTextExtent("?");
        // Centres the glyph by its measured size: 7 x 14 pixels start at (4, 1), the halves being
        // rounded down.
        dc.DrawText("?", (Size - extent.x) / 2, (Size - extent.y) / 2);
        break;
    }
    }
    // Releases the bitmap from the DC before it is returned, as a bitmap still selected there
    // should not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
