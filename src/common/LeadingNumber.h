#pragma once

// Reading numbers the way the server's texts expect: blanks first, a sign, then decimal digits
// up to the first other character. A text without digits reads as 0, a number beyond int's
// range as the nearest limit (never undefined). No locale takes part.

#include <cstddef>
#include <string_view>

int ReadLeadingInt(std::wstring_view text);
// The value of one hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(wchar_t ch);
// The same with hexadecimal digits (no "0x" prefix, no sign).
unsigned ReadLeadingHex(std::wstring_view text);

// A floating-point number at the start of `text` (optional sign, digits, "." fraction,
// exponent; leading blanks are skipped), always with the "C" decimal point. `used` receives the
// number of characters read, 0 when there is no number (the value is then 0).
double ReadLeadingDouble(std::wstring_view text, std::size_t& used);
