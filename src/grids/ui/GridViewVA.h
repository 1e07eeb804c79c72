#pragma once

// The tour-operator set grid of the settings page of the operator sets: one row per tour
// operator, three check-box columns for the agent's sets 1 to 3 (set bits 0x1, 0x2, 0x4), the
// operator's code and name. A click toggles a box, the context menu of a set column checks or
// unchecks whole groups of operators; both only where the session lets the agent edit the sets.
// By keyboard: Up and Down choose the operator, Left and Right the set (its box of the current
// row carries the focus frame while the grid has the focus), Space toggles that box.
//
// The page fills it under SetReadOnly(true) with AddRow and reads it back with FindRow.

#include <functional>
#include <memory>
#include <utility>

#include "grids/ui/StdGrid.h"

class wxMenu;

class CGridViewVA : public CStdGrid
{
public:
    enum EMenuCommand
    {
        MenuAllOn = 100,
        MenuAllOff = 101,
        MenuCompanyOn = 102,
        MenuCompanyOff = 103,
        MenuOthersOn = 104,
        MenuOthersOff = 105,
        MenuXOn = 106,
        MenuXOff = 107,
    };

    CGridViewVA(IGridsContext& context, wxWindow* parent, wxWindowID id);

    void PreSubclassWindow() override;

    void AddRow(const CString& code, const CString& name, int setBits);
    // The set bits of the operator with that code; 0 when no row holds it.
    int FindRow(const CString& code) const;
    // While set the grid does not redraw; clearing it sorts by code and redraws.
    void SetReadOnly(bool lock);

    // The page hears here that the agent changed a set.
    void SetModifiedHandler(std::function<void()> handler) { m_onModified = std::move(handler); }
    // Whether the session lets the agent change the sets.
    bool CanEditSets() const;

    std::unique_ptr<wxMenu> CreateSetMenu() const;
    // Carries out a menu command on set column `col` (1 to 3).
    void RunMenuCommand(int command, int col);

    void SetAllInColumn(bool checked, int col);
    void SetCompanyOperators(bool checked, int col);
    void SetNonCompanyOperators(bool checked, int col);
    void SetXOperators(bool checked, int col);

    BOOL OnCellClick(int row, int col, UINT keys, const wxPoint& point) override;
    BOOL OnCellRightClick(int row, int col, UINT keys, const wxPoint& point) override;
    BOOL ProcessGridKey(wxKeyEvent& event) override;
    void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect) override;

    // The set column (1 to 3) that Space toggles in the current row.
    int KeyColumn() const { return m_keyColumn; }

private:
    static bool IsSetColumn(int col) { return col >= 1 && col <= 3; }
    void SetWhere(bool checked, int col, const std::function<bool(const CString& code)>& matches);
    void MarkModified();
    void MoveKeyColumn(int step);
    // Whether the grid (one of its windows) has the focus.
    bool HasKeyboard() const;
    void ToggleByKey();

    std::function<void()> m_onModified;
    int m_keyColumn = 1;
};
