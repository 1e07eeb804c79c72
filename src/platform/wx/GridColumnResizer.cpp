/*
 * Turns mouse events of the grid's windows into a column resize. A press on a border found by
 * ColumnBorderAt stores the column, the pointer's x and the old width, and these are the whole
 * state of the drag. Until the release every event is taken: motion redraws the guide line, and
 * the release goes through Finish to the grid's ResizeColumnByUser.
 */
#include "platform/wx/GridColumnResizer.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

#include "platform/wx/GridCtrl.h"

namespace {

constexpr int kResizeGrip = 3;  // pixels either side of a column border that start a resize

}  // namespace

CGridColumnResizer::CGridColumnResizer(CGridCtrl& grid)
    : m_grid(grid)
{ }

bool CGridColumnResizer::HandleMouse(wxEventType type, wxWindow* window, const wxPoint& client)
{
    if (IsDragging()) {
        // A column 80 wide pressed at x 200 becomes 110 at x 230; at x 100 the width stops at 0
        // and the line at 120.
        const int width = std::max(0, m_startWidth + client.x - m_startX);
        if (type == wxEVT_MOTION)
            DrawLine(m_startX - m_startWidth + width);
        if (type == wxEVT_LEFT_UP)
            Finish(window, width);
        return true;
    }
    if (type != wxEVT_MOTION && type != wxEVT_LEFT_DOWN)
        return false;
    const int border = ColumnBorderAt(client);
    window->SetCursor(border >= 0 ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
    // Plain motion returns false even over a border, so the grid's hover tracking goes on.
    if (border < 0 || type != wxEVT_LEFT_DOWN)
        return false;
    m_col = border;
    m_startX = client.x;
    m_startWidth = m_grid.GetColSize(border);
    window->CaptureMouse();
    return true;
}

void CGridColumnResizer::Cancel()
{
    m_col = -1;
    EndLine();
}

void CGridColumnResizer::Finish(wxWindow* window, int width)
{
    const int col = m_col;
    // Cleared before the grid is told, so IsDragging is already false when its OnColumnResize hook
    // runs.
    m_col = -1;
    EndLine();
    if (window->HasCapture())
        window->ReleaseMouse();
    m_grid.ResizeColumnByUser(col, width);
}

int CGridColumnResizer::ColumnBorderAt(const wxPoint& client) const
{
    const wxWindow* frozenWindow = m_grid.GetNumberFrozenRows() > 0 ? m_grid.GetFrozenRowGridWindow() : nullptr;
    const wxWindow* headerWindow = frozenWindow != nullptr ? frozenWindow : m_grid.GetGridWindow();
    const wxPoint local = client - headerWindow->GetPosition();
    if (!headerWindow->GetRect().Contains(client) || m_grid.GetNumberRows() == 0 || local.y >= m_grid.GetRowSize(0))
        return -1;
    const int x = m_grid.CalcUnscrolledPosition(local).x;
    // Searched from the right: where narrow columns put two borders within the grip, the later
    // column wins. Columns of width 0 are passed over.
    for (int col = m_grid.GetNumberCols() - 1; col > 0; --col)
        if (m_grid.GetColSize(col) > 0 && std::abs(m_grid.GetColRight(col) - x) <= kResizeGrip)
            return col;
    return -1;
}

void CGridColumnResizer::DrawLine(int clientX)
{
    wxWindow* windows[2] = {
        m_grid.GetNumberFrozenRows() > 0 ? m_grid.GetFrozenRowGridWindow() : nullptr, m_grid.GetGridWindow()};
    for (int index = 0; index < 2; ++index) {
        wxWindow* window = windows[index];
        if (window == nullptr)
            continue;
        wxClientDC dc(window);
        wxDCOverlay overlayDc(m_overlays[index], &dc);
        // Takes the previous line off before the next one is drawn.
        overlayDc.Clear();
        const int x = clientX - window->GetPosition().x;
        dc.SetPen(wxPen(m_grid.GetGridLineColour()));
        dc.DrawLine(x, 0, x, window->GetClientSize().y);
    }
}

void CGridColumnResizer::EndLine()
{
    for (wxOverlay& overlay : m_overlays)
        overlay.Reset();
    m_grid.Refresh();
}
