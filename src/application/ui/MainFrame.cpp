#include "application/ui/MainFrame.h"

#include "offers/ui/DeskExchangeDlg.h"
#include "application/ui/SheetSettings.h"
#include "net/PushOptionsToSession.h"
#include "tags/TagStores.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <cwchar>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "common/AppStrings.h"
#include "common/ProtocolUrl.h"
#include "common/ShellExecute.h"
#include "common/StartSwitches.h"
#include "common/RequestService.h"
#include "common/StringIds.h"
#include "application/ui/FrameHandOvers.h"
#include "application/ui/MainMenu.h"
#include "application/FrameCommandTables.h"
#include "application/FramePlacement.h"
#include "application/ui/MainFrameKeys.h"
#include "application/OfferViewApp.h"
#include "application/ShellContext.h"
#include "application/PostLoginPlan.h"
#include "application/TabIdCounter.h"
#include "application/WebContentPlan.h"
#include "application/WorkspaceFlags.h"
#include "export/ui/MaskeView.h"
#include "export/ui/MyFrame.h"
#include "export/ui/NewCustomerDataDlg.h"
#include "grids/ui/GridView.h"
#include "search/SearchBarFrameRules.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/StdGrid.h"
#include "net/LoginList.h"
#include "net/SslConnection.h"
#include "net/UpdateDownload.h"
#include "platform/CodePage.h"
#include "net/UrlDirectory.h"
#include "net/ui/LoginDlg.h"
#include "offers/ui/VakanzListView.h"
#include "offers/ui/YouWantToClose.h"
#include "platform/MessagePayload.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarBlau.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "shell/CustomerTabRules.h"
#include "shell/ui/BookingViewPlaceholder.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/DlgGetMapName.h"
#include "shell/ui/GGChild.h"
#include "shell/ui/GadgetsFrame.h"
#include "application/ui/WidgetContent.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabDlgBar.h"
#include "shell/ui/WebSplashWnd.h"

using namespace WorkspaceFlags;

namespace {

struct SUpdateMessage
{
    CString text;
    EUpdateMessageIcon icon = EUpdateMessageIcon::Default;
};

constexpr int kPaneWidths[CMainFrame::PaneCount] = {-1, 260, 220, 40, 44, 44, 44};
// The lock keys of the status panes 4 to 6, with the text each pane shows while its key is on.
constexpr std::pair<wxKeyCode, UINT> kLockKeyPanes[] = {
    {WXK_CAPITAL, IDS_INDICATOR_CAPS}, {WXK_NUMLOCK, IDS_INDICATOR_NUM}, {WXK_SCROLL, IDS_INDICATOR_SCRL}};

// Whether the lock of the key is on. X11 tells the toolkit only whether Scroll Lock is held down
// (it is no modifier); its lock is in the keyboard's indicator state, which GDK follows.
bool LockKeyOn(wxKeyCode key)
{
    if (key == WXK_SCROLL) {
        GdkDisplay* display = gdk_display_get_default();
        return display != nullptr && gdk_keymap_get_scroll_lock_state(gdk_keymap_get_for_display(display));
    }
    return wxGetKeyState(key);
}
// UM_SHOWWEBPAGE: the start pop-up of the login for the search bar.
constexpr WPARAM kStartPopupPage = 10;
// The window that fills a workspace. Windows numbered it 0xE900; wx ids stay below 32768.
constexpr int kFirstPaneId = wxID_ANY;
constexpr int kMinimumPane = 50;
// The bars' check box whose mark the frame keeps.
constexpr int kCheckControlId = 102;

// Both set: the user's search defaults apply to a new form.
constexpr DWORD kSwitchUserDefaults = Switch0::UserDefaultsOnNewCustomer | Switch0::UserDefaultsSet;
// Workspaces whose web view takes the edit commands.
constexpr DWORD kWebEditFlags = 0xa212fca;
// Switch word 0: the ServiceCenter holds offers.
constexpr DWORD kServiceCenterHasOffers = 0x20000;
// Switch word 1: markets without a booking mask (France, Great Britain).
constexpr DWORD kNoBookingMask = Switch1::MarketFranceOrUk;
// Session booking-system bit of the terminal mask.
constexpr DWORD kMaskBookingSystem = 0x40;
// The web booking-mask tab, found by its label.
constexpr const wchar_t* kBookingMaskLabel = L"Buchungsmaske";
// The second window of a workspace (rental car, web tab). Windows numbered it 0xE901.
constexpr int kSecondPaneId = wxID_ANY;
// The command id the workspace web views report their title commands and results with.
constexpr int kWorkspaceViewCommand = 3;
// How the desktop shows what it opens (kept for the log).
constexpr int kShowNormal = 1;
// The default travel-type radio of the main bar.
constexpr int kDefaultTravelTypeRadio = 2030;

void Log(const CString& text)
{
    COfferViewApp::WriteLog(text, false, false);
}

long MessageBoxIcon(EUpdateMessageIcon icon)
{
    switch (icon) {
    case EUpdateMessageIcon::Information:
        return wxICON_INFORMATION;
    case EUpdateMessageIcon::Exclamation:
        return wxICON_WARNING;
    case EUpdateMessageIcon::Default:
        break;
    }
    return 0;
}

int ProfileInt(const wchar_t* section, const wchar_t* name, int fallback)
{
    return CProfile::IsOpen() ? CProfile::Instance().GetInt(section, name, fallback) : fallback;
}

void WriteProfileInt(const wchar_t* section, const wchar_t* name, int value)
{
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(section, name, value);
}

DWORD SwitchWord()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->Switches().m_dwSwitches : 0;
}

void SetSwitchBits(DWORD bits, bool on)
{
    if (COfferViewApp* app = AfxGetApp()) {
        DWORD& word = app->MutableSwitches().m_dwSwitches;
        word = on ? (word | bits) : (word & ~bits);
    }
}

int SessionKid()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->Agent().m_session.GetKid()) : 0;
}

int PrimaryScreenWidth()
{
    if (wxDisplay::GetCount() == 0)
        return 1280;
    return wxDisplay(0u).GetGeometry().GetWidth();
}

SIZE WebPlacementSize()
{
    return PrimaryScreenWidth() < 1024 ? SIZE{800, 600} : SIZE{900, 700};
}

RECT ToRect(const wxRect& rect)
{
    return RECT{rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(), rect.GetTop() + rect.GetHeight()};
}

// The support log of what the agent did with the tabs: "<what>: '<label>'".
void LogTab(const wchar_t* what, const CString& paddedLabel)
{
    Log(CString(what) + L": '" + CCustomerTabRules::UnpadLabel(paddedLabel) + L"'");
}

std::vector<RECT> MonitorWorkAreas()
{
    std::vector<RECT> areas;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        areas.push_back(ToRect(wxDisplay(i).GetClientArea()));
    return areas;
}

}  // namespace

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, ToWx(ApplicationNameText()), wxDefaultPosition, wxSize(1024, 700))
    , m_regionInfoPlacement(L"region_info_pos", SIZE{240, 180}, SIZE{240, 180})
    , m_hotelInfoPlacement(L"hotel_info_pos", SIZE{240, 180}, SIZE{240, 180})
    , m_vacancyPlacement(L"vacancy_pos", SIZE{586, 550}, SIZE{240, 180})
    , m_webPlacement(L"web_pos", WebPlacementSize(), SIZE{240, 180})
{
    SetName(wxS("CMainFrame"));
    // The result views reach the workspace, the other grids and the page bridge through us;
    // their vacancy lists are the offers' list views.
    CGridView::SetHost(this);
    // Grid, mask and vacancy-list widgets are views of the libraries above the shell.
    m_widgetContent = std::make_unique<CWidgetContent>(*this);
    CGadgetsFrame::SetContentFactory(m_widgetContent.get());
    CGridView::SetVacancyListCreator(
        [](wxWindow* parent, wxWindowID id, const wxRect& rect, std::shared_ptr<CVakanzData> data) -> wxWindow* {
            auto* list =
                new CVakanzListView(AfxGetApp()->OffersContext(), parent, id, rect.GetPosition(), rect.GetSize());
            // Through the application: the list may outlive no frame, but the creator may.
            const auto frame = [] {
                COfferViewApp* app = AfxGetApp();
                return app != nullptr ? dynamic_cast<CMainFrame*>(app->GetMainWindow()) : nullptr;
            };
            list->SetHost({[frame] {
                               CMainFrame* main = frame();
                               COfferDlgBarBase* bar = main != nullptr ? main->GetCurrentBar() : nullptr;
                               return bar != nullptr ? bar->GetSafeHwnd() : HWND{};
                           },
                [frame](int count) {
                    if (CMainFrame* main = frame())
                        main->UpdateServiceCenterCount(count);
                }});
            list->Attach(std::move(data));
            return list;
        });
    SetBackgroundColour(wxColour(229, 232, 239));
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    PlaceWindow();
    wxStatusBar* statusBar = CreateStatusBar(PaneCount);
    statusBar->SetStatusWidths(PaneCount, kPaneWidths);
    UpdateLockKeyPanes();
    CreateBars();
    SetFrameTitle();
    SetTimer(GetSafeHwnd(), TimerStatusPane, kStatusPanePeriod);
    OnCreateClient();
    m_loggedTabId = GetCurrentCustomerTabId();
    m_keys = std::make_unique<CMainFrameKeys>(*this);
    if (COfferViewApp* app = AfxGetApp())
        m_menu = std::make_unique<CMainMenu>(*this, *app);
    SetMenuBarOf(GetAppLanguage());

    Bind(wxEVT_DESTROY, &CMainFrame::OnWindowDestroy, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        OnSizeOrMove();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        OnSizeOrMove();
    });
    Bind(wxEVT_MENU,
        [this](wxCommandEvent& event) { OnCommand(static_cast<int>(CMainMenu::CommandOf(event.GetId()))); });
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        UpdateMenuState();
    });
    // A lock key pressed in any window of the program ends in an idle pass.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        UpdateLockKeyPanes();
        KeepRestoredPlacement();
    });
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Enable(true);
            event.Check(m_checkValue102 != 0);
        },
        kCheckControlId);
    ConnectUpdateDownload();
    if (COfferViewApp* app = AfxGetApp()) {
        m_languageNotice = app->Notices().Subscribe(
            EAppNotice::LanguageChanged, [this, app] { ShowLanguage(app->Program().m_strLanguage); });
    }
}

CMainFrame::~CMainFrame()
{
    // wx sends the destroy event of a top-level window from its base destructor, when this
    // object's members are gone: the frame's last work is done here, while they still live.
    Unbind(wxEVT_DESTROY, &CMainFrame::OnWindowDestroy, this);
    OnGoingAway();
    if (CGridView::GetHost() == this)
        CGridView::SetHost(nullptr);
    if (CGadgetsFrame::GetContentFactory() == m_widgetContent.get())
        CGadgetsFrame::SetContentFactory(nullptr);
}

// ---------------------------------------------------------------- creation

void CMainFrame::PlaceWindow()
{
    CString text = CFramePlacement::DefaultText;
    if (CProfile::IsOpen())
        text = CProfile::Instance().GetString(L"DESIGN", L"WINDOWPOS", CFramePlacement::DefaultText);
    const std::vector<RECT> areas = MonitorWorkAreas();
    const SFramePlacement placement = CFramePlacement::FromProfileText(text, areas);
    const RECT& rect = placement.rect;
    m_normalRect = wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    SetSize(m_normalRect);
    m_restoredDecor = wxRect(m_decorSize.left, m_decorSize.top, m_decorSize.right, m_decorSize.bottom);
    m_restoredRect = placement.maximized ? wxRect() : m_normalRect;
    if (placement.maximized)
        Maximize(true);
}

void CMainFrame::KeepRestoredPlacement()
{
    constexpr long kWatchMs = 5000;
    if (m_restoredRect.IsEmpty() || !IsShown())
        return;
    const wxLongLong now = wxGetUTCTimeMillis();
    if (m_firstShownAt == 0)
        m_firstShownAt = now;
    if (IsMaximized() || IsIconized() || now - m_firstShownAt > kWatchMs) {
        m_restoredRect = wxRect();
        return;
    }
    const wxRect decor(m_decorSize.left, m_decorSize.top, m_decorSize.right, m_decorSize.bottom);
    if (decor == m_restoredDecor)
        return;
    m_restoredDecor = decor;
    SetSize(m_restoredRect);
}

void CMainFrame::ShowResolutionHint()
{
    // Shown once per profile on a small screen.
    if (PrimaryScreenWidth() >= 1024 || ProfileInt(L"Initialisierung", L"BildschirmAufloesung", 0) != 0)
        return;
    Ask(IDS_RESOLUTION_HINT);
    WriteProfileInt(L"Initialisierung", L"BildschirmAufloesung", 1);
}

void CMainFrame::CreateBars()
{
    m_frameSizer = new wxBoxSizer(wxVERTICAL);
    m_tabStrip = new CTabDlgBar(this, ApplicationShellContext(), GetSafeHwnd(), this);
    m_frameSizer->Add(m_tabStrip, 0, wxEXPAND);
    ShowResolutionHint();

    m_blueBar = new COfferDlgBarBlau(this);
    m_blueBar->SetAddViewHandler([this] { ShowClosedWidgets(); });
    m_frameSizer->Add(m_blueBar, 0, wxEXPAND);
    if (SwitchWord() & Switch0::WebMaskMode)
        m_blueBar->SetViewMode(0x20);
    else
        m_blueBar->Hide();

    CreateSearchBars();

    m_client = new wxPanel(this, wxID_ANY);
    m_client->SetBackgroundColour(wxColour(229, 232, 239));
    m_clientSizer = new wxBoxSizer(wxVERTICAL);
    m_client->SetSizer(m_clientSizer);
    m_frameSizer->Add(m_client, 1, wxEXPAND);
    SetSizer(m_frameSizer);
}

