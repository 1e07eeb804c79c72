#pragma once

// The base of the four result grids (regions, hotels, offers, one-way flights): what a click on
// a header sorts by, the order a new answer comes in, and the row menu of a right click, which
// every grid shows the same way. The regions and hotels grids take its clicks as they are; the
// offers and one-way grids have their own.

#include <functional>
#include <memory>

#include "grids/ui/StdGrid.h"

class wxMenu;

class CResultGrid : public CStdGrid
{
public:
    using CStdGrid::CStdGrid;

protected:
    // A click on the header sorts by it, except on the header that holds a drop-down.
    BOOL OnCellClick(int row, int col, UINT keys, const wxPoint& point) override;
    // A right click on the header sorts by it; on a row it shows the grid's row menu.
    BOOL OnCellRightClick(int row, int col, UINT keys, const wxPoint& point) override;
    // The header column that opens a drop-down instead of sorting; -1 for none.
    virtual int DropDownHeaderColumn() const { return -1; }
    // The row menu of a right click on (row, col) at `point`, with its command carried out.
    virtual void ShowRowMenu(int /*row*/, int /*col*/, const wxPoint& /*point*/) { }

    // A new answer comes sorted by `column`, highest first, and its header is marked so; the
    // header sorted by before loses its mark. Returns that former sort column.
    int TakeAnswerSortOrder(int column);
    void MarkAnswerSortColumn(int formerColumn, int column);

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
