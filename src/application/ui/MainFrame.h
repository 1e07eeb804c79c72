#pragma once

// The program's main window: the status bar, the customer tab strip at the top, the search bars,
// and one workspace per customer tab (a splitter with the result grids, or a web page) below
// them. It is the hub through which other windows reach the grids and web views of the current
// tab. The frame receives the program's window messages and timers through its message target,
// whose handle start-up publishes for later starts of the program.
//
// The frame is composed of parts that work on its state: CFrameWorkspaces (the workspaces and
// customer tabs), CFrameWebContent (web tabs, web views, booking masks and page messages),
// CFrameCommands (menus and commands) and CFrameHandOvers. Its operations forward to them.

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/AppNotices.h"
#include "common/AppStrings.h"
#include "application/ui/FrameCommands.h"
#include "application/ui/FrameWebContent.h"
#include "application/ui/FrameWorkspaces.h"
#include "application/ui/MainMenuHost.h"
#include "application/MainWindow.h"
#include "application/SPLITTER.h"
#include "application/WorkspaceRules.h"
#include "grids/ui/GridViewHost.h"
#include "net/LoginView.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "search/SearchResultGrid.h"
#include "shell/PopupPlacement.h"
#include "shell/ui/CustomerTabHost.h"
#include "shell/ui/KLHtmlView.h"

class CBarExportHost;
class CFrameHandOvers;
class CWidgetContent;
class CGridView;
class CStdGrid;
class CMainFrameKeys;
class CMainMenu;
class CMyFrame;
class COfferViewApp;
struct SMenuUpdateState;
class COfferDlgBar;
class COfferDlgBarBase;
class COfferDlgBarBlau;
class COfferDlgBarNurFlug;
class CTabDlgBar;
class wxBoxSizer;
class wxPanel;
class wxSplitterWindow;

