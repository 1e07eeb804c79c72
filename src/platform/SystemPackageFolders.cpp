/*
 * Decides whether a folder belongs to the system's packages. The path is first brought to one
 * canonical form, then tested against /usr without starting a process; only for the rest is
 * dpkg-query run, and its answer is kept in a map under the canonical path. The map and its mutex
 * live as long as the process and are shared by all callers.
 */
#include "platform/SystemPackageFolders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

extern char** environ;

namespace fs = std::filesystem;

namespace KnownFolders {

namespace {

// Compares whole path components, so /usr and /usr/share match while /usrlocal does not.
bool LiesUnderUsr(const fs::path& folder)
{
    const fs::path usr("/usr");
    auto [usrEnd, folderAt] = std::mismatch(usr.begin(), usr.end(), folder.begin(), folder.end());
    return usrEnd == usr.end();
}

// dpkg-query -S names the packages that ship a path; it exits 0 only when one does. Its output
// is not needed, so it goes nowhere; a system without dpkg answers no.
bool DpkgListsPath(const fs::path& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "dpkg-query";
    std::string option = "-S";
    std::string path = folder.string();
    char* arguments[] = {program.data(), option.data(), path.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR repeats it; the wait
    // also reaps the child.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool IsSystemPackageFolder(const fs::path& folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(folder, error);
    if (error)
        canonical = folder.lexically_normal();
    // dpkg lists folders without the trailing separator.
    if (!canonical.has_filename())
        canonical = canonical.parent_path();
    if (LiesUnderUsr(canonical))
        return true;

    static std::mutex guard;
    static std::map<fs::path, bool> asked;
    // Held while dpkg-query runs, so two threads asking about the same folder start one process;
    // questions about other folders wait meanwhile.
    std::lock_guard lock(guard);
    const auto known = asked.find(canonical);
    if (known != asked.end())
        return known->second;
    const bool listed = DpkgListsPath(canonical);
    asked.emplace(canonical, listed);
    return listed;
}

}  // namespace KnownFolders
