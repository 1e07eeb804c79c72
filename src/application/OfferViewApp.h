#pragma once

// The application object: the one object every subsystem reaches (AfxGetApp) for the session of
// the logged-in agent, the reference data that arrives with the login, the switch words, the
// user's search defaults and a set of small shared services. It is headless: the wx
// application owns it and lends it what it needs of the desktop (IApplicationShell) and of the
// windows that come with the ui (the info balloon).
//
// Life: the wx application constructs it before start-up and destroys it after the event loop;
// the constructor makes it the process's application object. Its members are read and written
// on the UI thread only.

#include <json/json.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/AppNotices.h"
#include "common/DeploymentSettings.h"
#include "common/LanguageChoice.h"
#include "common/UserDefaults.h"
#include "application/AgentSession.h"
#include "application/AgentSwitches.h"
#include "application/AppRecords.h"
#include "application/InfoBalloon.h"
#include "application/MainWindow.h"
#include "application/ProgramState.h"
#include "application/ReferenceData.h"
#include "application/SystemInfoReport.h"
#include "net/ODR_Application.h"
#include "net/ODR_Identification.h"
#include "offers/BookingOfferData.h"
#include "platform/CString.h"
#include "platform/Event.h"
#include "platform/WinTypes.h"

class CReferenceDataText;
class IBrowserDataCleaner;
class CSslConnection;
class CUrlDirectory;
class IApplicationShell;
class IDeskFolderWatcher;
class ILoginCommentedHotels;
class ILoginTagStore;
class CTagStores;
class CHotelcommentsManager;
class IOffersContext;
class IShellContext;
class CShellContextOfApp;
class INetContext;
class CNetContextOfApp;
class IExportContext;
class ISearchContext;
class IGridsContext;

class COfferViewApp
{
public:
    using VA_COLORS = SVaColor;
    using KL_Toepfe = SToepfe;
    using KL_HotelVorschlag = SHotelVorschlag;
    using USER_DEFAULTS = SUserDefaults;

    // The program's own version; vr.ini may give another text for m_strVersion.
    static constexpr const wchar_t* ProgramVersion = L"5.5.9.1937";
    // The result of GetVaColor for a code without a colour.
    static constexpr COLORREF NoColor = 0xFFFFFFFF;

    COfferViewApp();
    ~COfferViewApp();
    COfferViewApp(const COfferViewApp&) = delete;
    COfferViewApp& operator=(const COfferViewApp&) = delete;

    // ---- Application log (any thread)
    // Appends one line to the application log (WriteApplicationLog): a system error only where
    // the line is about a failed call.
    static bool WriteLog(const CString& text, bool sizeCheck = false, bool withSystemError = false);
    // The line of a failed call with the system text of the error number it left.
    static bool WriteLogWithError(const CString& text, int errorNumber);
    // Appends a dated record to a detail log of the data folder that already exists, when the
    // account may log in full or `force` is set.
    static void WriteDetailLog(const CString& fileName, const CString& text, bool truncate, bool force);
    // Topic logs below the logging folder are no longer written; callers keep their calls.
    static BOOL WriteDebugLog(const CString& fileName, const CString& text, BOOL flag);

    // ---- What the wx application lends (may stay unset in headless use)
    void SetShell(IApplicationShell* shell);
    IApplicationShell* Shell() const { return m_pShell; }
    void SetInfoBalloon(IInfoBalloon* balloon) { m_pInfoBalloon = balloon; }
    void SetTagStores(ILoginTagStore* hotelTags, ILoginTagStore* agencyTags, ILoginCommentedHotels* comments);
    void SetDeskFolderWatcher(IDeskFolderWatcher* watcher) { m_pDeskWatcher = watcher; }
    void SetBrowserDataCleaner(IBrowserDataCleaner* cleaner) { m_pBrowserDataCleaner = cleaner; }
    // The versions of the toolkit's libraries, which only the wx application can ask.
    void SetToolkitLibraries(std::vector<SLibraryVersion> libraries) { m_toolkitLibraries = std::move(libraries); }
    void SetDeploymentSettings(SDeploymentSettings settings);
    const SDeploymentSettings& GetDeploymentSettings() const { return m_settings; }
    // Takes the deployment's values of `file` (CDeploymentSettingsFile) over the current ones and
    // logs which keys it took and which lines it skipped, never a value.
    void ReadDeploymentSettingsFile(const std::filesystem::path& file);

