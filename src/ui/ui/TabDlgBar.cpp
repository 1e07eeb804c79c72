// STAND-IN: replaced by the real class at merge
#include "ui/ui/TabDlgBar.h"

#include <wx/button.h>
#include <wx/dcclient.h>

#include "app/AppStrings.h"
#include "app/StringIds.h"
#include "app/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"

namespace {

// Stored labels carry this padding, so a plain name must be padded before it is compared with
// them. OnPaint trims it off again.
CString Padded(const CString& name)
{
    return CString(L"    ") + name + L"    ";
}

}  // namespace

CTabDlgBar::CTabDlgBar(wxWindow* parent, HWND mainFrame, ICustomerTabHost* host)
    : wxPanel(parent, 137, wxDefaultPosition, wxSize(-1, 28))
    , m_mainFrame(mainFrame)
    , m_host(host)
{
    SetBackgroundColour(wxColour(229, 232, 239));
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    m_closeButton = new wxButton(this, wxID_ANY, wxS("x"), wxDefaultPosition, wxSize(24, 24));
    m_closeButton->Hide();
    // Posted, not sent: the click handler finishes before the main frame acts on the request.
    m_closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PostMessage(m_mainFrame, UM_CLOSETABREQUEST, 0, 0); });
    Bind(wxEVT_PAINT, &CTabDlgBar::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CTabDlgBar::OnClick, this);
    // The empty name gives the first tab a numbered label.
    AddTab(CString());
}

HWND CTabDlgBar::GetSafeHwnd() const
{
    return m_target.GetSafeHwnd();
}

int CTabDlgBar::AddTab(const CString& name, int index, bool select)
{
    CString label = name;
    if (label.IsEmpty()) {
        CString format;
        LoadAppString(format, IDS_CUSTOMER_TAB_LABEL);
        // Takes the lowest free number: if 1 and 3 are in use, the new tab gets 2. The loaded text
        // must contain a placeholder for the number, otherwise the label never changes and the
        // loop cannot end once it is taken.
        for (int number = 1;; ++number) {
            label.Format(format, number);
            if (!HasTabLabel(Padded(label)))
                break;
        }
    }
    // An index outside the list, such as -1, appends the tab.
    if (index < 0 || index > static_cast<int>(m_labels.size()))
        index = static_cast<int>(m_labels.size());
    m_labels.insert(m_labels.begin() + index, Padded(label));
    // Keeps the same tab selected when the new one goes in at or before it: with selection 1,
    // inserting at 0 makes it 2. A selected "+" tab also moves along. The size check leaves the
    // selection alone for the first tab.
    if (index <= m_selection && m_labels.size() > 1)
        ++m_selection;
    if (select)
        m_selection = index;
    Refresh();
    return index;
}

// A negative index means the selected tab; an index at or past the "+" tab changes nothing. The
// main frame is not notified, so the caller has to use the returned selection.
int CTabDlgBar::CloseTab(int index, bool noSelect)
{
    if (index < 0)
        index = m_selection;
    if (index >= static_cast<int>(m_labels.size()))
        return m_selection;
    m_labels.erase(m_labels.begin() + index);
    if (!noSelect || index < m_selection) {
        // Closing a tab to the left shifts the selection with its tab: closing 0 with selection 2
        // gives 1. If the selected tab itself closes, the index stays and now means its right
        // neighbour.
        if (index < m_selection)
            --m_selection;
    }
    // With no right neighbour the last tab is taken: of three tabs, closing the selected 2 gives
    // 1. Closing the only tab gives -1 here, which the next check turns into 0.
    if (m_selection >= static_cast<int>(m_labels.size()))
        m_selection = static_cast<int>(m_labels.size()) - 1;
    if (m_selection < 0)
        m_selection = 0;
    Refresh();
    return m_selection;
}

BOOL CTabDlgBar::RenameTab(const CString& name, int index)
{
    if (index < 0)
        index = m_selection;
    if (index >= static_cast<int>(m_labels.size()))
        return FALSE;
    m_labels[index] = Padded(name);
    Refresh();
    return TRUE;
}

