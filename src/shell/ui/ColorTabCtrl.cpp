/*
 * Draws a row of tabs and turns mouse, keyboard and screen-reader input into selection events. The
 * tabs lie in one list with stored widths; item rectangles are summed from these and the first
 * visible index, and hit testing, scrolling, painting and the close button build on them. User
 * input goes through SelectByUser, which changes the selection and then raises the event, while
 * SetCurSel raises none. The add tab, when shown, is the last entry of the same list. Two timers
 * end the hover states, because the mouse can leave without another motion event.
 */
#include "shell/ui/ColorTabCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <algorithm>

#include "shell/ui/ResourceImage.h"
#include "common/AppStrings.h"
#include "common/WindowMessageIds.h"
#include "application/ShellContext.h"
#include "platform/wx/AccessibleTabStrip.h"
#include "shell/ShellStringIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/LinkButton.h"
#include "platform/wx/TextScale.h"

wxDEFINE_EVENT(EVT_COLORTAB_SELCHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_COLORTAB_ACTIVATE, wxCommandEvent);

namespace {

constexpr COLORREF kDarkBlue = RGB(0, 0, 153);
constexpr COLORREF kGrey = RGB(102, 102, 102);
// The fills are the colours of a tab's lowest row; DrawFill darkens them on the way up.
constexpr COLORREF kUnselectedFill = RGB(243, 243, 243);
constexpr COLORREF kSelectedFill = RGB(229, 232, 239);
constexpr COLORREF kCaptionFill = RGB(221, 231, 249);

// Geometry of the row: tabs start two pixels in, their text has six pixels on either side, and
// a tab's drawing reaches four pixels below its item rectangle down to the base line, which lies
// nine pixels above the client's lower edge.
constexpr int kRowLeft = 2;
constexpr int kTextPadding = 6;
// At 96 dots per inch; the tabs grow with the desktop's text (ItemHeight()).
constexpr int kItemHeight = 18;

int ItemHeight()
{
    return ScaleForText(kItemHeight);
}
constexpr int kBelowItem = 4;
constexpr int kBaseLineAboveBottom = 9;
constexpr int kAddTabMinWidth = 24;
constexpr int kAddImageWidth = 12;
constexpr int kCloseSize = 13;
constexpr int kCloseIconSize = 14;
constexpr int kHoverPeriodMs = 200;
constexpr int kMaxLabelRead = 63;

// One-pixel lines as the tab's outline needs them, end point excluded; filled rectangles keep
// them sharp where an anti-aliasing device would smear a drawn line over two rows.
void HLine(wxDC& dc, int x1, int x2, int y)
{
    // A line drawn backwards still includes its start and leaves out its end, hence the shift by
    // one after the swap. From 10 to 6 becomes 7 to 11, which fills the pixels 7, 8, 9 and 10.
    if (x1 > x2)
        std::swap(x1, x2), ++x1, ++x2;
    if (x2 > x1)
        dc.DrawRectangle(x1, y, x2 - x1, 1);
}

void VLine(wxDC& dc, int x, int y1, int y2)
{
    if (y1 > y2)
        std::swap(y1, y2), ++y1, ++y2;
    if (y2 > y1)
        dc.DrawRectangle(x, y1, 1, y2 - y1);
}

void UseColour(wxDC& dc, COLORREF colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(colour)));
}

COLORREF Darker(COLORREF colour)
{
    // Each channel two lower, wrapping below zero like the byte it is.
    return RGB(GetRValue(colour) - 2, GetGValue(colour) - 2, GetBValue(colour) - 2);
}

