#include "platform/wx/GridCtrl.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/ColumnFit.h"
#include "platform/wx/ContentWidthEvent.h"
#include "platform/wx/AccessibleControl.h"
#include "platform/wx/AccessibleGrid.h"
#include "platform/wx/GridAccessibleTable.h"
#include "platform/wx/GridCellPainter.h"
#include "platform/wx/GridColumnResizer.h"
#include "platform/wx/GridTable.h"
#include "platform/wx/SpotTip.h"
#include "platform/wx/TabOrder.h"
#include "platform/wx/TextScale.h"
#include "platform/wx/TextWidths.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr int kDefaultRowHeight = 20;
constexpr int kCutOffTipDelayMs = 500;
// The rows a grid's best height holds (the header and this many data rows).
constexpr int kBestSizeRows = 10;

UINT KeysOf(const wxMouseState& state)
{
    return (state.ShiftDown() ? GridKeys::Shift : 0) | (state.ControlDown() ? GridKeys::Control : 0);
}

}  // namespace

class CGridCtrl::CModelListener : public IGridModelListener
{
public:
    explicit CModelListener(CGridCtrl& grid)
        : m_grid(grid)
    { }
    // A change of the rows or of the current row moves the row the keys work on.
    void GridChanged() override
    {
        m_grid.RedrawAll();
        m_grid.UpdateFocusRing();
        if (m_grid.m_accessible)
            m_grid.m_accessible->NotifyContentChanged();
    }
    void CellsChanged(int row1, int col1, int row2, int col2) override
    {
        m_grid.InvalidateCellRange(row1, col1, row2, col2);
        m_grid.UpdateFocusRing();
    }

private:
    CGridCtrl& m_grid;
};

CGridCtrl::CGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxGrid(parent, id, pos, size, style)
    , m_modelListener(std::make_unique<CModelListener>(*this))
    , m_textWidths(std::make_unique<CTextWidths>())
    , m_columnResizer(std::make_unique<CGridColumnResizer>(*this))
{
    m_table = new CGridTable(*this);
    SetTable(m_table, true, wxGridSelectNone);
    SetRowLabelSize(0);
    SetColLabelSize(0);
    EnableEditing(false);
    EnableDragRowSize(false);
    EnableDragColSize(false);
    EnableDragGridSize(false);
    SetCellHighlightPenWidth(0);
    SetCellHighlightROPenWidth(0);
    SetTabBehaviour(Tab_Leave);
    SetColMinimalAcceptableWidth(1);
    SetRowMinimalAcceptableHeight(1);
    SetDefaultRowSize(RowHeightFor(*GetGridWindow(), GetDefaultCellFont()), true);
    SetDefaultRenderer(new CGridCellPainter);
    SetDefaultCellBackgroundColour(ToWxColour(m_background));
    SetGridLineColour(RGB(192, 192, 192));
    SetScrollLineY(GetDefaultRowSize());
    m_model.SetListener(m_modelListener.get());
    m_target.Create(
        [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnGridMessage(message, wParam, lParam); });
    Bind(wxEVT_KEY_DOWN, &CGridCtrl::OnGridKeyDown, this);
    // The grid itself may have the keyboard (a window's first focus goes to its first child),
    // as well as its inner windows.
    Bind(wxEVT_SET_FOCUS, &CGridCtrl::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CGridCtrl::OnFocusChange, this);
    GetGridWindow()->Bind(wxEVT_MENU_OPEN, &CGridCtrl::OnRowMenuOpen, this);
    m_tipTimer.Bind(wxEVT_TIMER, &CGridCtrl::OnTipTimer, this);
    BindGridWindow(GetGridWindow());
    m_accessibleTable = std::make_unique<CGridAccessibleTable>(*this);
    m_accessible = std::make_unique<CAccessibleGrid>(GetGridWindow(), *m_accessibleTable);
    // The frame around the grid's rows takes the keyboard for a moment too: it is the table's.
    NameAccessibleFrames(this, [this] { return m_accessibleTable->AccessibleTableName(); });
    ApplyShape();
}

int CGridCtrl::RowHeightFor(const wxWindow& window, const wxFont& cellFont)
{
    int height = 0;
    window.GetTextExtent(wxS("\u00c9gjy"), nullptr, &height, nullptr, nullptr, &cellFont);
    // Accents above capitals and descenders need the font's whole line, with the design's
    // margin of two pixels above and below.
    return std::max(ScaleForText(kDefaultRowHeight), height + 4);
}

