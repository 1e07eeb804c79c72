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
#include "application/ui/MainFrame.h"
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

CFrameWebContent::CFrameWebContent(CMainFrame& frame)
    : CFramePart(frame)
{ }

void CFrameWebContent::CreateStaticWebTabs(const std::vector<WEBTAB>& tabs)
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr || tabs.empty())
        return;
    SetSwitchBits(Switch0::AddingWorkspace, true);
    const int remembered = m_current;
    m_frame.SaveSplitterPositions();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const SStaticWebTab tab = PrepareStaticWebTab(*app, tabs[i]);
        const int index = m_tabStrip->AddTab(tab.title, static_cast<int>(i), false);
        LogTab(L"Kundentab neu", m_frame.TabLabel(index));
        m_current = index;
        m_frame.OnCreateClient();
        SPLITTER& workspace = m_workspaces[static_cast<std::size_t>(index)];
        workspace.nFlags = tab.flags;
        workspace.strUrl = tab.url;
        workspace.strPostData = tab.formData;
        workspace.pWebView = CreateWebView(tab);
        workspace.bNavigated = 1;
    }
    SetSwitchBits(Switch0::AddingWorkspace, false);
    m_fixedTabs = static_cast<int>(tabs.size());
    m_tabStrip->SetFixedTabs(m_fixedTabs);
    m_current = remembered + m_fixedTabs;
    m_tabStrip->SelectTab(m_current, true);
    m_frame.RaiseWindow(
        m_workspaces[m_current], CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(m_workspaces[m_current])));
    m_frame.RecalcLayout();
    m_frame.LogSelectedTab();
}

CKLHtmlView* CFrameWebContent::CreateWebView(const SStaticWebTab& tab)
{
    auto* view = new CKLHtmlView(m_client, kFirstPaneId);
    view->Hide();
    m_clientSizer->Add(view, 1, wxEXPAND);
    // The page's commands go to the search bar, whose dispatcher carries them out; its
    // window.external calls come to the frame.
    view->SetOwner(PageCommandTarget());
    view->SetSilent(true);
    if (tab.resultCallback) {
        view->EnableResultCallback(kWorkspaceViewCommand);
        view->SetExternalDispatch(&m_frame);
    }
    if (tab.own)
        view->EnableTitleCommands(kWorkspaceViewCommand);
    if (tab.formData.IsEmpty()) {
        view->Navigate(tab.url);
    } else {
        view->Navigate2Post(
            tab.url, WideToUtf8(tab.formData.Std()), L"Content-Type: application/x-www-form-urlencoded\n");
    }
    return view;
}

void CFrameWebContent::ShowTravelTypePage(int port)
{
    // City trips and scheduled flights are web pages of the program's servers.
    SPLITTER* workspace = m_frame.GetCurrentWorkspace();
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
    if (workspace->pSplitter != nullptr)
        workspace->pSplitter->Hide();
    CreateWorkspaceWebView(TRUE, url, TRUE, CString(), workspace->nFlags, CString(), TRUE);
}

void CFrameWebContent::ShowNewsInFirstCustomerWorkspace()
{
    if (m_fixedTabs < 0 || m_fixedTabs >= static_cast<int>(m_workspaces.size()))
        return;
    const SPLITTER& first = m_workspaces[m_fixedTabs];
    if ((first.nFlags & GridWidgets) && first.pGadgetsFrame != nullptr) {
        ShowNewsInWidgets(first);
        return;
    }
    if (first.pSplitter == nullptr)
        return;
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

CString CFrameWebContent::PageCredential()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->GetDeploymentSettings().pageCredential : SDeploymentSettings().pageCredential;
}

CString CFrameWebContent::EndpointUrl(int id) const
{
    CString url;
    if (const COfferViewApp* app = AfxGetApp())
        CUrlDirectory::Instance().GetUrl(id, url, app->Agent().m_session.GetCountry(), app->Program().m_strLanguage);
    return url;
}

bool CFrameWebContent::ShowBookingMask(BOOL show)
{
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && (app->Switches().m_dwSwitches2 & kNoBookingMask))
        return false;
    if (SwitchWord() & Switch0::WebMaskMode)
        ShowWebBookingMask(show);
    else
        ShowTerminalMask(show);
    return m_frame.UpdateTabCloseButton(-1, TRUE);
}

