// The starter must start velmain from its own folder with its own command line.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// What one entry under /proc tells about a process. Everything in it is a copy, so it stays usable
// after the process has ended.
struct ProcessInfo
{
    pid_t pid;
    std::vector<std::string> args;
    fs::path cwd;
};

std::vector<std::string> ReadCommandLine(const fs::path& procEntry)
{
    // The kernel ends each argument in cmdline with a NUL, so splitting there gives one element
    // per argument, even if it holds spaces.
    return vel::test::ReadFileLines(procEntry / "cmdline", '\0');
}

std::optional<ProcessInfo> FindVelmainWith(const std::string& marker)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        // Process entries have all-digit names. Skipping the rest also keeps std::stoi below from
        // throwing on a name such as "self".
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        auto args = ReadCommandLine(entry.path());
        // The starter carries the same marker, so the program name has to match too. The size
        // check comes first because args may be empty.
        if (args.size() == 2 && fs::path(args[0]).filename() == "velmain" && args[1] == marker) {
            // The process can end between the two reads. With the error code, read_symlink then
            // returns an empty path instead of throwing.
            std::error_code error;
            return ProcessInfo{std::stoi(name), args, fs::read_symlink(entry.path() / "cwd", error)};
        }
    }
    return std::nullopt;
}

// velmain is the starter's child, not ours: wait for it through /proc.
void StopAndWait(pid_t pid)
{
    kill(pid, SIGTERM);
    if (!vel::test::PollUntil([pid] { return !fs::exists("/proc/" + std::to_string(pid)); }, std::chrono::seconds(10)))
        kill(pid, SIGKILL);
}

}  // namespace

TEST(Starter, StartsVelmainFromItsFolderWithItsCommandLine)
{
    // velmain writes its profile and log at start: keep them out of the real home.
    vel::test::TempHome home;
    const fs::path bin = VEL_BIN_DIR;
    // The test's own pid keeps a velmain of another run from being matched.
    const std::string marker = "velmora://starter-test/" + std::to_string(getpid());
    // Starting from / makes the folder check below meaningful: an inherited working folder would
    // show up as /.
    const std::string command = "cd / && '" + (bin / "velmora").string() + "' '" + marker + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::optional<ProcessInfo> velmain;
    // The starter may return before velmain shows up in /proc. The poll's own result is not
    // needed, as the optional tells it.
    vel::test::PollUntil([&] {
        velmain = FindVelmainWith(marker);
        return velmain.has_value();
    });
    ASSERT_TRUE(velmain.has_value()) << "velmain was not started";
    // Stopped before the comparisons, because fs::canonical throws on a missing path and would
    // leave velmain running.
    StopAndWait(velmain->pid);
    EXPECT_EQ(fs::canonical(velmain->cwd), fs::canonical(bin));
    EXPECT_EQ(fs::canonical(velmain->args[0]), fs::canonical(bin / "velmain"));
}
