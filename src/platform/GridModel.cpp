#include "platform/GridModel.h"

// Skeleton: the grid kit's table is being built; the calls keep their contracts loosely until then.

namespace {
const SGridCell kNoCell{};
}

CGridModel::CGridModel()
    : m_rows(1)
{ }

void CGridModel::SetRowCount(int rows)
{
    m_rows.resize(static_cast<std::size_t>(std::max(rows, 0)) + 1);
    for (Row& row : m_rows)
        row.cells.resize(static_cast<std::size_t>(m_colCount) + 1);
    ReportAll();
}

int CGridModel::GetRowCount() const
{
    return static_cast<int>(m_rows.size()) - 1;
}

void CGridModel::SetColCount(int cols)
{
    m_colCount = std::max(cols, 0);
    m_hiddenColumns.resize(static_cast<std::size_t>(m_colCount) + 1);
    for (Row& row : m_rows)
        row.cells.resize(static_cast<std::size_t>(m_colCount) + 1);
    ReportAll();
}

int CGridModel::GetColCount() const
{
    return m_colCount;
}

void CGridModel::RemoveRows(int, int) { }

const SGridCell& CGridModel::Cell(int row, int col) const
{
    if (row < 0 || row > GetRowCount() || col < 0 || col > m_colCount)
        return kNoCell;
    return m_rows[row].cells[col];
}

SGridCell* CGridModel::MutableCell(int row, int col)
{
    if (row < 0 || row > GetRowCount() || col < 0 || col > m_colCount)
        return nullptr;
    return &m_rows[row].cells[col];
}

const CString& CGridModel::GetValue(int row, int col) const
{
    return Cell(row, col).value;
}

void CGridModel::SetValue(int row, int col, const CString& value)
{
    if (SGridCell* cell = MutableCell(row, col)) {
        cell->value = value;
        Report(row, col, row, col);
    }
}

void CGridModel::SetInterior(int, int, int, int, COLORREF) { }
void CGridModel::SetTextColour(int, int, int, int, COLORREF) { }
void CGridModel::SetAlign(int, int, int, int, EGridAlign) { }
void CGridModel::SetBold(int, int, int, int, bool) { }
void CGridModel::CellsChanged(int row1, int col1, int row2, int col2)
{
    Report(row1, col1, row2, col2);
}
void CGridModel::HideRows(int, int, bool) { }
bool CGridModel::IsRowHidden(int) const
{
    return false;
}
void CGridModel::HideColumn(int, bool) { }
bool CGridModel::IsColumnHidden(int) const
{
    return false;
}
void CGridModel::SelectRows(int, int, bool) { }
void CGridModel::ClearSelection() { }
bool CGridModel::IsRowSelected(int) const
{
    return false;
}
std::vector<int> CGridModel::GetSelectedRows(bool) const
{
    return {};
}

void CGridModel::SetCurrentCell(int row, int col)
{
    m_currentRow = row;
    m_currentCol = col;
}

bool CGridModel::UserSelectRow(int, bool, bool)
{
    return false;
}
void CGridModel::SortRows(int, bool) { }
int CGridModel::CompareKeys(const CString&, const CString&)
{
    return 0;
}
void CGridModel::SetFillLock(bool locked)
{
    m_fillLock = locked;
}
void CGridModel::SetReadOnlyLock(bool locked)
{
    m_readOnlyLock = locked;
}
CString CGridModel::ToClipboardText() const
{
    return {};
}

void CGridModel::Report(int row1, int col1, int row2, int col2)
{
    if (IsQuiet())
        m_changedWhileQuiet = true;
    else if (m_listener != nullptr)
        m_listener->CellsChanged(row1, col1, row2, col2);
}

void CGridModel::ReportAll()
{
    if (IsQuiet())
        m_changedWhileQuiet = true;
    else if (m_listener != nullptr)
        m_listener->GridChanged();
}
