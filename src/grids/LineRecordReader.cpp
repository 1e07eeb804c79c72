/*
 * Walks one position forward through the answer text: the count line first, then skipped header
 * lines, then records. All of these steps go through NextLine, so the order of the calls decides
 * which line each one gets. The returned views may still end in a carriage return, which FieldText
 * drops and FieldInt stops at.
 */
#include "grids/LineRecordReader.h"

#include <algorithm>
#include <climits>
#include <cwctype>

CLineRecordReader::CLineRecordReader(const CString& answer)
    : m_text(answer.Std())
{ }

CLineRecordReader::CLineRecordReader(std::wstring_view answer)
    : m_text(answer)
{ }

int CLineRecordReader::ReadCount()
{
    return FieldInt(NextLine());
}

bool CLineRecordReader::SkipLines(int lines)
{
    for (int line = 0; line < lines; ++line) {
        if (!HasMoreLines())
            return false;
        NextLine();
    }
    return true;
}

bool CLineRecordReader::NextRecord(int lines, std::vector<std::wstring_view>& fields)
{
    if (!HasMoreLines())
        return false;
    // Refilling with empty views clears what a reused vector held from the record before, so a
    // record cut short by the end of the text shows no stale fields.
    fields.assign(static_cast<std::size_t>(std::max(lines, 0)), std::wstring_view());
    for (std::wstring_view& field : fields) {
        if (!HasMoreLines())
            break;
        field = NextLine();
    }
    return true;
}

CString FieldText(std::wstring_view field)
{
    if (!field.empty() && field.back() == L'\r')
        field.remove_suffix(1);
    return CString(field);
}

int FieldInt(std::wstring_view field)
{
    std::size_t pos = 0;
    while (pos < field.size() && std::iswspace(static_cast<wint_t>(field[pos])))
        ++pos;
    bool negative = false;
    if (pos < field.size() && (field[pos] == L'+' || field[pos] == L'-')) {
        negative = field[pos] == L'-';
        ++pos;
    }
    // The C library leaves an overflow undefined; a count beyond int saturates instead, so that
    // no absurd answer wraps round to a small or negative number.
    long long value = 0;
    for (; pos < field.size() && field[pos] >= L'0' && field[pos] <= L'9'; ++pos) {
        value = value * 10 + (field[pos] - L'0');
        // The cap is one above INT_MAX so that -2147483648 stays reachable, and capping after
        // every digit keeps the multiplication within range: "99999999999" stays at 2147483648 and
        // returns 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}
