#include "platform/wx/GridCellPainter.h"

#include <algorithm>
#include <cstddef>

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/renderer.h>

#include "platform/wx/GridCtrl.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr int kTextMargin = 2;
constexpr int kCheckBoxSize = 13;
constexpr int kDropDownWidth = 14;

const wxColour kButtonFace(240, 240, 240);
const wxColour kFrameLight(255, 255, 255);
const wxColour kFrameShadow(128, 128, 128);
const wxColour kFrameDark(64, 64, 64);

wxColour StyleColour(COLORREF colour, const wxColour& fallback)
{
    return colour == GRID_DEFAULT_COLOUR ? fallback : ToWxColour(colour);
}

}  // namespace

wxColour CGridCellPainter::DefaultInterior(int row)
{
    return row == 0 ? kButtonFace : *wxWHITE;
}

wxFont CGridCellPainter::CellFont(const wxGrid& grid, const SGridCell& style)
{
    const wxFont font = grid.GetDefaultCellFont();
    return style.bold ? font.Bold() : font;
}

// One bold font per grid font, kept, so that cells of the same look share one font object.
const wxFont& CGridCellPainter::PaintFont(const wxGrid& grid, const SGridCell& style)
{
    const wxFont plain = grid.GetDefaultCellFont();
    if (!m_plainFont.IsSameAs(plain)) {
        m_plainFont = plain;
        m_boldFont = plain.Bold();
    }
    return style.bold ? m_boldFont : m_plainFont;
}

wxRect CGridCellPainter::TextRect(const SGridCell& style, const wxRect& cellRect)
{
    wxRect rect = cellRect;
    if (style.control == GridControl::HeaderCombo)
        rect.width -= kDropDownWidth;
    rect.Deflate(kTextMargin, 0);
    return rect;
}

void CGridCellPainter::Draw(wxGrid& grid, wxGridCellAttr&, wxDC& dc, const wxRect& rect, int row, int col, bool)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    auto& gridCtrl = static_cast<CGridCtrl&>(grid);
    SGridCell style = gridCtrl.Model().Cell(row, col);
    gridCtrl.OnQueryCellStyle(row, col, style);

    wxDCClipper clip(dc, rect);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(StyleColour(style.interior, DefaultInterior(row))));
    dc.DrawRectangle(rect);

    if (style.control == GridControl::CheckBox)
        DrawCheckBox(dc, style, rect);
    else
        DrawText(dc, grid, style, rect, row > 0);
    if (style.control == GridControl::HeaderCombo)
        DrawDropDownMark(dc, rect);
    if (row == 0 && !style.noFrame)
        DrawFrame(dc, rect);
    DrawBorders(dc, style, rect);
    gridCtrl.OnDrawCell(dc, row, col, rect);
    if (row > 0 && row == gridCtrl.FocusRingRow()) {
        DrawFocusRingPiece(grid, dc, rect, gridCtrl.RowSpan(row));
        gridCtrl.NoteFocusRingPainted(row);
    }
}

// The theme's focus ring around the whole row, drawn cell by cell: each cell draws the part of
// the ring that falls inside it.
void CGridCellPainter::DrawFocusRingPiece(wxGrid& grid, wxDC& dc, const wxRect& cell, const wxRect& row)
{
    wxDCClipper clip(dc, cell);
    wxRendererNative::Get().DrawFocusRect(grid.GetGridWindow(), dc, row);
}

wxSize CGridCellPainter::GetBestSize(wxGrid& grid, wxGridCellAttr&, wxDC& dc, int row, int col)
{
    const SGridCell& style = static_cast<CGridCtrl&>(grid).Model().Cell(row, col);
    dc.SetFont(CellFont(grid, style));
    const wxSize text = dc.GetTextExtent(ToWx(GridCellText(style.value)));
    return {text.x + 2 * kTextMargin, text.y + 2};
}

void CGridCellPainter::DrawText(wxDC& dc, wxGrid& grid, const SGridCell& style, const wxRect& rect, bool dataRow)
{
    if (style.value.IsEmpty())
        return;
    // The device context turns every change of font or text colour into a new font of the
    // drawing backend, which costs more than drawing the text: change only what differs from
    // the cell painted before.
    const wxFont& font = PaintFont(grid, style);
    if (!dc.GetFont().IsSameAs(font))
        dc.SetFont(font);
    const wxColour colour = StyleColour(style.textColour, *wxBLACK);
    if (dc.GetTextForeground() != colour)
        dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxRect textRect = TextRect(style, rect);
    // A text set through MutableCell may be longer than a cell keeps: measure and draw no more.
    wxString text = ToWx(GridCellText(style.value));
    wxSize extent = dc.GetTextExtent(text);
    // A value cut unseen reads as another value (a right-aligned price loses its first digits), so
    // a data cell marks the cut; a header keeps as many letters of its caption as fit.
    if (dataRow && extent.x > textRect.width) {
        text = FittedText(dc, text, textRect.width);
        extent = dc.GetTextExtent(text);
    }
    int x = textRect.x;
    if (style.align == EGridAlign::Right)
        x = textRect.GetRight() + 1 - extent.x;
    else if (style.align == EGridAlign::Centre)
        x = textRect.x + (textRect.width - extent.x) / 2;
    const int y = textRect.y + (textRect.height - extent.y) / 2;
    wxDCClipper clip(dc, textRect);
    dc.DrawText(text, x, y);
}

