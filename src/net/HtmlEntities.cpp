/*
 * Converts between text and numeric character references by building a second string and assigning
 * it back at the end. Encoding writes one reference per UTF-16 unit. Decoding copies the stretches
 * between short references, reads each value with ReadHex or ReadDecimal and finally joins
 * surrogates. The two are no exact inverse: U+FF01 is encoded as "&#65281;", whose five digits the
 * decoder leaves alone.
 */
#include "net/HtmlEntities.h"

#include <cstdint>
#include <cwctype>
#include <string>

#include "common/LeadingNumber.h"
#include "platform/CodePage.h"

namespace {

// Counted without the "x". Four hex digits fill 16 bits and four decimal ones reach 9999, so
// neither reader can overflow on what the decoder passes.
constexpr std::size_t kLongestReference = 4;
constexpr std::uint32_t kReplacementChar = 0xFFFD;

void AppendReference(std::wstring& out, std::uint32_t unit)
{
    out += L"&#";
    out += std::to_wstring(unit);
    out += L';';
}

// The leading hex digits of `digits`; 0xFFFF when there are none.
std::uint32_t ReadHex(std::wstring_view digits)
{
    if (digits.empty() || HexDigitValue(digits.front()) < 0) {
        return 0xFFFF;
    }
    std::uint32_t value = 0;
    for (wchar_t ch : digits) {
        const int digit = HexDigitValue(ch);
        if (digit < 0)
            break;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Reads like the C library's integer conversion: blanks, an optional sign, leading digits.
std::int32_t ReadDecimal(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    const bool negative = i < text.size() && text[i] == L'-';
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        ++i;
    std::int32_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
    }
    return negative ? -value : value;
}

// wchar_t holds whole code points here; pairs decoded from two references become one.
std::wstring JoinSurrogatePairs(const std::wstring& text)
{
    std::wstring joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A surrogate without its partner is copied as it is.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            joined += static_cast<wchar_t>(0x10000 + ((text[i] - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            joined += text[i];
        }
    }
    return joined;
}

}  // namespace

void HtmlEncodeNonAscii(CString& text)
{
    std::wstring encoded;
    encoded.reserve(text.GetLength());
    for (wchar_t ch : text.Std()) {
        auto code = static_cast<std::uint32_t>(ch);
        if (code < 0x80) {
            encoded += ch;
        } else if (code > 0x10FFFF) {
            AppendReference(encoded, kReplacementChar);
        } else if (code > 0xFFFF) {
            // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00:
            // "&#55357;&#56832;".
            code -= 0x10000;
            AppendReference(encoded, 0xD800 + (code >> 10));
            AppendReference(encoded, 0xDC00 + (code & 0x3FF));
        } else {
            AppendReference(encoded, code);
        }
    }
    text = encoded;
}

void HtmlDecodeNumericEntities(CString& text)
{
    const std::wstring& source = text.Std();
    std::wstring decoded;
    decoded.reserve(source.size());
    bool changed = false;
    std::size_t copied = 0;
    std::size_t scan = 0;
    for (;;) {
        const std::size_t start = source.find(L"&#", scan);
        if (start == std::wstring::npos)
            break;
        const std::size_t end = source.find(L';', start + 2);
        if (end == std::wstring::npos)
            break;
        const std::wstring_view body = std::wstring_view(source).substr(start + 2, end - start - 2);
        const bool hex = body.size() >= 2 && body.front() == L'x';
        if ((hex ? body.size() - 1 : body.size()) > kLongestReference) {
            // Steps past the "&#" alone, since a short reference may begin before the same ";":
            // "&#abc&#65;" gives "&#abcA".
            scan = start + 2;
            continue;
        }
        // A negative decimal wraps: "-1" is 0xFFFFFFFF here and U+FFFF after the cut to 16 bits.
        const std::uint32_t value = hex ? ReadHex(body.substr(1)) : static_cast<std::uint32_t>(ReadDecimal(body));
        decoded.append(source, copied, start - copied);
        decoded += static_cast<wchar_t>(value & 0xFFFF);
        copied = scan = end + 1;
        changed = true;
    }
    // Without a decoded reference the text stays as it was, loose surrogate pairs included.
    if (!changed) {
        return;
    }
    decoded.append(source, copied, std::wstring::npos);
    text = JoinSurrogatePairs(decoded);
}
