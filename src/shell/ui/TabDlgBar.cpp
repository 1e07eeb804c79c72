/*
 * Runs a strip of tabs with a settings button and a balloon, and turns what the user does there
 * into messages to the main frame. CCustomerTabRules works out labels and positions, the tab
 * control holds the tabs, and this class joins the two. Messages for the strip's handle and its
 * timer arrive at OnMessage, wx events at the handlers bound in the constructor. A menu choice
 * goes from OnContextMenu through OpenTabMenu into m_pendingCommand, and RunMenuCommand carries it
 * out once the timer has fired.
 */
#include "shell/ui/TabDlgBar.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include "shell/ui/ResourceImage.h"
#include "platform/wx/TextScale.h"
#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/wx/AccessibleControl.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "shell/CustomerTabRules.h"
#include "shell/ui/ColorTabCtrl.h"
#include "shell/ui/CustomerTabBalloon.h"
#include "shell/ui/LinkButton.h"

namespace {

// The strip's lowest row, under the settings button (0x9C0000 as the strip stores it).
constexpr COLORREF kBottomLine = 0x9C0000;
constexpr int kTabTop = 8;
// The tab row's height at 96 dots per inch (the tab control's own).
constexpr int kDesignTabHeight = 18;
constexpr int kSettingsWidth = 23;
constexpr int kSettingsHeight = 22;
constexpr int kSettingsMargin = 6;
constexpr DWORD kSettingsEnabled = 1;

}  // namespace

// Only the tab row grows: while the scaled row is still 18 the strip is 33 high, and with a row of
// 27 it is 33 + 27 - 18 = 42.
int CTabDlgBar::StripHeight()
{
    // The tabs grow with the desktop's text by as much as their row.
    return BarHeight + ScaleForText(kDesignTabHeight) - kDesignTabHeight;
}

CTabDlgBar::CTabDlgBar(wxWindow* parent, IShellContext& context, HWND mainFrame, ICustomerTabHost* host)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, StripHeight()), wxTAB_TRAVERSAL | wxBORDER_NONE)
    , m_context(context)
    , m_mainFrame(mainFrame)
    , m_host(host)
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); })
{
    SetBackgroundColour(*wxWHITE);
    // wxAutoBufferedPaintDC in OnPaint needs this style. The background is then not erased
    // beforehand, so Render has to fill the whole area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, StripHeight()));

    // The balloon and the tab control are given the message target's handle, so m_target must
    // exist before either is made.
    m_balloon = std::make_unique<korvell::balloons::CCustomerTabBalloon>(this, m_context, GetSafeHwnd());
    // The strip is the parent of the tab control and the button, so wx deletes them with it;
    // m_tabs and m_settings are plain pointers that own nothing.
    m_tabs = new CColorTabCtrl(this, m_context, TabControlId, GetSafeHwnd());
    m_tabs->CreateCloseButton();
    m_tabs->ShowAddTab(true);

    m_settings = new CVRLinkButton(
        this, SettingsButtonId, wxString(), wxDefaultPosition, wxSize(kSettingsWidth, kSettingsHeight));
    m_settings->SetBackgroundColor(RGB(255, 255, 255));
    // The gear paints no caption.
    NameAccessibleControl(m_settings, ToWx(LoadAppText(IDS_TABBAR_SETTINGS_NAME)));
    // Gives the button its first icon, so it can run only after m_settings has been created.
    SetSettingsButtonState(false);
    m_settings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if ((m_buttonState & kSettingsEnabled) != 0)
            PostMessage(m_mainFrame, UM_OPENSETTINGS, 0, 0);
    });

    // The first tab is added and selected before the handlers below are bound, so this selection
    // cannot reach OnTabChanged and the main frame.
    m_tabs->InsertItem(0, ToWx(CCustomerTabRules::AutomaticLabel(LoadAppText(IDS_TAB_CUSTOMER_NUMBER), 1)));
    m_tabs->SetCurSel(0);

    m_tabs->Bind(EVT_COLORTAB_SELCHANGED, &CTabDlgBar::OnTabChanged, this);
    m_tabs->Bind(EVT_COLORTAB_ACTIVATE, &CTabDlgBar::OnTabActivated, this);
    m_tabs->Bind(wxEVT_CONTEXT_MENU, &CTabDlgBar::OnContextMenu, this);
    // GTK may give a menu asked for by the keyboard the pointer's place; only a right click
    // means the tab under the pointer.
    m_tabs->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        // OnContextMenu reads and clears this flag. Skip() lets the tab control go on with its own
        // handling of the click.
        m_menuByMouse = true;
        event.Skip();
    });
    // Mouse events do not travel from a child window to its parent in wx, so the tabs and the bare
    // strip each need a handler that hides the balloon.
    m_tabs->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        HideBalloon();
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        HideBalloon();
        event.Skip();
    });
    Bind(wxEVT_PAINT, &CTabDlgBar::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        LayOut();
        event.Skip();
    });
    LayOut();
}

