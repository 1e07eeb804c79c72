// Interim grid base so that the grid view links and runs before the result grids land: plain
// cells, no requests. Replaced whole by the grid base of the result grids.
#include "grids/ui/StdGrid.h"

#include <cwchar>

CStdGrid::CStdGrid(wxWindow* parent, wxWindowID id, COfferDlgBarBase* ownerBar, int columns,
    int descendingFirstColumn, int sortColumn, int rowLimit)
    : CGridCtrl(parent, id)
    , m_hiddenColumns(columns + 1, false)
    , m_widthFractions(columns + 1, 0.0f)
    , m_nRowLimit(rowLimit)
    , m_nSortColumn(sortColumn)
    , m_nDescendingFirstColumn(descendingFirstColumn)
    , m_pOwnerBar(ownerBar)
    , m_nColumns(columns)
{
    Model().SetColCount(columns);
}

CStdGrid::~CStdGrid() = default;

void CStdGrid::PreSubclassWindow() { }
bool CStdGrid::FillOfferRecord(COfferRecord&, int) { return true; }
bool CStdGrid::GetMealPlanText(const CString&, CString&) { return false; }
bool CStdGrid::SetCurrencyHeader(const CString& text)
{
    if (m_nCurrencyColumn < 0)
        return false;
    Model().SetValue(0, m_nCurrencyColumn, text);
    return true;
}
int CStdGrid::SelectRowById(int) { return -1; }
const CString* CStdGrid::GetSelectedAirport() { return nullptr; }
void CStdGrid::ApplyTravelTypeColumns() { }
void CStdGrid::ClearGrid() { Model().SetRowCount(0); }
void CStdGrid::ResetSelection() { m_nCurrentRow = 0; }
void CStdGrid::CopyAllToClipboard() { }
void CStdGrid::GetRowInfoParams(int, CString&) { }
void CStdGrid::GetHotelPageParams(CString&, int) { }
void CStdGrid::GetCellText(int col, CString& text)
{
    text = m_nCurrentRow != 0 && col <= m_nColumns ? Model().GetValue(m_nCurrentRow, col) : CString();
}
int CStdGrid::GetCellInt(int col, int defaultValue)
{
    CString text;
    GetCellText(col, text);
    return text.IsEmpty() ? defaultValue : static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}
CString CStdGrid::GetCellString(int col) { return Model().GetValue(m_nCurrentRow, col); }
void CStdGrid::GetSelectedTravelPeriod(int&, int&) { }
void CStdGrid::GetFirstSelectedAirport(CString&) { }
void CStdGrid::CreateHeaderFilters() { }
void CStdGrid::SetOfferStatus(const CString&, const CString&) { }
void CStdGrid::SetColumnHidden(int, bool) { }
void CStdGrid::SetData(const CString&, const CString&) { }
void CStdGrid::ShowBookedOut(bool) { }
void CStdGrid::SelectRow(int) { }
void CStdGrid::SortByColumn(int, int) { }
void CStdGrid::ReselectKeyRow() { }
void CStdGrid::LayoutColumnWidths() { }
void CStdGrid::LoadColumnWidths(const CString&) { }
void CStdGrid::OnQueryCellStyle(int row, int col, SGridCell& style) const { CGridCtrl::OnQueryCellStyle(row, col, style); }
bool CStdGrid::IsColumnShown(int col) const { return CGridCtrl::IsColumnShown(col); }
BOOL CStdGrid::OnColumnResize(int col, int width) { return CGridCtrl::OnColumnResize(col, width); }
BOOL CStdGrid::CanStartSelection(int, int) { return TRUE; }
BOOL CStdGrid::CanStartEditing(int row, int) { return row == 0; }
void CStdGrid::InvalidateCellRange(int row1, int col1, int row2, int col2)
{
    CGridCtrl::InvalidateCellRange(row1, col1, row2, col2);
}
BOOL CStdGrid::ProcessGridKey(wxKeyEvent& event) { return CGridCtrl::ProcessGridKey(event); }
LRESULT CStdGrid::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CGridCtrl::OnGridMessage(message, wParam, lParam);
}
LRESULT CStdGrid::OnRequestData(WPARAM, LPARAM) { return 0; }
LRESULT CStdGrid::OnRequestDone(WPARAM, LPARAM) { return 0; }
void CStdGrid::ApplyHeaderLook(int, int) { }
