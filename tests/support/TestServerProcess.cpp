/*
 * Runs the test server as a child process and talks to it over HTTP or HTTPS. Start spawns the
 * program with its stdout on a pipe and learns the ports from the lines it prints; the URL and the
 * clients are built from that port. m_pid tells whether there is a child to signal or reap, and it
 * returns to -1 once the child has been collected. Fault settings travel as requests to the
 * server's control path, so they need a started server.
 */
#include "TestServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <regex>
#include <stdexcept>
#include <thread>

#include "server/FaultControl.h"

extern char** environ;

namespace vel::test {

namespace {

// Applies separately to the two lines Start reads, so Start can wait about 20 seconds in the worst
// case.
constexpr auto kStartTimeout = std::chrono::seconds(10);

// Follows the shell's convention for signals: a child ended by SIGKILL (9) gives 137, one ended by
// SIGTERM (15) gives 143.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Owns both ends of a pipe. A closed end is set to -1, so closing it early and again in the
// destructor is harmless. O_CLOEXEC keeps the original descriptors from leaking into a spawned
// program.
class CPipe
{
public:
    CPipe()
    {
        if (pipe2(m_fds, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe");
    }
    ~CPipe()
    {
        CloseRead();
        CloseWrite();
    }
    int ReadEnd() const { return m_fds[0]; }
    int WriteEnd() const { return m_fds[1]; }
    void CloseRead() { CloseEnd(0); }
    void CloseWrite() { CloseEnd(1); }

private:
    void CloseEnd(int end)
    {
        if (m_fds[end] >= 0)
            close(m_fds[end]);
        m_fds[end] = -1;
    }
    int m_fds[2] = {-1, -1};
};

}  // namespace

TestServerProcess::TestServerProcess()
    : TestServerProcess(SOptions{})
{ }

TestServerProcess::TestServerProcess(SOptions options)
    : m_options(std::move(options))
{ }

TestServerProcess::~TestServerProcess()
{
    if (m_pid > 0)
        Stop();
}

std::string TestServerProcess::ProgramPath()
{
    return std::string(VEL_BIN_DIR) + "/velmora-testserver";
}

// Throws if a child is already held. If the first line is not the expected one, the child is
// stopped before throwing, so no process is left behind and its exit code can go into the message.
void TestServerProcess::Start()
{
    if (m_pid > 0)
        throw std::runtime_error("velmora-testserver already started");
    CPipe output;
    Spawn(output.WriteEnd());
    // Without our copy of the write end, a dying child means end of file at once.
    output.CloseWrite();
    const std::string line = ReadFirstLine(output.ReadEnd(), kStartTimeout);
    std::smatch match;
    static const std::regex kListening(R"(^listening on 127\.0\.0\.1:(\d+) \((http|https)\)$)");
    if (!std::regex_match(line, match, kListening)) {
        const int code = Stop(std::chrono::milliseconds(500));
        throw std::runtime_error(
            "velmora-testserver did not start (first line \"" + line + "\", exit code " + std::to_string(code) + ")");
    }
    m_port = std::stoi(match[1]);
    static const std::regex kPartner(R"(^car-rental partner on 127\.0\.0\.1:(\d+) \(http\)$)");
    // This line is optional: without a match m_carRentalPort keeps its value and Start still
    // succeeds. A server that stays silent here costs the full timeout.
    const std::string partnerLine = ReadFirstLine(output.ReadEnd(), kStartTimeout);
    if (std::regex_match(partnerLine, match, kPartner))
        m_carRentalPort = std::stoi(match[1]);
}

std::vector<std::string> TestServerProcess::Arguments() const
{
    // Port 0 asks for a free port, so that servers running side by side do not collide; the real
    // number comes from the line Start parses.
    std::vector<std::string> arguments{ProgramPath(), "--port", "0"};
    if (IsHttps())
        arguments.insert(arguments.end(), {"--cert", m_options.certFile, "--key", m_options.keyFile});
    if (m_options.control)
        arguments.push_back("--control");
    if (!m_options.dataDir.empty())
        arguments.insert(arguments.end(), {"--data", m_options.dataDir});
    if (!m_options.logFile.empty())
        arguments.insert(arguments.end(), {"--log", m_options.logFile});
    arguments.insert(arguments.end(), m_options.extraArguments.begin(), m_options.extraArguments.end());
    return arguments;
}

void TestServerProcess::Spawn(int stdoutFd)
{
    // argv points into these strings, so the vector must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<std::string> arguments = Arguments();
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made by dup2 does not inherit close-on-exec, so the child keeps its stdout
    // while the pipe's original descriptors close.
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    const int error = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno. The pid is reset because its
    // value is unspecified after a failure.
    if (error != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start " + ProgramPath() + ": " + std::strerror(error));
    }
}

// Reads one byte at a time so that nothing after the newline is consumed; Start calls this twice
// on the same pipe. The deadline covers the whole line, not a single byte. Timeout, end of file
// and read errors return what has arrived so far, and the caller judges it by its pattern.
std::string TestServerProcess::ReadFirstLine(int fd, std::chrono::milliseconds timeout)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char c = 0;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            return line;
        if (read(fd, &c, 1) != 1 || c == '\n')
            return line;
        line += c;
    }
}

// Asks with SIGTERM, then polls every 5 ms until the child ends or the grace period is over.
// Returns -1 when there is no child.
int TestServerProcess::Stop(std::chrono::milliseconds grace)
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Zero from waitpid means the child is still running. SIGKILL cannot be caught, so the
    // blocking wait that follows collects it and leaves no zombie.
    if (ended == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
    m_port = 0;
    return ExitCodeOf(status);
}

bool TestServerProcess::IsRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    // A non-blocking waitpid also reaps a child that has ended. Its exit status is dropped here,
    // so a later Stop returns -1; clearing m_pid keeps Stop from signalling a process that has
    // since been given the same id.
    if (waitpid(m_pid, &status, WNOHANG) == 0)
        return true;
    m_pid = -1;
    return false;
}

