/*
 * Draws and drives one widget of a gadgets frame: a framed box with a caption or a row of sub-tabs
 * above a web page, grid, list or mask. Init or InitTabbed stores the description, and
 * CreateContent then builds the inner windows from the flags. m_inner, m_flags and m_url describe
 * the content on show; in a tabbed widget SelectTab swaps them with the settings kept in m_tabs.
 * Mouse, keyboard and page commands end in the same few methods, which change the flags and ask
 * the frame to lay the widget out again. Inner pages reach the widget through the message target
 * m_target.
 */
#include "shell/ui/GGChild.h"

#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cwchar>

#include "application/ShellContext.h"
#include "application/WebContentPlan.h"
#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "common/ApplicationLog.h"
#include "common/WindowMessageIds.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "net/UrlDirectory.h"
#include "platform/wx/WxConversions.h"
#include "shell/WidgetsDocument.h"
#include "shell/ui/GadgetsFrame.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/WidgetContentFactory.h"
#include "platform/wx/TextScale.h"

namespace {

const wxColour kStripFill(221, 231, 249);
const wxColour kFrameLine(165, 181, 231);
const wxColour kCaptionText(0, 5, 151);
const wxColour kButtonPen(149, 173, 211);
const wxColour kInactiveTabText(102, 102, 102);
constexpr int kTabRowHeight = 26;
// A tab's right edge slants this far beyond its own rectangle, over the start of the next tab.
constexpr int kTabSlant = 13;
// The inclusive-services sub-tab: its name, the id its page's commands and results carry, the
// page function that takes the offer's data, and the last place a sub-tab is added at.
constexpr const wchar_t* kInclusiveServicesIndex = L"INKLUSIVLEISTUNG";
constexpr int kInclusiveServicesCommandId = 4;
constexpr int kInclusiveServicesTransfer = 7;
constexpr int kLastTabPosition = 99;

wxFont CaptionFont()
{
    // The fixed bold font stands in when the design font cannot be made, so text is not measured
    // or drawn with an invalid font.
    wxFont font = DesignFont(13, true);
    return font.IsOk() ? font : wxFont(wxFontInfo(9).Bold());
}

// The command word of a page command: the text before its first "#".
CString CommandWord(const CString& text)
{
    const int hash = text.Find(L'#');
    return hash < 0 ? text : text.Left(hash);
}

}  // namespace

CGGChild::CGGChild(CGadgetsFrame* frame, IShellContext& context, wxWindowID id)
    : wxWindow(frame, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
    , m_context(context)
    , m_frame(frame)
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); })
{
    // wxAutoBufferedPaintDC in OnPaint needs this style; without it wxWidgets asserts and the
    // background may be erased separately, which flickers.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CGGChild::OnPaint, this);
    Bind(wxEVT_SIZE, &CGGChild::OnSize, this);
    Bind(wxEVT_LEFT_UP, &CGGChild::OnLeftUp, this);
    // A click gives the widget the focus its keys depend on. Skip lets the normal mouse handling
    // go on.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (HasCaption())
            SetFocus();
        event.Skip();
    });
    Bind(wxEVT_MOTION, &CGGChild::OnMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &CGGChild::OnMouseLeave, this);
    Bind(wxEVT_KEY_DOWN, &CGGChild::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &CGGChild::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CGGChild::OnFocusChange, this);
}

void CGGChild::Init(
    const CString& index, const CString& label, const CString& iconPath, DWORD flags, const CString& url)
{
    m_index = index;
    m_label = label;
    m_flags = flags;
    m_url = url;
    // Icons are files beside the program or of the document's author; "#IDI#" names a resource
    // of the original program and gives none. An icon that does not load leaves none.
    if (!iconPath.IsEmpty() && iconPath.Find(L"#IDI#") != 0 && wxFileName::FileExists(ToWx(iconPath))) {
        // Silences the message wxWidgets would show for an unreadable image while this block runs.
        wxLogNull quiet;
        wxImage image;
        if (image.LoadFile(ToWx(iconPath)))
            m_icon = wxBitmap(image);
    }
    SetName(ToWx(index));
}

// The sub-tabs get no window here: their views stay null until CreateTabViews. The icon path is
// ignored, and m_url stays empty until a tab is shown.
void CGGChild::InitTabbed(const CString& index, const CString& label, const CString&, DWORD flags,
    const std::vector<CGGTabChildSettings>& tabs)
{
    m_index = index;
    m_label = label;
    m_flags = flags;
    for (const CGGTabChildSettings& settings : tabs) {
        CGGChildTab tab;
        tab.settings = settings;
        tab.caption = settings.label;
        m_tabs.push_back(std::move(tab));
    }
    SetName(ToWx(index));
}

