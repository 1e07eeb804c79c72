/*
 * Carries one start from the arguments to a running program and gives back the exit code, 0 or 1.
 * The installer has to finish before the program is looked up, because it may just have put that
 * file in place or restored it. Its result goes to the log and, for the serious outcomes, to a
 * message box, but does not end the start by itself. The installer's own lines reach the same log
 * through a callback.
 */
#include "starter/StarterApp.h"

#include <spawn.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "common/AppStrings.h"
#include "common/LanguageChoice.h"
#include "common/FileErrors.h"
#include "common/StringIds.h"
#include "application/StartupServices.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "starter/DesktopMessageBox.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kProductName = L"Velmora";
constexpr const char* kOwnScheme = "velmora://";

// The language velmain chose for the agent (kept in the profile), else the desktop's.
AppLanguage AgentLanguage()
{
    // The key stays empty unless a profile exists and holds the value; Choose then gets nothing
    // but the desktop's locale to go by.
    CString key;
    const fs::path profile = CProfile::FileFor(CStartupServices::ChooseCompany().Std());
    std::error_code error;
    if (fs::exists(profile, error)) {
        try {
            key = CProfile(profile).GetString(L"Initialisierung", L"Sprache", L"");
        } catch (const CProfileError&) {
            // An unreadable profile leaves the choice to the desktop's language.
        }
    }
    return CLanguageChoice::Choose(key, CLanguageChoice::UserDefaultLocaleId()).language;
}

// lstat looks at the name itself, so a symbolic link that points nowhere counts as present, and
// any lstat error counts as absent.
bool Exists(const fs::path& path)
{
    struct stat info
    { };
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

CStarterApp::SLocations CStarterApp::DefaultLocations()
{
    SLocations locations;
    std::error_code error;
    // The kernel's link names the running image with its full path, however the starter was
    // called. On an error the path is emptied, which Run treats as an invalid installation.
    locations.starterFile = fs::read_symlink("/proc/self/exe", error);
    if (error)
        locations.starterFile.clear();
    locations.install = CUpdateInstaller::DefaultLocations();
    locations.protocol = CProtocolKey::DefaultLocations(locations.starterFile);
    return locations;
}

CStarterApp::CStarterApp(SLocations locations, SStarterSettings settings)
    : m_locations(std::move(locations))
    , m_settings(std::move(settings))
{
    // Calling an empty std::function throws, so ShowMessage relies on a callback being set here.
    if (!m_settings.showMessage)
        m_settings.showMessage = [](const CString& text) { CDesktopMessageBox::Show(kProductName, text); };
}

int CStarterApp::Run(const std::vector<std::string>& arguments)
{
    CProtocolKey(m_locations.protocol).Register();  // a link that does not work yet is no reason to stop
    // Checked before the log header and the installer, so a start without its paths shows the
    // message box and leaves the update untouched.
    if (m_locations.starterFile.empty() || m_locations.install.programFolder.empty()) {
        ShowMessage(IDS_STARTER_INVALID_PATH, L"Invalid installation path.");
        return 1;
    }
    m_log.WriteHeader(kProductName);

    CUpdateInstaller::Options options;
    // The lambda holds a plain pointer to this object, which is enough because the installer lives
    // only for the next statement.
    options.log = [this](const CString& text, int errorNumber) { m_log.Write(text, errorNumber); };
    ReportInstall(CUpdateInstaller(m_locations.install, options).Run());

    // After a failed update the old program is usually still there and is started; only its
    // absence stops the start here.
    if (!Exists(Program())) {
        ShowMessage(IDS_STARTER_PROGRAM_MISSING, L"velmain ist nicht mehr vorhanden!!!!");
        m_log.Write(L"velmain ist nicht mehr vorhanden!!!!");
        return 1;
    }
    m_log.Write(L"Application wird gestartet...");
    std::vector<std::string> rewritten;
    for (const std::string& argument : arguments)
        rewritten.push_back(RewriteProtocolPrefix(argument));
    int errorNumber = 0;
    if (!StartProgram(rewritten, errorNumber)) {
        m_log.Write(L"velmain kann nicht gestartet werden", errorNumber);
        return 1;
    }
    return 0;
}

void CStarterApp::ReportInstall(const CUpdateInstaller::SResult& result)
{
    using EOutcome = CUpdateInstaller::EOutcome;
    // There is no default case, so a compiler that checks enum switches can point out an outcome
    // added later.
    switch (result.outcome) {
    case EOutcome::Refused:
    case EOutcome::Failed:
        m_log.Write(CString(L"Application konnte nicht ausgetauscht werden. Fehler: ") +
                GetFileExceptionText(GetFileExceptionCause(result.errorNumber)),
            result.errorNumber);
        ShowMessage(IDS_STARTER_UPDATE_FAILED, L"Application konnte nicht ausgetauscht werden.");
        break;
    case EOutcome::NotReplaced:
        m_log.Write(L"Die alte Application konnte nicht ersetzt werden", result.errorNumber);
        ShowMessage(IDS_STARTER_PROGRAM_NOT_REPLACED, L"Die alte Application konnte nicht ersetzt werden");
        break;
    case EOutcome::NoUpdate:
    case EOutcome::Installed:
    case EOutcome::ProgramRunning:
    case EOutcome::NotWritable:
        // Logged by the installer; velmain starts as it is.
        break;
    }
}

bool CStarterApp::StartProgram(const std::vector<std::string>& arguments, int& errorNumber) const
{
    std::string program = Program().string();
    // argv holds bare pointers into program and texts, so both must stay alive and unchanged until
    // posix_spawn returns. The copy is needed because argv wants writable characters and the
    // arguments come in as const.
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // The change of folder takes place in the child only; the starter's own current folder stays
    // as it is.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addchdir_np(&actions, m_locations.install.programFolder.c_str());
    pid_t child = 0;
    // posix_spawn returns the error number instead of setting errno. The child is not waited for,
    // so its later exit code is not seen here.
    errorNumber = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return errorNumber == 0;
}

void CStarterApp::ShowMessage(UINT stringId, const CString& fallback)
{
    SetAppLanguage(AgentLanguage());
    CString format;
    CString text = fallback;
    // The loaded text takes the hotline as its first and the download page as its second argument.
    // When loading fails, the fallback is shown without either.
    if (LoadAppString(format, stringId))
        text.Format(format, m_settings.hotline, m_settings.downloadPage);
    m_settings.showMessage(text);
}

fs::path CStarterApp::Program() const
{
    return m_locations.install.programFolder / CUpdateInstaller::ProgramName;
}

std::string CStarterApp::RewriteProtocolPrefix(std::string commandLine)
{
    static constexpr std::array<const char*, 4> kStarterSchemes = {
        "KLVelmo://", "klvelmo://", "klVelmo://", "KLVELMO://"};
    const std::string replacement = kOwnScheme;
    for (const std::string prefix : kStarterSchemes) {
        for (std::size_t at = commandLine.find(prefix); at != std::string::npos;
             at = commandLine.find(prefix, at + replacement.size()))
            commandLine.replace(at, prefix.size(), replacement);
    }
    return commandLine;
}

int CStarterApp::GetFileExceptionCause(int errorNumber)
{
    return FileExceptionCauseOf(errorNumber);
}

const wchar_t* CStarterApp::GetFileExceptionText(int cause)
{
    return FileExceptionCauseText(cause);
}
