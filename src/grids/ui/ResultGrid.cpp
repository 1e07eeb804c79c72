/*
 * Gives the result grids their shared mouse behaviour: a click closes the owner bar's popups first
 * and then sorts or shows the row menu. Derived grids steer it through DropDownHeaderColumn,
 * SortKeyColumn and ShowRowMenu.
 */
#include "grids/ui/ResultGrid.h"

#include <wx/menu.h>

#include "search/ui/OfferDlgBarBase.h"

namespace {
// The header text colour of the column a new answer is sorted by.
constexpr COLORREF kSortMarkAfterAnswer = 0x0000C0;
}  // namespace

BOOL CResultGrid::OnCellClick(int row, int col, UINT, const wxPoint&)
{
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(0);
    if (row == 0 && col != DropDownHeaderColumn())
        SortByHeader(col);
    return FALSE;
}

BOOL CResultGrid::OnCellRightClick(int row, int col, UINT, const wxPoint& point)
{
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(0);
    if (row == 0) {
        SortByHeader(col);
        return FALSE;
    }
    if (row < 1 || row > Model().GetRowCount())
        return FALSE;
    ShowRowMenu(row, col, point);
    return TRUE;
}

int CResultGrid::TakeAnswerSortOrder(int column)
{
    const int former = m_nSortColumn;
    m_nSortColumn = column;
    // SortByColumn reverses the direction on a repeated column, so the first click on this header
    // sorts ascending.
    m_bSortDescending = true;
    return former;
}

void CResultGrid::MarkAnswerSortColumn(int formerColumn, int column)
{
    CGridModel& model = Model();
    // A negative former column means that none was marked.
    if (formerColumn >= 0 && formerColumn != column)
        model.SetTextColour(0, formerColumn, 0, formerColumn, 0);
    model.SetTextColour(0, column, 0, column, kSortMarkAfterAnswer);
}

void CResultGrid::SortByHeader(int col)
{
    const int keyCol = SortKeyColumn(col);
    if (keyCol >= 0)
        SortByColumn(col, keyCol);
}

int CResultGrid::PopUpRowMenu(
    int row, const wxPoint& point, bool single, const std::function<std::unique_ptr<wxMenu>()>& createMenu)
{
    if (single)
        SelectRow(row);
    // The menu has to live until the choice is back, so it is held here.
    const std::unique_ptr<wxMenu> menu = createMenu();
    if (!menu)
        return 0;
    const int choice = GetGridWindow()->GetPopupMenuSelectionFromUser(*menu, point);
    // Selected once more because the selection may have changed while the menu was open.
    if (single) {
        Model().SelectRows(row, row, true);
        RedrawAll();
    }
    return choice == wxID_NONE || choice == wxID_CANCEL ? 0 : choice;
}
