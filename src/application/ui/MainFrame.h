#pragma once

// The program's main window: the status bar, the customer tab strip at the top, the search bars,
// and one workspace per customer tab (a splitter with the result grids, or a web page) below
// them. It is the hub through which other windows reach the grids and web views of the current
// tab. The frame receives the program's window messages and timers through its message target,
// whose handle start-up publishes for later starts of the program.
//
// The frame is composed of parts, each owning its state and reaching the others through the
// frame as IFrameWindow (application/ui/FrameWindow.h), by small interfaces:
// - CFrameBars (IFrameBarSet): the customer tab strip, the blue strip, the two search bars with
//   their export hubs, and the search bar of the current workspace.
// - CFrameWorkspaces (IFrameTabs): the workspace records of the customer tabs, the current one,
//   the fixed tabs at the front of the strip, and the support log's last selected tab.
// - CFrameWebContent (IFramePages): the web views, booking masks, news and info pages, the
//   ServiceCenter page and the hotel info popup.
// - CFrameCommands: the menu bar's marks, the language switch and the commands; it keeps no state.
// - CFrameHandOvers: the pending hand-over for the booking masks and its lock.
// The frame itself keeps its window: the status bar, the client area, the placements of the
// popups, the keys, the menus, the timers and the replaceable questions and prompts.
// Other windows reach a part through the frame's accessors (Workspaces(), WebContent(), ...).

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/AppNotices.h"
#include "common/AppStrings.h"
#include "application/ui/FrameBars.h"
#include "application/ui/FrameCommands.h"
#include "application/ui/FrameHandOvers.h"
#include "application/ui/FrameWebContent.h"
#include "application/ui/FrameWindow.h"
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
                   public ISearchBarFrame,
                   private IFrameWindow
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
    using Question = IFrameWindow::Question;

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
    using NamePrompt = IFrameWindow::NamePrompt;
    void SetNamePrompt(NamePrompt prompt) { m_namePrompt = std::move(prompt); }

    // Sets the frame up for the agent the application has just logged in.
    void HandelLogin(const SLoginResult& result) override;

    // ---- the parts
    CFrameWorkspaces& Workspaces() override { return *m_tabs; }
    CFrameWebContent& WebContent() override { return *m_web; }
    CFrameBars& Bars() override { return *m_bars; }
    const CFrameWorkspaces& Workspaces() const { return *m_tabs; }
    const CFrameWebContent& WebContent() const { return *m_web; }
    const CFrameBars& Bars() const { return *m_bars; }
    CFrameCommands& Commands() { return *m_commands; }
    CFrameHandOvers& HandOvers();

    // IMainMenuHost
    wxWindow* MenuParentWindow() override { return this; }
    wxMenuBar* MenuBar() override { return GetMenuBar(); }
    void SetStatusPaneText(int pane, const CString& text) override;
    IApplicationShell* Shell() override;
    // A note in the message pane stays there for the pane's whole period.
    void SetStatusText(const wxString& text, int number = 0) override;

    // Pane 3 names the interface language by its short code.
    void ShowLanguage(const CString& languageKey) override;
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

    // IGridViewHost
    SPLITTER* GetCurrentWorkspace() override { return m_tabs->GetCurrentWorkspace(); }
    CStdGrid* GetGrid(int kind) override { return m_tabs->GetGrid(kind); }
    IExternalDispatch* GetPageDispatch() override { return this; }

    // ISearchBarFrame: the current tab's grids and views as the search bars drive them.
    ISearchResultGrid* GetResultGrid(int kind) override;
    ISearchGridView* GetResultGridView(int kind, bool classicOnly) override;
    void OnSearchPortChanged(BOOL flightLayout, BOOL hotels, BOOL showSplitter) override
    {
        m_tabs->OnSearchPortChanged(flightLayout, hotels, showSplitter);
    }
    void SwitchSearchBarTo(int port) override { m_tabs->OnBarPortChanged(port); }
    void HideCustomerTabBalloon() override;
    void TriggerSearchOnEnter() override { m_commands->TriggerSearchOnEnter(); }
    CPopupPlacement* GetPopupPlacement(EPopupPlacement which) override;
    bool ActivateWorkspaceOf(DWORD flags) override { return m_tabs->ActivateWorkspace(flags, {}, {}, FALSE) != FALSE; }
    COfferDlgBarBase* ActivateWorkspaceWindow(DWORD flags) override { return m_tabs->ActivateWorkspaceWindow(flags); }
    bool SelectOrCreateCustomerTab(const CString& label) override { return m_tabs->SelectOrCreateCustomerTab(label); }
    CString CurrentCustomerTabCaption() override { return m_tabs->CurrentCustomerTabCaption(); }
    BOOL IsMarketplaceWorkspace() override { return m_tabs->IsMarketplaceWorkspace(); }
    void OpenSearchInCustomerTab(int port, int option, const CString& record) override
    {
        m_tabs->OpenSearchInCustomerTab(port, option, record);
    }
    bool ShowBookingMask(BOOL show) override { return m_web->ShowBookingMask(show); }
    void NotifyAvailabilityChecked(DWORD flags, const CString& text) override
    {
        m_web->NotifyAvailabilityChecked(flags, text);
    }
    BOOL ShowInStartTab(const CString& url) override { return m_web->ShowInStartTab(url); }
    // Opens a web tab at the end unless a workspace of exactly these flags exists (it is selected).
    void OpenWorkspaceTab(const CString& url, const CString& label, DWORD flags, BOOL select) override
    {
        m_web->OpenWorkspaceTab(url, label, flags, select);
    }
    void RefreshNotepadWidgets() override { m_web->RefreshNotepadWidgets(); }
    // A page function (pageFunction >= 0) or a POST / navigation of the ServiceCenter page.
    BOOL SendToServiceCenter(int pageFunction, const CString& text, const CString& url) override
    {
        return m_web->SendToServiceCenter(pageFunction, text, url);
    }
    void CopyCustomerToBookingMaskTab() override { HandOvers().CopyCustomerToBookingMaskTab(); }
    void PostBookingMaskTransfer(
        const CODR_MaskData& mask, const CODR_MidOffice& midOffice, const CODR_OfferData& offer, int action) override
    {
        HandOvers().PostBookingMaskTransfer(mask, midOffice, offer, action);
    }

    // ICustomerTabHost
    bool CanRenameCurrentWorkspace() override { return m_tabs->CanRenameCurrentWorkspace(); }
    bool CanCloseTab(int index, bool overlayCounts) override { return m_tabs->CanCloseTab(index, overlayCounts); }
    void OnTabRenamed(int index) override { m_tabs->OnTabRenamed(index); }
    bool HasCustomerData() override { return m_web->HasCustomerData(); }
    void ShowCustomerData() override { m_web->OnShowCustomerData(); }

    // The frame itself takes no keys: the focus it gets goes on to the control that had it
    // last, else to the current search bar's first field.
    void SetFocus() override;
    CPopupPlacement& GetRegionInfoPlacement() { return m_regionInfoPlacement; }
    CPopupPlacement& GetHotelInfoPlacement() { return m_hotelInfoPlacement; }
    CPopupPlacement& GetVacancyPlacement() { return m_vacancyPlacement; }
    CPopupPlacement& GetWebPlacement() { return m_webPlacement; }
    int GetCheckValue102() const { return m_checkValue102; }

    // The ServiceCenter told its count: the application keeps it, and the ServiceCenter tab shows
    // it when the count notice arrives. 0: nothing is shown yet.
    int UpdateServiceCenterCount(int count) override;

    // IMainWindow, IExternalDispatch: the hand-overs of the market place and the desk.
    CString GetMarketplaceParams() override { return HandOvers().GetMarketplaceParams(); }
    bool OpenTaqMaskWithRecord(const CString& record) override;
    // What pages of the web workspaces and the market place see as window.external.
    bool InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result) override
    {
        return HandOvers().InvokeExternal(method, args, result);
    }

