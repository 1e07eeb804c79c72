/*
 * Converts between UTF-8 and wide text, escapes wide text for JSON and for log lines, and offers
 * small helpers for lower case, splitting and captions. The two escapers share the digit table and
 * AppendUnicodeEscape but keep their own rules about which characters to escape. The functions
 * hold no state between calls.
 */
#include "common/TextHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/CodePage.h"

bool Utf8ToCString(const char* utf8, CString& out)
{
    if (utf8 == nullptr) {
        return false;
    }
    out = Utf8ToWide(std::string_view(utf8, std::strlen(utf8)));
    return true;
}

bool Utf8ToWString(const std::string& utf8, std::wstring& out)
{
    out = Utf8ToWide(utf8);
    return true;
}

bool WStringToUtf8(const std::wstring& text, std::string& out)
{
    out = WideToUtf8(text);
    return true;
}

namespace {

constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";

void AppendUnicodeEscape(std::wstring& out, unsigned unit)
{
    out += L"\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHexDigits[(unit >> shift) & 0xF];
    }
}

// The short escapes JSON defines; 0 when the character has none.
wchar_t ShortJsonEscape(wchar_t ch)
{
    switch (ch) {
    case L'\b':
        return L'b';
    case L'\t':
        return L't';
    case L'\n':
        return L'n';
    case L'\f':
        return L'f';
    case L'\r':
        return L'r';
    case L'"':
        return L'"';
    case L'\\':
        return L'\\';
    default:
        return 0;
    }
}

// wchar_t is signed here; a value outside Unicode must not pass as a control character's twin.
bool NeedsEscape(wchar_t ch, bool escapeNonAscii)
{
    // As an unsigned number -1 becomes 0xFFFFFFFF and lands above 0x10FFFF instead of below 0x20.
    const auto code = static_cast<std::uint32_t>(ch);
    return code < 0x20 || ch == L'"' || ch == L'\\' || code == 0x7F || code > 0x10FFFF ||
        (escapeNonAscii && code >= 0x80);
}

void AppendEscaped(std::wstring& out, wchar_t ch)
{
    if (wchar_t letter = ShortJsonEscape(ch); letter != 0) {
        out += L'\\';
        out += letter;
        return;
    }
    auto code = static_cast<std::uint32_t>(ch);
    if (code > 0x10FFFF) {
        AppendUnicodeEscape(out, 0xFFFD);
        return;
    }
    if (code > 0xFFFF) {
        // JSON's \u escape holds one UTF-16 unit: a supplementary character needs its pair.
        code -= 0x10000;
        AppendUnicodeEscape(out, 0xD800 + (code >> 10));
        AppendUnicodeEscape(out, 0xDC00 + (code & 0x3FF));
        return;
    }
    AppendUnicodeEscape(out, code);
}

}  // namespace

// `text` and `out` must be different strings, because `out` is cleared before `text` is read.
bool EscapeJsonString(const std::wstring& text, std::wstring& out, bool escapeNonAscii)
{
    out.clear();
    if (text.empty()) {
        return true;
    }
    out.reserve(text.size() * 6 + 1);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!NeedsEscape(text[i], escapeNonAscii)) {
            continue;
        }
        // Copies the plain stretch before the escaped character in one go. For a"b this appends a,
        // then \" follows, and the final append adds b.
        out.append(text, runStart, i - runStart);
        AppendEscaped(out, text[i]);
        runStart = i + 1;
    }
    out.append(text, runStart, std::wstring::npos);
    return true;
}

namespace {

bool IsLogControl(std::uint32_t code)
{
    // The highest code accepted is 0x9F, so the two digits of \xHH are enough.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void AppendLogEscape(std::wstring& out, std::uint32_t code)
{
    if (code == L'\\') {
        out += L"\\\\";
    } else if (IsLogControl(code)) {
        out += L"\\x";
        out += kHexDigits[(code >> 4) & 0xF];
        out += kHexDigits[code & 0xF];
    } else {
        // From EscapeForLog just U+2028, U+2029 and values above 0x10FFFF arrive here, so no
        // surrogate pair is needed.
        AppendUnicodeEscape(out, code > 0x10FFFF ? 0xFFFD : code);
    }
}

}  // namespace

CString EscapeForLog(const CString& text, std::size_t maxCharacters)
{
    const std::wstring& source = text.Std();
    // The limit counts source characters, so a cut cannot split an escape, but the result may be
    // longer: 300 control characters become 1200.
    const std::size_t kept = std::min(source.size(), maxCharacters);
    std::wstring out;
    out.reserve(kept + 16);
    for (std::size_t i = 0; i < kept; ++i) {
        const auto code = static_cast<std::uint32_t>(source[i]);
        if (code == L'\\' || IsLogControl(code) || code == 0x2028 || code == 0x2029 || code > 0x10FFFF)
            AppendLogEscape(out, code);
        else
            out += source[i];
    }
    if (kept < source.size())
        out += L"... (" + std::to_wstring(source.size()) + L" Zeichen)";
    return CString(std::move(out));
}

namespace {

// Tests the ASCII range directly, independent of the locale. Bytes of multi-byte UTF-8 characters
// lie outside A-Z and stay intact.
template <typename Text, typename Char> Text LowerAsciiOf(std::basic_string_view<Char> text)
{
    Text lower(text);
    for (Char& ch : lower) {
        if (ch >= Char('A') && ch <= Char('Z'))
            ch = static_cast<Char>(ch - Char('A') + Char('a'));
    }
    return lower;
}

}  // namespace

std::wstring LowerAscii(std::wstring_view text)
{
    return LowerAsciiOf<std::wstring>(text);
}

std::string LowerAscii(std::string_view text)
{
    return LowerAsciiOf<std::string>(text);
}

// The result holds at least one part: "a;;b" split at ';' gives "a", "" and "b", and "a;" gives
// "a" and "".
std::vector<CString> SplitParts(const CString& text, wchar_t separator)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        if (at < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

// A missing part and an empty one look the same to the caller.
CString PartOf(const std::vector<CString>& parts, std::size_t index)
{
    return index < parts.size() ? parts[index] : CString();
}

CString EscapeMnemonics(const CString& text)
{
    CString escaped = text;
    // Apply this once per text: a second pass would turn "A&&B" into "A&&&&B".
    escaped.Replace(L"&", L"&&");
    return escaped;
}
