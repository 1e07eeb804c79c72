#pragma once

// Conversions between UTF-8 and the program's wide texts, the escaping of wide texts for JSON
// string literals, and for log lines. Malformed UTF-8 never fails a conversion: it decodes to U+FFFD, so a
// damaged byte in an answer costs one character, not the whole text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// A text from outside (a server's answer, a name typed or passed on a command line) made fit for
// one line of a log: it cannot end the line or forge another. Control characters (U+0000 to
// U+001F, U+007F to U+009F) become \xHH, the line and paragraph separators U+2028 and U+2029
// and values outside Unicode become \uHHHH, and a backslash becomes "\\", so the escaped text
// reads back unambiguously. A text longer than `maxCharacters` is cut there and ends in
// "... (<n> Zeichen)" with its full length.
constexpr std::size_t LogTextDefaultLength = 300;
CString EscapeForLog(const CString& text, std::size_t maxCharacters = LogTextDefaultLength);

// The text with the ASCII letters A-Z in lower case; every other character stays (host names,
// schemes and header values compare this way).
std::wstring LowerAscii(std::wstring_view text);
std::string LowerAscii(std::string_view text);

// The parts of `text` between the separators (one part for a text without one; empty parts
// kept), and a part by index, empty beyond the last one.
std::vector<CString> SplitParts(const CString& text, wchar_t separator);
CString PartOf(const std::vector<CString>& parts, std::size_t index);

// A text from data (an agency's or a customer's name, a value of a grid) made fit for a menu
// entry or a button caption, whose '&' marks the next letter as the mnemonic: each '&' doubles,
// so "Sonne & Meer GmbH" shows as it is written.
CString EscapeMnemonics(const CString& text);
