#include "platform/wx/WebDataPrivacy.h"

#include <glib.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kGroupAndOthers = fs::perms::group_all | fs::perms::others_all;

// Takes group and other rights from `folder` and everything below it; links are left alone.
void MakePrivate(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return;
    fs::permissions(folder, kGroupAndOthers, fs::perm_options::remove | fs::perm_options::nofollow, error);
    for (auto entry = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        std::error_code entryError;
        if (!entry->is_symlink(entryError))
            fs::permissions(entry->path(), kGroupAndOthers, fs::perm_options::remove | fs::perm_options::nofollow,
                entryError);
    }
}

}  // namespace

void KeepWebDataPrivate()
{
    umask(077);
    // The engine's default folders, named after the program as GLib knows it.
    const char* program = g_get_prgname();
    if (program == nullptr || *program == '\0')
        return;
    MakePrivate(fs::path(g_get_user_cache_dir()) / program);
    MakePrivate(fs::path(g_get_user_data_dir()) / program);
}
