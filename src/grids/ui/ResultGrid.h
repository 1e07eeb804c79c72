#pragma once

// The base of the four result grids (regions, hotels, offers, one-way flights): what a click on
// a header sorts by, and the row menu of a right click, which every grid shows the same way.

#include <functional>
#include <memory>

#include "grids/ui/StdGrid.h"

class wxMenu;

class CResultGrid : public CStdGrid
{
public:
    using CStdGrid::CStdGrid;

protected:
    // The column a click on the header of `col` sorts by (a shown price by its plain number, a
    // date by its seconds); the column itself unless a grid names another, -1 when the header
    // does not sort.
    virtual int SortKeyColumn(int col) const { return col; }
    // Sorts the rows by the header of `col`.
    virtual void SortByHeader(int col);
    // Shows the row menu `createMenu` makes for `row` at `point` (grid client coordinates) and
    // returns the command chosen, 0 for none. With `single` the clicked row is the one selected
    // while the menu shows, and stays selected after it.
    int PopUpRowMenu(
        int row, const wxPoint& point, bool single, const std::function<std::unique_ptr<wxMenu>()>& createMenu);
};
