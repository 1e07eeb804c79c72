#pragma once

// CString: the wide text type of records and the user interface, with the MFC operations the
// application's code relies on, including MFC's forgiving index handling (Mid, Left, Right,
// Delete and Insert clamp out-of-range positions instead of failing; Find returns -1).
//
// There is deliberately no constructor from `const char*`: a narrow text has no single
// encoding here (UTF-8 from JSON and files, Windows-1252 from older servers), and guessing
// would corrupt every non-ASCII character on one of the paths. Convert explicitly with the
// functions of platform/CodePage.h.
//
// Format and AppendFormat take a printf-style wide format with MFC's meaning of the string
// conversions: %s, %ls and %ws take a wide string (const wchar_t*, CString or std::wstring),
// %S and %hs a narrow UTF-8 string (const char* or std::string); %c, %lc and %wc a wide
// character, %C and %hc a narrow one. Integer conversions d i u o x X with the length
// modifiers hh h l ll I I32 I64 z j t, floating conversions f F e E g G a A (with L), %p and %%
// are supported with flags, widths, precisions and '*'. The arguments are checked against the
// conversions: a missing argument formats as nothing, an argument of the wrong kind is
// converted to the conversion's kind (a number for %s prints its digits, a text for %d prints
// 0), so a wrong format cannot read foreign memory. %n is not supported and prints nothing.
// Numbers always use '.' as the decimal point, whatever the process locale.

#include "platform/CStringFormat.h"

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CString
{
public:
    CString() = default;
    CString(const wchar_t* text);  // NOLINT(google-explicit-constructor): MFC converts implicitly
    CString(const wchar_t* text, int length);
    CString(const std::wstring& text);      // NOLINT(google-explicit-constructor)
    CString(std::wstring&& text) noexcept;  // NOLINT(google-explicit-constructor)
    CString(std::wstring_view text);        // NOLINT(google-explicit-constructor)
    CString(std::nullptr_t) { }             // NOLINT(google-explicit-constructor)
    // Explicit, unlike the text constructors, so that an integer never turns into a character.
    explicit CString(wchar_t ch, int repeat = 1);
    CString(const char*) = delete;  // see the header comment: convert with CodePage.h
    CString(const char*, int) = delete;

    // Length and content
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }  // NOLINT(google-explicit-constructor)
    const std::wstring& Std() const { return m_text; }
    void SetString(const wchar_t* text);
    void SetString(const wchar_t* text, int length);

    // Characters; an index outside 0..GetLength() throws std::out_of_range, as MFC throws there.
    // Reading at GetLength() gives the terminating 0.
    wchar_t GetAt(int index) const;
    wchar_t operator[](int index) const { return GetAt(index); }
    void SetAt(int index, wchar_t ch);

    // Searching; every search returns -1 when nothing is found or the start lies outside.
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int FindOneOf(const wchar_t* charSet) const;
    int ReverseFind(wchar_t ch) const;

    // Extraction, clamping like MFC
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const wchar_t* charSet) const;
    CString SpanExcluding(const wchar_t* charSet) const;
    // The next token after `start`, skipping leading delimiters; at the end it returns an empty
    // string and sets `start` to -1.
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // Formatting (see the header comment for the conversions)
    template <class... Args> void Format(const wchar_t* format, const Args&... args)
    {
        m_text = vel::format_detail::FormatArgs(format, {vel::format_detail::MakeArg(args)...});
    }
    template <class... Args> void AppendFormat(const wchar_t* format, const Args&... args)
    {
        m_text += vel::format_detail::FormatArgs(format, {vel::format_detail::MakeArg(args)...});
    }
    // Arguments read from a va_list must match the conversions exactly, as with vswprintf.
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormatV(const wchar_t* format, va_list args);

    // Editing; the counts returned are those of MFC.
    CString& Trim();
    CString& Trim(wchar_t target);
    CString& Trim(const wchar_t* targets);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t target);
    CString& TrimLeft(const wchar_t* targets);
    CString& TrimRight();
    CString& TrimRight(wchar_t target);
    CString& TrimRight(const wchar_t* targets);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(wchar_t oldChar, wchar_t newChar);
    // Every occurrence of `oldText`, as many as found. A CString is taken with its whole length,
    // embedded NULs included; a plain pointer ends at its first NUL.
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Replace(const CString& oldText, const CString& newText);
    int Replace(const CString& oldText, const wchar_t* newText);
    int Replace(const wchar_t* oldText, const CString& newText);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Delete(int index, int count = 1);
    void Truncate(int length);
    void Append(const wchar_t* text);
    void Append(const CString& text) { m_text += text.m_text; }
    void AppendChar(wchar_t ch) { m_text += ch; }

    // Comparison: Compare is ordinal, CompareNoCase folds letters as MakeLower does, Collate and
    // CollateNoCase follow the language rules of the user's locale.
    int Compare(const wchar_t* other) const;
    int CompareNoCase(const wchar_t* other) const;
    int Collate(const wchar_t* other) const;
    int CollateNoCase(const wchar_t* other) const;

    // Direct buffer access: write at most the requested length (plus a terminating 0), then call
    // ReleaseBuffer, which takes the length from the terminator unless one is given.
    wchar_t* GetBuffer();
    wchar_t* GetBuffer(int minLength);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }

    CString& operator=(const wchar_t* text);
    CString& operator=(const std::wstring& text);
    CString& operator=(wchar_t ch);
    CString& operator+=(const CString& text);
    CString& operator+=(const wchar_t* text);
    CString& operator+=(const std::wstring& text);
    CString& operator+=(wchar_t ch);

    friend CString operator+(const CString& left, const CString& right);
    friend CString operator+(const CString& left, const wchar_t* right);
    friend CString operator+(const wchar_t* left, const CString& right);
    friend CString operator+(const CString& left, wchar_t right);
    friend CString operator+(wchar_t left, const CString& right);

    friend bool operator==(const CString& left, const CString& right) { return left.m_text == right.m_text; }
    friend bool operator==(const CString& left, const wchar_t* right);
    friend std::strong_ordering operator<=>(const CString& left, const CString& right);
    friend std::strong_ordering operator<=>(const CString& left, const wchar_t* right);

private:
    int ReplaceText(std::wstring_view from, std::wstring_view to);

    std::wstring m_text;
};

template <> struct std::hash<CString>
{
    std::size_t operator()(const CString& text) const noexcept { return std::hash<std::wstring>{}(text.Std()); }
};
