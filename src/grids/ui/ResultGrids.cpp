#include "grids/ui/ResultGrids.h"

#include "grids/ui/GridView1.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/StdGrid.h"

namespace {

// Columns (with the key column 0), descending-first column, sort column and page size of the
// grids that are not built yet.
struct SGridShape
{
    int columns;
    int descendingFirstColumn;
    int sortColumn;
    int rowLimit;
};

// The one-way flights, outbound and return.
SGridShape ShapeOf(int)
{
    return {13, 11, 11, 200};
}

}  // namespace

CStdGrid* CreateResultGrid(int kind, wxWindow* parent, COfferDlgBarBase* ownerBar)
{
    CStdGrid* grid = nullptr;
    if (kind == GridKind::Regions) {
        grid = new CGridView1(parent, ownerBar);
    } else if (kind == GridKind::Hotels) {
        grid = new CGridView2(parent, ownerBar);
    } else if (kind == GridKind::Offers) {
        grid = new CGridView3(parent, ownerBar);
    } else if (kind >= GridKind::OutboundFlights && kind <= GridKind::ReturnFlights) {
        const SGridShape shape = ShapeOf(kind);
        grid = new CStdGrid(
            parent, kind, ownerBar, shape.columns, shape.descendingFirstColumn, shape.sortColumn, shape.rowLimit);
    } else {
        return nullptr;
    }
    grid->PreSubclassWindow();
    if (kind >= GridKind::OutboundFlights)
        grid->Model().SetColCount(ShapeOf(kind).columns - 1);
    grid->CreateHeaderFilters();
    return grid;
}
