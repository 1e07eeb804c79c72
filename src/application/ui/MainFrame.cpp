#include "application/ui/MainFrame.h"

#include "application/ui/SheetSettings.h"
#include "tags/TagStores.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/AppStrings.h"
#include "common/StartSwitches.h"
#include "common/RequestService.h"
#include "application/ApplicationStringIds.h"
#include "offers/OffersStringIds.h"
#include "application/ui/FrameHandOvers.h"
#include "application/ui/FrameSupport.h"
#include "application/ui/MainMenu.h"
#include "application/FramePlacement.h"
#include "application/ui/MainFrameKeys.h"
#include "application/OfferViewApp.h"
#include "application/ShellContext.h"
#include "application/PostLoginPlan.h"
#include "application/WorkspaceFlags.h"
#include "export/ui/BarExportHost.h"
#include "grids/ui/GridView.h"
#include "grids/ui/StdGrid.h"
#include "net/UpdateDownload.h"
#include "net/UrlDirectory.h"
#include "offers/ui/VakanzListView.h"
#include "offers/ui/YouWantToClose.h"
#include "platform/MessagePayload.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/TextFittedStatusBar.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarBlau.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "shell/ui/GadgetsFrame.h"
#include "application/ui/WidgetContent.h"
#include "shell/ui/TabDlgBar.h"

using namespace WorkspaceFlags;
using namespace FrameSupport;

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
// The bars' check box whose mark the frame keeps.
constexpr int kCheckControlId = 102;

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

SIZE WebPlacementSize()
{
    return PrimaryScreenWidth() < 1024 ? SIZE{800, 600} : SIZE{900, 700};
}

RECT ToRect(const wxRect& rect)
{
    return RECT{rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(), rect.GetTop() + rect.GetHeight()};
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
    , m_bars(std::make_unique<CFrameBars>(CFrameBars::SHost{*this, *this, *this, [this] { m_web->ShowClosedWidgets(); },
          [this](int port) { m_tabs->OnBarPortChanged(port); }}))
    , m_tabs(std::make_unique<CFrameWorkspaces>(static_cast<IFrameWindow&>(*this)))
    , m_web(std::make_unique<CFrameWebContent>(static_cast<IFrameWindow&>(*this)))
    , m_commands(std::make_unique<CFrameCommands>(static_cast<IFrameWindow&>(*this)))
    , m_regionInfoPlacement(L"region_info_pos", SIZE{240, 180}, SIZE{240, 180})
    , m_hotelInfoPlacement(L"hotel_info_pos", SIZE{240, 180}, SIZE{240, 180})
    , m_vacancyPlacement(L"vacancy_pos", SIZE{586, 550}, SIZE{240, 180})
    , m_webPlacement(L"web_pos", WebPlacementSize(), SIZE{240, 180})
{
    SetName(wxS("CMainFrame"));
    // Under a window manager the toolkit may hold the first show back until the manager has told
    // the frame's border sizes, and then lays the frame out once at its unrealised size of a
    // pixel or two: the menu bar gets less than its items' width and GTK reports it as an
    // assertion on the terminal. Shown at once, the frame is laid out at its own size from the
    // start, as it is whenever the manager's answer came first.
    m_deferShow = false;
    // The result views reach the workspace, the other grids and the page bridge through us;
    // their vacancy lists are the offers' list views.
    CGridView::SetHost(this);
    // Grid, mask and vacancy-list widgets are views of the libraries above the shell.
    m_widgetContent = std::make_unique<CWidgetContent>(*this);
    CGadgetsFrame::SetContentFactory(m_widgetContent.get());
    CGridView::SetVacancyListCreator([](wxWindow* parent, wxWindowID id, const wxRect& rect,
                                         std::shared_ptr<CVakanzData> data) -> wxWindow* {
        auto* list = new CVakanzListView(AfxGetApp()->OffersContext(), parent, id, rect.GetPosition(), rect.GetSize());
        // Through the application: the list may outlive no frame, but the creator may.
        const auto frame = [] {
            COfferViewApp* app = AfxGetApp();
            return app != nullptr ? dynamic_cast<CMainFrame*>(app->GetMainWindow()) : nullptr;
        };
        list->SetHost({[frame] {
            CMainFrame* main = frame();
            COfferDlgBarBase* bar = main != nullptr ? main->Bars().GetCurrentBar() : nullptr;
            return bar != nullptr ? bar->GetSafeHwnd() : HWND{};
        }});
        list->Attach(std::move(data));
        return list;
    });
    SetBackgroundColour(wxColour(229, 232, 239));
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    PlaceWindow();
    SetStatusBar(new CTextFittedStatusBar(this, std::vector<int>(std::begin(kPaneWidths), std::end(kPaneWidths))));
    UpdateLockKeyPanes();
    CreateBars();
    SetFrameTitle();
    SetTimer(GetSafeHwnd(), TimerStatusPane, kStatusPanePeriod);
    m_tabs->OnCreateClient();
    m_tabs->RememberLoggedTab();
    m_keys = std::make_unique<CMainFrameKeys>(*this);
    if (COfferViewApp* app = AfxGetApp())
        m_menu = std::make_unique<CMainMenu>(*this, *app);
    m_commands->SetMenuBarOf(GetAppLanguage());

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
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        m_commands->OnCommand(static_cast<int>(CMainMenu::CommandOf(event.GetId())));
    });
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        m_commands->UpdateMenuState();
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
        m_serviceCenterCountNotice = app->Notices().Subscribe(EAppNotice::ServiceCenterCountChanged,
            [this, app] { m_web->UpdateServiceCenterCount(app->ServiceCenterCount()); });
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
    m_bars->CreateTabStrip(*m_frameSizer, 0);
    ShowResolutionHint();

    m_bars->CreateBlueBar(*m_frameSizer, 1);
    if (SwitchWord() & Switch0::WebMaskMode)
        m_bars->GetBlueBar()->SetViewMode(0x20);
    else
        m_bars->GetBlueBar()->Hide();

    m_bars->CreateSearchBars(*m_frameSizer);

    m_client = new wxPanel(this, wxID_ANY);
    m_client->SetBackgroundColour(wxColour(229, 232, 239));
    m_clientSizer = new wxBoxSizer(wxVERTICAL);
    m_client->SetSizer(m_clientSizer);
    m_frameSizer->Add(m_client, 1, wxEXPAND);
    SetSizer(m_frameSizer);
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
    if (m_bars->GetCurrentBar() != nullptr)
        m_bars->GetCurrentBar()->ClosePopups(0);
    if (!IsMaximized() && !IsIconized() && IsShown())
        m_normalRect = GetRect();
}

