/*
 * Expands printf-style wide formats into a std::wstring, from a typed argument list or from a
 * va_list. The MakeArg overloads wrap a value together with its kind, and one of two sources hands
 * the arguments to Run, which parses a conversion, fetches its argument and renders it. Width and
 * precision stars draw on the same sequence, so the order of fetching matters. Integers are cut to
 * size here before the C library prints them. A wrapped text is only pointed to, so it has to live
 * until the formatting is done.
 */
#include "platform/CStringFormat.h"

#include "platform/CString.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <cstdint>
#include <string>
#include <utility>

namespace vel::format_detail {

// Goes through a view so that the known length is kept and embedded NULs are formatted too.
FormatArg MakeArg(const CString& text)
{
    return MakeArg(std::wstring_view(text.Std()));
}
FormatArg MakeArg(const std::wstring& text)
{
    return MakeArg(std::wstring_view(text));
}

FormatArg MakeArg(std::wstring_view text)
{
    FormatArg arg;
    arg.kind = FormatArg::Kind::WideText;
    // An empty view may hold a null pointer, which TextOf would print as "(null)"; the literal
    // makes it print as nothing.
    arg.wideText = text.data() ? text.data() : L"";
    arg.wideLength = text.size();
    return arg;
}

FormatArg MakeArg(const wchar_t* text)
{
    FormatArg arg;
    arg.kind = FormatArg::Kind::WideText;
    arg.wideText = text;
    // The length is measured here, before any precision is known, so the text must be terminated
    // even for %.5s. A null pointer stays null for TextOf to show.
    arg.wideLength = text ? std::wcslen(text) : 0;
    return arg;
}

FormatArg MakeArg(const std::string& text)
{
    return MakeArg(std::string_view(text));
}

FormatArg MakeArg(std::string_view text)
{
    FormatArg arg;
    arg.kind = FormatArg::Kind::NarrowText;
    arg.narrowText = text.data() ? text.data() : "";
    arg.narrowLength = text.size();
    return arg;
}

FormatArg MakeArg(const char* text)
{
    FormatArg arg;
    arg.kind = FormatArg::Kind::NarrowText;
    arg.narrowText = text;
    arg.narrowLength = text ? std::strlen(text) : 0;
    return arg;
}

FormatArg MakeArg(const void* pointer)
{
    FormatArg arg;
    arg.kind = FormatArg::Kind::Pointer;
    arg.pointer = pointer;
    return arg;
}

// Without this overload a bare nullptr would fit several pointer overloads equally well and not
// compile. It becomes a Pointer, so %s prints it as an address.
FormatArg MakeArg(std::nullptr_t)
{
    return MakeArg(static_cast<const void*>(nullptr));
}

namespace {

enum class Length
{
    None,
    Char,
    Short,
    Long,
    LongLong,
    LongDouble,
    Size,
    Max,
    PtrDiff,
    Int32,
    Wide,
    Narrow
};

struct ConversionSpec
{
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    bool widthFromArg = false;
    bool precisionFromArg = false;
    int width = 0;
    // -1 means not given, which differs from 0: %.0f prints no decimals, %f the usual six.
    int precision = -1;
    Length length = Length::None;
    wchar_t conversion = 0;
};

bool IsSignedConversion(wchar_t c)
{
    return c == L'd' || c == L'i';
}
bool IsUnsignedConversion(wchar_t c)
{
    return c == L'u' || c == L'o' || c == L'x' || c == L'X';
}
bool IsFloatingConversion(wchar_t c)
{
    return std::wstring_view(L"fFeEgGaA").find(c) != std::wstring_view::npos;
}
bool IsTextConversion(wchar_t c)
{
    return c == L's' || c == L'S';
}
bool IsCharConversion(wchar_t c)
{
    return c == L'c' || c == L'C';
}

// Whether a va_list argument of %s/%c is narrow: MFC's wide build reads %S, %hs and %hc narrow,
// %s, %ls, %ws and %lc wide.
bool WantsNarrow(const ConversionSpec& directive)
{
    // These modifiers win over the letter, so %hs is narrow and %lS is wide. The letter decides
    // only when none of them is present.
    if (directive.length == Length::Short || directive.length == Length::Narrow)
        return true;
    if (directive.length == Length::Long || directive.length == Length::Wide)
        return false;
    return directive.conversion == L'S' || directive.conversion == L'C';
}

// Where the arguments come from: the typed list of Format or the va_list of FormatV.
class ArgumentSource
{
public:
    virtual ~ArgumentSource() = default;
    virtual std::optional<FormatArg> Next(const ConversionSpec& directive) = 0;
    virtual int NextStar() = 0;
};

std::int64_t AsSigned(const FormatArg& arg);

class ListSource : public ArgumentSource
{
public:
    explicit ListSource(const std::vector<FormatArg>& args)
        : m_args(args)
    { }
    std::optional<FormatArg> Next(const ConversionSpec&) override
    {
        if (m_next >= m_args.size())
            return std::nullopt;
        return m_args[m_next++];
    }
    int NextStar() override
    {
        if (m_next >= m_args.size())
            return 0;
        // A star takes one argument from the same sequence as the values. Its number is clamped to
        // the range of int, and a text counts as 0.
        return static_cast<int>(std::clamp<std::int64_t>(AsSigned(m_args[m_next++]), INT32_MIN, INT32_MAX));
    }

private:
    // Only a reference: the list has to live as long as the source, as it does in FormatArgs.
    const std::vector<FormatArg>& m_args;
    std::size_t m_next = 0;
};

class VaListSource : public ArgumentSource
{
public:
    explicit VaListSource(va_list& args)
        : m_args(args)
    { }
    std::optional<FormatArg> Next(const ConversionSpec& directive) override;
    int NextStar() override { return va_arg(m_args, int); }

private:
    FormatArg NextSigned(Length length);
    FormatArg NextUnsigned(Length length);
    va_list& m_args;
};

template <class T> FormatArg SizedArg(T value, int size)
{
    FormatArg arg = MakeArg(value);
    arg.size = size;
    return arg;
}

FormatArg VaListSource::NextSigned(Length length)
{
    switch (length) {
    case Length::Char:
        // char and short arrive promoted to int in a variable argument list, so int is read and
        // the true size is noted for the later cut.
        return SizedArg(va_arg(m_args, int), 1);
    case Length::Short:
        return SizedArg(va_arg(m_args, int), 2);
    case Length::Long:
        return MakeArg(va_arg(m_args, long));
    case Length::LongLong:
        return MakeArg(va_arg(m_args, long long));
    case Length::Size:
    case Length::PtrDiff:
        return MakeArg(va_arg(m_args, std::ptrdiff_t));
    case Length::Max:
        return MakeArg(va_arg(m_args, std::intmax_t));
    default:
        return MakeArg(va_arg(m_args, int));
    }
}

FormatArg VaListSource::NextUnsigned(Length length)
{
    switch (length) {
    case Length::Char:
        return SizedArg(va_arg(m_args, unsigned int), 1);
    case Length::Short:
        return SizedArg(va_arg(m_args, unsigned int), 2);
    case Length::Long:
        return MakeArg(va_arg(m_args, unsigned long));
    case Length::LongLong:
        return MakeArg(va_arg(m_args, unsigned long long));
    case Length::Size:
    case Length::PtrDiff:
        return MakeArg(va_arg(m_args, std::size_t));
    case Length::Max:
        return MakeArg(va_arg(m_args, std::uintmax_t));
    default:
        return MakeArg(va_arg(m_args, unsigned int));
    }
}

std::optional<FormatArg> VaListSource::Next(const ConversionSpec& directive)
{
    const wchar_t c = directive.conversion;
    if (IsSignedConversion(c))
        return NextSigned(directive.length);
    if (IsUnsignedConversion(c))
        return NextUnsigned(directive.length);
    if (IsFloatingConversion(c)) {
        if (directive.length == Length::LongDouble)
            return MakeArg(va_arg(m_args, long double));
        return MakeArg(va_arg(m_args, double));
    }
    if (IsTextConversion(c)) {
        if (WantsNarrow(directive))
            return MakeArg(va_arg(m_args, const char*));
        return MakeArg(va_arg(m_args, const wchar_t*));
    }
    if (IsCharConversion(c)) {
        if (WantsNarrow(directive))
            return SizedArg(static_cast<char>(va_arg(m_args, int)), 1);
        return SizedArg(static_cast<wchar_t>(va_arg(m_args, wint_t)), static_cast<int>(sizeof(wchar_t)));
    }
    return MakeArg(va_arg(m_args, const void*));
}

// --- Argument values, whatever kind was passed

std::int64_t FloatingToInteger(long double value)
{
    if (std::isnan(value))
        return 0;
    // Converting a value outside the target's range is undefined, so both ends are pinned a little
    // inside 2^63, which is about 9.223e18. Fractions are cut towards zero: -2.7 gives -2.
    if (value >= 9.2e18L)
        return INT64_MAX;
    if (value <= -9.2e18L)
        return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

// Gives the value as 64 bits. Negative numbers keep their two's complement, to be cut to size by
// AsUnsigned, and texts give 0.
std::uint64_t RawBits(const FormatArg& arg)
{
    switch (arg.kind) {
    case FormatArg::Kind::Signed:
        return static_cast<std::uint64_t>(arg.signedValue);
    case FormatArg::Kind::Unsigned:
        return arg.unsignedValue;
    case FormatArg::Kind::Floating:
        return static_cast<std::uint64_t>(FloatingToInteger(arg.floatingValue));
    case FormatArg::Kind::Pointer:
        return reinterpret_cast<std::uintptr_t>(arg.pointer);
    default:
        return 0;
    }
}

// hh, h and I32 set the size; other modifiers leave it to the argument, so plain %d prints an
// argument of size 8 in full. The clamp to 1..8 keeps the shifts in AsUnsigned and AsSigned within
// range.
int EffectiveSize(const FormatArg& arg, Length length)
{
    if (length == Length::Char)
        return 1;
    if (length == Length::Short)
        return 2;
    if (length == Length::Int32)
        return 4;
    if (arg.kind == FormatArg::Kind::Signed || arg.kind == FormatArg::Kind::Unsigned)
        return std::clamp(arg.size, 1, 8);
    return 8;
}

std::uint64_t AsUnsigned(const FormatArg& arg, Length length)
{
    const int bits = EffectiveSize(arg, length) * 8;
    const std::uint64_t raw = RawBits(arg);
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. With -1 and size 4 the
    // mask is 0xFFFFFFFF, so %x prints ffffffff and not sixteen digits.
    return bits >= 64 ? raw : raw & ((std::uint64_t{1} << bits) - 1);
}

std::int64_t AsSigned(const FormatArg& arg, Length length)
{
    const int bits = EffectiveSize(arg, length) * 8;
    const std::uint64_t raw = AsUnsigned(arg, length);
    if (bits >= 64)
        return static_cast<std::int64_t>(raw);
    const std::uint64_t signBit = std::uint64_t{1} << (bits - 1);
    // Extends the sign by flipping the sign bit and then subtracting it. For %hhd and 200 (0xC8)
    // the bit is 0x80: 0xC8 ^ 0x80 = 72, and 72 - 128 = -56. For 100 it gives 228 - 128 = 100.
    return static_cast<std::int64_t>((raw ^ signBit) - signBit);
}

std::int64_t AsSigned(const FormatArg& arg)
{
    return AsSigned(arg, Length::None);
}

long double AsFloating(const FormatArg& arg)
{
    switch (arg.kind) {
    case FormatArg::Kind::Floating:
        return arg.floatingValue;
    case FormatArg::Kind::Signed:
        return static_cast<long double>(arg.signedValue);
    case FormatArg::Kind::Unsigned:
        return static_cast<long double>(arg.unsignedValue);
    default:
        return 0;
    }
}

// --- Rendering

// printf of one numeric conversion with '.' as decimal point whatever the process locale says.
std::wstring RenderWithCLibrary(const std::string& format, auto value)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // uselocale changes the calling thread only, and the previous locale is put back once the
    // number is printed.
    const locale_t previous = uselocale(cLocale);
    // The first call only measures, the second writes. `value` must have the type that the
    // format's length modifier names, as snprintf cannot check it. A failure gives a negative
    // count and thus an empty text.
    const int needed = std::snprintf(nullptr, 0, format.c_str(), value);
    std::string buffer(static_cast<std::size_t>(std::max(needed, 0)) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), value);
    uselocale(previous);
    buffer.resize(static_cast<std::size_t>(std::max(needed, 0)));
    return std::wstring(buffer.begin(), buffer.end());
}

// Writes the parsed directive back as a narrow format for the C library. The length modifier comes
// from the caller and not from the directive, because the value is cut to size and widened
// separately: %08hx becomes %08llx.
std::string NumericFormat(const ConversionSpec& directive, const char* lengthModifier, char conversion)
{
    std::string format = "%";
    if (directive.leftAlign)
        format += '-';
    if (directive.plusSign)
        format += '+';
    if (directive.spaceSign)
        format += ' ';
    if (directive.alternate)
        format += '#';
    if (directive.zeroPad)
        format += '0';
    // A width of 0 has to be left out, since it would read as the zero flag.
    if (directive.width > 0)
        format += std::to_string(directive.width);
    if (directive.precision >= 0)
        format += '.' + std::to_string(directive.precision);
    format += lengthModifier;
    format += conversion;
    return format;
}

// Fills with spaces only, so the zero flag does not affect text, and leaves text wider than the
// field uncut.
std::wstring Pad(std::wstring text, const ConversionSpec& directive)
{
    const auto width = static_cast<std::size_t>(std::max(directive.width, 0));
    if (text.size() >= width)
        return text;
    if (directive.leftAlign)
        return text.append(width - text.size(), L' ');
    return std::wstring(width - text.size(), L' ') + text;
}

std::wstring TextOf(const FormatArg& arg)
{
    switch (arg.kind) {
    case FormatArg::Kind::WideText:
        return arg.wideText ? std::wstring(arg.wideText, arg.wideLength) : std::wstring(L"(null)");
    case FormatArg::Kind::NarrowText:
        return arg.narrowText ? Utf8ToWide(std::string_view(arg.narrowText, arg.narrowLength))
                              : std::wstring(L"(null)");
    case FormatArg::Kind::Signed:
        return std::to_wstring(AsSigned(arg));
    case FormatArg::Kind::Unsigned:
        return std::to_wstring(arg.unsignedValue);
    case FormatArg::Kind::Floating:
        return RenderWithCLibrary("%Lg", arg.floatingValue);
    case FormatArg::Kind::Pointer:
        return RenderWithCLibrary("%p", arg.pointer);
    }
    return {};
}

std::wstring RenderText(const ConversionSpec& directive, const FormatArg& arg)
{
    std::wstring text = TextOf(arg);
    // Applied after decoding, so the precision counts wide characters and not UTF-8 bytes. It cuts
    // the null marker as well: %.3s then gives "(nu".
    if (directive.precision >= 0 && text.size() > static_cast<std::size_t>(directive.precision)) {
        text.resize(static_cast<std::size_t>(directive.precision));
    }
    return Pad(std::move(text), directive);
}

std::wstring RenderChar(const ConversionSpec& directive, const FormatArg& arg)
{
    std::wstring text;
    if (arg.kind == FormatArg::Kind::WideText || arg.kind == FormatArg::Kind::NarrowText) {
        text = TextOf(arg).substr(0, 1);
    } else if (arg.size == 1) {
        // A narrow character: ASCII passes, a lone byte above it is no character of UTF-8.
        text = Utf8ToWide(std::string(1, static_cast<char>(AsUnsigned(arg, Length::Char))));
    } else {
        // A number is taken as a character code, so 65 prints A.
        text.assign(1, static_cast<wchar_t>(AsUnsigned(arg, Length::None)));
    }
    return Pad(std::move(text), directive);
}

std::wstring RenderInteger(const ConversionSpec& directive, const FormatArg& arg)
{
    const char conversion = static_cast<char>(directive.conversion == L'i' ? L'd' : directive.conversion);
    const std::string format = NumericFormat(directive, "ll", conversion);
    if (IsSignedConversion(directive.conversion))
        return RenderWithCLibrary(format, static_cast<long long>(AsSigned(arg, directive.length)));
    return RenderWithCLibrary(format, static_cast<unsigned long long>(AsUnsigned(arg, directive.length)));
}

std::wstring RenderFloating(const ConversionSpec& directive, const FormatArg& arg)
{
    return RenderWithCLibrary(NumericFormat(directive, "L", static_cast<char>(directive.conversion)), AsFloating(arg));
}

// Pointers print as the full-width upper-case hex number the log readers expect.
std::wstring RenderPointer(const ConversionSpec& directive, const FormatArg& arg)
{
    // With 8-byte pointers the format is %016llX, so 0x1A prints as 000000000000001A. Pad then
    // adds any further width as spaces; precision and flags other than '-' have no effect.
    const auto value = static_cast<unsigned long long>(RawBits(arg));
    return Pad(RenderWithCLibrary("%0" + std::to_string(sizeof(void*) * 2) + "llX", value), directive);
}

std::wstring Render(const ConversionSpec& directive, const FormatArg& arg)
{
    const wchar_t c = directive.conversion;
    if (IsSignedConversion(c) || IsUnsignedConversion(c))
        return RenderInteger(directive, arg);
    if (IsFloatingConversion(c))
        return RenderFloating(directive, arg);
    if (IsTextConversion(c))
        return RenderText(directive, arg);
    if (IsCharConversion(c))
        return RenderChar(directive, arg);
    if (c == L'p')
        return RenderPointer(directive, arg);
    return {};
}

// --- Parsing

bool ReadDigits(const wchar_t*& pos, int& value)
{
    // Without a digit `value` keeps what the caller set: width 0, or precision 0 after a lone dot
    // as in %.f.
    if (*pos < L'0' || *pos > L'9')
        return false;
    long long number = 0;
    while (*pos >= L'0' && *pos <= L'9') {
        // Held at INT32_MAX after each digit, so that even a very long row of digits cannot
        // overflow the 64-bit sum.
        number = std::min<long long>(number * 10 + (*pos++ - L'0'), INT32_MAX);
    }
    value = static_cast<int>(number);
    return true;
}

void ReadFlags(const wchar_t*& pos, ConversionSpec& directive)
{
    for (;; ++pos) {
        switch (*pos) {
        case L'-':
            directive.leftAlign = true;
            break;
        case L'+':
            directive.plusSign = true;
            break;
        case L' ':
            directive.spaceSign = true;
            break;
        case L'#':
            directive.alternate = true;
            break;
        // A leading 0 is used up here as a flag, so ReadDigits sees only the 8 of %08d.
        case L'0':
            directive.zeroPad = true;
            break;
        default:
            return;
        }
    }
}

Length ReadLength(const wchar_t*& pos)
{
    switch (*pos) {
    case L'h':
        ++pos;
        if (*pos == L'h')
            return ++pos, Length::Char;
        return Length::Short;
    case L'l':
        ++pos;
        if (*pos == L'l')
            return ++pos, Length::LongLong;
        return Length::Long;
    case L'L':
        return ++pos, Length::LongDouble;
    case L'q':
        return ++pos, Length::LongLong;
    case L'z':
        return ++pos, Length::Size;
    case L'j':
        return ++pos, Length::Max;
    case L't':
        return ++pos, Length::PtrDiff;
    case L'w':
        return ++pos, Length::Wide;
    case L'I':
        ++pos;
        if (pos[0] == L'6' && pos[1] == L'4')
            return pos += 2, Length::LongLong;
        if (pos[0] == L'3' && pos[1] == L'2')
            return pos += 2, Length::Int32;
        return Length::Size;
    default:
        return Length::None;
    }
}

bool IsKnownConversion(wchar_t c)
{
    return IsSignedConversion(c) || IsUnsignedConversion(c) || IsFloatingConversion(c) || IsTextConversion(c) ||
        IsCharConversion(c) || c == L'p' || c == L'n';
}

// Parses the conversion after a '%' (width and precision stars are fetched from `source` in
// order). Returns false for an unknown conversion, which is then copied as written.
bool ParseSpec(const wchar_t*& pos, ConversionSpec& directive, ArgumentSource& source)
{
    ReadFlags(pos, directive);
    if (*pos == L'*') {
        ++pos;
        directive.width = source.NextStar();
        if (directive.width < 0) {
            directive.leftAlign = true;
            // A negative width from a star means left alignment. INT32_MIN has no positive
            // counterpart and becomes INT32_MAX.
            directive.width = directive.width == INT32_MIN ? INT32_MAX : -directive.width;
        }
    } else {
        ReadDigits(pos, directive.width);
    }
    if (*pos == L'.') {
        ++pos;
        directive.precision = 0;
        if (*pos == L'*') {
            ++pos;
            directive.precision = source.NextStar();
            // A negative precision from a star counts as not given.
            if (directive.precision < 0)
                directive.precision = -1;
        } else {
            ReadDigits(pos, directive.precision);
        }
    }
    directive.length = ReadLength(pos);
    directive.conversion = *pos;
    // `pos` stays on the unknown character. Run copies the text before it and then meets it as new
    // input: %5y puts out %5 and then y. After a lone % at the end of the format it is the
    // terminator, which stops the loop in Run.
    if (!IsKnownConversion(directive.conversion))
        return false;
    ++pos;
    if (directive.leftAlign)
        directive.zeroPad = false;
    return true;
}

std::wstring Run(const wchar_t* format, ArgumentSource& source)
{
    std::wstring out;
    if (!format)
        return out;
    for (const wchar_t* pos = format; *pos;) {
        if (*pos != L'%') {
            out += *pos++;
            continue;
        }
        const wchar_t* conversionStart = pos++;
        if (*pos == L'%') {
            out += *pos++;
            continue;
        }
        ConversionSpec directive;
        if (!ParseSpec(pos, directive, source)) {
            out.append(conversionStart, pos);
            continue;
        }
        // The argument is taken even for %n, which prints nothing, to keep the following ones in
        // step. When a typed list has run out, the conversion prints nothing, not even its width.
        const std::optional<FormatArg> arg = source.Next(directive);
        if (arg && directive.conversion != L'n')
            out += Render(directive, *arg);
    }
    return out;
}

}  // namespace

std::wstring FormatArgs(const wchar_t* format, const std::vector<FormatArg>& args)
{
    ListSource source(args);
    return Run(format, source);
}

std::wstring FormatVaList(const wchar_t* format, va_list args)
{
    va_list copy;
    // Reading from a copy leaves the caller's list where it was, and the caller still has to end
    // its own. On platforms where va_list is an array the parameter is only a pointer, to which
    // VaListSource could not bind its reference.
    va_copy(copy, args);
    VaListSource source(copy);
    std::wstring result = Run(format, source);
    va_end(copy);
    return result;
}

}  // namespace vel::format_detail
