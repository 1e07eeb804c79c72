/*
 * Shows a store's tags as rows and, in check mode, lets clicks and Space change their checks.
 * CTagListModel holds the rows and their states; the window passes changes to it and then
 * repaints, one row after a click and the whole list after a reload or a new set of checks. Store
 * notifications arrive through m_target and lead to Reload. The store is held by reference and
 * must outlive the list, whose destructor still calls it.
 */
#include "tags/ui/TagList.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "common/WindowMessageIds.h"
#include "tags/ui/TagIconPainter.h"

namespace korvell::basetags {

namespace {

constexpr int kMargin = 2;
constexpr int kCheckSize = 16;
constexpr int kIconSize = CTagIconList::IconSize;

}  // namespace

CTagList::CTagList(wxWindow* parent, int id, ITags& store, bool checkMode, const wxSize& size)
    : wxVListBox(parent, id, wxDefaultPosition, size, wxBORDER_THEME | wxWANTS_CHARS)
    , m_store(store)
    , m_model(store, checkMode)
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) {
        OnStoreMessage(message, wParam, lParam);
        return LRESULT(0);
    })
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_store.AddListener(m_target.GetSafeHwnd());
    Bind(wxEVT_LEFT_DOWN, &CTagList::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click; bound to the same handler, it
    // counts as a click of its own.
    Bind(wxEVT_LEFT_DCLICK, &CTagList::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CTagList::OnKeyDown, this);
    Reload();
}

TagCheckListMaker CTagList::MakerFor(CTagStores& stores)
{
    // The view is matched by address, and a view other than these two gives null. The lambda keeps
    // only a reference, so stores must outlive the maker.
    return [&stores](wxWindow* parent, int id, const ISearchTagStore& view) -> ITagCheckList* {
        ITags* store = nullptr;
        if (&view == &stores.HotelTagView())
            store = &stores.HotelTags();
        else if (&view == &stores.AgencyTagView())
            store = &stores.AgencyTags();
        if (store == nullptr)
            return nullptr;
        return new CTagList(parent, id, *store, true, wxSize(220, 160));
    };
}

CTagList::~CTagList()
{
    // The body runs before the members are destroyed, so m_target still has its window handle
    // here.
    m_store.RemoveListener(m_target.GetSafeHwnd());
}

void CTagList::Reload()
{
    // The tag is remembered rather than the row number, since the refill may put another tag on
    // that row.
    const ITags::Id selected = GetSelectedTag();
    m_model.Refill();
    SetItemCount(static_cast<size_t>(m_model.GetRowCount()));
    const int row = m_model.FindRow(selected);
    SetSelection(row);
    RefreshAll();
}

void CTagList::OnStoreMessage(UINT message, WPARAM, LPARAM lParam)
{
    // Icons, order and the set of defined tags concern the rows; taggings do not.
    if (message == UM_TAGSCHANGED && (lParam & 7) != 0)
        Reload();
}

ITags::Id CTagList::GetSelectedTag() const
{
    return m_model.GetTagAt(GetSelection());
}

void CTagList::SelectTag(ITags::Id tag)
{
    const int row = m_model.FindRow(tag);
    SetSelection(row);
    if (row >= 0)
        EnsureTagVisible(tag);
}

void CTagList::EnsureTagVisible(ITags::Id tag)
{
    const int row = m_model.FindRow(tag);
    if (row >= 0 && !IsRowVisible(static_cast<size_t>(row)))
        ScrollToRow(static_cast<size_t>(row));
}

void CTagList::ClearChecks()
{
    m_model.ClearChecks();
    RefreshAll();
}

void CTagList::SetTagCounts(const std::map<ITags::Id, int>& counts, int objectCount)
{
    m_model.SetTagCounts(counts, objectCount);
    RefreshAll();
}

void CTagList::SetCheckedTags(const std::set<DWORD>& tags)
{
    m_model.SetCheckedTags(std::set<ITags::Id>(tags.begin(), tags.end()));
    RefreshAll();
}

std::set<DWORD> CTagList::GetCheckedTags() const
{
    const std::set<ITags::Id> tags = m_model.GetCheckedTags();
    return {tags.begin(), tags.end()};
}

int CTagList::ClickRow(int row)
{
    // Click returns the row's new state. Turning on selects the row, turning off deselects it if
    // it was selected, and partial leaves the selection alone; -1 changes nothing.
    const int state = m_model.Click(row);
    if (state == CTagListModel::On)
        SetSelection(row);
    else if (state == CTagListModel::Off && GetSelection() == row)
        SetSelection(wxNOT_FOUND);
    if (state >= 0)
        RefreshRow(static_cast<size_t>(row));
    return state;
}

void CTagList::OnLeftDown(wxMouseEvent& event)
{
    if (!m_model.IsCheckMode()) {
        event.Skip();
        return;
    }
    // Without Skip the base class does not see the press, so the focus has to be set here.
    SetFocus();
    const int row = VirtualHitTest(event.GetPosition().y);
    if (row != wxNOT_FOUND)
        ClickRow(row);
}

void CTagList::OnKeyDown(wxKeyEvent& event)
{
    if (m_model.IsCheckMode() && event.GetKeyCode() == WXK_SPACE && GetSelection() != wxNOT_FOUND) {
        const int row = GetSelection();
        ClickRow(row);
        // Space also unchecks; the row keeps the keyboard's place.
        if (GetSelection() == wxNOT_FOUND)
            SetSelection(row);
        return;
    }
    // wxWANTS_CHARS delivers Tab to the list instead of moving the focus, so the move is made by
    // hand; Shift+Tab goes back.
    if (event.GetKeyCode() == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    event.Skip();
}

wxCoord CTagList::OnMeasureItem(size_t) const
{
    return RowHeight;
}

void CTagList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    const CTagListItem& row = m_model.GetRow(static_cast<int>(n));
    const bool selected = IsSelected(n);
    int x = rect.x + kMargin;
    if (m_model.IsCheckMode()) {
        int flags = 0;
        if (row.state == CTagListModel::On)
            flags |= wxCONTROL_CHECKED;
        else if (row.state == CTagListModel::Partial)
            flags |= wxCONTROL_UNDETERMINED;
        const wxRect box(x, rect.y + (rect.height - kCheckSize) / 2, kCheckSize, kCheckSize);
        wxRendererNative::Get().DrawCheckBox(const_cast<CTagList*>(this), dc, box, flags);
        // With rect.x 0 the box covers 2 to 17, the icon starts at 22 and the text at 42; without
        // checks they start at 2 and 22.
        x = box.GetRight() + 1 + 4;
    }
    CTagIconPainter::DrawTagIcon(dc, m_store, row.tag, x, rect.y + (rect.height - kIconSize) / 2);
    const int textLeft = x + kIconSize + 4;
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    // A list narrower than its icon would give a negative width, so it stops at 0.
    const wxRect textRect(textLeft, rect.y, std::max(rect.GetRight() - textLeft, 0), rect.height);
    const wxString text = wxControl::Ellipsize(wxString(row.text.c_str()), dc, wxELLIPSIZE_END, textRect.width);
    // Drawn as text, not as a label: an '&' of a tag's text is no mnemonic.
    dc.DrawText(text, textRect.x, textRect.y + (textRect.height - dc.GetCharHeight()) / 2);
}

}  // namespace korvell::basetags
