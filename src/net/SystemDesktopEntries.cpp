/*
 * Searches application folders for a desktop entry that handles a MIME type, and takes back the
 * entry and the default that were registered for the user. SystemApplicationsFolders gives the
 * folders in search order, and SystemEntryFor reads their entries until one matches.
 * WithdrawUserSchemeEntry works on the two files it is given and shares no state with the search.
 */
#include "net/SystemDesktopEntries.h"
#include "net/DesktopFiles.h"
#include "net/MimeAppsList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/PosixFile.h"

namespace fs = std::filesystem;

namespace {

// A desktop entry is a few hundred bytes; anything far larger is no entry to read whole.
constexpr std::size_t kLargestEntry = 256 * 1024;

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Compares whole items without regard to case: for "a/b;c/d;" it tests "a/b", "c/d" and the empty
// item after the last semicolon. When no semicolon is left, the item ends with the list, and start
// moves one past the size, which ends the loop.
bool ListsMimeType(std::string_view list, std::string_view mimeType)
{
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (EqualNoCase(list.substr(start, end - start), mimeType))
            return true;
        start = end + 1;
    }
    return false;
}

// Reads the keys of the entry's main group only; localized and other groups' keys do not count.
bool EntryHandles(const std::string& text, std::string_view mimeType)
{
    std::istringstream lines(text);
    bool inMainGroup = false;
    bool handles = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        // A later MimeType line of the group replaces the result of an earlier one. The loop runs
        // on after a match because a "Hidden=true" further down still rules the entry out.
        if (line.rfind("MimeType=", 0) == 0)
            handles = ListsMimeType(std::string_view(line).substr(9), mimeType);
        else if (line == "Hidden=true")
            return false;
    }
    return handles;
}

}  // namespace

std::vector<fs::path> SystemApplicationsFolders()
{
    const char* variable = std::getenv("XDG_DATA_DIRS");
    const std::string dataDirs = variable != nullptr && *variable != '\0' ? variable : "/usr/local/share:/usr/share";
    std::vector<fs::path> folders;
    std::istringstream parts(dataDirs);
    for (std::string part; std::getline(parts, part, ':');) {
        // Empty and relative parts are dropped: "/usr/share::data" gives just
        // "/usr/share/applications".
        if (!part.empty() && fs::path(part).is_absolute())
            folders.push_back(fs::path(part) / "applications");
    }
    return folders;
}

fs::path SystemEntryFor(std::string_view mimeType, const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders) {
        std::error_code error;
        // A folder that cannot be opened sets error, so its loop is not entered and the search
        // goes on with the next folder. An error from the checks on a single file does not end the
        // loop, because increment sets error anew.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const fs::path& file = it->path();
            if (file.extension() != ".desktop" || !it->is_regular_file(error))
                continue;
            // On failure file_size returns the largest value of its type, so a file of unknown
            // size is skipped too.
            if (it->file_size(error) > kLargestEntry)
                continue;
            const std::optional<std::string> text = ReadAllBytes(file);
            if (text && EntryHandles(*text, mimeType))
                return file;
        }
    }
    return {};
}

bool WithdrawUserSchemeEntry(std::string_view mimeType, const fs::path& desktopFile, const fs::path& mimeAppsList)
{
    // Stays true when no list can be read, as there is then no default to take back.
    bool withdrawn = true;
    if (std::optional<std::string> text = ReadAllBytes(mimeAppsList)) {
        CMimeAppsList list(*text);
        if (list.DefaultFor(mimeType) == desktopFile.filename().string()) {
            list.RemoveDefault(mimeType);
            withdrawn = WriteDesktopFileWhenDifferent(mimeAppsList, list.Text());
        }
    }
    std::error_code error;
    // Removing a file that is already gone is no error, so withdrawing twice succeeds as well. The
    // removal is tried even when the list could not be written.
    fs::remove(desktopFile, error);
    return withdrawn && !error;
}
