/*
 * Shows tour operators as rows with three check boxes and turns clicks, keys and menu commands
 * into changes of those boxes. The cells themselves hold the state: AddRow spreads a bit mask over
 * the three set columns and FindRow builds the mask again from them. A click and the space bar
 * share OnCellClick, so both pass the same permission check and tell the page through the same
 * handler. Menu commands go through RunMenuCommand to SetWhere, which writes one column for the
 * operators a predicate accepts. The current row together with m_keyColumn names the box that the
 * keyboard acts on and that OnDrawCell frames.
 */
#include "grids/ui/GridViewVA.h"

#include <wx/dc.h>
#include <wx/menu.h>

#include <algorithm>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "common/SwitchBits.h"
#include "application/GridsContext.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr int kColumns = 6;
constexpr int kCodeColumn = 4;
constexpr int kNameColumn = 5;
// Indexed by column, so entry 0 only fills the place of the hidden column 0. Column 3, for
// example, stands for bit 0x4.
constexpr int kSetBits[4] = {0, 0x1, 0x2, 0x4};
const float kDefaultShares[kColumns] = {0.0F, 0.15F, 0.15F, 0.15F, 0.15F, 1.0F};

const CString kChecked = L"1";
const CString kUnchecked = L"0";

}  // namespace

CGridViewVA::CGridViewVA(IGridsContext& context, wxWindow* parent, wxWindowID id)
    : CStdGrid(context, parent, id, nullptr, kColumns, -1, -1, 200)
{ }

void CGridViewVA::PreSubclassWindow()
{
    CStdGrid::PreSubclassWindow();
    // The model counts its columns without column 0, so the last valid index is 5, the name
    // column.
    Model().SetColCount(kColumns - 1);
    Model().SetSelectionMode(EGridSelection::SingleRow);
    SetColumnHidden(0, true);
    const UINT headers[] = {
        IDS_VA_HEADER_SET1, IDS_VA_HEADER_SET2, IDS_VA_HEADER_SET3, IDS_VA_HEADER_CODE, IDS_VA_HEADER_NAME};
    for (int col = 1; col < kColumns; ++col) {
        // The texts start at index 0 but the columns at 1, hence the shift by one. Row 0 is the
        // header row.
        Model().SetValue(0, col, LoadAppText(headers[col - 1]));
        SetColumnHidden(col, false);
    }
    ApplyHeaderLook(1, kColumns - 1);
    m_widthFractions.assign(std::begin(kDefaultShares), std::end(kDefaultShares));
    LoadColumnWidths(L"GridVA");
    // The focus frame shows only while the grid has the keyboard.
    const auto refresh = [this](wxFocusEvent& event) {
        // Skip lets the normal focus handling go on after this handler.
        event.Skip();
        GetGridWindow()->Refresh();
    };
    // Focus events do not travel up to the parent window, so the grid and its inner window are
    // both bound.
    for (wxWindow* window : {static_cast<wxWindow*>(this), GetGridWindow()}) {
        window->Bind(wxEVT_SET_FOCUS, refresh);
        window->Bind(wxEVT_KILL_FOCUS, refresh);
    }
}

// Appends without looking for an existing row of the same code. With setBits 5 (0x1 and 0x4) the
// boxes in columns 1 and 3 are checked and the one in column 2 is not.
void CGridViewVA::AddRow(const CString& code, const CString& name, int setBits)
{
    CGridModel& model = Model();
    const int row = model.GetRowCount() + 1;
    model.SetRowCount(row);
    for (int col = 1; col <= 3; ++col) {
        SGridCell* cell = model.MutableCell(row, col);
        cell->control = GridControl::CheckBox;
        cell->value = (setBits & kSetBits[col]) != 0 ? kChecked : kUnchecked;
    }
    // The three boxes were written straight into their cells, so the model has to be told of the
    // change here.
    model.CellsChanged(row, 1, row, 3);
    model.SetValue(row, kCodeColumn, code);
    model.SetValue(row, kNameColumn, name);
}

