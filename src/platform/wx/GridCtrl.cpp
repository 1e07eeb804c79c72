#include "platform/wx/GridCtrl.h"

// Skeleton: the grid window shows the model's texts; painting, input and the combo come with
// the grid kit.

class CGridTable : public wxGridTableBase
{
public:
    explicit CGridTable(CGridCtrl& grid)
        : m_grid(grid)
    { }
    int GetNumberRows() override { return m_grid.Model().GetRowCount() + 1; }
    int GetNumberCols() override { return m_grid.Model().GetColCount() + 1; }
    wxString GetValue(int row, int col) override
    {
        const CString& value = m_grid.Model().GetValue(row, col);
        return wxString(value.GetString(), value.GetLength());
    }
    void SetValue(int, int, const wxString&) override { }

private:
    CGridCtrl& m_grid;
};

class CGridCtrl::CModelListener : public IGridModelListener
{
public:
    explicit CModelListener(CGridCtrl& grid)
        : m_grid(grid)
    { }
    void GridChanged() override { m_grid.RedrawAll(); }
    void CellsChanged(int row1, int col1, int row2, int col2) override
    {
        m_grid.InvalidateCellRange(row1, col1, row2, col2);
    }

private:
    CGridCtrl& m_grid;
};

CGridCtrl::CGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxGrid(parent, id, pos, size, style)
    , m_modelListener(std::make_unique<CModelListener>(*this))
{
    m_table = new CGridTable(*this);
    SetTable(m_table, true);
    SetRowLabelSize(0);
    SetColLabelSize(0);
    m_model.SetListener(m_modelListener.get());
    m_target.Create(
        [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnGridMessage(message, wParam, lParam); });
}

CGridCtrl::~CGridCtrl()
{
    m_target.Destroy();
    m_model.SetListener(nullptr);
    if (m_ownsCombo)
        delete m_combo;
}

void CGridCtrl::SetGridBackground(COLORREF colour)
{
    m_background = colour;
}
void CGridCtrl::SetGridLineColour(COLORREF) { }
void CGridCtrl::SetColWidthPixels(int col, int width)
{
    SetColSize(col, width);
}
int CGridCtrl::GetColWidthPixels(int col) const
{
    return GetColSize(col);
}
int CGridCtrl::GetGridClientWidth() const
{
    return GetClientSize().x;
}
wxRect CGridCtrl::GetCellRectClient(int row, int col) const
{
    return CellToRect(row, col);
}
wxRect CGridCtrl::GetCellRectScreen(int row, int col) const
{
    return CellToRect(row, col);
}
bool CGridCtrl::HitTestCell(const wxPoint&, int&, int&) const
{
    return false;
}

void CGridCtrl::InvalidateCellRange(int, int, int, int)
{
    RedrawAll();
}

void CGridCtrl::RedrawAll()
{
    if (m_model.IsFillLocked() || m_model.IsReadOnlyLocked())
        return;
    ForceRefresh();
}

void CGridCtrl::ScrollRowIntoView(int row)
{
    MakeCellVisible(row, 0);
}

void CGridCtrl::RegisterCombo(CGridComboWnd* combo, bool owned)
{
    if (m_ownsCombo && m_combo != combo)
        delete m_combo;
    m_combo = combo;
    m_ownsCombo = owned;
}

bool CGridCtrl::DropDownHeaderCombo(int)
{
    return false;
}
void CGridCtrl::OnQueryCellStyle(int, int, SGridCell&) const { }
bool CGridCtrl::IsColumnShown(int) const
{
    return true;
}
BOOL CGridCtrl::OnColumnResize(int, int)
{
    return TRUE;
}
BOOL CGridCtrl::CanStartSelection(int, int)
{
    return TRUE;
}
BOOL CGridCtrl::CanStartEditing(int, int)
{
    return FALSE;
}
BOOL CGridCtrl::OnCellClick(int, int, UINT, const wxPoint&)
{
    return FALSE;
}
BOOL CGridCtrl::OnCellRightClick(int, int, UINT, const wxPoint&)
{
    return FALSE;
}
BOOL CGridCtrl::OnCellDoubleClick(int, int, UINT, const wxPoint&)
{
    return FALSE;
}
void CGridCtrl::OnMouseOverCell(int, int, const wxPoint&) { }
void CGridCtrl::OnSelectionChanged(int, int, bool, bool) { }
void CGridCtrl::OnDrawCell(wxDC&, int, int, const wxRect&) { }
BOOL CGridCtrl::ProcessGridKey(wxKeyEvent&)
{
    return FALSE;
}
void CGridCtrl::OnComboSelChange(int) { }
LRESULT CGridCtrl::OnGridMessage(UINT, WPARAM, LPARAM)
{
    return 0;
}

void CGridCtrl::SelectRowsNotify(int first, int last, bool select)
{
    m_model.SelectRows(first, last, select);
    OnSelectionChanged(first, last, false, false);
}

void CGridCtrl::SimulateClick(int, int, UINT, bool, bool) { }

class CGridComboWnd::CPopup
{ };

CGridComboWnd::CGridComboWnd(CGridCtrl& grid, int windowId)
    : m_grid(grid)
    , m_windowId(windowId)
{ }

CGridComboWnd::~CGridComboWnd() = default;
int CGridComboWnd::GetCount() const
{
    return 0;
}
CString CGridComboWnd::GetLBText(int) const
{
    return {};
}
void CGridComboWnd::DropDown(int col, const wxRect&)
{
    m_col = col;
}
void CGridComboWnd::CloseUp() { }
bool CGridComboWnd::IsDroppedDown() const
{
    return m_popup != nullptr;
}
wxRect CGridComboWnd::GetDropDownRect(const wxRect& proposed) const
{
    return proposed;
}
void CGridComboWnd::SimulateChoice(int index)
{
    m_curSel = index;
}
