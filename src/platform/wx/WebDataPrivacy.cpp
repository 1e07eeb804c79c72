#include "platform/wx/WebDataPrivacy.h"

#include <glib.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/PosixFile.h"

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kGroupAndOthers = fs::perms::group_all | fs::perms::others_all;

GObject* (*g_contextConstructor)(GType, guint, GObjectConstructParam*) = nullptr;
WebKitWebsiteDataManager* g_dataManager = nullptr;  // kept for the whole run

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
            fs::permissions(
                entry->path(), kGroupAndOthers, fs::perm_options::remove | fs::perm_options::nofollow, entryError);
    }
}

fs::path EngineDataFolder(const char* program)
{
    return fs::path(g_get_user_data_dir()) / program;
}

fs::path EngineCacheFolder()
{
    const fs::path folder = fs::path(g_get_user_cache_dir()) / WideToUtf8(std::wstring(KnownFolders::kMakerName)) /
        WideToUtf8(std::wstring(KnownFolders::kProductName)) / "WebKit";
    return KnownFolders::CreateFolder(folder) ? folder : fs::path();
}

// The network cache that runs before the disk cache was turned off left behind: its records name
// the pages they came from, session ids included.
void RemoveEarlierNetworkCache(const fs::path& cacheFolder)
{
    std::error_code error;
    fs::remove_all(cacheFolder / "WebKitCache", error);
}

// Every web context made without a data manager of its own (the engine's default context among
// them) gets the program's: its cache in the program's cache folder. Every context keeps nothing
// in its disk cache: the network cache records each page it loads under the page's address (its
// speculative-load records list a page's subresources under the page's address whatever the
// page's answer asked of caches), and the program's pages carry the session id in theirs. The
// memory cache of live resources stays; cookies and local storage stay on disk.
GObject* ConstructWithProgramData(GType type, guint count, GObjectConstructParam* parameters)
{
    for (guint i = 0; i < count && g_dataManager != nullptr; ++i) {
        GValue* value = parameters[i].value;
        if (std::strcmp(parameters[i].pspec->name, "website-data-manager") == 0 && g_value_get_object(value) == nullptr)
            g_value_set_object(value, g_dataManager);
    }
    GObject* context = g_contextConstructor(type, count, parameters);
    webkit_web_context_set_cache_model(WEBKIT_WEB_CONTEXT(context), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return context;
}

void UseProgramWebContexts(const char* program)
{
    if (g_contextConstructor != nullptr)
        return;
    const fs::path cache = EngineCacheFolder();
    // Without the program's folder the engine's own one, private by the mask, rather than none.
    if (!cache.empty()) {
        RemoveEarlierNetworkCache(cache);
        g_dataManager = webkit_website_data_manager_new(
            "base-data-directory", EngineDataFolder(program).c_str(), "base-cache-directory", cache.c_str(), nullptr);
    }
    // Kept for the whole run: the class must not be finalised with our constructor in it.
    auto* contextClass = static_cast<GObjectClass*>(g_type_class_ref(WEBKIT_TYPE_WEB_CONTEXT));
    g_contextConstructor = contextClass->constructor;
    contextClass->constructor = &ConstructWithProgramData;
}

}  // namespace

void KeepWebDataPrivate()
{
    KeepNewFilesPrivate();
    // The engine's default folders, named after the program as GLib knows it.
    const char* program = g_get_prgname();
    if (program == nullptr || *program == '\0')
        return;
    MakePrivate(fs::path(g_get_user_cache_dir()) / program);
    MakePrivate(EngineDataFolder(program));
    UseProgramWebContexts(program);
}
