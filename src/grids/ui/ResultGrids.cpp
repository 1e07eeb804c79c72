/*
 * Creates the grid class that fits a kind and finishes its set-up. Both flight kinds share one
 * class and differ in a flag.
 */
#include "grids/ui/ResultGrids.h"

#include "grids/ui/GridView1.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/GridView4.h"
#include "grids/ui/StdGrid.h"

CStdGrid* CreateResultGrid(IGridsContext& context, int kind, wxWindow* parent, COfferDlgBarBase* ownerBar)
{
    CStdGrid* grid = nullptr;
    if (kind == GridKind::Regions) {
        grid = new CGridView1(context, parent, ownerBar);
    } else if (kind == GridKind::Hotels) {
        grid = new CGridView2(context, parent, ownerBar);
    } else if (kind == GridKind::Offers) {
        grid = new CGridView3(context, parent, ownerBar);
    } else if (kind >= GridKind::OutboundFlights && kind <= GridKind::ReturnFlights) {
        grid = new CGridView4(context, parent, ownerBar, kind == GridKind::OutboundFlights);
    } else {
        return nullptr;
    }
    // These two steps run on the finished object, after the derived constructor, so that they can
    // rely on its members. The window belongs to its parent, which destroys it.
    grid->PreSubclassWindow();
    grid->CreateHeaderFilters();
    return grid;
}
