#pragma once

// Paints every cell of a CGridCtrl from the style its OnQueryCellStyle answers: interior, text
// colour, bold, alignment, borders, the 3-D frame of header cells, the box of check-box cells
// and the drop-down mark of header combo cells; then the grid's OnDrawCell adds its pictures.

#include <wx/grid.h>

#include "platform/GridModel.h"

class CGridCtrl;

class CGridCellPainter : public wxGridCellRenderer
{
public:
    void Draw(
        wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col, bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new CGridCellPainter; }

    // The interior a cell is painted with when its style sets none.
    static wxColour DefaultInterior(int row);
    // The area left for the text of a cell of that style.
    static wxRect TextRect(const SGridCell& style, const wxRect& cellRect);
    static wxFont CellFont(const wxGrid& grid, const SGridCell& style);
    // The text as it fits a width in the font of the device context: whole where it fits, else
    // cut with an ellipsis at its end, so that a cut value never looks whole.
    static wxString FittedText(const wxDC& dc, const wxString& text, int width);

private:
    static void DrawFrame(wxDC& dc, const wxRect& rect);
    static void DrawBorders(wxDC& dc, const SGridCell& style, const wxRect& rect);
    static void DrawCheckBox(wxDC& dc, const SGridCell& style, const wxRect& rect);
    static void DrawDropDownMark(wxDC& dc, const wxRect& rect);
    static void DrawFocusRingPiece(wxGrid& grid, wxDC& dc, const wxRect& cell, const wxRect& row);
    void DrawText(wxDC& dc, wxGrid& grid, const SGridCell& style, const wxRect& rect, bool dataRow);
    // The font a cell is painted with, shared by all cells of the same look.
    const wxFont& PaintFont(const wxGrid& grid, const SGridCell& style);

    wxFont m_plainFont;
    wxFont m_boldFont;
};
