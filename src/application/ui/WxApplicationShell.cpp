#include "application/ui/WxApplicationShell.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ShellExecute.h"
#include "application/ApplicationStringIds.h"
#include "application/OfferViewApp.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/MessagePayload.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/WxConversions.h"

extern char** environ;

namespace {

constexpr UINT kIconMask = 0xF0;
// To the shell's own target: an xdg-open that ended with an error (payload SEndedLaunch).
constexpr UINT UM_LAUNCHFAILED = WM_USER + 1;
constexpr auto kLaunchPollInterval = std::chrono::milliseconds(100);

// One opener the watcher waits for. Without a failure handler, a failure is the browser
// launch that OpenUrl reports itself.
struct SLaunch
{
    pid_t child = 0;
    CString url;
    IApplicationShell::OpenFailureHandler onFailure;
    bool asProgram = false;
    int output = -1;  // what xdg-open and the browser print (OutputFile); -1 for programs
};

struct SEndedLaunch
{
    SLaunch launch;
    int status = 0;  // as waitpid gives it
};

SDesktopOpenFailure FailureOfEnd(int status, bool asProgram)
{
    if (WIFSIGNALED(status))
        return {SDesktopOpenFailure::EKind::Signalled, WTERMSIG(status), asProgram};
    return {SDesktopOpenFailure::EKind::Exited, WEXITSTATUS(status), asProgram};
}

// A nameless file only this user can read, for what xdg-open and the browser it starts print:
// xdg-open prints the whole address, session id and all, where it cannot open it, and the
// terminal is no place for that. A file, not a pipe: the browser may outlive the program and
// keep printing, and a pipe without its reader would end it. -1 when none can be made (the
// output then goes nowhere).
int OutputFile()
{
    const std::filesystem::path folder = KnownFolders::RuntimeFolder();
    int file = folder.empty() ? -1 : open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file < 0)
        file = open("/dev/null", O_WRONLY | O_CLOEXEC);
    return file;
}

// The output of an ended xdg-open in the log, line by line, secrets masked.
void LogOutput(int output)
{
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    for (ssize_t count; (count = pread(output, buffer, sizeof(buffer), offset)) > 0 && text.size() < 65536;
         offset += count)
        text.append(buffer, static_cast<std::size_t>(count));
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        if (end > begin)
            WriteApplicationLog(L"xdg-open: " + MaskSecretsForLog(CString(Utf8ToWide(text.substr(begin, end - begin)))),
                false, false);
        begin = end + 1;
    }
}

// Starts `argv[0]` (searched in PATH) in `folder` when one is given; the errno on failure.
// With `output` >= 0 the child's standard output and error go there.
int Spawn(std::vector<std::string>& arguments, const CString& folder, pid_t& child, int output = -1)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folderPath = WideToUtf8(folder.Std());
    if (!folder.IsEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folderPath.c_str());
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    }
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// What xdg-open's exit codes say.
const wchar_t* XdgOpenExitMeaning(int code)
{
    switch (code) {
    case 1:
        return L"it refused its command line";
    case 2:
        return L"the page or file does not exist";
    case 3:
        return L"a program it needs is missing";
    case 4:
        return L"the desktop has no program that opens it";
    default:
        return L"unknown";
    }
}

CString DescribeEnd(int status)
{
    CString cause;
    if (WIFSIGNALED(status))
        cause.Format(L"xdg-open was ended by signal %d", WTERMSIG(status));
    else
        cause.Format(L"xdg-open ended with code %d (%s)", WEXITSTATUS(status), XdgOpenExitMeaning(WEXITSTATUS(status)));
    return cause;
}

}  // namespace

// Waits for the xdg-open processes the shell started and posts each one that ended with an
// error to the shell's target. xdg-open may run as long as the browser it starts, so nothing
// on the UI thread waits for it: this thread polls its children without blocking and stops at
// once when the shell goes away, leaving children that still run to the system.
class CWxApplicationShell::CLaunchWatcher
{
public:
    explicit CLaunchWatcher(HWND target)
        : m_target(target)
        , m_thread([this] { Run(); })
    { }

    ~CLaunchWatcher()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
        for (const SLaunch& launch : m_children)
            if (launch.output >= 0)
                close(launch.output);
    }

    CLaunchWatcher(const CLaunchWatcher&) = delete;
    CLaunchWatcher& operator=(const CLaunchWatcher&) = delete;

    void Watch(SLaunch launch)
    {
        {
            std::lock_guard lock(m_mutex);
            m_children.push_back(std::move(launch));
        }
        m_changed.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            ReapEnded();
            if (m_children.empty())
                m_changed.wait(lock, [this] { return m_stopping || !m_children.empty(); });
            else
                m_changed.wait_for(lock, kLaunchPollInterval, [this] { return m_stopping; });
        }
    }

    // Caller holds m_mutex.
    void ReapEnded()
    {
        std::erase_if(m_children, [this](const SLaunch& launch) {
            int status = 0;
            const pid_t ended = waitpid(launch.child, &status, WNOHANG);
            if (ended == 0 || (ended < 0 && errno == EINTR))
                return false;
            // ended < 0 otherwise: the child is no longer ours to wait for; nothing to report.
            // A program that was started has been opened, however it ends later.
            const bool failed = ended == launch.child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            if (launch.output >= 0) {
                LogOutput(launch.output);
                close(launch.output);
            }
            if (failed && !launch.asProgram)
                CMessageRouter::Global().Post(
                    m_target, UM_LAUNCHFAILED, 0, CMessagePayload::Of(SEndedLaunch{launch, status}));
            return true;
        });
    }

    const HWND m_target;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::vector<SLaunch> m_children;
    std::thread m_thread;  // last: starts once the members it uses exist
};

