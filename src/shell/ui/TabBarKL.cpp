/*
 * Keeps a list of labels and one selected index, and draws them as overlapping slanted tabs above
 * an empty panel. Tab positions are not stored: GetTabRect measures the labels anew, and hit
 * testing, painting and the accessibility object all rely on it. A click, an arrow key or
 * SelectTab changes m_curSel, repaints, updates the accessibility object and posts the index to
 * the target window. Adding or deleting tabs also moves m_curSel but posts nothing.
 */
#include "shell/ui/TabBarKL.h"

#include <wx/dcbuffer.h>

#include <algorithm>

#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/wx/AccessibleTabStrip.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/TextScale.h"

namespace {

// Colours as the result views store them (0x00BBGGRR).
constexpr COLORREF kOutline = 0x666666;
constexpr COLORREF kBand = 0xE6E4E2;
constexpr COLORREF kPanel = 0xF5F0ED;
constexpr COLORREF kUnselected = 0xF3F3F3;
// In this byte order the value is red 255, green 204, blue 102, a light orange; the selected text
// below is a dark blue.
constexpr COLORREF kNews = 0x66CCFF;
constexpr COLORREF kSelectedText = 0x990000;

// A tab is 20 rows high: its 45-degree right edge then reaches 11 pixels past its rectangle.
constexpr int kTabTop = 2;
// GetTabRect, the slant in DrawTab and the fixed 11 in Render depend on this height: the edge
// starts 9 left of the rectangle's end and moves one pixel per row, so after 20 rows it is 11 past
// it.
constexpr int kTabHeight = 20;
constexpr int kTextPadding = 12;
constexpr int kSlantStart = 9;
constexpr int kBandRightGap = 7;

// Empty and negative sizes are skipped, so callers can pass differences that drop below zero in a
// small window.
void Fill(wxDC& dc, COLORREF colour, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(colour)));
    dc.DrawRectangle(x, y, width, height);
}

// Each byte plus 254 without carry: each channel two darker.
COLORREF Highlight(COLORREF colour)
{
    // For a channel of 243 the sum is 497, whose low byte is 241. A channel below 2 would wrap
    // round to nearly 255, so this suits only lighter colours such as the tab fills.
    return RGB(GetRValue(colour) + 254, GetGValue(colour) + 254, GetBValue(colour) + 254);
}

CString NewsLabel()
{
    CString text;
    LoadAppString(text, IDS_INFO_TAB_NEWS);
    return text;
}

}  // namespace

// With wxWANTS_CHARS the bar receives the arrow and Tab keys itself instead of leaving them to the
// dialog's navigation, which is why OnKeyDown has to pass Tab on.
CTabBarKL::CTabBarKL(wxWindow* parent, wxWindowID id, HWND notifyTarget, const wxPoint& position, const wxSize& size)
    : wxControl(parent, id, position, size, wxBORDER_NONE | wxWANTS_CHARS)
    , m_notifyTarget(notifyTarget)
{
    // Needed by wxAutoBufferedPaintDC; the whole area is painted in Render.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(TabFont());
    // A reader finds a tab object for each tab; the arrow keys move from tab to tab.
    m_accessible = std::make_unique<CAccessibleTabStrip>(this,
        SAccessibleTabs{.count = [this] { return GetTabCount(); },
            .label = [this](int tab) { return GetTabText(tab); },
            .selected = [this] { return GetCurSel(); },
            .select = [this](int tab) { SelectTab(tab); },
            .rect = [this](int tab) { return GetTabRect(tab); }});
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        Render(dc);
    });
    Bind(wxEVT_LEFT_DOWN, &CTabBarKL::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CTabBarKL::OnKeyDown, this);
    // The selected tab shows a dotted frame only while the bar has the focus, so gaining or losing
    // it needs a repaint.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
}

// Defined here because the header only declares CAccessibleTabStrip, and the unique_ptr needs the
// full type to delete it.
CTabBarKL::~CTabBarKL() = default;

wxFont CTabBarKL::TabFont()
{
    return DesignFont(13, true);
}

wxSize CTabBarKL::DoGetBestSize() const
{
    return wxSize(300, kTabTop + kTabHeight + 40);
}

// When nothing is selected, tab 0 becomes the selected one, without a message. This holds for the
// first tab and also for an append after the selected tab was deleted.
int CTabBarKL::AppendTab(const wxString& label)
{
    m_labels.push_back(label);
    if (m_curSel < 0)
        m_curSel = 0;
    Refresh();
    m_accessible->Update();
    return GetTabCount() - 1;
}