// Outline of a tab: a rounded upper-left corner and a three-pixel shadow on the right. Returns
// where the outline's last line ended.
int DrawOutline(wxDC& dc, const wxRect& tab, COLORREF colour, bool selected)
{
    // wxRect's right and bottom are the last pixels inside, so R and B lie one past them. B is the
    // row of the base line.
    const int L = tab.GetLeft(), T = tab.GetTop(), R = tab.GetRight() + 1, B = tab.GetBottom() + 1;
    UseColour(dc, colour);
    VLine(dc, L, B, T + 1);
    HLine(dc, L + 1, L + 2, T + 1);
    HLine(dc, L + 2, R - 4, T);
    HLine(dc, R - 4, R - 3, T + 1);
    VLine(dc, R - 3, T + 2, B);
    VLine(dc, R - 2, T + 3, B);
    VLine(dc, R - 1, T + 4, B);
    if (selected) {
        // Runs backwards over the pixels R to R - 3, closing the shadow at the bottom. The R pixel
        // belongs to the tab on the right, which is why Render paints from right to left.
        HLine(dc, R, R - 4, B);
        return R - 4;
    }
    return R - 1;
}

void DrawFill(wxDC& dc, const wxRect& tab, COLORREF start)
{
    const int L = tab.GetLeft(), T = tab.GetTop(), R = tab.GetRight() + 1, B = tab.GetBottom() + 1;
    COLORREF colour = start;
    // Fills from the bottom up, one row at a time, each channel two darker than the row below. A
    // drawing 22 pixels high gets 20 rows here and one shorter row under the rounded top: a start
    // of 243 ends at 203 there.
    for (int i = 1; i <= B - T - 2; ++i) {
        UseColour(dc, colour);
        HLine(dc, L + 1, R - 3, B - i);
        colour = Darker(colour);
    }
    UseColour(dc, colour);
    HLine(dc, L + 2, R - 4, T + 1);
}

}  // namespace

CColorTabCtrl::CColorTabCtrl(wxWindow* parent, IShellContext& context, wxWindowID id, HWND notifyTarget)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS)
    , m_context(context)
    , m_switchesNotice(context.Notices().Subscribe(EAppNotice::AgentChanged, [this] { Refresh(); }))
    , m_notifyTarget(notifyTarget)
    , m_addTabTimer(this)
    , m_selectedTabTimer(this)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; Render fills the whole client area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(TabFont());
    // A reader finds a tab object for each tab, the add tab called what it does; the arrow keys
    // move from tab to tab.
    m_accessible = std::make_unique<CAccessibleTabStrip>(this,
        SAccessibleTabs{.count = [this] { return GetItemCount(); },
            .label =
                [this](int tab) {
                    const bool addTab = m_addTabShown && tab == GetItemCount() - 1;
                    return addTab ? ToWx(LoadAppText(IDS_TAB_MENU_NEW_CUSTOMER)) : GetItemText(tab);
                },
            .selected = [this] { return GetCurSel(); },
            .select = [this](int tab) { SelectByUser(tab); },
            .rect =
                [this](int tab) {
                    // Tabs scrolled out on the left report an empty rectangle, the others only the
                    // part inside the client area.
                    const wxRect item = GetItemRect(tab);
                    return tab < m_firstVisible ? wxRect() : item.Intersect(wxRect(GetClientSize()));
                }});
    // Pictures of the control: icon 277 (close), 152 (close, hovered), PNG 366 (add tab), from
    // the 2x set at a device scale of 2.
    const wxBitmap stripBitmap = LoadResourceBitmapFor(this, "icons", "tab-add.png");
    // The strip holds two pictures side by side, plain and hovered, each 12 logical pixels wide.
    // At a scale of 2 that is 24 image pixels each, so the strip must be at least 48 wide.
    // Otherwise the images stay empty and DrawAddTab leaves the picture out.
    const double scale = stripBitmap.IsOk() ? stripBitmap.GetScaleFactor() : 1.0;
    const wxImage strip = stripBitmap.IsOk() ? stripBitmap.ConvertToImage() : wxImage();
    const int imageWidth = static_cast<int>(kAddImageWidth * scale);
    if (strip.IsOk() && strip.GetWidth() >= 2 * imageWidth) {
        for (int image = 0; image < 2; ++image)
            m_addImages[image] =
                wxBitmap(strip.GetSubImage(wxRect(image * imageWidth, 0, imageWidth, strip.GetHeight())), 32, scale);
    }
    m_closeIcon = LoadResourceBitmapFor(this, "icons", "tab-close.png");
    m_closeHoverIcon = LoadResourceBitmapFor(this, "icons", "tab-close-hover.png");

    Bind(wxEVT_PAINT, &CColorTabCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CColorTabCtrl::OnLeftDown, this);
    // The second of two quick clicks arrives as a double click; without this, fast clicking on a
    // scroll arrow would lose every other step.
    Bind(wxEVT_LEFT_DCLICK, &CColorTabCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CColorTabCtrl::OnMotion, this);
    Bind(wxEVT_KEY_DOWN, &CColorTabCtrl::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &CColorTabCtrl::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CColorTabCtrl::OnFocus, this);
    // A new width can bring the arrows in or take them away, so the scroll position is worked out
    // again. With no selection EnsureVisible does nothing.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        EnsureVisible(m_curSel);
        Refresh();
        event.Skip();
    });
    // Both timers send their events to this control; the ids keep them apart.
    Bind(wxEVT_TIMER, &CColorTabCtrl::OnAddTabTimer, this, m_addTabTimer.GetId());
    Bind(wxEVT_TIMER, &CColorTabCtrl::OnSelectedTabTimer, this, m_selectedTabTimer.GetId());
}

