#include "application/ui/VelmainApp.h"

#include <cxxabi.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "common/AppStrings.h"
#include "common/CacheFileFaults.h"
#include "common/ApplicationLog.h"
#include "common/CrashReportArchive.h"
#include "common/CrashReporter.h"
#include "common/DeploymentSettingsFile.h"
#include "common/IniReaders.h"
#include "application/OfferViewApp.h"
#include "common/ProtocolUrl.h"
#include "common/RequestService.h"
#include "common/SingleInstance.h"
#include "common/StartSwitches.h"
#include "application/ApplicationStringIds.h"
#include "common/SwitchBits.h"
#include "net/HotlineText.h"
#include "net/InternetSessionManager.h"
#include "net/LoginProfile.h"
#include "net/PushOptionsToSession.h"
#include "net/SslConnection.h"
#include "net/UpdateDownload.h"
#include "net/UrlDirectory.h"
#include "net/UrlProtocolRegistration.h"
#include "net/ui/AutoLogin.h"
#include "net/ui/LoginDlg.h"
#include "net/ui/WxProxyCredentialPrompt.h"
#include "offers/BookingOfferData.h"
#include "offers/SCOfferBackuper.h"
#include "offers/ui/OfferDialogs.h"
#include "platform/CodePage.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "platform/ProtectedStore.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WebDataPrivacy.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/ModalDialogWatch.h"
#include "platform/wx/ToolkitLanguage.h"
#include "platform/wx/ToolkitLog.h"
#include "platform/wx/WxMessagePump.h"
#include "search/RegionTable.h"
#include "search/ui/DreamReader.h"
#include "export/ui/MietwagenDlg.h"
#include "application/SearchContext.h"
#include "search/ui/TagCheckList.h"
#include "tags/ui/TagList.h"
#include "application/ui/FrameHandOvers.h"
#include "application/ui/MainFrame.h"
#include "application/ui/ToolkitVersions.h"
#include "application/ui/WebsiteDataCleaner.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/OfferInfoBalloon.h"
#include "shell/ui/WebSplashWnd.h"
#include "grids/ui/GridView.h"
#include "tags/HotelcommentsManager.h"
#include "tags/ui/HotelCommentsOpener.h"

