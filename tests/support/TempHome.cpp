/*
 * Makes a temporary directory tree, points the process environment into it and undoes both on
 * destruction. The root path is set first because the folder accessors the constructor uses derive
 * from it. Removal is a free function that first repairs permissions, so that a tree a test has
 * locked can still be deleted.
 */
#include "support/TempHome.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace vel::test {

namespace {

fs::path MakeTemporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    return fs::path(pattern);
}

// Rights are added to the root before the iterator opens it, and to a subfolder while the iterator
// stands on it, because the next increment is what descends into it. Symlinks are left out:
// fs::permissions follows them and would change a folder outside the tree.
void GiveOwnerFullAccess(const fs::path& root)
{
    std::error_code error;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto entry = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->is_directory(error) && !entry->is_symlink(error)) {
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
}

}  // namespace

TempHome::TempHome()
    : m_root(MakeTemporaryFolder())
{
    fs::create_directories(Home());
    fs::create_directory(RuntimeDir());
    fs::permissions(RuntimeDir(), fs::perms::owner_all, fs::perm_options::replace);

    m_environment.Set("HOME", Home().string());
    m_environment.Set("XDG_CONFIG_HOME", ConfigHome().string());
    m_environment.Set("XDG_DATA_HOME", DataHome().string());
    m_environment.Set("XDG_STATE_HOME", StateHome().string());
    m_environment.Set("XDG_CACHE_HOME", CacheHome().string());
    m_environment.Set("XDG_RUNTIME_DIR", RuntimeDir().string());
    m_environment.Unset("DBUS_SESSION_BUS_ADDRESS");
}

TempHome::~TempHome()
{
    // The environment goes back first: nothing must keep pointing into a removed folder.
    m_environment.Restore();
    RemoveTree(m_root);
}

std::vector<fs::path> TempHome::FilesInHome() const
{
    std::vector<fs::path> files;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(Home(), error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_directory(error))
            files.push_back(fs::relative(entry->path(), Home(), error));
    }
    return files;
}

void RemoveTree(const fs::path& root)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling symlink counts as present and is
    // removed too.
    if (!fs::exists(fs::symlink_status(root, error)))
        return;
    GiveOwnerFullAccess(root);
    fs::remove_all(root, error);
}

}  // namespace vel::test