CColorTabCtrl::~CColorTabCtrl()
{
    // Its callbacks read the tabs of this control, so it goes first, while they are still there.
    m_accessible.reset();
    m_addTabTimer.Stop();
    m_selectedTabTimer.Stop();
}

wxFont CColorTabCtrl::TabFont()
{
    return DesignFont(13, true);
}

wxSize CColorTabCtrl::DoGetBestSize() const
{
    // At 96 dots per inch this is 18 + 4 + 9 + 2 = 33 pixels high, which leaves two pixels above
    // the items.
    return wxSize(200, ItemHeight() + kBelowItem + kBaseLineAboveBottom + 2);
}

int CColorTabCtrl::MeasureWidth(const wxString& label) const
{
    int width = 0;
    int height = 0;
    // The font is passed explicitly so that the measurement matches what Render draws with. The
    // result is stored with the tab, and positions are later summed without measuring again.
    const wxFont font = TabFont();
    GetTextExtent(label, &width, &height, nullptr, nullptr, &font);
    return std::max(width + 2 * kTextPadding, m_minTabWidth);
}

int CColorTabCtrl::InsertItem(int index, const wxString& label)
{
    // An index out of range is moved to the nearest end. While the add tab is shown the index must
    // lie before it, because the code takes the last entry for the add tab.
    index = std::clamp(index, 0, GetItemCount());
    m_tabs.insert(m_tabs.begin() + index, Tab{label.Left(kMaxLabelRead), MeasureWidth(label.Left(kMaxLabelRead))});
    // Keeps the same tab selected: with tab 1 selected, an insertion at 1 moves the selection to
    // 2. A selection of -1 stays, as the index is never negative here.
    if (m_curSel >= index)
        ++m_curSel;
    Refresh();
    m_accessible->Update();
    return index;
}

bool CColorTabCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_tabs.erase(m_tabs.begin() + index);
    // Deleting the selected tab leaves no selection and raises no event; the caller has to choose
    // the next one. A selection behind the deleted tab moves down with its tab, from 3 to 2 when
    // tab 1 goes.
    if (m_curSel == index)
        m_curSel = -1;
    else if (m_curSel > index)
        --m_curSel;
    // The last tab may have been the first visible one; the clamp keeps the index inside the list,
    // or at 0 when the list is empty.
    m_firstVisible = std::clamp(m_firstVisible, 0, std::max(0, GetItemCount() - 1));
    Refresh();
    m_accessible->Update();
    return true;
}

