#pragma once

// The user's resize of a grid column: a press on a column border in the header row starts it,
// a line in the grid-line colour follows the pointer over the cells without repainting them,
// and the release hands the new width to the grid (CGridCtrl::OnColumnResize decides). The
// grid's mouse handler gives it every mouse event of the grid's windows first.

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/overlay.h>

class CGridCtrl;
class wxWindow;

class CGridColumnResizer
{
public:
    explicit CGridColumnResizer(CGridCtrl& grid);
    CGridColumnResizer(const CGridColumnResizer&) = delete;
    CGridColumnResizer& operator=(const CGridColumnResizer&) = delete;

    // A mouse event of type `type` in `window`, `client` in the grid's client coordinates. Sets
    // the resize cursor over a border; true when the event was the resize's (a drag runs, or
    // the press started one), and the grid then does nothing more with it.
    bool HandleMouse(wxEventType type, wxWindow* window, const wxPoint& client);
    // The mouse capture went elsewhere: the drag ends and the column keeps its width.
    void Cancel();
    bool IsDragging() const { return m_col >= 0; }

private:
    void Finish(wxWindow* window, int width);
    // The column whose right border lies under the point in the header row, -1 none.
    int ColumnBorderAt(const wxPoint& client) const;
    void DrawLine(int clientX);
    void EndLine();

    CGridCtrl& m_grid;
    int m_col = -1;  // the column whose border the user drags, -1 none
    int m_startX = 0;
    int m_startWidth = 0;
    wxOverlay m_overlays[2];  // the line over the header and over the data rows
};
