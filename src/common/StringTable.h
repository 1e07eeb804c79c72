#pragma once

// One language's string table: the texts of the user interface by numeric id.
//
// File format (UTF-8, one entry per line):
//   <id><TAB><text>
// The id is decimal (0 to 4294967295: the tables are ours, not 16-bit resources). In the text, \n, \r, \t and \\ stand for a line feed, a
// carriage return, a tab and a backslash; any other backslash is kept as it stands. Empty lines
// and lines starting with '#' are comments. A line that breaks these rules, or repeats an id, is
// skipped and named in the load's problem list (the first entry of an id wins).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CStringTable
{
public:
    // False only when the file cannot be read; `problems` (optional) receives one line per
    // skipped entry, "<line number>: <reason>".
    bool LoadFromFile(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);
    void LoadFromText(std::string_view utf8, std::vector<std::string>* problems = nullptr);

    std::optional<CString> Find(UINT id) const;
    std::size_t GetCount() const { return m_texts.size(); }

private:
    void AddLine(std::string_view line, int lineNumber, std::vector<std::string>* problems);

    std::unordered_map<UINT, CString> m_texts;
};
