/*
 * Paints a row of column headings with edge lines and shortened texts. Columns are kept in the
 * order they were appended and have no stored position: GetColumnRect and Render both add up the
 * widths from the left, so the two have to agree. Painting goes through Render, which takes any DC
 * and changes nothing in the control.
 */
#include "shell/ui/StyledHeaderCtrl.h"

#include <wx/dcbuffer.h>

#include "platform/wx/WxConversions.h"
#include "platform/wx/TextScale.h"

namespace {

constexpr int kTextInset = 5;

void Fill(wxDC& dc, COLORREF colour, int x, int y, int width, int height)
{
    // Without a pen the rectangle covers just the given width and height, with no outline added.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(colour)));
    dc.DrawRectangle(x, y, width, height);
}

}  // namespace

CStyledHeaderCtrl::CStyledHeaderCtrl(
    wxWindow* parent, wxWindowID id, COLORREF background, COLORREF line, const wxPoint& position, const wxSize& size)
    : wxControl(parent, id, position, size, wxBORDER_NONE)
    , m_style(background, line)
{
    // wxAutoBufferedPaintDC requires this style, and it must be set before the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // Drawn off screen and copied at the end; nothing is erased before.
        wxAutoBufferedPaintDC dc(this);
        Render(dc);
    });
}

wxFont CStyledHeaderCtrl::HeaderFont()
{
    return DesignFont(13, false);
}

// Columns of 80 and 60 give 140 x 22; without columns the width is 20.
wxSize CStyledHeaderCtrl::DoGetBestSize() const
{
    int width = 0;
    for (const Column& column : m_columns)
        width += column.width;
    return wxSize(std::max(width, 20), 22);
}

int CStyledHeaderCtrl::AppendColumn(const wxString& text, int width, Align align)
{
    m_columns.push_back(Column{text, width, align});
    Refresh();
    return GetColumnCount() - 1;
}

wxRect CStyledHeaderCtrl::GetColumnRect(int index) const
{
    if (index < 0 || index >= GetColumnCount())
        return wxRect();
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_columns[i].width;
    return wxRect(left, 0, m_columns[index].width, GetClientSize().y);
}

void CStyledHeaderCtrl::Render(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    const int bottom = size.y - 1;
    Fill(dc, m_style.Background(), 0, 0, size.x, size.y);
    // The order matters: the background comes first, then the white top row and the lines over it.
    Fill(dc, RGB(255, 255, 255), 0, 0, size.x, 1);
    Fill(dc, m_style.Line(), 0, bottom, size.x, 1);
    Fill(dc, m_style.Line(), 0, 1, size.x, 1);

    dc.SetFont(HeaderFont());
    int left = 0;
    for (const Column& column : m_columns) {
        const int right = left + column.width - 1;
        // A column 100 wide at 0 has its dark edge at 99 and the lighter line at 98. The text area
        // runs from 5 to 97, and the next column starts at 100.
        Fill(dc, m_style.Line(), right, 0, 1, bottom + 1);
        Fill(dc, m_style.Light(), right - 1, 1, 1, bottom - 2);

        // In a column narrower than the inset the width would turn negative, so it is held at 0.
        const wxRect text(left + kTextInset, 2, std::max(0, right - 1 - (left + kTextInset)), std::max(0, bottom - 2));
        Fill(dc, CStyledHeaderStyle::TextBackground, text.x, text.y, text.width, text.height);
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        int alignment = wxALIGN_CENTER_VERTICAL;
        if (column.align == Align::Centre)
            alignment |= wxALIGN_CENTER_HORIZONTAL;
        else if (column.align == Align::Right)
            alignment |= wxALIGN_RIGHT;
        // The clipping ends with this pass of the loop, so the next column's lines are drawn in
        // full. Ellipsize measures with the font set on the DC above.
        wxDCClipper clip(dc, text);
        dc.DrawLabel(wxControl::Ellipsize(column.text, dc, wxELLIPSIZE_END, text.width), text, alignment);
        left = right + 1;
    }
}
