#include "search/ui/DreamReaderListCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "platform/wx/WxConversions.h"

CDreamReaderListCtrl::CDreamReaderListCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
          wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxBORDER_SIMPLE | wxWANTS_CHARS)
{
    InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 0);
    InsertColumn(1, wxString(), wxLIST_FORMAT_LEFT, 30);
    InsertColumn(2, wxString(), wxLIST_FORMAT_RIGHT, 45);
}

void CDreamReaderListCtrl::SetRows(std::vector<SDropDownRow> rows)
{
    m_rows = std::move(rows);
    m_selectionMark = -1;
    SetItemCount(static_cast<long>(m_rows.size()));
    Refresh();
}

wxString CDreamReaderListCtrl::OnGetItemText(long item, long column) const
{
    if (item < 0 || static_cast<size_t>(item) >= m_rows.size())
        return wxString();
    const SDropDownRow& row = m_rows[static_cast<size_t>(item)];
    return column == 1 ? ToWx(row.code) : column == 2 ? ToWx(row.name) : wxString();
}

wxItemAttr* CDreamReaderListCtrl::OnGetItemColumnAttr(long item, long column) const
{
    m_attr.SetBackgroundColour(ToWxColour(item % 2 == 0 ? kEvenRowColour : kOddRowColour));
    m_attr.SetTextColour(column == 2 ? ToWxColour(kDetailColour) : *wxBLACK);
    return &m_attr;
}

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
    wxRect rect;
    if (!m_rows.empty() && GetItemRect(0, rect))
        return rect.GetHeight();
    wxClientDC dc(const_cast<CDreamReaderListCtrl*>(this));
    dc.SetFont(GetFont());
    return dc.GetTextExtent("ABC").GetHeight() + 4;
}

bool CDreamReaderListCtrl::HasKeyboardFocus() const
{
    for (const wxWindow* focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent()) {
        if (focus == this)
            return true;
    }
    return false;
}