bool CColorTabCtrl::SetItemText(int index, const wxString& label)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_tabs[index] = Tab{label.Left(kMaxLabelRead), MeasureWidth(label.Left(kMaxLabelRead))};
    Refresh();
    return true;
}

wxString CColorTabCtrl::GetItemText(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_tabs[index].label : wxString();
}

int CColorTabCtrl::SetCurSel(int index)
{
    // Returns the selection from before the call. An index out of range changes nothing, so -1
    // cannot be used to clear the selection.
    const int previous = m_curSel;
    if (index < 0 || index >= GetItemCount())
        return previous;
    m_curSel = index;
    EnsureVisible(index);
    Refresh();
    m_accessible->Update();
    return previous;
}

int CColorTabCtrl::RowOffset() const
{
    int offset = 0;
    for (int i = 0; i < m_firstVisible && i < GetItemCount(); ++i)
        offset += m_tabs[i].width;
    return offset;
}

int CColorTabCtrl::ItemBottom() const
{
    // The item sits so that its drawing ends on the base line: a client 33 high gives 20, and 20 +
    // 4 is the base line at 33 - 9. In a lower client the item height wins, which keeps ItemTop()
    // from going negative.
    return std::max(ItemHeight(), GetClientSize().y - kBaseLineAboveBottom - kBelowItem);
}

int CColorTabCtrl::ItemTop() const
{
    return ItemBottom() - ItemHeight();
}

wxRect CColorTabCtrl::GetItemRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return wxRect();
    // Tabs scrolled out get positions left of the row. With widths 50 and 60 and the second tab
    // first in view, the first starts at 2 - 50 = -48 and the second at 2. A bad index gives an
    // empty rectangle that contains no point, which callers passing m_curSel = -1 rely on.
    int left = kRowLeft - RowOffset();
    for (int i = 0; i < index; ++i)
        left += m_tabs[i].width;
    return wxRect(left, ItemTop(), m_tabs[index].width, ItemHeight());
}

int CColorTabCtrl::HitTest(const wxPoint& point) const
{
    // Tabs run on beneath the arrows but are cut off there, so a point in that strip belongs to no
    // tab.
    if (HasScrollArrows() && point.x >= GetArrowRect(false).GetLeft())
        return -1;
    // Starting at the first visible tab matters: the one before it still covers the two pixels at
    // the left edge by its rectangle, though it counts as scrolled out.
    for (int i = m_firstVisible; i < GetItemCount(); ++i) {
        if (GetItemRect(i).Contains(point))
            return i;
    }
    return -1;
}

bool CColorTabCtrl::HasScrollArrows() const
{
    // Sums the whole row regardless of scrolling, so the arrows do not vanish once tabs have been
    // scrolled out.
    int total = kRowLeft;
    for (const Tab& tab : m_tabs)
        total += tab.width;
    return total > GetClientSize().x;
}

wxRect CColorTabCtrl::GetArrowRect(bool right) const
{
    const int size = ArrowsWidth / 2;
    const int left = GetClientSize().x - ArrowsWidth + (right ? size : 0);
    return wxRect(left, ItemBottom() - size, size, size);
}

void CColorTabCtrl::ScrollTabs(int delta)
{
    int first = std::clamp(m_firstVisible + delta, 0, std::max(0, GetItemCount() - 1));
    // Scrolling on stops once the last tab is wholly in view.
    if (delta > 0 && GetItemCount() > 0) {
        const int limit = GetClientSize().x - ArrowsWidth;
        // The limit is the left edge of the arrows, as the tabs are cut off there and not at the
        // client's edge.
        if (GetItemRect(GetItemCount() - 1).GetRight() < limit)
            first = m_firstVisible;
    }
    if (first == m_firstVisible)
        return;
    m_firstVisible = first;
    // The button is a child window and does not move with the painted tabs; it is placed again
    // only if it was showing.
    PlaceCloseButton(m_closeButton != nullptr && m_closeButton->IsShown());
    Refresh();
}

