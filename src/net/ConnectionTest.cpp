/*
 * Runs the connection tests that the ini file switches on and writes their results to the
 * application log. One test downloads two small images from the server, checks that they are GIF
 * files and stores them; the other checks that the server answers. For that it runs the ping
 * program in a child process, or opens a TCP connection when no such program is found. The host
 * name is validated before either is tried. Failures of the tests end up in the log and do not
 * change the result of TestConnection.
 */
#include "net/ConnectionTest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <vector>

#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "common/AtomicFile.h"
#include "common/IniReaders.h"
#include "common/TextHelpers.h"
#include "net/CurlTransfer.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kTestFolder = "downloadtest";
// Both images are stored under this one name, so the second successful download replaces the
// first.
constexpr const char* kTestFile = "secure_frei.gif";
constexpr std::size_t kMaxLoggedPingLines = 20;

void Log(const CString& text)
{
    WriteApplicationLog(text, false, false);
}

CString Narrow(const std::string& text)
{
    return CString(Utf8ToWide(text));
}

// The current local hour, "%Y%m%d%H": makes each test address new to every cache on the way.
CString HourStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Room for the ten digits of year, month, day and hour and the terminator.
    char text[16];
    std::strftime(text, sizeof(text), "%Y%m%d%H", &local);
    return Narrow(text);
}

// Lets the ini lines be compared without regard to spacing: "VR_PingTest = 1" becomes
// "VR_PingTest=1".
CString WithoutBlanks(CString line)
{
    line.Remove(L' ');
    line.Remove(L'\t');
    return line;
}

