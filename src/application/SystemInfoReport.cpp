/*
 * Composes a plain-text report of the operating system, the libraries in use and the program
 * version. The system name comes from the os-release file and the kernel data; library versions
 * come from the libraries' own version calls or, for two of them, from the file name of the loaded
 * object. Compose only formats what it is given, so the caller collects the name and the libraries
 * first.
 */
#include "application/SystemInfoReport.h"

#include <curl/curl.h>
#include <gnu/libc-version.h>
#include <link.h>
#include <lzma.h>
#include <openssl/crypto.h>
#include <sqlite3.h>
#include <sys/utsname.h>

#include <filesystem>
#include <string>

#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

CString Wide(std::string_view text)
{
    return CString(Utf8ToWide(std::string(text)));
}

// The value of `key` in an os-release text: KEY=value, the value maybe in quotes with
// backslash escapes.
std::string OsReleaseValue(std::string_view text, std::string_view key)
{
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        // The character after the key must be "=", otherwise "VERSION" would also match a
        // "VERSION_ID=12" line. The first matching line decides, even when its value is empty.
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=')
            continue;
        std::string_view value = line.substr(key.size() + 1);
        // The carriage return of a CRLF line must go before the quote test, which looks at the
        // last character.
        if (!value.empty() && value.back() == '\r')
            value.remove_suffix(1);
        // The length test keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::string unescaped;
        for (size_t i = 0; i < value.size(); ++i) {
            // A backslash is dropped and the character after it taken literally, so \" gives a
            // quote. One at the very end has no follower and is kept.
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            unescaped += value[i];
        }
        return unescaped;
    }
    return {};
}

SLibraryVersion Found(const wchar_t* name, const CString& version)
{
    // An empty version stands for a failed lookup, and the failure text then takes its place in
    // the report.
    return version.IsEmpty() ? SLibraryVersion{name, CString(), L"not loaded"} : SLibraryVersion{name, version, {}};
}

// Callback of dl_iterate_phdr, which passes the caller's vector through data. Objects without a
// name, such as the main program, are skipped. Returning 0 continues the walk; another value would
// end it.
int CollectObject(dl_phdr_info* info, size_t, void* data)
{
    auto* names = static_cast<std::vector<std::string>*>(data);
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        names->emplace_back(info->dlpi_name);
    return 0;
}

}  // namespace

bool CSystemInfoReport::GetOsDisplayName(CString& name)
{
    std::string osRelease;
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        // The second path is tried only when the first file cannot be read; the two are not
        // merged.
        if (const auto bytes = ReadAllBytes(file)) {
            osRelease = *bytes;
            break;
        }
    }
    utsname kernel{};
    const bool haveKernel = uname(&kernel) == 0;
    // Either source alone is enough for a name; the call fails only when both are lacking.
    if (osRelease.empty() && !haveKernel) {
        name.Empty();
        return false;
    }
    name = OsDisplayName(osRelease, haveKernel ? kernel.release : "", haveKernel ? kernel.machine : "");
    return true;
}

// Works on the passed texts alone and does no system calls, so it gives the same name for the same
// input. With PRETTY_NAME "Debian GNU/Linux 12", release "6.1.0" and machine "x86_64" the result
// is "Debian GNU/Linux 12, Kernel 6.1.0, x86_64".
CString CSystemInfoReport::OsDisplayName(
    std::string_view osRelease, std::string_view kernelRelease, std::string_view machine)
{
    std::string system = OsReleaseValue(osRelease, "PRETTY_NAME");
    if (system.empty()) {
        system = OsReleaseValue(osRelease, "NAME");
        const std::string version = OsReleaseValue(osRelease, "VERSION");
        // The space is added only after a name, so a version without NAME does not start with a
        // blank.
        if (!version.empty())
            system += (system.empty() ? "" : " ") + version;
    }
    if (system.empty())
        system = "Linux";
    if (!kernelRelease.empty())
        system += ", Kernel " + std::string(kernelRelease);
    if (!machine.empty())
        system += ", " + std::string(machine);
    return Wide(system);
}

void CSystemInfoReport::AppendFileVersionLine(const SLibraryVersion& library, CString& text)
{
    // Both forms pad the name to 20 columns so that the versions line up.
    if (library.version.IsEmpty())
        text.AppendFormat(L"\t%-20s # Failed: %s\n", library.name, library.failure);
    else
        text.AppendFormat(L"\t%-20s [%s]\n", library.name, library.version);
}

std::vector<SLibraryVersion> CSystemInfoReport::CoreLibraries()
{
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    return {
        Found(L"libcurl", curl != nullptr && curl->version != nullptr ? Wide(curl->version) : CString()),
        Found(L"OpenSSL", Wide(OpenSSL_version(OPENSSL_VERSION))),
        Found(L"SQLite", Wide(sqlite3_libversion())),
        Found(L"JsonCpp", LoadedObjectFileName("libjsoncpp.so")),
        Found(L"libsecret", LoadedObjectFileName("libsecret-1.so")),
        Found(L"liblzma", Wide(lzma_version_string())),
        Found(L"glibc", Wide(gnu_get_libc_version())),
    };
}

CString CSystemInfoReport::LoadedObjectFileName(std::string_view fileNamePrefix)
{
    std::vector<std::string> objects;
    dl_iterate_phdr(&CollectObject, &objects);
    for (const std::string& object : objects) {
        const std::filesystem::path path(object);
        // A prefix is compared because the loaded name usually goes on with a number, as in
        // "libjsoncpp.so.25".
        if (!path.filename().string().starts_with(fileNamePrefix))
            continue;
        std::error_code error;
        // Follows symbolic links to the real file, whose name often carries the fuller version. If
        // that fails, the name under which the object was loaded is used.
        const std::filesystem::path real = std::filesystem::canonical(path, error);
        return Wide((error ? path : real).filename().string());
    }
    // Empty when no loaded object matches, which Found turns into "not loaded".
    return {};
}

CString CSystemInfoReport::Compose(
    const CString& osName, const std::vector<SLibraryVersion>& libraries, const CString& version)
{
    CString text = L"\nBetriebssystem: " + osName + L"\nDLLs:\n";
    for (const SLibraryVersion& library : libraries)
        AppendFileVersionLine(library, text);
    text.AppendFormat(L"Velmora: %s\n", version);
    return text;
}