void CColorTabCtrl::EnsureVisible(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    // When everything fits, an old scroll position would only hide tabs on the left.
    if (!HasScrollArrows()) {
        m_firstVisible = 0;
        return;
    }
    if (index < m_firstVisible)
        m_firstVisible = index;
    const int limit = GetClientSize().x - ArrowsWidth;
    // Scrolls one tab at a time until the right edge is clear of the arrows. With tabs 100 wide
    // and a limit of 250, the right edge of tab 3 goes from 401 to 301 to 201, and the first
    // visible tab is 2. Stopping at the tab itself ends the loop for a tab wider than the space
    // and keeps its left end in view.
    while (m_firstVisible < index && GetItemRect(index).GetRight() >= limit)
        ++m_firstVisible;
    if (m_closeButton != nullptr && m_closeButton->IsShown())
        PlaceCloseButton(true);
}

void CColorTabCtrl::CreateCloseButton()
{
    if (m_closeButton != nullptr)
        return;
    // The button belongs to this window as a child and starts hidden; PlaceCloseButton moves it
    // onto the selected tab and shows it.
    m_closeButton =
        new CVRLinkButton(this, CloseButtonId, wxString(), wxDefaultPosition, wxSize(kCloseSize, kCloseSize));
    m_closeButton->SetMinSize(wxSize(kCloseSize, kCloseSize));
    m_closeButton->SetSize(kCloseSize, kCloseSize);
    m_closeButton->SetIcon(m_closeIcon, kCloseIconSize, kCloseIconSize, false);
    m_closeButton->Hide();
    m_closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseButtonClicked(); });
}

void CColorTabCtrl::DestroyCloseButton()
{
    if (m_closeButton == nullptr)
        return;
    m_closeButton->Destroy();
    // The other methods test this pointer, so it is cleared right after Destroy().
    m_closeButton = nullptr;
    m_selectedHovered = false;
    m_selectedTabTimer.Stop();
}

void CColorTabCtrl::ShowAddTab(bool show)
{
    // Without this test a second call would append another add tab, or delete an ordinary one when
    // hiding.
    if (show == m_addTabShown)
        return;
    if (show) {
        m_minTabWidth = kAddTabMinWidth;
        m_tabs.push_back(Tab{wxS("  "), MeasureWidth(wxS("  "))});
    } else {
        DeleteItem(GetItemCount() - 1);
        m_addTabHovered = false;
        m_addTabTimer.Stop();
    }
    // The label callback tells the add tab by this flag, so it is set before the last Update(); a
    // reader asking from then on gets the right name for the last tab.
    m_addTabShown = show;
    Refresh();
    m_accessible->Update();
}

bool CColorTabCtrl::PlaceCloseButton(bool show)
{
    if (m_closeButton == nullptr)
        return false;
    if (m_addTabShown && m_curSel >= 0 && m_curSel == GetItemCount() - 1)
        return false;
    if (!show || m_curSel < 0) {
        m_closeButton->Hide();
        Refresh();
        return false;
    }
    // Returns true only when the button has been placed and shown. A tab from 2 to 101 puts a
    // button 13 wide at 102 - 10 - 13 = 79, clear of the three-pixel shadow, and centres it on the
    // item height.
    const wxRect tab = GetItemRect(m_curSel);
    const wxSize size = m_closeButton->GetSize();
    const int right = tab.GetRight() + 1;
    m_closeButton->Move(right - 10 - size.x, tab.GetTop() + tab.GetHeight() / 2 - size.y / 2);
    m_closeButton->Show();
    Refresh();
    return true;
}

void CColorTabCtrl::OnCloseButtonClicked()
{
    // Posted rather than called directly, so the target acts after the button's click handler has
    // returned. The message carries no index; the button sits on the selected tab.
    PostMessage(m_notifyTarget, UM_TABCLOSEBUTTON, 0, 0);
}