// ---------------------------------------------------------------- creation

wxRect CGGChild::ContentRect() const
{
    const wxSize client = GetClientSize();
    const int top = HasCaption() ? kCaptionHeight : 0;
    return wxRect(1, top + 1, std::max(0, client.x - 2), std::max(0, client.y - top - 2));
}

CKLHtmlView* CGGChild::MakeBrowserView(DWORD flags, bool visible)
{
    auto* view = new CKLHtmlView(this, wxID_ANY, m_target.GetSafeHwnd());
    view->Show(visible);
    // The page stays silent unless the frame's debug switch is on; having no frame counts as off.
    view->SetSilent(m_frame == nullptr || !m_frame->DebugSwitch());
    view->SetOwner(m_target.GetSafeHwnd());
    view->EnableTitleCommands(0);
    if (flags & WidgetFlag::ResultCheck)
        view->EnableResultCallback(1);
    return view;
}

// Loads the address with GET, or with POST when the flag asks for it. For POST, "page?a=1?b=2"
// sends the body "a=1" to "page" and drops "?b=2"; an address without "?" is posted with an empty
// body.
void CGGChild::NavigateView(CKLHtmlView* view, DWORD flags, const CString& url)
{
    if (view == nullptr)
        return;
    if (!(flags & WidgetFlag::Post)) {
        view->Navigate(url);
        return;
    }
    // The part after the first "?" (up to a further "?") is the body.
    const int question = url.Find(L'?');
    if (question < 0) {
        view->Navigate2Post(url, std::string(), kFormPostHeader);
        return;
    }
    CString body = url.Mid(question + 1);
    if (const int second = body.Find(L'?'); second >= 0)
        body = body.Left(second);
    view->Navigate2Post(url.Left(question), FormDataBytes(body), kFormPostHeader);
}

// Builds the content for the first matching type flag, so the order of the tests decides when
// several are set. Tabbed comes first because a tabbed widget also takes on the type flags of the
// sub-tab it shows. A type that needs the factory stays without content when there is none.
void CGGChild::CreateContent()
{
    IWidgetContentFactory* factory = CGadgetsFrame::GetContentFactory();
    const bool collapsed = (m_flags & WidgetFlag::Collapsed) != 0;
    if (m_flags & WidgetFlag::Tabbed) {
        CreateTabViews();
    } else if (m_flags & WidgetFlag::Browser) {
        if (m_flags & WidgetFlag::FareWizard)
            m_flags |= WidgetFlag::FareWizardAdds;
        else if (m_flags & WidgetFlag::InSideBar)
            m_flags |= WidgetFlag::SideBarBrowserAdds;
        auto* view = MakeBrowserView(m_flags, !collapsed);
        m_inner = view;
        if (!(m_flags & WidgetFlag::NotNavigated))
            Navigate();
    } else if (m_flags & WidgetFlag::WebMask) {
        m_flags |= WidgetFlag::MaskAdds;
        // The web mask always loads: "navigate" and "javacheck" do not apply to it.
        auto* view = MakeBrowserView(m_flags & ~WidgetFlag::ResultCheck, true);
        m_inner = view;
        // Cleared before the call, because Navigate returns at once while this flag is set.
        m_flags &= ~WidgetFlag::NotNavigated;
        Navigate();
    } else if (m_flags & WidgetFlag::Grid) {
        m_flags |= WidgetFlag::GridAdds;
        if (factory != nullptr)
            m_inner = factory->CreateGrid(this, m_index, m_frame != nullptr ? m_frame->GetOwnerBar() : nullptr);
    } else if (m_flags & WidgetFlag::TerminalMask) {
        m_flags |= WidgetFlag::MaskAdds;
        if (factory != nullptr)
            m_inner = factory->CreateTerminalMask(this, m_frame != nullptr ? m_frame->GetFrameTarget() : nullptr);
    }
    if (m_inner != nullptr) {
        m_inner->Show(!collapsed);
        // A widget stored folded shows its caption only; unfolding gives it its height back.
        if (collapsed && !(m_flags & WidgetFlag::InSideBar)) {
            // The height must be saved before the shrink, since ToggleCollapsed reads it when the
            // widget unfolds. A side bar widget keeps its size here.
            m_expandedHeight = GetSize().y;
            SetSize(GetSize().x, kCaptionHeight + 2);
        }
    }
    LayoutContent();
}

