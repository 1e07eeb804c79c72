#include "starter/ProtocolKey.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "app/AtomicFile.h"
#include "net/UrlProtocolRegistration.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/PosixFile.h"
#include "starter/MimeAppsList.h"

namespace fs = std::filesystem;

namespace {

// Writes `content` unless the file holds it already; the previous version stays as "<name>.bak".
bool WriteWhenDifferent(const fs::path& file, const std::string& content)
{
    if (ReadAllBytes(file) == content)
        return true;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    CAtomicFile::Options options;
    options.newFileMode = 0644;  // desktop files are read by the desktop's own services
    int errorNumber = 0;
    return CAtomicFile::Write(file, content, options, errorNumber);
}

bool IsValidUtf8WithoutControls(std::string_view text)
{
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    return IsValidUtf8(text) && std::none_of(text.begin(), text.end(), isControl);
}

}  // namespace

CProtocolKey::SLocations CProtocolKey::DefaultLocations(const fs::path& starterFile)
{
    SLocations locations;
    locations.starterFile = starterFile;
    const fs::path dataHome = KnownFolders::DataHome();
    const fs::path configHome = KnownFolders::ConfigHome();
    if (!dataHome.empty())
        locations.applicationsFolder = dataHome / "applications";
    if (!configHome.empty())
        locations.mimeAppsList = configHome / "mimeapps.list";
    return locations;
}

CProtocolKey::CProtocolKey(SLocations locations)
    : m_locations(std::move(locations))
{ }

std::optional<std::string> CProtocolKey::DesktopEntry() const
{
    const std::string starter = m_locations.starterFile.string();
    if (starter.empty() || !IsValidUtf8WithoutControls(starter))
        return std::nullopt;
    std::string entry = "[Desktop Entry]\n";
    entry += "Type=Application\n";
    entry += std::string("Name=") + ProtocolName + "\n";
    entry += std::string("Comment=URL:") + ProtocolName + " Protocol\n";
    entry += "Exec=" + CUrlProtocolRegistration::QuoteExecArgument(starter) + " %u\n";
    entry += "Icon=velmora\n";
    entry += "Terminal=false\n";
    entry += "NoDisplay=true\n";
    entry += std::string("MimeType=") + SchemeMimeType + ";\n";
    return entry;
}

bool CProtocolKey::Register() const
{
    const std::optional<std::string> entry = DesktopEntry();
    if (!entry || m_locations.applicationsFolder.empty() || m_locations.mimeAppsList.empty())
        return false;
    if (!WriteWhenDifferent(DesktopFile(), *entry))
        return false;
    CMimeAppsList list(ReadAllBytes(m_locations.mimeAppsList).value_or(std::string()));
    if (list.DefaultFor(SchemeMimeType) == DesktopFileName)
        return true;
    list.SetDefault(SchemeMimeType, DesktopFileName);
    return WriteWhenDifferent(m_locations.mimeAppsList, list.Text());
}
