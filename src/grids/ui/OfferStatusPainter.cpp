/*
 * Draws the offer cells that show a picture instead of text, and gives the same cells in words.
 * Both functions choose by column and by the flags in SOfferStatusLook, so a new painted column
 * has to be added to both. Drawing leaves its pen and brush, and for a question mark its font and
 * text colour, set on the dc.
 */
#include "grids/ui/OfferStatusPainter.h"

#include <wx/dc.h>

#include "grids/OfferColumns.h"
#include "grids/OffersAnswer.h"
#include "platform/GridModel.h"
#include "platform/wx/WxConversions.h"

using namespace OfferCol;

namespace {

// Reads the leading decimal digits; a text without any gives 0, so an empty flags cell has no bit
// set.
int CellToInt(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

}  // namespace

void DrawOfferStatusCell(
    wxDC& dc, const CGridModel& model, int row, int col, const wxRect& rect, const SOfferStatusLook& look)
{
    // The marks are about 8 pixels wide and centred on the cell's height. With a cell top of 20
    // and a height of 18, top is 20 + 9 - 4 = 25.
    auto glyph = [&](int x, int kind) {
        const int top = rect.GetTop() + rect.GetHeight() / 2 - 4;
        dc.SetPen(*wxBLACK_PEN);
        if (kind == 0) {  // tick
            dc.DrawLine(x, top + 4, x + 3, top + 7);
            dc.DrawLine(x + 3, top + 7, x + 8, top + 1);
        } else if (kind == 1) {  // cross
            dc.DrawLine(x + 1, top + 1, x + 7, top + 7);
            dc.DrawLine(x + 7, top + 1, x + 1, top + 7);
        } else {  // question mark
            dc.SetFont(dc.GetFont().Bold());
            dc.SetTextForeground(*wxBLACK);
            dc.DrawText("?", x + 1, top - 2);
        }
    };
    if (col == Status) {
        const CString letters = model.GetValue(row, Status);
        dc.SetBrush(wxBrush(ToWxColour(StatusColourOf(letters))));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        // One question mark anywhere in the text makes every mark in the cell a question mark.
        const bool unsure = letters.Find(L'?') >= 0;
        const CString first = letters.SpanExcluding(L" ");
        glyph(rect.GetLeft() + 1, unsure ? 2 : (first == L"X" ? 1 : 0));
        // The blank parts the two legs: "K X" in a package gives a tick at the left edge and a
        // cross 13 pixels in. The second mark needs a cell wider than 24 pixels to fit.
        const int blank = letters.Find(L' ');
        if (look.package && blank >= 0 && rect.GetWidth() > 24)
            glyph(rect.GetLeft() + 13, unsure ? 2 : (letters.Mid(blank + 1) == L"X" ? 1 : 0));
    } else if (col == Transfer && look.transferColumn) {
        const bool included = model.GetValue(row, Transfer) == L"1";
        dc.SetBrush(wxBrush(included ? wxColour(106, 255, 181) : wxColour(255, 89, 89)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        glyph(rect.GetLeft() + 1, included ? 0 : 1);
    } else if (col == Promotion && look.promotions && (CellToInt(model.GetValue(row, ServiceFlags)) & 0x80) != 0) {
        glyph(rect.GetLeft() + rect.GetWidth() / 2 - 4, 0);
    }
}

bool SpokenOfferStatusCell(const CGridModel& model, int row, int col, const SOfferStatusLook& look, CString& words)
{
    const bool promotion = col == Promotion && look.promotions;
    // For any other cell the caller's text is left untouched.
    if (col != Status && !(col == Transfer && look.transferColumn) && !promotion)
        return false;
    words.Empty();
    if (promotion) {
        // The caption comes from header row 0. A cell without the bit still returns true with an
        // empty text, so its raw content is not read out.
        if ((CellToInt(model.GetValue(row, ServiceFlags)) & 0x80) != 0)
            words = model.GetValue(0, Promotion);
        return true;
    }
    // The tooltip says what the letters stand for; letters without one are read as they are.
    words = model.Cell(row, col).tooltip;
    words.Trim();
    if (words.IsEmpty())
        words = model.GetValue(row, col);
    return true;
}