void CMainFrame::CreateSearchBars()
{
    // They stand below the tab strip and the blue bar, above the workspaces.
    m_mainBar = new COfferDlgBar(this, PrimaryScreenWidth() < 1280 ? 193 : 352);
    m_flightBar = new COfferDlgBarNurFlug(this);
    m_frameSizer->Insert(2, m_mainBar, 0, wxEXPAND);
    m_frameSizer->Insert(3, m_flightBar, 0, wxEXPAND);
    m_flightBar->UpdateTravelTypeLabels(1);
    m_flightBar->Hide();
    for (COfferDlgBarBase* bar :
        {static_cast<COfferDlgBarBase*>(m_mainBar), static_cast<COfferDlgBarBase*>(m_flightBar)}) {
        bar->SetPortChangedHandler([this](int port) { OnBarPortChanged(port); });
        bar->SetFrame(this);
        // Hand-overs that arrive as text (a car booked for the mask) reach the frame from here.
        bar->SetMainWindowTarget(GetSafeHwnd());
    }
    m_mainBar->UpdateTravelTypeLabels(0);
    m_mainBar->LayoutControls();
    m_mainBar->Show();
    m_currentBar = m_mainBar;
}

void CMainFrame::SetFrameTitle()
{
    COfferViewApp* app = AfxGetApp();
    m_shortVersion =
        ShortVersion(app != nullptr ? app->Program().m_strVersion : CString(COfferViewApp::ProgramVersion));
    CString title = LoadAppText(IDS_FRAME_TITLE) + L" " + m_shortVersion;
    if (SwitchWord() & Switch0::DebugMode) {
        CString server;
        CString basePath;
        CUrlDirectory::Instance().GetServer(server);
        CUrlDirectory::Instance().GetBasePath(basePath);
        title += L" (" + server + basePath + L")";
    }
    SetTitle(ToWx(title));
}

void CMainFrame::RecalcLayout()
{
    m_client->Layout();
    Layout();
}

void CMainFrame::SetFocus()
{
    if (m_keys == nullptr || !m_keys->RestoreFocus())
        wxFrame::SetFocus();
}

void CMainFrame::OnSizeOrMove()
{
    if (m_currentBar != nullptr)
        m_currentBar->ClosePopups(0);
    if (!IsMaximized() && !IsIconized() && IsShown())
        m_normalRect = GetRect();
}

// ---------------------------------------------------------------- login

void CMainFrame::HandelLogin(const SLoginResult& result)
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // First of all, so that the bars, menus, tabs and pages below come in the market's
    // language.
    SwitchToTheMarketsLanguage(*app);
    if (!result.startPopup.url.empty()) {
        // The bar shows it in its page pop-up, with the title and size the login gave.
        SendMessage(
            m_currentBar->GetSafeHwnd(), UM_SHOWWEBPAGE, kStartPopupPage, reinterpret_cast<LPARAM>(&result.startPopup));
    }
    if (SPLITTER* workspace = GetCurrentWorkspace())
        workspace->nKid = SessionKid();
    // The rating column of the hotels grid depends on the features of the account just logged in.
    if (auto* hotels = dynamic_cast<CGridView2*>(GetGrid(1)))
        hotels->UpdateOptionalColumn();
    RefreshTravelTypeForFeatures(*app);

    m_mainBar->LayoutControls();
    m_flightBar->UpdateTravelTypeLabels(5);
    m_flightBar->LayoutControls();
    UpdateCurrencyLabels();

    m_customerDescription = result.customerDesc;
    SetStatusText(ToWx(AgentStatusText(*app, m_customerDescription)), PaneAgent);

    if (GetMenuBar() != nullptr) {
        BuildMenus();
    } else {
        Log(L"Can't find menubar.");
        if (m_currentBar->GetShowAll() == 1)
            SetSwitchBits(Switch0::BookedOutShown, true);
    }
    ShowNewsInFirstCustomerWorkspace();
    if ((SwitchWord() & kSwitchUserDefaults) == kSwitchUserDefaults)
        m_currentBar->ApplyUserDefaults();

    const std::vector<WEBTAB> webTabs = CollectWebTabs(*app, result.webTabs, result.serviceCenterCount);
    app->MutableSwitches().m_dwFeatures = FeaturesAfterWebTabs(*app);
    if (!webTabs.empty()) {
        if (m_tabStrip->GetTabCount() > 1)
            RemoveStaticTabs();
        CreateStaticWebTabs(webTabs);
    }
    if (SPLITTER* workspace = GetCurrentWorkspace(); workspace != nullptr && workspace->pWebView == nullptr)
        workspace->nKid = SessionKid();

    SetTitleForMarket(*app);
    if (CString url = FirstStartServiceCenterUrl(*app); !url.IsEmpty()) {
        ActivateWorkspace(ServiceCenter, url, CString(), FALSE);
        WriteProfileInt(L"Initialisierung", L"FirstStart", 1);
    }
    Log(L"Ende HandelLogin");
    m_currentBar->GetSearchContextJson(m_currentBar->GetParams(-1, 1, CString()), 1);
    KillTimer(GetSafeHwnd(), TimerCacheAges);
    // An answer the login could not apply as a whole (another owner logged in) is asked for
    // again at once with the new owner's ages.
    SetTimer(GetSafeHwnd(), TimerCacheAges, app->TagStores().TakeNeedsUpdate() ? 1000 : kCacheAgesPeriod);
    const bool wideHotelImages = (app->Switches().m_dwSwitches2 & Switch1::LargeHotelImages) != 0;
    m_hotelInfoPlacement.ResetDefaultSize(wideHotelImages ? SIZE{1020, 750} : SIZE{795, 750});
    m_regionInfoPlacement.ResetDefaultSize(SIZE{1200, 800});
    Log(CStartSwitches::GetFeatureDescription(app->Switches().m_dwFeatures, app->Agent().m_session.GetFeatures2()));
    OnSearchPortChanged(0, 1, 1);
    // The agent starts with the search: typing goes into the search bar's first field.
    m_keys->FocusFirstField();
}

void CMainFrame::RefreshTravelTypeForFeatures(const COfferViewApp& app)
{
    // The travel types a bar offers depend on feature bits 0x100 and 0x8; the first login
    // always shows them afresh.
    const int features = static_cast<int>(app.Switches().m_dwFeatures & 0x108);
    if (features == m_rememberedFeatures)
        return;
    m_rememberedFeatures = features;
    const int port = m_currentBar->GetPort();
    int index = port - 651;
    if (port == 650 || port == 651 || port == 654)
        index = 0;
    else if (port == 655)
        index = 3;
    m_currentBar->ShowTravelType(index, 1);
}

void CMainFrame::ShowNewsInFirstCustomerWorkspace()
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

void CMainFrame::SwitchToTheMarketsLanguage(COfferViewApp& app)
{
    // Only a market outside Germany, Austria and Switzerland, and only while the agent has not
    // chosen a language.
    if (!app.IsOrvadoMode(false))
        return;
    const CString chosen =
        CProfile::IsOpen() ? CProfile::Instance().GetString(L"Initialisierung", L"Sprache", L"") : CString();
    if (!chosen.IsEmpty())
        return;
    const int index = LanguageIndexForMarket(app.Agent().m_strCountry);
    const std::vector<CString>& keys = MainMenuLanguageKeys();
    if (index < 0 || static_cast<std::size_t>(index) >= keys.size() || app.Program().m_strLanguage == keys[index])
        return;
    // The login that is ending has the session; the server learns the language with it, so a
    // second login (and a second password question) is not needed.
    SwitchLanguage(keys[index]);
}

void CMainFrame::ShowNewsInWidgets(const SPLITTER& workspace)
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

void CMainFrame::SetTitleForMarket(COfferViewApp& app)
{
    const bool dach = !app.IsOrvadoMode(false);
    m_blueBar->SetPicture(dach ? 1 : 4);
    SetTitle(ToWx(TitleForMarket(
        TitleForAgent(app.Program().m_strVersion, app.Agent().m_strAgencyName, app.Agent().m_strUserName), dach)));
}

void CMainFrame::UpdateCurrencyLabels()
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CString currency = app->GetCurrencyCode(false);
    std::vector<int> kinds = {0, 2};
    if (m_currentBar->GetPortText() == L"652")
        kinds.push_back(1);
    for (const int kind : kinds) {
        if (CStdGrid* grid = GetGrid(kind))
            grid->SetCurrencyHeader(currency);
    }
    if (const CString label = PriceLabelForMarket(*app); !label.IsEmpty())
        m_currentBar->SetPriceLabel(label);
}

void CMainFrame::SetStatusText(const wxString& text, int number)
{
    wxFrame::SetStatusText(text, number);
    // The pane is emptied on a fixed beat; without a new start a note that came just before the
    // beat would vanish before the agent could read it.
    if (number == PaneMessage && !text.empty() && !IsBeingDeleted())
        SetTimer(GetSafeHwnd(), TimerStatusPane, kStatusPanePeriod);
}

void CMainFrame::SetStatusPaneText(int pane, const CString& text)
{
    // Pane 1 names the agent as well as the exclusive mark: it is built whole, so that a
    // toggle of the mark does not wipe the agent from it.
    const COfferViewApp* app = AfxGetApp();
    if (pane == PaneAgent && app != nullptr) {
        SetStatusText(ToWx(AgentStatusText(*app, m_customerDescription)), PaneAgent);
        return;
    }
    SetStatusText(ToWx(text), pane);
}

IApplicationShell* CMainFrame::Shell()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->Shell() : nullptr;
}

// ---------------------------------------------------------------- menus

void CMainFrame::SetMenuBarOf(AppLanguage language)
{
    wxMenuBar* old = GetMenuBar();
    SetMenuBar(CMainMenu::CreateMenuBar(language));
    delete old;
    LogMenuBar();
    UpdateMenuState();
}

void CMainFrame::BuildMenus()
{
    wxMenuBar* bar = GetMenuBar();
    const COfferViewApp* app = AfxGetApp();
    if (bar == nullptr || app == nullptr)
        return;
    SMainMenuInput input;
    input.account = MainMenuAccountOf(*app);
    input.showAll = m_currentBar->GetShowAll();
    const SMainMenuFollowUp followUp = CMainMenu::BuildMenus(*bar, input);
    if (input.account.features & Feature0::BookedOutFilters)
        SetBookedOutFilter(input.showAll);
    LogMenuBar();
    UpdateMenuState();
    if (followUp.sendAllBookedOut)
        OnCommand(MainMenuCommand::AllBookedOut);
    KillTimer(GetSafeHwnd(), TimerCacheCleaner);
    SetTimer(GetSafeHwnd(), TimerCacheCleaner, kCacheCleanerPeriod);
}

SMenuUpdateState CMainFrame::MenuUpdateState()
{
    SMenuUpdateState state;
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr) {
        state.switches = app->Switches().m_dwSwitches;
        state.features = app->Switches().m_dwFeatures;
        state.market = app->Agent().m_strCountry;
        state.languageKey = app->Program().m_strLanguage;
        state.sessionKid = SessionKid();
        const SProgramState& program = app->Program();
        state.adminToolAvailable = !program.m_strBookingId.IsEmpty() ||
            (!program.m_strProcessNumber.IsEmpty() && !program.m_strBrand.IsEmpty());
    }
    for (int i = 0; i < MainMenuCommand::MaxLoginEntries; ++i)
        state.loginKids.push_back(GetLoginKid(i));
    const SPLITTER* workspace = GetCurrentWorkspace();
    state.workspaceHasMainSplitter = workspace != nullptr && workspace->pSplitter != nullptr;
    state.webBookingMaskMode = (state.switches & Switch0::WebMaskMode) != 0;
    state.travelTypeCode = m_currentBar->GetPort();
    if (wxMenuBar* bar = GetMenuBar()) {
        auto checked = [bar](UINT command) {
            const wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(command));
            return item != nullptr && item->IsCheckable() && item->IsChecked();
        };
        state.exclusiveChecked = checked(MainMenuCommand::ExclusiveOnly);
        state.vizeDivChecked = checked(MainMenuCommand::VizeDiv);
    }
    return state;
}

void CMainFrame::UpdateMenuState()
{
    wxMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    CMainMenu::ApplyUpdate(*bar, MenuUpdateState());
    if (wxMenuItem* close = bar->FindItem(CMainMenu::ItemId(MainMenuCommand::CloseCustomer))) {
        const bool closable = UpdateTabCloseButton(-1, FALSE);
        if (close->IsEnabled() != closable)
            close->Enable(closable);
    }
}

// ---------------------------------------------------------------- web tabs

void CMainFrame::CreateStaticWebTabs(const std::vector<WEBTAB>& tabs)
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr || tabs.empty())
        return;
    SetSwitchBits(Switch0::AddingWorkspace, true);
    const int remembered = m_current;
    SaveSplitterPositions();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const SStaticWebTab tab = PrepareStaticWebTab(*app, tabs[i]);
        const int index = m_tabStrip->AddTab(tab.title, static_cast<int>(i), false);
        LogTab(L"Kundentab neu", TabLabel(index));
        m_current = index;
        OnCreateClient();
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
    RaiseWindow(
        m_workspaces[m_current], CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(m_workspaces[m_current])));
    RecalcLayout();
    LogSelectedTab();
}

