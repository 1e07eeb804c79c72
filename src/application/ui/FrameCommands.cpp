/*
 * Carries out the main frame's menu commands and keeps the menu bar in step with the session.
 * OnCommand is the entry point: it offers a command to the menu object first, then sorts it to the
 * language switch, the booked-out filters, the logins or the pages opened in the browser.
 * MenuUpdateState collects the facts from app, tabs and bars, and UpdateMenuState applies them to
 * the menu. The booked-out state lives in several places at once (switch word, menu marks, grids
 * and, with the separate filters, the bars), so it is changed through SetBookedOutFilter or
 * ShowAllBookedOut. Bars and workspaces are fetched anew for each use, since a language switch
 * replaces them.
 */
#include "application/ui/FrameCommands.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cwchar>

#include "application/FrameCommandTables.h"
#include "application/OfferViewApp.h"
#include "application/PostLoginPlan.h"
#include "application/WebContentPlan.h"
#include "application/WorkspaceFlags.h"
#include "application/ui/FrameSupport.h"
#include "application/ui/MainFrame.h"
#include "application/ui/MainFrameKeys.h"
#include "application/ui/MainMenu.h"
#include "application/ui/SheetSettings.h"
#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "common/ShellExecute.h"
#include "application/ApplicationStringIds.h"
#include "common/SwitchBits.h"
#include "grids/ui/GridView.h"
#include "grids/ui/StdGrid.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "net/ui/LoginDlg.h"
#include "offers/ui/DeskExchangeDlg.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarFrameRules.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/DlgGetMapName.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabDlgBar.h"
#include "shell/ui/WebSplashWnd.h"
#include "tags/HotelcommentsManager.h"
#include "tags/TagStores.h"

using namespace WorkspaceFlags;
using namespace FrameSupport;

namespace {

// Workspaces whose web view takes the edit commands.
constexpr DWORD kWebEditFlags = 0xa212fca;
// Session booking-system bit of the terminal mask.
constexpr DWORD kMaskBookingSystem = 0x40;
// How the desktop shows what it opens (kept for the log).
constexpr int kShowNormal = 1;
// The default travel-type radio of the main bar.
constexpr int kDefaultTravelTypeRadio = 2030;

}  // namespace

CFrameCommands::CFrameCommands(IFrameWindow& frame)
    : CFramePart(frame)
{ }

// SetMenuBar detaches the old bar without deleting it, so the old pointer is fetched first and
// deleted here once the new bar is in place.
void CFrameCommands::SetMenuBarOf(AppLanguage language)
{
    wxMenuBar* old = m_frame.Window().GetMenuBar();
    m_frame.Window().SetMenuBar(CMainMenu::CreateMenuBar(language));
    delete old;
    LogMenuBar();
    UpdateMenuState();
}

// Fills the existing menu bar for the account that is logged in. Does nothing without a menu bar
// or an app.
void CFrameCommands::BuildMenus()
{
    wxMenuBar* bar = m_frame.Window().GetMenuBar();
    const COfferViewApp* app = AfxGetApp();
    if (bar == nullptr || app == nullptr)
        return;
    SMainMenuInput input;
    input.account = MainMenuAccountOf(*app);
    input.showAll = Bars().GetCurrentBar()->GetShowAll();
    const SMainMenuFollowUp followUp = CMainMenu::BuildMenus(*bar, input);
    // Runs after the menus are built, because it sets the marks on their filter entries. The bar's
    // own mode is applied again, so the rebuild does not lose the agent's choice.
    if (input.account.features & Feature0::BookedOutFilters)
        SetBookedOutFilter(input.showAll);
    LogMenuBar();
    UpdateMenuState();
    if (followUp.sendAllBookedOut)
        ShowAllBookedOut(input.showAll == 1);
    // The cache cleaner's period starts afresh with each rebuild.
    KillTimer(m_frame.GetSafeHwnd(), CMainFrame::TimerCacheCleaner);
    SetTimer(m_frame.GetSafeHwnd(), CMainFrame::TimerCacheCleaner, CMainFrame::kCacheCleanerPeriod);
}

