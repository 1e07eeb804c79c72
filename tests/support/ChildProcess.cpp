/*
 * Starts a program in its own process group with fork and execve, and turns a failed start into an
 * exception in the parent. Standard input and output can be piped; both stdout readers fill and
 * drain one shared buffer through ReadSomeStdout. Once the child runs, HasEnded is the one place
 * that reaps it and records its exit code. Wait, Signal, Stop and the destructor all rely on that
 * record.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace vel::test {

namespace {

// Lays the options over this process's own environment: a value sets or replaces a variable, an
// empty optional removes it. Entries split at the first '=', so "A=b=c" is the name "A" with the
// value "b=c".
std::vector<std::string> ChildEnvironment(const ChildProcess::Options& options)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            continue;
        variables[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
    }
    for (const auto& [name, value] : options.environment) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : variables)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the given strings, so these must stay alive and unchanged until execve.
// The closing null marks the end of the list for it.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Setting -1 makes a second call harmless; otherwise it could close an unrelated descriptor that
// has since got the same number.
void CloseIfOpen(int& descriptor)
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
}

// Follows the shell's convention for signals: a child ended by SIGKILL (9) gives 128 + 9 = 137.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Pipes of the child must not leak into other children the test starts later, or those would
// keep a stdin open and the child would never see its end of input.
struct Pipe
{
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        // pipe2 sets close-on-exec as it creates the pipe, leaving no gap in which another
        // thread's fork and exec could inherit the ends.
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot create a pipe");
        read = ends[0];
        write = ends[1];
    }
};

}  // namespace

// Returns once exec has succeeded, and throws if a pipe, the stderr file, the fork or the exec
// fails.
ChildProcess::ChildProcess(const fs::path& program, Options options)
{
    fs::path executable = program;
    // If PATH has no match, execve gets the bare name and takes it relative to the current folder.
    if (!program.has_parent_path())
        executable = FindInPath(program.string()).value_or(program);
    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environmentTexts = ChildEnvironment(options);
    // The argument and environment lists are complete before the fork, because the child may not
    // allocate memory between fork and exec.
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<char*> envp = Pointers(environmentTexts);

    std::optional<Pipe> input;
    std::optional<Pipe> output;
    if (options.pipeStdin)
        input.emplace();
    if (options.captureStdout)
        output.emplace();
    int errorFile = -1;
    if (!options.stderrFile.empty()) {
        errorFile = open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (errorFile < 0)
            throw std::runtime_error("cannot write " + options.stderrFile.string());
    }
    // The child reports a failed exec through this pipe; a successful exec closes it silently.
    Pipe execFailure;
    pid_t parent = getpid();

    m_pid = fork();
    if (m_pid == 0) {
        // Only async-signal-safe calls from here to exec.
        setpgid(0, 0);
        // A daemon must not outlive a test that crashed or was killed by its timeout.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come. The changed
        // parent id reveals that case.
        if (getppid() != parent)
            _exit(127);
        // A blocked signal mask survives fork and exec, and would keep a SIGTERM from Stop pending
        // in the child.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // The copies made by dup2 lack the close-on-exec flag, so they stay open in the new
        // program while the original pipe ends close.
        if (input)
            dup2(input->read, STDIN_FILENO);
        if (output)
            dup2(output->write, STDOUT_FILENO);
        if (errorFile >= 0)
            dup2(errorFile, STDERR_FILENO);
        execve(executable.c_str(), argv.data(), envp.data());
        // Reached only when execve has failed, since on success it does not return.
        int error = errno;
        ssize_t ignored = write(execFailure.write, &error, sizeof error);
        (void)ignored;
        _exit(127);
    }

    int forkError = m_pid < 0 ? errno : 0;
    if (errorFile >= 0)
        close(errorFile);
    // The parent's own write end must be closed before the read below, or that read would never
    // see the end of the pipe after a successful exec.
    close(execFailure.write);
    int execError = 0;
    // A successful exec closes the pipe and read returns 0; a full int is the child's errno. The
    // failed child is reaped right here.
    if (m_pid > 0 && read(execFailure.read, &execError, sizeof execError) == static_cast<ssize_t>(sizeof execError)) {
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    close(execFailure.read);
    if (input) {
        close(input->read);
        m_stdin = input->write;
    }
    if (output) {
        // While the parent held this end open, reading the child's output would never reach its
        // end.
        close(output->write);
        m_stdout = output->read;
    }
    int error = forkError != 0 ? forkError : execError;
    if (error != 0) {
        // The destructor does not run for an object whose constructor throws, so the pipes are
        // closed here.
        CloseIfOpen(m_stdin);
        CloseIfOpen(m_stdout);
        m_pid = -1;
        throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(error));
    }
}

// The source keeps -1 for the process and both descriptors, so its destructor neither kills the
// child nor closes the pipes.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1))
    , m_exitCode(other.m_exitCode)
    , m_stdin(std::exchange(other.m_stdin, -1))
    , m_stdout(std::exchange(other.m_stdout, -1))
    , m_stdoutBuffer(std::move(other.m_stdoutBuffer))
{ }

// Closes stdin first, then kills a child that still runs and waits up to 10 s to reap it.
ChildProcess::~ChildProcess()
{
    CloseIfOpen(m_stdin);
    if (m_pid > 0 && !HasEnded()) {
        Signal(SIGKILL);
        Wait(10s);
    }
    CloseIfOpen(m_stdout);
}

// Repeats after partial writes and interruptions until everything is written. After a false
// result, part of the bytes may already have reached the pipe.
bool ChildProcess::WriteStdin(std::string_view bytes)
{
    while (!bytes.empty() && m_stdin >= 0) {
        ssize_t written = write(m_stdin, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return bytes.empty();
}

void ChildProcess::CloseStdin()
{
    CloseIfOpen(m_stdin);
}

// Adds at most one chunk to the buffer. False can mean timeout, end of output or an error; in the
// last two cases a failed read also closes the pipe.
bool ChildProcess::ReadSomeStdout(std::chrono::steady_clock::time_point deadline)
{
    if (m_stdout < 0)
        return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd request{m_stdout, POLLIN, 0};
    // Clamped at 0 because poll takes a negative timeout as "wait forever". Past the deadline,
    // output that is already there is still read.
    int ready = poll(&request, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready <= 0)
        return false;
    char chunk[4096];
    ssize_t count = read(m_stdout, chunk, sizeof chunk);
    if (count <= 0) {
        CloseIfOpen(m_stdout);
        return false;
    }
    m_stdoutBuffer.append(chunk, static_cast<std::size_t>(count));
    return true;
}

// One deadline covers all reads. Without a full line the result is empty and the partial text
// stays buffered for a later call.
std::optional<std::string> ChildProcess::ReadStdoutLine(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::size_t end = m_stdoutBuffer.find('\n');
        if (end != std::string::npos) {
            std::string line = m_stdoutBuffer.substr(0, end);
            // The newline goes too: from "ab\ncd" the caller gets "ab", and "cd" remains.
            m_stdoutBuffer.erase(0, end + 1);
            return line;
        }
        if (!ReadSomeStdout(deadline))
            return std::nullopt;
    }
}

// Includes what earlier line reads left in the buffer. On timeout it returns what has arrived so
// far.
std::string ChildProcess::ReadStdoutToEnd(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ReadSomeStdout(deadline)) {
    }
    return std::exchange(m_stdoutBuffer, std::string());
}

// Never blocks. The code is stored at once because a child can be reaped only once.
bool ChildProcess::HasEnded()
{
    if (m_exitCode || m_pid <= 0)
        return true;
    int status = 0;
    pid_t result = waitpid(m_pid, &status, WNOHANG);
    if (result == m_pid) {
        m_exitCode = ExitCodeOf(status);
        return true;
    }
    // A child that another part of the test reaped (or that never was ours) counts as ended.
    return result < 0 && errno == ECHILD;
}

// Checks every 2 ms, and at least once even with a zero timeout. An empty result means still
// running; -1 means ended with an unknown code.
std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!HasEnded()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
    return m_exitCode.value_or(-1);
}

void ChildProcess::Signal(int signalNumber)
{
    // After reaping, the system may give the same id to another process, so nothing is sent any
    // more.
    if (m_pid <= 0 || m_exitCode)
        return;
    // The group reaches whatever the child started itself; fall back to the child alone if the
    // group is already gone.
    if (kill(-m_pid, signalNumber) != 0)
        kill(m_pid, signalNumber);
}

// Asks first and kills after the grace time: a child that SIGTERM ends gives 128 + 15 = 143, one
// that ignores it 137.
int ChildProcess::Stop(std::chrono::milliseconds grace)
{
    CloseIfOpen(m_stdin);
    Signal(SIGTERM);
    Signal(SIGCONT);  // a stopped child would hold the SIGTERM until it is continued
    std::optional<int> code = Wait(grace);
    if (!code) {
        Signal(SIGKILL);
        code = Wait(10s);
    }
    return code.value_or(-1);
}

fs::path ChildProcess::SelfPath()
{
    return fs::read_symlink("/proc/self/exe");
}

std::optional<fs::path> ChildProcess::FindInPath(std::string_view name)
{
    // The default folders apply only when PATH is unset; a PATH that is set but empty finds
    // nothing.
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        std::size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        // Skips empty entries, as in "/a::/b", which a shell would read as the current folder.
        if (folder.empty())
            continue;
        fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace vel::test