CKLHtmlView* CMainFrame::CreateWebView(const SStaticWebTab& tab)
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
        view->SetExternalDispatch(this);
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

BOOL CMainFrame::ActivateWorkspace(DWORD flags, const CString& url, const CString& formData, BOOL exact)
{
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        SPLITTER& workspace = m_workspaces[i];
        if (exact ? workspace.nFlags != flags : (workspace.nFlags & flags) == 0)
            continue;
        if (workspace.nFlags & OwnWebPage) {
            if (!url.IsEmpty()) {
                workspace.strUrl = url;
                workspace.bNavigated = 0;
            }
            if (!formData.IsEmpty()) {
                workspace.strPostData = formData;
                workspace.bNavigated = 0;
            }
        }
        if (i == m_current) {
            ShowWorkspace(i, FALSE);
            return TRUE;
        }
        return SelectTab(i);
    }
    return FALSE;
}

// ---------------------------------------------------------------- language

void CMainFrame::OnLanguageSwitch(UINT idOrIndex)
{
    COfferViewApp* app = AfxGetApp();
    const std::vector<CString>& keys = MainMenuLanguageKeys();
    const bool fromMenu = idOrIndex > 100;
    const UINT index = idOrIndex > 99 ? idOrIndex - MainMenuCommand::FirstLanguage : idOrIndex;
    if (app == nullptr || index >= keys.size())
        return;
    const CString key = keys[index];
    if (app->Program().m_strLanguage == key)
        return;
    if (fromMenu && Ask(IDS_LANGUAGE_SWITCH_QUESTION) != IDYES)
        return;
    if (!SwitchLanguage(key))
        return;

    // The switch ends in a new login; until it succeeds nobody is logged in.
    const int kid = SessionKid();
    app->MutableAgent().m_session.ClearKid();
    if (m_loginRunner) {
        m_loginRunner(kid);
    } else {
        CLoginDlg login(this, AfxGetApp()->NetContext(), -1, kid);
        login.DoModal();
    }
}

bool CMainFrame::SwitchLanguage(const CString& key)
{
    COfferViewApp* app = AfxGetApp();
    // The server learns the new language; nobody waits for its answer. The request has no
    // window, so its answer cannot be taken for a message of the frame's own.
    RequestThreadData(nullptr, false, false);
    if (!g_sslConnection.Connect()) {
        Log(CString(L"CMainFrame::OnLanguageSwitch: keine Verbindung: ") + g_sslConnection.GetLastErrorText());
        return false;
    }
    g_sslConnection.SetRequestPath(LanguageSwitchRequestPath(*app, key).Std());
    RequestThreadDataCallback(REQUEST_NO_TARGET, nullptr, true, false);

    app->SetLanguage(key);
    RemoveStaticTabs();
    CloseCustomerTabs();
    if (!RecreateBars())
        return false;
    SetMenuBarOf(GetAppLanguage());
    RecalcLayout();
    for (COfferDlgBarBase* bar :
        {static_cast<COfferDlgBarBase*>(m_mainBar), static_cast<COfferDlgBarBase*>(m_flightBar)})
        bar->SetPortText(L"652");
    m_mainBar->ClickRadio(2030);

    CString text;
    text.Format(L"Sprache wird auf '%s' gestellt!", key);
    Log(text);
    if (CProfile::IsOpen())
        CProfile::Instance().WriteString(L"Initialisierung", L"Sprache", key);
    ShowLanguage(key);
    app->ResetInfoBalloon();
    if (CGridView* hotels = GetGridView(1, FALSE))
        hotels->ResetInfoTabs();
    return true;
}

bool CMainFrame::RecreateBars()
{
    // The bars are built in the interface language: after a switch they are made anew.
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr)
        workspace->pDlgBar = nullptr;
    for (wxWindow* bar : std::initializer_list<wxWindow*>{m_tabStrip, m_blueBar, m_mainBar, m_flightBar}) {
        m_frameSizer->Detach(bar);
        bar->Destroy();
    }
    m_current = 0;
    m_tabStrip = new CTabDlgBar(this, ApplicationShellContext(), GetSafeHwnd(), this);
    m_frameSizer->Insert(0, m_tabStrip, 0, wxEXPAND);
    m_blueBar = new COfferDlgBarBlau(this);
    m_blueBar->SetAddViewHandler([this] { ShowClosedWidgets(); });
    m_frameSizer->Insert(1, m_blueBar, 0, wxEXPAND);
    m_blueBar->Hide();
    CreateSearchBars();
    if (workspace != nullptr)
        workspace->pDlgBar = m_mainBar;
    m_loggedTabId = GetCurrentCustomerTabId();
    return true;
}

CString CMainFrame::ShortVersion(const CString& version)
{
    // Major, minor and release; the build number stays for the about box.
    int dots = 0;
    for (int i = 0; i < version.GetLength(); ++i) {
        if (version[i] == L'.' && ++dots == 3)
            return version.Left(i);
    }
    return version;
}

CString CMainFrame::AgentText(const CString& agency, const CString& user)
{
    return agency + L" / " + user;
}

CString CMainFrame::TitleForAgent(const CString& version, const CString& agency, const CString& user)
{
    return ApplicationNameText() + L" " + ShortVersion(version) + L" - " + AgentText(agency, user);
}

// ---------------------------------------------------------------- language pane

CString CMainFrame::LanguagePaneText(const CString& languageKey)
{
    static constexpr std::pair<const wchar_t*, const wchar_t*> kCodes[] = {
        {L"LANG_GERMAN", L"D"},
        {L"LANG_DUTCH", L"NL"},
        {L"LANG_ENGLISH", L"GB"},
        {L"LANG_FRENCH", L"F"},
        {L"LANG_POLISH", L"PL"},
    };
    for (const auto& [key, code] : kCodes) {
        if (languageKey == key)
            return code;
    }
    return {};
}

void CMainFrame::UpdateLockKeyPanes()
{
    wxStatusBar* statusBar = GetStatusBar();
    if (statusBar == nullptr || statusBar->GetFieldsCount() < PaneCount)
        return;
    int pane = PaneCapsLock;
    for (const auto& [key, textId] : kLockKeyPanes) {
        const wxString text = LockKeyOn(key) ? ToWx(LoadAppText(textId)) : wxString();
        // Only a change is drawn: this runs on every idle pass.
        if (statusBar->GetStatusText(pane) != text)
            statusBar->SetStatusText(text, pane);
        ++pane;
    }
}

void CMainFrame::ShowLanguage(const CString& languageKey)
{
    const CString code = LanguagePaneText(languageKey);
    if (!code.IsEmpty())
        SetStatusText(ToWx(code), PaneLanguage);
}

// ---------------------------------------------------------------- window messages

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_TABCHANGED:
        return OnTabChanged();
    case UM_OPENCUSTOMERTAB:
        if (wParam == 1 && lParam != 0)
            NewCustomerTab(*reinterpret_cast<const CString*>(lParam));
        return 0;
    case UM_CLOSETABREQUEST:
        return OnCloseTabRequest();
    case UM_CLOSEMASKREQUEST:
        return OnCloseMaskRequest();
    case UM_RENAMECUSTOMERTAB:
        OnRenameCustomerTab();
        return 0;
    case UM_OPENSETTINGS:
        if (wParam == OPENSETTINGS_OPERATOR_SETS)
            OpenSettingsSheet(CSheetSettings::OperatorSetPage);
        else
            OnSettingsRequest();
        return 0;
    case UM_RENTALCARTAB:
        if (wParam != 0) {
            const auto* values = reinterpret_cast<const CString*>(wParam);
            OnRentalCarTab(values[0], values[1]);
        }
        return 0;
    case UM_OPENWEBTAB:
        if (wParam != 0) {
            const auto* values = reinterpret_cast<const CString*>(wParam);
            OnOpenWebTab(values[0], values[1]);
        }
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_COMMAND:
        OnCommand(static_cast<int>(wParam & 0xFFFF));
        return 0;
    case WM_VRWEBSTART:
        return OnVRWebStart(CMessagePayload::Get<CString>(lParam), wParam);
    case WM_WEBSTART:
        OnWebStart(CMessagePayload::Get<CString>(lParam), wParam);
        return 0;
    case WM_WEBMW:
        OnWebMW(CMessagePayload::Get<CString>(lParam), wParam);
        return 0;
    case UM_OFFERTOBOOKINGMASK:
        return OnOfferToBookingMask(wParam, lParam);
    case UM_GENERATEPAGINAR:
        return OnGeneratePaginar(wParam);
    case UM_OPENFLIGHTFORM:
        return OnOpenFlightBookingForm(wParam, lParam);
    case UM_EXTERNALSEARCHREQUEST:
        ApplyExternalSearchRequest(CMessagePayload::Get<CString>(lParam));
        return 0;
    case UM_UPDATE_STATUSTEXT:
        OnUpdateStatusText(CMessagePayload::Get<CString>(lParam));
        return 0;
    case UM_UPDATE_MESSAGE: {
        const auto& update = CMessagePayload::Get<SUpdateMessage>(lParam);
        OnUpdateMessage(update.text, static_cast<int>(update.icon));
        return 0;
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- update download

void CMainFrame::ConnectUpdateDownload()
{
    // The download runs on its own thread: its texts travel as posted messages, which are
    // dropped once this frame is gone.
    const HWND frame = GetSafeHwnd();
    SUpdateUi ui;
    ui.statusText = [frame](const CString& text) {
        PostMessage(frame, UM_UPDATE_STATUSTEXT, 0, CMessagePayload::Of(text));
    };
    ui.message = [frame](const CString& text, EUpdateMessageIcon icon) {
        PostMessage(frame, UM_UPDATE_MESSAGE, 0, CMessagePayload::Of(SUpdateMessage{text, icon}));
    };
    SetUpdateDownloadUi(std::move(ui));
}

void CMainFrame::OnUpdateStatusText(const CString& text)
{
    SetStatusText(ToWx(text), PaneUpdate);
}

void CMainFrame::OnUpdateMessage(const CString& text, int icon)
{
    CMessageBox::Show(ToWx(text), wxOK | MessageBoxIcon(static_cast<EUpdateMessageIcon>(icon)), this);
}

// ---------------------------------------------------------------- workspaces

std::vector<SWorkspaceShape> CMainFrame::Shapes() const
{
    std::vector<SWorkspaceShape> shapes;
    for (const SPLITTER& workspace : m_workspaces)
        shapes.push_back(SWorkspaceShape::Of(workspace));
    return shapes;
}

SPLITTER* CMainFrame::GetCurrentWorkspace()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_workspaces.size()))
        return nullptr;
    return &m_workspaces[m_current];
}

int CMainFrame::GetCurrentCustomerTabId()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr ? workspace->nTabId : 0;
}

BOOL CMainFrame::OnCreateClient()
{
    if (SwitchWord() & Switch0::AddingWorkspace) {
        // The caller fills in flags and windows of the blank record.
        SPLITTER blank;
        blank.nFlags = Classic;
        blank.nTabId = CTabIdCounter::Next();
        const int at = std::clamp(m_current, 0, static_cast<int>(m_workspaces.size()));
        m_workspaces.insert(m_workspaces.begin() + at, blank);
        return TRUE;
    }

    SPLITTER workspace;
    workspace.nFlags = Classic;
    workspace.nKid = SessionKid();
    workspace.pDlgBar = m_mainBar;
    m_currentBar = m_mainBar;
    m_mainBar->InitSearchData(workspace.searchData);
    int port = ProfileInt(L"UI", L"RA", 4) + 650;
    if (!m_workspaces.empty()) {
        port = 654;
        const COfferViewApp* app = AfxGetApp();
        if (app != nullptr && app->LacksFeatures0x24())
            workspace.searchData.nVABit = 8;
        m_mainBar->ApplySearchData(workspace.searchData, 0);
        if ((SwitchWord() & kSwitchUserDefaults) == kSwitchUserDefaults)
            m_mainBar->ApplyUserDefaults();
    }
    m_mainBar->SetPort(port);

    auto* splitter =
        new wxSplitterWindow(m_client, kFirstPaneId, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    splitter->SetMinimumPaneSize(kMinimumPane);
    splitter->SetSashGravity(0.0);
    auto* hotels = new CGridView(AfxGetApp()->GridsContext(), splitter);
    splitter->Initialize(hotels);
    m_clientSizer->Add(splitter, 1, wxEXPAND);
    workspace.pSplitter = splitter;
    workspace.nTabId = CTabIdCounter::Next();

    if (m_insertPosition < 0 || m_insertPosition >= static_cast<int>(m_workspaces.size())) {
        m_workspaces.push_back(workspace);
        m_current = static_cast<int>(m_workspaces.size()) - 1;
    } else {
        m_workspaces.insert(m_workspaces.begin() + m_insertPosition, workspace);
        m_current = m_insertPosition;
    }
    LayoutWorkspace(port == 652, TRUE);
    return TRUE;
}

CGridView* CMainFrame::PaneView(const SPLITTER& workspace, EGridPane pane) const
{
    wxSplitterWindow* main = workspace.pSplitter;
    wxSplitterWindow* nested = workspace.pNestedSplitter;
    auto left = [](wxSplitterWindow* splitter) -> wxWindow* {
        return splitter != nullptr && splitter->IsSplit() ? splitter->GetWindow1() : nullptr;
    };
    auto right = [](wxSplitterWindow* splitter) -> wxWindow* {
        if (splitter == nullptr)
            return nullptr;
        return splitter->IsSplit() ? splitter->GetWindow2() : splitter->GetWindow1();
    };
    switch (pane) {
    case EGridPane::MainLeft:
        return dynamic_cast<CGridView*>(left(main));
    case EGridPane::MainRight:
        return dynamic_cast<CGridView*>(right(main));
    case EGridPane::NestedTop:
        return nested != nullptr ? dynamic_cast<CGridView*>(nested->GetWindow1()) : nullptr;
    case EGridPane::NestedBottom:
        return nested != nullptr ? dynamic_cast<CGridView*>(nested->GetWindow2()) : nullptr;
    case EGridPane::Widget:
    case EGridPane::None:
        break;
    }
    return nullptr;
}

CGridView* CMainFrame::GetGridView(int kind, BOOL skipWidgets)
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return nullptr;
    const SGridPlace place =
        CWorkspaceRules::GridPlace(SWorkspaceShape::Of(*workspace), kind, skipWidgets, m_currentBar->GetPortText());
    if (place.pane == EGridPane::Widget) {
        if (workspace->pGadgetsFrame == nullptr || place.widget == nullptr)
            return nullptr;
        return dynamic_cast<CGridView*>(workspace->pGadgetsFrame->FindGridWidget(place.widget, TRUE));
    }
    return PaneView(*workspace, place.pane);
}