// Takes a snapshot of what the menu entries depend on. Without an app the account fields keep
// their defaults, but the current bar is read regardless and must exist.
SMenuUpdateState CFrameCommands::MenuUpdateState()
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
        // A booking id is enough by itself; without one, process number and brand must both be
        // there. A process number with an empty brand leaves the tool unavailable.
        state.adminToolAvailable = !program.m_strBookingId.IsEmpty() ||
            (!program.m_strProcessNumber.IsEmpty() && !program.m_strBrand.IsEmpty());
    }
    // One kid per slot, zeros included, so that the position in the list stays the index which
    // OnLoginEntry gets back from the menu.
    for (int i = 0; i < MainMenuCommand::MaxLoginEntries; ++i)
        state.loginKids.push_back(GetLoginKid(i));
    const SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    state.workspaceHasMainSplitter = workspace != nullptr && workspace->pSplitter != nullptr;
    state.webBookingMaskMode = (state.switches & Switch0::WebMaskMode) != 0;
    state.travelTypeCode = Bars().GetCurrentBar()->GetPort();
    if (wxMenuBar* bar = m_frame.Window().GetMenuBar()) {
        // A missing entry counts as unchecked. IsCheckable comes before IsChecked, which is meant
        // for checkable items only.
        auto checked = [bar](UINT command) {
            const wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(command));
            return item != nullptr && item->IsCheckable() && item->IsChecked();
        };
        state.exclusiveChecked = checked(MainMenuCommand::ExclusiveOnly);
        state.vizeDivChecked = checked(MainMenuCommand::VizeDiv);
    }
    return state;
}

// The close entry is handled apart from ApplyUpdate because its state comes from the tabs, not
// from the snapshot. It is touched only when its state really changes.
void CFrameCommands::UpdateMenuState()
{
    wxMenuBar* bar = m_frame.Window().GetMenuBar();
    if (bar == nullptr)
        return;
    CMainMenu::ApplyUpdate(*bar, MenuUpdateState());
    if (wxMenuItem* close = bar->FindItem(CMainMenu::ItemId(MainMenuCommand::CloseCustomer))) {
        const bool closable = Tabs().UpdateTabCloseButton(-1, FALSE);
        if (close->IsEnabled() != closable)
            close->Enable(closable);
    }
}

// Writes the top-level captions to the log without their mnemonics: two menus "&A" and "&B" give
// "A | B".
void CFrameCommands::LogMenuBar()
{
    wxMenuBar* bar = m_frame.Window().GetMenuBar();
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

// Takes either a menu command or a plain index into the language keys. Values up to 99 are
// indexes: 2 means the third key. Larger ones are commands, and FirstLanguage + 2 means the same
// key. The subtraction is unsigned, so a command below FirstLanguage wraps to a huge index and is
// dropped by the size check. The present language is dropped too, and only the menu's way asks the
// agent first.
void CFrameCommands::OnLanguageSwitch(UINT idOrIndex)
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
    if (fromMenu && m_frame.Ask(IDS_LANGUAGE_SWITCH_QUESTION) != IDYES)
        return;
    if (!SwitchLanguage(key))
        return;

    // The switch ends in a new login; until it succeeds nobody is logged in.
    const int kid = SessionKid();
    // The kid is read before this call, so that the login below is offered the one of the session
    // being left.
    app->ForgetLoginKid();
    // A login function set on the frame takes the place of the dialog. The result of either is not
    // looked at here.
    if (m_frame.ReplacedLogin()) {
        m_frame.ReplacedLogin()(kid);
    } else {
        CLoginDlg login(&m_frame.Window(), AfxGetApp()->NetContext(), -1, kid);
        login.DoModal();
    }
}

