#pragma once

// Reading numbers the way the server's texts expect: blanks first, a sign, then decimal digits
// up to the first other character. A text without digits reads as 0, a number beyond int's
// range as the nearest limit (never undefined). No locale takes part.

#include <string_view>

int ReadLeadingInt(std::wstring_view text);
// The same with hexadecimal digits (no "0x" prefix, no sign).
unsigned ReadLeadingHex(std::wstring_view text);