bool CColorTabCtrl::SelectedFillIsCaption() const
{
    return (m_context.Switches().m_dwSwitches & CaptionFillSwitch) != 0;
}

void CColorTabCtrl::SelectByUser(int index)
{
    // Takes care of clicks beside the tabs (-1), arrow keys beyond either end and a click on the
    // tab already selected: none of them raises an event.
    if (index < 0 || index >= GetItemCount() || index == m_curSel)
        return;
    // The selection changes before the event goes out, so a handler that asks GetCurSel() gets the
    // new tab. The add tab raises the same event with its own index.
    SetCurSel(index);
    wxCommandEvent event(EVT_COLORTAB_SELCHANGED, GetId());
    event.SetEventObject(this);
    event.SetInt(index);
    ProcessWindowEvent(event);
}

void CColorTabCtrl::UpdateCloseIcon()
{
    if (m_closeButton == nullptr)
        return;
    m_closeButton->SetIcon(m_selectedHovered ? m_closeHoverIcon : m_closeIcon, kCloseIconSize, kCloseIconSize, true);
}

void CColorTabCtrl::TrackHover(const wxPoint& point)
{
    if (m_closeButton != nullptr && m_closeButton->IsShown()) {
        // The button is a child: a point over it is over the selected tab too.
        const bool hovered = GetItemRect(m_curSel).Contains(point);
        if (hovered != m_selectedHovered) {
            m_selectedHovered = hovered;
            UpdateCloseIcon();
        }
        // Motion over other windows is not reported here, so a timer started on entry keeps
        // checking whether the mouse is still over the tab.
        if (m_selectedHovered && !m_selectedTabTimer.IsRunning())
            m_selectedTabTimer.Start(kHoverPeriodMs);
        else if (!m_selectedHovered)
            m_selectedTabTimer.Stop();
    }
    if (m_addTabShown) {
        const wxRect addTab = GetItemRect(GetItemCount() - 1);
        const bool hovered = addTab.Contains(point);
        if (hovered != m_addTabHovered) {
            m_addTabHovered = hovered;
            // The extra height takes in the part of the drawing below the item rectangle, down to
            // the base line.
            RefreshRect(wxRect(addTab.x, addTab.y, addTab.width, addTab.height + kBelowItem + 5));
        }
        if (m_addTabHovered && !m_addTabTimer.IsRunning())
            m_addTabTimer.Start(kHoverPeriodMs);
        else if (!m_addTabHovered)
            m_addTabTimer.Stop();
    }
}

void CColorTabCtrl::OnAddTabTimer(wxTimerEvent&)
{
    const wxRect addTab = GetItemRect(GetItemCount() - 1);
    // Asks for the real mouse position, since no event tells of the mouse leaving. The timer runs
    // on while the mouse is over the add tab and otherwise ends the hover state itself.
    if (m_addTabShown && addTab.Contains(ScreenToClient(wxGetMousePosition())))
        return;
    m_addTabTimer.Stop();
    m_addTabHovered = false;
    RefreshRect(wxRect(addTab.x, addTab.y, addTab.width, addTab.height + kBelowItem + 5));
}

void CColorTabCtrl::OnSelectedTabTimer(wxTimerEvent&)
{
    // Without a selection the rectangle is empty, so the hover state ends on the next tick.
    if (GetItemRect(m_curSel).Contains(ScreenToClient(wxGetMousePosition())))
        return;
    m_selectedTabTimer.Stop();
    m_selectedHovered = false;
    UpdateCloseIcon();
}

void CColorTabCtrl::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    TrackHover(event.GetPosition());
}

void CColorTabCtrl::OnLeftDown(wxMouseEvent& event)
{
    // The keys handled in OnKeyDown arrive only with the focus.
    SetFocus();
    // The arrows are tested before the tabs because they lie over them; a click on one scrolls and
    // leaves the selection alone.
    if (HasScrollArrows()) {
        if (GetArrowRect(false).Contains(event.GetPosition())) {
            ScrollTabs(-1);
            return;
        }
        if (GetArrowRect(true).Contains(event.GetPosition())) {
            ScrollTabs(1);
            return;
        }
    }
    SelectByUser(HitTest(event.GetPosition()));
}

