/*
 * Fills the main frame's workspaces with web content, booking masks and the flight booking form. A
 * new tab takes one path: the strip gets the tab, the current index moves to it, OnCreateClient
 * adds a blank record while the AddingWorkspace switch is set, and then the record's window, flags
 * and address are filled in. An index remembered from before an insertion may be one too low
 * afterwards, and a reference into the records has to be taken after it. The methods share those
 * records, the current index and the bars through Tabs() and Bars().
 */
#include "application/ui/FrameWebContent.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include <utility>

#include "application/OfferViewApp.h"
#include "application/ShellContext.h"
#include "application/PostLoginPlan.h"
#include "application/WebContentPlan.h"
#include "application/WorkspaceFlags.h"
#include "application/ui/FrameSupport.h"
#include "application/ui/SheetSettings.h"
#include "common/ShellExecute.h"
#include "application/ApplicationStringIds.h"
#include "offers/OffersStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "export/ui/MaskeView.h"
#include "export/ui/MyFrame.h"
#include "export/ui/ShowCustomerDataDlg.h"
#include "grids/ui/GridView.h"
#include "net/PushOptionsToSession.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarBlau.h"
#include "shell/ui/BookingViewPlaceholder.h"
#include "shell/ui/DlgGetMapName.h"
#include "shell/ui/GGChild.h"
#include "shell/ui/GadgetsFrame.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabDlgBar.h"

using namespace WorkspaceFlags;
using namespace FrameSupport;

namespace {

// Switch word 0: the ServiceCenter holds offers.
constexpr DWORD kServiceCenterHasOffers = 0x20000;
// Switch word 1: markets without a booking mask (France, Great Britain).
constexpr DWORD kNoBookingMask = Switch1::MarketFranceOrUk;
// The web booking-mask tab, found by its label.
constexpr const wchar_t* kBookingMaskLabel = L"Buchungsmaske";
// The second window of a workspace (rental car, web tab). Windows numbered it 0xE901.
constexpr int kSecondPaneId = wxID_ANY;
// The command id the workspace web views report their title commands and results with.
constexpr int kWorkspaceViewCommand = 3;

// Reads the login's values afresh on each call, so an address built from them follows the session
// of that moment. Without an application the record comes back as constructed.
SInfoPageSession InfoPageSession(const CString& infoPagesUrl)
{
    const COfferViewApp* app = AfxGetApp();
    SInfoPageSession session;
    if (app == nullptr)
        return session;
    session.infoPagesUrl = infoPagesUrl;
    session.version = app->Program().m_strVersion;
    session.sessionId = app->Agent().SessionId();
    session.kid = app->Agent().m_session.GetKid();
    session.agentParam = app->Agent().m_session.GetAgentParam(true);
    session.agencyIdParams = app->Agent().m_session.GetAgencyIdParams();
    return session;
}

}  // namespace

CFrameWebContent::CFrameWebContent(IFrameWindow& frame)
    : CFramePart(frame)
{ }

// Puts the given web tabs at the front of the strip, at positions 0, 1, 2 and so on, and then
// returns to the tab that was current before. The number of fixed tabs is set to the size of the
// list, not added to an earlier count.
void CFrameWebContent::CreateStaticWebTabs(const std::vector<WEBTAB>& tabs)
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr || tabs.empty())
        return;
    // While this switch is set, OnCreateClient makes a blank workspace. It has to be cleared again
    // before normal workspaces are made.
    SetSwitchBits(Switch0::AddingWorkspace, true);
    const int remembered = Tabs().GetCurrentIndex();
    Tabs().SaveSplitterPositions();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const SStaticWebTab tab = PrepareStaticWebTab(*app, tabs[i]);
        const int index = Bars().GetTabStrip()->AddTab(tab.title, static_cast<int>(i), false);
        LogTab(L"Kundentab neu", Tabs().TabLabel(index));
        // OnCreateClient puts the new record at the current index, so the index must name the new
        // tab first; otherwise records and tabs would no longer match.
        Tabs().SetCurrentIndex(index);
        Tabs().OnCreateClient();
        // Taken only after OnCreateClient, because a new record can make the vector reallocate and
        // leave older references dangling.
        SPLITTER& workspace = Tabs().WorkspaceRecords()[static_cast<std::size_t>(index)];
        workspace.nFlags = tab.flags;
        workspace.strUrl = tab.url;
        workspace.strPostData = tab.formData;
        workspace.pWebView = CreateWebView(tab);
        workspace.bNavigated = 1;
    }
    SetSwitchBits(Switch0::AddingWorkspace, false);
    Tabs().SetFixedTabs(static_cast<int>(tabs.size()));
    Bars().GetTabStrip()->SetFixedTabs(Tabs().GetFixedTabs());
    // The new tabs stand in front of the remembered one and shift it by their number: with 2 web
    // tabs, a remembered index of 0 becomes 2.
    Tabs().SetCurrentIndex(remembered + Tabs().GetFixedTabs());
    Bars().GetTabStrip()->SelectTab(Tabs().GetCurrentIndex(), true);
    Tabs().RaiseWindow(Tabs().WorkspaceRecords()[Tabs().GetCurrentIndex()],
        CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(Tabs().WorkspaceRecords()[Tabs().GetCurrentIndex()])));
    m_frame.RecalcLayout();
    Tabs().LogSelectedTab();
}

// Makes the view hidden and sets its owner, callbacks and title commands before the first
// navigation, so that they are in place when the page loads. Only a tab with resultCallback gets
// the window.external dispatch, and only an own page may send title commands.
CKLHtmlView* CFrameWebContent::CreateWebView(const SStaticWebTab& tab)
{
    auto* view = new CKLHtmlView(m_frame.ClientArea(), kFirstPaneId);
    view->Hide();
    m_frame.ClientSizer()->Add(view, 1, wxEXPAND);
    // The page's commands go to the search bar, whose dispatcher carries them out; its
    // window.external calls come to the frame.
    view->SetOwner(PageCommandTarget());
    view->SetSilent(true);
    if (tab.resultCallback) {
        view->EnableResultCallback(kWorkspaceViewCommand);
        view->SetExternalDispatch(m_frame.GetPageDispatch());
    }
    if (tab.own)
        view->EnableTitleCommands(kWorkspaceViewCommand);
    if (tab.formData.IsEmpty()) {
        view->Navigate(tab.url);
    } else {
        // The form data is held as wide text and goes out as UTF-8 bytes, with the header that
        // marks them as a form.
        view->Navigate2Post(
            tab.url, WideToUtf8(tab.formData.Std()), L"Content-Type: application/x-www-form-urlencoded\n");
    }
    return view;
}

