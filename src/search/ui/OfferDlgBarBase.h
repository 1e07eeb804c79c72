#pragma once

// The base of the two search bars (main bar and flight-only bar): the controls made from the
// derived bar's template table, the travel-type row and its radios, the date fields with their
// spin buttons and holiday calendar, persons, and the virtual interface through which the main
// frame, the result grids and the page commands drive whichever bar is current.
//
// The derived bar creates its controls with CreateFromTemplate and then runs InitDialog (the
// form set-up, LoadForm). The frame side comes through ISearchBarFrame (SetFrame); until the
// frame implements it, a travel-type change is told to the port-changed handler instead.
//
// The bar's parts each own what only they use and reach the rest through the public operations
// of the bar below (none is a friend of it):
//   CBarCommandRouter      the controls' commands, keys and update pass;
//   CBarOfferPages         the offer pages and hand-overs, and the offers grid that asked for the
//                          last booking page and the one that asks next (they hear its status);
//   CBarTravelTypes        the travel-type row and the port-changed handler used without frame;
//   CBarDates              the date rules' clock, the refused spin's beep, the holiday calendar's
//                          last address and the popup the bars share;
//   CPageCommandDispatcher the page commands (UM_TITLECOMMAND);
//   COfferFollowUps        the ServiceCenter transfer and the comparisons after an offer, with
//                          the name of the ServiceCenter that waits for its answer;
//   CBarExportHandOver     the link to the export hub and the export offer text (the hub hears
//                          its exports' answers itself).
// The bar keeps what several of them share: the form and its state, the pop-up frames, the
// grid waiting for a cross comparison, and which of its own requests it waits for.

#include <wx/bmpbndl.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "search/ODDLGDATA.h"
#include "search/SearchBarFrameRules.h"
#include "search/SearchBarState.h"
#include "search/SearchForm.h"
#include "search/SearchResultGrid.h"
#include "search/ui/BarCommandRouter.h"
#include "search/ui/BarDates.h"
#include "search/ui/BarExportHandOver.h"
#include "search/ui/BarOfferPages.h"
#include "search/ui/BarTravelTypes.h"
#include "search/ui/BarTemplate.h"

class CCrsExportHub;
class CMyFrame;
class COneWayFlight;
class COfferFollowUps;
class CSelectedOffer;
class CPageCommandDispatcher;
class IBarOfferDialogs;
class ISearchContext;
class wxBitmap;
class wxDC;

class COfferDlgBarBase : public wxPanel
{
public:
    // Flags of ClosePopups: the map popup, the booking-request frame stay open.
    static constexpr int kKeepMapPopup = 0x1;
    static constexpr int kKeepBookingRequestFrame = 0x2;

    COfferDlgBarBase(wxWindow* parent, ISearchContext& context, int templateId);
    ~COfferDlgBarBase() override;

    // The frame hears of a click on a travel-type radio button with the new port.
    void SetPortChangedHandler(std::function<void(int port)> handler)
    {
        m_travelTypes.SetPortChangedHandler(std::move(handler));
    }
    // BM_CLICK on one of the bar's radio buttons.
    void ClickRadio(int id);
    // The runner of the modal offer dialogs, from the bar's context; null: none.
    IBarOfferDialogs* GetOfferDialogs() const;
    // The ServiceCenter transfer dialog for the form's hotel list (remove all); returns 1.
    int RunSCTransfer();
    // Which of the bar's own requests the next answer to the bar belongs to: the ServiceCenter
    // transfer (its export type), the export log, or none (-1). The exports' answers go to the
    // export hub, not to the bar.
    static constexpr int kServiceCenterExport = 26;
    static constexpr int kNothingPending = -1;
    static constexpr int kExportLogPending = -2;
    void SetPendingExportType(int type) { m_pendingRequest = type; }
    int GetPendingExportType() const { return m_pendingRequest; }
    // A page's own export request (the car-rental booking) through the bar's export hub.
    bool ExportPageRequest(int exportType, const CString& url) { return m_exports.ExportPage(exportType, url); }
    // The bar's export hub, made and kept by the one that composes the bar (it outlives the
    // bar's use of it). Without one the bar only records the exports it receives.
    void SetExportHub(CCrsExportHub* hub) { m_exports.SetHub(hub); }
    // What the car-rental dialog starts with: the pick-up station, the first rental day as
    // typed ("DDMMYY"), the number of days and of persons.
    struct SCarRentalStart
    {
        CString station;
        CString startDate;
        int days = 7;
        int persons = 1;
    };
    // The menu's car-rental command (WM_COMMAND): OpenCarRental.
    static constexpr WPARAM kCarRentalCommand = 32772;
    SCarRentalStart GetCarRentalStart() const;
    // The bar's car-rental dialog (one at a time; it clears the reference when it goes) and the
    // place where it was last.
    wxWeakRef<wxWindow> m_carRentalDialog;
    wxPoint m_carRentalPosition{0, 0};
    // Null when none was handed in.
    CCrsExportHub* GetExportHub() const { return m_exports.Hub(); }

