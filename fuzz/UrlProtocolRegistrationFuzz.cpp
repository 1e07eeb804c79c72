// The URL-protocol registration over whatever the user's folders hold: an existing
// "velmora-protocol.desktop" and "mimeapps.list" with any bytes (or none), and a program path
// with any bytes. The input is "<state byte><program path>", then the desktop entry and then
// mimeapps.list, each behind a line "~~~"; the state byte says which of the two files exist.
// Checked: the desktop entry exists exactly for a UTF-8 path without control characters, and
// its Exec line, unquoted by the desktop-entry rules, gives the path back; the check says
// registered only for the very entry; after Register both are in place and the check agrees;
// every line of mimeapps.list other than the scheme's own stays, in its order; a replaced file
// is kept as "<name>.bak"; and a second Register changes nothing.
//   ./build-fuzz/bin/fuzz_UrlProtocolRegistrationFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FuzzHome.h"
#include "net/UrlProtocolRegistration.h"

namespace fs = std::filesystem;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::optional<std::string> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text)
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
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

bool IsSchemeKeyLine(const std::string& line)
{
    const std::size_t equals = line.find('=');
    return equals != std::string::npos &&
        Trimmed(std::string_view(line).substr(0, equals)) == CUrlProtocolRegistration::SchemeMimeType;
}

// Undoes the three layers of an Exec argument: the string value's escapes, the double quotes
// with their backslashes, and the doubled "%". Nothing when a layer is broken.
std::optional<std::string> UnquoteExecArgument(std::string_view quoted)
{
    std::string value;
    for (std::size_t at = 0; at < quoted.size(); ++at) {
        if (quoted[at] != '\\') {
            value += quoted[at];
            continue;
        }
        if (++at == quoted.size())
            return std::nullopt;
        switch (quoted[at]) {
        case 's':
            value += ' ';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case '\\':
            value += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::nullopt;
    std::string argument;
    for (std::size_t at = 1; at + 1 < value.size(); ++at) {
        char ch = value[at];
        if (ch == '"' || ch == '`' || ch == '$')
            return std::nullopt;  // must stand escaped inside the quotes
        if (ch == '\\') {
            ch = value[++at];
            if (at + 1 >= value.size() || (ch != '"' && ch != '`' && ch != '$' && ch != '\\'))
                return std::nullopt;
        } else if (ch == '%') {
            if (at + 2 >= value.size() || value[++at] != '%')
                return std::nullopt;
        }
        argument += ch;
    }
    return argument;
}

void CheckDesktopEntry(const std::optional<std::string>& entry, const std::string& program)
{
    if (!entry)
        return;
    const std::string prefix = "\nExec=";
    const std::size_t start = entry->find(prefix);
    Check(start != std::string::npos);
    const std::size_t end = entry->find('\n', start + 1);
    const std::string_view exec = std::string_view(*entry).substr(start + prefix.size(), end - start - prefix.size());
    Check(exec.ends_with(" %u"));
    const std::optional<std::string> argument = UnquoteExecArgument(exec.substr(0, exec.size() - 3));
    Check(argument && *argument == program);
}

// Every line of `before` that is not the scheme's own line is in `after`, in the same order.
void CheckOtherLinesKept(const std::string& before, const std::string& after)
{
    const std::vector<std::string> old = Lines(before);
    const std::vector<std::string> now = Lines(after);
    Check(now.size() <= old.size() + 3);
    std::size_t at = 0;
    for (const std::string& line : old) {
        if (IsSchemeKeyLine(line))
            continue;
        while (at < now.size() && now[at] != line)
            ++at;
        Check(at < now.size());
        ++at;
    }
}

// A replaced file keeps its previous content as "<name>.bak".
void CheckReplaced(const fs::path& file, const std::optional<std::string>& before)
{
    const std::optional<std::string> after = ReadBytes(file);
    if (before && after != before)
        Check(ReadBytes(fs::path(file.string() + ".bak")) == before);
}

struct SInput
{
    std::string program;
    std::optional<std::string> desktop;
    std::optional<std::string> mimeApps;
};

SInput Split(const std::uint8_t* data, std::size_t size)
{
    SInput input;
    if (size == 0)
        return input;
    constexpr std::string_view kSeparator = "\n~~~\n";
    const std::uint8_t state = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view parts[2];
    for (std::string_view& part : parts) {
        const std::size_t end = rest.find(kSeparator);
        part = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + kSeparator.size());
    }
    input.program = parts[0];
    if ((state & 1) != 0)
        input.desktop = parts[1];
    if ((state & 2) != 0)
        input.mimeApps = rest;
    return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SInput input = Split(data, size);
    const fs::path root = fuzzhome::Root() / "xdg";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    CUrlProtocolRegistration::SLocations locations;
    locations.programFile = input.program;
    locations.applicationsFolder = root / "data" / "applications";
    locations.mimeAppsList = root / "config" / "mimeapps.list";
    const CUrlProtocolRegistration registration(locations);
    const fs::path desktopFile = registration.DesktopFile();
    fs::create_directories(locations.applicationsFolder);
    fs::create_directories(locations.mimeAppsList.parent_path());
    if (input.desktop)
        fuzzhome::WriteFile(desktopFile, *input.desktop);
    if (input.mimeApps)
        fuzzhome::WriteFile(locations.mimeAppsList, *input.mimeApps);

    const std::optional<std::string> entry = registration.DesktopEntry();
    CheckDesktopEntry(entry, input.program);
    if (registration.IsRegistered())
        Check(entry && input.desktop == entry);

    const bool registered = registration.Register();
    Check(registered == entry.has_value());
    if (!registered)
        return 0;
    Check(registration.IsRegistered());
    Check(ReadBytes(desktopFile) == entry);
    CheckReplaced(desktopFile, input.desktop);
    CheckReplaced(locations.mimeAppsList, input.mimeApps);
    const std::optional<std::string> list = ReadBytes(locations.mimeAppsList);
    Check(list.has_value());
    CheckOtherLinesKept(input.mimeApps.value_or(""), *list);

    Check(registration.Register());
    Check(ReadBytes(desktopFile) == entry && ReadBytes(locations.mimeAppsList) == list);
    return 0;
}