CGridCtrl::~CGridCtrl()
{
    // The grid's widgets go after this object; what assistive technologies ask of them then must
    // not reach it.
    ReleaseAccessibleFrames(this);
    if (GetFrozenRowGridWindow() != nullptr)
        ReleaseAccessibleFrames(GetFrozenRowGridWindow());
    m_accessible.reset();
    m_tipTimer.Stop();
    m_target.Destroy();
    m_model.SetListener(nullptr);
    if (m_ownsCombo)
        delete m_combo;
    else if (m_combo != nullptr)
        m_combo->m_grid = nullptr;  // its list goes with the grid's child windows
}

// ---- look

void CGridCtrl::SetGridBackground(COLORREF colour)
{
    m_background = colour;
    SetDefaultCellBackgroundColour(ToWxColour(colour));
    Refresh();
}

void CGridCtrl::SetGridLineColour(COLORREF colour)
{
    wxGrid::SetGridLineColour(ToWxColour(colour));
}

// ---- shape

bool CGridCtrl::IsShownColumn(int col) const
{
    return col > 0 && !m_model.IsColumnHidden(col) && IsColumnShown(col);
}

int CGridCtrl::WantedColWidth(int col) const
{
    if (!IsShownColumn(col))
        return 0;
    const int width = col < static_cast<int>(m_colWidths.size()) ? m_colWidths[col] : -1;
    return width < 0 ? GetDefaultColSize() : width;
}

void CGridCtrl::ApplyShape()
{
    const int rows = m_model.GetRowCount() + 1;
    const int cols = m_model.GetColCount() + 1;
    BeginBatch();
    if (GetNumberRows() < rows) {
        wxGridTableMessage message(m_table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - GetNumberRows());
        ProcessTableMessage(message);
    } else if (GetNumberRows() > rows) {
        wxGridTableMessage message(m_table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, GetNumberRows() - rows);
        ProcessTableMessage(message);
    }
    if (GetNumberCols() < cols) {
        wxGridTableMessage message(m_table, wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols - GetNumberCols());
        ProcessTableMessage(message);
    } else if (GetNumberCols() > cols) {
        wxGridTableMessage message(m_table, wxGRIDTABLE_NOTIFY_COLS_DELETED, cols, GetNumberCols() - cols);
        ProcessTableMessage(message);
    }
    // The header row stays at the top while the data rows scroll; wx can freeze it only while
    // there is a row below it.
    if (GetNumberFrozenRows() != 1 && rows > 1 && FreezeTo(1, 0)) {
        BindGridWindow(GetFrozenRowGridWindow());
        // The header row has a window of its own; the table tells its headers.
        NameAccessibleFrames(GetFrozenRowGridWindow(), [this] { return m_accessibleTable->AccessibleTableName(); });
    }
    if (m_fitWidths)
        StoreFittedWidths();
    for (int col = 0; col < cols; ++col)
        if (GetColSize(col) != WantedColWidth(col))
            SetColSize(col, WantedColWidth(col));
    for (int row = 0; row < rows; ++row) {
        const int height = m_model.IsRowHidden(row) ? 0 : GetDefaultRowSize();
        if (GetRowSize(row) != height)
            SetRowSize(row, height);
    }
    EndBatch();
}

// ---- widths

void CGridCtrl::SetColWidthPixels(int col, int width)
{
    if (col < 0 || col > m_model.GetColCount())
        return;
    if (static_cast<int>(m_colWidths.size()) <= col)
        m_colWidths.resize(static_cast<std::size_t>(col) + 1, -1);
    m_colWidths[col] = std::max(width, 0);
    if (col < GetNumberCols() && GetColSize(col) != WantedColWidth(col))
        SetColSize(col, WantedColWidth(col));
}

void CGridCtrl::ResizeColumnByUser(int col, int width)
{
    if (!OnColumnResize(col, width))
        return;
    // The user's width is the column's wish from now on.
    if (m_fitWidths && col < static_cast<int>(m_askedWidths.size()))
        m_askedWidths[static_cast<std::size_t>(col)] = width;
    SetUserWidth(col, true);
    SetColWidthPixels(col, width);
}

void CGridCtrl::FitColWidthsPixels(const std::vector<int>& asked)
{
    m_fitWidths = true;
    m_askedWidths = asked;
    StoreFittedWidths();
    for (int col = 0; col < GetNumberCols(); ++col)
        if (GetColSize(col) != WantedColWidth(col))
            SetColSize(col, WantedColWidth(col));
}