class CMainFrame : public wxFrame,
                   public IMainWindow,
                   public ICustomerTabHost,
                   public IMainMenuHost,
                   public IExternalDispatch,
                   public IGridViewHost,
                   public ISearchBarFrame
{
public:
    // Panes of the status bar.
    enum StatusPane
    {
        PaneMessage = 0,
        PaneAgent = 1,
        PaneUpdate = 2,
        PaneLanguage = 3,
        PaneCapsLock = 4,
        PaneNumLock = 5,
        PaneScrollLock = 6,
        PaneCount = 7
    };

    // The frame's timers.
    enum Timer : UINT_PTR
    {
        TimerCacheCleaner = 2,
        TimerHandOver = 3,
        TimerCacheAges = 4,
        TimerStatusPane = 5
    };
    static constexpr UINT kCacheCleanerPeriod = 14400000;
    static constexpr UINT kCacheAgesPeriod = 1800000;
    static constexpr UINT kStatusPanePeriod = 10000;

    // What the frame asks the agent: a message box with the text of a string id, or the quit
    // dialog of the German-speaking markets (QuitDialog). Answers are IDYES/IDNO/IDOK/IDCANCEL.
    static constexpr UINT QuitDialog = 0;
    using Question = std::function<int(UINT question)>;

    CMainFrame();
    ~CMainFrame() override;

    // The frame as a receiver of the program's window messages.
    HWND GetSafeHwnd() const override { return m_target.GetSafeHwnd(); }
    std::shared_ptr<CVakanzData> CurrentVakanzData() override;

    // Runs once when the frame's window goes away; start-up withdraws the published handle here,
    // so that a later start no longer hands anything to a window that is gone.
    void SetOnWindowDestroyed(std::function<void()> onDestroyed) { m_onDestroyed = std::move(onDestroyed); }
    // Replaces the modal questions (tests answer them without a person).
    void SetQuestion(Question question) { m_question = std::move(question); }
    // Replaces the modal login that a workspace of another customer number asks for, and the
    // login of the menu (kid 0: no customer preselected).
    void SetLoginRunner(std::function<int(int kid)> runner) { m_loginRunner = std::move(runner); }
    // Replaces the name input (mode 0 a tab name, 1 a booking number); IDOK with the text.
    using NamePrompt = std::function<int(intptr_t mode, CString& text)>;
    void SetNamePrompt(NamePrompt prompt) { m_namePrompt = std::move(prompt); }

    // Sets the frame up for the agent the application has just logged in.
    void HandelLogin(const SLoginResult& result) override;

    // ---- menus, web tabs, language
    // Rebuilds the menus for the logged-in account and restarts the cache cleaner.
    void BuildMenus() { m_commands->BuildMenus(); }
    // The enable and check marks of the menu bar for the frame's present state.
    void UpdateMenuState() { m_commands->UpdateMenuState(); }
    SMenuUpdateState MenuUpdateState();
    // One web tab and workspace per entry at the front of the tab strip; they become the fixed tabs.
    void CreateStaticWebTabs(const std::vector<WEBTAB>& tabs) { m_web->CreateStaticWebTabs(tabs); }
    void UpdateCurrencyLabels();
    // Selects the first workspace whose flags equal `flags` (exact) or share a bit with them; a
    // page of our own servers takes a non-empty `url` and `formData` and loads again when shown.
    // FALSE when there is none.
    BOOL ActivateWorkspace(DWORD flags, const CString& url, const CString& formData, BOOL exact)
    {
        return m_tabs->ActivateWorkspace(flags, url, formData, exact);
    }
    // A language command (10510-10514) or a language index (0-4). From the menu the agent is
    // asked first; every switch ends in a new login.
    void OnLanguageSwitch(UINT idOrIndex) { m_commands->OnLanguageSwitch(idOrIndex); }

    // IMainMenuHost
    wxWindow* MenuParentWindow() override { return this; }
    wxMenuBar* MenuBar() override { return GetMenuBar(); }
    void SetStatusPaneText(int pane, const CString& text) override;
    IApplicationShell* Shell() override;
    // A note in the message pane stays there for the pane's whole period.
    void SetStatusText(const wxString& text, int number = 0) override;

    // Pane 3 names the interface language by its short code.
    void ShowLanguage(const CString& languageKey);
    // Panes 4 to 6 name the lock keys that are on (Caps, Num, Scroll Lock).
    void UpdateLockKeyPanes();

    // "D", "NL", "GB", "F", "PL"; empty for a key without a code (the pane then stays as it is).
    static CString LanguagePaneText(const CString& languageKey);
    // "5.5.9" of "5.5.9.1937": the version as the title shows it.
    static CString ShortVersion(const CString& version);
    // "<application> <short version> - <agency> / <user>".
    static CString TitleForAgent(const CString& version, const CString& agency, const CString& user);
    // "<agency> / <user>".
    static CString AgentText(const CString& agency, const CString& user);

    // ---- workspaces
    SPLITTER* GetCurrentWorkspace() override { return m_tabs->GetCurrentWorkspace(); }
    int GetCurrentIndex() const { return m_current; }
    int GetWorkspaceCount() const { return static_cast<int>(m_workspaces.size()); }
    const SPLITTER& GetWorkspace(int index) const { return m_workspaces.at(index); }
    int GetFixedTabs() const { return m_fixedTabs; }
    int GetCurrentCustomerTabId() { return m_tabs->GetCurrentCustomerTabId(); }
    CGridView* GetGridView(int kind, BOOL skipWidgets) { return m_tabs->GetGridView(kind, skipWidgets); }
    CStdGrid* GetGrid(int kind) override { return m_tabs->GetGrid(kind); }
    IExternalDispatch* GetPageDispatch() override { return this; }
    void NewCustomerTab(const CString& name, DWORD extraFlags = 0) { m_tabs->NewCustomerTab(name, extraFlags); }
    BOOL NewCustomerTabNamed(const CString& name) { return m_tabs->NewCustomerTabNamed(name); }
    void HideWorkspace(int index, BOOL saveForm) { m_tabs->HideWorkspace(index, saveForm); }
    void ShowWorkspace(int index, BOOL applyForm) { m_tabs->ShowWorkspace(index, applyForm); }
    void LayoutWorkspace(BOOL flightLayout, BOOL hotels) { m_tabs->LayoutWorkspace(flightLayout, hotels); }
    void OnSearchPortChanged(BOOL flightLayout, BOOL hotels, BOOL showSplitter) override
    {
        m_tabs->OnSearchPortChanged(flightLayout, hotels, showSplitter);
    }
    void SaveSplitterPositions() { m_tabs->SaveSplitterPositions(); }
    BOOL SelectTab(int index) { return m_tabs->SelectTab(index); }
    BOOL SelectCustomerTab(const CString& name) { return m_tabs->SelectCustomerTab(name); }
    // The desk exchange dialog; a package it loads goes into the "Spectrane" customer tab,
    // whose regions search then starts.
    void OnDeskExchange() { m_commands->OnDeskExchange(); }
    void LoadDeskPackage(const ODDLGDATA& form) { m_commands->LoadDeskPackage(form); }
    void OpenSearchInCustomerTab(int port, int option, const CString& record)
    {
        m_tabs->OpenSearchInCustomerTab(port, option, record);
    }
    BOOL SwitchSearchBar(int port) { return m_tabs->SwitchSearchBar(port); }
    void OnCloseCustomerTab() { m_tabs->OnCloseCustomerTab(); }
    int CloseWorkspaceByFlags(DWORD mask, int from) { return m_tabs->CloseWorkspaceByFlags(mask, from); }
    SPLITTER* CloseSettingsTab() { return m_tabs->CloseSettingsTab(); }
    void RemoveStaticTabs() { m_tabs->RemoveStaticTabs(); }
    void CloseCustomerTabs() { m_tabs->CloseCustomerTabs(); }
    bool UpdateTabCloseButton(int index, BOOL overlayCounts)
    {
        return m_tabs->UpdateTabCloseButton(index, overlayCounts);
    }
    BOOL IsMarketplaceWorkspace() { return m_tabs->IsMarketplaceWorkspace(); }
    BOOL IsCustomerWorkspace() { return m_tabs->IsCustomerWorkspace(); }
    void SetBookedOutFilter(int mode) { m_commands->SetBookedOutFilter(mode); }
    void TriggerSearchOnEnter() override { m_commands->TriggerSearchOnEnter(); }

    // ISearchBarFrame: the current tab's grids and views as the search bars drive them.
    ISearchResultGrid* GetResultGrid(int kind) override;
    ISearchGridView* GetResultGridView(int kind, bool classicOnly) override;
    void SwitchSearchBarTo(int port) override { OnBarPortChanged(port); }
    void HideCustomerTabBalloon() override;
    CPopupPlacement* GetPopupPlacement(EPopupPlacement which) override;
    bool ActivateWorkspaceOf(DWORD flags) override { return ActivateWorkspace(flags, {}, {}, FALSE) != FALSE; }
    COfferDlgBarBase* ActivateWorkspaceWindow(DWORD flags) override { return m_tabs->ActivateWorkspaceWindow(flags); }
    bool SelectOrCreateCustomerTab(const CString& label) override { return m_tabs->SelectOrCreateCustomerTab(label); }
    CString CurrentCustomerTabCaption() override { return m_tabs->CurrentCustomerTabCaption(); }

    // ICustomerTabHost
    bool CanRenameCurrentWorkspace() override { return m_tabs->CanRenameCurrentWorkspace(); }
    bool CanCloseTab(int index, bool overlayCounts) override { return m_tabs->CanCloseTab(index, overlayCounts); }
    void OnTabRenamed(int index) override { m_tabs->OnTabRenamed(index); }
    bool HasCustomerData() override { return m_web->HasCustomerData(); }
    void ShowCustomerData() override { OnShowCustomerData(); }

    // ---- bars and placements
    COfferDlgBarBase* GetCurrentBar() const { return m_currentBar; }
    // The frame itself takes no keys: the focus it gets goes on to the control that had it
    // last, else to the current search bar's first field.
    void SetFocus() override;
    COfferDlgBar* GetMainBar() const { return m_mainBar; }
    COfferDlgBarNurFlug* GetFlightBar() const { return m_flightBar; }
    COfferDlgBarBlau* GetBlueBar() const { return m_blueBar; }
    CTabDlgBar* GetTabStrip() const { return m_tabStrip; }
    CPopupPlacement& GetRegionInfoPlacement() { return m_regionInfoPlacement; }
    CPopupPlacement& GetHotelInfoPlacement() { return m_hotelInfoPlacement; }
    CPopupPlacement& GetVacancyPlacement() { return m_vacancyPlacement; }
    CPopupPlacement& GetWebPlacement() { return m_webPlacement; }
    int GetCheckValue102() const { return m_checkValue102; }

    // ---- web content of the workspaces
    bool ShowBookingMask(BOOL show) { return m_web->ShowBookingMask(show); }
    void OpenOnlineBookingTab(const CString& label) { m_web->OpenOnlineBookingTab(label); }
    void CreateWorkspaceWebView(BOOL create, const CString& url, BOOL withBridge, const CString& label, DWORD flags,
        const CString& formData, BOOL withTitleCommands)
    {
        m_web->CreateWorkspaceWebView(create, url, withBridge, label, flags, formData, withTitleCommands);
    }
    void ShowWebResults(const CString& url) { m_web->ShowWebResults(url); }
    void HideWebResults() { m_web->HideWebResults(); }
    // The news page (or the one-way info page) of a grid view; the start page before a login.
    void NavigateInfoPage(CGridView* view, BOOL oneWayInfo) { m_web->NavigateInfoPage(view, oneWayInfo); }
    // The news page of the session (the start page before a login).
    CString NewsPageUrlForSession() { return m_web->NewsPageUrlForSession(); }
    BOOL NavigateGadget(const CString& widgetName, const CString& url)
    {
        return m_web->NavigateGadget(widgetName, url);
    }
    BOOL ShowInStartTab(const CString& url) { return m_web->ShowInStartTab(url); }
    void ReloadCurrentWebView() { m_web->ReloadCurrentWebView(); }
    // The ServiceCenter told its count: the application keeps it, and the ServiceCenter tab shows
    // it when the count notice arrives. 0: nothing is shown yet.
    int UpdateServiceCenterCount(int count) override;
    // Names the ServiceCenter tab with `count` now; -1 asks the ServiceCenter page for its count.
    // 1 when it stopped after the ServiceCenter tab.
    int ShowServiceCenterCount(int count) { return m_web->UpdateServiceCenterCount(count); }
    void RefreshNotepadWidgets() { m_web->RefreshNotepadWidgets(); }
    // "<tab id>: <label>"
    void GetCustomerTabCaption(CString& out) { m_tabs->GetCustomerTabCaption(out); }
    // The reusable "Hotel Info" popup, placed by "hotel_info_pos", shows the page.
    void ShowHotelInfo(const CString& url) { m_web->ShowHotelInfo(url); }
    CMyFrame* GetHotelInfoPopup() const { return m_web->GetHotelInfoPopup(); }
    // The customer dialog with the current workspace's customer, who stays where he is.
    void OnShowCustomerData() { m_web->OnShowCustomerData(); }
    // Opens a web tab at the end unless a workspace of exactly these flags exists (it is selected).
    void OpenWorkspaceTab(const CString& url, const CString& label, DWORD flags, BOOL select)
    {
        m_web->OpenWorkspaceTab(url, label, flags, select);
    }
    // A page function (pageFunction >= 0) or a POST / navigation of the ServiceCenter page.
    BOOL SendToServiceCenter(int pageFunction, const CString& text, const CString& url)
    {
        return m_web->SendToServiceCenter(pageFunction, text, url);
    }
    void NotifyAvailabilityChecked(DWORD flags, const CString& text) { m_web->NotifyAvailabilityChecked(flags, text); }
    // The page credential of the workspaces' own pages; a deployment setting.
    static CString PageCredential() { return CFrameWebContent::PageCredential(); }

    // ---- hand-overs (carried out by CFrameHandOvers, application/ui/FrameHandOvers.h)
    CFrameHandOvers& HandOvers();
    void PostBookingMaskTransfer(
        const CODR_MaskData& mask, const CODR_MidOffice& midOffice, const CODR_OfferData& offer, int action);
    void ProcessBookingMaskTransfer();
    void ApplyCustomerTransfer();
    void ApplyOfferTransfer();
    void TransferToWebMask();
    void CopyCustomerToBookingMaskTab();
    void OpenTaqBookingMask(const CString& suffix, BOOL showBar);
    void ResetConsultationTab();
    BOOL PrayerSCHandover(DWORD number, const CString& json);
    void NotifySelectedOffer(const CString& json);
    void ApplyExternalSearchRequest(const CString& text);
    CString GetMarketplaceParams() override;
    bool OpenTaqMaskWithRecord(const CString& record) override;
    BOOL StopHandOverTimer();
    // What pages of the web workspaces and the market place see as window.external.
    bool InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result) override;

