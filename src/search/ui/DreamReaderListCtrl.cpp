/*
 * Draws the drop-down's rows itself inside a wxVListBox, which asks for a row's height, its
 * background and then its content. SetRows replaces the data those callbacks read. The drop-down
 * then measures with WidestText and RowHeight and hands the resulting column widths back, so
 * measuring and drawing must use the same font.
 */
#include "search/ui/DreamReaderListCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "platform/wx/WxConversions.h"

CDreamReaderListCtrl::CDreamReaderListCtrl(wxWindow* parent, wxWindowID id)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxWANTS_CHARS)
{
    // An empty list shows the colour row 0 would have.
    SetBackgroundColour(RowColour(0));
}

wxColour CDreamReaderListCtrl::RowColour(size_t row)
{
    return ToWxColour(row % 2 == 0 ? kEvenRowColour : kOddRowColour);
}

// The mark and the selection are indexes into the old rows and are reset with them. With three new
// rows (0 to 2) the area below takes the colour of row 3, an odd one.
void CDreamReaderListCtrl::SetRows(std::vector<SDropDownRow> rows)
{
    m_rows = std::move(rows);
    m_selectionMark = -1;
    SetSelection(wxNOT_FOUND);
    SetItemCount(m_rows.size());
    // The list clears with its background before it draws the rows: the area below the last
    // row thereby gets the colour the next row would have.
    SetBackgroundColour(RowColour(m_rows.size()));
    Refresh();
}

int CDreamReaderListCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < 3 ? m_columnWidths[static_cast<size_t>(column)] : 0;
}

// Other column numbers are ignored, and a negative width becomes 0.
void CDreamReaderListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= 3)
        return;
    m_columnWidths[static_cast<size_t>(column)] = std::max(0, width);
    Refresh();
}

void CDreamReaderListCtrl::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    const wxColour colour = IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : RowColour(n);
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

void CDreamReaderListCtrl::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    // Protects the row access should the base class ask for an index beyond the current rows.
    if (n >= m_rows.size())
        return;
    const SDropDownRow& row = m_rows[n];
    const bool selected = IsSelected(n);
    const wxColour selectedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    dc.SetFont(GetFont());

    // The columns follow one another: with the initial widths 0, 30 and 45 the name covers x 0 to
    // 29 and the detail starts at 30. Clipping keeps a long text out of its neighbour.
    const int nameLeft = rect.GetLeft() + m_columnWidths[0];
    const wxRect nameCell(nameLeft, rect.GetTop(), m_columnWidths[1], rect.GetHeight());
    const wxRect detailCell(nameCell.GetRight() + 1, rect.GetTop(), m_columnWidths[2], rect.GetHeight());

    dc.SetTextForeground(selected ? selectedText : *wxBLACK);
    {
        wxDCClipper clip(dc, nameCell);
        dc.DrawLabel(ToWx(row.code), nameCell.Deflate(kTextMargin, 0), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    dc.SetTextForeground(selected ? selectedText : ToWxColour(kDetailColour));
    {
        wxDCClipper clip(dc, detailCell);
        dc.DrawLabel(ToWx(row.name), detailCell.Deflate(kTextMargin, 0), wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    }
}

wxCoord CDreamReaderListCtrl::OnMeasureItem(size_t) const
{
    return RowHeight();
}

// Column 1 measures the code, other numbers the name. The cell margins are not included, and a
// list without texts gives 0.
int CDreamReaderListCtrl::WidestText(int column) const
{
    wxClientDC dc(const_cast<CDreamReaderListCtrl*>(this));
    dc.SetFont(GetFont());
    int widest = 0;
    for (const SDropDownRow& row : m_rows) {
        const CString& text = column == 1 ? row.code : row.name;
        if (!text.IsEmpty())
            widest = std::max(widest, dc.GetTextExtent(ToWx(text)).GetWidth());
    }
    return widest;
}

int CDreamReaderListCtrl::RowHeight() const
{
    // Asked for every row whenever the rows or the size change, and a window's device context
    // is dear under GTK: measured once per font.
    if (m_rowHeight == 0) {
        wxClientDC dc(const_cast<CDreamReaderListCtrl*>(this));
        dc.SetFont(GetFont());
        m_rowHeight = dc.GetTextExtent("ABC").GetHeight() + 4;
    }
    return m_rowHeight;
}

bool CDreamReaderListCtrl::SetFont(const wxFont& font)
{
    // Zero means not yet measured, so the next RowHeight call measures in the new font.
    m_rowHeight = 0;
    return wxVListBox::SetFont(font);
}