// Returns false without a connection before anything has changed, so the old language stays in
// use. After that the order matters: the language is set first, then the tabs go, then the bars
// and the menu are made in the new language.
bool CFrameCommands::SwitchLanguage(const CString& key)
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
    // The tabs are closed while the old bars still stand, as RecreateBars replaces the strip that
    // shows them.
    Tabs().RemoveStaticTabs();
    Tabs().CloseCustomerTabs();
    // Everything below works on the new bars and must not run when they could not be made.
    if (!m_frame.RecreateBars())
        return false;
    SetMenuBarOf(GetAppLanguage());
    m_frame.RecalcLayout();
    for (COfferDlgBarBase* bar :
        {static_cast<COfferDlgBarBase*>(Bars().GetMainBar()), static_cast<COfferDlgBarBase*>(Bars().GetFlightBar())})
        bar->SetPortText(L"652");
    Bars().GetMainBar()->ClickRadio(2030);

    CString text;
    text.Format(L"Sprache wird auf '%s' gestellt!", key);
    Log(text);
    // The choice is stored only when a profile is open; otherwise it holds for this run of the
    // program.
    if (CProfile::IsOpen())
        CProfile::Instance().WriteString(L"Initialisierung", L"Sprache", key);
    m_frame.ShowLanguage(key);
    app->ResetInfoBalloon();
    if (CGridView* hotels = Tabs().GetGridView(1, FALSE))
        hotels->ResetInfoTabs();
    return true;
}

void CFrameCommands::OnDeskExchange()
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // The callback captures this and runs LoadDeskPackage with the form. The dialog is local and
    // modal, so the callback does not outlive this call.
    CSpectrHandShake dialog(app->OffersContext(), &m_frame.Window(), app->Agent().m_nUserId,
        [this](const ODDLGDATA& form) { LoadDeskPackage(form); });
    dialog.DoModal();
}

// Puts the package's form into a customer tab and starts its search. When the tab is served by the
// wrong search bar, the bar is changed first and the search is put off.
void CFrameCommands::LoadDeskPackage(const ODDLGDATA& form)
{
    // A form without its travel type is not applied by the bar; its search would run on the
    // tab's old form.
    if (form.strVRort.IsEmpty()) {
        Log(L"Spectrane: Paket ohne Reiseart, keine Suche");
        return;
    }
    if (!Tabs().SelectOrCreateCustomerTab(L"Spectrane") || Bars().GetCurrentBar() == nullptr)
        return;
    // Text that is no number gives 0, which is none of the flight codes below and so leads to the
    // main bar.
    const int port = static_cast<int>(std::wcstol(form.strVRort.GetString(), nullptr, 10));
    // Only a flight bar with a foreign code needs the change: 652, 666 and 667 stay on it, while 1
    // turns to the main bar. A tab already on the main bar takes the direct way below for every
    // code.
    if (Bars().GetCurrentBar() == Bars().GetFlightBar() && port != 652 && port != 666 && port != 667) {
        // The package's tab searched flights: it turns to the main bar, which gives the tab its
        // own form back, here the package's, and takes the shared fields from the flight bar,
        // which has them from the package too. The search follows once the bar has turned.
        if (SPLITTER* workspace = Tabs().GetCurrentWorkspace())
            workspace->searchData = form;
        Bars().GetCurrentBar()->ApplySearchData(form, 0);
        Tabs().SwitchSearchBar(port);
        // CallAfter runs the search from the event loop, after this handler has returned.
        m_frame.Window().CallAfter([this] { SearchDeskPackage(); });
        return;
    }
    Bars().GetCurrentBar()->ApplySearchData(form, 0);
    SearchDeskPackage();
}

// Starts the search as if the refresh button of the regions view had been pressed. The one-hotel
// mark is set first, so that it stands when the queued click is handled.
void CFrameCommands::SearchDeskPackage()
{
    if (COfferViewApp* app = AfxGetApp())
        app->MarkOneHotelSearch();
    if (CGridView* regions = Tabs().GetGridView(GridKind::Regions, TRUE)) {
        // wxQueueEvent takes ownership of the event, which is why it is made with new and not
        // deleted here.
        auto* search = new wxCommandEvent(wxEVT_BUTTON, CGridView::IdRefresh);
        search->SetEventObject(regions);
        wxQueueEvent(regions, search);
    }
}

