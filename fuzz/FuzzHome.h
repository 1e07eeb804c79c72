#pragma once

// A private home for the targets whose code reads or writes the program's files (ini files,
// caches, the application log): made once per process under $TMPDIR (else /tmp), with HOME
// and the XDG folders pointed at it before any folder is asked for, and removed at exit. No
// target touches the real home of whoever runs it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "common/AppPaths.h"
#include "platform/CString.h"
#include "platform/CodePage.h"

namespace fuzzhome {

inline std::filesystem::path& RootSlot()
{
    static std::filesystem::path root;
    return root;
}

inline void RemoveRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(RootSlot(), ignored);
}

// The folder that stands in for HOME; the first call makes it.
inline const std::filesystem::path& Root()
{
    std::filesystem::path& root = RootSlot();
    if (root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velfuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        const std::string home = root.string();
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::filesystem::create_directory(root / "runtime");
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        std::atexit(RemoveRoot);
    }
    return root;
}

inline std::filesystem::path ToPath(const CString& folder)
{
    return std::filesystem::path(WideToUtf8(folder.Std()));
}

// The program's data folder, maker folder and init folder, made on the first call.
inline const std::filesystem::path& DataFolder()
{
    static const std::filesystem::path folder = [] {
        Root();
        CString text;
        if (!CAppPaths::GetDataFolder(text, true))
            std::abort();
        return ToPath(text);
    }();
    return folder;
}

inline const std::filesystem::path& MakerFolder()
{
    static const std::filesystem::path folder = [] {
        Root();
        CString text;
        if (!CAppPaths::GetMakerFolder(text, true))
            std::abort();
        return ToPath(text);
    }();
    return folder;
}

inline const std::filesystem::path& InitFolder()
{
    static const std::filesystem::path folder = [] {
        Root();
        CString text;
        if (!CAppPaths::GetInitFolder(text, true))
            std::abort();
        return ToPath(text);
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        std::abort();
}

// Targets whose parsers log every rejected input keep the log small: it is removed now and
// then, and the log reopens a removed file by itself.
inline void TrimApplicationLog()
{
    static unsigned runs = 0;
    if (++runs % 4096 != 0)
        return;
    const wchar_t* log = CAppPaths::GetInstance().GetLogPath();
    if (log != nullptr) {
        std::error_code ignored;
        std::filesystem::remove(ToPath(CString(log)), ignored);
    }
}

}  // namespace fuzzhome
