#pragma once

// The web content of the main frame's workspaces: the fixed web tabs of the login, the web views
// of the workspaces, the booking masks (web and terminal), the news and info pages, the
// ServiceCenter page, the hotel info popup, the tabs the pages ask for (settings, rental car, web
// tab) and the scheduled-flight booking form. It owns the hotel info popup; the frame hands it the
// page messages.

#include <vector>

#include "application/ui/FramePart.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class BookingViewPlaceholder;
class CGridView;
class CKLHtmlView;
class CMyFrame;
struct SMaskHost;
struct SStaticWebTab;
struct WEBTAB;

class CFrameWebContent final : public IFramePages, private CFramePart
{
public:
    explicit CFrameWebContent(IFrameWindow& frame);

    // ---- web tabs and web views
    // One web tab and workspace per entry at the front of the tab strip; they become the fixed tabs.
    void CreateStaticWebTabs(const std::vector<WEBTAB>& tabs);
    // The city-trip or scheduled-flight page of the current workspace, made afresh.
    void ShowTravelTypePage(int port) override;
    void CreateWorkspaceWebView(BOOL create, const CString& url, BOOL withBridge, const CString& label, DWORD flags,
        const CString& formData, BOOL withTitleCommands);
    void ShowWebResults(const CString& url);
    void HideWebResults() override;
    BOOL ShowInStartTab(const CString& url);
    void ReloadCurrentWebView();
    // Opens a web tab at the end unless a workspace of exactly these flags exists (it is selected).
    void OpenWorkspaceTab(const CString& url, const CString& label, DWORD flags, BOOL select);
    // The page credential of the workspaces' own pages; a deployment setting.
    static CString PageCredential();
    CString EndpointUrl(int id) const override;

    // ---- booking masks
    bool ShowBookingMask(BOOL show) override;
    void OpenOnlineBookingTab(const CString& label) override;

    // ---- news, widgets and the ServiceCenter
    void ShowNewsInFirstCustomerWorkspace();
    // The news page of the session (the start page before a login).
    CString NewsPageUrlForSession();
    // The news page (or the one-way info page) of a grid view; the start page before a login.
    void NavigateInfoPage(CGridView* view, BOOL oneWayInfo) override;
    BOOL NavigateGadget(const CString& widgetName, const CString& url);
    void RefreshNotepadWidgets();
    // The blue strip's add-view command: the current workspace's closed widgets come back.
    void ShowClosedWidgets();
    // -1 asks the ServiceCenter page for its count; 1 when it stopped after the ServiceCenter tab.
    int UpdateServiceCenterCount(int count);
    // A page function (pageFunction >= 0) or a POST / navigation of the ServiceCenter page.
    BOOL SendToServiceCenter(int pageFunction, const CString& text, const CString& url);
    void NotifyAvailabilityChecked(DWORD flags, const CString& text);

    // ---- popups and dialogs
    // The reusable "Hotel Info" popup, placed by "hotel_info_pos", shows the page.
    void ShowHotelInfo(const CString& url);
    CMyFrame* GetHotelInfoPopup() const { return m_hotelInfoPopup; }
    // The popup is a window of its own that would keep the program running: it goes with the frame.
    void CloseHotelInfo();
    bool HasCustomerData();
    // The customer dialog with the current workspace's customer, who stays where he is.
    void OnShowCustomerData();
    // The settings sheet, modal, on a page of CSheetSettings::EPage.
    void OpenSettingsSheet(int startPage) override;

    // ---- page messages
    void OnRenameCustomerTab();
    void OnSettingsRequest();
    void OnRentalCarTab(const CString& key, const CString& place);
    void OnOpenWebTab(const CString& url, const CString& label);

    // The scheduled-flight booking form: selects its tab or opens it (loading the plug-in and
    // sending it the session), then hands it the application's booking offer and consumes the
    // offer's vacancy session.
    LRESULT OnOpenFlightBookingForm(WPARAM wParam = 0, LPARAM lParam = 0) override;

private:
    CKLHtmlView* CreateWebView(const SStaticWebTab& tab);
    void ShowNewsInWidgets(const SPLITTER& workspace);
    void ShowWebBookingMask(BOOL show);
    // What the terminal mask reads of the session and shows in the status bar.
    SMaskHost MaskHost();
    void ShowTerminalMask(BOOL show);
    CKLHtmlView* NewWorkspaceView(int id);
    int InsertWebTab(const CString& label, int position);
    // The search bar dispatches the commands of the frame's pages.
    HWND PageCommandTarget() const;
    bool CreateFlightFormWorkspace();
    void SendOfferToFlightForm(BookingViewPlaceholder& host);
    // The agent hears once per frame that the flight form cannot be had.
    void TellFlightFormMissing();
    void LogFlightFormAnswer(std::int32_t commandId, int result);

    CMyFrame* m_hotelInfoPopup = nullptr;  // cleared by the popup when it goes
    bool m_toldFlightFormMissing = false;  // the agent hears once per run that the plug-in failed
};
