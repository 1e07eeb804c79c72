#pragma once

// The program's well-known files and folders below the user's application-data folder.
//
//   application-data folder   $XDG_DATA_HOME/ (or ~/.local/share/)
//   maker folder              application-data folder + "Korvell/"
//   data folder               maker folder + "Velmora/" ("Orvado/" for the sibling edition)
//   sub folder                data folder + name + "/"
//   sub-agency folder         sub folder + number + "/"
//   icon folder               sub-agency folder + "icons/"
//   init folder, logging folder   data folder + "init/", + "logging/"
//
// Every folder text ends with "/". A builder asked to create makes every missing level and
// counts an existing folder as success; without the request it does not look at the disk.
// Builders return false (leaving the output empty or partial) when a folder cannot be had.

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CString.h"

// The shell folder ids the program asks for; only the roaming application-data folder exists
// here.
constexpr int CSIDL_APPDATA = 0x001A;

class CAppPaths
{
public:
    // Index into the table of well-known files.
    enum FileIndex : int
    {
        ApplicationLog = 0,
        RestErrLog = 1,
        RestStdLog = 2,
        RestIni = 3,
        VrIni = 4,
        UrlsIni = 5,
        NoUpdateInit = 6,
        ProxyIni = 7,
        BosysControlIni = 8,
        FileCount = 9
    };

    static CAppPaths& GetInstance();

    // Tests build their own table; the program uses GetInstance.
    CAppPaths() = default;
    CAppPaths(const CAppPaths&) = delete;
    CAppPaths& operator=(const CAppPaths&) = delete;

    // With nameOnly the bare file name; else the full path, built on first use (creating its
    // folder) and cached; null when the folder cannot be built (the next call tries again).
    // The returned text lives as long as this object.
    const wchar_t* GetPath(int index, bool nameOnly = false);

    const wchar_t* GetLogPath() { return GetPath(ApplicationLog); }
    const wchar_t* GetRestIniPath() { return GetPath(RestIni); }
    const wchar_t* GetBosysIniPath() { return GetPath(BosysControlIni); }
    const wchar_t* GetVRIniPath(bool nameOnly = false) { return GetPath(VrIni, nameOnly); }
    const wchar_t* GetUrlsIniPath(bool nameOnly = false) { return GetPath(UrlsIni, nameOnly); }
    const wchar_t* GetNoUpdatePath(bool nameOnly = false) { return GetPath(NoUpdateInit, nameOnly); }
    const wchar_t* GetProxyIniPath(bool nameOnly = false) { return GetPath(ProxyIni, nameOnly); }

    static bool GetSpecialFolder(CString& out, int folderId, bool create);
    static bool GetMakerFolder(CString& out, bool create);
    static bool GetDataFolder(CString& out, bool create);
    static bool GetInitFolder(CString& out, bool create);
    static bool GetLoggingFolder(CString& out, bool create);
    static bool GetSubFolder(CString& out, const wchar_t* name, bool create);
    static bool GetSubAgencyFolder(CString& out, const wchar_t* name, unsigned number, bool create);
    static bool GetIconFolder(CString& out, const wchar_t* name, unsigned number, bool create);

    // The sibling edition is chosen by the program file's name (without extension).
    static bool IsOrvadoProgramName(std::wstring_view programName);

private:
    // Slots 9 and 10 stay empty; the table keeps the size of the stored layout.
    static constexpr std::size_t CacheSlots = 11;

    std::mutex m_lock;
    std::array<std::optional<std::wstring>, CacheSlots> m_cache;
};
