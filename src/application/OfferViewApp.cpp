/*
 * Holds the state of the running program and connects its parts: settings, language, server
 * connection, tag stores, contexts for the windows and the data of a login. A login answer passes
 * through ApplyLoginData, which stores the session and derives agent values, switch words and
 * locale from it. HandelStructs then splits the reference data into sections and fills
 * m_referenceData; it needs the agency name from the first step for its section keys. The later
 * accessors answer from these members, and m_notices tells the windows about changes.
 */
#include "application/OfferViewApp.h"
#include "application/SystemInfoText.h"
#include "common/ShellExecute.h"
#include "common/SwitchBits.h"
#include "common/UserSection.h"
#include "export/ExportTargetTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "net/SessionIdParameter.h"
#include "shell/ShellStringIds.h"
#include "common/ApplicationLog.h"
#include "common/RequestTransport.h"
#include "common/ApplicationShell.h"
#include "common/DeploymentSettingsFile.h"
#include "common/ExportClientDetection.h"
#include "common/LanguageChoice.h"
#include "common/LeadingNumber.h"
#include "common/PriceConversion.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "application/LoginFollowUps.h"
#include "net/LoginView.h"
#include "application/LoginCommentsLink.h"
#include "application/LoginUpdateLink.h"
#include "application/NetContextOfApp.h"
#include "application/ShellContextOfApp.h"
#include "tags/HotelcommentsManager.h"
#include "tags/TagStores.h"
#include "common/MarketLocale.h"
#include "application/ReferenceDataParsers.h"
#include "common/ReferenceDataText.h"
#include "application/StartupServices.h"
#include "application/BrowserDataCleaner.h"
#include "application/CacheCleanerRun.h"
#include "application/OffersContextOfApp.h"
#include "application/ExportContextOfApp.h"
#include "application/SearchContextOfApp.h"
#include "application/GridsContextOfApp.h"
#include "common/IniReaders.h"
#include "common/StructSection.h"
#include "common/StructSectionLoader.h"
#include "common/TextHelpers.h"
#include "net/JsonPath.h"
#include "net/SslConnection.h"
#include "net/StartPage.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/Profile.h"
#include "net/JsonText.h"

namespace {

// Set by the constructor and cleared by the destructor of the same object, so AfxGetApp returns
// null outside the application's lifetime.
std::atomic<COfferViewApp*> g_application{nullptr};

constexpr const wchar_t* kInitSection = L"Initialisierung";
constexpr const wchar_t* kAgentString = L"Mozilla/5.0 (compatible; MSIE 7.0; Trident/5.0), Korvell Velmora 5.5.9.1937";
// Stands in for the real width when GetPrimaryScreenWidth has no shell to ask, so loading the user
// defaults still gets a usable number.
constexpr int kScreenWidthWithoutShell = 1280;

constexpr DWORD kIrisExportBits = 0x3000000;  // feature word 0, also the "ExportSell" default
constexpr DWORD kGiata800pxDefault = 0x200000;

CString Wide(const std::string& text)
{
    return CString(Utf8ToWide(text));
}

// Writes nothing for a profile that opened normally. It relies on the static WriteLog alone, so it
// also works while no application object exists.
void LogProfileOpening(const SProfileOpening& opening)
{
    switch (opening.outcome) {
    case SProfileOpening::EOutcome::Opened:
        break;
    case SProfileOpening::EOutcome::Replaced:
        COfferViewApp::WriteLog(L"Profil '" + Wide(opening.file.string()) + L"' unbrauchbar (" + Wide(opening.problem) +
                L"), aufbewahrt als '" + Wide(opening.keptAs.string()) + L"'; ein neues Profil wurde angelegt.",
            false, false);
        break;
    case SProfileOpening::EOutcome::InMemory:
        COfferViewApp::WriteLog(L"Profil '" + Wide(opening.file.string()) + L"' kann nicht benutzt werden (" +
                Wide(opening.problem) + L"); Einstellungen gelten nur für diese Sitzung.",
            false, false);
        break;
    }
}

// The process's profile. Start-up always leaves one open; code that runs without start-up (a
// tool, a test) gets an empty one in memory instead of an exception in the middle of a login.
CProfile& ProcessProfile()
{
    if (CProfile::IsOpen())
        return CProfile::Instance();
    CProfile& profile = CProfile::OpenInMemory("no profile was opened before the login");
    LogProfileOpening(profile.Opening());
    return profile;
}

// One export type that depends on a flag of the tour operator: irisType may be used when the
// operator's mask contains irisFlag, otherwise plainType takes its place.
struct IrisFallbackRow
{
    int irisType;
    int plainType;
    DWORD irisFlag;
};

// The first row, for example, lets type 14 stand for an operator with flag 0x4 and turns it into
// type 1 for an operator without it. GetIrisFallbackExport takes the first row that matches, so an
// irisType should appear once.
constexpr IrisFallbackRow kIrisFallbacks[] = {
    {14, 1, 0x4},
    {10, 3, 0x20},
    {17, 15, 0x800},
    {24, 23, 0x8},
    {27, 13, 0x400},
};

// Goes through UTF-8 because paths here are byte strings; names with umlauts would not survive a
// plain narrowing of the wide characters.
std::filesystem::path PathOf(const CString& text)
{
    return std::filesystem::path(WideToUtf8(text.Std()));
}

// Takes the text by value since the escaping works in place; the caller's string, often a member,
// stays unescaped.
CString UrlEscaped(CString text)
{
    UrlEscapeSpecialChars(text);
    return text;
}

// An empty optional means that the text could not be parsed, with the reason in errors. A valid
// JSON null still comes back as a value, so callers must check the type of the root themselves.
std::optional<Json::Value> ParseJson(const std::string& utf8, std::string& errors)
{
    Json::Value root;
    if (!ParseJsonText(utf8, root, errors))
        return std::nullopt;
    return root;
}

}  // namespace

COfferViewApp* AfxGetApp()
{
    return g_application.load();
}