// Creates the view of each sub-tab and shows the first one unless the widget is folded. Pages
// marked NotNavigated are created without being loaded; SelectTab loads such a page when its tab
// is chosen.
void CGGChild::CreateTabViews()
{
    IWidgetContentFactory* factory = CGadgetsFrame::GetContentFactory();
    const bool collapsed = (m_flags & WidgetFlag::Collapsed) != 0;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        CGGChildTab& tab = m_tabs[i];
        const bool visible = i == 0 && !collapsed;
        if (tab.settings.flags & WidgetFlag::Browser) {
            CKLHtmlView* view = MakeBrowserView(tab.settings.flags, visible);
            tab.view = view;
            if (!(tab.settings.flags & WidgetFlag::NotNavigated))
                NavigateView(view, tab.settings.flags, tab.settings.url);
        } else if (factory != nullptr) {
            tab.view = factory->CreateVacancyList(this);
            if (tab.view != nullptr)
                tab.view->Show(visible);
        }
    }
    if (m_tabs.empty())
        return;
    m_selected = 0;
    // The widget takes over the first tab's address, view and flags, so code that reads m_flags or
    // m_inner need not know about tabs.
    m_url = m_tabs[0].settings.url;
    m_inner = m_tabs[0].view;
    m_flags |= m_tabs[0].settings.flags;
}

void CGGChild::LayoutContent()
{
    // Folded content keeps its old size; ToggleCollapsed calls this again once the flag is
    // cleared.
    if (m_inner == nullptr || (m_flags & WidgetFlag::Collapsed))
        return;
    m_inner->SetSize(ContentRect());
}

CKLHtmlView* CGGChild::GetHtmlView() const
{
    // Null for a grid, list or mask, and also while there is no content, so callers test the
    // result instead of the type flags.
    return dynamic_cast<CKLHtmlView*>(m_inner);
}

// ---------------------------------------------------------------- look-up and sub-tabs

bool CGGChild::MatchesIndex(const CString& name, DWORD typeMask, bool selectSubTab)
{
    if (!(m_flags & WidgetFlag::Tabbed))
        return m_index == name && (m_flags & typeMask) != 0;
    if (m_index == name)
        return true;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].settings.index == name && (m_tabs[i].settings.flags & typeMask) != 0) {
            if (selectSubTab && static_cast<int>(i) != m_selected)
                SelectTab(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// Switches the shared state from the tab on show to another one; -1 leaves no tab selected, and a
// position past the end changes nothing. The order matters: the old tab's address and flags are
// saved before m_url and m_flags are overwritten, and the new position and view are set before
// NavigateUrl uses them.
void CGGChild::SelectTab(int position)
{
    if (!(m_flags & WidgetFlag::Tabbed) || position >= static_cast<int>(m_tabs.size()))
        return;
    position = std::max(position, -1);
    if (m_inner != nullptr)
        m_inner->Hide();
    m_inner = nullptr;
    // A page's address and flags may have changed since its tab was selected, so they go back into
    // its settings. Other content types have nothing to save.
    if (m_selected >= 0 && m_selected < static_cast<int>(m_tabs.size()) && (m_flags & WidgetFlag::Browser)) {
        CGGTabChildSettings& left = m_tabs[static_cast<std::size_t>(m_selected)].settings;
        left.flags = (left.flags & ~WidgetFlag::SubTabBits) | (m_flags & WidgetFlag::SubTabBits);
        left.url = m_url;
    }
    m_url.Empty();
    // What lies outside LayoutBits belongs to the tab being left and would otherwise mix with the
    // flags of the next one.
    m_flags &= WidgetFlag::LayoutBits;
    m_selected = position;
    if (position >= 0) {
        CGGChildTab& tab = m_tabs[static_cast<std::size_t>(position)];
        m_flags |= tab.settings.flags;
        m_inner = tab.view;
        if (tab.settings.flags & WidgetFlag::Browser) {
            m_url = tab.settings.url;
            // First visit to a page whose loading was put off. NavigateUrl clears the mark in the
            // tab's settings too, so a later visit shows the page without loading it again.
            if (tab.settings.flags & WidgetFlag::NotNavigated)
                NavigateUrl();
        }
        if (m_inner != nullptr && !(m_flags & WidgetFlag::Collapsed)) {
            const wxSize client = GetClientSize();
            m_inner->SetSize(
                1, kTabRowHeight + 1, std::max(0, client.x - 2), std::max(0, client.y - kTabRowHeight - 2));
            m_inner->Show();
            m_inner->Raise();
        }
    }
    Refresh();
}

// Selects the first tab of that name that is not already on show; an unknown name changes nothing.
void CGGChild::SelectTabByIndex(const CString& index)
{
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (static_cast<int>(i) != m_selected && m_tabs[i].settings.index == index) {
            SelectTab(static_cast<int>(i));
            return;
        }
    }
}

// Removes a sub-tab and destroys its view. With tabs 0, 1 and 2, closing the selected tab 1 first
// selects 2; after the erase m_selected drops to 1, which is the same tab. Closing the sole tab
// selects -1.
void CGGChild::CloseTab(int position)
{
    if (position < 0 || position >= static_cast<int>(m_tabs.size()))
        return;
    // The neighbour is selected before the view is destroyed, otherwise m_inner would point to a
    // deleted window.
    if (position == m_selected) {
        const int last = static_cast<int>(m_tabs.size()) - 1;
        SelectTab(position == last ? position - 1 : position + 1);
    }
    if (wxWindow* view = m_tabs[static_cast<std::size_t>(position)].view)
        view->Destroy();
    m_tabs.erase(m_tabs.begin() + position);
    if (m_selected > position)
        --m_selected;
    // The inclusive-services page went with its sub-tab: the next offer makes a new one.
    if (position == m_inclusiveTab) {
        m_inclusiveTab = -1;
        m_inclusiveView = nullptr;
        m_pendingInclusive.Empty();
    } else if (m_inclusiveTab > position) {
        // A tab before the inclusive-services tab has gone, so the remembered position moves down
        // with it.
        --m_inclusiveTab;
    }
    Refresh();
}

void CGGChild::CloseTabByIndex(const CString& index)
{
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].settings.index == index) {
            CloseTab(static_cast<int>(i));
            // The loop must end here, because CloseTab has changed the vector it runs over.
            return;
        }
    }
}

