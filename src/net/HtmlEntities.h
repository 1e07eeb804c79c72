#pragma once

// Numeric character references: the program sends non-ASCII text to some servers as
// references and decodes the short references in every answer of the global request service.

#include "platform/CString.h"

// Every character from U+0080 up becomes "&#<decimal>;" of its UTF-16 code unit, so a
// character beyond the Basic Multilingual Plane gives one reference per surrogate.
void HtmlEncodeNonAscii(CString& text);

// Replaces "&#x" + one to four characters + ";" by the character of their hexadecimal value
// (lower-case x only; U+FFFF when they do not start with a hex digit) and "&#" + up to four
// characters + ";" by the character of their decimal value (leading digits after optional
// blanks and sign; none gives U+0000), each cut to 16 bits. Longer references and named
// entities stay. A "&#" without a later ";" ends the decoding. Decoded surrogate pairs are
// joined into their character, as a UTF-16 text would show them.
void HtmlDecodeNumericEntities(CString& text);
