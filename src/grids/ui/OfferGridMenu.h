#pragma once

// The row menu of the offers grid and what its commands and a double click on a row do: the
// vacancy and multi-vacancy checks, the booking mask, comparisons, the ServiceCenter marks, the
// catalogue and airport pages, the exports and the copies. A part of the offers grid, over its
// rows and the offer they chose.

#include <memory>

#include "grids/OfferRowMenu.h"

class CGridView3;
class IGridsContext;
class wxMenu;

class COfferGridMenu : private SOfferMenuCommands
{
public:
    explicit COfferGridMenu(CGridView3& grid);

    // The menu as it shows for a right click on (row, col).
    std::unique_ptr<wxMenu> CreateMenu(int row, int col) const;
    void RunCommand(int command, int row, int col);
    // The double click's action for the row: the comparison, or the vacancy check of the offer.
    void RunDoubleClickAction(int row);

private:
    // Menu 120: the selected offers to the ServiceCenter transfer dialog.
    void MarkForServiceCenter();

    CGridView3& m_grid;
    IGridsContext& m_context;
};