// Sets one filter mode everywhere. Mode 2, for example, goes to both search bars, sets the
// booked-out switch, shows booked-out offers in the grids and marks the third menu entry. Mode 0
// clears the switch and hides them.
void CFrameCommands::SetBookedOutFilter(int mode)
{
    Bars().GetMainBar()->SetShowAll(mode);
    Bars().GetFlightBar()->SetShowAll(mode);
    SetSwitchBits(Switch0::BookedOutShown, mode > 0);
    ShowBookedOutInGrids(mode > 0);
    if (wxMenuBar* menu = m_frame.Window().GetMenuBar()) {
        // The four entries behave as a radio group: the one whose position equals the mode is
        // marked and the others are cleared. Entries that are absent are skipped.
        for (int item = 0; item < 4; ++item) {
            const int id = CMainMenu::ItemId(static_cast<UINT>(CFrameCommandTables::BookedOutMenuId(item)));
            if (wxMenuItem* entry = menu->FindItem(id); entry != nullptr && entry->IsCheckable())
                entry->Check(item == mode);
        }
    }
}

// Collects three facts (mask shown, where the focus is, whether the active view can search) and
// leaves the choice to CSearchBarFrameRules::EnterTarget. The search itself is a click sent to the
// chosen view.
void CFrameCommands::TriggerSearchOnEnter()
{
    // Only Enter within the current bar or the tab strip starts a search.
    bool focusInBarOrTabStrip = false;
    // The focus usually sits on a control deep inside a bar, so the parents are climbed until a
    // bar or the top is reached. Without a focused window the answer stays false.
    for (wxWindow* window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent()) {
        if (window == Bars().GetCurrentBar() || window == Bars().GetTabStrip()) {
            focusInBarOrTabStrip = true;
            break;
        }
    }
    const SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    const bool terminalMaskShown = workspace != nullptr && workspace->pMaskView != nullptr;
    // The view the agent last worked in searches again when its search button is enabled (the
    // hotels or offers view after their first search), otherwise the regions view searches.
    CGridView* active = m_frame.Keys() != nullptr ? m_frame.Keys()->ActiveView() : nullptr;
    // A view hidden behind another tab or window must not search, even if the agent worked in it
    // last.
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
        target = Tabs().GetGridView(0, FALSE);
        break;
    }
    if (target != nullptr) {
        // AddPendingEvent queues a copy, so the local event may go out of scope, and the search
        // starts after the key has been handled.
        wxCommandEvent click(wxEVT_BUTTON, CGridView::IdRefresh);
        target->GetEventHandler()->AddPendingEvent(click);
    }
}

// A focused text field goes first; otherwise the web view of the current workspace takes the
// command if its flags allow it. With neither, nothing happens. Each id other than 57634 and 57635
// pastes, so callers must pass edit commands only.
void CFrameCommands::EditCommand(int id)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus())) {
        if (id == 57634)
            edit->Copy();
        else if (id == 57635)
            edit->Cut();
        else
            edit->Paste();
    } else if (SPLITTER* workspace = Tabs().GetCurrentWorkspace();
               workspace != nullptr && (workspace->nFlags & kWebEditFlags) && workspace->pWebView != nullptr) {
        if (id == 57634)
            workspace->pWebView->Copy();
        else if (id == 57635)
            workspace->pWebView->Cut();
        else
            workspace->pWebView->Paste();
    }
}

// With the separate filters this entry selects mode 1 and is no toggle: choosing it twice leaves
// booked-out offers shown.
void CFrameCommands::OnAllBookedOut()
{
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && (app->Switches().m_dwFeatures & Feature0::BookedOutFilters)) {
        SetBookedOutFilter(1);
        return;
    }
    // Without the separate filters the entry is a toggle of its own; the bars keep their mode.
    // The switch word holds the state: a click has flipped the mark already when the command
    // arrives, so the mark cannot tell what was shown before.
    ShowAllBookedOut((SwitchWord() & Switch0::BookedOutShown) == 0);
}

// Sets mark, switch word and grids to the same state. Unlike SetBookedOutFilter it leaves the
// search bars' mode alone. A missing menu entry does not stop the switch and the grids from being
// set.
void CFrameCommands::ShowAllBookedOut(bool on)
{
    wxMenuItem* item = m_frame.Window().GetMenuBar() != nullptr
        ? m_frame.Window().GetMenuBar()->FindItem(CMainMenu::ItemId(MainMenuCommand::AllBookedOut))
        : nullptr;
    if (item != nullptr && item->IsCheckable())
        item->Check(on);
    SetSwitchBits(Switch0::BookedOutShown, on);
    ShowBookedOutInGrids(on);
}