CStdGrid* CMainFrame::GetGrid(int kind)
{
    CGridView* view = GetGridView(kind, FALSE);
    return view != nullptr ? view->GetGrid() : nullptr;
}

void CMainFrame::LayoutWorkspace(BOOL flightLayout, BOOL hotels)
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return;
    const int port = m_currentBar->GetPort();
    if (port == 777 || port == 667) {
        ShowTravelTypePage(port);
        return;
    }
    const CString portText = m_currentBar->GetPortText();
    if (portText == L"777" || portText == L"667" || workspace->pWebView != nullptr) {
        if (workspace->pWebView != nullptr)
            workspace->pWebView->Hide();
        workspace->nFlags &= ~(CityTrip | OwnWebPage | ShowsBar);
    }
    wxSplitterWindow* main = workspace->pSplitter;
    if (main == nullptr)
        return;
    main->Show();
    wxWindow* right = main->IsSplit() ? main->GetWindow2() : main->GetWindow1();
    wxWindow* oldLeft = main->IsSplit() ? main->GetWindow1() : nullptr;
    if (oldLeft != nullptr)
        SaveSplitterPositions();
    const int width = ProfileInt(L"DESIGN", L"MAINSPLITTER", PrimaryScreenWidth() / 2);
    auto* rightView = dynamic_cast<CGridView*>(right);

    wxWindow* newLeft = nullptr;
    CGridView* firstGrid = nullptr;
    if (flightLayout) {
        const bool flights = m_currentBar->UsesFlightGrids();
        auto* view = new CGridView(AfxGetApp()->GridsContext(), main);
        view->CreateGrid(flights ? IDS_GRID_OUTBOUND_FLIGHTS : IDS_GRID_REGIONS, flights ? 3 : 0, m_currentBar);
        if (rightView != nullptr)
            rightView->CreateGrid(
                flights ? IDS_GRID_RETURN_FLIGHTS : IDS_GRID_FLIGHT_OFFERS, flights ? 4 : 2, m_currentBar);
        if (flights)
            NavigateInfoPage(view, TRUE);
        workspace->pNestedSplitter = nullptr;
        newLeft = view;
        firstGrid = view;
    } else {
        const int nestedHeight = std::max(ProfileInt(L"DESIGN", L"NESTEDSPLITTER", 300), 70);
        auto* nested =
            new wxSplitterWindow(main, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
        nested->SetMinimumPaneSize(kMinimumPane);
        auto* regions = new CGridView(AfxGetApp()->GridsContext(), nested);
        regions->CreateGrid(IDS_GRID_REGIONS, 0, m_currentBar);
        auto* offers = new CGridView(AfxGetApp()->GridsContext(), nested);
        offers->CreateGrid(IDS_GRID_OFFERS, 2, m_currentBar);
        nested->SplitHorizontally(regions, offers, nestedHeight);
        if (rightView != nullptr)
            rightView->CreateGrid(hotels ? IDS_GRID_HOTELS : IDS_GRID_HOLIDAY_HOMES, 1, m_currentBar);
        workspace->pNestedSplitter = nested;
        newLeft = nested;
        firstGrid = regions;
    }
    if (oldLeft != nullptr) {
        main->ReplaceWindow(oldLeft, newLeft);
        oldLeft->Destroy();
    } else {
        main->SplitVertically(newLeft, right, width);
    }
    if (rightView != nullptr)
        NavigateInfoPage(rightView, FALSE);
    if (firstGrid != nullptr)
        firstGrid->SetFocus();
    RecalcLayout();
}

void CMainFrame::ShowTravelTypePage(int port)
{
    // City trips and scheduled flights are web pages of the program's servers.
    SPLITTER* workspace = GetCurrentWorkspace();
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
    const CString& session = app->Agent().m_strSessionId;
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

void CMainFrame::OnSearchPortChanged(BOOL flightLayout, BOOL hotels, BOOL showSplitter)
{
    LayoutWorkspace(flightLayout, hotels);
    if (CGridView* hotelsView = GetGridView(1, TRUE))
        hotelsView->CreateMarketPlaceView(m_currentBar->GetPort());
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr && workspace->pSplitter != nullptr)
        workspace->pSplitter->Show(showSplitter && !(workspace->nFlags & (CityTrip | ScheduledFlightPage)));
    RecalcLayout();
    m_currentBar->ResetSelection();
}

ISearchResultGrid* CMainFrame::GetResultGrid(int kind)
{
    // The grids answer to the search bars once they implement the bar's interface.
    return dynamic_cast<ISearchResultGrid*>(GetGrid(kind));
}

ISearchGridView* CMainFrame::GetResultGridView(int kind, bool classicOnly)
{
    return dynamic_cast<ISearchGridView*>(GetGridView(kind, classicOnly ? TRUE : FALSE));
}

void CMainFrame::HideCustomerTabBalloon()
{
    if (m_tabStrip != nullptr)
        m_tabStrip->HideBalloon();
}

void CMainFrame::OnBarPortChanged(int port)
{
    // A travel-type radio of a bar: the bar of the port's kind takes over, the workspace follows.
    SwitchSearchBar(port);
    OnSearchPortChanged(port == 652 || port == 666, port != 655, TRUE);
}

void CMainFrame::SaveSplitterPositions()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || workspace->pSplitter == nullptr || !CProfile::IsOpen())
        return;
    // A splitter that was never laid out has no sizes worth keeping.
    wxSplitterWindow* main = workspace->pSplitter;
    if (main->IsSplit() && main->GetSashPosition() > 0 && main->GetClientSize().x > 0)
        CProfile::Instance().WriteInt(L"DESIGN", L"MAINSPLITTER", main->GetSashPosition());
    wxSplitterWindow* nested = workspace->pNestedSplitter;
    if (nested != nullptr && nested->IsSplit() && nested->GetSashPosition() > 0 && nested->GetClientSize().y > 0)
        CProfile::Instance().WriteInt(L"DESIGN", L"NESTEDSPLITTER", nested->GetSashPosition());
}

void CMainFrame::NewCustomerTab(const CString& name, DWORD extraFlags)
{
    SaveSplitterPositions();
    const int position = CWorkspaceRules::CustomerTabInsertPosition(Shapes(), m_fixedTabs);
    m_insertPosition = position;
    const int old = m_current;
    const int index = m_tabStrip->AddTab(name, position, true);
    LogTab(L"Kundentab neu", TabLabel(index));
    m_mainBar->SetLayoutValue(1519);
    HideWorkspace(old, TRUE);
    m_current = index;
    OnCreateClient();
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr) {
        m_insertPosition = -1;
        return;
    }
    workspace->nFlags |= extraFlags;
    if (!(workspace->nFlags & Marketplace)) {
        if (CGridView* hotels = GetGridView(1, TRUE))
            hotels->CreateMarketPlaceView(654);
    }
    if (workspace->nFlags & (Classic | GridWidgets)) {
        if (workspace->pDlgBar != nullptr)
            workspace->pDlgBar->Show();
        if (workspace->nFlags & GridWidgets) {
            m_blueBar->SetViewMode(0x20);
            m_blueBar->Show();
        }
    }
    RecalcLayout();
    UpdateTabCloseButton(-1, TRUE);
    m_currentBar->GetSearchContextJson(m_currentBar->GetParams(-1), 1);
    m_insertPosition = -1;
    LogSelectedTab();
}

BOOL CMainFrame::NewCustomerTabNamed(const CString& name)
{
    NewCustomerTab(name);
    return TRUE;
}

void CMainFrame::HideWorkspace(int index, BOOL saveForm)
{
    if (index < 0 || index >= static_cast<int>(m_workspaces.size()))
        return;
    SPLITTER& workspace = m_workspaces[index];
    m_blueBar->Hide();
    if (workspace.pOverlayView != nullptr) {
        workspace.pOverlayView->Hide();
        if (workspace.nFlags == Overlay && workspace.pDlgBar != nullptr)
            workspace.pDlgBar->Hide();
    } else if (workspace.pWebView != nullptr) {
        workspace.pWebView->Hide();
    }
    if (workspace.pPluginView != nullptr && (workspace.nFlags & (PluginHost | FlightForm)))
        workspace.pPluginView->Hide();
    if (workspace.pSplitter != nullptr)
        workspace.pSplitter->Hide();
    if (workspace.pMaskView != nullptr)
        workspace.pMaskView->Hide();
    if (workspace.pGadgetsFrame != nullptr)
        workspace.pGadgetsFrame->Hide();
    if (saveForm && !(workspace.nFlags & (NoForm | StartPage | WebNoForm)) && workspace.pDlgBar != nullptr) {
        workspace.pDlgBar->GetSearchData(workspace.searchData);
        workspace.pDlgBar->Hide();
    }
}

void CMainFrame::ShowWorkspace(int index, BOOL applyForm)
{
    if (index < 0 || index >= static_cast<int>(m_workspaces.size()))
        return;
    SPLITTER& workspace = m_workspaces[index];
    if (applyForm && workspace.pDlgBar != nullptr)
        workspace.pDlgBar->ApplySearchData(workspace.searchData, 0);
    if (workspace.pOverlayView != nullptr) {
        workspace.pOverlayView->Show();
        if (workspace.pDlgBar != nullptr)
            workspace.pDlgBar->Show(workspace.nFlags == Overlay);
        return;
    }
    if (workspace.pMaskView != nullptr) {
        workspace.pMaskView->Show();
        return;
    }
    if (workspace.pWebView != nullptr && workspace.nFlags != Classic && !(workspace.nFlags & WebResultsHidden)) {
        if ((SwitchWord() & Switch0::ReloadServiceCenter) && (workspace.nFlags & ServiceCenter)) {
            SetSwitchBits(Switch0::ReloadServiceCenter, false);
            workspace.bNavigated = 0;
        } else if (workspace.nFlags & RefreshWidgets) {
            workspace.pWebView->CallJSVoidFunction(4, CString());
        }
        if (!workspace.bNavigated)
            NavigateWorkspaceView(workspace);
        if (workspace.nFlags & (ShowsBar | CityTrip)) {
            (workspace.pDlgBar != nullptr ? workspace.pDlgBar : m_currentBar)->Show();
        } else if (!(workspace.nFlags & (OwnWebPage | WebResultsShown))) {
            m_blueBar->SetViewMode(0x10);
            m_blueBar->Show();
        }
        return;
    }
    if (workspace.pGadgetsFrame != nullptr) {
        if (workspace.pWebView != nullptr && (workspace.nFlags & WebResultsHidden))
            workspace.pWebView->Hide();
        workspace.pGadgetsFrame->Show();
        m_blueBar->SetViewMode((workspace.nFlags & WebBookingMask) ? 0x40 : 0x20);
        m_blueBar->Show();
        if (workspace.pDlgBar != nullptr)
            workspace.pDlgBar->Show((workspace.nFlags & GridWidgets) != 0);
        return;
    }
    if (workspace.pDlgBar != nullptr)
        workspace.pDlgBar->Show();
}

void CMainFrame::NavigateWorkspaceView(SPLITTER& workspace)
{
    // A page that asks for the application's authorization header gets it only from our own
    // servers over HTTPS (or loopback): the login answer's tabs may name any host.
    CString authorization;
    const COfferViewApp* app = AfxGetApp();
    if ((workspace.nFlags & AuthorizedWebPage) && app != nullptr &&
        MayCarryCredentials(CUrlDirectory::Instance().OwnHosts(), workspace.strUrl.Std()))
        authorization = L"Authorization: Basic " + app->GetDeploymentSettings().basicCredential + L"\n";
    if (workspace.strPostData.IsEmpty()) {
        workspace.pWebView->Navigate(workspace.strUrl, authorization);
    } else {
        workspace.pWebView->Navigate2Post(
            workspace.strUrl, FormDataBytes(workspace.strPostData), kFormPostHeader + authorization);
    }
    workspace.bNavigated = 1;
}