// Port 777 selects the city-trip page, any other port the scheduled-flight page. The flag of the
// page is added to the workspace first, because the flags are handed on when the view is made.
void CFrameWebContent::ShowTravelTypePage(int port)
{
    // City trips and scheduled flights are web pages of the program's servers.
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    const COfferViewApp* app = AfxGetApp();
    if (workspace == nullptr || app == nullptr)
        return;
    const bool cityTrips = port == 777;
    const int endpoint = cityTrips ? URLID_CITY_IBE : URLID_FARE_WIZARD;
    const CString base = EndpointUrl(endpoint);
    if (base.IsEmpty()) {
        // A relative address would be taken against whatever the view showed before.
        CString line;
        line.Format(L"CMainFrame::ShowTravelTypePage: keine Adresse für Seite %d", endpoint);
        Log(line);
        return;
    }
    const CString& session = app->Agent().SessionId();
    const CString url = cityTrips
        ? CityTripPageUrl(base, app->Program().m_strVersion, app->Agent().m_session.GetAgentParam(true), session)
        : ScheduledFlightPageUrl(base, session);
    workspace->nFlags |= cityTrips ? CityTripPage : ScheduledFlightPage;
    // The page of the other travel type, or of an earlier session, goes.
    if (workspace->pWebView != nullptr)
        CreateWorkspaceWebView(FALSE, CString(), FALSE, CString(), 0, CString(), FALSE);
    // This comes after the old view was removed, since CreateWorkspaceWebView shows the splitter
    // again when it removes one.
    if (workspace->pSplitter != nullptr)
        workspace->pSplitter->Hide();
    // The workspace's own flags are passed back in because CreateWorkspaceWebView overwrites
    // nFlags with its argument; a bare page flag would lose the others.
    CreateWorkspaceWebView(TRUE, url, TRUE, CString(), workspace->nFlags, CString(), TRUE);
}

// The number of fixed tabs is also the index of the first customer workspace: with 2 fixed tabs at
// 0 and 1, it is record 2. Nothing happens when no such record exists. A workspace with widgets
// shows the news there, a classic one in the grid view of its splitter.
void CFrameWebContent::ShowNewsInFirstCustomerWorkspace()
{
    if (Tabs().GetFixedTabs() < 0 || Tabs().GetFixedTabs() >= static_cast<int>(Tabs().WorkspaceRecords().size()))
        return;
    const SPLITTER& first = Tabs().WorkspaceRecords()[Tabs().GetFixedTabs()];
    if ((first.nFlags & GridWidgets) && first.pGadgetsFrame != nullptr) {
        ShowNewsInWidgets(first);
        return;
    }
    if (first.pSplitter == nullptr)
        return;
    // An unsplit wxSplitterWindow keeps its single window as the first one, so the grid view is
    // looked for there when there is no second pane.
    wxWindow* right = first.pSplitter->IsSplit() ? first.pSplitter->GetWindow2() : first.pSplitter->GetWindow1();
    if (auto* view = dynamic_cast<CGridView*>(right)) {
        NavigateInfoPage(view, FALSE);
        view->CreateMarketPlaceView(654);
    }
}

void CFrameWebContent::ShowNewsInWidgets(const SPLITTER& workspace)
{
    // The news of the new session, and a notepad that names the customer tab it belongs to.
    if (auto* news = dynamic_cast<CKLHtmlView*>(workspace.pGadgetsFrame->FindHtmlWidget(L"NewsView", TRUE)))
        news->Navigate(NewsPageUrlForSession());
    if (CGGChild* notepad = workspace.pGadgetsFrame->FindChild(L"MZettel", CGadgetsFrame::MaskHtml)) {
        notepad->SetCustomerTabId(workspace.nTabId);
        notepad->NavigateUrl();
    }
    if (wxWindow* tabbed = workspace.pGadgetsFrame->FindTabWidget(L"MZettel", FALSE, CGadgetsFrame::MaskHtml))
        tabbed->Refresh();
}

// Without an application the value comes from default-constructed deployment settings, so callers
// need no check of their own.
CString CFrameWebContent::PageCredential()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->GetDeploymentSettings().pageCredential : SDeploymentSettings().pageCredential;
}

// Looks the address up by the agent's country and the program's language. The result is empty
// without an application, so a caller that navigates with it should test it, as ShowTravelTypePage
// and OpenWorkspaceTab do.
CString CFrameWebContent::EndpointUrl(int id) const
{
    CString url;
    if (const COfferViewApp* app = AfxGetApp())
        CUrlDirectory::Instance().GetUrl(id, url, app->Agent().m_session.GetCountry(), app->Program().m_strLanguage);
    return url;
}

// Picks the web mask or the terminal mask by the WebMaskMode switch. In markets without a booking
// mask it returns false and leaves the workspace alone; otherwise the result is that of the
// close-button update.
bool CFrameWebContent::ShowBookingMask(BOOL show)
{
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && (app->Switches().m_dwSwitches2 & kNoBookingMask))
        return false;
    if (SwitchWord() & Switch0::WebMaskMode)
        ShowWebBookingMask(show);
    else
        ShowTerminalMask(show);
    return Tabs().UpdateTabCloseButton(-1, TRUE);
}