// ---------------------------------------------------------------- login

int CMainFrame::UpdateServiceCenterCount(int count)
{
    if (COfferViewApp* app = AfxGetApp())
        app->SetServiceCenterCount(count);
    return 0;
}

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
        SendMessage(m_bars->GetCurrentBar()->GetSafeHwnd(), UM_SHOWWEBPAGE, kStartPopupPage,
            reinterpret_cast<LPARAM>(&result.startPopup));
    }
    if (SPLITTER* workspace = GetCurrentWorkspace())
        workspace->nKid = SessionKid();
    RefreshTravelTypeForFeatures(*app);

    m_bars->GetMainBar()->LayoutControls();
    m_bars->GetFlightBar()->UpdateTravelTypeLabels(5);
    m_bars->GetFlightBar()->LayoutControls();
    UpdateCurrencyLabels();

    m_customerDescription = result.customerDesc;
    SetStatusText(ToWx(AgentStatusText(*app, m_customerDescription)), PaneAgent);

    if (GetMenuBar() != nullptr) {
        m_commands->BuildMenus();
    } else {
        Log(L"Can't find menubar.");
        // Without the menu's booked-out entries the bar's setting still reaches the offers
        // grid, which otherwise would hide the booked-out offers the agent asked for.
        if (m_bars->GetCurrentBar()->GetShowAll() == 1) {
            SetSwitchBits(Switch0::BookedOutShown, true);
            if (CStdGrid* grid = GetGrid(-1))
                grid->ShowBookedOut(true);
        }
    }
    m_web->ShowNewsInFirstCustomerWorkspace();
    if ((SwitchWord() & kSwitchUserDefaults) == kSwitchUserDefaults)
        m_bars->GetCurrentBar()->ApplyUserDefaults();

    const std::vector<WEBTAB> webTabs = CollectWebTabs(*app, result.webTabs, result.serviceCenterCount);
    app->ApplyFeaturesAfterWebTabs();
    if (!webTabs.empty()) {
        if (m_bars->GetTabStrip()->GetTabCount() > 1)
            m_tabs->RemoveStaticTabs();
        m_web->CreateStaticWebTabs(webTabs);
    }
    if (SPLITTER* workspace = GetCurrentWorkspace(); workspace != nullptr && workspace->pWebView == nullptr)
        workspace->nKid = SessionKid();

    SetTitleForMarket(*app);
    if (CString url = FirstStartServiceCenterUrl(*app); !url.IsEmpty()) {
        m_tabs->ActivateWorkspace(ServiceCenter, url, CString(), FALSE);
        WriteProfileInt(L"Initialisierung", L"FirstStart", 1);
    }
    Log(L"Ende HandelLogin");
    m_bars->GetCurrentBar()->GetSearchContextJson(m_bars->GetCurrentBar()->GetParams(-1, 1, CString()), 1);
    KillTimer(GetSafeHwnd(), TimerCacheAges);
    // An answer the login could not apply as a whole (another owner logged in) is asked for
    // again at once with the new owner's ages.
    SetTimer(GetSafeHwnd(), TimerCacheAges, app->TagStores().TakeNeedsUpdate() ? 1000 : kCacheAgesPeriod);
    const bool wideHotelImages = (app->Switches().m_dwSwitches2 & Switch1::LargeHotelImages) != 0;
    m_hotelInfoPlacement.ResetDefaultSize(wideHotelImages ? SIZE{1020, 750} : SIZE{795, 750});
    m_regionInfoPlacement.ResetDefaultSize(SIZE{1200, 800});
    Log(CStartSwitches::GetFeatureDescription(app->Switches().m_dwFeatures, app->Agent().m_session.GetFeatures2()));
    m_tabs->OnSearchPortChanged(0, 1, 1);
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
    const int port = m_bars->GetCurrentBar()->GetPort();
    int index = port - 651;
    if (port == 650 || port == 651 || port == 654)
        index = 0;
    else if (port == 655)
        index = 3;
    m_bars->GetCurrentBar()->ShowTravelType(index, 1);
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
    m_commands->SwitchLanguage(keys[index]);
}