std::string TestServerProcess::BaseUrl() const
{
    return std::string(IsHttps() ? "https://" : "http://") + "127.0.0.1:" + std::to_string(m_port);
}

std::unique_ptr<httplib::Client> TestServerProcess::NewClient() const
{
    auto client = std::make_unique<httplib::Client>(BaseUrl());
    // Verification uses the CA file from the options, so a certificate from another CA makes
    // requests fail on the client side.
    if (IsHttps()) {
        client->set_ca_cert_path(m_options.caFile);
        client->enable_server_certificate_verification(true);
    }
    client->set_connection_timeout(std::chrono::seconds(5));
    client->set_read_timeout(std::chrono::seconds(10));
    return client;
}

void TestServerProcess::SetFault(const std::string& path, const SFault& fault) const
{
    httplib::Params fields{{"path", path}, {"kind", CFaultSwitch::NameOf(fault.kind)},
        {"count", std::to_string(fault.count)}, {"delay_ms", std::to_string(fault.delay.count())},
        {"content_type", fault.contentType}};
    CallControl("POST", fields);
}

void TestServerProcess::ClearFault(const std::string& path) const
{
    CallControl("DELETE", {{"path", path}});
}

void TestServerProcess::ClearFaults() const
{
    CallControl("DELETE", {});
}

// POST carries the fields as a form body, while DELETE carries them in the query; ClearFaults
// passes none and so uses the bare path. Transport errors and any status other than 200 throw, so
// a test does not go on believing a fault was set or cleared.
void TestServerProcess::CallControl(const std::string& method, const httplib::Params& fields) const
{
    const auto client = NewClient();
    const std::string pathWithQuery =
        fields.empty() ? CFaultControl::kFaultPath : httplib::append_query_params(CFaultControl::kFaultPath, fields);
    const auto result =
        method == "POST" ? client->Post(CFaultControl::kFaultPath, fields) : client->Delete(pathWithQuery);
    if (!result || result->status != 200) {
        throw std::runtime_error(method + " " + CFaultControl::kFaultPath +
            " failed: " + (result ? result->body : httplib::to_string(result.error())));
    }
}

}  // namespace vel::test