// ---------------------------------------------------------------- inclusive services

void CGGChild::ShowInclusiveServicesTab(const CString* data, HWND owner)
{
    if (!(m_flags & WidgetFlag::Tabbed))
        return;
    if (data == nullptr) {
        RemoveInclusiveServicesTab();
        return;
    }
    if (m_inclusiveView == nullptr)
        CreateInclusiveServicesView(owner);
    m_pendingInclusive = *data;
    HandInclusiveServices();
    if (m_inclusiveTab < 0) {
        CGGChildTab tab;
        tab.settings = m_inclusiveSettings;
        tab.caption = m_inclusiveSettings.label;
        tab.view = m_inclusiveView;
        // Normally the end of the row: with 3 tabs the new one gets position 3. From 99 tabs on it
        // is inserted at 99, and the tabs behind it move up.
        m_inclusiveTab = std::min(static_cast<int>(m_tabs.size()), kLastTabPosition);
        m_tabs.insert(m_tabs.begin() + m_inclusiveTab, std::move(tab));
        // Keeps m_selected on the same tab when the insertion pushed that tab one place to the
        // right.
        if (m_selected >= m_inclusiveTab)
            ++m_selected;
        RefreshRect(wxRect(0, 0, GetClientSize().x, kTabRowHeight + 1), false);
    }
    SelectTab(m_inclusiveTab);
}

// Creates the page hidden and outside the tab row; ShowInclusiveServicesTab adds the tab. The
// settings stay in a member of their own, so a tab that was removed can be added again with the
// same page.
void CGGChild::CreateInclusiveServicesView(HWND owner)
{
    m_inclusiveSettings = CGGTabChildSettings();
    m_inclusiveSettings.index = kInclusiveServicesIndex;
    LoadAppString(m_inclusiveSettings.label, IDS_INFO_TAB_USP);
    CUrlDirectory::Instance().GetUrl(URLID_USP_TAB, m_inclusiveSettings.url, m_context.Agent().m_session.GetCountry(),
        m_context.Program().m_strLanguage);
    m_inclusiveSettings.flags = WidgetFlag::Browser | WidgetFlag::ResultCheck;
    m_inclusiveSettings.owner = owner;
    m_inclusiveSettings.callbackId = kInclusiveServicesCommandId;
    // Its page talks to the owner alone: without one its commands go nowhere, not to this widget.
    m_inclusiveView = new CKLHtmlView(this, wxID_ANY, nullptr);
    m_inclusiveView->Hide();
    m_inclusiveView->SetSilent(m_frame == nullptr || !m_frame->DebugSwitch());
    m_inclusiveView->SetOwner(owner);
    m_inclusiveView->EnableResultCallback(kInclusiveServicesCommandId);
    m_inclusiveView->EnableTitleCommands(kInclusiveServicesCommandId);
    // The page takes the data once it has loaded: an offer chosen while it loads is not lost.
    m_inclusiveView->SetDocumentCompleteHandler([this] { HandInclusiveServices(); });
    m_inclusiveView->Navigate(m_inclusiveSettings.url);
}

// Called both when an offer arrives and when the page has loaded, whichever comes when the page is
// ready. A failed call keeps the text for the next attempt; a successful one clears it, so the
// same offer is not handed over twice.
void CGGChild::HandInclusiveServices()
{
    if (m_inclusiveView == nullptr || m_pendingInclusive.IsEmpty())
        return;
    if (m_inclusiveView->CallJSVoidFunction(kInclusiveServicesTransfer, m_pendingInclusive))
        m_pendingInclusive.Empty();
}

