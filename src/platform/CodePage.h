#pragma once

// Conversions between the program's wide texts and the byte encodings it meets: UTF-8 (JSON,
// request bodies, files), the "ANSI code page" of older servers and files (Windows-1252, or
// Windows-1250 for the Polish market) and UTF-16 (UTF-16LE files and the plug-in interface).
// None of them depends on the process's locale. Nothing is dropped silently: a sequence that
// cannot be decoded becomes U+FFFD, and a character the target cannot hold becomes U+FFFD
// (Unicode targets) or '?' (the ANSI code pages).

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

// The ANSI code page is a process-wide setting that follows the agent's market: the servers of
// a market read the 8-bit text of option pushes, POST bodies and headers in that market's code
// page. Windows-1252 until the login says otherwise.
enum class EAnsiCodePage
{
    Windows1250 = 1250,  // Central European: Polish
    Windows1252 = 1252,  // Western European
};
// Any thread; a conversion already running finishes in the code page it started with.
void SetAnsiCodePage(EAnsiCodePage codePage);
EAnsiCodePage GetAnsiCodePage();
// Windows-1250 for "PL" (any case), Windows-1252 for every other market.
EAnsiCodePage AnsiCodePageOfMarket(std::wstring_view country);

// In the current ANSI code page.
std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(std::string_view bytes);
// In the code page given. Each of the five bytes a code page leaves undefined stands for the
// C1 control of the same value, both ways, so such bytes survive a round trip.
std::string WideToCodePage(std::wstring_view text, EAnsiCodePage codePage);
std::wstring CodePageToWide(std::string_view bytes, EAnsiCodePage codePage);

// Text of a local file: UTF-8 when the bytes are valid UTF-8, else the current ANSI code page
// (files brought over from Windows).
std::wstring LocalTextToWide(std::string_view bytes);

std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view units);