    // ---- Start-up services
    // byProgramName: the program file's name holds "Orvex" or "Orvado"; else: the session's
    // market is none of DE, AT, CH.
    bool IsOrvadoMode(bool byProgramName) const;
    // Chooses and applies the interface language. The profile's "Initialisierung"/"Sprache" is
    // left alone: it holds the agent's own choice, which the language switch stores.
    void SetLanguage(const CString& languageKey);
    void GetCompanyKey(CString& company) const;
    // Opens the profile of the company GetCompanyKey names as the process's profile.
    void OpenCompanyProfile();
    // The locale of the start ("German" dates and character classes).
    void ApplyStartupLocale();
    void SetUpConnection();
    void SetUpConnection(const CUrlDirectory& directory, CSslConnection& connection);
    void WriteAmadeusControlFile();
    void DetectExportClients();
    void OpenStatusPage(const CString& entry);
    // Starts a run of the browser-data cleaner (at start-up and every four hours); a run still
    // going is left to finish and the new one is skipped (logged). Without a cleaner nothing
    // happens.
    BOOL StartCacheCleaner();
    // The start-up diagnostics: system and library versions, and the active ini files.
    void LogSystemInfo() const;
    void LogActiveIniFiles() const;
    // The text the about box copies for the hotline (CSystemInfoText); returns `out`.
    CString& GetSystemInfoText(CString& out) const;

    // ---- Web pages
    // Whether the URL's host is one of the program's own servers (the URL directory's hosts and
    // loopback); only their pages get the built-in credential and the page bridge.
    bool IsOwnServerUrl(const std::wstring& url) const;
    // The location of the page shown before anybody is logged in (a file URL); empty when none
    // can be had.
    CString GetStartPage(CString& out) const;
    // Appends the agency's identification to a web booking mask URL, or, when the agency has no
    // terminal id, replaces it by the mask-error page.
    void BuildWebMaskUrl(CString& url) const;
    CODR_Identification* GetODRIdentification() { return &m_odrIdentification; }
    CODR_Application* GetODRApplication() { return &m_odrApplication; }

    // ---- Login
    void ApplyLoginData(const Json::Value& loginAnswer, const CSessionContext& session);
    // False only when the tour-operator section carries data the model refuses.
    bool HandelStructs(const std::wstring& referenceData);

    // Section handlers of HandelStructs.
    bool ParseVaXml(std::wstring_view data);
    void ParseAirports(std::wstring_view data);
    void ParseHotelSuggestions(std::wstring_view data);
    void ParseVaColors(std::wstring_view data);
    void ParseToepfe(std::wstring_view data);
    void ApplyAgencyOperatorSets(std::wstring_view line);
    // Also used by the result grids.
    void ParseHotelColors(const CString& text);
    void ParseCidLine(const CReferenceDataText& text);
    void ParseTravelTypeTooltips(const CReferenceDataText& text);
    void PaginarLists(const CReferenceDataText& text);
    void HotalTags(const CReferenceDataText& text);