// The links take references into m_tagStores and m_hotelComments. Members are initialised in the
// order of their declaration in the class, not in the order of this list, so those two must stay
// declared before the links that dereference them.
COfferViewApp::COfferViewApp()
    : m_pWatcherStopEvent(std::make_unique<CEvent>(FALSE, FALSE))
    , m_tagStores(std::make_unique<CTagStores>())
    , m_hotelTagsLink(std::make_unique<CLoginUpdateLink>(m_tagStores->HotelClient()))
    , m_agencyTagsLink(std::make_unique<CLoginUpdateLink>(m_tagStores->AgencyClient()))
    , m_hotelComments(std::make_unique<CHotelcommentsManager>())
    , m_hotelCommentsLink(std::make_unique<CLoginCommentsLink>(*m_hotelComments))
    , m_offersContext(std::make_unique<COffersContextOfApp>(*this))
    , m_shellContext(std::make_unique<CShellContextOfApp>(*this))
    , m_netContext(std::make_unique<CNetContextOfApp>(*this))
    , m_exportContext(std::make_unique<CExportContextOfApp>(*this))
    , m_searchContext(std::make_unique<CSearchContextOfApp>(*this))
    , m_gridsContext(std::make_unique<CGridsContextOfApp>(*this))
{
    g_application.store(this);
    // Passing the settings to their own setter looks redundant, but it builds the authorization
    // header from the default settings, so the header exists even if no settings file is read.
    SetDeploymentSettings(m_settings);
    // The comments come with the login data and the periodic update of the tag stores.
    m_tagStores->AddClient(*m_hotelComments);
    // These are borrowed pointers; the unique_ptr members keep the ownership, so replacing a link
    // requires another call of SetTagStores.
    SetTagStores(m_hotelTagsLink.get(), m_agencyTagsLink.get(), m_hotelCommentsLink.get());
    // Windows reload tags when a store changes, from an edit or a server update.
    const auto publish = [this] { m_notices.Publish(EAppNotice::TagsChanged); };
    // The hooks capture this and drop the argument of the store, so a listener learns that tags
    // changed but not which ones or in which store.
    m_tagStores->HotelTags().SetChangeHook([publish](LPARAM) { publish(); });
    m_tagStores->AgencyTags().SetChangeHook([publish](LPARAM) { publish(); });
    m_tagStores->SetUpdatedHandler(publish);
}

IShellContext& COfferViewApp::ShellContext()
{
    return *m_shellContext;
}

INetContext& COfferViewApp::NetContext()
{
    return *m_netContext;
}

COfferViewApp::~COfferViewApp()
{
    COfferViewApp* self = this;
    // Clears the global pointer only if it still names this object. If a second application was
    // constructed in the meantime, its registration stays.
    g_application.compare_exchange_strong(self, nullptr);
}

// ---------------------------------------------------------------- application log

bool COfferViewApp::WriteLog(const CString& text, bool sizeCheck, bool withSystemError)
{
    return WriteApplicationLog(text, sizeCheck, withSystemError);
}

bool COfferViewApp::WriteLogWithError(const CString& text, int errorNumber)
{
    return WriteApplicationLogWithError(text, errorNumber);
}

void COfferViewApp::WriteDetailLog(const CString& fileName, const CString& text, bool truncate, bool force)
{
    WriteApplicationDetailLog(fileName, text, truncate, force);
}

BOOL COfferViewApp::WriteDebugLog(const CString& /*fileName*/, const CString& /*text*/, BOOL /*flag*/)
{
    return TRUE;
}

// ---------------------------------------------------------------- wiring

void COfferViewApp::SetTagStores(ILoginTagStore* hotelTags, ILoginTagStore* agencyTags, ILoginCommentedHotels* comments)
{
    // Each pointer may be null; HotalTags tests them one by one and leaves out the missing
    // receiver. The objects must outlive their use here.
    m_pHotelTags = hotelTags;
    m_pAgencyTags = agencyTags;
    m_pHotelComments = comments;
}

void COfferViewApp::SetDeploymentSettings(SDeploymentSettings settings)
{
    // The settings must be in place before the next line, which formats the header from the stored
    // credential. Assigning m_settings elsewhere would leave an outdated header behind.
    m_settings = std::move(settings);
    m_agent.m_strBasicAuthHeader.Format(L"\nAuthorization: Basic %s\n", m_settings.basicCredential);
}

void COfferViewApp::ReadDeploymentSettingsFile(const std::filesystem::path& file)
{
    // The file is read into a copy, and the result is installed through SetDeploymentSettings so
    // that the authorization header is rebuilt together with the settings.
    SDeploymentSettings settings = m_settings;
    const CDeploymentSettingsFile::SReading reading = CDeploymentSettingsFile::Read(file, settings);
    for (const CString& line : CDeploymentSettingsFile::LogLines(file, reading))
        WriteLog(line, false, false);
    SetDeploymentSettings(std::move(settings));
}

// ---------------------------------------------------------------- start-up services

bool COfferViewApp::IsOrvadoMode(bool byProgramName) const
{
    // There are two independent tests: by the name of the executable, which works before a login,
    // or by the country of the session, which ApplyLoginData uses once the session is stored.
    if (byProgramName) {
        std::error_code error;
        // With the error_code overload a failure does not throw; it yields an empty path, and the
        // check below then gets an empty program name.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        return CAppPaths::IsOrvadoProgramName(Utf8ToWide(program.stem().string()));
    }
    return !m_agent.m_session.IsDachCountry();
}

// Turns a language key into key, locale id and text language, and falls back as CLanguageChoice
// decides. The result is kept in memory and not written to the profile.
void COfferViewApp::SetLanguage(const CString& languageKey)
{
    const LCID userDefault = CLanguageChoice::UserDefaultLocaleId();
    CString text;
    text.Format(L"\n\nSpracheinstellung\nVR-Spacheinstellung: '%s'\n\nUserDefault: '%d'\n", languageKey,
        static_cast<int>(userDefault));
    WriteLog(text, false, false);
    const CLanguageChoice::Result choice = CLanguageChoice::Choose(languageKey, userDefault);
    if (!choice.keyWasKnown)
        WriteLog(L"Spracheinstellung noch nicht verstellt ", false, false);
    if (choice.englishFallback)
        WriteLog(L"Sprache nicht enthalten DEFAULT Englisch!", false, false);
    // All three values change before the notice at the end, because a window that reloads its
    // texts on the notice must already find the new language.
    m_program.m_strLanguage = choice.key;
    m_program.m_localeId = choice.localeId;
    SetAppLanguage(choice.language);
    // "Sprache" is the agent's own choice, stored by the language switch only: a start-up
    // default written here would stop the first login of a foreign market from choosing the
    // market's language.
    m_notices.Publish(EAppNotice::LanguageChanged);
}

void COfferViewApp::GetCompanyKey(CString& company) const
{
    company = CStartupServices::ChooseCompany();
    WriteLog(L"Company 4 Registry: '" + company + L"'", false, false);
}