// Keeps to one web booking-mask tab: nothing happens when the current workspace already is one,
// and an existing tab with the mask's label is selected whatever `show` says. Otherwise a tab is
// made right behind the current one, shown at once or left waiting.
void CFrameWebContent::ShowWebBookingMask(BOOL show)
{
    const SPLITTER* current = Tabs().GetCurrentWorkspace();
    if (current == nullptr || (current->nFlags & WebBookingMask))
        return;
    if (const int existing = Bars().GetTabStrip()->FindTab(kBookingMaskLabel); existing >= 0) {
        Tabs().SelectTab(existing);
        return;
    }
    const int previous = Tabs().GetCurrentIndex();
    Tabs().SaveSplitterPositions();
    const int index = Bars().GetTabStrip()->AddTab(kBookingMaskLabel, Tabs().GetCurrentIndex() + 1, show != FALSE);
    LogTab(L"Kundentab neu", Tabs().TabLabel(index));
    // Hidden before the new record is inserted, while `previous` still names the right workspace.
    if (show)
        Tabs().HideWorkspace(previous, TRUE);
    SetSwitchBits(Switch0::AddingWorkspace, true);
    Tabs().SetCurrentIndex(index);
    Tabs().OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);

    SPLITTER& workspace = Tabs().WorkspaceRecords()[static_cast<std::size_t>(index)];
    // The session's kid is kept with the workspace, which ties the mask to the login it was made
    // under.
    workspace.nKid = SessionKid();
    CString maskUrl = EndpointUrl(URLID_KLWEBTOMA);
    if (const COfferViewApp* app = AfxGetApp())
        app->BuildWebMaskUrl(maskUrl);
    auto* gadgets = new CGadgetsFrame(ApplicationShellContext());
    gadgets->SetWidgetsXml(BookingMaskWidgetsXml(maskUrl, NotepadWidgetUrl(EndpointUrl(URLID_PAGES_INFO))));
    // The strip's add-view command follows whether this frame holds widgets the agent closed.
    gadgets->SetOwnerBars(Bars().GetMainBar(), Bars().GetMainBar()->GetSafeHwnd(), [this](bool closedWidgets) {
        // The blue bar is asked for when the callback runs instead of being captured, because the
        // bars are made anew on a language switch.
        if (Bars().GetBlueBar() != nullptr)
            Bars().GetBlueBar()->EnableAddView(closedWidgets);
    });
    gadgets->SetFrameTarget(m_frame.GetSafeHwnd());
    gadgets->SetCustomerTabId(workspace.nTabId);
    gadgets->Create(m_frame.ClientArea(), kFirstPaneId, wxPoint(0, 0),
        wxSize(m_frame.ClientArea()->GetClientSize().x, 100), show != FALSE);
    m_frame.ClientSizer()->Add(gadgets, 1, wxEXPAND);
    workspace.pGadgetsFrame = gadgets;
    workspace.nFlags = WebBookingMaskTab;
    workspace.pDlgBar = Bars().GetMainBar();
    if (show) {
        Bars().SetCurrentBar(Bars().GetMainBar());
        Bars().GetBlueBar()->SetViewMode(0x20);
        Bars().GetBlueBar()->Show();
        m_frame.RecalcLayout();
        Tabs().LogSelectedTab();
    } else {
        // The new tab waits behind the current one, which moved up by one when it was behind it.
        Tabs().SetCurrentIndex(previous >= index ? previous + 1 : previous);
    }
}

// Bundles what a terminal mask needs from the program as callbacks. Login and gateway data are
// read when the mask asks, so a later login is seen without making a new mask. The status-text
// callbacks capture this object, which must therefore outlive the masks that hold them.
SMaskHost CFrameWebContent::MaskHost()
{
    SMaskHost host;
    host.login = [] {
        SMaskLogin login;
        if (const COfferViewApp* app = AfxGetApp()) {
            const SAgentSession& agent = app->Agent();
            login.agency = agent.m_strAgencyName;
            login.subAgency = agent.m_strSubAgencyName;
            login.customerName = agent.m_strCustomerName;
            login.terminal = agent.m_strTerminal;
            login.sessionId = agent.SessionId();
            login.country = agent.m_strCountry;
            login.version = app->Program().m_strVersion;
            login.kid = agent.m_session.GetKid();
        }
        return login;
    };
    host.gateway = [] {
        SMaskGateway gateway;
        if (const COfferViewApp* app = AfxGetApp()) {
            const SDeploymentSettings& settings = app->GetDeploymentSettings();
            // The fields are filled by position, so the order path, user, password has to match
            // the declaration of SMaskGateway.
            gateway = SMaskGateway{settings.maskGatewayPath, settings.maskGatewayUser, settings.maskGatewayPassword};
        }
        return gateway;
    };
    host.statusText = [this](int pane) {
        wxStatusBar* bar = m_frame.Window().GetStatusBar();
        return bar != nullptr ? FromWx(bar->GetStatusText(pane)) : CString();
    };
    host.setStatusText = [this](int pane, const CString& text) {
        if (m_frame.Window().GetStatusBar() != nullptr)
            m_frame.SetStatusText(ToWx(text), pane);
    };
    host.showConnectionError = [](DWORD error) {
        if (const COfferViewApp* app = AfxGetApp())
            app->ShowConnectionError(error);
    };
    // What the mask cannot use of the gateway's answer, or a failed request, in the program's
    // message box: a status-bar line would go unseen while the mask stays as it was.
    host.showProblem = [](const CString& text) {
        constexpr UINT kExclamationIcon = 0x30;
        if (const COfferViewApp* app = AfxGetApp(); app != nullptr && app->Shell() != nullptr)
            app->Shell()->ShowMessage(text, kExclamationIcon);
    };
    return host;
}

// Opens or closes the terminal mask inside the current workspace. A non-null pMaskView means that
// it is open, so a repeated call with the same `show` returns without touching the layout.
void CFrameWebContent::ShowTerminalMask(BOOL show)
{
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace == nullptr)
        return;
    if (show) {
        if (workspace->pMaskView != nullptr)
            return;
        auto* mask = new CMaskeView(m_frame.ClientArea(), kFirstPaneId, m_frame.GetSafeHwnd(), MaskHost());
        m_frame.ClientSizer()->Add(mask, 1, wxEXPAND);
        // The mask takes over the travel type from the search bar, which is hidden a few steps
        // later.
        mask->SetTravelTypeText(Bars().GetCurrentBar()->GetPortText());
        workspace->pMaskView = mask;
        if (workspace->pWebView != nullptr)
            workspace->pWebView->Hide();
        if (workspace->pSplitter != nullptr)
            workspace->pSplitter->Hide();
        Bars().GetCurrentBar()->Hide();
        // The overlay is destroyed for good; closing the mask does not bring it back as it does
        // the splitter.
        if (workspace->pOverlayView != nullptr) {
            m_frame.ClientSizer()->Detach(workspace->pOverlayView);
            workspace->pOverlayView->Destroy();
            workspace->pOverlayView = nullptr;
        }
        mask->Show();
        mask->SetFocus();
    } else {
        if (workspace->pMaskView == nullptr)
            return;
        // The mask leaves the sizer before it is destroyed, and the pointer is cleared because the
        // next call judges by it whether a mask is open.
        m_frame.ClientSizer()->Detach(workspace->pMaskView);
        workspace->pMaskView->Destroy();
        workspace->pMaskView = nullptr;
        // Only a workspace with the CityTrip flag gets its web view back; for others the view
        // stays hidden and the splitter returns.
        if (workspace->pWebView != nullptr && (workspace->nFlags & CityTrip))
            workspace->pWebView->Show();
        if (workspace->pSplitter != nullptr)
            workspace->pSplitter->Show();
        Bars().GetCurrentBar()->Show();
    }
    m_frame.RecalcLayout();
}