void CFrameWebContent::ShowWebBookingMask(BOOL show)
{
    const SPLITTER* current = m_frame.GetCurrentWorkspace();
    if (current == nullptr || (current->nFlags & WebBookingMask))
        return;
    if (const int existing = m_tabStrip->FindTab(kBookingMaskLabel); existing >= 0) {
        m_frame.SelectTab(existing);
        return;
    }
    const int previous = m_current;
    m_frame.SaveSplitterPositions();
    const int index = m_tabStrip->AddTab(kBookingMaskLabel, m_current + 1, show != FALSE);
    LogTab(L"Kundentab neu", m_frame.TabLabel(index));
    if (show)
        m_frame.HideWorkspace(previous, TRUE);
    SetSwitchBits(Switch0::AddingWorkspace, true);
    m_current = index;
    m_frame.OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);

    SPLITTER& workspace = m_workspaces[static_cast<std::size_t>(index)];
    workspace.nKid = SessionKid();
    CString maskUrl = EndpointUrl(URLID_KLWEBTOMA);
    if (const COfferViewApp* app = AfxGetApp())
        app->BuildWebMaskUrl(maskUrl);
    auto* gadgets = new CGadgetsFrame(ApplicationShellContext());
    gadgets->SetWidgetsXml(BookingMaskWidgetsXml(maskUrl, NotepadWidgetUrl(EndpointUrl(URLID_PAGES_INFO))));
    // The strip's add-view command follows whether this frame holds widgets the agent closed.
    gadgets->SetOwnerBars(m_mainBar, m_mainBar->GetSafeHwnd(), [this](bool closedWidgets) {
        if (m_blueBar != nullptr)
            m_blueBar->EnableAddView(closedWidgets);
    });
    gadgets->SetFrameTarget(m_frame.GetSafeHwnd());
    gadgets->SetCustomerTabId(workspace.nTabId);
    gadgets->Create(m_client, kFirstPaneId, wxPoint(0, 0), wxSize(m_client->GetClientSize().x, 100), show != FALSE);
    m_clientSizer->Add(gadgets, 1, wxEXPAND);
    workspace.pGadgetsFrame = gadgets;
    workspace.nFlags = WebBookingMaskTab;
    workspace.pDlgBar = m_mainBar;
    if (show) {
        m_currentBar = m_mainBar;
        m_blueBar->SetViewMode(0x20);
        m_blueBar->Show();
        m_frame.RecalcLayout();
        m_frame.LogSelectedTab();
    } else {
        // The new tab waits behind the current one, which moved up by one when it was behind it.
        m_current = previous >= index ? previous + 1 : previous;
    }
}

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
            gateway = SMaskGateway{settings.maskGatewayPath, settings.maskGatewayUser, settings.maskGatewayPassword};
        }
        return gateway;
    };
    host.statusText = [this](int pane) {
        wxStatusBar* bar = m_frame.GetStatusBar();
        return bar != nullptr ? FromWx(bar->GetStatusText(pane)) : CString();
    };
    host.setStatusText = [this](int pane, const CString& text) {
        if (m_frame.GetStatusBar() != nullptr)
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

void CFrameWebContent::ShowTerminalMask(BOOL show)
{
    SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    if (workspace == nullptr)
        return;
    if (show) {
        if (workspace->pMaskView != nullptr)
            return;
        auto* mask = new CMaskeView(m_client, kFirstPaneId, m_frame.GetSafeHwnd(), MaskHost());
        m_clientSizer->Add(mask, 1, wxEXPAND);
        mask->SetTravelTypeText(m_currentBar->GetPortText());
        workspace->pMaskView = mask;
        if (workspace->pWebView != nullptr)
            workspace->pWebView->Hide();
        if (workspace->pSplitter != nullptr)
            workspace->pSplitter->Hide();
        m_currentBar->Hide();
        if (workspace->pOverlayView != nullptr) {
            m_clientSizer->Detach(workspace->pOverlayView);
            workspace->pOverlayView->Destroy();
            workspace->pOverlayView = nullptr;
        }
        mask->Show();
        mask->SetFocus();
    } else {
        if (workspace->pMaskView == nullptr)
            return;
        m_clientSizer->Detach(workspace->pMaskView);
        workspace->pMaskView->Destroy();
        workspace->pMaskView = nullptr;
        if (workspace->pWebView != nullptr && (workspace->nFlags & CityTrip))
            workspace->pWebView->Show();
        if (workspace->pSplitter != nullptr)
            workspace->pSplitter->Show();
        m_currentBar->Show();
    }
    m_frame.RecalcLayout();
}

void CFrameWebContent::OpenOnlineBookingTab(const CString& label)
{
    const int fixed = m_fixedTabs;
    if (fixed > 0 && fixed - 1 < static_cast<int>(m_workspaces.size()) &&
        m_workspaces[static_cast<std::size_t>(fixed - 1)].nFlags == BookingMaskTab) {
        m_frame.SelectTab(fixed - 1);
        if (CMaskeView* mask = m_workspaces[static_cast<std::size_t>(fixed - 1)].pMaskView)
            mask->Restart();
        return;
    }
    m_frame.SaveSplitterPositions();
    const int previous = m_current;
    if (SPLITTER* current = m_frame.GetCurrentWorkspace(); current != nullptr && current->pDlgBar != nullptr)
        current->pDlgBar->GetSearchData(current->searchData);
    const CString caption = label.IsEmpty() ? LoadAppText(IDS_ONLINE_BOOKING_TAB) : label;
    const int index = m_tabStrip->AddTab(caption, fixed, true);
    LogTab(L"Kundentab neu", m_frame.TabLabel(index));
    SetSwitchBits(Switch0::AddingWorkspace, true);
    m_current = index;
    m_frame.OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    m_workspaces[static_cast<std::size_t>(index)].nFlags = BookingMaskTab;
    m_workspaces[static_cast<std::size_t>(index)].pDlgBar = m_currentBar;
    m_fixedTabs = fixed + 1;
    m_tabStrip->SetFixedTabs(m_fixedTabs);
    m_frame.HideWorkspace(previous >= index ? previous + 1 : previous, TRUE);
    ShowTerminalMask(TRUE);
    m_frame.UpdateTabCloseButton(-1, TRUE);
    m_frame.RecalcLayout();
    m_frame.LogSelectedTab();
}

CKLHtmlView* CFrameWebContent::NewWorkspaceView(int id)
{
    auto* view = new CKLHtmlView(m_client, id);
    view->Hide();
    m_clientSizer->Add(view, 1, wxEXPAND);
    view->SetSilent(!(SwitchWord() & Switch0::DebugMode));
    return view;
}

void CFrameWebContent::CreateWorkspaceWebView(BOOL create, const CString& url, BOOL withBridge, const CString&,
    DWORD flags, const CString& formData, BOOL withTitleCommands)
{
    SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    if (workspace == nullptr)
        return;
    if (!create) {
        if (workspace->pWebView != nullptr) {
            m_clientSizer->Detach(workspace->pWebView);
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
        workspace->bNavigated = 0;
        const COfferViewApp* app = AfxGetApp();
        const bool own = app != nullptr && app->IsOwnServerUrl(url.Std());
        workspace->nFlags = own ? (flags | OwnWebPage) : flags;
        workspace->strPostData = formData;
        if (own && (withBridge || withTitleCommands)) {
            view->SetOwner(PageCommandTarget());
            if (withBridge) {
                view->EnableResultCallback(kWorkspaceViewCommand);
                view->SetExternalDispatch(&m_frame);
            }
            if (withTitleCommands)
                view->EnableTitleCommands(kWorkspaceViewCommand);
        }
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
    m_frame.UpdateTabCloseButton(-1, TRUE);
}

void CFrameWebContent::ShowWebResults(const CString& url)
{
    SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & GridWidgets))
        return;
    m_frame.HideWorkspace(m_current, FALSE);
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
    m_blueBar->Hide();
    m_frame.UpdateTabCloseButton(-1, TRUE);
    m_frame.RecalcLayout();
}

void CFrameWebContent::HideWebResults()
{
    SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & WebResultsShown))
        return;
    m_frame.HideWorkspace(m_current, FALSE);
    workspace->nFlags = (workspace->nFlags & ~WebResultsShown) | WebResultsHidden;
    if (workspace->pWebView != nullptr)
        workspace->pWebView->Hide();
    if (workspace->pGadgetsFrame != nullptr)
        workspace->pGadgetsFrame->Show();
    if (workspace->pDlgBar != nullptr)
        workspace->pDlgBar->Show();
    m_blueBar->SetViewMode(0x20);
    m_blueBar->Show();
    m_frame.UpdateTabCloseButton(-1, TRUE);
    m_frame.RecalcLayout();
}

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