void COfferViewApp::OpenCompanyProfile()
{
    CString company;
    GetCompanyKey(company);
    // A profile that cannot be opened must not end the start-up. The error is logged, and
    // ProcessProfile opens one in memory when a login needs it.
    try {
        LogProfileOpening(CProfile::Open(company.Std()).Opening());
    } catch (const CProfileError& error) {
        WriteLog(CString(L"Profil kann nicht geöffnet werden: ") + CString(Utf8ToWide(error.what())), false, false);
    }
}

void COfferViewApp::ApplyStartupLocale()
{
    // This is the locale until a login; ApplyMarketLocale replaces it when the agent's market has
    // a language name of its own.
    CMarketLocale::Apply(L"German");
}

void COfferViewApp::SetUpConnection()
{
    // The running program uses the shared directory and connection; the other overload does the
    // work and accepts any pair, for instance one for a test server.
    SetUpConnection(CUrlDirectory::Instance(), g_sslConnection);
}

void COfferViewApp::SetUpConnection(const CUrlDirectory& directory, CSslConnection& connection)
{
    // SetSecure chooses the standard port of the scheme, so the directory's port (a test
    // server on the loopback host has its own) is set after it.
    const bool https = directory.IsHttps();
    connection.SetSecure(https);
    WriteLog(https ? L"Verbindung über: 'https://'" : L"Verbindung über: 'http://'", false, false);
    connection.m_nPort = directory.GetPort();
    // The transport is registered by address, so the connection has to live as long as requests
    // are sent through it.
    SetRequestTransport(&connection);
    directory.BuildServerRootUrl(m_program.m_strServerRoot);

    directory.GetBasePath(m_program.m_strConnectBase);
    // The parts are joined without a separator, so the base path must end with a slash: "/base/"
    // becomes "/base/orvado/" and then "/base/orvado/bumaconnect.php".
    m_program.m_strConnectBase += L"orvado/";
    m_program.m_strConnectUrl = m_program.m_strConnectBase + L"bumaconnect.php";
    // The addresses from here on contain the country and language as they are at this moment, so
    // the language has to be chosen before the connection is set up.
    directory.GetPath(
        URLID_API_SEARCH, m_program.m_strSearchUrl, m_agent.m_session.GetCountry(), m_program.m_strLanguage);
    CString hotelTagsUrl;
    CString agencyTagsUrl;
    directory.GetUrl(URLID_API_HOTELTAGS, hotelTagsUrl, m_agent.m_session.GetCountry(), m_program.m_strLanguage);
    directory.GetUrl(URLID_API_AGENCYTAGS, agencyTagsUrl, m_agent.m_session.GetCountry(), m_program.m_strLanguage);
    m_tagStores->SetServiceUrls(hotelTagsUrl, agencyTagsUrl);
    CString commentsUrl;
    directory.GetUrl(URLID_API_HOTELCOMMENTS, commentsUrl, m_agent.m_session.GetCountry(), m_program.m_strLanguage);
    m_hotelComments->SetServiceUrl(commentsUrl);
    // Starts the query with "?", so further parameters of the search address have to be joined
    // with "&". It must follow the GetPath call that fills the address.
    m_program.m_strSearchUrl += CString(L"?VERSION=") + ProgramVersion;

    CString logging;
    // The connection gets a log file only if the logging folder already exists; creating that
    // folder is thus the way to switch this log on.
    if (CAppPaths::GetLoggingFolder(logging, false) && std::filesystem::is_directory(PathOf(logging)))
        connection.SetLogFile((logging + L"vr_SSLCon.log").Std(), true);

    connection.m_strAgentName = kAgentString;
    connection.m_nStoreIndex = 0;
    connection.m_strCertOrganisationalUnit = m_settings.certificateUnit.Std();
    CString server;
    directory.GetServer(server);
    connection.m_strServerName = server.Std();
}

void COfferViewApp::WriteAmadeusControlFile()
{
    CString appData;
    if (!CAppPaths::GetSpecialFolder(appData, CSIDL_APPDATA, true)) {
        WriteLog(L"AppData - Pfad nicht gefunden.");
        return;
    }
    const std::filesystem::path file = CStartupServices::AmadeusControlFile(PathOf(appData));
    // A failed write has no effect beyond the wording of the log line, since the program itself
    // can run without the control file.
    const bool written = CStartupServices::WriteAmadeusControlFile(file, m_program.m_strVersion) ==
        CStartupServices::ControlFileResult::Written;
    CString text;
    text.Format(L"Steuerdatei \"%s\" für Amadeus Selling Plattform konnte", Utf8ToWide(file.string()));
    text += written ? L" geschrieben werden." : L" nicht geschrieben werden.";
    WriteLog(text, false, false);
}

void COfferViewApp::DetectExportClients()
{
    m_switches.m_dwInstalledClients = CExportClientDetection::Detect().InstalledClientsWord();
}

void COfferViewApp::OpenStatusPage(const CString& entry)
{
    CString languageCode;
    LoadAppString(languageCode, IDS_LANGUAGE_CODE);
    const CString url = CStartupServices::BuildStatusPageUrl(
        m_settings.statusPageBase, m_program.m_strVersion, languageCode, entry, m_agent.m_strAgencyName);
    // Covers both a missing shell and a shell that could not open the page; the log then holds the
    // complete address.
    if (m_pShell == nullptr || !m_pShell->OpenUrl(url))
        WriteLog(L"Statusseite konnte nicht geöffnet werden: " + url, false, false);
}

BOOL COfferViewApp::StartCacheCleaner()
{
    // StartRun returns false while an earlier run is still going, which is logged and not treated
    // as an error. The method returns TRUE in every case, also without a cleaner.
    if (m_pBrowserDataCleaner != nullptr && !m_pBrowserDataCleaner->StartRun())
        WriteLog(CCacheCleanerRun::StillRunningNotice(), false, false);
    return TRUE;
}

void COfferViewApp::LogSystemInfo() const
{
    CString system;
    CSystemInfoReport::GetOsDisplayName(system);
    // Works on a copy, because the method is const and the core libraries are appended after the
    // toolkit's; appending to the member would make the list grow with each call.
    std::vector<SLibraryVersion> libraries = m_toolkitLibraries;
    for (SLibraryVersion& library : CSystemInfoReport::CoreLibraries())
        libraries.push_back(std::move(library));
    WriteLog(CSystemInfoReport::Compose(system, libraries, ProgramVersion), false, false);
}

