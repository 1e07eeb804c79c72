/*
 * Splits the text once, in the constructor, into views for access by line number, while the keyed
 * lookups search the whole text again and ignore that split.
 */
#include "common/ReferenceDataText.h"

#include <string>

CReferenceDataText::CReferenceDataText(std::wstring_view text)
    : m_text(text)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L'\n', start);
        // The last piece is kept even when empty: "a\n" gives two lines, and an empty text gives
        // one.
        if (end == std::wstring_view::npos) {
            m_lines.push_back(text.substr(start));
            break;
        }
        m_lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::wstring_view CReferenceDataText::Line(std::size_t index) const
{
    return index < m_lines.size() ? m_lines[index] : std::wstring_view();
}

std::optional<std::wstring_view> CReferenceDataText::RestAfterKeyedLine(std::wstring_view key) const
{
    // The leading line break ties the key to a line's start, so a key opening the very first line
    // is not found.
    std::wstring needle(L"\n");
    needle += key;
    const std::size_t found = m_text.find(needle);
    if (found == std::wstring_view::npos)
        return std::nullopt;
    return m_text.substr(found + needle.size());
}

std::optional<std::wstring_view> CReferenceDataText::KeyedLineValue(std::wstring_view key) const
{
    const std::optional<std::wstring_view> rest = RestAfterKeyedLine(key);
    if (!rest)
        return std::nullopt;
    const std::size_t end = rest->find(L'\n');
    if (end == std::wstring_view::npos)
        return std::nullopt;
    return rest->substr(0, end);
}