    // ---- the bar interface the frame, the grids, the page commands and web pages drive.
    virtual int GetShowAll() const { return m_showAll; }
    virtual void SetShowAll(int mode) { m_showAll = mode; }
    virtual void ResetSelection();
    virtual int GetFlightPort() const { return 652; }
    virtual int GetSubTabCount() const { return 0; }
    virtual void SetPriceLabel(const CString& label);
    // Returns 1, 0 for a kind the bar does not know.
    virtual int ShowTravelType(int kind, int clicked);
    // The search parameter string of a grid kind, "-1" or "-2"; the base gives "".
    virtual CString GetParams(int kind, int flag = 0, const CString& operators = {});
    virtual int HideCalendarButtons();
    virtual bool IsNameSearchFocused() const { return false; }
    virtual CString GetFirstTourOperator() const;
    virtual CString GetDurationText() const { return {}; }
    virtual bool UsesFlightGrids() const;
    virtual void ApplySearchData(const ODDLGDATA& data, int mode);
    virtual void SetDlgData(const ODDLGDATA& data, int port);
    virtual void GetDlgData(ODDLGDATA& data);
    virtual void GetSearchData(ODDLGDATA& data);
    virtual void InitSearchData(ODDLGDATA& data);
    virtual void UpdateFeatureChecks(int holidayHomes) { (void)holidayHomes; }
    virtual void ClosePopups(int flags);
    virtual void ClosePopupOutside(POINT screenPoint);
    virtual void ApplyPendingSearch() { ++m_pendingSearchApplications; }
    virtual void LayoutControls();
    // The table the bar was made from (empty for a bar without one).
    std::span<const SBarControlDef> Table() const { return m_table; }
    // Opens the bar's car-rental dialog through the context (ISearchContext::CarRental), or
    // fills the one it has; without a dialog in the context nothing happens.
    // The car-rental dialog, at `offerStation` when an offer row names it (else the form's).
    virtual void OpenCarRental(const CString& offerStation = CString());
    virtual void ShowSearchNews(const CString& url, int flag) { (void)url, (void)flag; }
    virtual void ShowNewsAndSetFlags(int mask, const CString& url) { (void)mask, (void)url; }
    virtual void ShowNews(const CString& url) { (void)url; }
    // The form's free-text operator field shown and used by the next search (the bars without
    // operator sets have nothing to change).
    virtual void UseTypedOperators() { }
    virtual void SetHotelSelection(
        int iff, const CString& operators, const CString& hotelName, const CString& fallbackName)
    {
        (void)iff, (void)operators, (void)hotelName, (void)fallbackName;
    }
    // "<prefix>25;25;8;": the travellers of the form.
    virtual CString GetPersonsParam(const CString& prefix, int flag) const;
    CString GetPersonsParam(int flag) const { return GetPersonsParam(CString(), flag); }
    virtual int GetAdultCount() const;
    virtual int GetChildAges() const;
    virtual void SearchReturnFlights() { }
    // A one-way grid's picked flight (kind 3 outbound, 4 return); `showInfo` shows both legs on
    // the information page. Only the flight-only bar's one-way tab keeps it.
    virtual void SetChosenFlight(int kind, const COneWayFlight& flight, bool showInfo)
    {
        (void)kind, (void)flight, (void)showInfo;
    }
    virtual void LoadForm() { }
    virtual void ApplyUserDefaults();
    virtual void SetDestinationText(const CString& record, int option);
    virtual void ShowHotelInfo(const CString& productCode) { (void)productCode; }
    virtual void ShiftControls() { }
    virtual CString GetSearchContextJson(const CString& params, int trigger);
    virtual void CheckTravelTypeRadio(int id);
    virtual void ShowDepartureCalendar();
    virtual void ShowReturnCalendar();
    virtual void OnRadio3();
    // The bar's paint: the white separator under the travel-type row (and the debug marks).
    virtual void PaintSeparators(wxDC& dc);
    virtual void ResetForm() { }
    virtual void ReturnToMainFrame();
    // UM_OPENMULTIVACANCY (both bars): the multi-vacancy page of an offer and its alternatives
    // (lParam an SOfferHandOver, valid during the call) through OnBa. Returns 0.
    virtual LRESULT OpenMultiVacancy(WPARAM wParam, LPARAM lParam);
    // UM_IRISPLUSPAGE: the IRIS.plus page of an offer frame's offer in the "IRISplus" workspace.
    LRESULT OnIrisPlusPage(LPARAM lParam);
    // UM_OPENVACANCY: the vacancy service's address for the market, then OnBa with the hand-over
    // (lParam an SOfferHandOver, valid during the call). Returns 0.
    virtual LRESULT GetVacancyUrl(WPARAM wParam, LPARAM lParam);
    // The booking-request page of an offer: `url` is the service's prefix and becomes the whole
    // address. A mask tour operator's offer goes to the agent's reservation system instead
    // (UM_CRSEXPORTREQUEST to the bar): only then the result is TRUE.
    virtual BOOL OnBa(CString& url, const CString& tourOperator, const CString& second, const CSelectedOffer* offer);
    virtual void UpdateTravelTypeLabels(int kind);
    // Empties the USP panel of the hotels view (through the frame when it is set; counted).
    virtual void ClearUspPanel();