private:
    // IFrameWindow: what the parts get of the frame.
    wxFrame& Window() override { return *this; }
    wxPanel* ClientArea() override { return m_client; }
    wxBoxSizer* ClientSizer() override { return m_clientSizer; }
    CPopupPlacement& HotelInfoPlacement() override { return m_hotelInfoPlacement; }
    void RecalcLayout() override;
    int Ask(UINT question) override;
    const Question& ReplacedQuestion() const override { return m_question; }
    const LoginRunner& ReplacedLogin() const override { return m_loginRunner; }
    const NamePrompt& ReplacedNamePrompt() const override { return m_namePrompt; }
    CMainFrameKeys* Keys() override { return m_keys.get(); }
    CMainMenu* Menu() override { return m_menu.get(); }
    bool RecreateBars() override;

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
    void ShowResolutionHint();
    void SetFrameTitle();
    void OnSizeOrMove();

    // messages
    void OnTimer(UINT_PTR id);
    void OnClose(wxCloseEvent& event);

    // after a login
    void RefreshTravelTypeForFeatures(const COfferViewApp& app);
    void UpdateCurrencyLabels();
    void SetTitleForMarket(COfferViewApp& app);
    // A first login of a market outside Germany, Austria and Switzerland starts in the market's
    // language, within the login.
    void SwitchToTheMarketsLanguage(COfferViewApp& app);

    // The frame's parts (application/ui/Frame*.h), first of the members: made before everything
    // that may use them, and gone only after the rest of the frame.
    std::unique_ptr<CFrameBars> m_bars;
    std::unique_ptr<CFrameWorkspaces> m_tabs;
    std::unique_ptr<CFrameWebContent> m_web;
    std::unique_ptr<CFrameCommands> m_commands;
    std::unique_ptr<CFrameHandOvers> m_handOvers;
    CMessageTarget m_target;
    std::function<void()> m_onDestroyed;
    Question m_question;
    LoginRunner m_loginRunner;
    NamePrompt m_namePrompt;
    CNoticeSubscription m_languageNotice;
    CNoticeSubscription m_serviceCenterCountNotice;

    // The frame's rectangle while it is neither maximised nor minimised.
    wxRect m_normalRect;
    wxRect m_restoredRect;   // as PlaceWindow restored it, while KeepRestoredPlacement watches
    wxRect m_restoredDecor;  // the decoration's left, top, right and bottom it was placed with
    wxLongLong m_firstShownAt = 0;

    // The client area below the bars, which the workspaces' windows fill.
    wxPanel* m_client = nullptr;
    wxBoxSizer* m_clientSizer = nullptr;
    wxBoxSizer* m_frameSizer = nullptr;
    int m_rememberedFeatures = -1;
    int m_checkValue102 = 1;
    std::unique_ptr<CMainMenu> m_menu;
    std::unique_ptr<CMainFrameKeys> m_keys;
    CString m_customerDescription;  // of the last login, for status pane 1
    CString m_shortVersion;
    std::unique_ptr<CWidgetContent> m_widgetContent;

    CPopupPlacement m_regionInfoPlacement;
    CPopupPlacement m_hotelInfoPlacement;
    CPopupPlacement m_vacancyPlacement;
    CPopupPlacement m_webPlacement;
};
