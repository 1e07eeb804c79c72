#pragma once

// Reading numbers out of reference-data fields the way the server's formats have always been
// read: the C library's decimal conversions, but independent of the process locale (the "C"
// decimal point always) and without undefined behaviour on overlong digit runs.

#include <cstddef>
#include <string_view>

// Leading blanks, an optional sign, then digits up to the first other character; 0 when there
// are none. Values beyond the range of int saturate.
int ParseLeadingInt(std::wstring_view text);

// A floating-point number at the start of `text` (optional sign, digits, "." fraction,
// exponent; leading blanks are skipped). `used` receives the number of characters read, 0 when
// there is no number (the value is then 0).
double ParseLeadingDouble(std::wstring_view text, std::size_t& used);