void CMainFrame::SetTitleForMarket(COfferViewApp& app)
{
    const bool dach = !app.IsOrvadoMode(false);
    m_bars->GetBlueBar()->SetPicture(dach ? 1 : 4);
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
    if (m_bars->GetCurrentBar()->GetPortText() == L"652")
        kinds.push_back(1);
    for (const int kind : kinds) {
        if (CStdGrid* grid = GetGrid(kind))
            grid->SetCurrencyHeader(currency);
    }
    if (const CString label = PriceLabelForMarket(*app); !label.IsEmpty())
        m_bars->GetCurrentBar()->SetPriceLabel(label);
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

// ---------------------------------------------------------------- language

namespace {

// Every grid view below `window`, top-level children (the widget frames) included.
void ForEachGridView(wxWindow& window, const std::function<void(CGridView&)>& visit)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* view = dynamic_cast<CGridView*>(child))
            visit(*view);
        ForEachGridView(*child, visit);
    }
}

}  // namespace

bool CMainFrame::RecreateBars()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr)
        workspace->pDlgBar = nullptr;
    // The grids and their panels outlive the bars; each goes on with the new bar of its kind.
    std::vector<CGridView*> mainBarViews;
    std::vector<CGridView*> flightBarViews;
    ForEachGridView(*this, [&](CGridView& view) {
        if (view.GetOwnerBar() == nullptr)
            return;
        (view.GetOwnerBar() == m_bars->GetFlightBar() ? flightBarViews : mainBarViews).push_back(&view);
    });
    m_bars->DestroyBars(*m_frameSizer);
    m_tabs->SetCurrentIndex(0);
    m_bars->CreateTabStrip(*m_frameSizer, 0);
    m_bars->CreateBlueBar(*m_frameSizer, 1);
    m_bars->GetBlueBar()->Hide();
    m_bars->CreateSearchBars(*m_frameSizer);
    for (CGridView* view : flightBarViews)
        view->SetOwnerBar(m_bars->GetFlightBar());
    for (CGridView* view : mainBarViews)
        view->SetOwnerBar(m_bars->GetMainBar());
    if (workspace != nullptr)
        workspace->pDlgBar = m_bars->GetMainBar();
    m_tabs->RememberLoggedTab();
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
        return m_tabs->OnTabChanged();
    case UM_OPENCUSTOMERTAB:
        if (wParam == 1 && lParam != 0)
            m_tabs->NewCustomerTab(*reinterpret_cast<const CString*>(lParam));
        return 0;
    case UM_CLOSETABREQUEST:
        return m_tabs->OnCloseTabRequest();
    case UM_CLOSEMASKREQUEST:
        return m_tabs->OnCloseMaskRequest();
    case UM_RENAMECUSTOMERTAB:
        m_web->OnRenameCustomerTab();
        return 0;
    case UM_OPENSETTINGS:
        if (wParam == OPENSETTINGS_OPERATOR_SETS)
            m_web->OpenSettingsSheet(CSheetSettings::OperatorSetPage);
        else
            m_web->OnSettingsRequest();
        return 0;
    case UM_RENTALCARTAB:
        if (wParam != 0) {
            const auto* values = reinterpret_cast<const CString*>(wParam);
            m_web->OnRentalCarTab(values[0], values[1]);
        }
        return 0;
    case UM_OPENWEBTAB:
        if (wParam != 0) {
            const auto* values = reinterpret_cast<const CString*>(wParam);
            m_web->OnOpenWebTab(values[0], values[1]);
        }
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_COMMAND:
        m_commands->OnCommand(static_cast<int>(wParam & 0xFFFF));
        return 0;
    case WM_VRWEBSTART:
        return HandOvers().OnVRWebStart(CMessagePayload::Get<CString>(lParam), wParam);
    case WM_WEBSTART:
        HandOvers().OnWebStart(CMessagePayload::Get<CString>(lParam), wParam);
        return 0;
    case WM_WEBMW:
        HandOvers().OnWebMW(CMessagePayload::Get<CString>(lParam), wParam);
        return 0;
    case UM_OFFERTOBOOKINGMASK:
        return HandOvers().OnOfferToBookingMask(wParam, lParam);
    case UM_GENERATEPAGINAR:
        return HandOvers().OnGeneratePaginar(wParam);
    case UM_OPENFLIGHTFORM:
        return m_web->OnOpenFlightBookingForm(wParam, lParam);
    case UM_EXTERNALSEARCHREQUEST:
        HandOvers().ApplyExternalSearchRequest(CMessagePayload::Get<CString>(lParam));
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

