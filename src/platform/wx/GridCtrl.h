#pragma once

// The grid window of the program: a wxGrid that shows a CGridModel (platform/GridModel.h)
// through a virtual table, with row 0 of the model as its frozen first row and column 0 as its
// first column, so wx's numbering and the model's are the same. wx's own row and column labels
// are not shown; the header row is drawn from its cells like any other row.
//
// The grid draws and handles input itself and asks its subclass through the hooks below, which
// carry the names the result grids override. wx's own selection, editing and cell moves are not
// used: the model's selection is the only one, painted through OnQueryCellStyle.
//
// What the grid does on its own:
// - paints every cell from its style (interior, text colour, bold, alignment, borders, the 3-D
//   frame of header cells, check boxes of GridControl::CheckBox cells, the drop-down mark of
//   GridControl::HeaderCombo cells), then calls OnDrawCell for the grid's own pictures;
// - left click on a data row: OnCellClick; unless that returns TRUE, the click selects through
//   CanStartSelection and CGridModel::UserSelectRow, then OnSelectionChanged(keyboard false)
//   (also when the row was selected already: a click on the chosen row reports it again).
//   Left click on a header cell: OnCellClick; unless handled and when CanStartEditing(0, col)
//   and the cell is a HeaderCombo with a registered combo, the combo drops down over the cell;
// - right click: a data row that is not selected becomes the selected row first (as a plain left
//   click selects it, CanStartSelection permitting), then OnCellRightClick; the menu key and
//   Shift+F10 do the same for the current row (the first shown row when there is none) at the
//   cell of RowMenuColumn, with the menu's first item selected; double click and Return on the
//   current row (the first shown row when there is none): OnCellDoubleClick;
// - mouse over a cell: OnMouseOverCell (each change of cell); the cell's tooltip shows as the
//   window's tooltip; a cell whose text is cut off shows its whole text in a tip after 500 ms;
//   a tip goes at any press, key or wheel, when the header drop-down opens and when another
//   window takes over (CSpotTip), and is never shown late: a press ends the wait;
// - keys: ProcessGridKey first (return TRUE = consumed); Up/Down/PageUp/PageDown/Home/End move
//   the current row over the shown rows and select it (with shift the range in multiple mode;
//   CanStartSelection may refuse; OnSelectionChanged with keyboard true); Ctrl+PageUp and
//   Ctrl+PageDown turn the page of a notebook around the grid, if any; Tab leaves the grid;
//   Delete never changes a cell; no cell is ever edited. While the header drop-down is open,
//   Up/Down/Enter/Escape go to its list;
// - wheel scrolls; the user may resize columns by dragging a column border in the header row:
//   OnColumnResize decides (FALSE = the column keeps its width);
// - column 0, the model's hidden columns and rows and the columns IsColumnShown refuses have
//   size 0; data cells are white, header cells (row 0) the light grey of a button face unless
//   their style sets an interior; the grid background is the area beyond the last cells;
// - while the model is fill-locked or read-only-locked nothing is repainted; releasing the lock
//   repaints once.
//
// Timers of a grid go through its message target (SetTimer on GetSafeHwnd(), WM_TIMER to
// OnGridMessage), as do the request messages of the result grids.

#include <wx/grid.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/GridModel.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "platform/wx/GridComboWnd.h"

class CAccessibleGrid;
class CGridAccessibleTable;
class CGridColumnResizer;
class CGridTable;
class CSpotTip;
class CTextWidths;

// Key flags of the mouse hooks, as the result grids test them.
namespace GridKeys {
constexpr UINT Shift = 0x4;
constexpr UINT Control = 0x8;
}  // namespace GridKeys

