/*
 * Shows and drives a scrolling grid of icons. The model holds the icons, the selection and the top
 * row; the window turns keys, mouse and scroll events into calls on it, then copies the result to
 * the scroll bar and repaints. Code that moves the model's top row has to call UpdateScrollBar and
 * Refresh itself. The store reports changes through a message target that listens from the
 * constructor to the destructor, and a reload then refills the model. Model coordinates start
 * inside the one-pixel frame, so painting adds 1 and hit tests subtract 1.
 */
#include "tags/ui/IconPicker.h"

#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "common/WindowMessageIds.h"
#include "platform/wx/WxConversions.h"
#include "tags/ui/TagIconPainter.h"

namespace korvell::basetags {

namespace {

constexpr int kCell = CIconPickerModel::CellSize;
constexpr int kInset = CIconPickerModel::IconInset;

// A COLORREF keeps red in its lowest byte, so BorderColour 0x908782 is red 0x82, green 0x87 and
// blue 0x90.
wxColour Colour(COLORREF colour)
{
    return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace

CIconPicker::CIconPicker(wxWindow* parent, int id, ITags& store, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size, wxBORDER_NONE | wxVSCROLL | wxWANTS_CHARS | wxALWAYS_SHOW_SB)
    , m_store(store)
    , m_target([this](UINT message, WPARAM, LPARAM lParam) {
        OnStoreMessage(message, lParam);
        return LRESULT(0);
    })
{
    // Leaves the background to the paint handler, as wxAutoBufferedPaintDC requires; Render
    // therefore clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_store.AddListener(m_target.GetSafeHwnd());
    Bind(wxEVT_PAINT, &CIconPicker::OnPaint, this);
    Bind(wxEVT_SIZE, &CIconPicker::OnSize, this);
    Bind(wxEVT_SCROLLWIN_TOP, &CIconPicker::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &CIconPicker::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CIconPicker::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CIconPicker::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CIconPicker::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CIconPicker::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CIconPicker::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CIconPicker::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &CIconPicker::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &CIconPicker::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, &CIconPicker::OnLeftDown, this);
    // The selected cell's outline depends on the focus, so gaining or losing it repaints; Skip
    // lets the default focus handling go on.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    // The model gets its size before the first Reload, because the scroll bar set there is worked
    // out from the visible rows.
    const wxSize client = GetClientSize();
    m_model.SetClientSize(client.x - 2, client.y - 2);
    Reload();
}

CIconPicker::~CIconPicker()
{
    // The target is a member and dies after this body, so the store has to forget its handle here,
    // while it still exists.
    m_store.RemoveListener(m_target.GetSafeHwnd());
}

// Called directly, this does not run the reload handler; that is left to OnStoreMessage.
void CIconPicker::Reload()
{
    std::vector<ITags::Id> icons;
    m_store.GetUnusedIconIds(icons);
    m_model.SetIcons(std::move(icons));
    UpdateScrollBar();
    Refresh();
}

// Bit 0 of lParam decides: a UM_TAGSCHANGED with 2 is ignored, one with 3 reloads. The page's
// handler runs last, so that an icon it selects is looked up in the new list.
void CIconPicker::OnStoreMessage(UINT message, LPARAM lParam)
{
    if (message != UM_TAGSCHANGED || (lParam & 1) == 0)
        return;
    Reload();
    Update();
    if (m_onReload)
        m_onReload();
}

void CIconPicker::UpdateScrollBar()
{
    // The range is at least as large as the thumb: 3 rows in a window that shows 7 give a thumb of
    // 7 in a range of 7, which leaves nothing to scroll.
    const int rows = m_model.GetRows();
    const int visible = m_model.GetVisibleRows();
    // The window always shows its bar (wxALWAYS_SHOW_SB): greyed when there is nothing to scroll.
    SetScrollbar(wxVERTICAL, m_model.GetTopRow(), std::max(visible, 1), std::max(rows, visible));
}

// Unlike SelectIcon, this does not scroll the cell into view.
void CIconPicker::Select(int index)
{
    if (m_model.Select(index))
        Refresh();
}

void CIconPicker::SelectIcon(ITags::Id icon)
{
    if (m_model.SelectIcon(icon)) {
        m_model.EnsureSelectionVisible();
        UpdateScrollBar();
        Refresh();
    }
}

void CIconPicker::MoveSelection(int delta)
{
    if (m_model.MoveSelection(delta))
        AfterSelectionMove();
}

void CIconPicker::AfterSelectionMove()
{
    m_model.EnsureSelectionVisible();
    UpdateScrollBar();
    Refresh();
}

// Repaints at once through Update, even when the top row did not change.
void CIconPicker::ScrollTo(int row)
{
    if (m_model.ScrollTo(row))
        UpdateScrollBar();
    Refresh();
    Update();
}

void CIconPicker::OnSize(wxSizeEvent& event)
{
    const wxSize client = GetClientSize();
    // The one-pixel frame and its inner line take a pixel on every side.
    m_model.SetClientSize(client.x - 2, client.y - 2);
    // Sets the same top row again after the new size, so that the model can judge it against the
    // rows now visible.
    m_model.ScrollTo(m_model.GetTopRow());
    UpdateScrollBar();
    Refresh();
    event.Skip();
}

// The bottom event passes the row count, one past the last row, and relies on the model to bring
// it back to a valid top row. The thumb events end in the last branch, the one that uses the
// event's position.
void CIconPicker::OnScroll(wxScrollWinEvent& event)
{
    bool moved = false;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        moved = m_model.LineUp();
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        moved = m_model.LineDown();
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        moved = m_model.PageUp();
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        moved = m_model.PageDown();
    else if (type == wxEVT_SCROLLWIN_TOP)
        moved = m_model.ScrollTo(0);
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        moved = m_model.ScrollTo(m_model.GetRows());
    else
        moved = m_model.ScrollTo(event.GetPosition());
    if (moved) {
        UpdateScrollBar();
        Refresh();
    }
}

void CIconPicker::OnWheel(wxMouseEvent& event)
{
    // One row per turn, whatever the size of the turn.
    const int rotation = event.GetWheelRotation();
    if (rotation == 0) {
        event.Skip();
        return;
    }
    // Just the sign of the rotation counts: 240 scrolls one row, as 120 does.
    if (rotation > 0 ? m_model.LineUp() : m_model.LineDown()) {
        UpdateScrollBar();
        Refresh();
    }
}

void CIconPicker::OnKeyDown(wxKeyEvent& event)
{
    const int columns = m_model.GetColumns();
    // A page is counted in cells: 5 columns and 4 visible rows make 20. The minimum of 1 keeps the
    // page keys moving by a row when no full row fits.
    const int page = columns * std::max(m_model.GetVisibleRows(), 1);
    switch (event.GetKeyCode()) {
    case WXK_PAGEUP:
        m_model.PageUp();
        MoveSelection(-page);
        break;
    case WXK_PAGEDOWN:
        m_model.PageDown();
        MoveSelection(page);
        break;
    case WXK_LEFT:
        MoveSelection(-1);
        break;
    case WXK_RIGHT:
        MoveSelection(1);
        break;
    case WXK_UP:
        // With Ctrl the view scrolls and the selection stays where it is, even out of sight; the
        // scroll bar follows after the switch.
        if (event.ControlDown())
            m_model.LineUp();
        else
            MoveSelection(-columns);
        break;
    case WXK_DOWN:
        if (event.ControlDown())
            m_model.LineDown();
        else
            MoveSelection(columns);
        break;
    // The window asks for all keys (wxWANTS_CHARS), Tab included, so it has to pass the focus on
    // itself or the keyboard user could not leave the picker.
    case WXK_TAB:
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    default:
        event.Skip();
        return;
    }
    UpdateScrollBar();
    Refresh();
}

void CIconPicker::OnLeftDown(wxMouseEvent& event)
{
    if (!HasFocus())
        SetFocus();
    // A click that hits no cell gives no index and leaves the selection alone.
    const std::optional<int> index = m_model.HitTest(event.GetX() - 1, event.GetY() - 1);
    if (index)
        Select(*index);
}

void CIconPicker::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void CIconPicker::Render(wxDC& dc) const
{
    const wxSize client = GetClientSize();
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBackground(wxBrush(window));
    dc.Clear();
    // A one-pixel frame, and inside it one in the window colour.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(Colour(BorderColour)));
    dc.DrawRectangle(0, 0, client.x, client.y);
    dc.SetClippingRegion(1, 1, client.x - 2, client.y - 2);
    const int columns = m_model.GetColumns();
    const int first = columns * m_model.GetTopRow();
    // Takes one row beyond the visible ones, for a row cut off at the bottom edge; the clipping
    // keeps it off the frame. With 5 columns, top row 2 and 3 visible rows, the cells run from 10
    // up to, but not including, 5 * (2 + 3 + 1) = 30, or up to the icon count if that is smaller.
    const int last = std::min(m_model.GetCount(), columns * (m_model.GetTopRow() + m_model.GetVisibleRows() + 1));
    for (int index = first; index < last; ++index) {
        const int x = 1 + m_model.CellLeft(index);
        const int y = 1 + m_model.CellTop(index);
        const bool selected = index == m_model.GetSelected();
        if (selected) {
            // The cell keeps the window colour; its outline tells whether the picker has the focus.
            dc.SetPen(wxPen(wxSystemSettings::GetColour(HasFocus() ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_3DLIGHT)));
            dc.SetBrush(wxBrush(window));
            dc.DrawRoundedRectangle(x, y, kCell, kCell, 2);
        }
        const ITags::Id icon = m_model.GetIconAt(index);
        if (selected)
            CTagIconPainter::DrawIconBlended(
                dc, m_store, icon, x + kInset, y + kInset, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
        else
            CTagIconPainter::DrawIcon(dc, m_store, icon, x + kInset, y + kInset);
    }
}

// The handler is empty and does not call Skip, which ends the event here; as a command event it
// would otherwise climb to the parent windows.
CIconPickerCtxMenu::CIconPickerCtxMenu(wxWindow* parent, int id, ITags& store, const wxSize& size)
    : CIconPicker(parent, id, store, size)
{
    // A right-click opens no menu and does not reach the page.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

}  // namespace korvell::basetags