void CGridCtrl::SetTextColumns(const std::vector<int>& columns)
{
    m_textColumns.assign(static_cast<std::size_t>(m_model.GetColCount()) + 1, false);
    for (int col : columns)
        if (col >= 0 && col < static_cast<int>(m_textColumns.size()))
            m_textColumns[static_cast<std::size_t>(col)] = true;
}

int CGridCtrl::CellTextWidth(wxDC& dc, const SGridCell& cell, const wxFont& plain, const wxFont& bold) const
{
    if (cell.value.IsEmpty() || cell.control == GridControl::CheckBox)
        return 0;
    const wxRect probe(0, 0, 1000, GetDefaultRowSize());
    const int margins = probe.width - CGridCellPainter::TextRect(cell, probe).width;
    const std::wstring_view text = cell.value.View().substr(0, GRID_MAX_CELL_TEXT);
    return m_textWidths->Width(dc, cell.bold ? bold : plain, text) + margins;
}

void CGridCtrl::MeasureColumns(wxDC& dc, const std::vector<int>& columns, const wxFont& plain, const wxFont& bold)
{
    std::vector<int> widest(columns.size(), 0);
    // Every row: a price of the last row cut off is as unreadable as one of the first. Row by
    // row, as the cells lie in memory: a column at a time missed the cache at every row of a
    // long list. The texts are the model's own; the style hook only colours them.
    const int rows = m_model.GetRowCount();
    for (int row = 1; row <= rows; ++row) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            widest[i] = std::max(widest[i], CellTextWidth(dc, m_model.Cell(row, columns[i]), plain, bold));
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SColumnMeasure& measure = m_measures[static_cast<std::size_t>(columns[i])];
        measure.least = CellTextWidth(dc, m_model.Cell(0, columns[i]), plain, bold);
        measure.widest = widest[i];
        measure.version = m_model.GetValuesVersion();
    }
}

void CGridCtrl::StoreFittedWidths()
{
    const int cols = m_model.GetColCount() + 1;
    if (static_cast<int>(m_colWidths.size()) < cols)
        m_colWidths.resize(static_cast<std::size_t>(cols), -1);
    if (static_cast<int>(m_measures.size()) < cols)
        m_measures.resize(static_cast<std::size_t>(cols));
    // Another font (a larger text) measures everything again.
    const wxFont plain = GetDefaultCellFont();
    if (!m_measuredFont.IsSameAs(plain)) {
        m_measuredFont = plain;
        m_measures.assign(static_cast<std::size_t>(cols), SColumnMeasure());
    }
    const wxFont bold = plain.Bold();
    std::vector<SColumnFit> fits(static_cast<std::size_t>(cols));
    std::vector<int> stale;
    for (int col = 0; col < cols; ++col) {
        SColumnFit& fit = fits[static_cast<std::size_t>(col)];
        const int asked = col < static_cast<int>(m_askedWidths.size()) ? m_askedWidths[col] : -1;
        fit.shown = IsShownColumn(col) && col > 0;
        fit.asked = asked >= 0 ? asked : WantedColWidth(col);
        fit.text = col < static_cast<int>(m_textColumns.size()) && m_textColumns[static_cast<std::size_t>(col)];
        fit.user = col < static_cast<int>(m_userWidths.size()) && m_userWidths[static_cast<std::size_t>(col)];
        // A sort, a new colour or a resize keeps the texts: what they measured stands.
        if (fit.shown && m_measures[static_cast<std::size_t>(col)].version != m_model.GetValuesVersion())
            stale.push_back(col);
    }
    if (!stale.empty()) {
        wxClientDC dc(this);
        MeasureColumns(dc, stale, plain, bold);
    }
    for (int col = 0; col < cols; ++col) {
        SColumnFit& fit = fits[static_cast<std::size_t>(col)];
        if (!fit.shown)
            continue;
        const SColumnMeasure& measure = m_measures[static_cast<std::size_t>(col)];
        fit.least = measure.least;
        // A column without values (pictures the grid paints, or no rows yet) has no need of
        // its own: it keeps its asked width.
        fit.need = measure.widest > 0 ? std::max(measure.widest, fit.least) : 0;
    }
    const std::vector<int> widths = FitColumnWidths(fits, GetGridClientWidth());
    for (int col = 0; col < cols; ++col) {
        if (fits[static_cast<std::size_t>(col)].shown)
            m_colWidths[static_cast<std::size_t>(col)] = widths[static_cast<std::size_t>(col)];
    }
    const int scrollFree = ScrollFreeWidth(fits, GetGridClientWidth());
    const bool told = scrollFree != m_scrollFreeWidth && !stale.empty();
    m_scrollFreeWidth = scrollFree;
    // Only new values are told: a resize by a parent (which moves the pictures' share by a
    // rounding pixel) would move that parent again.
    if (told) {
        // Told after the fill that changed it has ended.
        auto* changed = new wxCommandEvent(VEL_EVT_CONTENT_WIDTH_CHANGED, GetId());
        changed->SetEventObject(this);
        wxQueueEvent(this, changed);
    }
}