BOOL CFrameWebContent::NavigateGadget(const CString& widgetName, const CString& url)
{
    const SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & HtmlWidgets) || workspace->pGadgetsFrame == nullptr)
        return FALSE;
    auto* view = dynamic_cast<CKLHtmlView*>(workspace->pGadgetsFrame->FindHtmlWidget(widgetName, TRUE));
    if (view == nullptr)
        return FALSE;
    view->Navigate(url);
    return TRUE;
}

BOOL CFrameWebContent::ShowInStartTab(const CString& url)
{
    const int index = (SwitchWord() & Switch0::SessionTab) ? 1 : 0;
    if (index >= static_cast<int>(m_workspaces.size()) || !(m_workspaces[index].nFlags & StartPage))
        return FALSE;
    m_frame.SelectTab(index);
    CKLHtmlView* view = m_workspaces[index].pWebView;
    if (view == nullptr)
        return FALSE;
    view->Navigate(url);
    m_frame.Raise();
    return TRUE;
}

void CFrameWebContent::ReloadCurrentWebView()
{
    SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & 0x502) || workspace->strUrl.IsEmpty() ||
        workspace->pWebView == nullptr)
        return;
    workspace->pWebView->Navigate(workspace->strUrl);
}

int CFrameWebContent::UpdateServiceCenterCount(int count)
{
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        SPLITTER& workspace = m_workspaces[i];
        if (workspace.nFlags & ServiceCenter) {
            long shown = count;
            if (count == -1) {
                long pageCount = -1;
                const BOOL answered =
                    workspace.pWebView != nullptr && workspace.pWebView->CallJSLongFunction(1, CString(), pageCount);
                if (!answered || pageCount < 0)
                    continue;
                shown = pageCount;
            }
            SetSwitchBits(kServiceCenterHasOffers, shown > 0);
            CString label;
            label.Format(LoadAppText(IDS_SERVICECENTER_COUNT), static_cast<int>(shown));
            m_tabStrip->RenameTab(label, i);
            LogTab(L"Kundentab umbenannt", m_frame.TabLabel(i));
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

HWND CFrameWebContent::PageCommandTarget() const
{
    return m_currentBar != nullptr ? m_currentBar->GetSafeHwnd() : nullptr;
}

void CFrameWebContent::RefreshNotepadWidgets()
{
    if (!(SwitchWord() & Switch0::NotepadWidgets))
        return;
    for (SPLITTER& workspace : m_workspaces) {
        if (!(workspace.nFlags & (GridWidgets | WebBookingMask)) || workspace.pGadgetsFrame == nullptr)
            continue;
        if (auto* view = dynamic_cast<CKLHtmlView*>(workspace.pGadgetsFrame->FindHtmlWidget(L"MERKZETTEL", TRUE)))
            view->Reload();
    }
}

void CFrameWebContent::ShowHotelInfo(const CString& url)
{
    RECT valid{};
    m_frame.m_hotelInfoPlacement.GetValidRect(valid);
    const wxRect rect(valid.left, valid.top, valid.right - valid.left, valid.bottom - valid.top);
    const bool made = m_hotelInfoPopup == nullptr;
    if (made) {
        m_hotelInfoPopup = new CMyFrame(ApplicationShellContext(), 0, m_frame.GetSafeHwnd(), wxS("Hotel Info"), rect);
        m_hotelInfoPopup->SetPlacement(&m_frame.m_hotelInfoPlacement);
    }
    m_hotelInfoPopup->SetOwnerReference(&m_hotelInfoPopup);
    m_hotelInfoPopup->Navigate(url);
    m_hotelInfoPopup->Show();
    m_hotelInfoPopup->Raise();
    if (!made)
        m_hotelInfoPopup->SetSize(rect);
}

bool CFrameWebContent::HasCustomerData()
{
    const SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    return workspace != nullptr && workspace->maskData.m_customer.HasContent();
}

void CFrameWebContent::OnShowCustomerData()
{
    // The customer records of a workspace come with the mid-office hand-overs.
    const SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    if (workspace == nullptr || !HasCustomerData())
        return;
    CShowCustomerDataDlg dialog(workspace->maskData.m_customer, &m_frame);
    dialog.DoModal();
}

int CFrameWebContent::InsertWebTab(const CString& label, int position)
{
    // A blank workspace at the end of the strip, made current only while it is filled in.
    const int index = m_tabStrip->AddTab(label, position, false);
    LogTab(L"Kundentab neu", m_frame.TabLabel(index));
    SetSwitchBits(Switch0::AddingWorkspace, true);
    m_current = index;
    m_frame.OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    return index;
}

void CFrameWebContent::OpenWorkspaceTab(const CString& url, const CString& label, DWORD flags, BOOL select)
{
    if (url.IsEmpty() || m_frame.ActivateWorkspace(flags, url, CString(), TRUE))
        return;
    const int previous = m_current;
    const int index = InsertWebTab(label, -1);
    CreateWorkspaceWebView(TRUE, url, FALSE, label, flags, CString(), FALSE);
    if (SPLITTER* workspace = m_frame.GetCurrentWorkspace(); workspace != nullptr && workspace->pWebView != nullptr)
        workspace->pWebView->Hide();
    m_current = previous;
    if (select)
        m_frame.SelectTab(index);
}

BOOL CFrameWebContent::SendToServiceCenter(int pageFunction, const CString& text, const CString& url)
{
    for (SPLITTER& workspace : m_workspaces) {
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
    const SPLITTER* current = m_frame.GetCurrentWorkspace();
    if (current == nullptr || !(current->nFlags & flags))
        m_frame.ActivateWorkspace(flags, CString(), CString(), FALSE);
    current = m_frame.GetCurrentWorkspace();
    if (current != nullptr && (current->nFlags & flags) && current->pWebView != nullptr)
        current->pWebView->CallJSVoidFunction(L"externUpdateAfterAvailabilityCheck", text);
}

void CFrameWebContent::OnRenameCustomerTab()
{
    CString name;
    int answer = IDCANCEL;
    if (m_namePrompt) {
        answer = m_namePrompt(0, name);
    } else {
        CDlgGetMapName dialog(&m_frame, 0);
        answer = dialog.DoModal();
        name = dialog.m_strName;
    }
    if (answer == IDOK)
        m_tabStrip->RenameTab(name, m_current);
}

void CFrameWebContent::OnSettingsRequest()
{
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        if (m_workspaces[i].nFlags & Settings) {
            m_frame.SelectTab(i);
            return;
        }
    }
    const COfferViewApp* app = AfxGetApp();
    const CString url =
        SettingsPageUrl(EndpointUrl(URLID_OPTIONS), app != nullptr ? app->Agent().SessionId() : CString());
    const int previous = m_current;
    const CString label = LoadAppText(IDS_SETTINGS_TAB);
    const int index = InsertWebTab(label, -1);
    CreateWorkspaceWebView(TRUE, url, TRUE, label, SettingsTab, CString(), FALSE);
    if (m_workspaces[index].pWebView != nullptr)
        m_workspaces[index].pWebView->Hide();
    // The tab went to the end: the remembered index still names the tab the agent left.
    m_current = previous;
    m_frame.SelectTab(index);
    m_tabStrip->SetSettingsButtonState(true);
}

void CFrameWebContent::ShowClosedWidgets()
{
    if (const SPLITTER* workspace = m_frame.GetCurrentWorkspace();
        workspace != nullptr && workspace->pGadgetsFrame != nullptr)
        workspace->pGadgetsFrame->ShowHiddenWidgets();
}

void CFrameWebContent::OpenSettingsSheet(int startPage)
{
    // The pages put what the server keeps in its session into the pusher; it goes out once the
    // sheet is closed, however it was closed.
    CPushOptionsToSession pusher;
    {
        CSheetSettings sheet(&m_frame, &pusher, static_cast<CSheetSettings::EPage>(startPage));
        sheet.ShowModal();
    }
    pusher.Push();
}

void CFrameWebContent::OnRentalCarTab(const CString& key, const CString& place)
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CString label = LoadAppText(IDS_RENTAL_CAR_TAB) + L" - " + place;
    const CString url = EndpointUrl(URLID_RENTALCAR);
    const CString formData =
        RentalCarFormData(app->Agent().SessionId(), CString(app->Agent().m_session.GetCarRentalAgencies()), key, place);
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        SPLITTER& workspace = m_workspaces[i];
        if (workspace.nFlags & RentalCar) {
            workspace.strUrl = url;
            workspace.strPostData = formData;
            workspace.bNavigated = 0;
            m_tabStrip->RenameTab(label, i);
            return;
        }
    }
    const int previous = m_current;
    const int index = InsertWebTab(label, -1);
    SPLITTER& workspace = m_workspaces[index];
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
        view->SetExternalDispatch(&m_frame);
        view->SetOwner(PageCommandTarget());
    }
    m_current = previous >= index ? previous + 1 : previous;
}

