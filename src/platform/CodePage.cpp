#include "platform/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

char32_t CombineSurrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Reads the code point at `pos` of a wide text. wchar_t holds whole code points here, but a text
// that was widened unit by unit from UTF-16 still carries surrogate pairs, so a pair is joined;
// a lone surrogate or a value outside Unicode becomes U+FFFD.
char32_t NextWideCodePoint(std::wstring_view text, std::size_t& pos)
{
    const auto unit = static_cast<char32_t>(text[pos++]);
    if (IsHighSurrogate(unit) && pos < text.size() && IsLowSurrogate(static_cast<char32_t>(text[pos]))) {
        return CombineSurrogates(unit, static_cast<char32_t>(text[pos++]));
    }
    if (IsSurrogate(unit) || unit > kMaxCodePoint) {
        return kReplacement;
    }
    return unit;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The range the second byte of a sequence may take; narrower than 80..BF after E0, ED, F0 and
// F4, which is how overlong forms, surrogates and values above U+10FFFF are refused.
void SecondByteRange(unsigned char lead, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    if (lead == 0xED)
        high = 0x9F;
    if (lead == 0xF0)
        low = 0x90;
    if (lead == 0xF4)
        high = 0x8F;
}

int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Decodes one code point at `pos`. An invalid sequence yields U+FFFD and consumes its maximal
// valid prefix (at least one byte), so one bad byte never swallows the characters after it.
char32_t NextUtf8CodePoint(std::string_view bytes, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos++]);
    const int length = SequenceLength(lead);
    if (length == 1)
        return lead;
    if (length == 0)
        return kReplacement;

    char32_t cp = lead & (0xFF >> (length + 1));
    for (int index = 1; index < length; ++index) {
        if (pos >= bytes.size())
            return kReplacement;
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (index == 1)
            SecondByteRange(lead, low, high);
        if (!IsContinuation(byte) || byte < low || byte > high)
            return kReplacement;
        cp = (cp << 6) | (byte & 0x3F);
        ++pos;
    }
    return cp;
}

// Each ANSI code page leaves five bytes undefined; Windows maps them to the C1 controls of the
// same value in both directions, and so do we, so such bytes survive a round trip.
bool IsUndefinedIn(EAnsiCodePage codePage, std::uint32_t value)
{
    if (codePage == EAnsiCodePage::Windows1250)
        return value == 0x81 || value == 0x83 || value == 0x88 || value == 0x90 || value == 0x98;
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// One iconv descriptor per thread and direction: descriptors carry state and must not be shared.
class IconvHandle
{
public:
    IconvHandle(const char* to, const char* from)
        : m_handle(iconv_open(to, from))
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(
                std::string("iconv cannot convert ") + from + " to " + to + " (are the gconv modules installed?)");
        }
    }
    ~IconvHandle() { iconv_close(m_handle); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    void Reset() { iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much as possible; returns false with errno set when it stops early.
    bool Convert(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        return iconv(m_handle, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    }

private:
    iconv_t m_handle;
};

constexpr const char* kWideCharset = "WCHAR_T";

std::atomic<EAnsiCodePage> g_ansiCodePage{EAnsiCodePage::Windows1252};

const char* CharsetName(EAnsiCodePage codePage)
{
    return codePage == EAnsiCodePage::Windows1250 ? "WINDOWS-1250" : "WINDOWS-1252";
}

// This thread's descriptor for one code page and direction, opened at its first use.
IconvHandle& Converter(EAnsiCodePage codePage, bool fromWide)
{
    thread_local std::unique_ptr<IconvHandle> converters[2][2];
    const int page = codePage == EAnsiCodePage::Windows1250 ? 0 : 1;
    std::unique_ptr<IconvHandle>& converter = converters[page][fromWide ? 1 : 0];
    if (!converter) {
        converter = fromWide ? std::make_unique<IconvHandle>(CharsetName(codePage), kWideCharset)
                             : std::make_unique<IconvHandle>(kWideCharset, CharsetName(codePage));
    }
    converter->Reset();
    return *converter;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        const int length = SequenceLength(lead);
        if (length == 0 || pos + static_cast<std::size_t>(length) > bytes.size())
            return false;
        for (int index = 1; index < length; ++index) {
            const auto byte = static_cast<unsigned char>(bytes[pos + index]);
            unsigned char low = 0x80;
            unsigned char high = 0xBF;
            if (index == 1)
                SecondByteRange(lead, low, high);
            if (byte < low || byte > high)
                return false;
        }
        pos += static_cast<std::size_t>(length);
    }
    return true;
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        AppendUtf8(out, NextWideCodePoint(text, pos));
    }
    return out;
}