void CGridCtrl::SetUserWidth(int col, bool user)
{
    if (col < 0)
        return;
    if (static_cast<int>(m_userWidths.size()) <= col)
        m_userWidths.resize(static_cast<std::size_t>(col) + 1, false);
    m_userWidths[static_cast<std::size_t>(col)] = user;
}

wxSize CGridCtrl::DoGetBestSize() const
{
    wxSize best = wxGrid::DoGetBestSize();
    int height = 0;
    for (int row = 0; row < std::min(GetNumberRows(), kBestSizeRows + 1); ++row)
        height += GetRowSize(row);
    // Room for the horizontal scrollbar and the border.
    best.y = std::min(best.y, height + std::max(wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this), 0) + 4);
    return best;
}

int CGridCtrl::GetColWidthPixels(int col) const
{
    return col >= 0 && col < GetNumberCols() ? GetColSize(col) : 0;
}

int CGridCtrl::GetGridClientWidth() const
{
    return GetClientSize().x;
}

// ---- geometry

int CGridCtrl::FrozenHeight() const
{
    return GetNumberFrozenRows() > 0 ? GetRowBottom(GetNumberFrozenRows() - 1) : 0;
}

wxRect CGridCtrl::GetCellRectClient(int row, int col) const
{
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols() || GetRowSize(row) == 0 ||
        GetColSize(col) == 0)
        return {};
    wxRect rect(GetColLeft(col), GetRowTop(row), GetColSize(col), GetRowSize(row));
    const bool frozen = row < GetNumberFrozenRows();
    const wxWindow* window = frozen ? GetFrozenRowGridWindow() : GetGridWindow();
    const wxPoint scrolled = CalcScrolledPosition(wxPoint(rect.x, frozen ? 0 : rect.y - FrozenHeight()));
    rect.x = scrolled.x;
    rect.y = frozen ? rect.y : scrolled.y;
    rect.Offset(window->GetPosition());
    return rect;
}

wxRect CGridCtrl::GetCellRectScreen(int row, int col) const
{
    wxRect rect = GetCellRectClient(row, col);
    if (!rect.IsEmpty())
        rect.SetPosition(ClientToScreen(rect.GetPosition()));
    return rect;
}

bool CGridCtrl::HitTestCell(const wxPoint& client, int& row, int& col) const
{
    row = col = -1;
    const wxWindow* frozenWindow = GetNumberFrozenRows() > 0 ? GetFrozenRowGridWindow() : nullptr;
    const wxWindow* mainWindow = GetGridWindow();
    wxPoint logical;
    if (frozenWindow != nullptr && frozenWindow->GetRect().Contains(client)) {
        const wxPoint local = client - frozenWindow->GetPosition();
        logical = wxPoint(CalcUnscrolledPosition(local).x, local.y);
    } else if (mainWindow->GetRect().Contains(client)) {
        logical = CalcUnscrolledPosition(client - mainWindow->GetPosition()) + wxPoint(0, FrozenHeight());
    } else {
        return false;
    }
    row = YToRow(logical.y);
    col = XToCol(logical.x);
    // While a lock holds the wx grid at its old size, rows the model no longer has are no cells.
    if (row == wxNOT_FOUND || col == wxNOT_FOUND || row > m_model.GetRowCount() || col > m_model.GetColCount()) {
        row = col = -1;
        return false;
    }
    return true;
}

// ---- drawing

void CGridCtrl::InvalidateCellRange(int row1, int col1, int row2, int col2)
{
    if (IsLocked())
        return;
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, GetNumberRows() - 1);
    col2 = std::min(col2, GetNumberCols() - 1);
    if (row1 > row2 || col1 > col2)
        return;
    RefreshBlock(row1, col1, row2, col2);
}

void CGridCtrl::RedrawAll()
{
    if (IsLocked())
        return;
    ApplyShape();
    ForceRefresh();
}