bool IsHostLabel(std::wstring_view label)
{
    // The length limit of 63 and the ban on outer hyphens are the DNS rules for a label. The
    // latter also keeps a host such as "-c" from reaching ping as an option.
    if (label.empty() || label.size() > 63 || label.front() == L'-' || label.back() == L'-')
        return false;
    for (wchar_t ch : label) {
        const bool letterOrDigit =
            (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9');
        if (!letterOrDigit && ch != L'-')
            return false;
    }
    return true;
}

std::optional<std::string> FindProgram(const std::string& name)
{
    // A name with a slash is taken as a path and not searched for.
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? std::optional<std::string>(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // The last folder has no colon behind it, so npos is cut to the length. "/usr/bin:/bin"
        // gives 0 to 8, then 9 to 13, and the next start of 14 ends the loop.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll would take a negative time as waiting without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

CConnectionTest::CConnectionTest(const CUrlDirectory& directory)
    : CConnectionTest(directory, SSettings())
{ }

CConnectionTest::CConnectionTest(const CUrlDirectory& directory, SSettings settings)
    : m_directory(directory)
    , m_settings(std::move(settings))
{ }

bool CConnectionTest::TestConnection()
{
    const wchar_t* path = CAppPaths::GetInstance().GetVRIniPath();
    std::vector<CString> lines;
    // False means that the ini file could not be found or read; a test that fails still leaves the
    // result true.
    if (path == nullptr || !ReadTextFileLines(path, lines))
        return false;
    for (const CString& rawLine : lines) {
        CString line = WithoutBlanks(rawLine);
        // Blanks are gone by now, so an indented comment line is recognised too.
        if (line.Left(1) == L"#")
            continue;
        line.MakeLower();
        // The first such line ends the reading after the downloads: a ping line above it has
        // already run, one below it does not.
        if (line.Find(L"vr_downloadtest=1") >= 0) {
            RunDownloads();
            break;
        }
        if (line.Find(L"vr_pingtest=1") >= 0) {
            CString host;
            m_directory.GetServer(host);
            CheckHost(host, m_directory.GetPort());
        }
    }
    return true;
}

void CConnectionTest::RunDownloads()
{
    Log(L"Starte Downloads für Verbindungstest");
    const fs::path work = m_settings.workFolder.empty() ? fs::path(".") : m_settings.workFolder;
    const fs::path folder = work / kTestFolder;
    std::error_code error;
    // True just when the folder is new. One that exists is no error, and if it could not be made,
    // writing the file below reports that.
    if (fs::create_directory(folder, error))
        Log(L"'downloadtest' Verzeichnis erzeugt");
    CString base;
    m_directory.BuildServerBaseUrl(base);
    const CString stamp = HourStamp();
    // The question mark at the end turns the hour stamp into a query, which changes the address
    // but not the file asked for.
    for (const wchar_t* image : {L"orvado/images/frei.gif?", L"orvado/images/nichtfrei.gif?"}) {
        const CString url = base + image + stamp;
        const CString failure = Download(url, folder / kTestFile);
        Log(L"Download von " + url + (failure.IsEmpty() ? L" komplett" : L" gescheitert"));
        if (!failure.IsEmpty())
            Log(L"Verbindungstest: " + failure);
    }
    Log(L"Downloads für Verbindungstest beendet");
}

// Returns an empty text on success, otherwise the first reason found, going from the transfer over
// the HTTP status to the content and the file.
CString CConnectionTest::Download(const CString& url, const fs::path& target)
{
    CCurlTransfer transfer;
    SHttpExchange exchange;
    exchange.url = CCurlTransfer::ReadyUrl(WideToUtf8(url.Std()));
    exchange.receiveTimeout = m_settings.downloadTimeout;
    const SHttpOutcome outcome = transfer.Perform(exchange);
    CString reason;
    if (outcome.error != 0) {
        reason.Format(
            L"Fehler %u (%s)", static_cast<unsigned>(outcome.error), wininet::ErrorText(outcome.error).c_str());
    } else if (outcome.status != 200) {
        reason.Format(L"HTTP-Status %ld", outcome.status);
    } else if (outcome.body.empty()) {
        // GIF87a and GIF89a both start with "GIF8", so an error page sent with status 200 is told
        // apart from an image here.
        reason = L"leere Antwort";
    } else if (!outcome.body.starts_with("GIF8")) {
        reason.Format(L"keine GIF-Datei (%zu Bytes)", outcome.body.size());
    } else {
        CAtomicFile::Options options;
        options.keepBackup = false;
        options.newFileMode = 0644;
        int errorNumber = 0;
        // Reached after all checks on the answer, so a failed download leaves the file of an
        // earlier run alone.
        if (CAtomicFile::Write(target, outcome.body, options, errorNumber))
            return {};
        reason =
            L"Datei nicht geschrieben: " + Narrow(target.string()) + L" (" + Narrow(std::strerror(errorNumber)) + L")";
    }
    return reason;
}

bool CConnectionTest::IsValidHost(const CString& host)
{
    std::string text = WideToUtf8(host.Std());
    // An IPv6 address may come in brackets as in a URL, so "[::1]" is tested as "::1". The name
    // rules below see the host unchanged, so a bracketed name is refused.
    if (text.size() > 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    in6_addr v6{};
    in_addr v4{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1 || inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return true;
    std::wstring_view name = host.Std();
    if (name.empty() || name.size() > 253)
        return false;
    // One dot at the end is allowed, as in a fully qualified name.
    if (name.back() == L'.')
        name.remove_suffix(1);
    while (!name.empty()) {
        const std::size_t dot = name.find(L'.');
        if (!IsHostLabel(name.substr(0, dot)))
            return false;
        if (dot == std::wstring_view::npos)
            break;
        name.remove_prefix(dot + 1);
        // A dot with nothing behind it is left here when the name ended in two: "server.." was cut
        // to "server." above and is refused.
        if (name.empty())
            return false;
    }
    return true;
}

void CConnectionTest::CheckHost(const CString& host, unsigned port)
{
    if (!IsValidHost(host)) {
        // The refused text may hold any character, so it is escaped before it goes into the log.
        Log(L"Ping für Verbindungstest abgelehnt: kein gültiger Servername '" + EscapeForLog(host) + L"'");
        return;
    }
    std::string plain = WideToUtf8(host.Std());
    // Ping and the name lookup need the address without brackets. A host that passed the check and
    // starts with a bracket also ends with one.
    if (plain.size() > 2 && plain.front() == '[')
        plain = plain.substr(1, plain.size() - 2);
    if (const std::optional<std::string> program = FindProgram(m_settings.pingProgram))
        Ping(*program, plain);
    else
        ConnectTo(plain, port);
}

void CConnectionTest::Ping(const std::string& program, const std::string& host)
{
    Log(L"Starte Ping für Verbindungstest: " + Narrow(host));
    int output[2];
    // Both ends close themselves when a program is started; the child keeps just the copies made
    // for its output and error streams below.
    if (pipe2(output, O_CLOEXEC) != 0) {
        WriteApplicationLog(L"Ping für Verbindungstest nicht gestartet", false, true);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the child an empty input, so it cannot wait for the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Error messages go into the same pipe, so they appear in the log among the other lines of
    // ping.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so a time-out ends whatever it started too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group with the child's own process number, which is what the kill by
    // negative number below relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    const std::string count = std::to_string(m_settings.pingCount);
    // The host is passed as an argument of its own and no shell is involved. The pointers in argv
    // refer to these strings, so the vector must stay unchanged until the child is started.
    std::vector<std::string> arguments = {program, "-c", count, host};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // The error number is the return value and not errno, so it is kept for the log line below.
    const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent has to close its writing end: while it is open, read would never report the end
    // of the output and each ping would last until the time-out.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        WriteApplicationLogWithError(L"Ping für Verbindungstest nicht gestartet", spawned);
        return;
    }

    // One deadline for the whole run; the time left is computed anew for each wait, so steady
    // output does not extend it.
    const Clock::time_point deadline = Clock::now() + m_settings.pingTimeout;
    std::string text;
    bool timedOut = false;
    for (;;) {
        pollfd wait{output[0], POLLIN, 0};
        const int ready = poll(&wait, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero means that the time is up; an error of poll other than an interruption is handled
        // the same way.
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        char chunk[1024];
        const ssize_t got = read(output[0], chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // Output beyond 64 KiB is still read but dropped, because a full pipe would block the
        // child. The size is tested before adding, so the text can exceed the limit by less than
        // one chunk.
        if (text.size() < 64 * 1024)
            text.append(chunk, static_cast<std::size_t>(got));
    }
    close(output[0]);
    // The negative number ends the whole process group. This must come before waitpid, which would
    // otherwise wait for a ping that is still running.
    if (timedOut)
        kill(-child, SIGKILL);
    int status = 0;
    // Collects the child's status so that no zombie process remains, and starts again when a
    // signal interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    std::size_t logged = 0;
    std::size_t start = 0;
    while (start < text.size() && logged < kMaxLoggedPingLines) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Empty lines are left out and do not count towards the limit.
        if (end > start) {
            Log(L"Ping: " + EscapeForLog(Narrow(text.substr(start, end - start))));
            ++logged;
        }
        start = end + 1;
    }
    CString result;
    // Tested before the status, which after the kill would show a signal and hide that the time
    // was up.
    if (timedOut)
        result = L"Ping für Verbindungstest abgebrochen (Zeitüberschreitung)";
    else if (WIFEXITED(status))
        result.Format(L"Ping für Verbindungstest beendet (Exit-Code %d)", WEXITSTATUS(status));
    else
        result.Format(L"Ping für Verbindungstest beendet (Signal %d)", WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    Log(result);
}

void CConnectionTest::ConnectTo(const std::string& host, unsigned port)
{
    CString start;
    start.Format(L"Kein ping installiert; Verbindungstest per TCP zu %s:%u", Narrow(host).GetString(), port);
    Log(start);
    addrinfo hints{};
    // The address family stays open, so IPv4 and IPv6 addresses are both tried. Naming the socket
    // type keeps each address from being listed once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const std::string service = std::to_string(port);
    if (const int found = getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses); found != 0) {
        Log(L"TCP-Verbindungstest gescheitert: " + Narrow(gai_strerror(found)));
        return;
    }
    const Clock::time_point begin = Clock::now();
    // All addresses share this time; once it is used up, the remaining ones are still tried but
    // not waited for.
    const Clock::time_point deadline = begin + m_settings.pingTimeout;
    int lastError = ETIMEDOUT;
    bool connected = false;
    for (addrinfo* address = addresses; address != nullptr && !connected; address = address->ai_next) {
        // With a non-blocking socket connect returns at once with EINPROGRESS, and the wait is
        // then limited by poll instead of the system's own long time-out.
        const int socketFd =
            socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (socketFd < 0) {
            lastError = errno;
            continue;
        }
        if (connect(socketFd, address->ai_addr, address->ai_addrlen) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd wait{socketFd, POLLOUT, 0};
            if (poll(&wait, 1, MillisecondsLeft(deadline)) == 1) {
                int socketError = 0;
                socklen_t length = sizeof(socketError);
                // The socket becomes writable after a refused connection as well, so the pending
                // error decides: 0 means connected.
                getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &socketError, &length);
                connected = socketError == 0;
                lastError = socketError;
            } else {
                lastError = ETIMEDOUT;
            }
        } else {
            lastError = errno;
        }
        // Closed in either case, since reaching the port is the whole test and no data is sent.
        close(socketFd);
    }
    freeaddrinfo(addresses);
    if (connected) {
        CString done;
        done.Format(L"TCP-Verbindungstest erfolgreich (%lld ms)",
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count()));
        Log(done);
    } else {
        // Reports the error of the last address tried; those of earlier ones are overwritten.
        WriteApplicationLogWithError(L"TCP-Verbindungstest gescheitert", lastError);
    }
}