// Fills the caller's string and returns a reference to that same string, so the call can be used
// directly inside an expression. The inputs are collected first and composed in one step at the
// end.
CString& COfferViewApp::GetSystemInfoText(CString& out) const
{
    SSystemInfoInputs inputs;
    CSystemInfoReport::GetOsDisplayName(inputs.osName);
    inputs.memory = CSystemInfoText::ReadMemoryStatus();
    inputs.processorLines = CSystemInfoText::ReadProcessorLines();
    // Until a version text is set, the built-in ProgramVersion is shown instead of an empty entry.
    inputs.versionValues = CSystemInfoText::ProgramVersionValues(
        m_program.m_strVersion.IsEmpty() ? CString(ProgramVersion) : m_program.m_strVersion);
    inputs.doubleClickAction = m_switches.m_nDoubleClickAction;
    inputs.libraries = m_toolkitLibraries;
    for (SLibraryVersion& library : CSystemInfoReport::CoreLibraries())
        inputs.libraries.push_back(std::move(library));
    inputs.systemId = m_agent.m_strSystemId;
    inputs.sessionId = m_agent.SessionId();
    inputs.userName = m_agent.m_strUserName;
    inputs.subAgencyName = m_agent.m_strSubAgencyName;
    inputs.agencyName = m_agent.m_strAgencyName;
    inputs.terminal = m_agent.m_strTerminal;
    inputs.features = m_switches.m_dwFeatures;
    inputs.sessionFeatures2 = m_agent.m_session.GetFeatures2();
    inputs.switches = m_switches.m_dwSwitches;
    inputs.switches2 = m_switches.m_dwSwitches2;
    out = CSystemInfoText::Compose(inputs);
    return out;
}

void COfferViewApp::LogActiveIniFiles() const
{
    WriteLog(BuildActiveIniReport(L"\n", LoadAppText(IDS_INI_DEBUG_HEADING)), false, false);
}

// ---------------------------------------------------------------- web pages

void COfferViewApp::SetShell(IApplicationShell* shell)
{
    // The shell is borrowed and may be null; methods that need it then write to the log or return
    // false. It is also handed to the shell-execute helper, so a shell about to be destroyed must
    // be withdrawn here with null.
    m_pShell = shell;
    SetShellExecuteDesktop(shell);
}

bool COfferViewApp::IsOwnServerUrl(const std::wstring& url) const
{
    // Compares with the hosts the directory counts as its own. ApplyLoginData uses this to decide
    // whether a splash address from the server is kept.
    return CUrlDirectory::Instance().OwnHosts().IsOwnUrl(url);
}

CString COfferViewApp::GetStartPage(CString& out) const
{
    CString welcome;
    LoadAppString(welcome, IDS_START_PAGE_WELCOME);
    // The current folder may have been deleted or be unreadable. The error_code overload avoids an
    // exception, and Locate then gets an empty path in its place.
    std::error_code error;
    const std::filesystem::path currentFolder = std::filesystem::current_path(error);
    out = CStartPage::Locate(error ? std::filesystem::path() : currentFolder, KnownFolders::RuntimeFolder(), welcome);
    return out;
}

// Works in two ways: with a terminal id it appends parameters to the address passed in, which must
// not have a query yet; without one it asks the directory for the information page and adds the
// error view instead.
void COfferViewApp::BuildWebMaskUrl(CString& url) const
{
    if (m_odrIdentification.m_strTerminalID.IsEmpty()) {
        CUrlDirectory::Instance().GetUrl(
            URLID_PAGES_INFO, url, m_agent.m_session.GetCountry(), m_program.m_strLanguage);
        url += L"?view=maskerror&MAC=" + UrlEscaped(m_agent.m_strSystemId);
        return;
    }
    CString identification;
    CString application;
    // Both objects become XML first and are escaped as a whole below, because the markup contains
    // characters that have a meaning in an address.
    m_odrIdentification.ToXml(identification);
    m_odrApplication.ToXml(application);
    const CString agencyNumber = L"<AgencyNo>" + m_agent.m_strAgencyNo + L"</AgencyNo>";
    // The plain values are escaped too: one holding "&" or "=" would add parameters of its own.
    url += L"?Identification=" + UrlEscaped(identification);
    url += L"&MidOffice=" + UrlEscaped(agencyNumber);
    url += L"&Application=" + UrlEscaped(application);
    url += L"&VRTarget=" + UrlEscaped(m_odrApplication.m_strTarget);
    url += L"&VRDomain=" + UrlEscaped(m_odrApplication.m_strDomain);
    AppendSessionId(url, m_agent.SessionId(), L"VRSID");
}

// ---------------------------------------------------------------- login data

void COfferViewApp::HandelLogin(const SLoginResult& result)
{
    // The main window names the ServiceCenter tab with the login's count as it makes the tab
    // (without a number for an empty ServiceCenter); a count notice would name it anew in the
    // form of the later counts, so the login's count is kept without one.
    m_serviceCenterCount = result.serviceCenterCount;
    // Without a main window the login leaves only its count here, which is stored before this test
    // for that reason.
    if (m_pMainWindow != nullptr)
        m_pMainWindow->HandelLogin(result);
}

void COfferViewApp::SetServiceCenterCount(int count)
{
    // The count is stored before the notice, since a listener reads it back from the application.
    m_serviceCenterCount = count;
    m_notices.Publish(EAppNotice::ServiceCenterCountChanged);
}

// Takes over a completed login. The steps depend on each other: the session comes first, then the
// agent values copied from it, then switches, user settings and locale that read both.
void COfferViewApp::ApplyLoginData(const Json::Value& loginAnswer, const CSessionContext& session)
{
    m_program.m_strWebSplashUrl = JsonPathWString(loginAnswer, L"", ".websplashurl");
    // An address outside the own hosts is logged and emptied, so later code finds either an own
    // address or none.
    if (!m_program.m_strWebSplashUrl.empty() && !IsOwnServerUrl(m_program.m_strWebSplashUrl)) {
        CString text;
        text.Format(L"Parsing WebSplashUrl failed or no kl-url.  (%ls)", m_program.m_strWebSplashUrl);
        WriteLog(text, false, false);
        m_program.m_strWebSplashUrl.clear();
    }
    m_agent.m_session = session;
    // Must precede ApplyUserSettings and ApplyMarketLocale: the first builds its profile section
    // from the user name, the second reads the upper-case country.
    CopySessionValues();
    ApplyMarketSwitches();
    m_switches.m_bOrvadoMode = IsOrvadoMode(false) ? 1 : 0;
    SetOrvadoMarket(m_switches.m_bOrvadoMode != 0);
    m_switches.m_dwFeatures = m_agent.m_session.GetFeatures();
    // The log gets the feature word as the session delivered it; ApplyUserSettings may change the
    // export bits in m_dwFeatures afterwards.
    CApplicationLog::Instance().SetFeatureWord(m_switches.m_dwFeatures);
    m_agent.m_strSubAgencyName = CString(m_agent.m_session.GetSubAgencyName());
    m_switches.m_dPriceFactor = m_agent.m_session.GetExchangeRatio();
    m_agent.m_nSubAgencyId = static_cast<int>(m_agent.m_session.GetSubAgencyId());
    ApplyUserSettings();
    ApplyMarketLocale();
    StartDeskFolderWatcher();
    // Comes last, so that listeners see agent, switches, defaults and locale of the new login
    // together and not a mixture with the previous one.
    m_notices.Publish(EAppNotice::AgentChanged);
}