void CGridCtrl::ScrollRowIntoView(int row)
{
    if (row < GetNumberFrozenRows() || row >= GetNumberRows())
        return;
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY <= 0)
        return;
    const int top = GetRowTop(row) - FrozenHeight();
    const int bottom = GetRowBottom(row) - FrozenHeight();
    const int viewTop = GetViewStart().y * unitY;
    const int viewHeight = GetGridWindow()->GetClientSize().y;
    if (top < viewTop)
        Scroll(-1, top / unitY);
    else if (bottom > viewTop + viewHeight)
        Scroll(-1, (bottom - viewHeight + unitY - 1) / unitY);
}

// ---- cell controls

void CGridCtrl::RegisterCombo(CGridComboWnd* combo, bool owned)
{
    if (m_ownsCombo && m_combo != combo) {
        CGridComboWnd* previous = m_combo;
        m_combo = nullptr;
        delete previous;
    }
    m_combo = combo;
    m_ownsCombo = owned;
}

bool CGridCtrl::DropDownHeaderCombo(int col)
{
    if (m_combo == nullptr || m_model.Cell(0, col).control != GridControl::HeaderCombo)
        return false;
    const wxRect cell = GetCellRectClient(0, col);
    if (cell.IsEmpty())
        return false;
    // The cell's tip would stand over the list.
    HideCellTips();
    m_combo->DropDown(col, cell);
    return m_combo->IsDroppedDown();
}

CString CGridCtrl::GetCutOffText(int row, int col) const
{
    const wxRect cell = GetCellRectClient(row, col);
    SGridCell style = m_model.Cell(row, col);
    OnQueryCellStyle(row, col, style);
    if (cell.IsEmpty() || style.value.IsEmpty() || style.control == GridControl::CheckBox)
        return {};
    wxClientDC dc(const_cast<CGridCtrl*>(this));
    dc.SetFont(CGridCellPainter::CellFont(*this, style));
    const CString text = GridCellText(style.value);
    const int textWidth = dc.GetTextExtent(ToWx(text)).x;
    return textWidth > CGridCellPainter::TextRect(style, cell).width ? text : CString();
}

// ---- the hooks' base behaviour

void CGridCtrl::OnQueryCellStyle(int, int, SGridCell&) const { }
CString CGridCtrl::CellTooltip(int row, int col, const wxPoint&) const
{
    SGridCell style = m_model.Cell(row, col);
    OnQueryCellStyle(row, col, style);
    return CString(style.tooltip.View());
}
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

CString CGridCtrl::GetSpokenCellText(int row, int col) const
{
    if (row < 0 || row > m_model.GetRowCount() || col < 1 || col > m_model.GetColCount())
        return {};
    SGridCell style = m_model.Cell(row, col);
    OnQueryCellStyle(row, col, style);
    CString text = GridCellText(style.value);
    text.Trim();
    return text.IsEmpty() ? GridCellText(style.tooltip) : text;
}

void CGridCtrl::ReportSelectionChanged(int firstRow, int lastRow, bool dragging, bool keyboard)
{
    m_accessible->NotifySelectionMoved();
    OnSelectionChanged(firstRow, lastRow, dragging, keyboard);
}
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
    ReportSelectionChanged(first, last, false, false);
}

// ---- mouse

void CGridCtrl::BindGridWindow(wxWindow* window)
{
    if (window == nullptr || std::find(m_boundWindows.begin(), m_boundWindows.end(), window) != m_boundWindows.end())
        return;
    m_boundWindows.push_back(window);
    // Bound handlers run before wxGrid's own: what they do not skip, wx never sees, so its
    // selection, cell cursor and editors stay unused.
    const auto handler = [this, window](wxMouseEvent& event) { OnGridWindowMouse(event, window); };
    window->Bind(wxEVT_LEFT_DOWN, handler);
    window->Bind(wxEVT_LEFT_UP, handler);
    window->Bind(wxEVT_LEFT_DCLICK, handler);
    window->Bind(wxEVT_RIGHT_DOWN, handler);
    window->Bind(wxEVT_RIGHT_DCLICK, handler);
    window->Bind(wxEVT_MOTION, handler);
    window->Bind(wxEVT_LEAVE_WINDOW, handler);
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_columnResizer->Cancel(); });
    window->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { OnFocusChange(event); });
    window->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { OnFocusChange(event); });
    // After the handlers above: it sees a press first and takes the tip away before the press
    // opens anything.
    m_tips.emplace_back(window, std::make_unique<CSpotTip>(*window));
}

CSpotTip* CGridCtrl::TipOf(const wxWindow* window) const
{
    for (const auto& [tipWindow, tip] : m_tips)
        if (tipWindow == window)
            return tip.get();
    return nullptr;
}