namespace {

constexpr const wchar_t* kInitSection = L"Initialisierung";
constexpr const wchar_t* kDefaultWindowPos = L"0 0 0 0 3";
constexpr int kMaximisedShowState = 3;
// Every start begins with this travel-type choice of the search bar.
constexpr int kStartTravelTypeChoice = 4;

void Log(const CString& text)
{
    COfferViewApp::WriteLog(text, false, false);
}

CProfile* OpenProfile()
{
    return CProfile::IsOpen() ? &CProfile::Instance() : nullptr;
}

CString ProfileString(const wchar_t* section, const wchar_t* name, const wchar_t* defaultValue)
{
    const CProfile* profile = OpenProfile();
    return profile != nullptr ? profile->GetString(section, name, defaultValue) : CString(defaultValue);
}

CString TypeNameOf(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return CString(Utf8ToWide(status == 0 && name ? name.get() : type.name()));
}

// The exception being handled, for the log.
CString DescribeCurrentException()
{
    try {
        if (const std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::exception& error) {
        return TypeNameOf(typeid(error)) + L": " + CString(Utf8ToWide(error.what()));
    } catch (...) {
        return L"an exception of unknown type";
    }
    return L"no exception";
}

UINT CacheFaultTextId(CCacheFileFaults::ECause cause)
{
    switch (cause) {
    case CCacheFileFaults::ECause::DiskFull:
        return IDS_CACHE_DISK_FULL;
    case CCacheFileFaults::ECause::NoAccess:
        return IDS_CACHE_NO_ACCESS;
    case CCacheFileFaults::ECause::Other:
        break;
    }
    return IDS_CACHE_NOT_WRITTEN;
}

}  // namespace

CVelmainApp::CVelmainApp()
    : m_app(std::make_unique<COfferViewApp>())
    , m_deskWatcher(std::make_unique<CDeskFolderWatcher>(CDeskFolderWatcher::DefaultFolder()))
{
    m_app->SetShell(&m_shell);
    m_deskWatcher->SetMessageShell(&m_shell);
    m_app->SetDeskFolderWatcher(m_deskWatcher.get());
    m_gridTags = std::make_unique<CHotelGridTagStores>(m_app->TagStores());
    m_gridTags->SetHotelComments(&m_app->HotelComments());
    SetHotelGridTags(m_gridTags.get());
    SetTagCheckListMaker(korvell::basetags::CTagList::MakerFor(m_app->TagStores()));
    CGridView::SetHotelCommentsOpener([this](const CString& hotelName, int iff, wxWindow* parent) {
        if (iff > 0)
            OpenHotelComments(m_app->HotelComments(), hotelName, static_cast<std::uint32_t>(iff), parent);
    });
    TellCacheFileFaults();
    CSCOfferBackuper::SetMessageShell(&m_shell);
    // A booking page's session JSON the parser refused is shown only to whoever debugs.
    CBookingOfferData::SetParseErrorHandler([this](const CString& message) {
        if ((m_app->Switches().m_dwSwitches & Switch0::DebugMode) != 0)
            m_shell.ShowMessage(message, 0x30);
    });
    static COfferDialogs offerDialogs(m_app->OffersContext());
    static CMietwagenDlg::CBarOpener carRental(m_app->ExportContext());
    m_app->SearchContext().SetOfferDialogs(&offerDialogs);
    m_app->SearchContext().SetCarRental(&carRental);
}

CVelmainApp::~CVelmainApp()
{
    CProfile::SetWriteFailureHandler(nullptr);
    // Only here: wx deletes the windows still open after OnExit, and they may reach the
    // application object until they are gone.
    m_handOverTarget.reset();
    m_messagePump.reset();
    m_singleInstance.reset();
    m_app->SetDeskFolderWatcher(nullptr);
    m_deskWatcher.reset();
    m_app.reset();
}

// ---------------------------------------------------------------- start-up

bool CVelmainApp::Initialize(int& argc, wxChar** argv)
{
    // Before GTK starts its threads.
    CToolkitLanguage::LeaveLanguageToMessageLocale();
    m_webCompositing = CWebKitCompositing::ApplyToThisProcess();
    // Before wx can report anything: none of its reports becomes a box of its own.
    CToolkitLog::InstallForProcess();
    return wxApp::Initialize(argc, argv);
}

bool CVelmainApp::OnInit()
{
    m_messagePump = std::make_unique<CWxMessagePump>();
    m_modalDialogs = std::make_unique<CModalDialogWatch>();
    KeepWebDataPrivate();
    if (InitInstance())
        return true;
    // A start that handed its URL over or brought the running instance to the front has done
    // its job: it ends through the loop, with exit code 0, instead of as a failed start.
    CallAfter([this] { ExitMainLoop(); });
    return true;
}

bool CVelmainApp::InitInstance()
{
    InstallCrashReporter();
    LogMonitors();
    Log(CString(Utf8ToWide(m_webCompositing.Describe())));
    EnsureUrlProtocolRegistered();
    WatchProfileWrites();
    m_app->OpenCompanyProfile();
    m_app->MutableSwitches().m_bOrvadoMode = m_app->IsOrvadoMode(true) ? 1 : 0;
    SetOrvadoEdition(m_app->Switches().m_bOrvadoMode != 0);
    if (CProfile* profile = OpenProfile())
        profile->WriteInt(L"UI", L"RA", kStartTravelTypeChoice);
    // Without the agent's own choice the desktop's language decides (SetLanguage).
    m_app->MutableProgram().m_strLanguage = ProfileString(kInitSection, L"Sprache", L"");
    m_app->SetLanguage(m_app->Program().m_strLanguage);
    FollowLanguageAndEdition();
    ReadStartSwitches();
    m_app->ApplyStartupLocale();
    if (m_app->Program().m_strVersion.IsEmpty())
        m_app->MutableProgram().m_strVersion = COfferViewApp::ProgramVersion;
    CApplicationLog::Instance().SetVersion(m_app->Program().m_strVersion);
    if (!DecideStart())
        return false;
    OfferCrashReports();
    m_app->ReadDeploymentSettingsFile(CDeploymentSettingsFile::DefaultPath());
    WireServices();
    m_app->SetUpConnection();
    CStartSwitches::DetectUrlOverrideFile(m_app->MutableSwitches().m_dwSwitches);
    SetMonitorLayout(&m_monitorLayout);
    // The login dialog comes first; the main window and the slow parts of the start (the
    // toolkit's system report runs programs; the browser-data cleaner starts the engine) follow
    // while the agent types. A URL of the command line is handed to the main window before any
    // login, so then everything is done now.
    m_startDue = true;
    PublishHandOverTarget();
    if (!m_app->Program().m_strPendingUrl.IsEmpty())
        CompleteStart(true);
    COfferViewApp::WriteLog(CString(), true);
    m_app->WriteAmadeusControlFile();
    m_app->DetectExportClients();
    m_app->LogActiveIniFiles();
    LogStartState();
    // Before the login, which the idle pass opens: the agent learns first that the settings
    // are new or will not be kept.
    TellAboutProfileOpening();
    Bind(wxEVT_IDLE, &CVelmainApp::OnIdle, this);
    return true;
}

void CVelmainApp::FollowLanguageAndEdition()
{
    ApplyLanguageAndEdition();
    m_languageNotice = m_app->Notices().Subscribe(EAppNotice::LanguageChanged, [this] { ApplyLanguageAndEdition(); });
    // A login of a market outside Germany, Austria and Switzerland makes the program Orvado.
    m_agentNotice = m_app->Notices().Subscribe(EAppNotice::AgentChanged, [this] { ApplyLanguageAndEdition(); });
}

void CVelmainApp::ApplyLanguageAndEdition()
{
    CToolkitLanguage::Apply(GetAppLanguage());
    // Boxes that take their caption from wx get the name the string tables give.
    SetAppDisplayName(ToWx(ApplicationNameText()));
}

void CVelmainApp::InstallCrashReporter()
{
    CCrashReporter& reporter = CCrashReporter::GetInstance();
    if (!reporter.Install(CCrashReporter::UserReportFolder(), COfferViewApp::ProgramVersion))
        Log(L"Crashreport: Der Ordner 'crashreports' kann nicht vorbereitet werden; es gibt keine Crashreports.");
    reporter.ApplyVrIniSettings();
}

void CVelmainApp::OfferCrashReports()
{
    const CCrashReporter& reporter = CCrashReporter::GetInstance();
    if (!reporter.IsInstalled())
        return;
    const CCrashReportArchive archive(reporter.ReportFolder(), reporter.GetAppName());
    const auto ask = [](const std::filesystem::path&) {
        CString question;
        LoadAppString(question, IDS_CRASH_REPORT_QUESTION);
        return CMessageBox::Show(ToWx(question), wxYES_NO | wxNO_DEFAULT | wxICON_ERROR) == wxYES;
    };
    const auto tell = [this](const std::filesystem::path& report, const CCrashReportArchive::SSettled& settled) {
        const CString name(Utf8ToWide(report.filename().string()));
        switch (settled.outcome) {
        case CCrashReportArchive::EOutcome::Declined:
            Log(L"Crashreport verworfen: " + name);
            break;
        case CCrashReportArchive::EOutcome::Written:
            Log(L"Crashreport geschrieben: " + CString(Utf8ToWide(settled.written.string())));
            m_shell.ShowMessage(LoadAppText(IDS_CRASH_REPORT_WRITTEN), CWxApplicationShell::IconInformation);
            break;
        case CCrashReportArchive::EOutcome::Failed:
            Log(L"Crashreport konnte nicht geschrieben werden: " + name + L" (" + CString(Utf8ToWide(settled.failure)) +
                L")");
            m_shell.ShowMessage(LoadAppText(IDS_CRASH_REPORT_FAILED), CWxApplicationShell::IconWarning);
            break;
        }
    };
    archive.SettlePending(ask, reporter.MaxFolderSizeBytes(), tell);
}

void CVelmainApp::StartBrowserDataCleaner()
{
    m_dataCleaner = std::make_unique<CWebsiteDataCleaner>();
    m_app->SetBrowserDataCleaner(m_dataCleaner.get());
    m_app->StartCacheCleaner();
}

void CVelmainApp::WatchProfileWrites()
{
    // Writes come from any thread and from inside other work; the message waits for the loop.
    CProfile::SetWriteFailureHandler([this](const SProfileWriteFailure& failure) {
        Log(failure.Describe());
        if (failure.first)
            CallAfter([this] { ShowWarning(IDS_PROFILE_WRITE_FAILED); });
    });
}

void CVelmainApp::TellAboutProfileOpening()
{
    if (!CProfile::IsOpen())
        return;
    const SProfileOpening& opening = CProfile::Instance().Opening();
    switch (opening.outcome) {
    case SProfileOpening::EOutcome::Opened:
        break;
    case SProfileOpening::EOutcome::Replaced: {
        CString format;
        LoadAppString(format, IDS_PROFILE_REPLACED);
        CString text;
        text.Format(format, CString(Utf8ToWide(opening.keptAs.string())));
        m_shell.ShowMessage(text, CWxApplicationShell::IconWarning);
        break;
    }
    case SProfileOpening::EOutcome::InMemory:
        ShowWarning(IDS_PROFILE_IN_MEMORY);
        break;
    }
}

void CVelmainApp::TellCacheFileFaults()
{
    // The caches fail file after file on a full disk or in a data folder that may not be
    // written, also on the periodic update's worker: each file goes to the log at its writer,
    // the agent hears of each cause once, in the words of the string tables, on the UI thread.
    CCacheFileFaults::Process().SetNotice(
        [this](CCacheFileFaults::ECause cause) { CallAfter([this, cause] { ShowWarning(CacheFaultTextId(cause)); }); });
}

void CVelmainApp::ShowWarning(UINT stringId)
{
    CString text;
    LoadAppString(text, stringId);
    m_shell.ShowMessage(text, CWxApplicationShell::IconWarning);
}

void CVelmainApp::LogMonitors() const
{
    const unsigned count = wxDisplay::GetCount();
    wxRect virtualScreen;
    for (unsigned i = 0; i < count; ++i)
        virtualScreen.Union(wxDisplay(i).GetGeometry());
    CString text;
    text.Format(L"Monitor-Count: %d\nVirtual-Screen-Rect: (%d, %d, %d, %d)\n", static_cast<int>(count),
        virtualScreen.GetX(), virtualScreen.GetY(), virtualScreen.GetWidth(), virtualScreen.GetHeight());
    for (unsigned i = 0; i < count; ++i) {
        const wxDisplay display(i);
        const wxRect rect = display.GetGeometry();
        CString line;
        line.Format(L"Monitor %d (%s)%s, Rect (%d, %d, %d, %d)\n", static_cast<int>(i), FromWx(display.GetName()),
            display.IsPrimary() ? L" primary" : L"", rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1,
            rect.GetBottom() + 1);
        text += line;
    }
    Log(text);
}

void CVelmainApp::ReadStartSwitches()
{
    StartSwitchState state{
        m_app->Switches().m_dwSwitches, m_app->Switches().m_dwSwitches2, m_app->Program().m_strVersion};
    CStartSwitches::ReadStartSwitches(state);
    m_app->MutableSwitches().m_dwSwitches = state.switches;
    m_app->MutableSwitches().m_dwSwitches2 = state.switches2;
    m_app->MutableProgram().m_strVersion = state.version;
    if (CStartSwitches::HasSearchEngineConflict(state.switches2))
        m_shell.ShowMessage(CStartSwitches::SearchEngineConflictText(), CWxApplicationShell::IconInformation);
    const CProfile* profile = OpenProfile();
    if (profile != nullptr && profile->GetInt(L"UI", L"EXOFFERS", 0) != 0)
        m_app->MutableSwitches().m_dwSwitches |= Switch0::ExOffers;
}

CString CVelmainApp::CommandLineOf(const wxArrayString& arguments)
{
    CString commandLine;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1)
            commandLine += L" ";
        commandLine += FromWx(arguments[i]);
    }
    return commandLine;
}

