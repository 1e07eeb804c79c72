#pragma once

// The reference-data text of the login: the inventory answer, lines separated by "\n".
// Lines 2k and 2k + 1 are the version and data of section k, line 23 the agency's saved
// tour-operator sets; keyed lines ("hC1=", "CID=", "tkt=" ...) may stand anywhere.
//
// Lines are views into the text, which the caller keeps alive. Nothing is narrowed: every
// character of the answer reaches the section handlers as it came.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

class CReferenceDataText
{
public:
    static constexpr std::size_t AgencyOperatorSetsLine = 23;

    explicit CReferenceDataText(std::wstring_view text);

    std::wstring_view Whole() const { return m_text; }
    // Empty when the answer has fewer lines.
    std::wstring_view Line(std::size_t index) const;
    const std::vector<std::wstring_view>& Lines() const { return m_lines; }

    // The text after the first occurrence of a line break followed by `key`, to the end of the
    // whole text; nullopt when there is none.
    std::optional<std::wstring_view> RestAfterKeyedLine(std::wstring_view key) const;
    // The same up to the next line break; nullopt as well when no line break follows.
    std::optional<std::wstring_view> KeyedLineValue(std::wstring_view key) const;

private:
    std::wstring_view m_text;
    std::vector<std::wstring_view> m_lines;
};
