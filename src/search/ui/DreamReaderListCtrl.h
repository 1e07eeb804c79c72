#pragma once

// The list of the name and airport drop-down: a virtual report list of three columns (column 0
// hidden, column 1 the code or name, column 2 the name or detail, right-aligned in green) with
// alternating row colours.

#include <vector>

#include <wx/listctrl.h>

#include "platform/WinTypes.h"
#include "search/DropDownRows.h"

class CDreamReaderListCtrl : public wxListCtrl
{
public:
    static constexpr COLORREF kEvenRowColour = RGB(255, 255, 255);
    static constexpr COLORREF kOddRowColour = RGB(229, 232, 239);
    static constexpr COLORREF kDetailColour = RGB(0, 179, 0);

    CDreamReaderListCtrl(wxWindow* parent, wxWindowID id);

    void SetRows(std::vector<SDropDownRow> rows);
    const std::vector<SDropDownRow>& Rows() const { return m_rows; }
    bool HasRows() const { return !m_rows.empty(); }

    // The row the list marks as current (-1: none), apart from the selection: a list that
    // opens marks row 0 without selecting it.
    int GetSelectionMark() const { return m_selectionMark; }
    void SetSelectionMark(int row) { m_selectionMark = row; }

    // The widest text of columns 1 and 2 in the list's font, and the height of one row.
    int WidestText(int column) const;
    int RowHeight() const;

    // Whether the keyboard focus is on the list (or the window inside it that takes the keys).
    bool HasKeyboardFocus() const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;

private:
    std::vector<SDropDownRow> m_rows;
    int m_selectionMark = -1;
    mutable wxItemAttr m_attrs[4];
};