// Keeps the online booking as the last of the fixed tabs. With 2 fixed tabs, record 1 is checked:
// if its flags are exactly BookingMaskTab, it is selected and its mask restarted. Otherwise the
// new tab goes to index 2 and the count becomes 3, so the next call finds it at record 2.
void CFrameWebContent::OpenOnlineBookingTab(const CString& label)
{
    const int fixed = Tabs().GetFixedTabs();
    if (fixed > 0 && fixed - 1 < static_cast<int>(Tabs().WorkspaceRecords().size()) &&
        Tabs().WorkspaceRecords()[static_cast<std::size_t>(fixed - 1)].nFlags == BookingMaskTab) {
        Tabs().SelectTab(fixed - 1);
        if (CMaskeView* mask = Tabs().WorkspaceRecords()[static_cast<std::size_t>(fixed - 1)].pMaskView)
            mask->Restart();
        return;
    }
    Tabs().SaveSplitterPositions();
    const int previous = Tabs().GetCurrentIndex();
    // The search form is stored in the old workspace's record now, while that record is still
    // current and before the insertion can move it.
    if (SPLITTER* current = Tabs().GetCurrentWorkspace(); current != nullptr && current->pDlgBar != nullptr)
        current->pDlgBar->GetSearchData(current->searchData);
    const CString caption = label.IsEmpty() ? LoadAppText(IDS_ONLINE_BOOKING_TAB) : label;
    const int index = Bars().GetTabStrip()->AddTab(caption, fixed, true);
    LogTab(L"Kundentab neu", Tabs().TabLabel(index));
    SetSwitchBits(Switch0::AddingWorkspace, true);
    Tabs().SetCurrentIndex(index);
    Tabs().OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    Tabs().WorkspaceRecords()[static_cast<std::size_t>(index)].nFlags = BookingMaskTab;
    Tabs().WorkspaceRecords()[static_cast<std::size_t>(index)].pDlgBar = Bars().GetCurrentBar();
    Tabs().SetFixedTabs(fixed + 1);
    Bars().GetTabStrip()->SetFixedTabs(Tabs().GetFixedTabs());
    // The old workspace is hidden after the insertion here, so its index has to follow the shift:
    // with the new tab at 2, a previous index of 4 is now 5, while 1 stays 1.
    Tabs().HideWorkspace(previous >= index ? previous + 1 : previous, TRUE);
    // Works on the current workspace, so the new tab's record must be current and have its bar by
    // now.
    ShowTerminalMask(TRUE);
    Tabs().UpdateTabCloseButton(-1, TRUE);
    m_frame.RecalcLayout();
    Tabs().LogSelectedTab();
}

// Returns a hidden view that is already in the client sizer; the caller stores it in a record,
// navigates and shows it.
CKLHtmlView* CFrameWebContent::NewWorkspaceView(int id)
{
    auto* view = new CKLHtmlView(m_frame.ClientArea(), id);
    view->Hide();
    m_frame.ClientSizer()->Add(view, 1, wxEXPAND);
    // The view is silent in normal use; debug mode turns that off.
    view->SetSilent(!(SwitchWord() & Switch0::DebugMode));
    return view;
}

// Removes or makes the web view of the current workspace. With `create` false the view is
// destroyed and the splitter comes back. With `create` true an existing view is left as it is, new
// address or not, so a caller that wants another page must remove the old view first, as
// ShowTravelTypePage does.
void CFrameWebContent::CreateWorkspaceWebView(BOOL create, const CString& url, BOOL withBridge, const CString&,
    DWORD flags, const CString& formData, BOOL withTitleCommands)
{
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace == nullptr)
        return;
    if (!create) {
        if (workspace->pWebView != nullptr) {
            m_frame.ClientSizer()->Detach(workspace->pWebView);
            workspace->pWebView->Destroy();
            workspace->pWebView = nullptr;
        }
        if (workspace->pSplitter != nullptr)
            workspace->pSplitter->Show();
    } else {
        if (workspace->pWebView != nullptr)
            return;
        CKLHtmlView* view = NewWorkspaceView(kFirstPaneId);
        workspace->pWebView = view;
        workspace->strUrl = url;
        // Stays 0 until an address has really been given to the view; when the plan below asks for
        // neither a post nor a get, the record remains marked as not navigated.
        workspace->bNavigated = 0;
        const COfferViewApp* app = AfxGetApp();
        const bool own = app != nullptr && app->IsOwnServerUrl(url.Std());
        // The flags replace those of the record and are not merged with them, so the argument must
        // hold every flag that is to survive. Pages of the program's own servers get OwnWebPage
        // added.
        workspace->nFlags = own ? (flags | OwnWebPage) : flags;
        workspace->strPostData = formData;
        // The bridge and the title commands are tied to the own servers: for any other address
        // they stay off, even when the caller asks for them.
        if (own && (withBridge || withTitleCommands)) {
            view->SetOwner(PageCommandTarget());
            if (withBridge) {
                view->EnableResultCallback(kWorkspaceViewCommand);
                view->SetExternalDispatch(m_frame.GetPageDispatch());
            }
            if (withTitleCommands)
                view->EnableTitleCommands(kWorkspaceViewCommand);
        }
        // The plan gets both the page credential and the answer whether this address may carry it,
        // which is decided by the list of own hosts. Changing the address after this point would
        // make that answer stale.
        const SWebViewNavigation plan = PlanWorkspaceNavigation(workspace->nFlags, formData, PageCredential(),
            MayCarryCredentials(CUrlDirectory::Instance().OwnHosts(), url.Std()));
        if (plan.kind == SWebViewNavigation::EKind::Post) {
            view->Navigate2Post(url, plan.postData, plan.headers);
            workspace->bNavigated = 1;
        } else if (plan.kind == SWebViewNavigation::EKind::Get) {
            view->Navigate(url, plan.headers);
            workspace->bNavigated = 1;
        }
        if (plan.show)
            view->Show();
    }
    m_frame.RecalcLayout();
    Tabs().UpdateTabCloseButton(-1, TRUE);
}