void COfferViewApp::CopySessionValues()
{
    m_agent.m_strHid.Format(L"%u", m_agent.m_session.GetHid());
    m_agent.m_strUserName = CString(m_agent.m_session.GetUserName());
    m_agent.m_nUserId = static_cast<int>(m_agent.m_session.GetUserId());
    m_agent.m_strAgencyName = CString(m_agent.m_session.GetAgencyName());
    m_agent.m_strAgencyName.MakeUpper();
    m_agent.m_strCustomerName = CString(m_agent.m_session.GetCustomerName());
    m_agent.m_strCustomerDesc = CString(m_agent.m_session.GetCustomerDesc());
    m_agent.m_strCountry = CString(m_agent.m_session.GetCountry());
    // Upper case matters: ApplyMarketLocale compares the country with "FR" exactly, so "fr" from
    // the server would miss the French switch without this.
    m_agent.m_strCountry.MakeUpper();
    m_agent.m_strTerminal = CString(m_agent.m_session.GetTerminal());
}

void COfferViewApp::ApplyMarketSwitches()
{
    // The bits are cleared first because a second login may belong to another market. After GB all
    // three are set; a following FR login must end with MarketFranceOrUk alone.
    m_switches.m_dwSwitches2 &= ~(Switch1::MarketFranceOrUk | Switch1::MarketUkOnly | Switch1::MarketUk);
    if (m_agent.m_session.IsCountry(L"FR") || m_agent.m_session.IsCountry(L"GB"))
        m_switches.m_dwSwitches2 |= Switch1::MarketFranceOrUk;
    if (m_agent.m_session.IsCountry(L"GB"))
        m_switches.m_dwSwitches2 |= Switch1::MarketUkOnly | Switch1::MarketUk;
}

// Merges the user's profile into the switches of the account. It needs m_dwFeatures, the user name
// and the session of the new login, and it works even without an opened profile because
// ProcessProfile supplies one.
void COfferViewApp::ApplyUserSettings()
{
    const CProfile& profile = ProcessProfile();
    const CString section = UserSection(m_agent.m_strUserName);
    // For accounts with OwnIrisExport the profile value is ignored and the account's export bits
    // remain.
    if ((m_switches.m_dwFeatures & Feature0::OwnIrisExport) == 0) {
        // The user's choice of the two IRIS export options replaces the account's.
        const DWORD exportSell =
            static_cast<DWORD>(profile.GetInt(section, L"ExportSell", static_cast<int>(kIrisExportBits)));
        // The default has both bits and means no choice, so it leaves the word alone. Otherwise
        // only these two bits are exchanged: features 0x3000010 with a stored 0x1000000 become
        // 0x1000010.
        if (exportSell != kIrisExportBits)
            m_switches.m_dwFeatures = (m_switches.m_dwFeatures & ~kIrisExportBits) | (exportSell & kIrisExportBits);
    }
    // Runs before the user defaults are loaded, because Load receives the switch word and should
    // see the CarRental bit in it.
    for (DWORD customer : m_settings.carRentalCustomers) {
        if (customer == m_agent.m_session.GetKid())
            m_switches.m_dwSwitches |= Switch0::CarRental;
    }

    const DWORD features2 = m_agent.m_session.GetFeatures2();
    m_userDefaults = USER_DEFAULTS();
    m_userDefaults.Load(profile, m_agent.m_strUserName, m_switches.m_dwSwitches,
        (features2 & Feature1::FirstOperatorSet) != 0, GetPrimaryScreenWidth());
    // Compares with freshly constructed defaults to find out whether loading changed anything.
    // This happens before the operator-set override below, which is a rule of the account and not
    // a choice of the user.
    if (!(m_userDefaults == USER_DEFAULTS()))
        m_switches.m_dwSwitches |= Switch0::UserDefaultsSet;
    if (features2 & Feature1::NoOperatorSetDefault)
        m_userDefaults.useOperatorSet = 0;

    // Values other than 1, 2 and 3, including a missing entry, mean action 0. Action 1
    // additionally needs the AgencyDoubleClick feature and falls back to 0 without it.
    switch (profile.GetInt(section, L"DCLK_AKTION", 0)) {
    case 1:
        m_switches.m_nDoubleClickAction = (features2 & Feature1::AgencyDoubleClick) ? 1 : 0;
        break;
    case 2:
        m_switches.m_nDoubleClickAction = 2;
        break;
    case 3:
        m_switches.m_nDoubleClickAction = 3;
        break;
    default:
        m_switches.m_nDoubleClickAction = 0;
        break;
    }
    // A user who never saved this setting gets the default 0x200000, which means large images are
    // on. CMoreSettings writes the same entry.
    m_switches.m_dwSwitches2 |= static_cast<DWORD>(profile.GetInt(section, L"Giata800pxImages", kGiata800pxDefault));
}

void COfferViewApp::ApplyMarketLocale()
{
    ApplyMarketCodePage();
    // Cleared before the early return below, so the switch of an earlier French login does not
    // survive a login in a market without a language name.
    m_switches.m_dwSwitches &= ~Switch0::FrenchMarket;
    const wchar_t* language = CMarketLocale::LanguageNameOfMarket(m_agent.m_strCountry);
    if (language == nullptr)
        return;  // the start-up locale stays
    CMarketLocale::Apply(language);
    if (m_agent.m_strCountry == L"FR")
        m_switches.m_dwSwitches |= Switch0::FrenchMarket;
}

void COfferViewApp::ApplyMarketCodePage()
{
    const EAnsiCodePage codePage = AnsiCodePageOfMarket(m_agent.m_strCountry.Std());
    // Leaving here when nothing changes saves reading proxy.ini again at each login of the same
    // market.
    if (codePage == GetAnsiCodePage())
        return;
    SetAnsiCodePage(codePage);
    // proxy.ini, when it is not UTF-8, is written in the market's code page: read it again in
    // that one.
    g_sslConnection.ReadProxyIni();
}

