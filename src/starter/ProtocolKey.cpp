/*
 * Writes the user's handler for the starter's link scheme as two files, a desktop entry and the
 * default-applications list that refers to it by name. Register builds the entry text first, then
 * either gives way to a system entry or writes the desktop file and, after it, the list. The
 * locations given at construction are the only state, so a further call looks at the files again
 * and can repair them.
 */
#include "starter/ProtocolKey.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "common/AtomicFile.h"
#include "net/DesktopFiles.h"
#include "net/UrlProtocolRegistration.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"
#include "net/MimeAppsList.h"
#include "net/SystemDesktopEntries.h"

namespace fs = std::filesystem;

CProtocolKey::SLocations CProtocolKey::DefaultLocations(const fs::path& starterFile)
{
    SLocations locations;
    locations.starterFile = starterFile;
    locations.applicationsFolder = DesktopApplicationsFolder();
    locations.mimeAppsList = MimeAppsListFile();
    locations.systemApplicationsFolders = SystemApplicationsFolders();
    return locations;
}

CProtocolKey::CProtocolKey(SLocations locations)
    : m_locations(std::move(locations))
{ }

std::optional<std::string> CProtocolKey::DesktopEntry() const
{
    const std::string starter = m_locations.starterFile.string();
    // An empty path, which the starter passes when it cannot find itself, ends here too, and
    // Register then returns false before it touches a file.
    if (starter.empty() || !IsUsableDesktopPath(starter))
        return std::nullopt;
    std::string entry = "[Desktop Entry]\n";
    entry += "Type=Application\n";
    entry += std::string("Name=") + ProtocolName + "\n";
    entry += std::string("Comment=URL:") + ProtocolName + " Protocol\n";
    entry += "Exec=" + CUrlProtocolRegistration::QuoteExecArgument(starter) + " %u\n";
    entry += std::string("Icon=") + InstalledIconName + "\n";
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
    if (!SystemEntryFor(SchemeMimeType, m_locations.systemApplicationsFolders).empty())
        return WithdrawUserSchemeEntry(SchemeMimeType, DesktopFile(), m_locations.mimeAppsList);
    // The desktop file goes first: if it cannot be written, the list is not changed to name it.
    if (!WriteDesktopFileWhenDifferent(DesktopFile(), *entry))
        return false;
    // With no list to read, editing starts from empty text, which lets a first registration create
    // the file.
    CMimeAppsList list(ReadAllBytes(m_locations.mimeAppsList).value_or(std::string()));
    if (list.DefaultFor(SchemeMimeType) == DesktopFileName)
        return true;
    list.SetDefault(SchemeMimeType, DesktopFileName);
    return WriteDesktopFileWhenDifferent(m_locations.mimeAppsList, list.Text());
}