bool CVelmainApp::DecideStart()
{
    m_singleInstance = std::make_unique<CSingleInstance>();
    const SStartDecision decision = m_singleInstance->DecideStart(CommandLineOf(argv.GetArguments()));
    if (!decision.proceed)
        return false;
    if (decision.development)
        m_app->MutableSwitches().m_dwSwitches |= CSingleInstance::DevelopmentSwitch;
    m_app->MutableProgram().m_strPendingUrl = decision.pendingUrl;
    CUrlDirectory::Instance(!decision.development);
    return true;
}

void CVelmainApp::WireServices()
{
    SetBuiltInCredential(m_app->GetDeploymentSettings().basicCredential);
    CHotlineText::SetDefault(m_app->GetDeploymentSettings().hotline);
    CWxProxyCredentialPrompt::Instance().Install();
    SetArrowCursorHook([] { wxSetCursor(wxNullCursor); });
    COfferViewApp* app = m_app.get();
    CPushOptionsToSession::SetSessionSource([app] {
        return CPushOptionsToSession::SSession{app->Agent().m_strCountry, app->Program().m_strLanguage,
            app->Agent().SessionId(), app->Program().m_strVersion};
    });
}

bool CVelmainApp::IsMaximisedPlacement(const CString& windowPos)
{
    // Read like "%d %d %d %d %d": the numbers up to the first text that is none count, and a
    // text without any number keeps the default show state.
    std::wistringstream in(windowPos.Std());
    int last = kMaximisedShowState;
    int number = 0;
    for (int read = 0; read < 5 && (in >> number); ++read)
        last = number;
    return last == kMaximisedShowState;
}