void CGGChild::RemoveInclusiveServicesTab()
{
    // Cleared even when no tab is there, so a page that finishes loading later does not receive an
    // offer already withdrawn.
    m_pendingInclusive.Empty();
    if (m_inclusiveTab < 0 || m_inclusiveTab >= static_cast<int>(m_tabs.size()))
        return;
    const int position = m_inclusiveTab;
    if (position == m_selected) {
        const int last = static_cast<int>(m_tabs.size()) - 1;
        // As in CloseTab, the selection moves away while the positions still hold; removing the
        // last remaining tab gives -1.
        SelectTab(position == last ? position - 1 : position + 1);
    }
    // The page stays for the next offer.
    m_inclusiveView->Hide();
    m_tabs.erase(m_tabs.begin() + position);
    if (m_selected > position)
        --m_selected;
    m_inclusiveTab = -1;
    Refresh();
}

// ---------------------------------------------------------------- navigation

void CGGChild::Navigate()
{
    if (m_flags & WidgetFlag::NotNavigated)
        return;
    NavigateView(GetHtmlView(), m_flags, m_url);
}

void CGGChild::NavigateUrl()
{
    CKLHtmlView* view = GetHtmlView();
    if (view == nullptr)
        return;
    if (m_flags & WidgetFlag::NotNavigated) {
        // The placeholders are filled in at the first load rather than at creation, so they take
        // the values the frame has at that moment.
        if (m_frame != nullptr)
            m_frame->ReplaceUrlPlaceholders(m_url);
        m_flags &= ~WidgetFlag::NotNavigated;
        if (m_selected >= 0 && m_selected < static_cast<int>(m_tabs.size())) {
            // The finished address and the cleared mark also go into the tab's settings, which
            // SelectTab reads the next time.
            m_tabs[static_cast<std::size_t>(m_selected)].settings.url = m_url;
            m_tabs[static_cast<std::size_t>(m_selected)].settings.flags &= ~WidgetFlag::NotNavigated;
        }
    }
    view->Navigate(m_url);
}

// Changes the stored address without loading anything; a page already loaded shows the new id
// after the next navigation to m_url.
void CGGChild::SetCustomerTabId(int tabId)
{
    if (m_flags & WidgetFlag::BrowserTypes)
        m_url = WithCustomerTabId(m_url, tabId);
}

// ---------------------------------------------------------------- caption buttons

wxRect CGGChild::CloseButtonRect() const
{
    const int cx = GetClientSize().x;
    const int x = (m_flags & WidgetFlag::NoClose) ? cx - 8 : cx - 21;
    return wxRect(x, 8, kButtonSize, kButtonSize);
}

// Lies 15 to the left of the close position: at 264 in a window 300 wide, or at 277 when there is
// no close button.
wxRect CGGChild::CollapseButtonRect() const
{
    return wxRect(CloseButtonRect().x - 15, 8, kButtonSize, kButtonSize);
}

void CGGChild::Close()
{
    if (!HasCaption() || (m_flags & WidgetFlag::NoClose))
        return;
    // Closing lasts for this session only (the blue strip's "add view" brings it back), so it is
    // not stored.
    Hide();
    m_flags |= WidgetFlag::Hidden;
    // The frame has to close the gap, so it is called after the widget is hidden and flagged.
    if (m_frame != nullptr)
        m_frame->RelayoutWidget(this);
}

void CGGChild::ShowAgain()
{
    if (!CanShowAgain())
        return;
    m_flags &= ~WidgetFlag::Hidden;
    Show();
    if (m_frame != nullptr)
        m_frame->RelayoutWidget(this);
}

// Folds the widget to its caption or unfolds it, then stores the flags and has the frame arrange
// its widgets again. Without content the flag alone changes.
void CGGChild::ToggleCollapsed()
{
    if (!HasCaption())
        return;
    if (m_inner != nullptr) {
        const wxSize size = GetSize();
        if (m_flags & WidgetFlag::Collapsed) {
            m_flags &= ~WidgetFlag::Collapsed;
            // The saved height may be missing or too small, so the widget grows by at least four
            // caption heights. The flag is already cleared at this point, since LayoutContent does
            // nothing while it is set.
            SetSize(size.x, std::max(m_expandedHeight, size.y + kCaptionHeight * 4));
            m_inner->Show();
            LayoutContent();
        } else {
            m_expandedHeight = size.y;
            m_inner->Hide();
            // Set before the resize so that OnSize leaves the hidden content at its old size.
            m_flags |= WidgetFlag::Collapsed;
            SetSize(size.x, kCaptionHeight + 2);
        }
    } else {
        m_flags ^= WidgetFlag::Collapsed;
    }
    if (IsSideBarPage() && m_frame != nullptr)
        m_frame->SetSideBarCollapsed((m_flags & WidgetFlag::Collapsed) != 0, this);
    StoreState();
    if (m_frame != nullptr)
        m_frame->RelayoutWidget(this);
    Refresh();
}

