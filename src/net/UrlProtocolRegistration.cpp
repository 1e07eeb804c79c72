#include "net/UrlProtocolRegistration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/AtomicFile.h"
#include "app/ApplicationLog.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/PosixFile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaultGroup = "[Default Applications]";

// The previous version stays as "<name>.bak"; a crash leaves either the old or the new file.
bool ReplaceFile(const fs::path& file, const std::string& content)
{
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

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

bool IsGroupHeader(const std::string& line)
{
    const std::string trimmed = Trimmed(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

// Where the key or the group stands in the lines of a mimeapps.list.
struct SKeyPosition
{
    std::optional<std::size_t> group;
    std::optional<std::size_t> key;
};

SKeyPosition FindDefaultKey(const std::vector<std::string>& lines, std::string_view key)
{
    SKeyPosition position;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsGroupHeader(lines[i])) {
            if (position.group)
                break;
            if (Trimmed(lines[i]) == kDefaultGroup)
                position.group = i;
            continue;
        }
        if (!position.group)
            continue;
        const std::size_t equals = lines[i].find('=');
        if (!position.key && equals != std::string::npos && Trimmed(lines[i].substr(0, equals)) == key)
            position.key = i;
    }
    return position;
}

std::string FirstEntry(const std::string& line)
{
    const std::string value = line.substr(line.find('=') + 1);
    std::istringstream entries(value);
    for (std::string entry; std::getline(entries, entry, ';');) {
        entry = Trimmed(entry);
        if (!entry.empty())
            return entry;
    }
    return {};
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

void Log(const wchar_t* text)
{
    WriteApplicationLog(text, false, false);
}

}  // namespace

CUrlProtocolRegistration::SLocations CUrlProtocolRegistration::DefaultLocations()
{
    std::error_code error;
    SLocations locations;
    locations.programFile = fs::read_symlink("/proc/self/exe", error);
    const fs::path dataHome = KnownFolders::DataHome();
    const fs::path configHome = KnownFolders::ConfigHome();
    if (!dataHome.empty())
        locations.applicationsFolder = dataHome / "applications";
    if (!configHome.empty())
        locations.mimeAppsList = configHome / "mimeapps.list";
    return locations;
}

CUrlProtocolRegistration::CUrlProtocolRegistration(SLocations locations)
    : m_locations(std::move(locations))
{ }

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
    if (program.empty() || !IsValidUtf8WithoutControls(program))
        return std::nullopt;
    std::string entry = "[Desktop Entry]\n";
    entry += "Type=Application\n";
    entry += std::string("Name=") + ProtocolName + "\n";
    entry += std::string("Comment=URL:") + ProtocolName + " Protocol\n";
    entry += "Exec=" + QuoteExecArgument(program) + " %u\n";
    entry += "Icon=velmora\n";
    entry += "Terminal=false\n";
    entry += "NoDisplay=true\n";
    entry += std::string("MimeType=") + SchemeMimeType + ";\n";
    return entry;
}

bool CUrlProtocolRegistration::IsDesktopFileCurrent(const std::string& entry) const
{
    return ReadAllBytes(DesktopFile()) == entry;
}

bool CUrlProtocolRegistration::IsDefaultHandler() const
{
    const std::optional<std::string> list = ReadAllBytes(m_locations.mimeAppsList);
    if (!list)
        return false;
    const std::vector<std::string> lines = SplitLines(*list);
    const SKeyPosition position = FindDefaultKey(lines, SchemeMimeType);
    return position.key && FirstEntry(lines[*position.key]) == DesktopFileName;
}

bool CUrlProtocolRegistration::IsRegistered() const
{
    const std::optional<std::string> entry = DesktopEntry();
    if (!entry || m_locations.applicationsFolder.empty() || m_locations.mimeAppsList.empty())
        return false;
    return IsDesktopFileCurrent(*entry) && IsDefaultHandler();
}

bool CUrlProtocolRegistration::WriteDefaultHandler() const
{
    const std::optional<std::string> list = ReadAllBytes(m_locations.mimeAppsList);
    std::vector<std::string> lines = list ? SplitLines(*list) : std::vector<std::string>();
    const std::string keyLine = std::string(SchemeMimeType) + "=" + DesktopFileName + ";";
    const SKeyPosition position = FindDefaultKey(lines, SchemeMimeType);
    if (position.key) {
        lines[*position.key] = keyLine;
    } else if (position.group) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*position.group + 1), keyLine);
    } else {
        if (!lines.empty() && !Trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.emplace_back(kDefaultGroup);
        lines.push_back(keyLine);
    }
    return ReplaceFile(m_locations.mimeAppsList, JoinLines(lines));
}

bool CUrlProtocolRegistration::Register() const
{
    const std::optional<std::string> entry = DesktopEntry();
    if (!entry || m_locations.applicationsFolder.empty() || m_locations.mimeAppsList.empty())
        return false;
    if (!IsDesktopFileCurrent(*entry) && !ReplaceFile(DesktopFile(), *entry))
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
    if (IsUrlProtocolRegistered())
        return;
    Log(L"Application protocol not registered. Try to register.");
    Log(RegisterUrlProtocol() ? L"Application successfully registered." : L"Application protocol registration failed.");
}
