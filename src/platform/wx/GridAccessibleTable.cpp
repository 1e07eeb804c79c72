/*
 * Answers table queries by translating between two numberings: positions counted from 0 over what
 * is shown, and the model's own numbers, where row 0 is the header and data starts at 1. The lists
 * of shown rows and columns are rebuilt from the grid on each query, so hiding a row needs no
 * notification here, but a position means something else once visibility changes. Texts, selection
 * and rectangles are then fetched with the model's numbers.
 */
#include "platform/wx/GridAccessibleTable.h"

#include <algorithm>

#include "platform/wx/GridCtrl.h"
#include "platform/wx/WxConversions.h"

CGridAccessibleTable::CGridAccessibleTable(CGridCtrl& grid)
    : m_grid(grid)
{ }

std::vector<int> CGridAccessibleTable::ShownRows() const
{
    std::vector<int> rows;
    for (int row = 1; row <= m_grid.Model().GetRowCount(); ++row)
        if (!m_grid.Model().IsRowHidden(row))
            rows.push_back(row);
    return rows;
}

std::vector<int> CGridAccessibleTable::ShownColumns() const
{
    std::vector<int> columns;
    // A column squeezed to width 0 counts as hidden too.
    for (int col = 1; col <= m_grid.Model().GetColCount(); ++col)
        if (m_grid.IsShownColumn(col) && m_grid.GetColSize(col) > 0)
            columns.push_back(col);
    return columns;
}

// A negative position stands for the header and gives 0; one past the end gives -1. With rows 1 to
// 4 and row 2 hidden, position 1 gives row 3 and position 3 gives -1. Callers that need a data row
// therefore test for less than 1.
int CGridAccessibleTable::ModelRow(int row) const
{
    if (row < 0)
        return 0;
    const std::vector<int> rows = ShownRows();
    return row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : -1;
}

int CGridAccessibleTable::ModelColumn(int column) const
{
    const std::vector<int> columns = ShownColumns();
    return column >= 0 && column < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(column)] : -1;
}

wxString CGridAccessibleTable::AccessibleTableName() const
{
    // A grid in a pane of its own is called what the pane's title says.
    if (!m_grid.GetAccessibleName().empty() || m_grid.GetParent() == nullptr)
        return m_grid.GetAccessibleName();
    return m_grid.GetParent()->GetLabel();
}

int CGridAccessibleTable::AccessibleRowCount() const
{
    return static_cast<int>(ShownRows().size());
}

int CGridAccessibleTable::AccessibleColumnCount() const
{
    return static_cast<int>(ShownColumns().size());
}

wxString CGridAccessibleTable::AccessibleColumnHeader(int column) const
{
    const int col = ModelColumn(column);
    return col < 0 ? wxString() : ToWx(m_grid.GetSpokenCellText(0, col));
}

wxString CGridAccessibleTable::AccessibleCellText(int row, int column) const
{
    const int modelRow = ModelRow(row);
    const int col = ModelColumn(column);
    return modelRow < 1 || col < 0 ? wxString() : ToWx(m_grid.GetSpokenCellText(modelRow, col));
}

bool CGridAccessibleTable::IsAccessibleRowSelected(int row) const
{
    const int modelRow = ModelRow(row);
    return modelRow >= 1 && m_grid.Model().IsRowSelected(modelRow);
}

int CGridAccessibleTable::AccessibleCurrentRow() const
{
    // The reverse lookup of ModelRow: a current row that is hidden, or no data row, is not found
    // and gives -1.
    const std::vector<int> rows = ShownRows();
    const auto at = std::find(rows.begin(), rows.end(), m_grid.Model().GetCurrentRow());
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

int CGridAccessibleTable::AccessibleCurrentColumn() const
{
    const std::vector<int> columns = ShownColumns();
    const auto at = std::find(columns.begin(), columns.end(), m_grid.Model().GetCurrentCol());
    if (at != columns.end())
        return static_cast<int>(at - columns.begin());
    // The grid moves by rows: the row is read from the column its menu opens at.
    const auto menu = std::find(columns.begin(), columns.end(), m_grid.RowMenuColumn());
    // If the menu's column is not shown either, the first shown column stands in; -1 is left for a
    // grid showing no columns.
    return menu == columns.end() ? (columns.empty() ? -1 : 0) : static_cast<int>(menu - columns.begin());
}

bool CGridAccessibleTable::SelectAccessibleRow(int row)
{
    const int modelRow = ModelRow(row);
    if (modelRow < 1)
        return false;
    // With no column shown ModelColumn gives -1, which is raised to 1 for the click. The answer is
    // read back from the model, so a click that leaves the row unselected returns false.
    m_grid.SimulateClick(modelRow, std::max(ModelColumn(0), 1));
    return m_grid.Model().IsRowSelected(modelRow);
}

wxRect CGridAccessibleTable::AccessibleCellScreenRect(int row, int column) const
{
    const int modelRow = ModelRow(row);
    const int col = ModelColumn(column);
    // Row 0 passes this test, so a negative position yields the header cell's rectangle.
    return modelRow < 0 || col < 0 ? wxRect() : m_grid.GetCellRectScreen(modelRow, col);
}