    // ---- Accessors and small services
    int GetDefaultExportType() const;
    bool IsInPaginarList(const CString& code, int port) const;
    bool IsInPaginarListNum(const CString& code, const CString& port) const;
    bool HasInfoBalloon() const { return m_pInfoBalloon != nullptr; }
    // Shows an offer's details in the info balloon at the centre of `screenRect`, kept while the
    // cursor stays in that rectangle; bit 0x200 of `offerFlags` means the offer has no transfer.
    // False when there is no balloon.
    bool ShowOfferInfoBalloon(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
        const wchar_t* travelType, const wchar_t* roomCode, const RECT& screenRect, const wchar_t* roomName,
        DWORD offerFlags);
    void HideInfoBalloon();
    void ResetInfoBalloon();
    void ConvertPrice(CString& out, const CString& price, bool divide) const;
    int ConvertPriceValue(int price, bool divide) const;
    CString GetCurrencyCode(bool code) const;
    void GetCurrencyAffixes(CString& prefix, CString& suffix) const;
    bool GetIrisFallbackExport(int exportType, const CString& tourOperator, int& fallback) const;
    bool GetAirportName(const CString& iataCode, CString& name) const;
    wchar_t FindToepfeValue(int number, int port) const;
    COLORREF GetVaColor(const CString& tourOperator) const;
    int GetGiataImageClipId(const CString& hotelKey) const;
    CString GetHotelsWithColor(int markIndex) const;
    bool CopyToClipboard(const CString& text, HWND owner) const;
    void AppendToDataFile(const CString& fileName, const CString& text, bool truncate) const;
    CString GetConnectionErrorText(DWORD errorCode) const;
    void ShowConnectionError(DWORD errorCode) const;
    CString* GetAgencyNo() { return &m_agent.m_strAgencyNo; }
    CTravelTypTooltips* GetTravelTypeTooltips() { return &m_referenceData.m_travelTypeTooltips; }
    bool LacksFeatures0x24() const;
    // The primary screen's width as the shell reports it (1280 without a shell).
    int GetPrimaryScreenWidth() const;

    // ---- Data, in records. Windows read them when a notice says they changed (Notices()) and
    // change them through the named operations below or their subsystem's context; only
    // start-up, the login and tests fill them through the Mutable accessors and publish the
    // notice that belongs to what they changed.
    const SAgentSession& Agent() const { return m_agent; }
    const SAgentSwitches& Switches() const { return m_switches; }
    const SReferenceData& ReferenceData() const { return m_referenceData; }
    const SProgramState& Program() const { return m_program; }
    const USER_DEFAULTS& UserDefaults() const { return m_userDefaults; }
    SAgentSession& MutableAgent() { return m_agent; }
    SAgentSwitches& MutableSwitches() { return m_switches; }
    SReferenceData& MutableReferenceData() { return m_referenceData; }
    SProgramState& MutableProgram() { return m_program; }
    USER_DEFAULTS& MutableUserDefaults() { return m_userDefaults; }
    // Setting it stops the desk drop-folder watcher; the main frame's close handler sets it.
    CEvent& WatcherStopEvent() { return *m_pWatcherStopEvent; }

    // ---- What the main window changes in the records (OfferViewAppOperations.cpp). None of
    // them publishes a notice unless it says so.
    // Nobody is logged in until the next login succeeds (a language switch, a refused login).
    void ForgetLoginKid();
    // The next search names one hotel or starts from a record: a lone result row opens by
    // itself; the result grids clear it.
    void MarkOneHotelSearch();
    // A web booking-mask start arrived.
    void MarkWebMaskStarted();
    // Sets (on) or clears the `bits` of switch word 0.
    void SetSwitchBits(DWORD bits, bool on);
    // Flips the menu's "full hits only" switch; returns whether it is on now.
    bool ToggleFullHitsOnly();
    // The feature word as the web tabs of the login leave it (FeaturesAfterWebTabs).
    void ApplyFeaturesAfterWebTabs();
    // The booking the agent asked to see ("show booking").
    void SetBookingId(const CString& number);
    // The operator sets the server saved: they replace the sets, the agency-sets switch says
    // whether any operator is in a set.
    void ApplyOperatorSets(const std::vector<CTourOperatorEntry>& edited);
    // The airports for a code test of a web start; the test fills an empty list from the cache
    // file (CAirports::IsAirportCode), so it needs the list itself.
    CAirports& AirportsForCodeTest();