void CGridCtrl::HideCellTips()
{
    m_tipTimer.Stop();
    m_hoverRow = m_hoverCol = -1;
    for (const auto& entry : m_tips)
        entry.second->Hide();
}

void CGridCtrl::OnGridWindowMouse(wxMouseEvent& event, wxWindow* window)
{
    const wxPoint client = event.GetPosition() + window->GetPosition();
    const wxEventType type = event.GetEventType();
    if (m_columnResizer->HandleMouse(type, window, client))
        return;
    if (type == wxEVT_LEAVE_WINDOW) {
        HideCellTips();
        return;
    }
    if (type != wxEVT_MOTION)
        HideCellTips();
    int row = -1;
    int col = -1;
    if (!HitTestCell(client, row, col))
        return;
    const UINT keys = KeysOf(event);
    if (type == wxEVT_MOTION) {
        TrackMouseOver(row, col, client, window);
    } else if (type == wxEVT_LEFT_DOWN) {
        GetGridWindow()->SetFocus();
        HandleLeftClick(row, col, keys, client);
    } else if (type == wxEVT_LEFT_DCLICK) {
        OnCellDoubleClick(row, col, keys, client);
    } else if (type == wxEVT_RIGHT_DOWN) {
        GetGridWindow()->SetFocus();
        HandleRightClick(row, col, keys, client);
    }
}

void CGridCtrl::HandleLeftClick(int row, int col, UINT keys, const wxPoint& point)
{
    HideCellTips();
    if (OnCellClick(row, col, keys, point))
        return;
    if (row == 0) {
        if (CanStartEditing(0, col))
            DropDownHeaderCombo(col);
        return;
    }
    if (m_model.IsRowHidden(row) || !CanStartSelection(row, col))
        return;
    const bool shift = (keys & GridKeys::Shift) != 0;
    m_model.UserSelectRow(row, (keys & GridKeys::Control) != 0, shift);
    if (shift && m_model.GetSelectionMode() == EGridSelection::MultipleRows)
        ReportSelectionChanged(0, 0, false, false);
    else
        ReportSelectionChanged(row, row, false, false);
}

bool CGridCtrl::IsModelDataRow(int row) const
{
    return row >= 1 && row <= m_model.GetRowCount();
}

void CGridCtrl::HandleRightClick(int row, int col, UINT keys, const wxPoint& point)
{
    SelectRowForMenu(row, col);
    OnCellRightClick(row, col, keys, point);
}

// The row whose menu opens becomes the chosen row first, so that the menu offers that row's
// commands; a row that is part of the selection already keeps the selection as it is.
void CGridCtrl::SelectRowForMenu(int row, int col)
{
    if (!IsModelDataRow(row) || m_model.IsRowHidden(row) || m_model.IsRowSelected(row) || !CanStartSelection(row, col))
        return;
    m_model.UserSelectRow(row, false, false);
    ReportSelectionChanged(row, row, false, false);
}

int CGridCtrl::RowMenuColumn() const
{
    for (int col = 1; col <= m_model.GetColCount(); ++col)
        if (IsShownColumn(col))
            return col;
    return -1;
}

// The menu key and Shift+F10 open the menu of the row the keys moved to (the first shown row
// when none was chosen), as a right click on it does.
// A menu opened by key starts with its first item selected (as GTK's own menus opened by key
// do), so that the arrows and Return work on it at once.
void CGridCtrl::OpenRowMenuByKey()
{
    const int row = KeyTargetRow();
    const int col = RowMenuColumn();
    if (row < 0 || col < 0)
        return;
    ScrollRowIntoView(row);
    const wxRect cell = GetCellRectClient(row, col);
    m_menuByKey = true;
    HandleRightClick(row, col, 0, cell.GetPosition() + wxPoint(4, cell.height / 2));
    m_menuByKey = false;
}

void CGridCtrl::OnRowMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (!m_menuByKey || menu == nullptr || menu->GetParent() != nullptr || menu->m_menu == nullptr)
        return;
    m_menuByKey = false;
    gtk_menu_shell_select_first(GTK_MENU_SHELL(menu->m_menu), TRUE);
}

int CGridCtrl::FocusRingRow() const
{
    const wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || (focus != this && !IsDescendant(const_cast<wxWindow*>(focus))))
        return -1;
    return KeyTargetRow();
}

