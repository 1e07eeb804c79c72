/*
 * Forwards wx's queries for size, text and emptiness to the grid's model on each call.
 */
#include "platform/wx/GridTable.h"

#include "platform/wx/GridCtrl.h"

CGridTable::CGridTable(CGridCtrl& grid)
    : m_grid(grid)
{ }

int CGridTable::GetNumberRows()
{
    // A model count of 4 gives wx 5 rows, indexes 0 to 4, which GetValue passes on unchanged.
    return m_grid.Model().GetRowCount() + 1;
}

int CGridTable::GetNumberCols()
{
    return m_grid.Model().GetColCount() + 1;
}

wxString CGridTable::GetValue(int row, int col)
{
    const CString& value = m_grid.Model().GetValue(row, col);
    return wxString(value.GetString(), value.GetLength());
}

void CGridTable::SetValue(int, int, const wxString&) { }

bool CGridTable::IsEmptyCell(int row, int col)
{
    return m_grid.Model().GetValue(row, col).IsEmpty();
}