void CFrameCommands::ShowBookedOutInGrids(bool show)
{
    // The one-way tab of the flight bar has its two flights grids; every other layout has its
    // offers grid.
    if (Bars().GetCurrentBar() != nullptr && Bars().GetCurrentBar()->GetBarKind() == 4 &&
        Bars().GetCurrentBar()->IsOneWayTab()) {
        // Either grid may be absent; the other is still updated.
        for (int kind : {GridKind::OutboundFlights, GridKind::ReturnFlights}) {
            if (CStdGrid* grid = Tabs().GetGrid(kind))
                grid->ShowBookedOut(show);
        }
        return;
    }
    if (CStdGrid* grid = Tabs().GetGrid(-1))
        grid->ShowBookedOut(show);
}

// The menu object has the first say: a command it handles does not get to the cases below. Login
// entries are a range of ids and are therefore sorted out in the default branch; an id that fits
// nowhere is ignored.
void CFrameCommands::OnCommand(int id)
{
    const auto command = static_cast<UINT>(id);
    if (m_frame.Menu() != nullptr && m_frame.Menu()->HandleCommand(command))
        return;
    // Ten ids belong to the languages. One without a key, such as FirstLanguage + 9 with five
    // keys, ends here too and is dropped by OnLanguageSwitch.
    if (command >= MainMenuCommand::FirstLanguage && command < MainMenuCommand::FirstLanguage + 10) {
        OnLanguageSwitch(command);
        return;
    }
    switch (id) {
    case 57600:
        Bars().GetTabStrip()->ShowNewCustomerBalloon(-1);
        break;
    case MainMenuCommand::Exit:
        // The same way as the window's close box: the quit question decides.
        m_frame.Window().Close();
        break;
    case 57602:
        Tabs().OnCloseCustomerTab();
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
        // The three filter entries share one path; the table turns the menu id into the mode.
        SetBookedOutFilter(CFrameCommandTables::BookedOutModeOfMenu(id));
        break;
    case 32772:
        Bars().GetCurrentBar()->OpenCarRental();
        break;
    case MainMenuCommand::SpectraneExchange:
        OnDeskExchange();
        break;
    case 32827:
        // The caches start again: the age update a second later loads everything anew.
        if (COfferViewApp* app = AfxGetApp()) {
            app->TagStores().ClearCaches();
            app->HotelComments().ResetCache();
        }
        KillTimer(m_frame.GetSafeHwnd(), CMainFrame::TimerCacheAges);
        SetTimer(m_frame.GetSafeHwnd(), CMainFrame::TimerCacheAges, 1000);
        break;
    case MainMenuCommand::Login:
        OnLogin();
        break;
    case MainMenuCommand::BookingMask:
        OnBookingMask();
        break;
    case MainMenuCommand::Settings:
        Pages().OpenSettingsSheet(CSheetSettings::CrsPage);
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
        // The offset from FirstLogin is the slot number: FirstLogin + 2 logs in with the kid in
        // slot 2. The upper end is exclusive, matching the loop in MenuUpdateState.
        if (command >= MainMenuCommand::FirstLogin &&
            command < MainMenuCommand::FirstLogin + MainMenuCommand::MaxLoginEntries)
            OnLoginEntry(static_cast<int>(command - MainMenuCommand::FirstLogin));
        break;
    }
}

// Runs the login and waits for its end. IDOK means success, and a function set on the frame has to
// answer in the same way, because callers compare with IDOK.
int CFrameCommands::RunLogin(int kid)
{
    if (m_frame.ReplacedLogin())
        return m_frame.ReplacedLogin()(kid);
    CLoginDlg login(&m_frame.Window(), AfxGetApp()->NetContext(), -1, kid);
    return login.DoModal();
}

// A program state without a splash address simply shows none.
void CFrameCommands::ShowWebSplash()
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr || app->Program().m_strWebSplashUrl.empty())
        return;
    CWebSplashWnd::Open(&m_frame.Window(), CString(app->Program().m_strWebSplashUrl));
}

