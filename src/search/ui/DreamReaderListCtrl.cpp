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

wxItemAttr* CDreamReaderListCtrl::OnGetItemAttr(long item) const
{
    return OnGetItemColumnAttr(item, 1);
}

wxItemAttr* CDreamReaderListCtrl::OnGetItemColumnAttr(long item, long column) const
{
    // One look per row parity and column kind; the list may keep the pointer while it draws.
    const int index = (item % 2 == 0 ? 0 : 1) + (column == 2 ? 2 : 0);
    wxItemAttr& attr = m_attrs[index];
    if (!attr.HasBackgroundColour()) {
        attr.SetBackgroundColour(ToWxColour(index % 2 == 0 ? kEvenRowColour : kOddRowColour));
        attr.SetTextColour(index >= 2 ? ToWxColour(kDetailColour) : *wxBLACK);
    }
    return &attr;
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