int CTabBarKL::InsertTab(int index, const wxString& label)
{
    if (index < 0 || index >= GetTabCount())
        return AppendTab(label);
    m_labels.insert(m_labels.begin() + index, label);
    // With tab 2 selected, an insertion at 1 makes it tab 3. The target is not told, so an index
    // it has kept may no longer fit.
    if (m_curSel >= index)
        ++m_curSel;
    Refresh();
    m_accessible->Update();
    return index;
}

bool CTabBarKL::DeleteTab(int index)
{
    if (index < 0 || index >= GetTabCount())
        return false;
    m_labels.erase(m_labels.begin() + index);
    // With tab 3 selected, deleting tab 1 makes it tab 2, and deleting tab 3 itself leaves -1.
    if (m_curSel == index)
        m_curSel = -1;
    else if (m_curSel > index)
        --m_curSel;
    Refresh();
    m_accessible->Update();
    return true;
}

void CTabBarKL::SetTabText(int index, const wxString& label)
{
    if (index < 0 || index >= GetTabCount())
        return;
    m_labels[index] = label;
    Refresh();
}

wxString CTabBarKL::GetTabText(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_labels[index] : wxString();
}

// A match has to lie wholly within the first 63 characters of the label.
int CTabBarKL::FindTab(const wxString& text) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        // Labels are read through a 64-character buffer.
        if (m_labels[i].Left(63).Find(text) != wxNOT_FOUND)
            return i;
    }
    return -1;
}

void CTabBarKL::SelectTab(int index)
{
    // The message is only queued, so the target handles it after m_curSel has changed below. An
    // index outside the row is posted too, but leaves the selection as it was.
    PostMessage(m_notifyTarget, UM_TABCHANGED, static_cast<WPARAM>(index), 0);
    if (index >= 0 && index < GetTabCount()) {
        m_curSel = index;
        Refresh();
        m_accessible->Update();
    }
}

// Measures with the font Render draws with, whatever font the window has. A text 40 wide gives a
// tab of 64. The caller has to check the index.
int CTabBarKL::TabWidth(int index) const
{
    int width = 0;
    int height = 0;
    const wxFont font = TabFont();
    GetTextExtent(m_labels[index], &width, &height, nullptr, nullptr, &font);
    return width + 2 * kTextPadding;
}

wxRect CTabBarKL::GetTabRect(int index) const
{
    if (index < 0 || index >= GetTabCount())
        return wxRect();
    // The row starts 2 pixels in, and the rectangles adjoin without overlap: widths of 64 and 50
    // put the second tab at 66 to 115.
    int left = kTabTop;
    for (int i = 0; i < index; ++i)
        left += TabWidth(i);
    return wxRect(left, kTabTop, TabWidth(index), kTabHeight);
}

// Only the rectangles count, so a point on the part of a slant that reaches past its tab belongs
// to the right neighbour, or to no tab after the last one.
int CTabBarKL::HitTest(const wxPoint& point) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (GetTabRect(i).Contains(point))
            return i;
    }
    return -1;
}

void CTabBarKL::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const int index = HitTest(event.GetPosition());
    // Unlike SelectTab, a click on the tab already selected posts nothing and only takes the
    // focus.
    if (index >= 0 && index != m_curSel) {
        m_curSel = index;
        Refresh();
        m_accessible->Update();
        PostMessage(m_notifyTarget, UM_TABCHANGED, static_cast<WPARAM>(index), 0);
    }
}

// The arrows stop at both ends of the row. With no selection (-1), Right selects tab 0, while Left
// gives -2 and is ignored.
void CTabBarKL::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    int next = -1;
    if (code == WXK_LEFT || code == WXK_NUMPAD_LEFT)
        next = m_curSel - 1;
    else if (code == WXK_RIGHT || code == WXK_NUMPAD_RIGHT)
        next = m_curSel + 1;
    else if (code == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    } else {
        event.Skip();
        return;
    }
    if (next >= 0 && next < GetTabCount() && next != m_curSel) {
        m_curSel = next;
        Refresh();
        m_accessible->Update();
        PostMessage(m_notifyTarget, UM_TABCHANGED, static_cast<WPARAM>(next), 0);
    }
}

