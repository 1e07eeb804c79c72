#include "platform/CString.h"

#include "platform/CodePage.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// --- Character classes and case mapping -------------------------------------------------------
// Own tables rather than towupper: the C library maps only ASCII unless a UTF-8 locale is
// active, and the result must not change with the process's locale settings.

// Letters whose upper case lies `delta` below the lower case, for a run of lower-case letters.
struct ShiftRange
{
    char32_t lowerFirst;
    char32_t lowerLast;
    char32_t delta;
};
constexpr ShiftRange kShiftRanges[] = {
    {U'a', U'z', 0x20},
    {0xE0, 0xF6, 0x20},
    {0xF8, 0xFE, 0x20},
    {0x3AC, 0x3AC, 0x26},
    {0x3AD, 0x3AF, 0x25},
    {0x3B1, 0x3C1, 0x20},
    {0x3C3, 0x3CB, 0x20},
    {0x3CC, 0x3CC, 0x40},
    {0x3CD, 0x3CE, 0x3F},
    {0x430, 0x44F, 0x20},
    {0x450, 0x45F, 0x50},
    {0xFF41, 0xFF5A, 0x20},
};

// Runs of adjacent upper/lower pairs (upper case first in each pair), as in Latin Extended.
struct PairRange
{
    char32_t first;
    char32_t last;
};
constexpr PairRange kPairRanges[] = {
    {0x100, 0x12F},
    {0x132, 0x137},
    {0x139, 0x148},
    {0x14A, 0x177},
    {0x179, 0x17E},
    {0x200, 0x21F},
    {0x222, 0x233},
    {0x460, 0x481},
    {0x48A, 0x4BF},
    {0x4D0, 0x52F},
    {0x1E00, 0x1E95},
    {0x1EA0, 0x1EFF},
};

// Mappings that fit no run; `lower` or `upper` is 0 where that direction does not apply.
struct SingleMapping
{
    char32_t lower;
    char32_t upper;
};
constexpr SingleMapping kUpperOnly[] = {{0xFF, 0x178}, {0x131, U'I'}, {0x17F, U'S'}, {0x3C2, 0x3A3}};
constexpr SingleMapping kLowerOnly[] = {{0xFF, 0x178}, {U'i', 0x130}};

wchar_t ToUpperChar(wchar_t ch)
{
    const auto c = static_cast<char32_t>(ch);
    for (const auto& range : kShiftRanges) {
        if (c >= range.lowerFirst && c <= range.lowerLast)
            return static_cast<wchar_t>(c - range.delta);
    }
    for (const auto& range : kPairRanges) {
        if (c >= range.first && c <= range.last)
            return ((c - range.first) % 2 == 1) ? static_cast<wchar_t>(c - 1) : ch;
    }
    for (const auto& single : kUpperOnly) {
        if (c == single.lower)
            return static_cast<wchar_t>(single.upper);
    }
    return ch;
}

wchar_t ToLowerChar(wchar_t ch)
{
    const auto c = static_cast<char32_t>(ch);
    for (const auto& range : kShiftRanges) {
        const char32_t lower = c + range.delta;
        if (lower >= range.lowerFirst && lower <= range.lowerLast)
            return static_cast<wchar_t>(lower);
    }
    for (const auto& range : kPairRanges) {
        if (c >= range.first && c <= range.last)
            return ((c - range.first) % 2 == 0) ? static_cast<wchar_t>(c + 1) : ch;
    }
    for (const auto& single : kLowerOnly) {
        if (c == single.upper)
            return static_cast<wchar_t>(single.lower);
    }
    return ch;
}

// Unicode White_Space, so that texts pasted from web pages (no-break spaces) trim as well.
bool IsWhitespace(wchar_t ch)
{
    switch (static_cast<char32_t>(ch)) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return ch >= 0x2000 && ch <= 0x200A;
    }
}

std::wstring_view ViewOf(const wchar_t* text)
{
    return text ? std::wstring_view(text) : std::wstring_view();
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

std::wstring Folded(std::wstring_view text)
{
    std::wstring folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), ToLowerChar);
    return folded;
}

