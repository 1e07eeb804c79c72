#pragma once

#include <wx/gdicmn.h>

#include "platform/CString.h"

class CGridCtrl;

// The drop-down window of header cells: a list of the cell's choices below the cell. The kit
// proposes a rectangle as wide as the cell; GetDropDownRect may widen it.
class CGridComboWnd
{
public:
    CGridComboWnd(CGridCtrl& grid, int windowId);
    virtual ~CGridComboWnd();

    int GetWindowId() const { return m_windowId; }
    // The header column the list was last dropped down for, -1 never.
    int GetColumn() const { return m_col; }
    // The choice the agent took last, -1 none.
    int GetCurSel() const { return m_curSel; }
    int GetCount() const;
    CString GetLBText(int index) const;

    // Shows the list for header cell (0, col); `cellRect` in the grid's client coordinates.
    void DropDown(int col, const wxRect& cellRect);
    void CloseUp();
    bool IsDroppedDown() const;

    // The rectangle of the drop-down list (screen coordinates) for the proposed one.
    virtual wxRect GetDropDownRect(const wxRect& proposed) const;

    // For tests: choose an entry of the open list (as a click on it does).
    void SimulateChoice(int index);
    // The entry marked in the open list (moved by Up/Down), -1 none.
    int GetMarkedIndex() const;
    // The screen rectangle of the open list; empty while closed.
    wxRect GetListScreenRect() const;
    // Up, Down, Enter and Escape while the list is open; true when the key was the list's.
    bool ProcessListKey(int keyCode);

private:
    friend class CGridCtrl;
    class CPopup;
    void Choose(int index);
    CGridCtrl* m_grid;  // null once the grid is gone (a combo the grid does not own may outlive it)
    int m_windowId;
    int m_curSel = -1;
    int m_col = -1;
    CPopup* m_popup = nullptr;
};