void CVelmainApp::CompleteStart(bool showMainWindow)
{
    if (!m_startDue)
        return;
    m_startDue = false;
    CreateMainWindow(showMainWindow);
    StartBrowserDataCleaner();
    m_app->SetToolkitLibraries(CToolkitVersions::Libraries());
    m_app->LogSystemInfo();
}

void CVelmainApp::PublishHandOverTarget()
{
    // Later starts hand their URLs over from the moment the login dialog may show, before the
    // main window exists: a target of the application takes them and passes each on to the
    // main window, which a hand-over builds at once if it is still to come.
    m_handOverTarget = std::make_unique<CMessageTarget>([this](UINT message, WPARAM wParam, LPARAM lParam) {
        CompleteStart(false);
        return HandOverToFrame(message, wParam, lParam);
    });
    m_singleInstance->PublishMainWindow(m_handOverTarget->GetSafeHwnd(), [this] {
        if (m_frame == nullptr || !m_frame->IsShown())
            return;
        if (m_frame->IsIconized())
            m_frame->Iconize(false);
        m_frame->Raise();
    });
}

void CVelmainApp::CreateMainWindow(bool show)
{
    CreateMainFrame(show);
    m_infoBalloon = std::make_unique<korvell::balloons::COfferInfoBalloon>();
    m_app->SetInfoBalloon(m_infoBalloon.get());
    // Made hidden; it shows itself under a field without taking the focus.
    CDreamReader::CreateInstance(m_app->SearchContext());
}