void CTabDlgBar::SelectTab(int index, bool silent)
{
    // An index equal to the number of labels is valid: it is the "+" tab.
    if (index < 0 || index > static_cast<int>(m_labels.size()))
        return;
    m_selection = index;
    Refresh();
    // Sent, so the main frame has handled the change before this returns. The message carries no
    // index, therefore m_selection must be set beforehand.
    if (!silent)
        SendMessage(m_mainFrame, UM_TABCHANGED, 0, 0);
}

// Takes the name without padding and returns the first match, or -1. HasTabLabel, in contrast,
// expects the padded form.
int CTabDlgBar::FindTab(const CString& name) const
{
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i) {
        if (m_labels[i] == Padded(name))
            return i;
    }
    return -1;
}

bool CTabDlgBar::HasTabLabel(const CString& paddedLabel) const
{
    for (const CString& label : m_labels) {
        if (label == paddedLabel)
            return true;
    }
    return false;
}

int CTabDlgBar::GetTabCount() const
{
    // The extra one is the "+" tab, which has no entry in m_labels.
    return static_cast<int>(m_labels.size()) + 1;
}

int CTabDlgBar::GetCurSel() const
{
    return m_selection;
}

bool CTabDlgBar::HasAddTab() const
{
    return true;
}

void CTabDlgBar::SetFixedTabs(int count)
{
    m_fixedTabs = count;
}

int CTabDlgBar::GetFixedTabs() const
{
    return m_fixedTabs;
}

void CTabDlgBar::ShowNewCustomerBalloon(int index)
{
    if (index >= 0)
        SelectTab(index, true);
}

void CTabDlgBar::HideBalloon() { }
void CTabDlgBar::ShowRenameBalloon() { }

bool CTabDlgBar::ShowCloseButton(bool show)
{
    m_closeShown = show;
    // The button is 24 wide, so starting 26 before the end of the tab's slot aligns it with the
    // drawn tab, which ends 2 pixels early. The place follows the selection at the time of this
    // call.
    m_closeButton->SetPosition(wxPoint(m_selection * TabWidth() + TabWidth() - 26, 2));
    m_closeButton->Show(show);
    return show;
}

// Returns the label with its padding; FALSE, with the text untouched, while the "+" tab is
// selected.
BOOL CTabDlgBar::GetCurrentTabText(CString& text) const
{
    if (m_selection >= static_cast<int>(m_labels.size()))
        return FALSE;
    text = m_labels[m_selection];
    return TRUE;
}

void CTabDlgBar::SetSettingsButtonState(bool) { }

LRESULT CTabDlgBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For this message lParam is the address of a CString, which the sender must keep alive until
    // the message is handled.
    if (message == UM_OPENCUSTOMERTAB && wParam == 2)
        RenameTab(*reinterpret_cast<const CString*>(lParam));
    else if (message == UM_TABCLOSEBUTTON)
        PostMessage(m_mainFrame, UM_CLOSETABREQUEST, 0, 0);
    return 0;
}

void CTabDlgBar::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(wxColour(0, 0, 153)));
    // Runs one past the last label to draw the "+" tab.
    for (int i = 0; i <= static_cast<int>(m_labels.size()); ++i) {
        const wxRect tab(i * TabWidth(), 2, TabWidth() - 2, size.y - 2);
        dc.SetBrush(wxBrush(i == m_selection ? *wxWHITE : wxColour(182, 194, 221)));
        dc.DrawRectangle(tab);
        const wxString label = i < static_cast<int>(m_labels.size()) ? ToWx(m_labels[i]).Trim().Trim(false) : wxS("+");
        dc.SetTextForeground(wxColour(0, 0, 153));
        dc.DrawText(label, tab.x + 6, tab.y + 5);
    }
}

void CTabDlgBar::OnClick(wxMouseEvent& event)
{
    // Tabs share one width, so a division finds the tab: at a width of 100, x = 250 gives 2, which
    // is "+" when there are two labels. Clicks further right are ignored.
    const int index = event.GetX() / TabWidth();
    if (index <= static_cast<int>(m_labels.size()))
        SelectTab(index, false);
}