    // ---- travel types (the radio handlers and the two commands of the main frame)
    void OnRadio1();
    void OnRadio2();
    void OnRadio4();
    void OnRadio5();
    void OnRadio6();
    void OnRadio7();
    void OnRadio8();
    void OnLastMinute();
    void OnPackage();
    // Invalidates the labels of the travel-type row (their colours follow their radios).
    void InvalidateTravelTypeLabels();
    // The fixed height of the bar: below the tour-operator field, or the city-trips label while
    // the code is 777, plus 5 pixels.
    int GetBarHeight() const;
    // ---- dates
    void OnChangeDateHin();
    void OnChangeDateRue();
    // `delta` as the spin control gives it: -1 up (one day later), +1 down.
    void OnDeltaPosDateHin(int delta);
    void OnDeltaPosDateRue(int delta);
    // kind 1 departure, 2 return; `anchor` the screen rectangle of the weekday static.
    void ShowHolidayCalendar(int kind, const CString& departureText, const CString& returnText, const wxRect& anchor);
    // The popup shared by the bars for the holiday calendar; null while there is none.
    static CMyFrame* GetSharedPopup();
    // The picture of the calendar buttons.
    static wxBitmapBundle CalendarBitmap();
    // The window that holds the form fields page commands and the calendar write into: the bar,
    // or the sub tab the flight-only bar shows.
    virtual wxWindow* FormWindow() { return this; }
    // The address the calendar was last opened with.
    const CString& GetCalendarUrl() const { return m_dates.CalendarUrl(); }
    // The clock of the date rules (tests fix it); 0: the system clock.
    void SetClock(std::time_t now) { m_dates.SetClock(now); }
    std::time_t Now() const;
    // A message box with a string-table text (tests replace it).
    void SetMessageBox(std::function<void(UINT stringId)> show) { m_messageBox = std::move(show); }
    // A text only the replacement of SetMessageBox hears (a refused spin step, which the agent
    // hears as a beep).
    void TellMessageHook(UINT stringId) const
    {
        if (m_messageBox)
            m_messageBox(stringId);
    }
    // The beep of a refused spin step (tests replace it).
    void SetBeep(std::function<void()> beep) { m_dates.SetBeep(std::move(beep)); }
    // Pop-up frames of the bar, each cleared by the frame when it goes.
    CMyFrame*& ImageClipFrame() { return m_imageClipFrame; }
    CMyFrame*& BookingRequestFrame() { return m_bookingRequestFrame; }
    // The frame shared by the hotel and region information, the price calculation and the link
    // and start pages.
    CMyFrame*& InformationFrame() { return m_infoFrame; }
    // The map popup a result view opened; `gridKind` is the kind of that view's grid, whose map
    // button flips back when the bar closes the popup.
    void SetMapPopup(CMyFrame* popup, int gridKind);
    // The offers grid that opened the booking page and waits for its cross comparison (the page
    // command consumes it); null: none.
    void SetComparisonGrid(ISearchResultGrid* grid) { m_comparisonGrid = grid; }
    ISearchResultGrid* GetComparisonGrid() const { return m_comparisonGrid; }
    CMyFrame* GetMapPopup() const { return m_mapPopup; }
    // The offers grid that asked for the last booking page (it hears the offer status) and the
    // one that waits for a cross comparison of that page; null: none.
    ISearchResultGrid* GetRequestingGrid() const { return m_offerPages.RequestingGrid(); }
    // The grid whose booking request comes next hears that page's status (the offers grid when
    // none said so).
    void SetVacancyStatusReceiver(ISearchResultGrid* grid) { m_offerPages.SetNextRequestingGrid(grid); }
    // A registered grid while it is still the current customer tab's offers or one-way grid; null when
    // that tab closed or another one is shown (the page's answer has no row to go to then).
    ISearchResultGrid* LiveOffersGrid(ISearchResultGrid* registered) const;
    // The export offer text: the parameter text of the last export request that named one, or of
    // the last booking hand-over; an export request without a text exports it.
    const CString& GetExportOfferText() const { return m_exports.OfferText(); }
    // Tells the main frame an export went to a booking mask (UM_REQUESTDATA with wParam).
    BOOL NotifyExportDone(WPARAM wParam);
    void SetMainWindowTarget(HWND target) { m_mainWindow = target; }