// Loads the content afresh. A page whose loading was put off gets its first load, a view without
// an address starts from m_url, and another page reloads where it is. Other content is refreshed
// by pressing its own button.
void CGGChild::Reload()
{
    if (CKLHtmlView* view = GetHtmlView()) {
        if (m_flags & WidgetFlag::NotNavigated)
            NavigateUrl();
        else if (view->GetUrl().IsEmpty())
            Navigate();
        else
            view->Reload();
        return;
    }
    // A grid's own refresh button, while the grid offers it.
    if (m_inner == nullptr)
        return;
    wxWindow* refresh = m_inner->FindWindow(kCommandRefresh);
    if (refresh == nullptr || !refresh->IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, kCommandRefresh);
    click.SetEventObject(refresh);
    // The event is queued as a copy, so the grid handles the click after this method has returned.
    m_inner->GetEventHandler()->AddPendingEvent(click);
}

// Writes the whole flag word, not just the folded bit, into a section made from user, frame type
// and widget index. Without a frame or an open profile nothing is stored.
void CGGChild::StoreState()
{
    if (m_frame == nullptr || !CProfile::IsOpen())
        return;
    const CString section = CWidgetsDocument::StateSection(m_frame->UserName(), m_frame->GetFrameType(), m_index);
    CProfile::Instance().WriteInt(section, L"GGCBit", static_cast<int>(m_flags));
}

// ---------------------------------------------------------------- page commands

LRESULT CGGChild::OnMessage(UINT message, WPARAM, LPARAM lParam)
{
    // lParam carries the address of the sender's string, which is read during the call and not
    // kept.
    if (message == UM_TITLECOMMAND && lParam != 0)
        OnPageCommand(*reinterpret_cast<const CString*>(lParam));
    return 0;
}

// Decides by widget name what a page may ask for. Commands of the news view go to the owner bar,
// those of the notepad widgets are partly handled here, and the rest are logged and dropped.
// Without an owner bar every command is ignored.
void CGGChild::OnPageCommand(const CString& text)
{
    const HWND ownerBar = m_frame != nullptr ? m_frame->GetOwnerBarTarget() : nullptr;
    if (ownerBar == nullptr)
        return;
    // The message passes a pointer to this copy, so the receiver does not touch the caller's
    // string. SendMessage returns after the message is handled, so a local is enough.
    CString command = text;
    if (m_index == L"NewsView") {
        SendMessage(ownerBar, UM_TITLECOMMAND, 4, reinterpret_cast<LPARAM>(&command));
        return;
    }
    const bool notepad = m_index == L"MZettel" || m_index == L"KDaten" ||
        (m_index == L"TabbedView" && m_selected >= 0 &&
            m_tabs[static_cast<std::size_t>(m_selected)].settings.index == L"MZettel");
    if (!notepad) {
        // The log gets the word before the first "#", not the arguments behind it.
        WriteApplicationLog(L"Widget '" + m_index + L"': Seitenbefehl verworfen: '" + CommandWord(text) + L"'");
        return;
    }
    const CString word = CommandWord(text);
    if (word == L"KLGM_MERZETTEL_YREPOS") {
        if (m_inner == nullptr)
            return;
        // The number after the "#" is the height the page needs. With "KLGM_MERZETTEL_YREPOS#250"
        // and a view 180 high the widget grows by 70. A smaller number, or text that is no number
        // and so reads as 0, changes nothing: the widget grows but does not shrink.
        const int wanted = static_cast<int>(std::wcstol(text.Mid(word.GetLength() + 1).GetString(), nullptr, 10));
        const int shown = m_inner->GetSize().y;
        if (shown < wanted) {
            const wxSize size = GetSize();
            SetSize(size.x, size.y + wanted - shown);
            Show(!(m_flags & WidgetFlag::Hidden));
            if (m_frame != nullptr)
                m_frame->RelayoutWidget(this);
        }
    } else if (word == L"KLVM_NEWSVIEW_HV_ACTIVE") {
        SelectTabByIndex(L"NewsView");
    } else {
        // Other notepad commands go on to the owner bar unchanged, with -1 where the news view
        // passes 4.
        SendMessage(ownerBar, UM_TITLECOMMAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&command));
    }
}

// ---------------------------------------------------------------- painting

