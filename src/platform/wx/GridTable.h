#pragma once

// The virtual table between a CGridCtrl and its model: wx asks it for the counts and never
// stores a cell, so a fill of hundreds of rows costs no call per cell. The cells are painted by
// CGridCellPainter from the model's styles; the texts here serve wx's own queries only.

#include <wx/grid.h>

class CGridCtrl;

class CGridTable : public wxGridTableBase
{
public:
    explicit CGridTable(CGridCtrl& grid);

    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    // Cells are never edited through wx.
    void SetValue(int row, int col, const wxString& value) override;
    bool IsEmptyCell(int row, int col) override;
    // No per-cell attributes: the painter reads the model's styles.
    bool CanHaveAttributes() override { return false; }

private:
    CGridCtrl& m_grid;
};