    // The main window the bar's hand-overs go to (the booking mask and its offer, page commands).
    HWND MainWindowTarget() const { return m_mainWindow; }
    // The export offer text a booking hand-over leaves for the export request that follows.
    void SetExportOfferText(const CString& text) { m_exports.SetOfferText(text); }

    // What the bar and the windows it makes read and write of the application.
    ISearchContext& Context() const { return m_context; }
    // The main frame as the bar sees it (grids by kind, port changes, bar switches).
    void SetFrame(ISearchBarFrame* frame) { m_frame = frame; }
    ISearchBarFrame* GetFrame() const { return m_frame; }
    // The form's state besides the controls.
    SSearchBarState& State() { return m_state; }
    const SSearchBarState& State() const { return m_state; }
    // The form's fields as the bar last read them from its controls (PullControls).
    CSearchForm& Form() { return m_form; }
    const CSearchForm& Form() const { return m_form; }

    const CString& GetPriceLabel() const { return m_priceLabel; }
    int GetPort() const { return m_state.nPort; }
    void SetPort(int port);
    CString GetPortText() const;
    // The code of the number as text: while a travel-type change lays the workspace out, the
    // port text still names the old travel type and this one the new.
    CString GetPortNumberText() const { return CodeText(m_state.nPort); }
    void SetPortText(const CString& text);
    const CString& GetDestinationText() const { return m_destination; }
    // The destination airport of the hotel chosen last in the hotels grid (UM_HOTELCHOSEN).
    CString GetSelectedDestinationAirport() const { return m_strSelectedDestinationAirport; }
    void SetLayoutValue(int value) { m_layoutValue = value; }
    int GetLayoutValue() const { return m_layoutValue; }
    int GetTemplateId() const { return m_templateId; }
    // 1 for the main bar, 4 for the flight-only bar.
    virtual int GetBarKind() const { return m_barKind; }
    virtual bool IsOneWayTab() const { return false; }
    // ---- hand-overs.
    // The bar as a receiver of UM_BOOKINGHANDOVER, UM_STARTSEARCH, UM_CRSEXPORTREQUEST,
    // UM_SHOWWEBPAGE, UM_BARCLICK and UM_TITLECOMMAND.
    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }
    // Hears each message that reaches the bar before the bar handles it (the tests of its
    // senders watch the bar so); an empty one: none.
    using MessageObserver = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
    void SetMessageObserver(MessageObserver observer) { m_messageObserver = std::move(observer); }
    // A web start's search record, applied when its radio button is clicked; and the server
    // lookup of its destination that runs first.
    void SetPendingSearch(const CString& record) { m_pendingSearch = record; }
    const CString& GetPendingSearch() const { return m_pendingSearch; }
    void SetPendingLookupUrl(const CString& url) { m_pendingLookupUrl = url; }
    const CString& GetPendingLookupUrl() const { return m_pendingLookupUrl; }
    // "25;25;8;" with flag 1: the travellers of the form.
    // Tells the server that an offer went to a booking mask (recorded).
    virtual void WriteExportLog();
    int GetWriteExportLogCount() const { return m_exportLogs; }
    void SetExportType(int exportType, int travelType);
    int GetExportType() const { return m_exportType; }
    int GetExportTravelType() const { return m_exportTravelType; }
    // How many times the form was applied (ApplySearchData).
    int GetAppliedSearchCount() const { return m_appliedSearches; }

    // ---- what the result grids ask of the bar; the bar also counts the calls, for the grids'
    // tests.
    int GetUspPanelClears() const { return m_uspPanelClears; }
    // The "LC2IFF" lookup's answer goes to the bar, which then applies its pending search.
    void SetLookupNumber(int number) { m_lookupNumber = number; }
    int GetLookupNumber() const { return m_lookupNumber; }
    void SetLookupText(const CString& text) { m_lookupText = text; }
    const CString& GetLookupText() const { return m_lookupText; }
    int GetPendingSearchApplications() const { return m_pendingSearchApplications; }
    // Empties the hotels and offers grids (the offers grid stays for charter and one-way), and
    // with `regionsToo` the regions grid; through the frame when it is set; each call recorded.
    void ClearResultGrids(BOOL regionsToo);
    const std::vector<BOOL>& GetResultGridClears() const { return m_resultGridClears; }
    // The display flags of the current travel type (search/TravelTypeDisplayFlags.h): 0x1 the
    // regions grid shows the hotel count, 0x4 the destination airport ...
    int GetTravelTypeDisplayFlags() const;
    // The offer row the offers grid last made current (UM_OFFERDATES): its departure (seconds,
    // 0 none) and duration in days.
    long long GetOfferDate() const { return m_state.nOfferDate; }
    int GetOfferDuration() const { return m_state.nOfferDuration; }
    // The search contexts handed to the market place (trigger, parameters).
    const std::vector<std::pair<int, CString>>& GetSearchContexts() const { return m_searchContexts; }

    // ---- what the bar's parts call besides the interface above
    // The controls into the form (Form()) and back (only changed controls go back).
    void PullControls();
    void PushControls();
    // The session's feature words and the application's first switch word.
    virtual DWORD FeatureWord(int index) const;
    virtual DWORD SwitchWord() const;
    bool IsDebugSwitchSet() const;
    // The travel-type radios of the top row, each followed by its label, without gaps.
    void LayoutTravelTypeRow();
    // The bar's pop-up frames: each is closed and forgotten. The map popup first flips back the
    // map button of its view.
    void CloseImageClipFrame();
    void CloseMapPopup();
    void CloseBookingRequestFrame();
    // Closes a pop-up frame of the bar; the frame no longer clears the bar's pointer when it goes.
    static void CloseAndForget(CMyFrame*& popup);
    // A travel-type code as the profile and the port text write it.
    static CString CodeText(int code);
    // The bar's choices kept in the profile.
    void WriteProfileValue(const wchar_t* name, int value);
    void WriteProfileText(const wchar_t* name, const CString& value);
    // A message box with a string-table text (the replacement of SetMessageBox when one is set).
    void ShowBarMessage(UINT stringId);

