#pragma once

// The drop-down of the header filters of the result grids: the grid's combo with a list that is
// never cramped. A list narrower than 80 pixels gets 80 pixels more.

#include "platform/wx/GridCtrl.h"

class CKLGXComboBox : public CGridComboWnd
{
public:
    static constexpr int kMinListWidth = 80;

    CKLGXComboBox(CGridCtrl& grid, int windowId);

    wxRect GetDropDownRect(const wxRect& proposed) const override;
};