// The user's collation rules (LC_COLLATE / LANG of the environment), read once.
locale_t UserCollation()
{
    static const locale_t collation = [] {
        locale_t fromEnvironment = newlocale(LC_COLLATE_MASK, "", static_cast<locale_t>(nullptr));
        return fromEnvironment ? fromEnvironment : newlocale(LC_COLLATE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return collation;
}

int CollateTexts(const std::wstring& left, const std::wstring& right)
{
    const locale_t collation = UserCollation();
    if (!collation)
        return Sign(left.compare(right));
    return Sign(wcscoll_l(left.c_str(), right.c_str(), collation));
}

}  // namespace

// --- Construction and assignment -----------------------------------------------------------------

CString::CString(const wchar_t* text)
    : m_text(ViewOf(text))
{ }

CString::CString(const wchar_t* text, int length)
{
    SetString(text, length);
}

CString::CString(const std::wstring& text)
    : m_text(text)
{ }

CString::CString(std::wstring&& text) noexcept
    : m_text(std::move(text))
{ }

CString::CString(std::wstring_view text)
    : m_text(text)
{ }

CString::CString(wchar_t ch, int repeat)
    : m_text(static_cast<std::size_t>(std::max(repeat, 0)), ch)
{ }

void CString::SetString(const wchar_t* text)
{
    m_text = ViewOf(text);
}

void CString::SetString(const wchar_t* text, int length)
{
    if (!text || length <= 0) {
        m_text.clear();
        return;
    }
    m_text.assign(text, static_cast<std::size_t>(length));
}

CString& CString::operator=(const wchar_t* text)
{
    SetString(text);
    return *this;
}

CString& CString::operator=(const std::wstring& text)
{
    m_text = text;
    return *this;
}

CString& CString::operator=(wchar_t ch)
{
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const wchar_t* text)
{
    m_text += ViewOf(text);
    return *this;
}

CString& CString::operator+=(const std::wstring& text)
{
    m_text += text;
    return *this;
}

CString& CString::operator+=(wchar_t ch)
{
    m_text += ch;
    return *this;
}

void CString::Append(const wchar_t* text)
{
    m_text += ViewOf(text);
}

CString operator+(const CString& left, const CString& right)
{
    return CString(left.m_text + right.m_text);
}

CString operator+(const CString& left, const wchar_t* right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(const wchar_t* left, const CString& right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, wchar_t right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(wchar_t left, const CString& right)
{
    CString result(left);
    result += right;
    return result;
}

bool operator==(const CString& left, const wchar_t* right)
{
    return std::wstring_view(left.m_text) == ViewOf(right);
}

std::strong_ordering operator<=>(const CString& left, const CString& right)
{
    return left.m_text <=> right.m_text;
}

std::strong_ordering operator<=>(const CString& left, const wchar_t* right)
{
    return std::wstring_view(left.m_text) <=> ViewOf(right);
}

// --- Characters ----------------------------------------------------------------------------------

wchar_t CString::GetAt(int index) const
{
    if (index < 0 || index > GetLength())
        throw std::out_of_range("CString index out of range");
    return m_text.c_str()[index];
}

void CString::SetAt(int index, wchar_t ch)
{
    if (index < 0 || index >= GetLength())
        throw std::out_of_range("CString index out of range");
    m_text[static_cast<std::size_t>(index)] = ch;
}

// --- Searching -----------------------------------------------------------------------------------

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const auto found = m_text.find(ch, static_cast<std::size_t>(start));
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::Find(const wchar_t* sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const auto found = m_text.find(sub, static_cast<std::size_t>(start));
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::FindOneOf(const wchar_t* charSet) const
{
    const auto set = ViewOf(charSet);
    if (set.empty())
        return -1;
    const auto found = m_text.find_first_of(set);
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::ReverseFind(wchar_t ch) const
{
    const auto found = m_text.rfind(ch);
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

// --- Extraction ----------------------------------------------------------------------------------

CString CString::Mid(int first) const
{
    return Mid(first, GetLength() - std::max(first, 0));
}

CString CString::Mid(int first, int count) const
{
    const int length = GetLength();
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(const wchar_t* charSet) const
{
    const auto end = m_text.find_first_not_of(ViewOf(charSet));
    return CString(m_text.substr(0, end));
}

CString CString::SpanExcluding(const wchar_t* charSet) const
{
    const auto end = m_text.find_first_of(ViewOf(charSet));
    return CString(m_text.substr(0, end));
}

CString CString::Tokenize(const wchar_t* delimiters, int& start) const
{
    const auto delims = ViewOf(delimiters);
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    if (delims.empty()) {
        // No delimiters: the rest is one token. Move past it so that a caller's loop ends (MFC
        // left the position unchanged here, which made such loops endless).
        CString rest = Mid(start);
        start = GetLength();
        return rest;
    }
    const auto tokenStart = m_text.find_first_not_of(delims, static_cast<std::size_t>(start));
    if (tokenStart == std::wstring::npos) {
        start = -1;
        return CString();
    }
    auto tokenEnd = m_text.find_first_of(delims, tokenStart);
    if (tokenEnd == std::wstring::npos)
        tokenEnd = m_text.size();
    start = static_cast<int>(tokenEnd) + 1;
    return CString(m_text.substr(tokenStart, tokenEnd - tokenStart));
}

// --- Formatting ----------------------------------------------------------------------------------

void CString::FormatV(const wchar_t* format, va_list args)
{
    m_text = vel::format_detail::FormatVaList(format, args);
}

void CString::AppendFormatV(const wchar_t* format, va_list args)
{
    m_text += vel::format_detail::FormatVaList(format, args);
}

// --- Editing -------------------------------------------------------------------------------------

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}
CString& CString::Trim(wchar_t target)
{
    return TrimRight(target).TrimLeft(target);
}
CString& CString::Trim(const wchar_t* targets)
{
    return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft()
{
    const auto keep = std::find_if_not(m_text.begin(), m_text.end(), IsWhitespace);
    m_text.erase(m_text.begin(), keep);
    return *this;
}

CString& CString::TrimLeft(wchar_t target)
{
    m_text.erase(0, m_text.find_first_not_of(target));
    return *this;
}

CString& CString::TrimLeft(const wchar_t* targets)
{
    const auto set = ViewOf(targets);
    if (!set.empty())
        m_text.erase(0, m_text.find_first_not_of(set));
    return *this;
}

CString& CString::TrimRight()
{
    const auto keep = std::find_if_not(m_text.rbegin(), m_text.rend(), IsWhitespace);
    m_text.erase(keep.base(), m_text.end());
    return *this;
}

CString& CString::TrimRight(wchar_t target)
{
    const auto last = m_text.find_last_not_of(target);
    m_text.erase(last == std::wstring::npos ? 0 : last + 1);
    return *this;
}

CString& CString::TrimRight(const wchar_t* targets)
{
    const auto set = ViewOf(targets);
    if (set.empty())
        return *this;
    const auto last = m_text.find_last_not_of(set);
    m_text.erase(last == std::wstring::npos ? 0 : last + 1);
    return *this;
}

CString& CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), ToUpperChar);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), ToLowerChar);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

int CString::Replace(wchar_t oldChar, wchar_t newChar)
{
    int count = 0;
    for (auto& ch : m_text) {
        if (ch == oldChar) {
            ch = newChar;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    return ReplaceText(ViewOf(oldText), ViewOf(newText));
}

int CString::Replace(const CString& oldText, const CString& newText)
{
    return ReplaceText(oldText.m_text, newText.m_text);
}

int CString::Replace(const CString& oldText, const wchar_t* newText)
{
    return ReplaceText(oldText.m_text, ViewOf(newText));
}

int CString::Replace(const wchar_t* oldText, const CString& newText)
{
    return ReplaceText(ViewOf(oldText), newText.m_text);
}

int CString::ReplaceText(std::wstring_view from, std::wstring_view to)
{
    if (from.empty())
        return 0;
    std::wstring result;
    int count = 0;
    std::size_t pos = 0;
    for (auto found = m_text.find(from); found != std::wstring::npos; found = m_text.find(from, pos)) {
        result.append(m_text, pos, found - pos).append(to);
        pos = found + from.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(m_text, pos);
    m_text = std::move(result);
    return count;
}

int CString::Remove(wchar_t ch)
{
    const auto before = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, wchar_t ch)
{
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const wchar_t* text)
{
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), ViewOf(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    const int length = GetLength();
    index = std::max(index, 0);
    if (index < length && count > 0) {
        m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(std::min(count, length - index)));
    }
    return GetLength();
}

void CString::Truncate(int length)
{
    if (length >= 0 && length < GetLength())
        m_text.resize(static_cast<std::size_t>(length));
}

// --- Comparison ----------------------------------------------------------------------------------

int CString::Compare(const wchar_t* other) const
{
    return Sign(std::wstring_view(m_text).compare(ViewOf(other)));
}

int CString::CompareNoCase(const wchar_t* other) const
{
    return Sign(Folded(m_text).compare(Folded(ViewOf(other))));
}

int CString::Collate(const wchar_t* other) const
{
    return CollateTexts(m_text, std::wstring(ViewOf(other)));
}

int CString::CollateNoCase(const wchar_t* other) const
{
    return CollateTexts(Folded(m_text), Folded(ViewOf(other)));
}

// --- Buffer access -------------------------------------------------------------------------------

wchar_t* CString::GetBuffer()
{
    return m_text.data();
}

wchar_t* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(static_cast<std::size_t>(minLength), L'\0');
    return m_text.data();
}

wchar_t* CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        const auto terminator = m_text.find(L'\0');
        if (terminator != std::wstring::npos)
            m_text.resize(terminator);
        return;
    }
    if (newLength < GetLength())
        m_text.resize(static_cast<std::size_t>(newLength));
}

// --- The formatter behind Format and FormatV -----------------------------------------------------

namespace vel::format_detail {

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
    arg.wideText = text.data() ? text.data() : L"";
    arg.wideLength = text.size();
    return arg;
}

FormatArg MakeArg(const wchar_t* text)
{
    FormatArg arg;
    arg.kind = FormatArg::Kind::WideText;
    arg.wideText = text;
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
        return static_cast<int>(std::clamp<std::int64_t>(AsSigned(m_args[m_next++]), INT32_MIN, INT32_MAX));
    }

private:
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
    if (value >= 9.2e18L)
        return INT64_MAX;
    if (value <= -9.2e18L)
        return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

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
    return bits >= 64 ? raw : raw & ((std::uint64_t{1} << bits) - 1);
}

std::int64_t AsSigned(const FormatArg& arg, Length length)
{
    const int bits = EffectiveSize(arg, length) * 8;
    const std::uint64_t raw = AsUnsigned(arg, length);
    if (bits >= 64)
        return static_cast<std::int64_t>(raw);
    const std::uint64_t signBit = std::uint64_t{1} << (bits - 1);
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
    const locale_t previous = uselocale(cLocale);
    const int needed = std::snprintf(nullptr, 0, format.c_str(), value);
    std::string buffer(static_cast<std::size_t>(std::max(needed, 0)) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), value);
    uselocale(previous);
    buffer.resize(static_cast<std::size_t>(std::max(needed, 0)));
    return std::wstring(buffer.begin(), buffer.end());
}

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
    if (directive.width > 0)
        format += std::to_string(directive.width);
    if (directive.precision >= 0)
        format += '.' + std::to_string(directive.precision);
    format += lengthModifier;
    format += conversion;
    return format;
}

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
    if (*pos < L'0' || *pos > L'9')
        return false;
    long long number = 0;
    while (*pos >= L'0' && *pos <= L'9') {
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
            if (directive.precision < 0)
                directive.precision = -1;
        } else {
            ReadDigits(pos, directive.precision);
        }
    }
    directive.length = ReadLength(pos);
    directive.conversion = *pos;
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
    va_copy(copy, args);
    VaListSource source(copy);
    std::wstring result = Run(format, source);
    va_end(copy);
    return result;
}

}  // namespace vel::format_detail
