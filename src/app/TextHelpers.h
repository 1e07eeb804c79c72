#pragma once

// Conversions between UTF-8 and the program's wide texts, and the escaping of wide texts for
// JSON string literals. Malformed UTF-8 never fails a conversion: it decodes to U+FFFD, so a
// damaged byte in an answer costs one character, not the whole text.

#include <string>

#include "platform/CString.h"

// `utf8` is zero-terminated; a null pointer is the one failure and leaves `out` untouched.
bool Utf8ToCString(const char* utf8, CString& out);

// The byte count of `utf8` bounds the input, so embedded zero bytes are converted as well.
bool Utf8ToWString(const std::string& utf8, std::wstring& out);
bool WStringToUtf8(const std::wstring& text, std::string& out);

// Escapes `text` for use inside a JSON string literal (the quotes are not added). Control
// characters and U+007F always become \u00HH; with `escapeNonAscii` every character from
// U+0080 up becomes \uHHHH as well (characters beyond the Basic Multilingual Plane as their
// two surrogate escapes), so the result is plain ASCII. A value that is no Unicode character
// becomes \uFFFD.
bool EscapeJsonString(const std::wstring& text, std::wstring& out, bool escapeNonAscii);
