#pragma once

// What a grid tells an assistive technology, in its own terms: the rows and columns the agent
// sees (hidden ones are not counted), the column headers, each cell's text as the agent reads it
// (a picture in words), the selection and the row the keys are on. Rows and columns count from 0
// over the shown ones.

#include <wx/gdicmn.h>
#include <wx/string.h>

class IAccessibleTable
{
public:
    virtual ~IAccessibleTable() = default;

    virtual wxString AccessibleTableName() const = 0;
    virtual int AccessibleRowCount() const = 0;
    virtual int AccessibleColumnCount() const = 0;
    virtual wxString AccessibleColumnHeader(int column) const = 0;
    virtual wxString AccessibleCellText(int row, int column) const = 0;
    virtual bool IsAccessibleRowSelected(int row) const = 0;
    // The row and column the keys are on, -1 when none.
    virtual int AccessibleCurrentRow() const = 0;
    virtual int AccessibleCurrentColumn() const = 0;
    // Selects the row alone as a click would; false when the grid refuses.
    virtual bool SelectAccessibleRow(int row) = 0;
    // The cell's place on the screen (header cells: row -1); an empty rectangle when not shown.
    virtual wxRect AccessibleCellScreenRect(int row, int column) const = 0;
};
