#pragma once

// A popup menu whose items show a colour swatch before their text (the offers grid's colour
// menu). GTK menus cannot be drawn by the program, so each swatch is the item's bitmap: a
// framed square in the item's colour the size of a check mark.

#include <wx/menu.h>

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct CCustomMenuItem
{
    int command = 0;
    COLORREF colour = 0;
    CString text;
};

class CCustomMenu : public wxMenu
{
public:
    CCustomMenu() = default;

    // `flags`: wxITEM_NORMAL or wxITEM_CHECK.
    void AppendColorItem(int flags, int command, const CString& text, COLORREF colour);
    const std::vector<CCustomMenuItem>& Items() const { return m_items; }

    // The swatch of an item: `size` square, framed, filled inside the frame with the colour.
    static wxBitmap Swatch(COLORREF colour, int size);

private:
    std::vector<CCustomMenuItem> m_items;
};
