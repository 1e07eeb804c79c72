/*
 * Parses a text of id and string pairs into a map and answers lookups from it. LoadFromFile reads
 * the whole file and passes it to LoadFromText, which cuts it into lines for AddLine to check and
 * store. Loading does not empty the map first, so a second load adds to it and ids already present
 * count as repeated.
 */
#include "common/StringTable.h"

#include <charconv>
#include <optional>

#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Unescape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end sees '\0' here and is kept as an ordinary character.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '\\' || (next != 'n' && next != 'r' && next != 't' && next != '\\')) {
            result += text[i];
            continue;
        }
        result += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\\';
        // Skips the second character of the pair, so an escaped backslash followed by n yields a
        // backslash and an n, not a line feed.
        ++i;
    }
    return result;
}

std::optional<UINT> ParseId(std::string_view digits)
{
    unsigned id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The end check rejects "12a", where parsing stops after 12; the error check rejects
    // 4294967296, which overflows. Signs and leading blanks fail too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return id;
}

void Note(std::vector<std::string>* problems, int lineNumber, const std::string& reason)
{
    if (problems != nullptr) {
        problems->push_back(std::to_string(lineNumber) + ": " + reason);
    }
}

}  // namespace

bool CStringTable::LoadFromFile(const std::filesystem::path& file, std::vector<std::string>* problems)
{
    const std::optional<std::string> content = ReadAllBytes(file);
    if (!content) {
        return false;
    }
    LoadFromText(*content, problems);
    return true;
}

void CStringTable::LoadFromText(std::string_view utf8, std::vector<std::string>* problems)
{
    // Left in place, the mark would become part of the first line and spoil its id or its '#'.
    if (utf8.starts_with(kUtf8Bom)) {
        utf8.remove_prefix(kUtf8Bom.size());
    }
    int lineNumber = 0;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        // Counts blank and comment lines too, so that reported numbers match the file.
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        AddLine(line, lineNumber, problems);
    }
}

void CStringTable::AddLine(std::string_view line, int lineNumber, std::vector<std::string>* problems)
{
    if (line.empty() || line.front() == '#') {
        return;
    }
    // Only the first tab separates; later ones belong to the text, which may also be empty.
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        Note(problems, lineNumber, "no tab between id and text");
        return;
    }
    const std::optional<UINT> id = ParseId(line.substr(0, tab));
    if (!id) {
        Note(problems, lineNumber, "id is not a number from 0 to 4294967295");
        return;
    }
    if (m_texts.contains(*id)) {
        Note(problems, lineNumber, "id " + std::to_string(*id) + " repeated");
        return;
    }
    m_texts.emplace(*id, CString(Utf8ToWide(Unescape(line.substr(tab + 1)))));
}

std::optional<CString> CStringTable::Find(UINT id) const
{
    const auto found = m_texts.find(id);
    if (found == m_texts.end()) {
        return std::nullopt;
    }
    return found->second;
}