void CFrameWebContent::OnOpenWebTab(const CString& url, const CString& label)
{
    if (url.IsEmpty())
        return;
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        SPLITTER& workspace = m_workspaces[i];
        if (workspace.nFlags & WebTab) {
            workspace.strUrl = url;
            workspace.strPostData.Empty();
            workspace.bNavigated = 0;
            m_tabStrip->RenameTab(label, i);
            return;
        }
    }
    const int previous = m_current;
    const int index = InsertWebTab(label, -1);
    SPLITTER& workspace = m_workspaces[index];
    if (workspace.pWebView == nullptr) {
        workspace.pWebView = NewWorkspaceView(kSecondPaneId);
        workspace.strUrl = url;
        workspace.strPostData.Empty();
        workspace.bNavigated = 0;
        workspace.nFlags = WebTab | RequestedWebTab;
    }
    m_current = previous >= index ? previous + 1 : previous;
}

LRESULT CFrameWebContent::OnOpenFlightBookingForm(WPARAM, LPARAM)
{
    if (!m_frame.ActivateWorkspace(FlightForm, CString(), CString(), FALSE) && !CreateFlightFormWorkspace()) {
        m_frame.RecalcLayout();
        return 0;
    }
    SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    if (workspace != nullptr && (workspace->nFlags & FlightForm) && workspace->pPluginView != nullptr) {
        m_currentBar->Hide();
        auto* host = static_cast<BookingViewPlaceholder*>(workspace->pPluginView);
        SendOfferToFlightForm(*host);
        host->Show();
        if (wxWindow* view = host->PluginWindow())
            view->SetFocus();
    }
    m_frame.RecalcLayout();
    return 0;
}

