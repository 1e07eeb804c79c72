/*
 * Converts the digits at the start of a text into a number, clamping where the result type ends.
 * Both readers accumulate in 64 bits and check after each digit, so the excess is caught before
 * the arithmetic can overflow.
 */
#include "app/LeadingNumber.h"

#include <climits>
#include <cstdint>

namespace {

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r' || ch == L'\v' || ch == L'\f';
}

int HexDigitValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

}  // namespace

int ReadLeadingInt(std::wstring_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'-' || text[pos] == L'+'))
        negative = text[pos++] == L'-';
    std::int64_t value = 0;
    // The limit is a magnitude: 2147483647 for positive numbers, 2147483648 for negative ones.
    // INT_MIN is widened before the negation because its positive counterpart does not fit an int.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos) {
        value = value * 10 + (text[pos] - L'0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

unsigned ReadLeadingHex(std::wstring_view text)
{
    std::uint64_t value = 0;
    for (wchar_t ch : text) {
        const int digit = HexDigitValue(ch);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<unsigned>(digit);
        // Eight digits always fit; "1FFFFFFFF" exceeds the range at its ninth and returns
        // UINT_MAX.
        if (value > UINT_MAX)
            return UINT_MAX;
    }
    return static_cast<unsigned>(value);
}