void COfferViewApp::StartDeskFolderWatcher()
{
    // A later login finds the watcher running and does not start it twice. The watcher gets the
    // stop event by reference, so the event must exist first and outlive the run.
    if (m_pDeskWatcher != nullptr && m_pWatcherStopEvent && !m_pDeskWatcher->IsRunning())
        m_pDeskWatcher->Start(*m_pWatcherStopEvent);
}

// Distributes the reference data of the server. Numbered lines feed the sections of the table, and
// keyed lines feed the readers after the loop. False means that the answer was rejected or the
// operator model could not be read.
bool COfferViewApp::HandelStructs(const std::wstring& referenceData)
{
    const CReferenceDataText text(referenceData);
    if (!CStructSectionLoader::IsInventoryAnswer(text)) {
        // An error text or a damaged answer: the caches and stored versions stay as they are.
        WriteLog(L"HandelStructs: Antwort ist keine Inventarantwort, Referenzdaten unverändert. (" +
                EscapeForLog(CString(referenceData), 80) + L")",
            false, false);
        return false;
    }
    CString initFolder;
    // Without an init folder the import still runs; the loader below then gets no cache path and
    // has to work from the answer.
    const bool withCache = CAppPaths::GetInitFolder(initFolder, true);
    WriteLog(CString(withCache ? L"HandelStructs MIT Cache-Dateien aus '" : L"HandelStructs OHNE Cache-Dateien aus '") +
            initFolder + L"'",
        false, false);
    CStructSectionLoader loader(
        ProcessProfile(), withCache ? std::optional<std::filesystem::path>(PathOf(initFolder)) : std::nullopt);
    for (const STRUCT_SECTION& section : StructSections::Table()) {
        const CString key = StructSections::FormatKey(section, m_agent.m_strAgencyName);
        const std::size_t line = 2 * static_cast<std::size_t>(section.kind);
        const std::wstring data = loader.SectionData(section, key, text.Line(line), text.Line(line + 1));
        // Empty data means there is nothing to apply for this section, so what was loaded before
        // stays in place.
        if (data.empty())
            continue;
        if (StructSections::IsAlwaysSent(section.kind))
            loader.StoreNoVersion(key);
        // Only the operator XML can fail here. The loop then ends at once, and the remaining
        // sections and keyed lines are not applied, while sections already handled keep their new
        // data.
        if (!HandleSection(section.kind, data))
            return false;
    }
    // Has to follow the loop, because the sets are parsed into the operator model that the VaXml
    // section fills.
    ApplyAgencyOperatorSets(text.Line(CReferenceDataText::AgencyOperatorSetsLine));
    m_referenceData.m_hotelColors = CReferenceDataParsers::ParseHotelColors(text, m_referenceData.m_markColors);
    ParseCidLine(text);
    ParseTravelTypeTooltips(text);
    PaginarLists(text);
    HotalTags(text);
    return true;
}

// Sends one section to its reader. All kinds except VaXml return true, even if their reader
// rejects the data, so a damaged side table does not stop the import.
bool COfferViewApp::HandleSection(int kind, std::wstring_view data)
{
    switch (kind) {
    case StructSections::VaXml:
        return ParseVaXml(data);
    case StructSections::Airports:
        ParseAirports(data);
        break;
    case StructSections::OneWayBlacklist:
        // Unlike the other sections this one goes into the profile, in the initialisation section,
        // and not into m_referenceData.
        ProcessProfile().WriteString(kInitSection, L"OWBlackList", CString(data));
        break;
    case StructSections::HotelSuggestions:
        ParseHotelSuggestions(data);
        break;
    case StructSections::VaColors:
        ParseVaColors(data);
        break;
    case StructSections::ImageClips:
        m_referenceData.m_strGiataImageClips = CString(data);
        break;
    case StructSections::Toepfe:
        ParseToepfe(data);
        break;
    case StructSections::Iris:
        m_referenceData.m_irisFlags.Parse(std::wstring(data));
        break;
    case StructSections::Bauesp:
        m_referenceData.m_strBauesp = CString(data);
        break;
    default:
        break;  // kept in the cache only
    }
    return true;
}

bool COfferViewApp::ParseVaXml(std::wstring_view data)
{
    // The test for an XML declaration comes first and keeps other text, such as an error message,
    // from reaching the model.
    return data.find(L"<?xml ") != std::wstring_view::npos && m_referenceData.m_vaModel.FromXml(CString(data));
}

void COfferViewApp::ParseAirports(std::wstring_view data)
{
    // An unusable airport table is logged and the import continues; GetAirportName depends on what
    // the table holds afterwards.
    if (!m_referenceData.m_airports.Parse(data))
        WriteLog(L"AirportsStruct nicht gültig", false, false);
}

void COfferViewApp::ParseHotelSuggestions(std::wstring_view data)
{
    m_referenceData.m_hotelSuggestions = CReferenceDataParsers::ParseHotelSuggestions(data);
}

void COfferViewApp::ParseVaColors(std::wstring_view data)
{
    m_referenceData.m_vaColors = CReferenceDataParsers::ParseVaColors(data);
}

void COfferViewApp::ParseToepfe(std::wstring_view data)
{
    m_referenceData.m_toepfe = CReferenceDataParsers::ParseToepfe(data);
}

void COfferViewApp::ApplyAgencyOperatorSets(std::wstring_view line)
{
    // The bit describes the current answer only, so it is cleared first and set again when a
    // loaded operator model accepts the line.
    m_switches.m_dwSwitches2 &= ~Switch1::AgencyOperatorSets;
    if (!m_referenceData.m_vaModel.IsEmpty() && m_referenceData.m_vaModel.ParseSets(line))
        m_switches.m_dwSwitches2 |= Switch1::AgencyOperatorSets;
}

void COfferViewApp::ParseHotelColors(const CString& text)
{
    m_referenceData.m_hotelColors =
        CReferenceDataParsers::ParseHotelColors(CReferenceDataText(text.Std()), m_referenceData.m_markColors);
}

void COfferViewApp::ParseCidLine(const CReferenceDataText& text)
{
    m_agent.m_strCid = CReferenceDataParsers::ParseCid(text);
}

void COfferViewApp::ParseTravelTypeTooltips(const CReferenceDataText& text)
{
    const std::optional<std::wstring_view> tooltips = text.RestAfterKeyedLine(L"tkt=");
    if (!tooltips) {
        WriteLog(L"TravelTyp-Tooltip Data: No Data found.", false, false);
        return;
    }
    // Cleared only after new data was found, so an answer without the key keeps the tooltips of
    // the previous one.
    m_referenceData.m_travelTypeTooltips.Clear();
    if (!m_referenceData.m_travelTypeTooltips.Parse(*tooltips))
        WriteLog(m_referenceData.m_travelTypeTooltips.GetMessages(), false, false);
}