wxRect CGridCtrl::RowSpan(int row) const
{
    if (row < 0 || row >= GetNumberRows() || GetNumberCols() == 0)
        return wxRect();
    return wxRect(0, GetRowTop(row), GetColRight(GetNumberCols() - 1) + 1, GetRowSize(row));
}

void CGridCtrl::OnFocusChange(wxFocusEvent& event)
{
    event.Skip();
    // After the change: FindFocus names the new owner only once the event is through.
    CallAfter([this] { UpdateFocusRing(); });
}

void CGridCtrl::UpdateFocusRing()
{
    const int row = FocusRingRow();
    if (row == m_ringRow)
        return;
    for (const int changed : {m_ringRow, row})
        if (changed > 0 && changed < GetNumberRows())
            InvalidateCellRange(changed, 0, changed, GetNumberCols() - 1);
    m_ringRow = row;
}

int CGridCtrl::KeyTargetRow() const
{
    const int current = m_model.GetCurrentRow();
    if (IsModelDataRow(current) && !m_model.IsRowHidden(current))
        return current;
    for (int candidate = 1; candidate <= m_model.GetRowCount(); ++candidate)
        if (!m_model.IsRowHidden(candidate))
            return candidate;
    return -1;
}

// Return on a row does what a double click on it does, so that the agent who walks the grid
// with the arrow keys reaches the row's main action without the mouse.
void CGridCtrl::ActivateRowByKey()
{
    const int row = KeyTargetRow();
    const int col = RowMenuColumn();
    if (row < 0 || col < 0)
        return;
    SelectRowForMenu(row, col);
    ScrollRowIntoView(row);
    const wxRect cell = GetCellRectClient(row, col);
    OnCellDoubleClick(row, col, 0, cell.GetPosition() + wxPoint(4, cell.height / 2));
}

bool CGridCtrl::IsRowActionKey(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    return (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE;
}

bool CGridCtrl::IsRowMenuKey(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_MENU || code == WXK_WINDOWS_MENU)
        return event.GetModifiers() == wxMOD_NONE;
    return code == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT;
}

void CGridCtrl::SimulateClick(int row, int col, UINT keys, bool doubleClick, bool right)
{
    const wxRect cell = GetCellRectClient(row, col);
    const wxPoint point = cell.IsEmpty() ? wxPoint() : cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2);
    if (right)
        HandleRightClick(row, col, keys, point);
    else if (doubleClick)
        OnCellDoubleClick(row, col, keys, point);
    else
        HandleLeftClick(row, col, keys, point);
}

void CGridCtrl::TrackMouseOver(int row, int col, const wxPoint& point, wxWindow* window)
{
    if (row == m_hoverRow && col == m_hoverCol && window == m_hoverWindow)
        return;
    m_hoverRow = row;
    m_hoverCol = col;
    m_hoverWindow = window;
    OnMouseOverCell(row, col, point);
    const CString tooltip = CellTooltip(row, col, point);
    m_tipTimer.Stop();
    for (const auto& [tipWindow, tip] : m_tips)
        if (tipWindow != window)
            tip->Hide();
    CSpotTip* tip = TipOf(window);
    if (tip == nullptr)
        return;
    if (!tooltip.IsEmpty()) {
        tip->Set(ToWx(GridCellText(tooltip)));
        return;
    }
    tip->Hide();
    m_tipTimer.StartOnce(kCutOffTipDelayMs);
}

void CGridCtrl::OnTipTimer(wxTimerEvent&)
{
    if (m_hoverWindow == nullptr || m_hoverRow < 0)
        return;
    const CString text = GetCutOffText(m_hoverRow, m_hoverCol);
    if (CSpotTip* tip = TipOf(m_hoverWindow); tip != nullptr && !text.IsEmpty())
        tip->Set(ToWx(text));
}

// ---- keys

int CGridCtrl::PageRowCount() const
{
    return std::max(1, GetGridWindow()->GetClientSize().y / std::max(1, GetDefaultRowSize()) - 1);
}