// Lays web results over a workspace with grid widgets. WebResultsShown and WebResultsHidden take
// turns: the first call makes the view, HideWebResults keeps it, and the next call shows that same
// view again.
void CFrameWebContent::ShowWebResults(const CString& url)
{
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & GridWidgets))
        return;
    Tabs().HideWorkspace(Tabs().GetCurrentIndex(), FALSE);
    // A view that was only hidden returns with the page it had; `url` is not loaded in this case.
    if ((workspace->nFlags & WebResultsHidden) && workspace->pWebView != nullptr) {
        workspace->nFlags = (workspace->nFlags & ~WebResultsHidden) | WebResultsShown;
    } else {
        workspace->nFlags |= WebResultsShown;
        CKLHtmlView* view = NewWorkspaceView(kFirstPaneId);
        workspace->pWebView = view;
        workspace->strUrl = url;
        workspace->bNavigated = 1;
        view->SetOwner(PageCommandTarget());
        view->EnableResultCallback(kWorkspaceViewCommand);
        view->EnableTitleCommands(kWorkspaceViewCommand);
        view->Navigate(url);
    }
    if (workspace->pGadgetsFrame != nullptr)
        workspace->pGadgetsFrame->Hide();
    if (workspace->pDlgBar != nullptr)
        workspace->pDlgBar->Hide();
    workspace->pWebView->Show();
    Bars().GetBlueBar()->Hide();
    Tabs().UpdateTabCloseButton(-1, TRUE);
    m_frame.RecalcLayout();
}

// The counterpart of ShowWebResults: the widgets and the bars return, while the view is kept
// hidden for the next time. It does nothing unless the results are showing.
void CFrameWebContent::HideWebResults()
{
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & WebResultsShown))
        return;
    Tabs().HideWorkspace(Tabs().GetCurrentIndex(), FALSE);
    workspace->nFlags = (workspace->nFlags & ~WebResultsShown) | WebResultsHidden;
    if (workspace->pWebView != nullptr)
        workspace->pWebView->Hide();
    if (workspace->pGadgetsFrame != nullptr)
        workspace->pGadgetsFrame->Show();
    if (workspace->pDlgBar != nullptr)
        workspace->pDlgBar->Show();
    Bars().GetBlueBar()->SetViewMode(0x20);
    Bars().GetBlueBar()->Show();
    Tabs().UpdateTabCloseButton(-1, TRUE);
    m_frame.RecalcLayout();
}

// A kid of 0 means that nobody is logged in, and the application's start page is used in place of
// the news.
CString CFrameWebContent::NewsPageUrlForSession()
{
    const SInfoPageSession session = InfoPageSession(EndpointUrl(URLID_PAGES_INFO));
    CString url;
    if (session.kid != 0)
        url = NewsPageUrl(session);
    else if (const COfferViewApp* app = AfxGetApp())
        app->GetStartPage(url);
    return url;
}

void CFrameWebContent::NavigateInfoPage(CGridView* view, BOOL oneWayInfo)
{
    if (view == nullptr || AfxGetApp() == nullptr)
        return;
    const CString url =
        oneWayInfo ? OneWayInfoUrl(InfoPageSession(EndpointUrl(URLID_PAGES_INFO))) : NewsPageUrlForSession();
    // The one-way flights show it in a news strip under the grid, the other views in the news
    // panel of their panel area.
    if (oneWayInfo)
        view->NavigateNewsView(150, url);
    else
        view->InitInfoViews(url);
}

// Only the widget of the current workspace is meant. TRUE says that the widget was found and given
// the address, not that the page has loaded.
BOOL CFrameWebContent::NavigateGadget(const CString& widgetName, const CString& url)
{
    const SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & HtmlWidgets) || workspace->pGadgetsFrame == nullptr)
        return FALSE;
    auto* view = dynamic_cast<CKLHtmlView*>(workspace->pGadgetsFrame->FindHtmlWidget(widgetName, TRUE));
    if (view == nullptr)
        return FALSE;
    view->Navigate(url);
    return TRUE;
}

// The start page is at index 0, or at 1 when the SessionTab switch is set. The record's StartPage
// flag is checked as well, so another tab at that place is never overwritten.
BOOL CFrameWebContent::ShowInStartTab(const CString& url)
{
    const int index = (SwitchWord() & Switch0::SessionTab) ? 1 : 0;
    if (index >= static_cast<int>(Tabs().WorkspaceRecords().size()) ||
        !(Tabs().WorkspaceRecords()[index].nFlags & StartPage))
        return FALSE;
    Tabs().SelectTab(index);
    CKLHtmlView* view = Tabs().WorkspaceRecords()[index].pWebView;
    if (view == nullptr)
        return FALSE;
    view->Navigate(url);
    m_frame.Window().Raise();
    return TRUE;
}

// Loads the address stored in the record, so a view in which the agent followed links goes back to
// where it began. Any one bit of the mask is enough to qualify, and stored form data is not sent
// along.
void CFrameWebContent::ReloadCurrentWebView()
{
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & 0x502) || workspace->strUrl.IsEmpty() ||
        workspace->pWebView == nullptr)
        return;
    workspace->pWebView->Navigate(workspace->strUrl);
}

// Sets the ServiceCenter tab's label and switch from the number of offers, and reloads the
// notepads of the workspaces it passes. A `count` of 3 is shown as it is; -1 makes the page itself
// supply the number.
int CFrameWebContent::UpdateServiceCenterCount(int count)
{
    for (int i = 0; i < static_cast<int>(Tabs().WorkspaceRecords().size()); ++i) {
        SPLITTER& workspace = Tabs().WorkspaceRecords()[i];
        if (workspace.nFlags & ServiceCenter) {
            long shown = count;
            if (count == -1) {
                long pageCount = -1;
                const BOOL answered =
                    workspace.pWebView != nullptr && workspace.pWebView->CallJSLongFunction(1, CString(), pageCount);
                // Without a usable answer the old label and switch are kept, since a page that is
                // still loading has no number to give.
                if (!answered || pageCount < 0)
                    continue;
                shown = pageCount;
            }
            SetSwitchBits(kServiceCenterHasOffers, shown > 0);
            CString label;
            // The cast matters: the number goes through a format string, whose integer placeholder
            // has to match the argument's type.
            label.Format(LoadAppText(IDS_SERVICECENTER_COUNT), static_cast<int>(shown));
            Bars().GetTabStrip()->RenameTab(label, i);
            LogTab(L"Kundentab umbenannt", Tabs().TabLabel(i));
            // Outside web-mask mode the work ends at the first ServiceCenter tab. In web-mask mode
            // the loop goes on to the notepads behind it and the method ends with 0, so 0 does not
            // mean that no tab was renamed.
            if (!(SwitchWord() & Switch0::WebMaskMode))
                return 1;
        } else if ((workspace.nFlags & (GridWidgets | WebBookingMask)) && workspace.pGadgetsFrame != nullptr) {
            if (CGGChild* notepad = workspace.pGadgetsFrame->FindChild(L"MZettel", CGadgetsFrame::MaskHtml)) {
                notepad->SetCustomerTabId(workspace.nTabId);
                notepad->NavigateUrl();
            }
        }
    }
    return 0;
}