void CGGChild::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(*wxWHITE));
    dc.Clear();
    if (HasCaption())
        PaintCaption(dc);
    dc.SetPen(wxPen(kFrameLine));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The frame line comes after the caption so that the strip's fill does not cover it.
    dc.DrawRectangle(0, 0, client.x, client.y);
    if (m_inner != nullptr && m_inner->IsShown())
        m_inner->Refresh(false);
}

void CGGChild::PaintCaption(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const bool collapsed = (m_flags & WidgetFlag::Collapsed) != 0;
    // Folded or empty, the strip fills the whole widget; otherwise it ends just below the caption.
    const int stripHeight = collapsed || m_inner == nullptr ? client.y : std::min(client.y, kCaptionHeight + 1);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kStripFill));
    dc.DrawRectangle(0, 0, client.x, stripHeight);
    int textX = 13;
    if (m_icon.IsOk()) {
        dc.DrawBitmap(m_icon, 10, std::max(0, (kCaptionHeight - m_icon.GetHeight()) / 2), true);
        textX = m_icon.GetWidth() + 19;
    }
    dc.SetFont(CaptionFont());
    if ((m_flags & WidgetFlag::Tabbed) && !m_tabs.empty()) {
        PaintTabRow(dc);
    } else {
        dc.SetTextForeground(kCaptionText);
        // A folded side bar is a narrow upright strip, so its label runs from the bottom up.
        if (collapsed && (m_flags & WidgetFlag::InSideBar))
            dc.DrawRotatedText(ToWx(m_label), 7, client.y - 10, 90);
        else
            dc.DrawText(ToWx(m_label), textX, 7);
    }
    // The dotted focus frame ends short of the fold button: at 300 wide it runs from 3 to about
    // 259, and the button starts at 264. The upright strip gets none, as the frame is laid out for
    // a horizontal caption.
    if (HasFocus() && !(collapsed && (m_flags & WidgetFlag::InSideBar))) {
        dc.SetPen(wxPen(kCaptionText, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(3, 3, std::max(0, CollapseButtonRect().x - 8), kCaptionHeight - 6);
    }
    PaintButtons(dc);
}

// Measures the tabs and draws them. The rectangles stored here are also what TabAt tests, so a new
// tab can be hit only after it has been painted once. PaintCaption must have set the font before,
// because the widths depend on it.
void CGGChild::PaintTabRow(wxDC& dc)
{
    const wxSize client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, client.x, kTabRowHeight);
    int x = 1;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        CGGChildTab& tab = m_tabs[i];
        // A caption 50 wide gives a tab of 70, one 10 wide gets the minimum of 40. The first tab
        // starts at 1, so behind a tab of 70 the next starts at 71.
        const int width = std::max(40, dc.GetTextExtent(ToWx(tab.caption)).x + 20);
        tab.rect = wxRect(x, 1, width, kTabRowHeight - 1);
        x += width;
    }
    // Drawn from the right so that each slanted edge lies over the tab after it.
    for (std::size_t n = m_tabs.size(); n-- > 0;) {
        const CGGChildTab& tab = m_tabs[n];
        const bool selected = static_cast<int>(n) == m_selected;
        wxColour upper = selected ? *wxWHITE : wxColour(243, 243, 243);
        wxColour lower = selected ? wxColour(181, 191, 209) : wxColour(203, 203, 203);
        if (!selected && (tab.settings.flags & WidgetFlag::HighlightInactive)) {
            upper = wxColour(255, 228, 201);
            lower = wxColour(255, 186, 117);
        }
        // The tab under the mouse shows its colours upside down.
        if (static_cast<int>(n) == m_hovered)
            std::swap(upper, lower);
        const wxRect& r = tab.rect;
        // An outline open at the bottom. A tab at 1 with width 70 has its upper right corner at 70
        // and its foot at 83, over the next tab, which starts at 71.
        const wxPoint outline[] = {{r.x, r.GetBottom() + 1}, {r.x, r.y + 3}, {r.x + 3, r.y}, {r.GetRight(), r.y},
            {r.GetRight() + kTabSlant, r.GetBottom() + 1}};
        dc.GradientFillLinear(
            wxRect(r.x + 1, r.y + 1, r.width + kTabSlant / 2, selected ? 26 : 25), upper, lower, wxSOUTH);
        dc.SetPen(wxPen(kFrameLine));
        dc.DrawLines(5, outline);
        dc.SetTextForeground(selected ? kCaptionText : kInactiveTabText);
        const wxSize text = dc.GetTextExtent(ToWx(tab.caption));
        dc.DrawText(ToWx(tab.caption), r.x + (r.width - text.x) / 2, r.y + (r.height - text.y) / 2);
    }
    dc.SetPen(wxPen(kFrameLine));
    dc.DrawLine(0, kTabRowHeight, client.x, kTabRowHeight);
}

