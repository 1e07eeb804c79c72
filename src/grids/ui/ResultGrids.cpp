// Interim: every kind gets the grid base with its column count until the result grids land.
#include "grids/ui/ResultGrids.h"

#include "grids/ui/StdGrid.h"

CStdGrid* CreateResultGrid(int kind, wxWindow* parent, COfferDlgBarBase* ownerBar)
{
    static constexpr int kColumns[] = {10, 25, 31, 12, 12};
    const int columns = kind >= 0 && kind <= 4 ? kColumns[kind] : 10;
    auto* grid = new CStdGrid(parent, kind, ownerBar, columns, -1, -1, 200);
    grid->PreSubclassWindow();
    return grid;
}