void COfferViewApp::PaginarLists(const CReferenceDataText& text)
{
    // The key has two spellings in the descriptions of the answer; the server may send either.
    std::optional<std::wstring_view> lists;
    bool found = false;
    for (const wchar_t* key : {L"zp2lists=", L"tp2lists="}) {
        // The presence of the key is tested apart from its value. The first spelling found ends
        // the search, even if its line has no value to offer.
        if (text.RestAfterKeyedLine(key)) {
            found = true;
            lists = text.KeyedLineValue(key);
            break;
        }
    }
    if (!found) {
        WriteLog(L"PaginarLists: No Data found.", false, false);
        return;
    }
    // The key is there but has no value: the lists stay as they are, and unlike a missing key this
    // is not logged.
    if (!lists)
        return;
    // UTF-8, not the low byte of each character: names beyond Latin-1 survive.
    CString messages;
    m_referenceData.m_paginar2Lists.Parse(WideToUtf8(*lists), messages);
    // Logged whether or not parsing succeeded, since Parse reports through this text and its
    // result is not looked at here.
    WriteLog(messages, false, false);
}

void COfferViewApp::HotalTags(const CReferenceDataText& text)
{
    // The same two steps as in PaginarLists: a missing key is logged, whereas a key without a
    // value ends the method silently. In both cases the stores are untouched.
    if (!text.RestAfterKeyedLine(L"hoteltags=")) {
        WriteLog(L"HotalTags: No Data found.", false, false);
        return;
    }
    const std::optional<std::wstring_view> line = text.KeyedLineValue(L"hoteltags=");
    if (!line)
        return;
    std::wstring message;
    std::string errors;
    const std::optional<Json::Value> root = ParseJson(WideToUtf8(*line), errors);
    if (!root) {
        message = L"Parsing Error [Hoteltags: ]: " + Utf8ToWide(errors);
    } else if (root->isObject()) {
        // Each store finds its part of the JSON object under its own name, so an answer may update
        // one store, both or neither. A root that is valid JSON but no object updates nothing.
        for (ILoginTagStore* store : {m_pHotelTags, m_pAgencyTags}) {
            if (store != nullptr && root->isMember(store->GetName()))
                store->ApplyServerUpdate((*root)[store->GetName()], message);
        }
        if (m_pHotelComments != nullptr && root->isMember("commented_hotels"))
            m_pHotelComments->ApplyCommentedHotels((*root)["commented_hotels"], message);
    }
    // One message collects the parse error or the reports of the tag stores and the comments, and
    // is written once at the end.
    WriteLog(CString(message), false, false);
}

// ---------------------------------------------------------------- accessors

int COfferViewApp::GetDefaultExportType() const
{
    return CExportTargetTable::DefaultExportType(
        m_agent.m_session.GetReservationSystems(), m_agent.m_session.GetBookingSystems());
}

bool COfferViewApp::IsInPaginarList(const CString& code, int port) const
{
    return m_referenceData.m_paginar2Lists.IsAllowed(code, port);
}

bool COfferViewApp::IsInPaginarListNum(const CString& code, const CString& port) const
{
    // The port arrives as text here and is reduced to its leading number before the common check.
    return IsInPaginarList(code, ReadLeadingInt(port.Std()));
}

bool COfferViewApp::ShowOfferInfoBalloon(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
    const wchar_t* travelType, const wchar_t* roomCode, const RECT& screenRect, const wchar_t* roomName,
    DWORD offerFlags)
{
    // The balloon is optional; false tells the caller that nothing was shown.
    if (m_pInfoBalloon == nullptr)
        return false;
    constexpr DWORD kNoTransfer = 0x200;
    // The French market's offers show no travel type.
    const wchar_t* shownTravelType = m_agent.m_session.IsCountry(L"FR") ? nullptr : travelType;
    m_pInfoBalloon->SetOfferInfo(
        (offerFlags & kNoTransfer) != 0, board, extras, serviceCode, roomCode, shownTravelType, roomName);
    // The sum is formed in 64 bits because two large coordinates could overflow a 32-bit LONG.
    // Left 100 and right 301 give 200, as the division drops the half.
    const POINT centre{static_cast<LONG>((std::int64_t{screenRect.left} + screenRect.right) / 2),
        static_cast<LONG>((std::int64_t{screenRect.top} + screenRect.bottom) / 2)};
    m_pInfoBalloon->PopUpKeepVisible(centre, screenRect);
    return true;
}

void COfferViewApp::HideInfoBalloon()
{
    if (m_pInfoBalloon != nullptr)
        m_pInfoBalloon->Hide();
}

void COfferViewApp::ResetInfoBalloon()
{
    if (m_pInfoBalloon != nullptr)
        m_pInfoBalloon->Reset();
}

void COfferViewApp::ConvertPrice(CString& out, const CString& price, bool divide) const
{
    // The factor is the exchange ratio of the session, stored at login; divide selects the
    // direction of the conversion.
    out = ConvertPriceText(price, m_switches.m_dPriceFactor, divide);
}

int COfferViewApp::ConvertPriceValue(int price, bool divide) const
{
    // The leading :: selects the free function. Without it the name would find this two-parameter
    // method, and the call with three arguments would not compile.
    return ::ConvertPriceValue(price, m_switches.m_dPriceFactor, divide);
}

// With code set the result is the three-letter code, otherwise the sign where one is used. PLN and
// CHF serve for both. Every other country, also an empty one before the login, gets the euro.
CString COfferViewApp::GetCurrencyCode(bool code) const
{
    if (m_agent.m_strCountry.CompareNoCase(L"PL") == 0)
        return L"PLN";
    if (m_agent.m_strCountry.CompareNoCase(L"GB") == 0)
        return code ? L"GBP" : L"£";
    if (m_agent.m_strCountry.CompareNoCase(L"CH") == 0)
        return L"CHF";
    return code ? L"EUR" : L"€";
}

void COfferViewApp::GetCurrencyAffixes(CString& prefix, CString& suffix) const
{
    // Only GB puts the currency in front: 100 is shown as "£100" there and as "100,-" everywhere
    // else, including markets that do not use the euro.
    const bool uk = m_agent.m_strCountry.CompareNoCase(L"GB") == 0;
    prefix = uk ? L"£" : L"";
    suffix = uk ? L"" : L",-";
}