// The first row with the code decides, should there be several. A result of 0 is ambiguous: it
// also comes from a row that has no box checked.
int CGridViewVA::FindRow(const CString& code) const
{
    const CGridModel& model = Model();
    for (int row = 1; row <= model.GetRowCount(); ++row) {
        if (model.GetValue(row, kCodeColumn) != code)
            continue;
        int bits = 0;
        for (int col = 1; col <= 3; ++col) {
            if (model.GetValue(row, col) == kChecked)
                bits |= kSetBits[col];
        }
        return bits;
    }
    return 0;
}

// Rows stay in the order they were added until the lock is cleared. The sort then moves them, so a
// row number taken before that may mean another operator afterwards.
void CGridViewVA::SetReadOnly(bool lock)
{
    Model().SetReadOnlyLock(lock);
    if (!lock) {
        SortByColumn(kCodeColumn, -1);
        RedrawAll();
    }
}

bool CGridViewVA::CanEditSets() const
{
    const CSessionContext& session = m_context.Agent().m_session;
    return (session.GetFeatures2() & Feature1::AgencyOperatorSets) == 0 || session.IsAgvHandling2();
}

void CGridViewVA::MarkModified()
{
    if (m_onModified)
        m_onModified();
}

BOOL CGridViewVA::OnCellClick(int row, int col, UINT, const wxPoint&)
{
    // The key column follows the click even when the sets may not be edited, so the arrow keys go
    // on from the clicked column.
    if (IsSetColumn(col))
        m_keyColumn = col;
    if (CanEditSets() && row >= 1 && row <= Model().GetRowCount() && IsSetColumn(col)) {
        // The handler runs before the box changes, so a FindRow call inside it still returns the
        // old bits.
        MarkModified();
        Model().SetValue(row, col, Model().GetValue(row, col) == kUnchecked ? kChecked : kUnchecked);
    }
    return FALSE;
}

BOOL CGridViewVA::ProcessGridKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        MoveKeyColumn(-1);
        return TRUE;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        MoveKeyColumn(1);
        return TRUE;
    case WXK_SPACE:
    case WXK_NUMPAD_SPACE:
        // Space with a modifier key is left to the base grid, whereas the arrow keys are taken
        // with or without one.
        if (!event.HasAnyModifiers()) {
            ToggleByKey();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CStdGrid::ProcessGridKey(event);
}

// Stops at the outer set columns instead of wrapping round: a step of 1 from column 3 stays at 3.
// The repaint moves the focus frame.
void CGridViewVA::MoveKeyColumn(int step)
{
    m_keyColumn = std::clamp(m_keyColumn + step, 1, 3);
    GetGridWindow()->Refresh();
}

void CGridViewVA::ToggleByKey()
{
    int row = Model().GetCurrentRow();
    if (row < 1 || row > Model().GetRowCount()) {
        // Nothing chosen yet: the first operator, as Down would choose it.
        if (!HasRows())
            return;
        row = 1;
        SelectRow(row);
    }
    // Going through the click handler keeps the permission check and the notice to the page in one
    // place. Without the right to edit, the key only selects and scrolls.
    OnCellClick(row, m_keyColumn, 0, wxPoint());
    MakeCellVisible(row, m_keyColumn);
    GetGridWindow()->Refresh();
}

// Walks up from the focused window because the focus may be in a child such as the inner grid
// window. When no window of the program has the focus the loop does not run and the answer is
// false.
bool CGridViewVA::HasKeyboard() const
{
    for (const wxWindow* window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent()) {
        if (window == this)
            return true;
    }
    return false;
}