// Runs after the caption or the tab row so that the buttons lie on top of them.
void CGGChild::PaintButtons(wxDC& dc)
{
    dc.SetPen(wxPen(kButtonPen));
    dc.SetBrush(*wxWHITE_BRUSH);
    if (!(m_flags & WidgetFlag::NoClose)) {
        const wxRect r = CloseButtonRect();
        dc.DrawRectangle(r);
        dc.DrawRectangle(r.x + 3, r.y + 5, 6, 2);
        for (const wxPoint& corner : {wxPoint(r.x + 2, r.y + 2), wxPoint(r.x + 8, r.y + 2), wxPoint(r.x + 2, r.y + 8),
                 wxPoint(r.x + 8, r.y + 8)})
            dc.DrawLine(corner, corner + wxPoint(2, 2));
    }
    const wxRect r = CollapseButtonRect();
    dc.DrawRectangle(r);
    dc.DrawRectangle(r.x + 3, r.y + 5, 6, 2);
    // The upright bar turns the minus into a plus while the widget is folded.
    if (m_flags & WidgetFlag::Collapsed)
        dc.DrawRectangle(r.x + 5, r.y + 3, 2, 6);
}

// ---------------------------------------------------------------- size, mouse, keys

void CGGChild::OnSize(wxSizeEvent& event)
{
    LayoutContent();
    // LayoutContent has placed the view below a normal caption; a tabbed widget needs it below the
    // tab row, so it is placed again.
    if ((m_flags & WidgetFlag::Tabbed) && m_inner != nullptr && !(m_flags & WidgetFlag::Collapsed)) {
        const wxSize client = GetClientSize();
        m_inner->SetSize(1, kTabRowHeight + 1, std::max(0, client.x - 2), std::max(0, client.y - kTabRowHeight - 2));
    }
    Refresh();
    event.Skip();
}

// Returns the tab at the point or -1. The test uses the upright rectangles, so the slanted foot of
// a tab counts as part of the next one.
int CGGChild::TabAt(const wxPoint& point) const
{
    if (point.y >= kTabRowHeight + 1)
        return -1;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].rect.Contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

void CGGChild::OnLeftUp(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    if ((m_flags & WidgetFlag::Tabbed) && !m_tabs.empty()) {
        const int tab = TabAt(point);
        // Tabs are tested before the buttons. A click on the tab already selected falls through to
        // the button test.
        if (tab >= 0 && tab != m_selected) {
            SelectTab(tab);
            return;
        }
    }
    if (!HasCaption() || point.y < 8 || point.y > 20)
        return;
    if (!(m_flags & WidgetFlag::NoClose) && CloseButtonRect().Contains(point))
        Close();
    else if (CollapseButtonRect().Contains(point))
        ToggleCollapsed();
}

void CGGChild::OnMouseMove(wxMouseEvent& event)
{
    int hovered = (m_flags & WidgetFlag::Tabbed) ? TabAt(event.GetPosition()) : -1;
    // The selected tab gets no hover effect.
    if (hovered == m_selected)
        hovered = -1;
    // Repaints when the tab under the mouse changes, not at each movement.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        RefreshRect(wxRect(0, 0, GetClientSize().x, kTabRowHeight + 1), false);
    }
    event.Skip();
}

void CGGChild::OnMouseLeave(wxMouseEvent& event)
{
    if (m_hovered != -1) {
        m_hovered = -1;
        RefreshRect(wxRect(0, 0, GetClientSize().x, kTabRowHeight + 1), false);
    }
    event.Skip();
}

// Keys handled here are not passed on; the others are skipped to the default handling, as are the
// arrows in a widget without tabs.
void CGGChild::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        ToggleCollapsed();
        return;
    case WXK_DELETE:
        Close();
        return;
    case WXK_F5:
        Reload();
        return;
    case WXK_LEFT:
    case WXK_RIGHT:
        if ((m_flags & WidgetFlag::Tabbed) && !m_tabs.empty()) {
            const int count = static_cast<int>(m_tabs.size());
            // Left adds count - 1 instead of subtracting 1, which keeps the remainder from going
            // negative: with 3 tabs, Left from 0 gives 2 and Right from 2 gives 0. With nothing
            // selected the count starts from tab 0.
            const int step = event.GetKeyCode() == WXK_LEFT ? count - 1 : 1;
            SelectTab((std::max(m_selected, 0) + step) % count);
            return;
        }
        break;
    default:
        break;
    }
    event.Skip();
}

void CGGChild::OnFocusChange(wxFocusEvent& event)
{
    // The dotted focus frame lies in the caption, so repainting that strip is enough.
    RefreshRect(wxRect(0, 0, GetClientSize().x, kCaptionHeight + 1), false);
    event.Skip();
}