private:
    friend class CFrameHandOvers;
    LRESULT OnOfferToBookingMask(WPARAM wParam, LPARAM lParam);
    LRESULT OnVRWebStart(const CString& url, WPARAM sender);
    void OnWebStart(const CString& url, WPARAM sender);
    void OnWebMW(const CString& url, WPARAM sender);
    LRESULT OnGeneratePaginar(WPARAM exportType);

public:
    // The scheduled-flight booking form: selects its tab or opens it (loading the plug-in and
    // sending it the session), then hands it the application's booking offer and consumes the
    // offer's vacancy session. The handler of UM_OPENFLIGHTFORM; callers may also call it.
    LRESULT OnOpenFlightBookingForm(WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return m_web->OnOpenFlightBookingForm(wParam, lParam);
    }

private:
    // The frame's parts work on its state (application/ui/FramePart.h) and reach each other
    // through the frame's operations.
    friend class CFramePart;
    friend class CFrameWorkspaces;
    friend class CFrameWebContent;
    friend class CFrameCommands;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnUpdateStatusText(const CString& text);
    void OnUpdateMessage(const CString& text, int icon);
    void ConnectUpdateDownload();
    void OnWindowDestroy(wxWindowDestroyEvent& event);
    // Keeps placement and splitter sizes, stops the timers and withdraws the frame's handle; once.
    void OnGoingAway();

    // creation
    void PlaceWindow();
    // The window manager may tell the size of its decoration only after the window showed; wx
    // then keeps the window's own area and lets the whole rectangle grow by the difference,
    // which the next start would restore and grow again. Until a few seconds after the first
    // showing, a decoration that changed brings the restored rectangle back.
    void KeepRestoredPlacement();
    void CreateBars();
    void CreateSearchBars();
    bool RecreateBars();
    void SetMenuBarOf(AppLanguage language) { m_commands->SetMenuBarOf(language); }
    void ShowResolutionHint();
    void SetFrameTitle();
    BOOL OnCreateClient() { return m_tabs->OnCreateClient(); }
    void RecalcLayout();
    void OnSizeOrMove();

    // messages
    LRESULT OnTabChanged() { return m_tabs->OnTabChanged(); }
    void OnTimer(UINT_PTR id);
    LRESULT OnCloseTabRequest() { return m_tabs->OnCloseTabRequest(); }
    LRESULT OnCloseMaskRequest() { return m_tabs->OnCloseMaskRequest(); }
    void OnCommand(int id) { m_commands->OnCommand(id); }
    void OnClose(wxCloseEvent& event);
    int Ask(UINT question);

    // workspaces
    void RaiseWindow(const SPLITTER& workspace, EWorkspaceWindow which) { m_tabs->RaiseWindow(workspace, which); }
    void OnBarPortChanged(int port) { m_tabs->OnBarPortChanged(port); }

    // after a login
    void RefreshTravelTypeForFeatures(const COfferViewApp& app);
    void ShowNewsInFirstCustomerWorkspace() { m_web->ShowNewsInFirstCustomerWorkspace(); }
    void SetTitleForMarket(COfferViewApp& app);
    // A first login of a market outside Germany, Austria and Switzerland starts in the market's
    // language, within the login.
    void SwitchToTheMarketsLanguage(COfferViewApp& app);
    // The language, the bars and the menus in `key`; false when the server cannot be reached
    // (nothing changed) or the bars cannot be made anew.
    bool SwitchLanguage(const CString& key) { return m_commands->SwitchLanguage(key); }

    // web content
    // The city-trip or scheduled-flight page of the current workspace, made afresh.
    void ShowTravelTypePage(int port) { m_web->ShowTravelTypePage(port); }
    void OnRenameCustomerTab() { m_web->OnRenameCustomerTab(); }
    void OnSettingsRequest() { m_web->OnSettingsRequest(); }
    // The settings sheet, modal, on a page of CSheetSettings::EPage.
    void OpenSettingsSheet(int startPage) { m_web->OpenSettingsSheet(startPage); }
    // The blue strip's add-view command: the current workspace's closed widgets come back.
    void ShowClosedWidgets() { m_web->ShowClosedWidgets(); }
    void OnRentalCarTab(const CString& key, const CString& place) { m_web->OnRentalCarTab(key, place); }
    void OnOpenWebTab(const CString& url, const CString& label) { m_web->OnOpenWebTab(url, label); }
    CString EndpointUrl(int id) const { return m_web->EndpointUrl(id); }

    // menu commands
    void OnLogin() { m_commands->OnLogin(); }
    void OnLoginEntry(int index) { m_commands->OnLoginEntry(index); }
    void OnBookingMask() { m_commands->OnBookingMask(); }
    void OnRemoteSupport() { m_commands->OnRemoteSupport(); }
    void OnShowBooking() { m_commands->OnShowBooking(); }
    void OnAdminTool() { m_commands->OnAdminTool(); }
    void OnCheckUpdate() { m_commands->OnCheckUpdate(); }

    // support log
    CString TabLabel(int index) const { return m_tabs->TabLabel(index); }
    void LogSelectedTab() { m_tabs->LogSelectedTab(); }

    // The frame's parts (application/ui/Frame*.h), first of the members: made before everything
    // that may use the frame's operations, and gone only after the rest of the frame.
    std::unique_ptr<CFrameWorkspaces> m_tabs;
    std::unique_ptr<CFrameWebContent> m_web;
    std::unique_ptr<CFrameCommands> m_commands;
    CMessageTarget m_target;
    std::function<void()> m_onDestroyed;
    Question m_question;
    std::function<int(int)> m_loginRunner;
    NamePrompt m_namePrompt;
    CNoticeSubscription m_languageNotice;
    CNoticeSubscription m_serviceCenterCountNotice;

    // The frame's rectangle while it is neither maximised nor minimised.
    wxRect m_normalRect;
    wxRect m_restoredRect;   // as PlaceWindow restored it, while KeepRestoredPlacement watches
    wxRect m_restoredDecor;  // the decoration's left, top, right and bottom it was placed with
    wxLongLong m_firstShownAt = 0;

    COfferDlgBarBase* m_currentBar = nullptr;
    COfferDlgBar* m_mainBar = nullptr;
    COfferDlgBarNurFlug* m_flightBar = nullptr;
    COfferDlgBarBlau* m_blueBar = nullptr;
    CTabDlgBar* m_tabStrip = nullptr;
    wxPanel* m_client = nullptr;
    wxBoxSizer* m_clientSizer = nullptr;
    wxBoxSizer* m_frameSizer = nullptr;
    int m_fixedTabs = 0;
    std::vector<SPLITTER> m_workspaces;
    int m_rememberedFeatures = -1;
    int m_current = 0;
    int m_loggedTabId = 0;  // the tab the log last named as selected
    int m_checkValue102 = 1;
    std::unique_ptr<CMainMenu> m_menu;
    std::unique_ptr<CMainFrameKeys> m_keys;
    CString m_customerDescription;  // of the last login, for status pane 1
    CString m_shortVersion;
    std::unique_ptr<CFrameHandOvers> m_handOvers;
    std::unique_ptr<CWidgetContent> m_widgetContent;
    // The export hubs of the main and the flight-only bar, made with the bars.
    std::vector<std::unique_ptr<CBarExportHost>> m_barExports;

    CPopupPlacement m_regionInfoPlacement;
    CPopupPlacement m_hotelInfoPlacement;
    CPopupPlacement m_vacancyPlacement;
    CPopupPlacement m_webPlacement;
};