void CGridViewVA::OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect)
{
    // The base paints the cell first; otherwise it would cover the frame.
    CStdGrid::OnDrawCell(dc, row, col, rect);
    if (row < 1 || row != Model().GetCurrentRow() || col != m_keyColumn || !HasKeyboard())
        return;
    // A dotted frame, as a focused check box has one.
    const wxDCPenChanger pen(dc, wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    const wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    // The rectangle is copied because Deflate changes it. Two pixels go from each side, so a cell
    // of 40 by 20 gets a frame of 36 by 16.
    dc.DrawRectangle(wxRect(rect).Deflate(2));
}

BOOL CGridViewVA::OnCellRightClick(int row, int col, UINT, const wxPoint& point)
{
    if (!CanEditSets() || row < 1 || row > Model().GetRowCount() || !IsSetColumn(col))
        return FALSE;
    const std::unique_ptr<wxMenu> menu = CreateSetMenu();
    const int choice = GetGridWindow()->GetPopupMenuSelectionFromUser(*menu, point);
    // A menu closed without a choice yields an id that matches no command, so RunMenuCommand
    // returns without changing anything.
    RunMenuCommand(choice, col);
    return TRUE;
}

std::unique_ptr<wxMenu> CGridViewVA::CreateSetMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    const std::pair<int, UINT> items[] = {{MenuAllOn, IDS_VA_MENU_ALL_ON}, {MenuAllOff, IDS_VA_MENU_ALL_OFF},
        {MenuCompanyOn, IDS_VA_MENU_COMPANY_ON}, {MenuCompanyOff, IDS_VA_MENU_COMPANY_OFF},
        {MenuOthersOn, IDS_VA_MENU_OTHERS_ON}, {MenuOthersOff, IDS_VA_MENU_OTHERS_OFF}, {MenuXOn, IDS_VA_MENU_X_ON},
        {MenuXOff, IDS_VA_MENU_X_OFF}};
    for (const auto& [command, text] : items)
        menu->Append(command, ToWx(LoadAppText(text)));
    return menu;
}

// Does not ask CanEditSets itself; OnCellRightClick has done so before it opens the menu. The page
// is told of a change after every known command, even when no row matched or all boxes already had
// the wanted state.
void CGridViewVA::RunMenuCommand(int command, int col)
{
    if (!IsSetColumn(col))
        return;
    switch (command) {
    case MenuAllOn:
    case MenuAllOff:
        SetAllInColumn(command == MenuAllOn, col);
        break;
    case MenuCompanyOn:
    case MenuCompanyOff:
        SetCompanyOperators(command == MenuCompanyOn, col);
        break;
    case MenuOthersOn:
    case MenuOthersOff:
        SetNonCompanyOperators(command == MenuOthersOn, col);
        break;
    case MenuXOn:
    case MenuXOff:
        SetXOperators(command == MenuXOn, col);
        break;
    default:
        return;
    }
    MarkModified();
}

// Writes only column `col` of the matching rows; the other rows and sets keep their values. It
// does not call MarkModified, so code that uses the Set functions directly gets no notice to the
// page.
void CGridViewVA::SetWhere(bool checked, int col, const std::function<bool(const CString&)>& matches)
{
    CGridModel& model = Model();
    for (int row = 1; row <= model.GetRowCount(); ++row) {
        if (matches(model.GetValue(row, kCodeColumn)))
            model.SetValue(row, col, checked ? kChecked : kUnchecked);
    }
}

void CGridViewVA::SetAllInColumn(bool checked, int col)
{
    SetWhere(checked, col, [](const CString&) { return true; });
}

void CGridViewVA::SetCompanyOperators(bool checked, int col)
{
    const CSessionContext& session = m_context.Agent().m_session;
    SetWhere(checked, col, [&](const CString& code) { return session.IsCompanyTourOperator(code.GetString()); });
}

// The exact complement of SetCompanyOperators: the two together reach each row once.
void CGridViewVA::SetNonCompanyOperators(bool checked, int col)
{
    const CSessionContext& session = m_context.Agent().m_session;
    SetWhere(checked, col, [&](const CString& code) { return !session.IsCompanyTourOperator(code.GetString()); });
}

void CGridViewVA::SetXOperators(bool checked, int col)
{
    SetWhere(checked, col, [&](const CString& code) { return m_context.ReferenceData().m_vaModel.IsXOperator(code); });
}
