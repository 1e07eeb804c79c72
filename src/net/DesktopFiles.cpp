/*
 * Places desktop entries and the default-applications list below the user's XDG homes, and
 * rewrites such a file when its bytes change.
 */
#include "net/DesktopFiles.h"

#include <algorithm>
#include <system_error>

#include "common/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/PosixFile.h"

bool WriteDesktopFileWhenDifferent(const std::filesystem::path& file, const std::string& content)
{
    if (ReadAllBytes(file) == content)
        return true;
    std::error_code error;
    // A failure here is not reported by itself; the result of the write decides.
    std::filesystem::create_directories(file.parent_path(), error);
    int errorNumber = 0;
    return CAtomicFile::Write(file, content, CAtomicFile::Options{}, errorNumber);
}

bool IsUsableDesktopPath(std::string_view path)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and count
    // as a control character.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    return IsValidUtf8(path) && std::none_of(path.begin(), path.end(), isControl);
}

std::filesystem::path DesktopApplicationsFolder()
{
    const std::filesystem::path dataHome = KnownFolders::DataHome();
    // Without this test an empty home would give the relative path "applications".
    return dataHome.empty() ? std::filesystem::path() : dataHome / "applications";
}

std::filesystem::path MimeAppsListFile()
{
    const std::filesystem::path configHome = KnownFolders::ConfigHome();
    return configHome.empty() ? std::filesystem::path() : configHome / "mimeapps.list";
}