wxWindow* CMainFrame::WindowOf(const SPLITTER& workspace, EWorkspaceWindow which) const
{
    switch (which) {
    case EWorkspaceWindow::Overlay:
        return workspace.pOverlayView;
    case EWorkspaceWindow::WebView:
        return workspace.pWebView;
    case EWorkspaceWindow::Plugin:
        return workspace.pPluginView;
    case EWorkspaceWindow::Splitter:
        return workspace.pSplitter;
    case EWorkspaceWindow::MaskView:
        return workspace.pMaskView;
    case EWorkspaceWindow::Gadgets:
        return workspace.pGadgetsFrame;
    case EWorkspaceWindow::None:
        break;
    }
    return nullptr;
}

void CMainFrame::RaiseWindow(const SPLITTER& workspace, EWorkspaceWindow which)
{
    if (wxWindow* window = WindowOf(workspace, which))
        window->Show();
}

void CMainFrame::CheckWorkspaceKid()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || workspace->nKid == 0 || workspace->nKid == SessionKid())
        return;
    // The workspace belongs to another customer number: offer its login; a declined login
    // makes the workspace the current session's.
    int result = IDCANCEL;
    if (m_loginRunner) {
        result = m_loginRunner(workspace->nKid);
    } else {
        CLoginDlg login(this, AfxGetApp()->NetContext(), -1, workspace->nKid);
        result = login.DoModal();
    }
    workspace = GetCurrentWorkspace();
    if (workspace != nullptr && result != IDOK)
        workspace->nKid = SessionKid();
}

LRESULT CMainFrame::OnTabChanged()
{
    m_currentBar->ClosePopups(0);
    const int selection = m_tabStrip->GetCurSel();
    if (m_tabStrip->HasAddTab() && selection == m_tabStrip->GetTabCount() - 1) {
        m_tabStrip->ShowNewCustomerBalloon(m_current);
        return 0;
    }
    m_tabStrip->HideBalloon();
    m_blueBar->Hide();
    if (selection != m_current && selection >= 0 && selection < static_cast<int>(m_workspaces.size())) {
        RaiseWindow(
            m_workspaces[selection], CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(m_workspaces[selection])));
        HideWorkspace(m_current, TRUE);
        m_current = selection;
        ShowWorkspace(selection, TRUE);
        CheckWorkspaceKid();
    }
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr && workspace->pDlgBar != nullptr && workspace->pDlgBar != m_currentBar &&
        m_flightBar->IsShown()) {
        m_mainBar->Hide();
        m_flightBar->Hide();
        workspace->pDlgBar->Show();
    }
    m_currentBar = workspace != nullptr && workspace->pDlgBar != nullptr ? workspace->pDlgBar : m_mainBar;
    UpdateTabCloseButton(-1, TRUE);
    m_tabStrip->Refresh();
    RecalcLayout();
    LogSelectedTab();
    // The control that had the keyboard may have gone with the workspace left: without one, GTK
    // would spend the next key on finding one.
    if (m_keys != nullptr)
        m_keys->KeepFocus();
    return 0;
}

void CMainFrame::DestroyWorkspaceWindows(SPLITTER& workspace)
{
    for (wxWindow* window : std::initializer_list<wxWindow*>{workspace.pSplitter, workspace.pOverlayView,
             workspace.pWebView, workspace.pPluginView, workspace.pMaskView, workspace.pGadgetsFrame}) {
        if (window != nullptr) {
            m_clientSizer->Detach(window);
            window->Destroy();
        }
    }
    workspace.pSplitter = nullptr;
    workspace.pNestedSplitter = nullptr;
    workspace.pOverlayView = nullptr;
    workspace.pWebView = nullptr;
    workspace.pPluginView = nullptr;
    workspace.pMaskView = nullptr;
    workspace.pGadgetsFrame = nullptr;
}

void CMainFrame::OnCloseCustomerTab()
{
    if (GetCurrentWorkspace() == nullptr)
        return;
    // Every customer keeps a tab: the last customer tab, the fixed tabs and the pages that
    // belong to the frame are not closed.
    if (!CWorkspaceRules::CanCloseTab(Shapes(), m_current, -1, false,
            STabStripCounts{m_tabStrip->GetCurSel(), m_tabStrip->GetTabCount(), m_tabStrip->HasAddTab(), m_fixedTabs}))
        return;
    SPLITTER closed = m_workspaces[m_current];
    LogTab(L"Kundentab geschlossen", TabLabel(m_current));
    int selection = 0;
    if (closed.nFlags & Marketplace) {
        m_tabStrip->CloseTab(m_current, true);
        m_tabStrip->SelectTab(std::max(m_current - 1, 0), true);
        selection = m_tabStrip->GetCurSel();
    } else {
        selection = m_tabStrip->CloseTab(m_current);
    }
    if ((closed.nFlags == BookingMaskTab || closed.pWebView != nullptr) && !(closed.nFlags & Classic))
        m_fixedTabs = std::max(m_fixedTabs - 1, 0);
    if (closed.pDlgBar != nullptr)
        closed.pDlgBar->Hide();
    m_workspaces.erase(m_workspaces.begin() + m_current);
    selection = std::clamp(selection, 0, std::max(static_cast<int>(m_workspaces.size()) - 1, 0));
    if (!m_workspaces.empty()) {
        SPLITTER& next = m_workspaces[selection];
        RaiseWindow(next, CWorkspaceRules::WindowAfterClose(SWorkspaceShape::Of(next)));
        if (next.pDlgBar != nullptr && next.pDlgBar != m_currentBar) {
            m_mainBar->Hide();
            m_flightBar->Hide();
            m_currentBar = next.pDlgBar;
        }
        ShowWorkspace(selection, TRUE);
    }
    DestroyWorkspaceWindows(closed);
    m_current = selection;
    RecalcLayout();
    CheckWorkspaceKid();
    UpdateTabCloseButton(-1, TRUE);
    if (closed.nFlags & Marketplace) {
        bool classicLeft = false;
        for (int i = m_fixedTabs; i < static_cast<int>(m_workspaces.size()); ++i)
            classicLeft = classicLeft || (m_workspaces[i].nFlags & Classic);
        if (!classicLeft)
            NewCustomerTab(CString());
    }
    LogSelectedTab();
}

void CMainFrame::RemoveWorkspaceDirectly(int index)
{
    LogTab(L"Kundentab geschlossen", TabLabel(index));
    m_tabStrip->CloseTab(index);
    DestroyWorkspaceWindows(m_workspaces[index]);
    m_workspaces.erase(m_workspaces.begin() + index);
}

int CMainFrame::CloseWorkspaceByFlags(DWORD mask, int from)
{
    const SCloseByFlags close = CWorkspaceRules::CloseByFlags(Shapes(), mask, from, m_current);
    if (close.index < 0)
        return -1;
    if (close.selectFirstCustomerTab)
        m_tabStrip->SelectTab(m_fixedTabs, false);
    if (close.throughCloseCommand) {
        m_tabStrip->SelectTab(close.index, false);
        OnCloseCustomerTab();
        return close.index;
    }
    LogTab(L"Kundentab geschlossen", TabLabel(close.index));
    m_tabStrip->CloseTab(close.index, close.selectFirstCustomerTab);
    DestroyWorkspaceWindows(m_workspaces[close.index]);
    m_workspaces.erase(m_workspaces.begin() + close.index);
    if (m_current > close.index)
        --m_current;
    m_current = std::clamp(m_current, 0, std::max(static_cast<int>(m_workspaces.size()) - 1, 0));
    LogSelectedTab();
    return close.index;
}

SPLITTER* CMainFrame::CloseSettingsTab()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr && (workspace->nFlags & Settings)) {
        CloseWorkspaceByFlags(Settings, 0);
        m_tabStrip->SetSettingsButtonState(false);
        RecalcLayout();
    }
    return GetCurrentWorkspace();
}

BOOL CMainFrame::SwitchSearchBar(int port)
{
    COfferDlgBarBase* old = m_currentBar;
    COfferDlgBarBase* bar = port == 652 ? static_cast<COfferDlgBarBase*>(m_flightBar) : m_mainBar;
    old->Hide();
    m_currentBar = bar;
    bar->Show();
    if (bar == old) {
        RecalcLayout();
        return FALSE;
    }
    SPLITTER* workspace = GetCurrentWorkspace();
    ODDLGDATA form;
    form.strVRort = bar->GetPortText();
    old->GetDlgData(form);
    // Every customer tab shares the main bar, which shows the form of the tab that used it last
    // (another customer's, a desk package's). A tab keeps its own main-bar form while it searches
    // flights and gets it back under its travel type; the fields the two bars share then come
    // from the flight bar.
    std::optional<ODDLGDATA> own;
    if (workspace != nullptr && old == m_mainBar) {
        workspace->searchData.strVRort = old->GetPortText();
        old->GetSearchData(workspace->searchData);
    } else if (workspace != nullptr && bar == m_mainBar) {
        own = workspace->searchData;
    }
    bar->SetDlgData(form, port);
    bar->SetPort(old->GetPort());
    bar->SetPortText(old->GetPortText());
    if (workspace != nullptr)
        workspace->pDlgBar = bar;
    RecalcLayout();
    const int radio = CFrameCommandTables::RadioForSwitchedBar(port);
    auto restore = [bar, radio, own, form, port]() mutable {
        if (radio != 0)
            bar->ClickRadio(radio);
        if (!own)
            return;
        own->strVRort = bar->GetPortText();
        bar->ApplySearchData(*own, 0);
        bar->SetDlgData(form, port);
    };
    if (radio != 0)
        CallAfter(restore);
    else
        restore();
    return TRUE;
}

void CMainFrame::RemoveStaticTabs()
{
    const SStaticTabRemoval plan = CWorkspaceRules::PlanStaticTabRemoval(Shapes(), m_current, m_fixedTabs);
    for (const STabRemovalStep& step : plan.steps) {
        if (step.kind == STabRemovalStep::EKind::Select)
            m_tabStrip->SelectTab(step.index, false);
        else
            RemoveWorkspaceDirectly(step.index);
    }
    m_fixedTabs = plan.fixedTabs;
    m_current = plan.currentIndex;
    m_tabStrip->SelectTab(m_current, true);
    ShowWorkspace(m_current, FALSE);
    RaiseWindow(
        m_workspaces[m_current], CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(m_workspaces[m_current])));
    RecalcLayout();
    LogSelectedTab();
}

void CMainFrame::CloseCustomerTabs()
{
    for (int i = static_cast<int>(m_workspaces.size()) - 1; i >= 1; --i)
        RemoveWorkspaceDirectly(i);
    m_current = 0;
    m_tabStrip->SelectTab(0, true);
    ShowWorkspace(0, FALSE);
    RaiseWindow(m_workspaces[0], CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(m_workspaces[0])));
    RecalcLayout();
    LogSelectedTab();
}

bool CMainFrame::UpdateTabCloseButton(int index, BOOL overlayCounts)
{
    if (m_tabStrip == nullptr)
        return false;
    const STabStripCounts strip{
        m_tabStrip->GetCurSel(), m_tabStrip->GetTabCount(), m_tabStrip->HasAddTab(), m_fixedTabs};
    const bool closable = CWorkspaceRules::CanCloseTab(Shapes(), m_current, index, overlayCounts, strip);
    m_tabStrip->ShowCloseButton(closable);
    return closable;
}

bool CMainFrame::CanCloseTab(int index, bool overlayCounts)
{
    return UpdateTabCloseButton(index, overlayCounts);
}

bool CMainFrame::CanRenameCurrentWorkspace()
{
    return IsCustomerWorkspace();
}

void CMainFrame::OnTabRenamed(int index)
{
    LogTab(L"Kundentab umbenannt", TabLabel(index));
}

CString CMainFrame::TabLabel(int index) const
{
    CString label;
    m_tabStrip->GetTabText(label, index);
    return label;
}

void CMainFrame::LogSelectedTab()
{
    // Called after every change of the workspaces; logs only when another tab became current.
    const int tabId = GetCurrentCustomerTabId();
    if (tabId == m_loggedTabId)
        return;
    m_loggedTabId = tabId;
    LogTab(L"Kundentab gewählt", TabLabel(m_current));
}

void CMainFrame::LogMenuBar()
{
    wxMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    CString captions;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (i > 0)
            captions += L" | ";
        captions += FromWx(wxMenuItem::GetLabelText(bar->GetMenuLabel(i)));
    }
    Log(L"Menü aufgebaut: " + captions);
}

BOOL CMainFrame::IsMarketplaceWorkspace()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr && (workspace->nFlags & Marketplace);
}

BOOL CMainFrame::IsCustomerWorkspace()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr && (workspace->nFlags & (GridWidgets | Classic));
}

BOOL CMainFrame::SelectTab(int index)
{
    if (index < 0 || index >= static_cast<int>(m_workspaces.size()))
        return FALSE;
    m_tabStrip->SelectTab(index, false);
    return TRUE;
}

CPopupPlacement* CMainFrame::GetPopupPlacement(EPopupPlacement which)
{
    switch (which) {
    case EPopupPlacement::Vacancy:
        return &m_vacancyPlacement;
    case EPopupPlacement::Web:
        return &m_webPlacement;
    case EPopupPlacement::HotelInfo:
        return &m_hotelInfoPlacement;
    case EPopupPlacement::RegionInfo:
        return &m_regionInfoPlacement;
    }
    return nullptr;
}

