/*
 * Builds the text of a desktop entry for the running program, compares it byte for byte with the
 * file on disk, and writes that same text when the two differ. The file paths come in through
 * SLocations, so checks and writes work on whatever folders the caller names. The start-up step
 * asks for a system handler first, then checks, and writes only when the check fails. An empty
 * applications folder or list path makes a registration fail, but makes a withdrawal succeed with
 * nothing to do.
 */
#include "net/UrlProtocolRegistration.h"
#include "net/DesktopFiles.h"
#include "net/MimeAppsList.h"
#include "net/SystemDesktopEntries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "common/ApplicationLog.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace fs = std::filesystem;

namespace {

void Log(const wchar_t* text)
{
    WriteApplicationLog(text, false, false);
}

}  // namespace

CUrlProtocolRegistration::SLocations CUrlProtocolRegistration::DefaultLocations()
{
    std::error_code error;
    SLocations locations;
    // A failed read leaves an empty path instead of throwing; DesktopEntry then yields nothing and
    // the registration fails.
    locations.programFile = fs::read_symlink("/proc/self/exe", error);
    locations.applicationsFolder = DesktopApplicationsFolder();
    locations.mimeAppsList = MimeAppsListFile();
    locations.systemApplicationsFolders = SystemApplicationsFolders();
    return locations;
}

CUrlProtocolRegistration::CUrlProtocolRegistration(SLocations locations)
    : m_locations(std::move(locations))
{ }

// The path /opt/$app/100% comes out as "/opt/\\$app/100%%", the outer quotes included.
std::string CUrlProtocolRegistration::QuoteExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char ch : argument) {
        switch (ch) {
        case '"':
        case '`':
        case '$':
            quoted += "\\\\";  // the quoting's backslash, itself escaped for the string value
            quoted += ch;
            break;
        case '\\':
            // Four for one: doubled for the quoting, then each of the two doubled again for the
            // string value.
            quoted += "\\\\\\\\";
            break;
        case '%':
            quoted += "%%";
            break;
        default:
            quoted += ch;
        }
    }
    quoted += '"';
    return quoted;
}

std::optional<std::string> CUrlProtocolRegistration::DesktopEntry() const
{
    const std::string program = m_locations.programFile.string();
    if (program.empty() || !IsUsableDesktopPath(program))
        return std::nullopt;
    std::string entry = "[Desktop Entry]\n";
    entry += "Type=Application\n";
    entry += std::string("Name=") + ProtocolName + "\n";
    entry += std::string("Comment=URL:") + ProtocolName + " Protocol\n";
    // The "%u" is added after the quoting, which would double its percent sign and turn it into
    // plain text.
    entry += "Exec=" + QuoteExecArgument(program) + " %u\n";
    entry += std::string("Icon=") + InstalledIconName + "\n";
    entry += "Terminal=false\n";
    entry += "NoDisplay=true\n";
    entry += std::string("MimeType=") + SchemeMimeType + ";\n";
    return entry;
}

fs::path CUrlProtocolRegistration::SystemHandler() const
{
    return SystemEntryFor(SchemeMimeType, m_locations.systemApplicationsFolders);
}

bool CUrlProtocolRegistration::WithdrawUserEntries() const
{
    // With an empty folder DesktopFile() would be a bare file name, looked up in the working
    // directory.
    if (m_locations.applicationsFolder.empty() || m_locations.mimeAppsList.empty())
        return true;
    return WithdrawUserSchemeEntry(SchemeMimeType, DesktopFile(), m_locations.mimeAppsList);
}

bool CUrlProtocolRegistration::IsDefaultHandler() const
{
    const std::optional<std::string> list = ReadAllBytes(m_locations.mimeAppsList);
    // A list that cannot be read counts as not naming this program.
    return list && CMimeAppsList(*list).DefaultFor(SchemeMimeType) == DesktopFileName;
}

bool CUrlProtocolRegistration::IsRegistered() const
{
    const std::optional<std::string> entry = DesktopEntry();
    if (!entry || m_locations.applicationsFolder.empty() || m_locations.mimeAppsList.empty())
        return false;
    // An unreadable file yields no value, which compares unequal to any text.
    return ReadAllBytes(DesktopFile()) == *entry && IsDefaultHandler();
}

bool CUrlProtocolRegistration::WriteDefaultHandler() const
{
    // Without a readable list the new one starts from empty text.
    CMimeAppsList list(ReadAllBytes(m_locations.mimeAppsList).value_or(std::string()));
    list.SetDefault(SchemeMimeType, DesktopFileName);
    return WriteDesktopFileWhenDifferent(m_locations.mimeAppsList, list.Text());
}

bool CUrlProtocolRegistration::Register() const
{
    const std::optional<std::string> entry = DesktopEntry();
    if (!entry || m_locations.applicationsFolder.empty() || m_locations.mimeAppsList.empty())
        return false;
    // The entry goes first, so that the list is not pointed at a desktop file that could not be
    // written.
    if (!WriteDesktopFileWhenDifferent(DesktopFile(), *entry))
        return false;
    return IsDefaultHandler() || WriteDefaultHandler();
}

bool IsUrlProtocolRegistered()
{
    return CUrlProtocolRegistration(CUrlProtocolRegistration::DefaultLocations()).IsRegistered();
}

bool RegisterUrlProtocol()
{
    return CUrlProtocolRegistration(CUrlProtocolRegistration::DefaultLocations()).Register();
}

void EnsureUrlProtocolRegistered()
{
    const CUrlProtocolRegistration registration(CUrlProtocolRegistration::DefaultLocations());
    const fs::path systemEntry = registration.SystemHandler();
    // A system entry ends the step even when the withdrawal fails; the failure is only logged, and
    // nothing is registered beside the system's entry.
    if (!systemEntry.empty()) {
        if (!registration.WithdrawUserEntries())
            Log(L"The user's own entry of the application protocol could not be removed.");
        return;
    }
    if (registration.IsRegistered())
        return;
    Log(L"Application protocol not registered. Try to register.");
    Log(registration.Register() ? L"Application successfully registered." : L"Application protocol registration failed.");
}