void CVelmainApp::CreateMainFrame(bool show)
{
    m_frame = new CMainFrame();
    SetTopWindow(m_frame);
    m_app->SetMainWindow(m_frame);
    m_frame->SetOnWindowDestroyed([this] { OnMainFrameDestroyed(); });
    m_frame->HandOvers().SetCancelledLoginEnd([this] { m_endAfterCancelledLogin = true; });
    CKLHtmlView::SetProtocolUrlHandler(CFrameHandOvers::PageUrlHandOver(m_frame->GetSafeHwnd()));
    if (show)
        ShowMainFrame();
    CMainFrame* frame = m_frame;
    g_sslConnection.m_hOwnerWindow = frame->GetSafeHwnd();
    m_deskWatcher->SetTarget(frame->GetSafeHwnd());
    m_frame->ShowLanguage(m_app->Program().m_strLanguage);
    if (show)
        m_frame->SetFocus();
}

void CVelmainApp::ShowMainFrame()
{
    if (m_frame == nullptr || m_frame->IsShown())
        return;
    if (IsMaximisedPlacement(ProfileString(L"DESIGN", L"WINDOWPOS", kDefaultWindowPos)))
        m_frame->Maximize();
    m_frame->Show();
    m_frame->SetFocus();
}

void CVelmainApp::LogStartState() const
{
    if (HasActiveIniFiles())
        Log(BuildActiveIniReport(L"\n"));
}