// Gives the window of the bar that is current now, or null when there is none; a view keeps what
// it is given here as its owner.
HWND CFrameWebContent::PageCommandTarget() const
{
    return Bars().GetCurrentBar() != nullptr ? Bars().GetCurrentBar()->GetSafeHwnd() : nullptr;
}

// Goes through all workspaces, not just the current one, so that notepads in waiting tabs are up
// to date as well.
void CFrameWebContent::RefreshNotepadWidgets()
{
    if (!(SwitchWord() & Switch0::NotepadWidgets))
        return;
    for (SPLITTER& workspace : Tabs().WorkspaceRecords()) {
        if (!(workspace.nFlags & (GridWidgets | WebBookingMask)) || workspace.pGadgetsFrame == nullptr)
            continue;
        if (auto* view = dynamic_cast<CKLHtmlView*>(workspace.pGadgetsFrame->FindHtmlWidget(L"MERKZETTEL", TRUE)))
            view->Reload();
    }
}

// There is one popup for hotel pages: the first call makes it at the remembered placement, and
// later calls reuse it with a new address.
void CFrameWebContent::ShowHotelInfo(const CString& url)
{
    RECT valid{};
    m_frame.HotelInfoPlacement().GetValidRect(valid);
    // The placement holds edges, wxRect wants a size: left 100 and right 900 give a width of 800.
    const wxRect rect(valid.left, valid.top, valid.right - valid.left, valid.bottom - valid.top);
    const bool made = m_hotelInfoPopup == nullptr;
    if (made) {
        m_hotelInfoPopup = new CMyFrame(ApplicationShellContext(), 0, m_frame.GetSafeHwnd(), wxS("Hotel Info"), rect);
        m_hotelInfoPopup->SetPlacement(&m_frame.HotelInfoPlacement());
    }
    // The popup is given the address of the member itself, so this object may not go away before
    // CloseHotelInfo has withdrawn it.
    m_hotelInfoPopup->SetOwnerReference(&m_hotelInfoPopup);
    m_hotelInfoPopup->Navigate(url);
    m_hotelInfoPopup->Show();
    m_hotelInfoPopup->Raise();
    // A new popup got its rectangle in the constructor; one that already existed is moved and
    // sized to the placement here.
    if (!made)
        m_hotelInfoPopup->SetSize(rect);
}

bool CFrameWebContent::HasCustomerData()
{
    const SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    return workspace != nullptr && workspace->maskData.m_customer.HasContent();
}

void CFrameWebContent::OnShowCustomerData()
{
    // The customer records of a workspace come with the mid-office hand-overs.
    const SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace == nullptr || !HasCustomerData())
        return;
    CShowCustomerDataDlg dialog(workspace->maskData.m_customer, &m_frame.Window());
    dialog.DoModal();
}

// The new workspace is still current on return. Callers remember the old index before the call and
// set it again once the record is filled in.
int CFrameWebContent::InsertWebTab(const CString& label, int position)
{
    // A blank workspace at the end of the strip, made current only while it is filled in.
    const int index = Bars().GetTabStrip()->AddTab(label, position, false);
    LogTab(L"Kundentab neu", Tabs().TabLabel(index));
    SetSwitchBits(Switch0::AddingWorkspace, true);
    Tabs().SetCurrentIndex(index);
    Tabs().OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    return index;
}

// Tries to activate a workspace that already has these flags and this address before making a new
// tab. Nothing is opened for an empty address, which is also what EndpointUrl gives without an
// application.
void CFrameWebContent::OpenWorkspaceTab(const CString& url, const CString& label, DWORD flags, BOOL select)
{
    if (url.IsEmpty() || Tabs().ActivateWorkspace(flags, url, CString(), TRUE))
        return;
    const int previous = Tabs().GetCurrentIndex();
    const int index = InsertWebTab(label, -1);
    CreateWorkspaceWebView(TRUE, url, FALSE, label, flags, CString(), FALSE);
    // Making the view may have shown it already, but the tab is still in the background at this
    // point.
    if (SPLITTER* workspace = Tabs().GetCurrentWorkspace(); workspace != nullptr && workspace->pWebView != nullptr)
        workspace->pWebView->Hide();
    // SelectTab has to start from the tab the agent was on. The new tab is at the end, so the old
    // index needs no correction.
    Tabs().SetCurrentIndex(previous);
    if (select)
        Tabs().SelectTab(index);
}

// Reaches the first ServiceCenter workspace in one of two ways. A page function of 0 or more is
// called with `text`; a negative one loads `url`, posting `text` as form data when there is any.
// FALSE means that there is no such tab or no view, or that the page call failed.
BOOL CFrameWebContent::SendToServiceCenter(int pageFunction, const CString& text, const CString& url)
{
    for (SPLITTER& workspace : Tabs().WorkspaceRecords()) {
        if (!(workspace.nFlags & ServiceCenter))
            continue;
        if (pageFunction >= 0)
            return workspace.pWebView != nullptr && workspace.pWebView->CallJSVoidFunction(pageFunction, text);
        if (workspace.pWebView == nullptr)
            return FALSE;
        const CString data = ServiceCenterPostData(text);
        if (data.IsEmpty())
            workspace.pWebView->Navigate(url);
        else
            workspace.pWebView->Navigate2Post(url, FormDataBytes(data), kFormPostHeader);
        return TRUE;
    }
    return FALSE;
}