COfferDlgBarBase* CMainFrame::ActivateWorkspaceWindow(DWORD flags)
{
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        if ((m_workspaces[i].nFlags & flags) != flags)
            continue;
        if (i != m_current && !SelectTab(i))
            return nullptr;
        return m_workspaces[i].pDlgBar != nullptr ? m_workspaces[i].pDlgBar : m_currentBar;
    }
    return nullptr;
}

bool CMainFrame::SelectOrCreateCustomerTab(const CString& label)
{
    if (SelectCustomerTab(label))
        return true;
    return NewCustomerTabNamed(label) != FALSE;
}

CString CMainFrame::CurrentCustomerTabCaption()
{
    CString caption;
    GetCustomerTabCaption(caption);
    return caption;
}

BOOL CMainFrame::SelectCustomerTab(const CString& name)
{
    const int index = m_tabStrip->FindTab(name);
    if (index < 0)
        return FALSE;
    return SelectTab(index);
}

void CMainFrame::OpenSearchInCustomerTab(int port, int option, const CString& record)
{
    CString customer;
    int start = 0;
    for (int field = 0; field <= 10 && start >= 0; ++field) {
        const int bar = record.Find(L'|', start);
        const CString text = bar < 0 ? record.Mid(start) : record.Mid(start, bar - start);
        if (field == 10)
            customer = text;
        start = bar < 0 ? -1 : bar + 1;
    }
    if (!SelectCustomerTab(customer))
        NewCustomerTabNamed(customer);
    if (m_currentBar->GetPort() != port) {
        if (const int radio = CFrameCommandTables::RadioForCustomerSearch(port))
            m_currentBar->ClickRadio(radio);
    }
    m_currentBar->SetDestinationText(record, option);
}

void CMainFrame::OnDeskExchange()
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    CSpectrHandShake dialog(app->OffersContext(), this, app->Agent().m_nUserId,
        [this](const ODDLGDATA& form) { LoadDeskPackage(form); });
    dialog.DoModal();
}

void CMainFrame::LoadDeskPackage(const ODDLGDATA& form)
{
    // A form without its travel type is not applied by the bar; its search would run on the
    // tab's old form.
    if (form.strVRort.IsEmpty()) {
        Log(L"Spectrane: Paket ohne Reiseart, keine Suche");
        return;
    }
    if (!SelectOrCreateCustomerTab(L"Spectrane") || m_currentBar == nullptr)
        return;
    const int port = static_cast<int>(std::wcstol(form.strVRort.GetString(), nullptr, 10));
    if (m_currentBar == m_flightBar && port != 652 && port != 666 && port != 667) {
        // The package's tab searched flights: it turns to the main bar, which gives the tab its
        // own form back, here the package's, and takes the shared fields from the flight bar,
        // which has them from the package too. The search follows once the bar has turned.
        if (SPLITTER* workspace = GetCurrentWorkspace())
            workspace->searchData = form;
        m_currentBar->ApplySearchData(form, 0);
        SwitchSearchBar(port);
        CallAfter([this] { SearchDeskPackage(); });
        return;
    }
    m_currentBar->ApplySearchData(form, 0);
    SearchDeskPackage();
}

void CMainFrame::SearchDeskPackage()
{
    if (COfferViewApp* app = AfxGetApp())
        app->MutableSwitches().m_dwSwitches |= Switch0::OneHotelSearch;
    if (CGridView* regions = GetGridView(GridKind::Regions, TRUE)) {
        auto* search = new wxCommandEvent(wxEVT_BUTTON, CGridView::IdRefresh);
        search->SetEventObject(regions);
        wxQueueEvent(regions, search);
    }
}

// ---------------------------------------------------------------- commands

void CMainFrame::SetBookedOutFilter(int mode)
{
    m_mainBar->SetShowAll(mode);
    m_flightBar->SetShowAll(mode);
    SetSwitchBits(Switch0::BookedOutShown, mode > 0);
    ShowBookedOutInGrids(mode > 0);
    if (wxMenuBar* menu = GetMenuBar()) {
        for (int item = 0; item < 4; ++item) {
            const int id = CMainMenu::ItemId(static_cast<UINT>(CFrameCommandTables::BookedOutMenuId(item)));
            if (wxMenuItem* entry = menu->FindItem(id); entry != nullptr && entry->IsCheckable())
                entry->Check(item == mode);
        }
    }
}

void CMainFrame::TriggerSearchOnEnter()
{
    // Only Enter within the current bar or the tab strip starts a search.
    bool focusInBarOrTabStrip = false;
    for (wxWindow* window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent()) {
        if (window == m_currentBar || window == m_tabStrip) {
            focusInBarOrTabStrip = true;
            break;
        }
    }
    const SPLITTER* workspace = GetCurrentWorkspace();
    const bool terminalMaskShown = workspace != nullptr && workspace->pMaskView != nullptr;
    // The view the agent last worked in searches again when its search button is enabled (the
    // hotels or offers view after their first search), otherwise the regions view searches.
    CGridView* active = m_keys != nullptr ? m_keys->ActiveView() : nullptr;
    if (active != nullptr && !active->IsShownOnScreen())
        active = nullptr;
    const CVRColorButton* activeSearch = active != nullptr ? active->GetButton(CGridView::IdRefresh) : nullptr;
    CGridView* target = nullptr;
    switch (CSearchBarFrameRules::EnterTarget(
        terminalMaskShown, focusInBarOrTabStrip, activeSearch != nullptr && activeSearch->IsEnabled())) {
    case CSearchBarFrameRules::EEnterTarget::Nothing:
        return;
    case CSearchBarFrameRules::EEnterTarget::ActiveView:
        target = active;
        break;
    case CSearchBarFrameRules::EEnterTarget::RegionsView:
        target = GetGridView(0, FALSE);
        break;
    }
    if (target != nullptr) {
        wxCommandEvent click(wxEVT_BUTTON, CGridView::IdRefresh);
        target->GetEventHandler()->AddPendingEvent(click);
    }
}

void CMainFrame::EditCommand(int id)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus())) {
        if (id == 57634)
            edit->Copy();
        else if (id == 57635)
            edit->Cut();
        else
            edit->Paste();
    } else if (SPLITTER* workspace = GetCurrentWorkspace();
               workspace != nullptr && (workspace->nFlags & kWebEditFlags) && workspace->pWebView != nullptr) {
        if (id == 57634)
            workspace->pWebView->Copy();
        else if (id == 57635)
            workspace->pWebView->Cut();
        else
            workspace->pWebView->Paste();
    }
}

void CMainFrame::OnAllBookedOut()
{
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && (app->Switches().m_dwFeatures & Feature0::BookedOutFilters)) {
        SetBookedOutFilter(1);
        return;
    }
    // Without the separate filters the entry is a toggle of its own; the bars keep their mode.
    wxMenuItem* item =
        GetMenuBar() != nullptr ? GetMenuBar()->FindItem(CMainMenu::ItemId(MainMenuCommand::AllBookedOut)) : nullptr;
    const bool on =
        item != nullptr && item->IsCheckable() ? !item->IsChecked() : !(SwitchWord() & Switch0::BookedOutShown);
    if (item != nullptr && item->IsCheckable())
        item->Check(on);
    SetSwitchBits(Switch0::BookedOutShown, on);
    ShowBookedOutInGrids(on);
}

void CMainFrame::ShowBookedOutInGrids(bool show)
{
    // The one-way tab of the flight bar has its two flights grids; every other layout has its
    // offers grid.
    if (m_currentBar != nullptr && m_currentBar->GetBarKind() == 4 && m_currentBar->IsOneWayTab()) {
        for (int kind : {GridKind::OutboundFlights, GridKind::ReturnFlights}) {
            if (CStdGrid* grid = GetGrid(kind))
                grid->ShowBookedOut(show);
        }
        return;
    }
    if (CStdGrid* grid = GetGrid(-1))
        grid->ShowBookedOut(show);
}

void CMainFrame::OnCommand(int id)
{
    const auto command = static_cast<UINT>(id);
    if (m_menu != nullptr && m_menu->HandleCommand(command))
        return;
    if (command >= MainMenuCommand::FirstLanguage && command < MainMenuCommand::FirstLanguage + 10) {
        OnLanguageSwitch(command);
        return;
    }
    switch (id) {
    case 57600:
        m_tabStrip->ShowNewCustomerBalloon(-1);
        break;
    case MainMenuCommand::Exit:
        // The same way as the window's close box: the quit question decides.
        Close();
        break;
    case 57602:
        OnCloseCustomerTab();
        break;
    case 57634:
    case 57635:
    case 57637:
        EditCommand(id);
        break;
    case 32795:
        OnAllBookedOut();
        break;
    case 32803:
    case 32804:
    case 32805:
        SetBookedOutFilter(CFrameCommandTables::BookedOutModeOfMenu(id));
        break;
    case 32772:
        m_currentBar->OpenCarRental();
        break;
    case MainMenuCommand::SpectraneExchange:
        OnDeskExchange();
        break;
    case 32827:
        // The caches start again: the age update a second later loads everything anew.
        if (COfferViewApp* app = AfxGetApp())
            app->TagStores().ClearCaches();
        KillTimer(GetSafeHwnd(), TimerCacheAges);
        SetTimer(GetSafeHwnd(), TimerCacheAges, 1000);
        break;
    case MainMenuCommand::Login:
        OnLogin();
        break;
    case MainMenuCommand::BookingMask:
        OnBookingMask();
        break;
    case MainMenuCommand::Settings:
        OpenSettingsSheet(CSheetSettings::CrsPage);
        break;
    case MainMenuCommand::RemoteSupport:
        OnRemoteSupport();
        break;
    case MainMenuCommand::ShowBooking:
        OnShowBooking();
        break;
    case MainMenuCommand::AdminTool:
        OnAdminTool();
        break;
    case MainMenuCommand::CheckForUpdates:
        OnCheckUpdate();
        break;
    default:
        if (command >= MainMenuCommand::FirstLogin &&
            command < MainMenuCommand::FirstLogin + MainMenuCommand::MaxLoginEntries)
            OnLoginEntry(static_cast<int>(command - MainMenuCommand::FirstLogin));
        break;
    }
}

// ---------------------------------------------------------------- timers and close requests

void CMainFrame::OnTimer(UINT_PTR id)
{
    KillTimer(GetSafeHwnd(), id);
    switch (id) {
    case TimerCacheCleaner:
        if (COfferViewApp* app = AfxGetApp())
            app->StartCacheCleaner();
        SetTimer(GetSafeHwnd(), TimerCacheCleaner, kCacheCleanerPeriod);
        break;
    case TimerHandOver:
        // Killed above: the timer runs once per posting.
        ProcessBookingMaskTransfer();
        break;
    case TimerCacheAges:
        if (COfferViewApp* app = AfxGetApp())
            app->TagStores().StartPeriodicUpdate();
        SetTimer(GetSafeHwnd(), TimerCacheAges, kCacheAgesPeriod);
        break;
    case TimerStatusPane:
        SetStatusText(wxString(), PaneMessage);
        SetTimer(GetSafeHwnd(), TimerStatusPane, kStatusPanePeriod);
        break;
    default:
        break;
    }
}

LRESULT CMainFrame::OnCloseTabRequest()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return 0;
    if (workspace->pMaskView != nullptr && workspace->nFlags != BookingMaskTab) {
        // A mask opened inside a customer tab: the mask goes (after its sub-mask), the tab stays.
        if (!workspace->pMaskView->CloseSubMaskOrSession())
            ShowBookingMask(FALSE);
        return 0;
    }
    if (workspace->nFlags & Settings) {
        CloseSettingsTab();
        return 0;
    }
    if (workspace->nFlags & WebResultsShown) {
        HideWebResults();
        return 0;
    }
    if (workspace->nFlags & Overlay) {
        if (workspace->pOverlayView != nullptr) {
            m_clientSizer->Detach(workspace->pOverlayView);
            workspace->pOverlayView->Destroy();
        }
        workspace->pOverlayView = nullptr;
        workspace->nFlags &= ~Overlay;
        if (workspace->pSplitter != nullptr)
            workspace->pSplitter->Show();
        m_currentBar->Show();
        RecalcLayout();
        return 0;
    }
    const bool pluginTab = (workspace->nFlags & FlightForm) && workspace->pPluginView != nullptr;
    if (!pluginTab && workspace->pSplitter == nullptr && workspace->nFlags != BookingMaskTab &&
        !(workspace->nFlags & GridWidgets)) {
        if (workspace->nFlags & (OwnWebPage | RequestedWebTab | 0x800000))
            CloseWorkspaceByFlags(workspace->nFlags, m_current);
        return 0;
    }
    const int tabId = workspace->nTabId;
    for (SPLITTER& other : m_workspaces) {
        if ((other.nFlags & WebBookingMask) && other.nTabId == tabId)
            other.nTabId = 0;
    }
    PostMessage(GetSafeHwnd(), WM_COMMAND, 57602, 0);
    return 0;
}

LRESULT CMainFrame::OnCloseMaskRequest()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return 0;
    // The online-booking tab is its mask; elsewhere the mask goes and the workspace stays.
    if (workspace->nFlags == BookingMaskTab)
        OnCloseCustomerTab();
    else if (workspace->pMaskView != nullptr)
        ShowBookingMask(FALSE);
    return 0;
}

