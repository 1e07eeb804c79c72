#pragma once

// The list of the name and airport drop-down: rows of three columns (column 0 hidden, column 1
// the code or name in black, column 2 the name or detail, right-aligned in green) on alternating
// row colours, the area below the last row in the colour the next row would have.
//
// Drawn by itself: wx's generic report list colours whole rows only, not single columns.

#include <array>
#include <vector>

#include <wx/vlbox.h>

#include "platform/WinTypes.h"
#include "search/DropDownRows.h"

class CDreamReaderListCtrl : public wxVListBox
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

    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // The widest text of columns 1 and 2 in the list's font, and the height of one row.
    int WidestText(int column) const;
    int RowHeight() const;

    bool SetFont(const wxFont& font) override;

    // Whether the keyboard focus is on the list.
    bool HasKeyboardFocus() const { return FindFocus() == this; }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    static wxColour RowColour(size_t row);
    static constexpr int kTextMargin = 4;

    std::vector<SDropDownRow> m_rows;
    int m_selectionMark = -1;
    std::array<int, 3> m_columnWidths{0, 30, 45};
    mutable int m_rowHeight = 0;
};