void CFrameWebContent::NotifyAvailabilityChecked(DWORD flags, const CString& text)
{
    const SPLITTER* current = Tabs().GetCurrentWorkspace();
    if (current == nullptr || !(current->nFlags & flags))
        Tabs().ActivateWorkspace(flags, CString(), CString(), FALSE);
    // Read again, because activating a workspace may have made another record current; the flags
    // are then checked once more in case none was found.
    current = Tabs().GetCurrentWorkspace();
    if (current != nullptr && (current->nFlags & flags) && current->pWebView != nullptr)
        current->pWebView->CallJSVoidFunction(L"externUpdateAfterAvailabilityCheck", text);
}

// A prompt set on the frame takes the place of the dialog. The tab is renamed only after OK, so a
// cancelled prompt leaves the label alone.
void CFrameWebContent::OnRenameCustomerTab()
{
    CString name;
    int answer = IDCANCEL;
    if (m_frame.ReplacedNamePrompt()) {
        answer = m_frame.ReplacedNamePrompt()(0, name);
    } else {
        CDlgGetMapName dialog(&m_frame.Window(), 0);
        answer = dialog.DoModal();
        name = dialog.m_strName;
    }
    if (answer == IDOK)
        Bars().GetTabStrip()->RenameTab(name, Tabs().GetCurrentIndex());
}

// There is one settings tab: an existing one is selected without loading its page again, otherwise
// it is made at the end of the strip.
void CFrameWebContent::OnSettingsRequest()
{
    for (int i = 0; i < static_cast<int>(Tabs().WorkspaceRecords().size()); ++i) {
        if (Tabs().WorkspaceRecords()[i].nFlags & Settings) {
            Tabs().SelectTab(i);
            return;
        }
    }
    const COfferViewApp* app = AfxGetApp();
    const CString url =
        SettingsPageUrl(EndpointUrl(URLID_OPTIONS), app != nullptr ? app->Agent().SessionId() : CString());
    const int previous = Tabs().GetCurrentIndex();
    const CString label = LoadAppText(IDS_SETTINGS_TAB);
    const int index = InsertWebTab(label, -1);
    CreateWorkspaceWebView(TRUE, url, TRUE, label, SettingsTab, CString(), FALSE);
    // The view may already be visible after its navigation; it is hidden so that SelectTab brings
    // it up like that of any other tab.
    if (Tabs().WorkspaceRecords()[index].pWebView != nullptr)
        Tabs().WorkspaceRecords()[index].pWebView->Hide();
    // The tab went to the end: the remembered index still names the tab the agent left.
    Tabs().SetCurrentIndex(previous);
    Tabs().SelectTab(index);
    Bars().GetTabStrip()->SetSettingsButtonState(true);
}

void CFrameWebContent::ShowClosedWidgets()
{
    if (const SPLITTER* workspace = Tabs().GetCurrentWorkspace();
        workspace != nullptr && workspace->pGadgetsFrame != nullptr)
        workspace->pGadgetsFrame->ShowHiddenWidgets();
}

void CFrameWebContent::OpenSettingsSheet(int startPage)
{
    // The pages put what the server keeps in its session into the pusher; it goes out once the
    // sheet is closed, however it was closed.
    CPushOptionsToSession pusher;
    {
        // The braces end the sheet's life before Push runs, as the sheet holds the address of the
        // pusher.
        CSheetSettings sheet(&m_frame.Window(), &pusher, static_cast<CSheetSettings::EPage>(startPage));
        sheet.ShowModal();
    }
    pusher.Push();
}

// Prepares the rental-car tab without loading or selecting it: address and form data are stored in
// the record and bNavigated is 0. An existing tab is given the new data and label, so a second
// request replaces the first instead of adding a tab.
void CFrameWebContent::OnRentalCarTab(const CString& key, const CString& place)
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CString label = LoadAppText(IDS_RENTAL_CAR_TAB) + L" - " + place;
    const CString url = EndpointUrl(URLID_RENTALCAR);
    const CString formData =
        RentalCarFormData(app->Agent().SessionId(), CString(app->Agent().m_session.GetCarRentalAgencies()), key, place);
    for (int i = 0; i < static_cast<int>(Tabs().WorkspaceRecords().size()); ++i) {
        SPLITTER& workspace = Tabs().WorkspaceRecords()[i];
        if (workspace.nFlags & RentalCar) {
            workspace.strUrl = url;
            workspace.strPostData = formData;
            workspace.bNavigated = 0;
            Bars().GetTabStrip()->RenameTab(label, i);
            return;
        }
    }
    const int previous = Tabs().GetCurrentIndex();
    const int index = InsertWebTab(label, -1);
    SPLITTER& workspace = Tabs().WorkspaceRecords()[index];
    if (workspace.pWebView == nullptr) {
        CKLHtmlView* view = NewWorkspaceView(kSecondPaneId);
        workspace.pWebView = view;
        workspace.strUrl = url;
        workspace.strPostData = formData;
        workspace.bNavigated = 0;
        workspace.nFlags = RentalCar | OwnWebPage;
        view->EnableResultCallback(kWorkspaceViewCommand);
        // The page books its car through a title command (the car-rental export).
        view->EnableTitleCommands(kWorkspaceViewCommand);
        view->SetExternalDispatch(m_frame.GetPageDispatch());
        view->SetOwner(PageCommandTarget());
    }
    // The index moves only if the new tab came in at or before it: previous 1 with a new tab at 4
    // stays 1, previous 2 with one at 2 becomes 3.
    Tabs().SetCurrentIndex(previous >= index ? previous + 1 : previous);
}

// Works like the rental-car tab, with one tab reused for each request. This view gets no result
// callback, no title commands and no external dispatch, so its page has no way to send the program
// commands.
void CFrameWebContent::OnOpenWebTab(const CString& url, const CString& label)
{
    if (url.IsEmpty())
        return;
    for (int i = 0; i < static_cast<int>(Tabs().WorkspaceRecords().size()); ++i) {
        SPLITTER& workspace = Tabs().WorkspaceRecords()[i];
        if (workspace.nFlags & WebTab) {
            workspace.strUrl = url;
            // Cleared so that form data from an earlier use of the record is not posted to the new
            // address.
            workspace.strPostData.Empty();
            workspace.bNavigated = 0;
            Bars().GetTabStrip()->RenameTab(label, i);
            return;
        }
    }
    const int previous = Tabs().GetCurrentIndex();
    const int index = InsertWebTab(label, -1);
    SPLITTER& workspace = Tabs().WorkspaceRecords()[index];
    if (workspace.pWebView == nullptr) {
        workspace.pWebView = NewWorkspaceView(kSecondPaneId);
        workspace.strUrl = url;
        workspace.strPostData.Empty();
        workspace.bNavigated = 0;
        workspace.nFlags = WebTab | RequestedWebTab;
    }
    Tabs().SetCurrentIndex(previous >= index ? previous + 1 : previous);
}

