#pragma once

// A page-down frame of a grid, and wx's bare virtual grid over the texts of a grid model: the
// floor a page-down frame of the result grids is measured against.

#include <wx/dcclient.h>
#include <wx/grid.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "platform/GridModel.h"

namespace vel::bench {

// wx's own grid over a virtual table of the same texts: the floor of a page-down frame.
class CPlainTable : public wxGridTableBase
{
public:
    explicit CPlainTable(const CGridModel& model)
    {
        m_rows = model.GetRowCount() + 1;
        m_cols = model.GetColCount() + 1;
        m_texts.reserve(static_cast<std::size_t>(m_rows * m_cols));
        for (int row = 0; row < m_rows; ++row)
            for (int col = 0; col < m_cols; ++col) {
                const std::wstring_view text = model.GetValue(row, col).View();
                m_texts.emplace_back(text.data(), text.size());
            }
    }
    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return m_cols; }
    wxString GetValue(int row, int col) override { return m_texts[static_cast<std::size_t>(row * m_cols + col)]; }
    void SetValue(int, int, const wxString&) override { }

private:
    int m_rows = 0;
    int m_cols = 0;
    std::vector<wxString> m_texts;
};

// One page down and the newly visible cells painted through a client DC, as the grid's paint
// handler draws them.
inline double PageDownFrameMs(wxGrid& grid, int& top)
{
    int unitX = 0;
    int unitY = 0;
    grid.GetScrollPixelsPerUnit(&unitX, &unitY);
    const int page = std::max(1, grid.GetGridWindow()->GetClientSize().y / std::max(unitY, 1));
    const int lastTop = grid.GetNumberRows() * grid.GetDefaultRowSize() / std::max(unitY, 1) - page;
    top = top + page > lastTop ? 0 : top + page;
    const auto start = std::chrono::steady_clock::now();
    grid.Scroll(-1, top);
    wxGridCellCoordsArray cells;
    const wxSize client = grid.GetGridWindow()->GetClientSize();
    const int firstRow = grid.YToRow(top * unitY);
    for (int row = std::max(firstRow, 0); row < grid.GetNumberRows(); ++row) {
        const wxRect first = grid.CellToRect(row, 0);
        if (first.GetTop() > top * unitY + client.y)
            break;
        for (int col = 0; col < grid.GetNumberCols(); ++col) {
            const wxRect rect = grid.CellToRect(row, col);
            if (rect.GetWidth() > 0 && rect.GetLeft() <= client.x)
                cells.Add(wxGridCellCoords(row, col));
        }
    }
    wxClientDC dc(grid.GetGridWindow());
    grid.PrepareDC(dc);
    grid.DrawGridCellArea(dc, cells);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vel::bench