void CGridCtrl::OnGridKeyDown(wxKeyEvent& event)
{
    HideCellTips();
    if (m_combo != nullptr && m_combo->IsDroppedDown() && m_combo->ProcessListKey(event.GetKeyCode()))
        return;
    if (ProcessGridKey(event))
        return;
    if (IsRowMenuKey(event)) {
        OpenRowMenuByKey();
        return;
    }
    if (IsRowActionKey(event)) {
        ActivateRowByKey();
        return;
    }
    if (IsPageSwitchKey(event) &&
        TurnNotebookPage(event.GetKeyCode() == WXK_PAGEDOWN || event.GetKeyCode() == WXK_NUMPAD_PAGEDOWN))
        return;
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_HOME:
    case WXK_END:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_PAGEUP:
    case WXK_NUMPAD_PAGEDOWN:
    case WXK_NUMPAD_HOME:
    case WXK_NUMPAD_END:
        MoveRowByKey(event.GetKeyCode(), event.ShiftDown());
        return;
    case WXK_TAB:
        LeaveByTab(!event.ShiftDown());
        return;
    default:
        // Shortcuts and function keys belong to the window around the grid (its menus and
        // accelerators, which see only a key the grid leaves alone). Delete, F2 and
        // letters: no cell is ever edited or cleared, so nobody gets them.
        if (IsKeyForTheFrame(event))
            event.Skip();
        return;
    }
}

bool CGridCtrl::IsPageSwitchKey(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    return event.ControlDown() && !event.AltDown() &&
        (code == WXK_PAGEUP || code == WXK_PAGEDOWN || code == WXK_NUMPAD_PAGEUP || code == WXK_NUMPAD_PAGEDOWN);
}

// wxGrid's own key handler would take the key for a page move of the grid, so the grid turns the
// page of the nearest notebook around it itself, as GTK does for its other windows. False when
// no notebook is around the grid (the key then moves the rows as PageUp/PageDown do).
bool CGridCtrl::TurnNotebookPage(bool forward)
{
    for (wxWindow* window = GetParent(); window != nullptr && !window->IsTopLevel(); window = window->GetParent()) {
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(window)) {
            book->AdvanceSelection(forward);
            return true;
        }
    }
    return false;
}

bool CGridCtrl::IsKeyForTheFrame(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (event.ControlDown() || event.AltDown() || event.MetaDown())
        return true;
    return (code >= WXK_F1 && code <= WXK_F24 && code != WXK_F2) || code == WXK_ESCAPE || code == WXK_MENU ||
        code == WXK_WINDOWS_MENU;
}

// GTK's own focus chain would move the focus among wxGrid's inner windows; Tab goes to the
// grid's next (Shift+Tab: previous) sibling that takes the keyboard instead, and where no
// sibling does (a grid alone on its page), to the next window of the whole window's tab order
// (the buttons of a dialog, a notebook's tabs).
void CGridCtrl::LeaveByTab(bool forward)
{
    if (GetParent() == nullptr)
        return;
    std::vector<wxWindow*> siblings(GetParent()->GetChildren().begin(), GetParent()->GetChildren().end());
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return;
    const int count = static_cast<int>(siblings.size());
    const int start = static_cast<int>(self - siblings.begin());
    for (int step = 1; step < count; ++step) {
        wxWindow* sibling = siblings[static_cast<std::size_t>((start + (forward ? step : count - step)) % count)];
        if (sibling->IsShown() && sibling->IsEnabled() && sibling->AcceptsFocusFromKeyboard() &&
            !sibling->IsTopLevel()) {
            TabOrder::Focus(sibling);
            return;
        }
    }
    TabOrder::Focus(TabOrder::Next(this, forward));
}

void CGridCtrl::MoveRowByKey(int keyCode, bool shift)
{
    std::vector<int> shown;
    for (int row = 1; row <= m_model.GetRowCount(); ++row)
        if (!m_model.IsRowHidden(row))
            shown.push_back(row);
    if (shown.empty())
        return;
    const int current = m_model.GetCurrentRow();
    const auto at = std::lower_bound(shown.begin(), shown.end(), current);
    const int index = static_cast<int>(at - shown.begin());  // the shown row at or after the current one
    const bool onShown = at != shown.end() && *at == current;
    const int last = static_cast<int>(shown.size()) - 1;
    int target = 0;
    switch (keyCode) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        target = current < 1 ? 0 : std::max(index - 1, 0);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        target = current < 1 ? 0 : std::min(onShown ? index + 1 : index, last);
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        target = std::max(index - PageRowCount(), 0);
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        target = current < 1 ? std::min(PageRowCount(), last) : std::min(index + PageRowCount(), last);
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        target = 0;
        break;
    default:
        target = last;
        break;
    }
    const int row = shown[static_cast<std::size_t>(target)];
    if (!CanStartSelection(row, 1))
        return;
    m_model.UserSelectRow(row, false, shift);
    ScrollRowIntoView(row);
    if (shift && m_model.GetSelectionMode() == EGridSelection::MultipleRows)
        ReportSelectionChanged(0, 0, false, true);
    else
        ReportSelectionChanged(row, row, false, true);
}