// ---------------------------------------------------------------- idle pass

void CVelmainApp::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!IdlePassMayAct())
        return;
    CString& pendingUrl = m_app->MutableProgram().m_strPendingUrl;
    if (CProtocolUrl::IsWebStart(pendingUrl))
        HandOver(WM_VRWEBSTART);
    // A hand-over's login that was cancelled ends the program here, where no handler of the
    // main window is on the stack any more; unless somebody logged in since.
    if (m_endAfterCancelledLogin) {
        if (m_app->Agent().m_session.GetKid() == 0) {
            EndAfterCancelledLogin();
            return;
        }
        m_endAfterCancelledLogin = false;
    }
    if (m_app->Agent().m_session.GetKid() != 0)
        return;
    // A URL that carries its own login is handed over first; if its handler does not log the
    // agent in, the next idle pass opens the login as usual.
    if (!CProtocolUrl::CarriesLogin(pendingUrl) && !RunLogin()) {
        EndAfterCancelledLogin();
        return;
    }
    if (!pendingUrl.IsEmpty())
        HandOver(CProtocolUrl::IdlePassMessage(pendingUrl));
    // Nobody may be logged in yet (the URL's own login can fail): the next pass decides, even
    // when no further event arrives to bring one.
    if (m_app->Agent().m_session.GetKid() == 0)
        event.RequestMore();
}

bool CVelmainApp::IdlePassMayAct() const
{
    // Without a main window and none to come, the program is ending.
    if (m_frame == nullptr && !m_startDue)
        return false;
    // A login dialog, a question or a hand-over's login runs a loop inside the handler that
    // opened it: a second login opened from here would stack on the first, and the end of the
    // main window would take it from under that handler.
    return m_modalDialogs->OpenDialogs() == 0 && m_handOversRunning == 0;
}

void CVelmainApp::HandOver(UINT message)
{
    // Handed over once: the URL leaves the pending slot before its handler runs, so neither a
    // handler that opens a dialog nor a login that fails brings it round again.
    CString url = m_app->Program().m_strPendingUrl;
    m_app->MutableProgram().m_strPendingUrl.Empty();
    HandOverToFrame(message, HANDOVER_FROM_IDLE_PASS, reinterpret_cast<LPARAM>(&url));
}

LRESULT CVelmainApp::HandOverToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_frame == nullptr)
        return 0;
    struct SRunning
    {
        int& count;
        explicit SRunning(int& running)
            : count(++running)
        { }
        ~SRunning() { --count; }
    } running(m_handOversRunning);
    return SendMessage(m_frame->GetSafeHwnd(), message, wParam, lParam);
}

bool CVelmainApp::RunLogin()
{
    if (m_startDue) {
        // Built from the dialog's own loop once it is on screen. The login's answers queue
        // behind this call, so the main window is there before the login hands it the agent.
        CallAfter([this] { CompleteStart(false); });
    }
    int result = wxID_CANCEL;
    const CLoginProfile profile(m_app->IsOrvadoMode(true));
    if (profile.UseAutomaticLogin(m_app->Switches().m_bInteractiveLogin != 0)) {
        m_app->MutableSwitches().m_bInteractiveLogin = 1;
        CAutoLogin dialog(m_frame, m_app->NetContext());
        result = dialog.DoModal();
    } else {
        CLoginDlg dialog(m_frame, m_app->NetContext());
        result = dialog.DoModal();
    }
    CompleteStart(false);  // for a dialog that ended before its loop ran
    if (result != wxID_OK)
        return false;
    ShowMainFrame();
    ShowWebSplash();
    return true;
}

void CVelmainApp::EndAfterCancelledLogin()
{
    m_endAfterCancelledLogin = false;
    // The session may already hold the agent when the last step was cancelled.
    m_app->MutableAgent().m_session.Reset();
    if (m_frame == nullptr)
        return;
    // The window goes at the next idle time; no pass in between may open another login on it.
    CMainFrame* frame = m_frame;
    m_frame = nullptr;
    frame->Destroy();
}

void CVelmainApp::ShowWebSplash()
{
    if (m_app->Program().m_strWebSplashUrl.empty() || m_frame == nullptr)
        return;
    CWebSplashWnd::Open(m_frame, CString(m_app->Program().m_strWebSplashUrl));
}

