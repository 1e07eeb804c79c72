/*
 * Reads a number from the start of a wide text and stops at the first character that cannot belong
 * to it. The integer and hexadecimal readers gather digits in 64 bits and clamp to the result
 * type, while the floating-point reader copies the candidate characters to a narrow string for
 * strtod_l.
 */
#include "common/LeadingNumber.h"

#include <locale.h>
#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r' || ch == L'\v' || ch == L'\f';
}

// The characters a floating-point literal can consist of; anything else ends the number, so
// the narrowing below never meets a non-ASCII character.
bool IsNumberChar(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') || ch == L'+' || ch == L'-' || ch == L'.' || ch == L'e' || ch == L'E';
}

}  // namespace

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

int ReadLeadingInt(std::wstring_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'-' || text[pos] == L'+'))
        negative = text[pos++] == L'-';
    std::int64_t value = 0;
    // The limit is a magnitude, 2147483648 for negative numbers, which only the wider type can
    // hold: "-2147483649" ends as INT_MIN, "2147483648" as INT_MAX. Stopping there also keeps
    // value from overflowing on long digit runs.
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
        if (value > UINT_MAX)
            return UINT_MAX;
    }
    return static_cast<unsigned>(value);
}

double ReadLeadingDouble(std::wstring_view text, std::size_t& used)
{
    std::string ascii;
    std::size_t pos = 0;
    // Each blank is copied as one space so that offsets in ascii equal offsets in text; `used`
    // therefore includes the blanks. "  1.5e" gives 1.5 with 5 used, as an exponent without digits
    // is not consumed.
    for (; pos < text.size() && IsBlank(text[pos]); ++pos)
        ascii.push_back(' ');
    for (; pos < text.size() && IsNumberChar(text[pos]); ++pos)
        ascii.push_back(static_cast<char>(text[pos]));
    // Created once and kept for the life of the process; under a locale with a decimal comma,
    // "1.5" would be read as 1.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double value = strtod_l(ascii.c_str(), &end, cLocale);
    used = static_cast<std::size_t>(end - ascii.c_str());
    return used == 0 ? 0.0 : value;
}