CTabDlgBar::~CTabDlgBar()
{
    // The timer belongs to the target's handle, so it is stopped while that handle still exists.
    KillTimer(GetSafeHwnd(), TimerMenuWait);
    // No message may reach a strip that is going away.
    m_target.Destroy();
    if (m_tabs != nullptr) {
        // Child windows are destroyed later, by the base class destructor, so the tab control can
        // still be used here.
        m_tabs->ShowAddTab(false);
        m_tabs->DestroyCloseButton();
    }
}

void CTabDlgBar::LayOut()
{
    const wxSize size = GetClientSize();
    // In a strip 500 wide the button starts at 500 - 23 - 6 = 471 and the tabs get 465. Below a
    // width of 35 the tabs' width would turn negative, so it is held at 0.
    const int settingsLeft = size.x - kSettingsWidth - kSettingsMargin;
    // The tab control reaches eight pixels below the strip, so its base line is the strip's
    // lowest row; the settings button sits at the right end above the strip's own line.
    m_tabs->SetSize(0, kTabTop, std::max(0, settingsLeft - kSettingsMargin), size.y);
    // At a strip height of 33 the button's top is (33 - 1 - 22) / 2 + 2 = 7.
    m_settings->SetSize(settingsLeft, (size.y - 1 - kSettingsHeight) / 2 + 2, kSettingsWidth, kSettingsHeight);
    Refresh();
}

LRESULT CTabDlgBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == TimerMenuWait) {
        // A Win32 timer keeps firing until it is killed. Stopping it before the command runs makes
        // each menu choice act once.
        KillTimer(GetSafeHwnd(), TimerMenuWait);
        RunMenuCommand(m_pendingCommand);
        return 0;
    }
    if (message == UM_TABCLOSEBUTTON) {
        PostMessage(m_mainFrame, UM_CLOSETABREQUEST, 0, 0);
        return 0;
    }
    // Here lParam is the address of a CString that must live until the call returns, so the
    // message has to be sent, not posted. The -1 renames the selected tab.
    if (message == UM_OPENCUSTOMERTAB && wParam == 2 && lParam != 0) {
        RenameTab(*reinterpret_cast<const CString*>(lParam), -1);
        return 0;
    }
    return 0;
}

// The labels stand in the tab control's order, so an index into the result is also a tab index.
// While the add tab is shown its label comes last.
std::vector<CString> CTabDlgBar::Labels() const
{
    std::vector<CString> labels;
    for (int i = 0; i < m_tabs->GetItemCount(); ++i)
        labels.push_back(FromWx(m_tabs->GetItemText(i)));
    return labels;
}

// An empty name asks for an automatic label, worked out from the existing tabs before the new one
// joins them. The returned position can differ from `index`, because the rules also weigh the tab
// count and the add tab.
int CTabDlgBar::AddTab(const CString& name, int index, bool select)
{
    const CString label = name.IsEmpty() ? CCustomerTabRules::NextAutomaticLabel(Labels(), m_nFixedTabs,
                                               m_tabs->IsAddTabShown(), LoadAppText(IDS_TAB_CUSTOMER_NUMBER))
                                         : CCustomerTabRules::PadLabel(name);
    const int position = CCustomerTabRules::InsertPosition(index, m_tabs->GetItemCount(), m_tabs->IsAddTabShown());
    m_tabs->InsertItem(position, ToWx(label));
    if (select)
        m_tabs->SetCurSel(position);
    else if (m_tabs->GetRect().width > 0 && m_tabs->GetCloseButton() != nullptr && m_tabs->GetCloseButton()->IsShown())
        m_tabs->PlaceCloseButton(true);  // the selected tab may have moved right
    m_tabs->Refresh();
    return position;
}

int CTabDlgBar::CloseTab(int index, bool noSelect)
{
    // The add tab counts as an item here while it is shown. A result of -1 means that nothing was
    // removed.
    if (m_tabs->GetItemCount() < 2)
        return -1;
    if (index == -1)
        index = m_tabs->GetCurSel();
    m_tabs->DeleteItem(index);
    // With noSelect the caller takes over choosing the next selection.
    if (noSelect)
        return index;
    // The count is taken after the deletion: closing one of four items passes 3.
    const int next = CCustomerTabRules::SelectionAfterClose(index, m_tabs->GetItemCount(), m_tabs->IsAddTabShown());
    m_tabs->SetCurSel(next);
    return index;
}