int CMainFrame::Ask(UINT question)
{
    if (m_question)
        return m_question(question);
    if (question == QuitDialog) {
        CYouWantToClose dialog(nullptr);
        return dialog.DoModal();
    }
    const bool notice = question == IDS_RESOLUTION_HINT || question == IDS_FLIGHTFORM_PLUGIN_MISSING;
    const long style = notice ? (wxOK | wxICON_INFORMATION) : (wxYES_NO | wxICON_QUESTION);
    const int answer = CMessageBox::Show(ToWx(LoadAppText(question)), style, this);
    return answer == wxYES ? IDYES : answer == wxNO ? IDNO : IDOK;
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    COfferViewApp* app = AfxGetApp();
    const bool dach = app != nullptr && app->Agent().m_session.IsDachCountry();
    const bool agreed = dach ? Ask(QuitDialog) == IDOK : Ask(IDS_QUIT_QUESTION) == IDYES;
    if (!agreed && event.CanVeto()) {
        event.Veto();
        return;
    }
    if (app != nullptr)
        app->WatcherStopEvent().SetEvent();
    static constexpr std::pair<const wchar_t*, int> kFormResets[] = {
        {L"RA", 4}, {L"FWOA", 0}, {L"FWSZ", 0}, {L"ERW", 1}, {L"FWREI", 1}, {L"VP", 0}, {L"ZI", 0}};
    for (const auto& [name, value] : kFormResets)
        WriteProfileInt(L"UI", name, value);
    Destroy();
}

// ---------------------------------------------------------------- destruction

void CMainFrame::OnWindowDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (event.GetEventObject() == this)
        OnGoingAway();
}

void CMainFrame::OnGoingAway()
{
    if (m_target.GetSafeHwnd() == nullptr)
        return;
    if (CProfile::IsOpen()) {
        const int showState = IsMaximized() ? CFramePlacement::ShowMaximized
            : IsIconized()                  ? CFramePlacement::ShowMinimized
                                            : CFramePlacement::ShowNormal;
        if (!IsMaximized() && !IsIconized())
            m_normalRect = GetRect();
        CProfile::Instance().WriteString(
            L"DESIGN", L"WINDOWPOS", CFramePlacement::ToProfileText(ToRect(m_normalRect), showState));
    }
    SaveSplitterPositions();
    // The popup is a window of its own: it would keep the program running.
    if (CMyFrame* popup = std::exchange(m_hotelInfoPopup, nullptr)) {
        popup->SetOwnerReference(nullptr);
        popup->Destroy();
    }
    for (UINT_PTR timer : {TimerCacheCleaner, TimerHandOver, TimerCacheAges, TimerStatusPane})
        KillTimer(GetSafeHwnd(), timer);
    m_target.Destroy();
    if (m_onDestroyed) {
        auto onDestroyed = std::move(m_onDestroyed);
        m_onDestroyed = nullptr;
        onDestroyed();
    }
}

// ---------------------------------------------------------------- web content of the workspaces

CString CMainFrame::PageCredential()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->GetDeploymentSettings().pageCredential : SDeploymentSettings().pageCredential;
}

CString CMainFrame::EndpointUrl(int id) const
{
    CString url;
    if (const COfferViewApp* app = AfxGetApp())
        CUrlDirectory::Instance().GetUrl(id, url, app->Agent().m_session.GetCountry(), app->Program().m_strLanguage);
    return url;
}

bool CMainFrame::ShowBookingMask(BOOL show)
{
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && (app->Switches().m_dwSwitches2 & kNoBookingMask))
        return false;
    if (SwitchWord() & Switch0::WebMaskMode)
        ShowWebBookingMask(show);
    else
        ShowTerminalMask(show);
    return UpdateTabCloseButton(-1, TRUE);
}

void CMainFrame::ShowWebBookingMask(BOOL show)
{
    const SPLITTER* current = GetCurrentWorkspace();
    if (current == nullptr || (current->nFlags & WebBookingMask))
        return;
    if (const int existing = m_tabStrip->FindTab(kBookingMaskLabel); existing >= 0) {
        SelectTab(existing);
        return;
    }
    const int previous = m_current;
    SaveSplitterPositions();
    const int index = m_tabStrip->AddTab(kBookingMaskLabel, m_current + 1, show != FALSE);
    LogTab(L"Kundentab neu", TabLabel(index));
    if (show)
        HideWorkspace(previous, TRUE);
    SetSwitchBits(Switch0::AddingWorkspace, true);
    m_current = index;
    OnCreateClient();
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
    gadgets->SetFrameTarget(GetSafeHwnd());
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
        RecalcLayout();
        LogSelectedTab();
    } else {
        // The new tab waits behind the current one, which moved up by one when it was behind it.
        m_current = previous >= index ? previous + 1 : previous;
    }
}

SMaskHost CMainFrame::MaskHost()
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
            login.sessionId = agent.m_strSessionId;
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
        wxStatusBar* bar = GetStatusBar();
        return bar != nullptr ? FromWx(bar->GetStatusText(pane)) : CString();
    };
    host.setStatusText = [this](int pane, const CString& text) {
        if (GetStatusBar() != nullptr)
            SetStatusText(ToWx(text), pane);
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

void CMainFrame::ShowTerminalMask(BOOL show)
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return;
    if (show) {
        if (workspace->pMaskView != nullptr)
            return;
        auto* mask = new CMaskeView(m_client, kFirstPaneId, GetSafeHwnd(), MaskHost());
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
    RecalcLayout();
}

void CMainFrame::OpenOnlineBookingTab(const CString& label)
{
    const int fixed = m_fixedTabs;
    if (fixed > 0 && fixed - 1 < static_cast<int>(m_workspaces.size()) &&
        m_workspaces[static_cast<std::size_t>(fixed - 1)].nFlags == BookingMaskTab) {
        SelectTab(fixed - 1);
        if (CMaskeView* mask = m_workspaces[static_cast<std::size_t>(fixed - 1)].pMaskView)
            mask->Restart();
        return;
    }
    SaveSplitterPositions();
    const int previous = m_current;
    if (SPLITTER* current = GetCurrentWorkspace(); current != nullptr && current->pDlgBar != nullptr)
        current->pDlgBar->GetSearchData(current->searchData);
    const CString caption = label.IsEmpty() ? LoadAppText(IDS_ONLINE_BOOKING_TAB) : label;
    const int index = m_tabStrip->AddTab(caption, fixed, true);
    LogTab(L"Kundentab neu", TabLabel(index));
    SetSwitchBits(Switch0::AddingWorkspace, true);
    m_current = index;
    OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    m_workspaces[static_cast<std::size_t>(index)].nFlags = BookingMaskTab;
    m_workspaces[static_cast<std::size_t>(index)].pDlgBar = m_currentBar;
    m_fixedTabs = fixed + 1;
    m_tabStrip->SetFixedTabs(m_fixedTabs);
    HideWorkspace(previous >= index ? previous + 1 : previous, TRUE);
    ShowTerminalMask(TRUE);
    UpdateTabCloseButton(-1, TRUE);
    RecalcLayout();
    LogSelectedTab();
}

CKLHtmlView* CMainFrame::NewWorkspaceView(int id)
{
    auto* view = new CKLHtmlView(m_client, id);
    view->Hide();
    m_clientSizer->Add(view, 1, wxEXPAND);
    view->SetSilent(!(SwitchWord() & Switch0::DebugMode));
    return view;
}

void CMainFrame::CreateWorkspaceWebView(BOOL create, const CString& url, BOOL withBridge, const CString&, DWORD flags,
    const CString& formData, BOOL withTitleCommands)
{
    SPLITTER* workspace = GetCurrentWorkspace();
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
                view->SetExternalDispatch(this);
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
    RecalcLayout();
    UpdateTabCloseButton(-1, TRUE);
}

void CMainFrame::ShowWebResults(const CString& url)
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & GridWidgets))
        return;
    HideWorkspace(m_current, FALSE);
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
    UpdateTabCloseButton(-1, TRUE);
    RecalcLayout();
}

void CMainFrame::HideWebResults()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & WebResultsShown))
        return;
    HideWorkspace(m_current, FALSE);
    workspace->nFlags = (workspace->nFlags & ~WebResultsShown) | WebResultsHidden;
    if (workspace->pWebView != nullptr)
        workspace->pWebView->Hide();
    if (workspace->pGadgetsFrame != nullptr)
        workspace->pGadgetsFrame->Show();
    if (workspace->pDlgBar != nullptr)
        workspace->pDlgBar->Show();
    m_blueBar->SetViewMode(0x20);
    m_blueBar->Show();
    UpdateTabCloseButton(-1, TRUE);
    RecalcLayout();
}

namespace {

SInfoPageSession InfoPageSession(const CString& infoPagesUrl)
{
    const COfferViewApp* app = AfxGetApp();
    SInfoPageSession session;
    if (app == nullptr)
        return session;
    session.infoPagesUrl = infoPagesUrl;
    session.version = app->Program().m_strVersion;
    session.sessionId = app->Agent().m_strSessionId;
    session.kid = app->Agent().m_session.GetKid();
    session.agentParam = app->Agent().m_session.GetAgentParam(true);
    session.agencyIdParams = app->Agent().m_session.GetAgencyIdParams();
    return session;
}

}  // namespace

CString CMainFrame::NewsPageUrlForSession()
{
    const SInfoPageSession session = InfoPageSession(EndpointUrl(URLID_PAGES_INFO));
    CString url;
    if (session.kid != 0)
        url = NewsPageUrl(session);
    else if (const COfferViewApp* app = AfxGetApp())
        app->GetStartPage(url);
    return url;
}

void CMainFrame::NavigateInfoPage(CGridView* view, BOOL oneWayInfo)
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

BOOL CMainFrame::NavigateGadget(const CString& widgetName, const CString& url)
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & HtmlWidgets) || workspace->pGadgetsFrame == nullptr)
        return FALSE;
    auto* view = dynamic_cast<CKLHtmlView*>(workspace->pGadgetsFrame->FindHtmlWidget(widgetName, TRUE));
    if (view == nullptr)
        return FALSE;
    view->Navigate(url);
    return TRUE;
}

BOOL CMainFrame::ShowInStartTab(const CString& url)
{
    const int index = (SwitchWord() & Switch0::SessionTab) ? 1 : 0;
    if (index >= static_cast<int>(m_workspaces.size()) || !(m_workspaces[index].nFlags & StartPage))
        return FALSE;
    SelectTab(index);
    CKLHtmlView* view = m_workspaces[index].pWebView;
    if (view == nullptr)
        return FALSE;
    view->Navigate(url);
    Raise();
    return TRUE;
}

void CMainFrame::ReloadCurrentWebView()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || !(workspace->nFlags & 0x502) || workspace->strUrl.IsEmpty() ||
        workspace->pWebView == nullptr)
        return;
    workspace->pWebView->Navigate(workspace->strUrl);
}

int CMainFrame::UpdateServiceCenterCount(int count)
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
            LogTab(L"Kundentab umbenannt", TabLabel(i));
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

HWND CMainFrame::PageCommandTarget() const
{
    return m_currentBar != nullptr ? m_currentBar->GetSafeHwnd() : nullptr;
}

void CMainFrame::RefreshNotepadWidgets()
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

void CMainFrame::GetCustomerTabCaption(CString& out)
{
    // The strip pads its labels; the caption names the tab by its label alone.
    const CString label = CCustomerTabRules::UnpadLabel(TabLabel(m_current));
    out.Format(L"%u: %s", static_cast<unsigned>(GetCurrentCustomerTabId()), static_cast<const wchar_t*>(label));
    out.Trim();
}

void CMainFrame::ShowHotelInfo(const CString& url)
{
    RECT valid{};
    m_hotelInfoPlacement.GetValidRect(valid);
    const wxRect rect(valid.left, valid.top, valid.right - valid.left, valid.bottom - valid.top);
    const bool made = m_hotelInfoPopup == nullptr;
    if (made) {
        m_hotelInfoPopup = new CMyFrame(ApplicationShellContext(), 0, GetSafeHwnd(), wxS("Hotel Info"), rect);
        m_hotelInfoPopup->SetPlacement(&m_hotelInfoPlacement);
    }
    m_hotelInfoPopup->SetOwnerReference(&m_hotelInfoPopup);
    m_hotelInfoPopup->Navigate(url);
    m_hotelInfoPopup->Show();
    m_hotelInfoPopup->Raise();
    if (!made)
        m_hotelInfoPopup->SetSize(rect);
}

bool CMainFrame::HasCustomerData()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr && workspace->maskData.m_customer.HasContent();
}

void CMainFrame::OnShowCustomerData()
{
    // The customer records of a workspace come with the mid-office hand-overs.
    const SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || !HasCustomerData())
        return;
    // The customer belongs to this tab already: its one choice is the tab, and OK moves nothing.
    const std::vector<CNewCustomerDataDlg::Choice> choices = {{TabLabel(m_current).Trim(), m_current}};
    CNewCustomerDataDlg dialog(this, workspace->midOffice, workspace->maskData, choices);
    dialog.SetTitle(ToWx(LoadAppText(IDS_CUSTOMER_DATA_TITLE)));
    dialog.DoModal();
}

int CMainFrame::InsertWebTab(const CString& label, int position)
{
    // A blank workspace at the end of the strip, made current only while it is filled in.
    const int index = m_tabStrip->AddTab(label, position, false);
    LogTab(L"Kundentab neu", TabLabel(index));
    SetSwitchBits(Switch0::AddingWorkspace, true);
    m_current = index;
    OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    return index;
}

