#include "grids/ui/ResultGrid.h"

#include <wx/menu.h>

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
    const std::unique_ptr<wxMenu> menu = createMenu();
    if (!menu)
        return 0;
    const int choice = GetGridWindow()->GetPopupMenuSelectionFromUser(*menu, point);
    if (single) {
        Model().SelectRows(row, row, true);
        RedrawAll();
    }
    return choice == wxID_NONE || choice == wxID_CANCEL ? 0 : choice;
}