BOOL CTabDlgBar::RenameTab(const CString& name, int index)
{
    if (index == -1)
        index = m_tabs->GetCurSel();
    // An index outside the strip names no tab: nothing to rename.
    if (!m_tabs->SetItemText(index, ToWx(CCustomerTabRules::PadLabel(name))))
        return FALSE;
    // A new label can change the tab's width, so a visible close button is placed again.
    if (m_tabs->GetCloseButton() != nullptr && m_tabs->GetCloseButton()->IsShown())
        m_tabs->PlaceCloseButton(true);
    if (m_host != nullptr)
        m_host->OnTabRenamed(index);
    return TRUE;
}

// An index out of range, or that of the selected tab, changes nothing and sends nothing. `silent`
// keeps the main frame from hearing of the change.
void CTabDlgBar::SelectTab(int index, bool silent)
{
    if (index < 0 || index >= m_tabs->GetItemCount() || index == m_tabs->GetCurSel())
        return;
    m_tabs->SetCurSel(index);
    // Passing on the button's present visibility moves it to the new tab without showing a hidden
    // one.
    if (m_tabs->GetCloseButton() != nullptr)
        m_tabs->PlaceCloseButton(m_tabs->GetCloseButton()->IsShown());
    // SendMessage returns after the main frame has handled the change. OpenTabMenu relies on this,
    // since its menu asks the host about the current workspace.
    if (!silent)
        SendMessage(m_mainFrame, UM_TABCHANGED, 0, 0);
}

int CTabDlgBar::FindTab(const CString& name) const
{
    return CCustomerTabRules::FindTab(Labels(), name);
}

bool CTabDlgBar::HasTabLabel(const CString& paddedLabel) const
{
    return CCustomerTabRules::FindLabel(Labels(), paddedLabel) >= 0;
}

int CTabDlgBar::GetTabCount() const
{
    return m_tabs->GetItemCount();
}

int CTabDlgBar::GetCurSel() const
{
    return m_tabs->GetCurSel();
}

bool CTabDlgBar::HasAddTab() const
{
    return m_tabs->IsAddTabShown();
}

// The add tab is the last item while it is shown: with four items it has index 3.
bool CTabDlgBar::IsAddTabSelected() const
{
    return m_tabs->IsAddTabShown() && m_tabs->GetCurSel() == m_tabs->GetItemCount() - 1;
}

// For a tab at x 100, y 0, 80 wide and 18 high, `below` = 4 gives the client point (140, 13),
// which is then turned into screen coordinates.
POINT CTabDlgBar::BalloonAnchor(int index, int below) const
{
    const wxRect tab = m_tabs->GetItemRect(index);
    const wxPoint centre = m_tabs->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2 + below));
    POINT point;
    point.x = centre.x;
    point.y = centre.y;
    return point;
}

void CTabDlgBar::ShowNewCustomerBalloon(int index)
{
    const POINT anchor = BalloonAnchor(m_tabs->GetItemCount() - 1, 4);
    m_balloon->SetNewTabMode();
    m_balloon->PopUp(&anchor);
    // SelectTab ignores -1 and the tab already selected, so a caller can pass either to leave the
    // selection alone.
    SelectTab(index, true);
}

void CTabDlgBar::ShowRenameBalloon()
{
    CString label;
    // Without a valid selected tab there is no label to edit, and no balloon appears.
    if (!GetCurrentTabText(label))
        return;
    const POINT anchor = BalloonAnchor(m_tabs->GetCurSel(), 2);
    m_balloon->SetRenameMode(CCustomerTabRules::UnpadLabel(label));
    m_balloon->PopUp(&anchor);
}

void CTabDlgBar::HideBalloon()
{
    if (m_balloon->IsShown())
        m_balloon->Hide();
}

bool CTabDlgBar::ShowCloseButton(bool show)
{
    return m_tabs->PlaceCloseButton(show);
}

BOOL CTabDlgBar::GetTabText(CString& text, int index) const
{
    if (index < 0 || index >= m_tabs->GetItemCount())
        return FALSE;
    text = FromWx(m_tabs->GetItemText(index));
    return TRUE;
}

BOOL CTabDlgBar::GetCurrentTabText(CString& text) const
{
    return GetTabText(text, m_tabs->GetCurSel());
}

// Keeps the state bit, the button's enabling and its icon in step. The click handler tests the bit
// before it posts.
void CTabDlgBar::SetSettingsButtonState(bool busy)
{
    if (busy)
        m_buttonState &= ~kSettingsEnabled;
    else
        m_buttonState |= kSettingsEnabled;
    m_settings->Enable(!busy);
    m_settings->SetIcon(
        // Icons 312 (settings) and 313 (settings while they open), from the 2x set at a device
        // scale of 2.
        LoadResourceBitmapFor(m_settings, "icons", busy ? "settings-busy.png" : "settings.png"), kSettingsWidth,
        kSettingsHeight, true);
}

