/*
 * Records each colour item in m_items and appends a matching menu item with a freshly painted
 * swatch.
 */
#include "shell/ui/CustomMenu.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "platform/wx/WxConversions.h"

namespace {

constexpr int SwatchSize = 14;

}  // namespace

void CCustomMenu::AppendColorItem(int flags, int command, const CString& text, COLORREF colour)
{
    m_items.push_back({command, colour, text});
    auto* item =
        new wxMenuItem(this, command, ToWx(text), wxString(), flags == wxITEM_CHECK ? wxITEM_CHECK : wxITEM_NORMAL);
    // Set before Append, which creates the GTK widget and takes ownership of the item.
    item->SetBitmap(Swatch(colour, SwatchSize));
    Append(item);
}

wxBitmap CCustomMenu::Swatch(COLORREF colour, int size)
{
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT)));
    dc.SetBrush(wxBrush(ToWxColour(colour)));
    dc.DrawRectangle(0, 0, size, size);
    // A bitmap still selected into a DC must not be used elsewhere, so it is released before the
    // return.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
