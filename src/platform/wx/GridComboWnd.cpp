/*
 * Runs the choice list of a header cell, from filling it to storing the chosen text. DropDown
 * splits the cell's choices into a list box inside a popup that is created once and then reused.
 * Clicks and keys in the popup come back to the combo, where ProcessListKey moves the mark and
 * Choose closes the list, writes the text into header row 0 of the model and tells the grid.
 * Popup, combo and grid can go in different orders, so each side's pointer to another is cleared
 * when that one goes.
 */
#include "platform/wx/GridComboWnd.h"

#include <wx/listbox.h>
#include <wx/popupwin.h>

#include <algorithm>
#include <string>

#include "platform/wx/GridCtrl.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr int kMaxListRows = 12;

}  // namespace

// The popup is a child window of the grid, so wx may destroy it before or after the combo; its
// handlers test m_owner before they use it.
class CGridComboWnd::CPopup : public wxPopupTransientWindow
{
public:
    CPopup(CGridComboWnd& owner, wxWindow* parent)
        : wxPopupTransientWindow(parent, wxBORDER_SIMPLE)
        , m_owner(&owner)
    {
        m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
        m_list->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            event.Skip();
            const int index = m_list->HitTest(event.GetPosition());
            // Choosing closes the popup, so it waits until the list is through with this mouse
            // event. The owner is tested when the call runs, as the combo may be gone by then.
            if (index != wxNOT_FOUND)
                CallAfter([this, index] {
                    if (m_owner != nullptr)
                        m_owner->Choose(index);
                });
        });
        // The keys of the open list, whether GTK gives them to the list or to the window.
        const auto onKey = [this](wxKeyEvent& event) {
            if (m_owner == nullptr || !m_owner->ProcessListKey(event.GetKeyCode()))
                event.Skip();
        };
        m_list->Bind(wxEVT_KEY_DOWN, onKey);
        // GTK's list turns Enter into this event without a key event.
        m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
            if (m_owner != nullptr)
                m_owner->ProcessListKey(WXK_RETURN);
        });
        Bind(wxEVT_CHAR_HOOK, onKey);
        Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            event.Skip();
            // Destroy events of child windows travel up to here too, so only the popup's own one
            // clears the combo's pointer. Without that the combo's destructor would use a deleted
            // window.
            if (event.GetEventObject() == this && m_owner != nullptr)
                m_owner->m_popup = nullptr;
        });
    }

    // The combo goes before its list: a top-level window is destroyed later (with its parent
    // or at the next idle time), and its handlers must not reach the combo then.
    void Orphan() { m_owner = nullptr; }

    wxListBox& List() { return *m_list; }

    // The entry the keys move: kept here, as GTK marks the first entry of a list on its own
    // when the list takes the focus.
    int Marked() const { return m_marked; }
    void Mark(int index)
    {
        m_marked = index;
        if (index >= 0)
            m_list->SetSelection(index);
        else
            m_list->SetSelection(wxNOT_FOUND);
    }

private:
    CGridComboWnd* m_owner;
    wxListBox* m_list;
    int m_marked = -1;
};

CGridComboWnd::CGridComboWnd(CGridCtrl& grid, int windowId)
    : m_grid(&grid)
    , m_windowId(windowId)
{ }

CGridComboWnd::~CGridComboWnd()
{
    if (m_popup != nullptr) {
        m_popup->Orphan();
        m_popup->Destroy();
    }
    // A grid that still shows this combo forgets it, so that it never reaches a deleted one.
    if (m_grid != nullptr && m_grid->m_combo == this) {
        m_grid->m_combo = nullptr;
        m_grid->m_ownsCombo = false;
    }
}

int CGridComboWnd::GetCount() const
{
    // A closed list keeps its entries until the next DropDown, so this counts them even while
    // nothing is shown.
    return m_popup != nullptr ? static_cast<int>(m_popup->List().GetCount()) : 0;
}

CString CGridComboWnd::GetLBText(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return FromWx(m_popup->List().GetString(static_cast<unsigned>(index)));
}