bool CFrameWebContent::CreateFlightFormWorkspace()
{
    m_frame.SaveSplitterPositions();
    const int previous = m_current;
    const SPLITTER* current = m_frame.GetCurrentWorkspace();
    m_frame.HideWorkspace(previous, current != nullptr && (current->nFlags & Classic));
    // At the end of the strip, before its add tab.
    const int position = m_tabStrip->GetTabCount() - (m_tabStrip->HasAddTab() ? 1 : 0);
    SetSwitchBits(Switch0::AddingWorkspace, true);
    const int index = m_tabStrip->AddTab(LoadAppText(IDS_FLIGHTFORM_TAB), position, true);
    LogTab(L"Kundentab neu", m_frame.TabLabel(index));
    m_current = index;
    m_frame.OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    m_frame.UpdateTabCloseButton(-1, TRUE);

    SPLITTER& workspace = m_workspaces[static_cast<std::size_t>(index)];
    workspace.nKid = SessionKid();
    workspace.nFlags = FlightFormTab;
    workspace.pDlgBar = nullptr;
    const COfferViewApp* app = AfxGetApp();
    auto* host = new BookingViewPlaceholder(m_client, kFirstPaneId);
    host->SetProductPage(app != nullptr ? app->GetDeploymentSettings().productPage : SDeploymentSettings().productPage);
    m_clientSizer->Add(host, 1, wxEXPAND);
    workspace.pPluginView = host;
    // The plug-in's view takes the host's size when it is made.
    m_frame.RecalcLayout();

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
    m_toldFlightFormMissing = true;
    m_frame.Ask(IDS_FLIGHTFORM_PLUGIN_MISSING);
}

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
    if (CMyFrame* popup = std::exchange(m_hotelInfoPopup, nullptr)) {
        popup->SetOwnerReference(nullptr);
        popup->Destroy();
    }
}
