#pragma once

// Waits of the gui tests on the programs the program under test starts (xdg-open, a document's
// program): until they have ended, and until the program has waited for them and handled what
// their end told it. Read from /proc, since the program says nothing when a start went well.
//
// Header only, like the rest of the gui support.

#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/gui/LoopWaits.h"

namespace vel::test {

struct SChildProcess
{
    pid_t pid = 0;
    char state = '?';  // 'Z': ended, not yet waited for
};

// The processes this one started that the system still keeps: running, or ended and not yet
// waited for.
inline std::vector<SChildProcess> ChildProcessesOfThisOne()
{
    std::vector<SChildProcess> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        std::getline(file, stat);
        // "pid (command) state ppid ...": the command may hold blanks and parentheses.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 > stat.size())
            continue;
        const char state = stat[close + 2];
        const pid_t parent = static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, nullptr, 10));
        if (parent == getpid())
            children.push_back({static_cast<pid_t>(std::stol(name)), state});
    }
    return children;
}

// Runs the loop until every process this one started has ended and the program has waited for
// it (its watcher reaps them), and what their end queued has been handled.
inline bool RunLoopUntilChildrenReaped(std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    return RunLoopUntilHolds([] { return ChildProcessesOfThisOne().empty(); }, patience) && RunLoopUntilIdle(patience);
}

// Runs the loop until every process this one started has ended, waited for or not (with nobody
// left to wait for it, it stays until this process ends), and what was queued meanwhile has been
// handled.
inline bool RunLoopUntilChildrenEnded(std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    const auto allEnded = [] {
        for (const SChildProcess& child : ChildProcessesOfThisOne()) {
            if (child.state != 'Z' && child.state != 'X')
                return false;
        }
        return true;
    };
    return RunLoopUntilHolds(allEnded, patience) && RunLoopUntilIdle(patience);
}

}  // namespace vel::test