CWxApplicationShell::CWxApplicationShell()
    : m_target([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); })
{ }

CWxApplicationShell::~CWxApplicationShell() = default;

long CWxApplicationShell::IconStyleOf(UINT type)
{
    switch (type & kIconMask) {
    case IconError:
        return wxICON_ERROR;
    case IconQuestion:
        return wxICON_QUESTION;
    case IconWarning:
        return wxICON_WARNING;
    case IconInformation:
        return wxICON_INFORMATION;
    default:
        return 0;
    }
}

void CWxApplicationShell::ShowMessage(const CString& text, UINT type)
{
    const wxString message = ToWx(text);
    const long style = wxOK | IconStyleOf(type);
    if (!wxIsMainThread()) {
        if (wxTheApp != nullptr)
            wxTheApp->CallAfter([message, style] { CMessageBox::Show(message, style); });
        return;
    }
    CMessageBox::Show(message, style);
}

void CWxApplicationShell::ShowStatusText(const CString& text)
{
    if (!wxIsMainThread()) {
        if (wxTheApp != nullptr)
            wxTheApp->CallAfter([this, text] { ShowStatusText(text); });
        return;
    }
    // The program's window first; a hidden frame (a popup kept for later) shows nothing.
    std::vector<wxWindow*> candidates{wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr};
    candidates.insert(candidates.end(), wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : candidates) {
        auto* frame = dynamic_cast<wxFrame*>(window);
        if (frame != nullptr && frame->IsShown() && frame->GetStatusBar() != nullptr) {
            frame->SetStatusText(ToWx(text), 0);
            return;
        }
    }
}

bool CWxApplicationShell::SetClipboardText(const CString& text, HWND /*owner*/)
{
    wxClipboardLocker locker;
    if (!locker)
        return false;
    return wxTheClipboard->SetData(new wxTextDataObject(ToWx(text)));
}

bool CWxApplicationShell::OpenUrl(const CString& url)
{
    // An argument vector for xdg-open: the URL is one argument and never passes a shell.
    std::vector<std::string> arguments = {"xdg-open", WideToUtf8(url.Std())};
    pid_t child = 0;
    const int output = OutputFile();
    const int error = Spawn(arguments, CString(), child, output);
    if (error != 0) {
        if (output >= 0)
            close(output);
        ReportFailedLaunch(url, L"xdg-open could not be started", error);
        return false;
    }
    Watch(child, url, nullptr, false, output);
    return true;
}

void CWxApplicationShell::OpenWithDesktop(const SDesktopOpen& what, OpenFailureHandler onFailure)
{
    const bool asProgram = !what.parameters.IsEmpty();
    auto fail = [&](SDesktopOpenFailure::EKind kind, int value) {
        if (onFailure)
            onFailure(SDesktopOpenFailure{kind, value, asProgram});
    };
    std::error_code folderError;
    if (!what.folder.IsEmpty() && !std::filesystem::is_directory(WideToUtf8(what.folder.Std()), folderError)) {
        fail(SDesktopOpenFailure::EKind::NotStarted, ENOTDIR);
        return;
    }
    std::vector<std::string> arguments;
    if (asProgram) {
        arguments.push_back(WideToUtf8(what.file.Std()));
        for (const std::wstring& parameter : SplitCommandLine(what.parameters))
            arguments.push_back(WideToUtf8(parameter));
    } else {
        arguments = {"xdg-open", WideToUtf8(what.file.Std())};
    }
    pid_t child = 0;
    // A program keeps its own output; xdg-open's goes to the log.
    const int output = asProgram ? -1 : OutputFile();
    if (const int error = Spawn(arguments, what.folder, child, output); error != 0) {
        if (output >= 0)
            close(output);
        fail(SDesktopOpenFailure::EKind::NotStarted, error);
        return;
    }
    Watch(child, what.file, std::move(onFailure), asProgram, output);
}

void CWxApplicationShell::Watch(
    pid_t child, const CString& url, OpenFailureHandler onFailure, bool asProgram, int output)
{
    if (!m_watcher)
        m_watcher = std::make_unique<CLaunchWatcher>(m_target.GetSafeHwnd());
    m_watcher->Watch(SLaunch{child, url, std::move(onFailure), asProgram, output});
}

LRESULT CWxApplicationShell::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    if (message == UM_LAUNCHFAILED) {
        const SEndedLaunch& ended = CMessagePayload::Get<SEndedLaunch>(lParam);
        if (ended.launch.onFailure)
            ended.launch.onFailure(FailureOfEnd(ended.status, ended.launch.asProgram));
        else
            ReportFailedLaunch(ended.launch.url, DescribeEnd(ended.status), std::nullopt);
    }
    return 0;
}

void CWxApplicationShell::ReportFailedLaunch(const CString& url, const CString& cause, std::optional<int> errorNumber)
{
    const CString page = UrlWithoutQuery(url);
    const CString line = L"Browser launch failed: " + cause + L": " + page;
    if (errorNumber)
        COfferViewApp::WriteLogWithError(line, *errorNumber);
    else
        COfferViewApp::WriteLog(line, false, false);
    CString format;
    LoadAppString(format, IDS_BROWSER_LAUNCH_FAILED);
    CString text;
    text.Format(format, page);
    ShowMessage(text, IconError);
}

CString CWxApplicationShell::UrlWithoutQuery(const CString& url)
{
    const std::wstring& text = url.Std();
    return CString(text.substr(0, text.find_first_of(L"?#")));
}

int CWxApplicationShell::PrimaryScreenWidth() const
{
    if (wxDisplay::GetCount() == 0)
        return 0;
    return wxDisplay(0u).GetGeometry().GetWidth();
}