void CColorTabCtrl::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        SelectByUser(m_curSel - 1);
        return;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        SelectByUser(m_curSel + 1);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
        // Sent for the current selection without changing it; the index is -1 when no tab is
        // selected.
        wxCommandEvent activate(EVT_COLORTAB_ACTIVATE, GetId());
        activate.SetEventObject(this);
        activate.SetInt(m_curSel);
        ProcessWindowEvent(activate);
        return;
    }
    case WXK_MENU:
    case WXK_WINDOWS_MENU:
    case WXK_F10:
        // F10 counts only with Shift alone; a plain F10 leaves the switch and is skipped to the
        // rest of the program. The default position tells a handler that the menu was asked for by
        // keyboard.
        if (event.GetKeyCode() != WXK_F10 || event.GetModifiers() == wxMOD_SHIFT) {
            wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, GetId(), wxDefaultPosition);
            menu.SetEventObject(this);
            ProcessWindowEvent(menu);
            return;
        }
        break;
    case WXK_TAB:
        // wxWANTS_CHARS brings the Tab key here, so moving on to the next control has to be done
        // by hand.
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    default:
        break;
    }
    event.Skip();
}

void CColorTabCtrl::OnFocus(wxFocusEvent& event)
{
    // The dotted focus frame is drawn only while the control has the focus.
    Refresh();
    event.Skip();
}

void CColorTabCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void CColorTabCtrl::Render(wxDC& dc) const
{
    const wxSize client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(client));
    if (m_tabs.empty())
        return;

    dc.SetFont(TabFont());
    const bool arrows = HasScrollArrows();
    {
        // Tabs scrolled under the arrows are cut off there.
        const int clipRight = arrows ? client.x - ArrowsWidth : client.x;
        wxDCClipper clip(dc, wxRect(0, 0, clipRight, client.y));
        int textLimit = -1;
        if (m_closeButton != nullptr && m_closeButton->IsShown())
            textLimit = m_closeButton->GetPosition().x - 2;
        // Painted from right to left: the bottom line of a selected tab reaches one pixel into its
        // right neighbour, whose own left edge would otherwise cover it.
        for (int i = GetItemCount() - 1; i >= 0; --i) {
            wxRect item = GetItemRect(i);
            // Stretches the rectangle so that the bottom of the drawing falls on the base line.
            item.height += kBelowItem;
            if (m_addTabShown && i == GetItemCount() - 1) {
                DrawAddTab(dc, item);
                continue;
            }
            int textRight = -1;
            if (textLimit >= 0) {
                const wxRect button = m_closeButton->GetRect();
                // Only the tab that holds the close button gets its text shortened. With the
                // button at 79 the limit is 77, and the text of a tab starting at 2 is centred
                // between 2 and 76.
                if (button.GetRight() + 1 < item.GetRight() + 1 && item.GetLeft() < button.GetLeft())
                    textRight = textLimit;
            }
            DrawTab(dc, item, m_tabs[i].label, i == m_curSel, textRight);
        }
    }

    UseColour(dc, kDarkBlue);
    const int baseY = client.y - kBaseLineAboveBottom;
    // The base line is drawn here only beside the tabs; beneath them each draws its own piece. It
    // lies outside the clipping above, so it also runs on under the arrows.
    HLine(dc, GetItemRect(GetItemCount() - 1).GetRight() + 1, client.x, baseY);
    HLine(dc, 0, GetItemRect(0).GetLeft() + 1, baseY);
    if (arrows)
        DrawArrows(dc);
}