std::shared_ptr<CVakanzData> CMainFrame::CurrentVakanzData()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr ? workspace->pVakanzData : nullptr;
}

void CMainFrame::OpenWorkspaceTab(const CString& url, const CString& label, DWORD flags, BOOL select)
{
    if (url.IsEmpty() || ActivateWorkspace(flags, url, CString(), TRUE))
        return;
    const int previous = m_current;
    const int index = InsertWebTab(label, -1);
    CreateWorkspaceWebView(TRUE, url, FALSE, label, flags, CString(), FALSE);
    if (SPLITTER* workspace = GetCurrentWorkspace(); workspace != nullptr && workspace->pWebView != nullptr)
        workspace->pWebView->Hide();
    m_current = previous;
    if (select)
        SelectTab(index);
}

BOOL CMainFrame::SendToServiceCenter(int pageFunction, const CString& text, const CString& url)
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

void CMainFrame::NotifyAvailabilityChecked(DWORD flags, const CString& text)
{
    const SPLITTER* current = GetCurrentWorkspace();
    if (current == nullptr || !(current->nFlags & flags))
        ActivateWorkspace(flags, CString(), CString(), FALSE);
    current = GetCurrentWorkspace();
    if (current != nullptr && (current->nFlags & flags) && current->pWebView != nullptr)
        current->pWebView->CallJSVoidFunction(L"externUpdateAfterAvailabilityCheck", text);
}

// ---------------------------------------------------------------- web-content messages

void CMainFrame::OnRenameCustomerTab()
{
    CString name;
    int answer = IDCANCEL;
    if (m_namePrompt) {
        answer = m_namePrompt(0, name);
    } else {
        CDlgGetMapName dialog(this, 0);
        answer = dialog.DoModal();
        name = dialog.m_strName;
    }
    if (answer == IDOK)
        m_tabStrip->RenameTab(name, m_current);
}

void CMainFrame::OnSettingsRequest()
{
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        if (m_workspaces[i].nFlags & Settings) {
            SelectTab(i);
            return;
        }
    }
    const COfferViewApp* app = AfxGetApp();
    const CString url =
        SettingsPageUrl(EndpointUrl(URLID_OPTIONS), app != nullptr ? app->Agent().m_strSessionId : CString());
    const int previous = m_current;
    const CString label = LoadAppText(IDS_SETTINGS_TAB);
    const int index = InsertWebTab(label, -1);
    CreateWorkspaceWebView(TRUE, url, TRUE, label, SettingsTab, CString(), FALSE);
    if (m_workspaces[index].pWebView != nullptr)
        m_workspaces[index].pWebView->Hide();
    // The tab went to the end: the remembered index still names the tab the agent left.
    m_current = previous;
    SelectTab(index);
    m_tabStrip->SetSettingsButtonState(true);
}

void CMainFrame::ShowClosedWidgets()
{
    if (const SPLITTER* workspace = GetCurrentWorkspace(); workspace != nullptr && workspace->pGadgetsFrame != nullptr)
        workspace->pGadgetsFrame->ShowHiddenWidgets();
}

void CMainFrame::OpenSettingsSheet(int startPage)
{
    // The pages put what the server keeps in its session into the pusher; it goes out once the
    // sheet is closed, however it was closed.
    CPushOptionsToSession pusher;
    {
        CSheetSettings sheet(this, &pusher, static_cast<CSheetSettings::EPage>(startPage));
        sheet.ShowModal();
    }
    pusher.Push();
}

void CMainFrame::OnRentalCarTab(const CString& key, const CString& place)
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CString label = LoadAppText(IDS_RENTAL_CAR_TAB) + L" - " + place;
    const CString url = EndpointUrl(URLID_RENTALCAR);
    const CString formData = RentalCarFormData(
        app->Agent().m_strSessionId, CString(app->Agent().m_session.GetCarRentalAgencies()), key, place);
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
        view->SetExternalDispatch(this);
        view->SetOwner(PageCommandTarget());
    }
    m_current = previous >= index ? previous + 1 : previous;
}

void CMainFrame::OnOpenWebTab(const CString& url, const CString& label)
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

// ---------------------------------------------------------------- web-content commands

int CMainFrame::RunLogin(int kid)
{
    if (m_loginRunner)
        return m_loginRunner(kid);
    CLoginDlg login(this, AfxGetApp()->NetContext(), -1, kid);
    return login.DoModal();
}

void CMainFrame::ShowWebSplash()
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr || app->Program().m_strWebSplashUrl.empty())
        return;
    CWebSplashWnd::Open(this, CString(app->Program().m_strWebSplashUrl));
}

void CMainFrame::OnLogin()
{
    if (RunLogin(0) != IDOK)
        return;
    m_currentBar->ClickRadio(kDefaultTravelTypeRadio);
    ShowWebSplash();
}

void CMainFrame::OnLoginEntry(int index)
{
    const int kid = GetLoginKid(index);
    if (kid == 0 || kid == SessionKid())
        return;
    if (RunLogin(kid) == IDOK)
        m_currentBar->ClickRadio(kDefaultTravelTypeRadio);
}

void CMainFrame::OnBookingMask()
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CSessionContext& session = app->Agent().m_session;
    if ((session.GetBookingSystems() & kMaskBookingSystem) || session.HasMaskTourOperators()) {
        ShowBookingMask(TRUE);
        return;
    }
    Log(L"Keine Berechtigung für Buchungsmaske!");
}

void CMainFrame::OpenInBrowser(const CString& url)
{
    // As the menu's other pages: the desktop shell tells the agent when no browser takes the
    // page, and its log line says what the opener reported.
    const COfferViewApp* app = AfxGetApp();
    if (IApplicationShell* shell = app != nullptr ? app->Shell() : nullptr) {
        shell->OpenUrl(url);
        return;
    }
    ShellExecuteAndLog(GetSafeHwnd(), L"open", url, CString(), CString(), kShowNormal);
}

void CMainFrame::OnRemoteSupport()
{
    const COfferViewApp* app = AfxGetApp();
    OpenInBrowser(
        RemoteSupportUrl(EndpointUrl(URLID_PAGES_FORWARD), app != nullptr ? app->Agent().m_strSessionId : CString()));
}

void CMainFrame::OnShowBooking()
{
    CString number;
    int answer = IDCANCEL;
    if (m_namePrompt) {
        answer = m_namePrompt(1, number);
    } else {
        CDlgGetMapName dialog(this, 1);
        answer = dialog.DoModal();
        number = dialog.m_strName;
    }
    if (answer != IDOK || number.IsEmpty())
        return;
    if (COfferViewApp* app = AfxGetApp())
        app->MutableProgram().m_strBookingId = number;
    OpenOnlineBookingTab(CString());
    // The bar asks the export service for the booking's mask record and fills the mask with it.
    const CString request = ShowBookingRequest(number);
    SendMessage(m_currentBar->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&request));
}

void CMainFrame::OnAdminTool()
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const SProgramState& program = app->Program();
    OpenInBrowser(
        AdminToolUrl(EndpointUrl(URLID_PAGES_FORWARD), app->Agent().m_session.GetKid(), program.m_strBookingId,
            CString(app->Agent().m_session.GetAdminPath()), program.m_strProcessNumber, program.m_strBrand));
}

void CMainFrame::OnCheckUpdate()
{
    const COfferViewApp* app = AfxGetApp();
    OpenInBrowser(
        UpdateCheckUrl(EndpointUrl(URLID_PAGES_INFO), app != nullptr ? app->Agent().m_strSessionId : CString()));
}

// ---------------------------------------------------------------- hand-overs

CFrameHandOvers& CMainFrame::HandOvers()
{
    if (!m_handOvers)
        m_handOvers = std::make_unique<CFrameHandOvers>(*this);
    return *m_handOvers;
}

void CMainFrame::PostBookingMaskTransfer(
    const CODR_MaskData& mask, const CODR_MidOffice& midOffice, const CODR_OfferData& offer, int action)
{
    HandOvers().PostBookingMaskTransfer(mask, midOffice, offer, action);
}

LRESULT CMainFrame::OnOfferToBookingMask(WPARAM wParam, LPARAM lParam)
{
    return HandOvers().OnOfferToBookingMask(wParam, lParam);
}

LRESULT CMainFrame::OnVRWebStart(const CString& url, WPARAM sender)
{
    return HandOvers().OnVRWebStart(url, sender);
}

void CMainFrame::OnWebStart(const CString& url, WPARAM sender)
{
    HandOvers().OnWebStart(url, sender);
}

void CMainFrame::OnWebMW(const CString& url, WPARAM sender)
{
    HandOvers().OnWebMW(url, sender);
}

LRESULT CMainFrame::OnGeneratePaginar(WPARAM exportType)
{
    return HandOvers().OnGeneratePaginar(exportType);
}

void CMainFrame::ApplyCustomerTransfer()
{
    HandOvers().ApplyCustomerTransfer();
}

void CMainFrame::ApplyOfferTransfer()
{
    HandOvers().ApplyOfferTransfer();
}

void CMainFrame::ProcessBookingMaskTransfer()
{
    HandOvers().ProcessBookingMaskTransfer();
}
void CMainFrame::TransferToWebMask()
{
    HandOvers().TransferToWebMask();
}
void CMainFrame::CopyCustomerToBookingMaskTab()
{
    HandOvers().CopyCustomerToBookingMaskTab();
}
void CMainFrame::OpenTaqBookingMask(const CString& suffix, BOOL showBar)
{
    HandOvers().OpenTaqBookingMask(suffix, showBar);
}
void CMainFrame::ResetConsultationTab()
{
    HandOvers().ResetConsultationTab();
}
BOOL CMainFrame::PrayerSCHandover(DWORD number, const CString& json)
{
    return HandOvers().PrayerSCHandover(number, json);
}
void CMainFrame::NotifySelectedOffer(const CString& json)
{
    HandOvers().NotifySelectedOffer(json);
}
void CMainFrame::ApplyExternalSearchRequest(const CString& text)
{
    HandOvers().ApplyExternalSearchRequest(text);
}
bool CMainFrame::OpenTaqMaskWithRecord(const CString& record)
{
    OpenTaqBookingMask(record, FALSE);
    return true;
}

CString CMainFrame::GetMarketplaceParams()
{
    return HandOvers().GetMarketplaceParams();
}
BOOL CMainFrame::StopHandOverTimer()
{
    return HandOvers().StopHandOverTimer();
}

bool CMainFrame::InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result)
{
    return HandOvers().InvokeExternal(method, args, result);
}

// ---------------------------------------------------------------- flight booking form

LRESULT CMainFrame::OnOpenFlightBookingForm(WPARAM, LPARAM)
{
    if (!ActivateWorkspace(FlightForm, CString(), CString(), FALSE) && !CreateFlightFormWorkspace()) {
        RecalcLayout();
        return 0;
    }
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr && (workspace->nFlags & FlightForm) && workspace->pPluginView != nullptr) {
        m_currentBar->Hide();
        auto* host = static_cast<BookingViewPlaceholder*>(workspace->pPluginView);
        SendOfferToFlightForm(*host);
        host->Show();
        if (wxWindow* view = host->PluginWindow())
            view->SetFocus();
    }
    RecalcLayout();
    return 0;
}

bool CMainFrame::CreateFlightFormWorkspace()
{
    SaveSplitterPositions();
    const int previous = m_current;
    const SPLITTER* current = GetCurrentWorkspace();
    HideWorkspace(previous, current != nullptr && (current->nFlags & Classic));
    // At the end of the strip, before its add tab.
    const int position = m_tabStrip->GetTabCount() - (m_tabStrip->HasAddTab() ? 1 : 0);
    SetSwitchBits(Switch0::AddingWorkspace, true);
    const int index = m_tabStrip->AddTab(LoadAppText(IDS_FLIGHTFORM_TAB), position, true);
    LogTab(L"Kundentab neu", TabLabel(index));
    m_current = index;
    OnCreateClient();
    SetSwitchBits(Switch0::AddingWorkspace, false);
    UpdateTabCloseButton(-1, TRUE);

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
    RecalcLayout();

    if (!host->LoadPlugin(L"Aerofolio") && !m_toldFlightFormMissing) {
        m_toldFlightFormMissing = true;
        Ask(IDS_FLIGHTFORM_PLUGIN_MISSING);
    }
    CViewCommandRecord open(BookingView::OpenForm);
    open.SetTextA(EndpointUrl(URLID_SAIR_MASK));
    open.SetTextB(app != nullptr ? app->Agent().m_strSessionId : CString());
    const int result = host->SendViewCommand(open);
    if (result != BookingView::Done) {
        CString line;
        line.Format(L"Linienflug-Buchungsformular: Sitzung nicht übergeben (%d).", result);
        Log(line);
    }
    if (SwitchWord() & Switch0::DebugMode)
        host->EnableDebugMode();
    return true;
}

void CMainFrame::SendOfferToFlightForm(BookingViewPlaceholder& host)
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    CBookingOfferData& offer = app->GetBookingOfferData();
    CViewCommandRecord command(BookingView::TransferOffer);
    command.SetXmlModus(1);
    offer.FillFlightFormCommand(command, app->Agent().m_strUserName);
    const int result = host.SendViewCommand(command);
    if (result != BookingView::Done) {
        // 1003: the page had no transfer function yet (the offer waits for it) or no page.
        CString line;
        line.Format(L"Linienflug-Buchungsformular: Angebot nicht sofort übergeben (%d).", result);
        Log(line);
    }
    offer.ClearVacancySession();
}
