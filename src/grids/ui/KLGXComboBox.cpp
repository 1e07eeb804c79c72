/*
 * Widens a drop-down proposed too narrow: 50 pixels become 130, while 80 stay 80.
 */
#include "grids/ui/KLGXComboBox.h"

CKLGXComboBox::CKLGXComboBox(CGridCtrl& grid, int windowId)
    : CGridComboWnd(grid, windowId)
{ }

wxRect CKLGXComboBox::GetDropDownRect(const wxRect& proposed) const
{
    wxRect rect = proposed;
    if (rect.width < kMinListWidth)
        rect.width += kMinListWidth;
    return rect;
}