void CColorTabCtrl::DrawTab(wxDC& dc, const wxRect& item, const wxString& label, bool selected, int textRight) const
{
    const COLORREF colour = selected ? kDarkBlue : kGrey;
    const int end = DrawOutline(dc, item, colour, selected);
    const int L = item.GetLeft(), B = item.GetBottom() + 1;
    // The selected tab opens into the page below it.
    UseColour(dc, selected ? kSelectedFill : kDarkBlue);
    // Goes from the end of the outline back to the pixel after the left edge. For the selected tab
    // this puts the fill colour where the base line would be.
    HLine(dc, end, L, B);
    const COLORREF start = !selected ? kUnselectedFill : (SelectedFillIsCaption() ? kCaptionFill : kSelectedFill);
    DrawFill(dc, item, start);

    wxRect text = item;
    if (textRight >= 0)
        text.SetRight(textRight - 1);
    dc.SetTextForeground(ToWxColour(colour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(label, text, wxALIGN_CENTER);
    if (selected && HasFocus()) {
        dc.SetPen(wxPen(ToWxColour(colour), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The frame follows the label without its outer blanks, centred in the same area as the
        // text, with two pixels to spare at the sides and one above and below.
        const wxSize extent = dc.GetTextExtent(label.Strip(wxString::both));
        wxRect focus = wxRect(extent).CentreIn(text);
        focus.Inflate(2, 1);
        dc.DrawRectangle(focus);
    }
}

void CColorTabCtrl::DrawAddTab(wxDC& dc, const wxRect& tabItem) const
{
    wxRect item = tabItem;
    // Four pixels shorter at the top than the other tabs, but with the same lower edge on the base
    // line.
    item.y += 4;
    item.height -= 4;
    const COLORREF colour = m_addTabHovered ? kDarkBlue : kGrey;
    DrawOutline(dc, item, colour, false);
    const int L = item.GetLeft(), R = item.GetRight() + 1, B = item.GetBottom() + 1;
    UseColour(dc, colour);
    // Closed at the bottom even when selected, unlike an ordinary tab.
    HLine(dc, R, L, B);
    DrawFill(dc, item, m_addTabHovered ? kSelectedFill : kUnselectedFill);
    const wxBitmap& image = m_addImages[m_addTabHovered ? 1 : 0];
    // The 6 is half of the 12-pixel picture. An item too small for it stays without one.
    if (image.IsOk() && item.width > 14 && item.height > 16)
        dc.DrawBitmap(image, L + (R - L) / 2 - 6, item.GetTop() + item.height / 2 - 6, true);
    if (m_curSel == GetItemCount() - 1 && HasFocus()) {
        dc.SetPen(wxPen(ToWxColour(colour), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        wxRect focus = item;
        focus.Deflate(4, 3);
        dc.DrawRectangle(focus);
    }
}

void CColorTabCtrl::DrawArrows(wxDC& dc) const
{
    for (bool right : {false, true}) {
        const wxRect box = GetArrowRect(right);
        // The right arrow uses the same limit as ScrollTabs, so it looks enabled just when a click
        // would still scroll. The left one needs a tab scrolled out.
        const bool enabled =
            right ? GetItemRect(GetItemCount() - 1).GetRight() >= box.GetLeft() - ArrowsWidth / 2 : m_firstVisible > 0;
        dc.SetPen(wxPen(ToWxColour(kGrey)));
        dc.SetBrush(wxBrush(ToWxColour(kUnselectedFill)));
        dc.DrawRectangle(box);
        UseColour(dc, enabled ? kDarkBlue : RGB(192, 192, 192));
        // A small triangle, one column at a time.
        const int cx = box.x + box.width / 2;
        const int cy = box.y + box.height / 2;
        // The columns are 7, 5, 3 and 1 pixels high. They run rightwards for the right arrow and
        // leftwards for the left one, so the single pixel is the tip.
        for (int i = 0; i < 4; ++i) {
            const int x = right ? cx - 2 + i : cx + 1 - i;
            VLine(dc, x, cy - 3 + i, cy + 4 - i);
        }
    }
}