// Returns true when the export type may be used as it is, and false when fallback holds the type
// to use instead. An example with type 14: an operator with flag 0x4 gives true, one without it
// gives false and fallback 1.
bool COfferViewApp::GetIrisFallbackExport(int exportType, const CString& tourOperator, int& fallback) const
{
    // This value remains whenever true is returned, so callers should use fallback only after
    // false.
    fallback = 200;
    for (const IrisFallbackRow& row : kIrisFallbacks) {
        if (row.irisType != exportType)
            continue;
        if (m_referenceData.m_irisFlags.GetIrisExportMask(tourOperator.Std()) & row.irisFlag)
            return true;
        fallback = row.plainType;
        return false;
    }
    return true;
}

bool COfferViewApp::GetAirportName(const CString& iataCode, CString& name) const
{
    return m_referenceData.m_airports.GetAirportName(iataCode, name);
}

wchar_t COfferViewApp::FindToepfeValue(int number, int port) const
{
    // Ports 651 and 654 share the ranges of 650 and are mapped before the search, so the table
    // needs no rows for them.
    if (port == 651 || port == 654)
        port = 650;
    // The first range that fits wins, and both bounds belong to it. With bounds 10 and 20, the
    // numbers 10 and 20 match and 21 goes on to the next range.
    for (const KL_Toepfe& range : m_referenceData.m_toepfe) {
        if (range.travelType == port && range.lowerBound <= number && number <= range.upperBound)
            return range.symbol;
    }
    return L'-';
}

COLORREF COfferViewApp::GetVaColor(const CString& tourOperator) const
{
    // The codes are compared exactly, including case, and the first entry wins if a code appears
    // twice. An unknown operator gets NoColor.
    for (const VA_COLORS& entry : m_referenceData.m_vaColors) {
        if (entry.code == tourOperator)
            return entry.color;
    }
    return NoColor;
}

int COfferViewApp::GetGiataImageClipId(const CString& hotelKey) const
{
    // An empty key would make the search text "|;", which names no hotel, so it is refused
    // together with accounts that lack the feature.
    if (hotelKey.IsEmpty() || (m_agent.m_session.GetFeatures2() & Feature1::ImageClips) == 0)
        return 0;
    CString needle;
    // The bar and the semicolon enclose the key, so that hotel 23 is not found inside 123. In
    // "|123;45|" the search text "|123;" matches at 0, the id starts at 5, the next bar is at 7,
    // and the result is 45.
    needle.Format(L"|%s;", hotelKey);
    const int match = m_referenceData.m_strGiataImageClips.Find(needle);
    if (match < 0)
        return 0;
    const int idStart = match + needle.GetLength();
    const int bar = m_referenceData.m_strGiataImageClips.Find(L'|', idStart + 1);
    // An entry counts only with its closing bar, so a last entry that was cut off yields 0 and not
    // part of a number.
    if (bar < 0)
        return 0;
    return ReadLeadingInt(m_referenceData.m_strGiataImageClips.Mid(idStart, bar - idStart).Std());
}

CString COfferViewApp::GetHotelsWithColor(int markIndex) const
{
    CString hotels;
    // Protects the access to m_markColors below; an index outside 0 to 3 gives an empty list.
    if (markIndex < 0 || markIndex > 3)
        return hotels;
    for (const auto& [hotel, color] : m_referenceData.m_hotelColors) {
        // Each hotel is followed by a comma, so hotels 12 and 34 give "12,34," and callers must
        // expect the comma at the end.
        if (color == m_referenceData.m_markColors[markIndex])
            hotels.AppendFormat(L"%d,", static_cast<int>(hotel));
    }
    return hotels;
}

bool COfferViewApp::CopyToClipboard(const CString& text, HWND owner) const
{
    // False means either that there is no shell or that the shell could not set the text.
    return m_pShell != nullptr && m_pShell->SetClipboardText(text, owner);
}

void COfferViewApp::AppendToDataFile(const CString& fileName, const CString& text, bool truncate) const
{
    CString folder;
    if (!CAppPaths::GetDataFolder(folder, true))
        return;
    // Folder and name are joined without a separator, so the folder text has to end with one.
    const std::filesystem::path file = PathOf(folder + fileName);
    // Opened for appending, so existing content stays unless truncate empties the file first. A
    // new file is readable and writable for its owner only, and the descriptor is not passed on to
    // started programs.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0600);
    if (fd < 0)
        return;
    const std::string bytes = WideToUtf8(text.Std());
    // write may take fewer bytes than offered, so the loop continues behind the part already
    // written. An empty text skips the loop but still creates or truncates the file.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before anything was written; the same bytes are offered
        // again. Other errors end the loop, and what was written so far remains.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    ::close(fd);
}

CString COfferViewApp::GetConnectionErrorText(DWORD errorCode) const
{
    // The connection was there: an answer came, too large to be taken, and cannot be read.
    if (ClassifyRequestFailure(REQUESTDONE_WININET_ERROR, errorCode) == ERequestFailure::TooLarge)
        return UnreadableAnswerText();
    CString text;
    // These two codes lead to the text that asks for a check of the clock; all others lead to the
    // general text with the hotline number.
    if (errorCode == 12037 || errorCode == 12057) {
        LoadAppString(text, IDS_CONNECTION_CHECK_CLOCK);
    } else {
        CString format;
        LoadAppString(format, IDS_CONNECTION_FAILED_HOTLINE);
        // A hotline in the profile overrides the one of the deployment. The IsOpen test comes
        // first because a connection can fail before a profile is open, and Instance needs one.
        const CString hotline = CProfile::IsOpen() ? CProfile::Instance().GetString(L"", L"Hotline", m_settings.hotline)
                                                   : m_settings.hotline;
        text.Format(format, hotline);
    }
    UrlUnescapeSpecialChars(text);
    // Doubled ampersands are reduced for display, so "A && B" is shown as "A & B".
    text.Replace(L"&&", L"&");
    return text;
}

void COfferViewApp::ShowConnectionError(DWORD errorCode) const
{
    const CString text = GetConnectionErrorText(errorCode);
    // Without a shell there is no window for the message, so the text goes to the log and is not
    // lost.
    if (m_pShell != nullptr)
        m_pShell->ShowMessage(text, 0);
    else
        WriteLog(text, false, false);
}

bool COfferViewApp::LacksFeatures0x24() const
{
    // True only if both bits are missing; an account with either 0x4 or 0x20 already gives false.
    return (m_agent.m_session.GetFeatures2() & (0x4 | 0x20)) == 0;
}

int COfferViewApp::GetPrimaryScreenWidth() const
{
    // ApplyUserSettings passes this width on when it loads the user defaults, so a shell set after
    // the login no longer affects them.
    return m_pShell != nullptr ? m_pShell->PrimaryScreenWidth() : kScreenWidthWithoutShell;
}