// Uses the flight-form workspace if there is one and makes it otherwise. The current offer is sent
// on each call, so opening the form again also brings it up to date.
LRESULT CFrameWebContent::OnOpenFlightBookingForm(WPARAM, LPARAM)
{
    if (!Tabs().ActivateWorkspace(FlightForm, CString(), CString(), FALSE) && !CreateFlightFormWorkspace()) {
        m_frame.RecalcLayout();
        return 0;
    }
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace != nullptr && (workspace->nFlags & FlightForm) && workspace->pPluginView != nullptr) {
        Bars().GetCurrentBar()->Hide();
        // The cast relies on CreateFlightFormWorkspace, which stores a BookingViewPlaceholder in
        // the records it marks as flight forms.
        auto* host = static_cast<BookingViewPlaceholder*>(workspace->pPluginView);
        SendOfferToFlightForm(*host);
        host->Show();
        // The plug-in may have no window yet; the focus then stays where it is.
        if (wxWindow* view = host->PluginWindow())
            view->SetFocus();
    }
    m_frame.RecalcLayout();
    return 0;
}

// Makes the tab, its record and the host of the plug-in, and sends the command that opens the
// form. The offer is not sent here; OnOpenFlightBookingForm does that for new and existing forms
// alike.
bool CFrameWebContent::CreateFlightFormWorkspace()
{
    Tabs().SaveSplitterPositions();
    const int previous = Tabs().GetCurrentIndex();
    const SPLITTER* current = Tabs().GetCurrentWorkspace();
    // The search form is saved only for a classic workspace. This runs before the tab is added,
    // while `previous` is still valid.
    Tabs().HideWorkspace(previous, current != nullptr && (current->nFlags & Classic));
    // At the end of the strip, before its add tab.
    const int position = Bars().GetTabStrip()->GetTabCount() - (Bars().GetTabStrip()->HasAddTab() ? 1 : 0);
    SetSwitchBits(Switch0::AddingWorkspace, true);
    const int index = Bars().GetTabStrip()->AddTab(LoadAppText(IDS_FLIGHTFORM_TAB), position, true);
    LogTab(L"Kundentab neu", Tabs().TabLabel(index));
    Tabs().SetCurrentIndex(index);
    Tabs().OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    Tabs().UpdateTabCloseButton(-1, TRUE);

    SPLITTER& workspace = Tabs().WorkspaceRecords()[static_cast<std::size_t>(index)];
    workspace.nKid = SessionKid();
    workspace.nFlags = FlightFormTab;
    // The form has no search bar, and code that handles a workspace's bar must expect null here.
    workspace.pDlgBar = nullptr;
    const COfferViewApp* app = AfxGetApp();
    auto* host = new BookingViewPlaceholder(m_frame.ClientArea(), kFirstPaneId);
    host->SetProductPage(app != nullptr ? app->GetDeploymentSettings().productPage : SDeploymentSettings().productPage);
    m_frame.ClientSizer()->Add(host, 1, wxEXPAND);
    workspace.pPluginView = host;
    // The plug-in's view takes the host's size when it is made.
    m_frame.RecalcLayout();

    // Both handlers are set before the plug-in is loaded, so that an early answer or failure
    // already finds them.
    host->SetAnswerHandler([this](std::int32_t commandId, int result) { LogFlightFormAnswer(commandId, result); });
    // The plug-in starts in a process of its own: a form that cannot be had is known now or later.
    host->SetNoFormHandler([this] { TellFlightFormMissing(); });
    if (!host->LoadPlugin(L"Aerofolio"))
        TellFlightFormMissing();
    CViewCommandRecord open(BookingView::OpenForm);
    open.SetTextA(EndpointUrl(URLID_SAIR_MASK));
    open.SetTextB(app != nullptr ? app->Agent().SessionId() : CString());
    host->SendViewCommand(open);
    if (SwitchWord() & Switch0::DebugMode)
        host->EnableDebugMode();
    return true;
}

// Works on the application's own offer data, not on a copy. The vacancy session is cleared only
// after the command has been filled and sent, so a changed order would clear it too early.
void CFrameWebContent::SendOfferToFlightForm(BookingViewPlaceholder& host)
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    CBookingOfferData& offer = app->GetBookingOfferData();
    CViewCommandRecord command(BookingView::TransferOffer);
    command.SetXmlModus(1);
    offer.FillFlightFormCommand(command, app->Agent().m_strUserName);
    host.SendViewCommand(command);
    offer.ClearVacancySession();
}

void CFrameWebContent::TellFlightFormMissing()
{
    if (m_toldFlightFormMissing)
        return;
    // Set before the message appears, so that a second report arriving while it is open returns at
    // once. A failed load and the host's handler can both end up here.
    m_toldFlightFormMissing = true;
    m_frame.Ask(IDS_FLIGHTFORM_PLUGIN_MISSING);
}

// Leaves a line in the support log only when a command was not carried out at once, and tells a
// failed session hand-over from a failed offer.
void CFrameWebContent::LogFlightFormAnswer(std::int32_t commandId, int result)
{
    if (result == BookingView::Done)
        return;
    CString line;
    if (commandId == BookingView::OpenForm) {
        line.Format(L"Linienflug-Buchungsformular: Sitzung nicht übergeben (%d).", result);
    } else {
        // 1003: the page had no transfer function yet (the offer waits for it) or no page.
        line.Format(L"Linienflug-Buchungsformular: Angebot nicht sofort übergeben (%d).", result);
    }
    Log(line);
}

void CFrameWebContent::CloseHotelInfo()
{
    // The member is emptied first, so a second call finds nothing to close and the next
    // ShowHotelInfo makes a new popup. The popup loses the member's address before it is destroyed
    // and cannot reach it any more.
    if (CMyFrame* popup = std::exchange(m_hotelInfoPopup, nullptr)) {
        popup->SetOwnerReference(nullptr);
        popup->Destroy();
    }
}