ISearchResultGrid* CMainFrame::GetResultGrid(int kind)
{
    // The grids answer to the search bars once they implement the bar's interface.
    return dynamic_cast<ISearchResultGrid*>(GetGrid(kind));
}

ISearchGridView* CMainFrame::GetResultGridView(int kind, bool classicOnly)
{
    return dynamic_cast<ISearchGridView*>(m_tabs->GetGridView(kind, classicOnly ? TRUE : FALSE));
}

void CMainFrame::HideCustomerTabBalloon()
{
    if (m_bars->GetTabStrip() != nullptr)
        m_bars->GetTabStrip()->HideBalloon();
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
        HandOvers().ProcessBookingMaskTransfer();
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

int CMainFrame::Ask(UINT question)
{
    if (m_question)
        return m_question(question);
    if (question == QuitDialog) {
        CYouWantToClose dialog(nullptr);
        return dialog.DoModal();
    }
    const bool notice = question == IDS_RESOLUTION_HINT || question == IDS_FLIGHTFORM_PLUGIN_MISSING;
    long style = notice ? (wxOK | wxICON_INFORMATION) : (wxYES_NO | wxICON_QUESTION);
    // Yes throws the agent's lists and entries away: Return must not do that by chance.
    if (question == IDS_LANGUAGE_SWITCH_QUESTION)
        style |= wxNO_DEFAULT;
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
    m_tabs->SaveSplitterPositions();
    m_web->CloseHotelInfo();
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

std::shared_ptr<CVakanzData> CMainFrame::CurrentVakanzData()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr ? workspace->pVakanzData : nullptr;
}

// ---------------------------------------------------------------- hand-overs

CFrameHandOvers& CMainFrame::HandOvers()
{
    if (!m_handOvers)
        m_handOvers = std::make_unique<CFrameHandOvers>(static_cast<IFrameWindow&>(*this));
    return *m_handOvers;
}

bool CMainFrame::OpenTaqMaskWithRecord(const CString& record)
{
    HandOvers().OpenTaqBookingMask(record, FALSE);
    return true;
}
