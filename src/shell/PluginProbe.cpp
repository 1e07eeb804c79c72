/*
 * Runs a helper program on one library in a child process and turns the way it ends into a
 * verdict. Run starts the child, WaitFor polls until it ends or the time is up, and Outcome
 * translates the wait status. Run blocks its caller for that time and keeps no state between
 * calls.
 */
#include "shell/PluginProbe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/KnownFolders.h"

extern char** environ;

namespace {

// The probe program has to exit with this same code for a refusal to be told apart from other
// failures.
constexpr int kLoaderRefusedCode = 3;
constexpr auto kPollStep = std::chrono::milliseconds(10);

// The probe's child status, or -1 while it still runs after `wait`.
int WaitFor(pid_t child, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        // A real wait status is not negative, which leaves -1 free as the mark for "no status".
        if (done == child)
            return status;
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(kPollStep);
    }
}

// Code 0 passes and code 3 is the loader's refusal; other codes and signals are failures, such as
// "the probe died of signal 6 (SIGABRT)".
CPluginProbe::SOutcome Outcome(int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {CPluginProbe::EVerdict::Passed, "probe passed"};
    if (WIFEXITED(status) && WEXITSTATUS(status) == kLoaderRefusedCode)
        return {CPluginProbe::EVerdict::LoaderRefused, "the loader refused the library in the probe"};
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = sigabbrev_np(signal);
        return {CPluginProbe::EVerdict::Failed,
            "the probe died of signal " + std::to_string(signal) +
                (name != nullptr ? std::string(" (SIG") + name + ")" : "")};
    }
    return {CPluginProbe::EVerdict::Failed, "the probe ended with code " + std::to_string(WEXITSTATUS(status))};
}

}  // namespace

CPluginProbe::CPluginProbe(std::filesystem::path program, std::chrono::milliseconds wait)
    : m_program(std::move(program))
    , m_wait(wait)
{ }

std::filesystem::path CPluginProbe::DefaultProgram()
{
    return KnownFolders::HelperProgramFolder() / "velmora-plugin-probe";
}

CPluginProbe::SOutcome CPluginProbe::Run(const std::filesystem::path& library) const
{
    if (access(m_program.c_str(), X_OK) != 0)
        return {EVerdict::NoProbe, "no probe program " + m_program.string()};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The probe gets an empty standard input, so library code that reads from it sees the end at
    // once.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = m_program.string();
    std::string argument = library.string();
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t child = -1;
    // posix_spawn returns the error number itself, so the text below is made from that and not
    // from errno.
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return {EVerdict::Failed, std::string("the probe did not start: ") + std::strerror(error)};
    const int status = WaitFor(child, m_wait);
    if (status < 0) {
        kill(child, SIGKILL);
        // The kill alone would leave a zombie; this wait collects the child.
        waitpid(child, nullptr, 0);
        return {EVerdict::Failed, "the probe did not end within " + std::to_string(m_wait.count()) + " ms"};
    }
    return Outcome(status);
}