    // ---- Hand-overs
    // What the last web start asked for (WebStartOption bits, application/WebStartRequest.h);
    // the search bars and grids read it.
    DWORD GetWebStartOptions() const { return m_dwWebStartOptions; }
    void SetWebStartOptions(DWORD options) { m_dwWebStartOptions = options; }
    // The offer on its way from a vacancy check or the ServiceCenter to booking.
    CBookingOfferData& GetBookingOfferData() { return m_bookingOfferData; }
    // The booking the admin tool and the booking display name.
    struct SBookingReference
    {
        CString m_strBookingId;  // "Buchungs_ID"
        CString m_strProcessNo;  // "Vorgangnr"
        CString m_strBrand;      // "Marke"
    };
    const SBookingReference& BookingReference() const { return m_bookingReference; }
    SBookingReference& MutableBookingReference() { return m_bookingReference; }
    // The number of offers in the ServiceCenter as the server last told it (the login, a
    // transfer, a removal, a page of the ServiceCenter).
    int ServiceCenterCount() const { return m_serviceCenterCount; }
    // The server told the count: it is kept and ServiceCenterCountChanged goes out, also for the
    // count already kept (a transfer refused at the limit tells the unchanged count, and the
    // windows show each answer).
    void SetServiceCenterCount(int count);

    // ---- Notices and the main window
    CAppNotices& Notices() { return m_notices; }
    // The hotel and agency tag stores with their login and periodic update.
    CTagStores& TagStores() { return *m_tagStores; }
    // What the shell's windows read of the application and change in it.
    IShellContext& ShellContext();
    // What the login windows read of the application and do with it.
    INetContext& NetContext();
    CHotelcommentsManager& HotelComments() { return *m_hotelComments; }
    // What the offers windows read and write of the application.
    IOffersContext& OffersContext() { return *m_offersContext; }
    // What the export windows read and write of the application.
    IExportContext& ExportContext() { return *m_exportContext; }
    // What the search windows read and write of the application.
    ISearchContext& SearchContext() { return *m_searchContext; }
    // What the grid windows read and write of the application.
    IGridsContext& GridsContext() { return *m_gridsContext; }
    void SetMainWindow(IMainWindow* mainWindow) { m_pMainWindow = mainWindow; }
    IMainWindow* GetMainWindow() const { return m_pMainWindow; }
    // The login is complete: the main window sets itself up for the agent.
    void HandelLogin(const SLoginResult& result);

private:
    void CopySessionValues();
    void ApplyMarketSwitches();
    void ApplyUserSettings();
    void ApplyMarketLocale();
    void ApplyMarketCodePage();
    void StartDeskFolderWatcher();
    bool HandleSection(int kind, std::wstring_view data);

    IApplicationShell* m_pShell = nullptr;
    IInfoBalloon* m_pInfoBalloon = nullptr;
    ILoginTagStore* m_pHotelTags = nullptr;
    ILoginTagStore* m_pAgencyTags = nullptr;
    ILoginCommentedHotels* m_pHotelComments = nullptr;
    IDeskFolderWatcher* m_pDeskWatcher = nullptr;
    IBrowserDataCleaner* m_pBrowserDataCleaner = nullptr;
    std::vector<SLibraryVersion> m_toolkitLibraries;
    IMainWindow* m_pMainWindow = nullptr;
    SDeploymentSettings m_settings;
    CODR_Identification m_odrIdentification;
    CODR_Application m_odrApplication;
    DWORD m_dwWebStartOptions = 0;
    CBookingOfferData m_bookingOfferData;
    SBookingReference m_bookingReference;
    int m_serviceCenterCount = 0;

    SAgentSession m_agent;
    SAgentSwitches m_switches;
    SReferenceData m_referenceData;
    SProgramState m_program;
    USER_DEFAULTS m_userDefaults;
    std::unique_ptr<CEvent> m_pWatcherStopEvent;
    CAppNotices m_notices;
    std::unique_ptr<CTagStores> m_tagStores;
    std::unique_ptr<ILoginTagStore> m_hotelTagsLink;
    std::unique_ptr<ILoginTagStore> m_agencyTagsLink;
    std::unique_ptr<CHotelcommentsManager> m_hotelComments;
    std::unique_ptr<ILoginCommentedHotels> m_hotelCommentsLink;
    std::unique_ptr<IOffersContext> m_offersContext;
    std::unique_ptr<CShellContextOfApp> m_shellContext;
    std::unique_ptr<CNetContextOfApp> m_netContext;
    std::unique_ptr<IExportContext> m_exportContext;
    std::unique_ptr<ISearchContext> m_searchContext;
    std::unique_ptr<IGridsContext> m_gridsContext;
};

// The process's application object; null before it is constructed and after it is destroyed.
COfferViewApp* AfxGetApp();