class CGridCtrl : public wxGrid
{
public:
    CGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS | wxHSCROLL | wxVSCROLL);
    ~CGridCtrl() override;

    CGridModel& Model() { return m_model; }
    const CGridModel& Model() const { return m_model; }

    // The handle of the grid's message target: requests, timers and posts address the grid by it.
    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }

    // ---- what assistive technologies read: the grid is a table of its shown rows and columns
    // under this name (without one, its parent window's label), its cells' texts as
    // GetSpokenCellText gives them.
    void SetAccessibleName(const wxString& name) { m_accessibleName = name; }
    const wxString& GetAccessibleName() const { return m_accessibleName; }

    // ---- look
    void SetGridBackground(COLORREF colour);
    void SetGridLineColour(COLORREF colour);  // also the colour of the line while resizing
    COLORREF GetGridBackground() const { return m_background; }

    // ---- widths in pixels
    void SetColWidthPixels(int col, int width);
    int GetColWidthPixels(int col) const;
    // The width the columns share: the window's client width.
    int GetGridClientWidth() const;
    // Widths asked for the columns (index = column; -1 keeps a column's width), fitted to the
    // texts by the rule of platform/ColumnFit.h: no column narrower than its header, a code
    // column no wider than its header and values need, the width left over to the text
    // columns. The grid fits them again after each fill, when its values change.
    void FitColWidthsPixels(const std::vector<int>& asked);
    // The columns that take the width left over (names, places); without any the asked widths
    // stand, each at least as wide as its header.
    void SetTextColumns(const std::vector<int>& columns);
    // The agent sized the column (a drag, a width kept from before): it keeps its width within
    // its header and its values; otherwise a code column is as wide as its values need.
    void SetUserWidth(int col, bool user);
    // The narrowest client width at which no column needs a sideways scroll (ScrollFreeWidth of
    // platform/ColumnFit.h), as of the last fit; a change is told to the parents with
    // VEL_EVT_CONTENT_WIDTH_CHANGED.
    int GetScrollFreeClientWidth() const { return m_scrollFreeWidth; }

    // ---- geometry (a cell outside the grid or in a hidden row/column: an empty rectangle)
    wxRect GetCellRectClient(int row, int col) const;
    wxRect GetCellRectScreen(int row, int col) const;
    // The cell under a point of the window's client area; false outside the cells.
    bool HitTestCell(const wxPoint& client, int& row, int& col) const;

    // ---- drawing
    // Repaints the range now unless a lock of the model is set.
    virtual void InvalidateCellRange(int row1, int col1, int row2, int col2);
    void RedrawAll();
    // Makes a data row visible (scrolls).
    void ScrollRowIntoView(int row);
    // The row framed by the focus ring: while the grid has the keyboard, the row the keys work
    // on (the current row, else the first shown row), so that the agent sees where Down, Return
    // and the menu key act before pressing them; -1 while the focus is elsewhere.
    int FocusRingRow() const;
    // The painter drew the ring around `row`: the row to paint anew once the ring moves, also
    // when the grid had the keyboard before its first focus event (at the window's first show).
    void NoteFocusRingPainted(int row) { m_ringRow = row; }
    // The shown columns of `row` in the coordinates its cells are painted in.
    wxRect RowSpan(int row) const;
    // The height of every shown row: the design's 20 pixels, or what the cell font needs with a
    // margin above and below when the desktop's text is larger. Measured in `window`, whose text
    // follows the desktop's font resolution (a bitmap's measures at 96 dots per inch).
    static int RowHeightFor(const wxWindow& window, const wxFont& cellFont);

    // ---- cell controls
    // The drop-down of GridControl::HeaderCombo cells; the grid does not own it unless `owned`.
    void RegisterCombo(CGridComboWnd* combo, bool owned);
    CGridComboWnd* GetCombo() const { return m_combo; }
    // Drops the combo down over header cell (0, col) with that cell's choices and value, as a
    // click does. False when there is no combo or the cell is no HeaderCombo.
    bool DropDownHeaderCombo(int col);

    // ---- the hooks (the result grids' overrides)
    // The style used to paint a cell; called with the model's cell copied into `style`. The
    // widths are fitted to the model's own texts and boldness: the hook changes colours and
    // tooltips, not what a cell says.
    virtual void OnQueryCellStyle(int row, int col, SGridCell& style) const;
    // The tooltip of a cell with the pointer at `point` (client coordinates), asked when the
    // pointer comes to the cell: the style's tooltip unless a grid's tip depends on the spot.
    virtual CString CellTooltip(int row, int col, const wxPoint& point) const;
    // False hides the column in addition to the model's hidden state.
    virtual bool IsColumnShown(int col) const;
    // A user resize to `width` pixels; FALSE refuses it.
    virtual BOOL OnColumnResize(int col, int width);
    virtual BOOL CanStartSelection(int row, int col);
    virtual BOOL CanStartEditing(int row, int col);
    // The mouse hooks: `keys` GridKeys bits, `point` in client coordinates; TRUE = handled.
    virtual BOOL OnCellClick(int row, int col, UINT keys, const wxPoint& point);
    virtual BOOL OnCellRightClick(int row, int col, UINT keys, const wxPoint& point);
    virtual BOOL OnCellDoubleClick(int row, int col, UINT keys, const wxPoint& point);
    virtual void OnMouseOverCell(int row, int col, const wxPoint& point);
    // After a change of the selection by mouse, keys or SelectRows through the grid:
    // `firstRow`..`lastRow` the changed rows (0, 0 when unknown).
    virtual void OnSelectionChanged(int firstRow, int lastRow, bool dragging, bool keyboard);
    // After the grid painted the cell: the grid's own pictures.
    virtual void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect);
    // The cell as a screen reader says it: the text painted (OnQueryCellStyle's), else its
    // tooltip. A grid that paints pictures says them in words here.
    virtual CString GetSpokenCellText(int row, int col) const;
    // Before the grid handles a key; TRUE = consumed.
    virtual BOOL ProcessGridKey(wxKeyEvent& event);
    // The column whose cell the menu key opens the row menu at: the first shown column.
    virtual int RowMenuColumn() const;
    // The combo of a header cell changed its choice (after the cell's value was set to it).
    virtual void OnComboSelChange(int windowId);
    // Messages to the grid's target (WM_TIMER, the request messages, posts of its own).
    virtual LRESULT OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Selects the rows through the model and tells OnSelectionChanged (keyboard false), as the
    // programmatic row selection of the kit does.
    void SelectRowsNotify(int first, int last, bool select);

    // For tests: what a click at a cell does, without a mouse.
    void SimulateClick(int row, int col, UINT keys = 0, bool doubleClick = false, bool right = false);

    // The model's shape (rows, columns, hidden ones, column widths) applied to the wx grid;
    // RedrawAll does it, a subclass calls it after IsColumnShown changed its answer.
    void ApplyShape();
    // The text a cell shows cut off, "" when it fits (the tip shown after 500 ms).
    CString GetCutOffText(int row, int col) const;

