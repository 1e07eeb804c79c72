/*
 * Implements a wide string on top of std::wstring that is lenient about positions and null
 * pointers. ViewOf turns a null pointer into an empty text for the methods that compare, append,
 * trim or replace. Positions are int outside and size_t inside, so negative values are clamped or
 * rejected before they are converted. Case changes go through ToUpperChar and ToLowerChar, and the
 * comparisons without case use the latter. Code that takes the raw buffer has to call
 * ReleaseBuffer afterwards to settle the length.
 */
#include "platform/CString.h"

#include <locale.h>

#include <algorithm>
#include <cwchar>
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
// Each row covers letters with one common distance: 0xE4 lies in the second row and maps to 0xE4 -
// 0x20 = 0xC4. The division sign 0xF7 falls between two rows and so stays as it is.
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
// Which half of a pair a character is follows from its distance to `first`, not from its own
// parity, so a run must start on an upper-case letter. In the run from 0x139, 0x13A has distance 1
// and is lower case, although its number is even.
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

// Tries the tables in turn and stops at the first hit. One character gives exactly one, so a
// letter whose capital needs two, such as 0xDF, comes back unchanged.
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
        // The rows store lower-case bounds, so the candidate is shifted first and then tested:
        // 0xC4 + 0x20 = 0xE4 lies in a row, while 0xD7 + 0x20 = 0xF7 lies in none.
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

// Lets a null pointer count as an empty text. The view ends at the first NUL and borrows the
// caller's characters, so it must not outlive them.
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
    // Built by the first call and kept for the life of the process, so later changes to the
    // environment have no effect. If the environment names no usable locale, the C locale takes
    // its place.
    static const locale_t collation = [] {
        locale_t fromEnvironment = newlocale(LC_COLLATE_MASK, "", static_cast<locale_t>(nullptr));
        return fromEnvironment ? fromEnvironment : newlocale(LC_COLLATE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return collation;
}

// Takes whole strings because wcscoll_l needs terminated text, and it therefore stops at an
// embedded NUL. Without a locale object the order is by character value.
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
    // Copies exactly `length` characters, NULs included, so the caller must have that many
    // readable.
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

// A null pointer equals an empty text. A text with an embedded NUL equals no pointer, since the
// pointer's view ends before one.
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
    // The index GetLength() is allowed because c_str() has its terminator there. SetAt rejects it,
    // as the terminator must stay 0.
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
    // Unlike in the search for one character, `start` may equal the length here, so an empty `sub`
    // is found at the very end.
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
    // A start past the end makes the count negative, which the other overload clamps to 0: length
    // 5 and first 8 give count -3 and an empty text.
    return Mid(first, GetLength() - std::max(first, 0));
}

CString CString::Mid(int first, int count) const
{
    const int length = GetLength();
    // `first` must be clamped before `count`, since std::clamp needs length - first not to be
    // negative. A negative start does not shorten the count: Mid(-2, 3) returns the first three
    // characters.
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
    // If no character falls outside the set, `end` is npos and substr takes the whole text. An
    // empty set gives an empty text here, whereas SpanExcluding then returns everything.
    const auto end = m_text.find_first_not_of(ViewOf(charSet));
    return CString(m_text.substr(0, end));
}

CString CString::SpanExcluding(const wchar_t* charSet) const
{
    const auto end = m_text.find_first_of(ViewOf(charSet));
    return CString(m_text.substr(0, end));
}

// `start` is the cursor between calls. For "a;b" with ";" the calls give "a" and start 2, "b" and
// start 4, then an empty text and -1. Runs of delimiters yield no empty tokens.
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
    // Steps over the delimiter that ended the token. If the token ran to the end of the text, this
    // is one past the length, which the check at the top of the next call turns into -1.
    start = static_cast<int>(tokenEnd) + 1;
    return CString(m_text.substr(tokenStart, tokenEnd - tokenStart));
}

// --- Formatting ----------------------------------------------------------------------------------

void CString::FormatV(const wchar_t* format, va_list args)
{
    // The result is complete before it is assigned, so arguments may point into this string's own
    // text.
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
    // base() of the reverse iterator is the position after the last character to keep. That is 2
    // for "ab  ", and begin() for pure whitespace, which erases everything.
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

// Builds the result in one pass from left to right. Inserted text is not searched again, so
// replacing "a" by "aa" ends, and matches do not overlap: "aa" is found once in "aaa". The views
// may refer to this string's own characters, because m_text is left alone until the last search is
// done.
int CString::ReplaceText(std::wstring_view from, std::wstring_view to)
{
    // An empty `from` would match without moving `pos` on, and the loop below would not end.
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
    // A negative index becomes 0 without shortening the count, so Delete(-2, 3) removes the first
    // three characters. The count is cut against length - index, because index + count could
    // overflow.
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
    // The growth counts as text: until ReleaseBuffer cuts it, GetLength() includes the added NULs.
    // After GetBuffer(10) and writing "abc" into an empty string the length is 10, and
    // ReleaseBuffer() makes it 3.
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
        // Looks for the first NUL within the current length; without one the length stays.
        const auto terminator = m_text.find(L'\0');
        if (terminator != std::wstring::npos)
            m_text.resize(terminator);
        return;
    }
    // A length beyond the current one is ignored, so this call never lengthens the text.
    if (newLength < GetLength())
        m_text.resize(static_cast<std::size_t>(newLength));
}