// A login that does not end with IDOK leaves the travel type as it is and shows no splash.
void CFrameCommands::OnLogin()
{
    if (RunLogin(0) != IDOK)
        return;
    Bars().GetCurrentBar()->ClickRadio(kDefaultTravelTypeRadio);
    ShowWebSplash();
}

// Kid 0 marks an empty slot, and the kid of the running session needs no new login; both are
// ignored. Unlike OnLogin, a successful change shows no splash page.
void CFrameCommands::OnLoginEntry(int index)
{
    const int kid = GetLoginKid(index);
    if (kid == 0 || kid == SessionKid())
        return;
    if (RunLogin(kid) == IDOK)
        Bars().GetCurrentBar()->ClickRadio(kDefaultTravelTypeRadio);
}

// One of two rights is enough: the mask bit among the booking systems (0x41 has it, 0x3f does not)
// or a tour operator with a mask. Without either, the refusal goes to the log alone.
void CFrameCommands::OnBookingMask()
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CSessionContext& session = app->Agent().m_session;
    if ((session.GetBookingSystems() & kMaskBookingSystem) || session.HasMaskTourOperators()) {
        Pages().ShowBookingMask(TRUE);
        return;
    }
    Log(L"Keine Berechtigung für Buchungsmaske!");
}

void CFrameCommands::OpenInBrowser(const CString& url)
{
    // As the menu's other pages: the desktop shell tells the agent when no browser takes the
    // page, and its log line says what the opener reported.
    const COfferViewApp* app = AfxGetApp();
    if (IApplicationShell* shell = app != nullptr ? app->Shell() : nullptr) {
        shell->OpenUrl(url);
        return;
    }
    // Used when there is no app or it has no shell.
    ShellExecuteAndLog(m_frame.GetSafeHwnd(), L"open", url, CString(), CString(), kShowNormal);
}

// Works without an app as well; the session id in the address is then empty.
void CFrameCommands::OnRemoteSupport()
{
    const COfferViewApp* app = AfxGetApp();
    OpenInBrowser(RemoteSupportUrl(
        Pages().EndpointUrl(URLID_PAGES_FORWARD), app != nullptr ? app->Agent().SessionId() : CString()));
}

// Asks for a booking number, opens the online booking tab and has the current bar fetch the
// booking into it. An empty number confirmed with OK counts as a cancel.
void CFrameCommands::OnShowBooking()
{
    CString number;
    int answer = IDCANCEL;
    if (m_frame.ReplacedNamePrompt()) {
        answer = m_frame.ReplacedNamePrompt()(1, number);
    } else {
        CDlgGetMapName dialog(&m_frame.Window(), 1);
        answer = dialog.DoModal();
        number = dialog.m_strName;
    }
    if (answer != IDOK || number.IsEmpty())
        return;
    // The id is stored before the tab is opened, so it is in place while the tab is being built.
    if (COfferViewApp* app = AfxGetApp())
        app->SetBookingId(number);
    Pages().OpenOnlineBookingTab(CString());
    // The bar asks the export service for the booking's mask record and fills the mask with it.
    const CString request = ShowBookingRequest(number);
    // The message carries the address of a local string. It must therefore be sent and not posted:
    // the receiver has to finish with the text before this method returns.
    SendMessage(Bars().GetCurrentBar()->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&request));
}

// Hands over booking id, process number and brand as they stand, empty ones included. Whether they
// suffice is worked out from the same fields in MenuUpdateState; there is no second check here.
void CFrameCommands::OnAdminTool()
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const SProgramState& program = app->Program();
    OpenInBrowser(
        AdminToolUrl(Pages().EndpointUrl(URLID_PAGES_FORWARD), app->Agent().m_session.GetKid(), program.m_strBookingId,
            CString(app->Agent().m_session.GetAdminPath()), program.m_strProcessNumber, program.m_strBrand));
}

// Opens a page in the browser and does nothing else; without an app the session id is left empty.
void CFrameCommands::OnCheckUpdate()
{
    const COfferViewApp* app = AfxGetApp();
    OpenInBrowser(
        UpdateCheckUrl(Pages().EndpointUrl(URLID_PAGES_INFO), app != nullptr ? app->Agent().SessionId() : CString()));
}