void CVelmainApp::OnMainFrameDestroyed()
{
    m_frame = nullptr;
    CKLHtmlView::SetProtocolUrlHandler(nullptr);
    m_app->SetMainWindow(nullptr);
    // A hidden balloon window would keep the loop running after the main frame.
    m_app->SetInfoBalloon(nullptr);
    m_infoBalloon.reset();
    CDreamReader::DestroyInstance();
    m_app->SetBrowserDataCleaner(nullptr);
    m_dataCleaner.reset();
    g_sslConnection.m_hOwnerWindow = nullptr;
    if (m_singleInstance)
        m_singleInstance->WithdrawMainWindow();
}

// ---------------------------------------------------------------- key filter

int CVelmainApp::FilterEvent(wxEvent& event)
{
    // Escape cancels the running server request, whichever window has the focus, unless it only
    // closes the name suggestions.
    if (event.GetEventType() == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE &&
        !CDreamReader::TakesEscape())
        RequestThreadData(nullptr, false, false);
    if (event.GetEventType() == wxEVT_KEY_UP &&
        CDreamReader::OnApplicationKeyUp(static_cast<wxKeyEvent&>(event).GetKeyCode()))
        return Event_Processed;
    return Event_Skip;
}

// ---------------------------------------------------------------- the guard at the loop

bool CVelmainApp::OnExceptionInMainLoop()
{
    // Window events: wx calls this while the exception is being handled; true goes on.
    ReportUnexpectedException();
    return true;
}

void CVelmainApp::ProcessPendingEvents()
{
    // Posted calls and queued events, which wx runs without a guard of its own. The event that
    // threw has left the queue, so each turn gets further; the rest run at once.
    for (;;) {
        try {
            wxApp::ProcessPendingEvents();
            return;
        } catch (...) {
            ReportUnexpectedException();
        }
    }
}

bool CVelmainApp::ProcessIdle()
{
    try {
        return wxApp::ProcessIdle();
    } catch (...) {
        ReportUnexpectedException();
        // No further idle pass asked for here: an idle handler that always throws would keep
        // the loop busy.
        return false;
    }
}

void CVelmainApp::OnUnhandledException()
{
    Log(L"Unbehandelte Ausnahme, Programmende: " + DescribeCurrentException());
    wxApp::OnUnhandledException();
}

void CVelmainApp::ReportUnexpectedException()
{
    Log(L"Unerwarteter Fehler in einer Ereignisbehandlung: " + DescribeCurrentException());
    if (m_unexpectedErrorShown)
        return;
    m_unexpectedErrorShown = true;
    // Shown from the loop, not from inside the failed handler's caller.
    CallAfter([this] {
        CString text;
        LoadAppString(text, IDS_UNEXPECTED_ERROR);
        m_shell.ShowMessage(text, CWxApplicationShell::IconError);
        m_unexpectedErrorShown = false;
    });
}

// ---------------------------------------------------------------- shut-down

int CVelmainApp::OnExit()
{
    CWxProxyCredentialPrompt::Instance().Close();
    StopUpdateDownload();
    // No request worker may outlive the objects it reports to, which static destruction ends.
    ShutdownRequestService();
    CInternetSessionManager::Shutdown(std::chrono::seconds(2));
    FreeRegionTable();
    if (m_singleInstance)
        m_singleInstance->WithdrawMainWindow();
    m_handOverTarget.reset();
    m_app->SetInfoBalloon(nullptr);
    m_infoBalloon.reset();
    CDreamReader::DestroyInstance();
    m_app->SetBrowserDataCleaner(nullptr);
    m_dataCleaner.reset();
    SetMonitorLayout(nullptr);
    m_messagePump.reset();
    const int result = wxApp::OnExit();
    CSCOfferBackuper::SetMessageShell(nullptr);
    CBookingOfferData::SetParseErrorHandler(nullptr);
    CCacheFileFaults::Process().SetNotice(nullptr);
    CGridView::SetHotelCommentsOpener(nullptr);
    SetHotelGridTags(nullptr);
    SetTagCheckListMaker({});
    m_app->SetShell(nullptr);
    CProtectedStore::Disconnect();
    return result;
}