wxString CGridCellPainter::FittedText(const wxDC& dc, const wxString& text, int width)
{
    if (dc.GetTextExtent(text).x <= width)
        return text;
    // A cell may hold a thousand letters and the cut measures every letter it is given: give it no
    // more than the width holds of letters a quarter of the average width, the narrowest there are.
    const int narrowest = std::max(1, dc.GetCharWidth() / 4);
    const std::size_t mostLetters = static_cast<std::size_t>(width / narrowest) + 2;
    if (text.length() > mostLetters) {
        const wxString cut =
            wxControl::Ellipsize(text.Left(mostLetters), dc, wxELLIPSIZE_END, width, wxELLIPSIZE_FLAGS_NONE);
        if (cut.length() < mostLetters)
            return cut;
    }
    return wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, wxELLIPSIZE_FLAGS_NONE);
}

// The raised frame of a header cell: light on the top and left edge, shadow on the others.
void CGridCellPainter::DrawFrame(wxDC& dc, const wxRect& rect)
{
    dc.SetPen(wxPen(kFrameLight));
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetLeft(), rect.GetBottom() + 1);
    dc.SetPen(wxPen(kFrameShadow));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom() + 1);
}

void CGridCellPainter::DrawBorders(wxDC& dc, const SGridCell& style, const wxRect& rect)
{
    if (style.borders == 0)
        return;
    dc.SetPen(wxPen(StyleColour(style.borderColour, *wxBLACK)));
    if (style.borders & GridBorder::Left)
        dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetLeft(), rect.GetBottom() + 1);
    if (style.borders & GridBorder::Top)
        dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetTop());
    if (style.borders & GridBorder::Right)
        dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom() + 1);
    if (style.borders & GridBorder::Bottom)
        dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
}

// A sunken 3-D box, white inside, with a tick when the value is "1".
void CGridCellPainter::DrawCheckBox(wxDC& dc, const SGridCell& style, const wxRect& rect)
{
    const wxRect box(rect.x + (rect.width - kCheckBoxSize) / 2, rect.y + (rect.height - kCheckBoxSize) / 2,
        kCheckBoxSize, kCheckBoxSize);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(box);
    dc.SetPen(wxPen(kFrameShadow));
    dc.DrawLine(box.GetLeft(), box.GetTop(), box.GetRight(), box.GetTop());
    dc.DrawLine(box.GetLeft(), box.GetTop(), box.GetLeft(), box.GetBottom());
    dc.SetPen(wxPen(kFrameDark));
    dc.DrawLine(box.GetLeft() + 1, box.GetTop() + 1, box.GetRight() - 1, box.GetTop() + 1);
    dc.DrawLine(box.GetLeft() + 1, box.GetTop() + 1, box.GetLeft() + 1, box.GetBottom() - 1);
    dc.SetPen(wxPen(kButtonFace));
    dc.DrawLine(box.GetLeft() + 1, box.GetBottom() - 1, box.GetRight(), box.GetBottom() - 1);
    dc.DrawLine(box.GetRight() - 1, box.GetTop() + 1, box.GetRight() - 1, box.GetBottom());
    if (style.value != CString(L"1"))
        return;
    dc.SetPen(wxPen(*wxBLACK, 2));
    const int x = box.x + 3;
    const int y = box.y + 6;
    dc.DrawLine(x, y, x + 2, y + 3);
    dc.DrawLine(x + 2, y + 3, x + 7, y - 2);
}

// The button of a drop-down at the right end of the cell with its downward triangle.
void CGridCellPainter::DrawDropDownMark(wxDC& dc, const wxRect& rect)
{
    const wxRect button(rect.GetRight() - kDropDownWidth + 1, rect.y + 1, kDropDownWidth - 1, rect.height - 2);
    dc.SetPen(wxPen(kFrameShadow));
    dc.SetBrush(wxBrush(kButtonFace));
    dc.DrawRectangle(button);
    const int centreX = button.x + button.width / 2;
    const int centreY = button.y + button.height / 2;
    const wxPoint triangle[] = {{centreX - 3, centreY - 1}, {centreX + 4, centreY - 1}, {centreX, centreY + 3}};
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(3, triangle);
}
