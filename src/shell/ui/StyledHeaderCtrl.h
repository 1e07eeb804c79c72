#pragma once

// The flat column header of the vacancy list: columns given by the caller, drawn on a flat
// background with a line colour for the edges and a lighter line beside each column edge.

#include <wx/control.h>

#include <vector>

#include "platform/WinTypes.h"
#include "shell/StyledHeaderStyle.h"

class wxDC;

class CStyledHeaderCtrl : public wxControl
{
public:
    enum class Align
    {
        Left,
        Centre,
        Right
    };

    CStyledHeaderCtrl(wxWindow* parent, wxWindowID id, COLORREF background, COLORREF line,
        const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    int AppendColumn(const wxString& text, int width, Align align = Align::Left);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The column's span in client coordinates: from its left to its right edge line.
    wxRect GetColumnRect(int index) const;
    const CStyledHeaderStyle& Style() const { return m_style; }

    void Render(wxDC& dc) const;
    static wxFont HeaderFont();

protected:
    wxSize DoGetBestSize() const override;

private:
    struct Column
    {
        wxString text;
        int width;
        Align align;
    };

    CStyledHeaderStyle m_style;
    std::vector<Column> m_columns;
};