protected:
    // A few rows high, not all of them: the grid scrolls, and a sizer that asked wx's best size
    // made a dialog with a long list (the tour-operator sets) as tall as the screen and gave
    // GTK's scrollbars less than their least room.
    wxSize DoGetBestSize() const override;

private:
    class CModelListener;
    friend class CGridTable;
    friend class CGridCellPainter;
    friend class CGridComboWnd;
    friend class CGridColumnResizer;
    friend class CGridAccessibleTable;

    void BindGridWindow(wxWindow* window);
    // Every change of the selection the grid makes: assistive technologies hear of it, then the
    // subclass (OnSelectionChanged).
    void ReportSelectionChanged(int firstRow, int lastRow, bool dragging, bool keyboard);
    void OnGridWindowMouse(wxMouseEvent& event, wxWindow* window);
    void OnGridKeyDown(wxKeyEvent& event);
    // Keys the grid passes on: shortcuts and function keys for the menus and accelerators.
    static bool IsKeyForTheFrame(const wxKeyEvent& event);
    // Ctrl+PageUp/PageDown: the page switch of a notebook around the grid.
    static bool IsPageSwitchKey(const wxKeyEvent& event);
    bool TurnNotebookPage(bool forward);
    void HandleLeftClick(int row, int col, UINT keys, const wxPoint& point);
    void HandleRightClick(int row, int col, UINT keys, const wxPoint& point);
    void SelectRowForMenu(int row, int col);
    bool IsModelDataRow(int row) const;
    void OpenRowMenuByKey();
    void OnRowMenuOpen(wxMenuEvent& event);
    static bool IsRowMenuKey(const wxKeyEvent& event);
    // The row a key works on: the current row, else the first shown row; -1 none.
    int KeyTargetRow() const;
    // Repaints the row the ring left and the row it frames now.
    void UpdateFocusRing();
    void OnFocusChange(wxFocusEvent& event);
    void ActivateRowByKey();
    static bool IsRowActionKey(const wxKeyEvent& event);
    void MoveRowByKey(int keyCode, bool shift);
    void LeaveByTab(bool forward);
    int PageRowCount() const;
    int FrozenHeight() const;
    void TrackMouseOver(int row, int col, const wxPoint& point, wxWindow* window);
    CSpotTip* TipOf(const wxWindow* window) const;
    void HideCellTips();
    void OnTipTimer(wxTimerEvent& event);
    bool IsLocked() const { return m_model.IsFillLocked() || m_model.IsReadOnlyLocked(); }
    bool IsShownColumn(int col) const;
    int WantedColWidth(int col) const;
    // A width the user dragged a column to, if OnColumnResize takes it.
    void ResizeColumnByUser(int col, int width);
    // The fitted widths of the asked ones into m_colWidths (ApplyShape sets them).
    void StoreFittedWidths();
    // The width a cell's text needs, its margins and drop-down included.
    int CellTextWidth(wxDC& dc, const SGridCell& cell, const wxFont& plain, const wxFont& bold) const;
    // The header's and the widest value's width of the columns, into m_measures.
    void MeasureColumns(wxDC& dc, const std::vector<int>& columns, const wxFont& plain, const wxFont& bold);

    CGridModel m_model;
    std::unique_ptr<CModelListener> m_modelListener;
    CGridTable* m_table = nullptr;  // owned by wxGrid
    CGridComboWnd* m_combo = nullptr;
    bool m_ownsCombo = false;
    bool m_menuByKey = false;  // the row menu about to open was opened by key
    COLORREF m_background = 0xFFFFFF;
    CMessageTarget m_target;
    std::vector<int> m_colWidths;  // the width each column has when shown; -1 the default
    int m_scrollFreeWidth = 0;
    bool m_fitWidths = false;  // FitColWidthsPixels was called: fit after each fill
    std::vector<int> m_askedWidths;
    std::vector<bool> m_textColumns;
    std::vector<bool> m_userWidths;
    struct SColumnMeasure
    {
        std::uint64_t version = ~std::uint64_t{0};  // the model's values version measured
        int least = 0;                              // the header
        int widest = 0;                             // the widest value
    };
    std::vector<SColumnMeasure> m_measures;
    wxFont m_measuredFont;
    std::unique_ptr<CTextWidths> m_textWidths;
    std::vector<wxWindow*> m_boundWindows;
    int m_hoverRow = -1;
    int m_ringRow = -1;  // the row the focus ring was last drawn around
    int m_hoverCol = -1;
    wxWindow* m_hoverWindow = nullptr;
    wxTimer m_tipTimer;
    std::vector<std::pair<wxWindow*, std::unique_ptr<CSpotTip>>> m_tips;  // one per bound window
    std::unique_ptr<CGridColumnResizer> m_columnResizer;
    wxString m_accessibleName;
    std::unique_ptr<CGridAccessibleTable> m_accessibleTable;
    std::unique_ptr<CAccessibleGrid> m_accessible;
};
