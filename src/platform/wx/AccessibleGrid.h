#pragma once

// A grid as a table for assistive technologies (AT-SPI's Table, TableCell and Selection): the
// column headers, a cell object for each shown cell with the text the agent reads, the selected
// rows, and the events a screen reader follows the keys by: the active descendant (the cell the
// keys are on) and a change of the selection at every move.
//
// The cell objects are made when asked for and read their grid at each question, so a refill or
// a sort needs no rebuilding; the grid only tells of moves and refills.

#include "platform/wx/AccessibleTable.h"

class wxWindow;

class CAccessibleGrid
{
public:
    // `window` is the grid's window that takes the keyboard; `table` outlives it.
    CAccessibleGrid(wxWindow* window, IAccessibleTable& table);
    // The table goes with this object: the window's widget, which may outlive both a little,
    // answers for a defunct table then.
    ~CAccessibleGrid();
    CAccessibleGrid(const CAccessibleGrid&) = delete;
    CAccessibleGrid& operator=(const CAccessibleGrid&) = delete;

    // The current row or the selection changed.
    void NotifySelectionMoved() const;
    // The rows were filled anew.
    void NotifyContentChanged() const;

private:
    wxWindow* m_window;
};