std::wstring Utf8ToWide(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        out += static_cast<wchar_t>(NextUtf8CodePoint(bytes, pos));
    }
    return out;
}

std::u16string WideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = NextWideCodePoint(text, pos);
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::wstring Utf16ToWide(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (std::size_t pos = 0; pos < units.size(); ++pos) {
        const char32_t unit = units[pos];
        if (IsHighSurrogate(unit) && pos + 1 < units.size() && IsLowSurrogate(units[pos + 1])) {
            out += static_cast<wchar_t>(CombineSurrogates(unit, units[++pos]));
        } else if (IsSurrogate(unit)) {
            out += static_cast<wchar_t>(kReplacement);
        } else {
            out += static_cast<wchar_t>(unit);
        }
    }
    return out;
}

void SetAnsiCodePage(EAnsiCodePage codePage)
{
    g_ansiCodePage.store(codePage);
}

EAnsiCodePage GetAnsiCodePage()
{
    return g_ansiCodePage.load();
}

EAnsiCodePage AnsiCodePageOfMarket(std::wstring_view country)
{
    const bool polish =
        country.size() == 2 && (country[0] == L'P' || country[0] == L'p') && (country[1] == L'L' || country[1] == L'l');
    return polish ? EAnsiCodePage::Windows1250 : EAnsiCodePage::Windows1252;
}

std::string WideToAnsi(std::wstring_view text)
{
    return WideToCodePage(text, GetAnsiCodePage());
}

std::wstring AnsiToWide(std::string_view bytes)
{
    return CodePageToWide(bytes, GetAnsiCodePage());
}

std::string WideToCodePage(std::wstring_view text, EAnsiCodePage codePage)
{
    IconvHandle& converter = Converter(codePage, true);
    std::wstring input(text);
    std::string out(text.size(), '\0');
    char* in = reinterpret_cast<char*>(input.data());
    std::size_t inLeft = input.size() * sizeof(wchar_t);
    char* outPos = out.data();
    std::size_t outLeft = out.size();
    // Every character becomes exactly one byte, so the output never runs short; iconv stops only
    // at a character the code page lacks, which becomes '?' (never its low 8 bits).
    while (!converter.Convert(in, inLeft, outPos, outLeft) && errno == EILSEQ) {
        wchar_t unmapped = 0;
        std::memcpy(&unmapped, in, sizeof unmapped);
        *outPos++ = IsUndefinedIn(codePage, static_cast<std::uint32_t>(unmapped)) ? static_cast<char>(unmapped) : '?';
        --outLeft;
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
        converter.Reset();
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::wstring CodePageToWide(std::string_view bytes, EAnsiCodePage codePage)
{
    IconvHandle& converter = Converter(codePage, false);
    std::string input(bytes);
    std::wstring out(bytes.size(), L'\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* outPos = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(wchar_t);
    while (!converter.Convert(in, inLeft, outPos, outLeft) && errno == EILSEQ) {
        const auto byte = static_cast<unsigned char>(*in);
        const wchar_t decoded =
            IsUndefinedIn(codePage, byte) ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(kReplacement);
        std::memcpy(outPos, &decoded, sizeof decoded);
        outPos += sizeof(wchar_t);
        outLeft -= sizeof(wchar_t);
        ++in;
        --inLeft;
        converter.Reset();
    }
    out.resize(out.size() - outLeft / sizeof(wchar_t));
    return out;
}

std::wstring LocalTextToWide(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? Utf8ToWide(bytes) : AnsiToWide(bytes);
}