void CTabBarKL::Render(wxDC& dc) const
{
    DrawBackground(dc);
    if (m_labels.empty())
        return;
    dc.SetFont(TabFont());
    // Drawn from right to left, so that each slant covers the start of the tab to its right.
    for (int i = GetTabCount() - 1; i >= 0; --i)
        DrawTab(dc, i);

    // The selected tab opens into the panel below it.
    const wxSize client = GetClientSize();
    // The outline row leaves a gap under the selected tab. For a tab from 66 to 115 it is drawn
    // from 0 to 65 and again from 116 + 11 = 127, where the slant arrives. With no selection the
    // gap is placed as for tab 0.
    const wxRect selected = GetTabRect(std::max(0, m_curSel));
    const int y = selected.GetBottom() + 1;
    Fill(dc, kOutline, selected.GetRight() + 1 + 11, y, client.x - (selected.GetRight() + 1 + 11), 1);
    if (m_curSel > 0)
        Fill(dc, kOutline, 0, y, selected.GetLeft(), 1);
}

void CTabBarKL::DrawBackground(wxDC& dc) const
{
    const wxSize client = GetClientSize();
    Fill(dc, RGB(255, 255, 255), 0, 0, client.x, client.y);
    const int tabsBottom = kTabTop + kTabHeight;
    if (!m_labels.empty()) {
        const wxRect last = GetTabRect(GetTabCount() - 1);
        // The band starts 10 pixels before the end of the last tab, so that no white shows beside
        // its slant; the tab is painted over it later.
        const int bandLeft = last.GetRight() + 1 - 10;
        const int bandTop = last.GetTop() + 4;
        const int bandRight = client.x - kBandRightGap;
        Fill(dc, kBand, bandLeft, bandTop, bandRight - bandLeft, tabsBottom - bandTop);
        // The band's right end runs down at 45 degrees.
        for (int i = 0; i < client.x - bandRight; ++i)
            Fill(dc, kBand, bandRight + i, bandTop + i, 1, tabsBottom - (bandTop + i));
    }
    // The row between tabs and panel, at 22, is left to the outline that Render draws.
    const int panelTop = tabsBottom + 1;
    Fill(dc, kPanel, 0, panelTop, client.x, client.y - panelTop);
    Fill(dc, kOutline, 0, panelTop, 1, client.y - panelTop);
    Fill(dc, kOutline, client.x - 1, panelTop, 1, client.y - panelTop);
}

void CTabBarKL::DrawTab(wxDC& dc, int index) const
{
    wxRect tab = GetTabRect(index);
    // The first tab is widened to the left so that it begins at 0, flush with the panel.
    if (index == 0) {
        tab.x -= 2;
        tab.width += 2;
    }
    const bool selected = index == m_curSel;
    const bool lastUnselected = !selected && index == GetTabCount() - 1;
    const int L = tab.GetLeft(), T = tab.GetTop(), R = tab.GetRight() + 1, B = tab.GetBottom() + 1;
    // Where the right edge lies on row y.
    const auto edge = [&](int y) {
        // No neighbour lies beside the last tab, so unless selected it slants only over its top 10
        // rows, from R - 10 to R, and then runs straight down.
        if (lastUnselected)
            return std::min(R, R - 10 + (y - T));
        return R - kSlantStart + (y - T);
    };

    CString label = FromWx(m_labels[index]);
    label.Trim(L' ');
    // Spaces around the label do not matter for the match, and a selected news tab takes the panel
    // colour like the others.
    const COLORREF fill = selected ? kPanel : (label == NewsLabel() ? kNews : kUnselected);
    for (int y = T + 1; y < B; ++y)
        Fill(dc, y == T + 2 ? Highlight(fill) : fill, L + 1, y, edge(y) - (L + 1), 1);

    // The left edge starts two rows down and the top edge two pixels in; the single pixel between
    // them cuts the corner.
    Fill(dc, kOutline, L, T + 2, 1, B - (T + 2));
    Fill(dc, kOutline, L + 1, T + 1, 1, 1);
    Fill(dc, kOutline, L + 2, T, edge(T) - (L + 2), 1);
    // Runs one row further than the fill, to B, so that the slant of a selected tab meets the
    // outline beside it.
    for (int y = T; y <= B; ++y)
        Fill(dc, kOutline, edge(y), y, 1, 1);

    dc.SetTextForeground(ToWxColour(selected ? kSelectedText : kOutline));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(m_labels[index], wxRect(L, T, R - L, B - T), wxALIGN_CENTER);
    if (selected && HasFocus()) {
        dc.SetPen(wxPen(ToWxColour(kSelectedText), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The frame ends 8 pixels before R, which keeps it inside the slant: on its top row, T +
        // 3, the edge lies at R - 6.
        dc.DrawRectangle(wxRect(L + 4, T + 3, R - L - 12, B - T - 5));
    }
}
