#pragma once

// The program's grid as assistive technologies read it (AccessibleTable.h): the model's shown
// data rows and shown columns, the header row's texts as column headers, each cell's text as
// the grid's subclass says it (GetSpokenCellText), the model's selection and current row.

#include <vector>

#include "platform/wx/AccessibleTable.h"

class CGridCtrl;

class CGridAccessibleTable : public IAccessibleTable
{
public:
    explicit CGridAccessibleTable(CGridCtrl& grid);

    wxString AccessibleTableName() const override;
    int AccessibleRowCount() const override;
    int AccessibleColumnCount() const override;
    wxString AccessibleColumnHeader(int column) const override;
    wxString AccessibleCellText(int row, int column) const override;
    bool IsAccessibleRowSelected(int row) const override;
    int AccessibleCurrentRow() const override;
    int AccessibleCurrentColumn() const override;
    bool SelectAccessibleRow(int row) override;
    wxRect AccessibleCellScreenRect(int row, int column) const override;

private:
    // The model's numbers of the shown data rows and columns, in order.
    std::vector<int> ShownRows() const;
    std::vector<int> ShownColumns() const;
    int ModelRow(int row) const;
    int ModelColumn(int column) const;

    CGridCtrl& m_grid;
};