protected:
    ISearchContext& m_context;
    SSearchBarState m_state;
    CSearchForm m_form;
    ISearchBarFrame* m_frame = nullptr;

    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // UM_TITLECOMMAND: the page-command dispatcher. -1 without a text, 0 after a failure, else 1.
    virtual LRESULT OnHtmlViewCommand(int context, const wchar_t* text);

    // Makes the bar's controls from its template table and routes their commands.
    void CreateFromTemplate(std::span<const SBarControlDef> table);
    // The end of the derived constructor: the form set-up (LoadForm of the derived bar).
    void InitDialog() { LoadForm(); }
    // The base part of LoadForm: label fonts and the clear-inputs link.
    void LoadBaseForm();
    void SetBarKind(int kind) { m_barKind = kind; }
    // A message box with a string-table text (the test hook of SetMessageBox applies).
    void ShowStringMessage(UINT stringId) { ShowBarMessage(stringId); }

private:
    // The controls' commands, keys and update pass (m_commands), and the paint.
    void RouteCommands();
    void OnPaint(wxPaintEvent& event);
    LRESULT OnRequestDone(WPARAM wParam, LPARAM lParam);
    // The pop-up pages and hand-overs of an offer.
    LRESULT OnBookingHandOver(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowWebPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowImageClip(WPARAM wParam);
    LRESULT OnShowPriceCalc(LPARAM lParam);
    LRESULT OnOpenKillRules(LPARAM lParam);
    LRESULT OnOfferStatus(LPARAM lParam);
    LRESULT OnAvailabilityChecked(WPARAM wParam, LPARAM lParam);
    LRESULT OnOfferDates(WPARAM wParam, LPARAM lParam);
    LRESULT OnServiceCenterExport(LPARAM lParam);
    // UM_REQUESTDATA: the answer of the bar's own request (the ServiceCenter's is read).
    LRESULT OnOwnRequestAnswer();
    // UM_CRSEXPORTREQUEST: an offer for the reservation system (wParam the export type, lParam
    // its parameter text or 0 for the previous one).
    LRESULT OnCrsExport(WPARAM wParam, LPARAM lParam);

    std::span<const SBarControlDef> m_table;
    int m_barKind = 1;
    std::function<void(UINT)> m_messageBox;
    HWND m_mainWindow = nullptr;
    CMyFrame* m_imageClipFrame = nullptr;
    CMyFrame* m_mapPopup = nullptr;
    int m_mapPopupGridKind = 0;
    CMyFrame* m_bookingRequestFrame = nullptr;
    CMyFrame* m_infoFrame = nullptr;
    std::unique_ptr<CPageCommandDispatcher> m_dispatcher;
    std::unique_ptr<COfferFollowUps> m_followUps;
    CBarExportHandOver m_exports;
    int m_pendingRequest = kNothingPending;
    ISearchResultGrid* m_comparisonGrid = nullptr;

    int m_templateId;
    int m_showAll = 0;
    int m_layoutValue = 1519;
    CString m_priceLabel;
    CString m_destination;
    CString m_strSelectedDestinationAirport;
    ODDLGDATA m_record;
    CMessageTarget m_target;
    MessageObserver m_messageObserver;
    CString m_pendingSearch;
    CString m_pendingLookupUrl;
    int m_exportLogs = 0;
    int m_exportType = 0;
    int m_exportTravelType = 0;
    int m_appliedSearches = 0;
    int m_uspPanelClears = 0;
    int m_lookupNumber = 0;
    CString m_lookupText;
    int m_pendingSearchApplications = 0;
    std::vector<BOOL> m_resultGridClears;
    std::vector<std::pair<int, CString>> m_searchContexts;
    CBarCommandRouter m_commands;
    CBarOfferPages m_offerPages;
    CBarTravelTypes m_travelTypes;
    // Last: it goes first, while the bar's message target still lives.
    CBarDates m_dates;
};