std::unique_ptr<wxMenu> CTabDlgBar::CreateTabMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    // The add tab already offers a new customer, so the menu has this entry only while that tab is
    // hidden.
    if (!m_tabs->IsAddTabShown())
        menu->Append(MenuNewCustomer, ToWx(LoadAppText(IDS_TAB_MENU_NEW_CUSTOMER)));
    menu->Append(MenuRename, ToWx(LoadAppText(IDS_TAB_MENU_RENAME)));
    // The host is asked about the current workspace while the menu is built, so the wanted tab
    // must be selected first. Without a host, this and the next two commands are greyed.
    menu->Enable(MenuRename, m_host != nullptr && m_host->CanRenameCurrentWorkspace());
    menu->Append(MenuCustomerData, ToWx(LoadAppText(IDS_CUSTOMER_DATA_TITLE)));
    menu->Enable(MenuCustomerData, m_host != nullptr && m_host->HasCustomerData());
    menu->Append(MenuClose, ToWx(LoadAppText(IDS_TAB_MENU_CLOSE)));
    menu->Enable(MenuClose, m_host != nullptr && m_host->CanCloseTab(m_tabs->GetCurSel(), false));
    menu->AppendSeparator();
    menu->Append(wxID_CANCEL, ToWx(LoadAppText(IDS_TAB_MENU_CANCEL)));
    return menu;
}

void CTabDlgBar::OpenTabMenu(int index, const wxPoint& point)
{
    // A right click beside the tabs arrives here with a negative index.
    if (index < 0)
        return;
    if (m_tabs->IsAddTabShown() && index == m_tabs->GetItemCount() - 1) {
        ShowNewCustomerBalloon(m_tabs->GetCurSel());
        return;
    }
    // The main frame switches workspaces before the menu shows.
    if (index != m_tabs->GetCurSel())
        SelectTab(index, false);
    const std::unique_ptr<wxMenu> menu = CreateTabMenu();
    // Waits until the menu closes and returns the chosen id, or wxID_NONE when the user dismissed
    // it.
    const int choice = m_tabs->GetPopupMenuSelectionFromUser(*menu, point);
    m_pendingCommand = choice == wxID_NONE || choice == wxID_CANCEL ? MenuCancel : choice;
    // The wait also runs after a cancelled menu; RunMenuCommand then gets MenuCancel and does
    // nothing.
    SetTimer(GetSafeHwnd(), TimerMenuWait, MenuWaitMs);
}

// Closing and adding are posted to the main frame as commands, so they run after this method has
// returned. The other two act at once.
void CTabDlgBar::RunMenuCommand(int command)
{
    switch (command) {
    case MenuClose:
        PostMessage(m_mainFrame, WM_COMMAND, IdFileClose, 0);
        break;
    case MenuRename:
        ShowRenameBalloon();
        break;
    case MenuNewCustomer:
        PostMessage(m_mainFrame, WM_COMMAND, IdFileNew, 0);
        break;
    case MenuCustomerData:
        if (m_host != nullptr)
            m_host->ShowCustomerData();
        break;
    default:
        break;
    }
}

void CTabDlgBar::OnTabChanged(wxCommandEvent&)
{
    HideBalloon();
    if (m_tabs->GetCloseButton() != nullptr)
        m_tabs->PlaceCloseButton(m_tabs->GetCloseButton()->IsShown());
    // The message carries no index, so the receiver has to ask the strip which tab is selected.
    SendMessage(m_mainFrame, UM_TABCHANGED, 0, 0);
}

void CTabDlgBar::OnTabActivated(wxCommandEvent& event)
{
    if (m_tabs->IsAddTabShown() && event.GetInt() == m_tabs->GetItemCount() - 1)
        ShowNewCustomerBalloon(-1);
}

void CTabDlgBar::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint point;
    int index = -1;
    // Both signs are needed: a right click seen on the tabs, and a real position in the event.
    const bool byMouse = m_menuByMouse && event.GetPosition() != wxDefaultPosition;
    // Cleared at once, or a later menu from the keyboard would pass for a right click.
    m_menuByMouse = false;
    if (!byMouse) {
        // From the keyboard: the menu of the selected tab, at its centre.
        index = m_tabs->GetCurSel();
        const wxRect tab = m_tabs->GetItemRect(index);
        point = wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2);
    } else {
        // The event gives screen coordinates, while HitTest and the popup call work in the tab
        // control's own.
        point = m_tabs->ScreenToClient(event.GetPosition());
        index = m_tabs->HitTest(point);
    }
    OpenTabMenu(index, point);
}

void CTabDlgBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void CTabDlgBar::Render(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(size));
    if (m_settings != nullptr) {
        dc.SetBrush(wxBrush(ToWxColour(kBottomLine)));
        // In a strip 33 high this is row 32, drawn over the white fill.
        dc.DrawRectangle(0, size.y - 1, size.x, 1);
    }
}
