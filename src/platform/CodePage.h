#pragma once

// Conversions between the program's wide texts and the byte encodings it meets: UTF-8 (JSON,
// request bodies, files), Windows-1252 (the "ANSI code page" of older servers and files) and
// UTF-16 (UTF-16LE files and the plug-in interface). None of them depends on the process's
// locale. Nothing is dropped silently: a sequence that cannot be decoded becomes U+FFFD, and a
// character the target cannot hold becomes U+FFFD (Unicode targets) or '?' (Windows-1252).

#include <string>
#include <string_view>

// The two halves of a UTF-16 surrogate pair (as code units or as decoded reference values).
constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string WideToUtf8(std::wstring_view text);
// True when the bytes are well-formed UTF-8 throughout: no stray continuation bytes, no cut
// sequence, no overlong form, surrogate or value above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);
std::wstring Utf8ToWide(std::string_view bytes);

std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(std::string_view bytes);

std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view units);
