#pragma once

// A program that a test starts and waits for: daemons a test needs (dbus-daemon,
// gnome-keyring-daemon), the project's own programs, or the test program itself in a helper
// mode (see TestChildMode.h).
//
// The program is started directly with an argument vector (fork and exec, never a shell), with
// the test's environment plus the given changes, in a process group of its own. Its stdin can be
// a pipe the test writes to and closes, its stdout a pipe the test reads; otherwise both are
// shared with the test. Nothing outlives the object: the destructor kills the whole process
// group of a child that still runs and reaps it. A child also gets SIGKILL when the thread that
// started it ends (a test that crashed or hit its timeout), so start long-lived children from
// the test's main thread.
//
//   ChildProcess daemon("dbus-daemon", {.arguments = {"--nofork", "--print-address=1"},
//                                       .captureStdout = true});
//   std::optional<std::string> address = daemon.ReadStdoutLine(std::chrono::seconds(5));

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel::test {

class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> arguments{};
        // Variables to set (a value) or remove (nullopt) in the child's environment.
        std::vector<std::pair<std::string, std::optional<std::string>>> environment{};
        bool pipeStdin = false;
        bool captureStdout = false;
        // The child's standard error goes to this file (made private, emptied) instead of ours.
        std::filesystem::path stderrFile{};
    };

    // `program` is a path, or a bare name looked up in PATH. Throws std::runtime_error when the
    // program cannot be started.
    ChildProcess(const std::filesystem::path& program, Options options);
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t Pid() const { return m_pid; }

    // Stdin (only with pipeStdin): write, then close to give the child its end of input.
    bool WriteStdin(std::string_view bytes);
    void CloseStdin();

    // Stdout (only with captureStdout): the next line without its line end; nullopt when the
    // child closed its stdout or nothing complete arrived in time.
    std::optional<std::string> ReadStdoutLine(std::chrono::milliseconds timeout);
    // Everything up to the child's end of output (or the timeout), including lines not yet read.
    std::string ReadStdoutToEnd(std::chrono::milliseconds timeout);

    // The exit code once the child has ended (128 + signal number when a signal ended it, as a
    // shell reports it); nullopt when it still runs after the timeout.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    bool HasEnded();

    // Sends a signal to the child's whole process group.
    void Signal(int signalNumber);
    // Asks the child to end (SIGTERM), kills it when it has not ended within the grace time, and
    // reaps it. Returns the exit code.
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

    // The running test program (for re-executing it).
    static std::filesystem::path SelfPath();
    // The full path of a program found in PATH, nullopt when it is not installed.
    static std::optional<std::filesystem::path> FindInPath(std::string_view name);

private:
    bool ReadSomeStdout(std::chrono::steady_clock::time_point deadline);

    pid_t m_pid = -1;
    std::optional<int> m_exitCode;
    int m_stdin = -1;
    int m_stdout = -1;
    std::string m_stdoutBuffer;
};

}  // namespace vel::test