void CGridComboWnd::DropDown(int col, const wxRect& cellRect)
{
    CloseUp();
    if (m_grid == nullptr)
        return;
    m_col = col;
    if (m_popup == nullptr)
        m_popup = new CPopup(*this, m_grid);
    wxListBox& list = m_popup->List();
    list.Clear();
    const SGridCell& cell = m_grid->Model().Cell(0, col);
    int start = 0;
    const std::wstring& choices = cell.choices.Std();
    // "All\r\nOpen\n" gives "All" and "Open": the \r is cut off and the empty piece after the last
    // line break is dropped. An empty line in the middle stays an entry, so the later indexes
    // still match their lines.
    while (start <= static_cast<int>(choices.size()) && !choices.empty()) {
        std::size_t end = choices.find(L'\n', static_cast<std::size_t>(start));
        if (end == std::wstring::npos)
            end = choices.size();
        std::wstring entry = choices.substr(static_cast<std::size_t>(start), end - start);
        if (!entry.empty() && entry.back() == L'\r')
            entry.pop_back();
        if (!(end == choices.size() && entry.empty()))
            list.Append(ToWx(CString(entry)));
        start = static_cast<int>(end) + 1;
    }
    // The match is case-sensitive; a value that is not among the choices leaves nothing marked.
    m_popup->Mark(list.FindString(ToWx(cell.value), true));

    // An empty list still gets the height of one row, and 20 entries get that of 12. With a
    // character height of 17, three entries make 3 * 21 + 4 = 67 pixels.
    const int visibleRows = std::clamp(static_cast<int>(list.GetCount()), 1, kMaxListRows);
    const int itemHeight = std::max(list.GetCharHeight() + 4, 16);
    wxRect proposed(m_grid->ClientToScreen(cellRect.GetBottomLeft() + wxPoint(0, 1)),
        wxSize(cellRect.width, visibleRows * itemHeight + 4));
    const wxRect rect = GetDropDownRect(proposed);
    m_popup->SetSize(rect.GetSize());
    list.SetSize(m_popup->GetClientSize());
    m_popup->Position(rect.GetPosition(), wxSize(0, 0));
    const int marked = m_popup->Marked();
    m_popup->Popup(&list);
    // Showing the list gives it the focus, which can change its own selection; this sets it back
    // to the cell's value.
    m_popup->Mark(marked);
}

void CGridComboWnd::CloseUp()
{
    if (m_popup != nullptr && m_popup->IsShown())
        m_popup->Dismiss();
}

bool CGridComboWnd::IsDroppedDown() const
{
    // Asked of the window and not kept in a flag, because a transient popup also closes by itself
    // when the user clicks elsewhere.
    return m_popup != nullptr && m_popup->IsShown();
}

wxRect CGridComboWnd::GetDropDownRect(const wxRect& proposed) const
{
    return proposed;
}

int CGridComboWnd::GetMarkedIndex() const
{
    return IsDroppedDown() ? m_popup->Marked() : -1;
}

wxRect CGridComboWnd::GetListScreenRect() const
{
    return IsDroppedDown() ? m_popup->GetScreenRect() : wxRect();
}

bool CGridComboWnd::ProcessListKey(int keyCode)
{
    // With the list closed the key is left to the grid. While it is open, Up and Down are taken
    // even if it has no entries, so the grid's rows do not move behind it.
    if (!IsDroppedDown())
        return false;
    const int count = GetCount();
    const int marked = m_popup->Marked();
    switch (keyCode) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        if (count > 0)
            m_popup->Mark(marked < 0 ? 0 : std::max(marked - 1, 0));
        return true;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        // The first press marks entry 0 if none is marked, and the mark stops at the ends: with 3
        // entries, Down on index 2 stays on 2.
        if (count > 0)
            m_popup->Mark(marked < 0 ? 0 : std::min(marked + 1, count - 1));
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (marked >= 0)
            Choose(marked);
        else
            CloseUp();
        return true;
    case WXK_ESCAPE:
        CloseUp();
        return true;
    default:
        return false;
    }
}

void CGridComboWnd::SimulateChoice(int index)
{
    Choose(index);
}

void CGridComboWnd::Choose(int index)
{
    // A choice that arrives after the list has closed, such as a second event of the same double
    // click, is dropped here.
    if (!IsDroppedDown() || m_grid == nullptr || index < 0 || index >= GetCount())
        return;
    const CString text = GetLBText(index);
    CloseUp();
    m_curSel = index;
    m_grid->Model().SetValue(0, m_col, text);
    // Comes last, so the grid's hook finds the list closed and both GetCurSel and the header
    // cell's value up to date.
    m_grid->OnComboSelChange(m_windowId);
}
