#include "net/UrlEscaping.h"

#include <cstdint>
#include <string_view>

namespace {

struct EscapedChar
{
    wchar_t ch;
    std::wstring_view code;
};

// The characters UrlEscapeSpecialChars turns into codes; the space becomes "+" separately.
constexpr EscapedChar kEscapedChars[] = {
    {L'<', L"%3C"},
    {L'?', L"%3F"},
    {L'=', L"%3D"},
    {L'\'', L"%27"},
    {L'"', L"%22"},
    {L'>', L"%3E"},
    {L'\r', L"%0D"},
    {L'\n', L"%0A"},
    {L'\t', L"%09"},
    {L'+', L"%2B"},
    {L'/', L"%2F"},
    {L'&', L"%26"},
    {L'{', L"%7B"},
    {L'}', L"%7D"},
    {L'#', L"%23"},
    {L';', L"%3B"},
    {L'\u00E4', L"%E4"},
    {L'\u00C4', L"%C4"},
    {L'\u00FC', L"%FC"},
    {L'\u00DC', L"%DC"},
    {L'\u00F6', L"%F6"},
    {L'\u00D6', L"%D6"},
    {L'[', L"%5B"},
    {L']', L"%5D"},
    {L'\u00A3', L"%A3"},
    {L'*', L"%2A"},
};

// Of the list above, UrlUnescapeSpecialChars turns every code back except these; "+" becomes a
// space separately.
constexpr std::wstring_view kStaysCoded = L"\"\t{}#";

bool IsUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

std::wstring_view CodeOf(wchar_t ch)
{
    for (const EscapedChar& entry : kEscapedChars) {
        if (entry.ch == ch) {
            return entry.code;
        }
    }
    return {};
}

// The character whose code starts at `text[pos]`, or 0 when none of the list does.
wchar_t CharOfCodeAt(const std::wstring& text, std::size_t pos)
{
    const std::wstring_view rest = std::wstring_view(text).substr(pos);
    for (const EscapedChar& entry : kEscapedChars) {
        if (kStaysCoded.find(entry.ch) == std::wstring_view::npos && rest.starts_with(entry.code)) {
            return entry.ch;
        }
    }
    return 0;
}

}  // namespace

bool UrlEncode(const std::string& bytes, std::string& out)
{
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    out.clear();
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (IsUnreserved(byte)) {
            out += ch;
            continue;
        }
        out += '%';
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
    }
    return true;
}

// One pass gives the same result as replacing character by character in the list's order:
// no code contains a listed character, and the plus signs are coded before spaces become "+".
void UrlEscapeSpecialChars(CString& text)
{
    std::wstring escaped;
    escaped.reserve(text.GetLength() * 3);
    for (wchar_t ch : text.Std()) {
        if (ch == L' ') {
            escaped += L'+';
        } else if (const std::wstring_view code = CodeOf(ch); !code.empty()) {
            escaped += code;
        } else {
            escaped += ch;
        }
    }
    text = escaped;
}

// One pass equals the list's sequence of replacements: a decoded character is never "%" or a
// hex digit, so no replacement can form a new code, and "+" turns into a space before the
// "%2B" codes turn into "+".
void UrlUnescapeSpecialChars(CString& text)
{
    const std::wstring& source = text.Std();
    std::wstring unescaped;
    unescaped.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == L'+') {
            unescaped += L' ';
        } else if (const wchar_t ch = source[i] == L'%' ? CharOfCodeAt(source, i) : 0; ch != 0) {
            unescaped += ch;
            i += 2;
        } else {
            unescaped += source[i];
        }
    }
    text = unescaped;
}
