#pragma once

// A text field of a fixed number of characters, terminator included, as the search-form record
// keeps its dates, price, tour-operator codes and airport codes. Every assignment cuts the text
// to Width - 1 characters, so a field can never hold more than its form and its consumers
// expect, whoever writes it.

#include <cstddef>

#include "platform/CString.h"

template <std::size_t Width> class FixedText
{
    static_assert(Width >= 1, "the width counts the terminator");

public:
    static constexpr int kMaxLength = static_cast<int>(Width) - 1;

    FixedText() = default;
    FixedText(const wchar_t* text) { Assign(text); }  // NOLINT(google-explicit-constructor)
    FixedText(const CString& text) { Assign(text); }  // NOLINT(google-explicit-constructor)

    FixedText& operator=(const wchar_t* text)
    {
        Assign(text);
        return *this;
    }
    FixedText& operator=(const CString& text)
    {
        Assign(text);
        return *this;
    }

    const CString& Str() const { return m_text; }
    const wchar_t* GetString() const { return m_text.GetString(); }
    operator const wchar_t*() const { return m_text.GetString(); }  // NOLINT(google-explicit-constructor)
    int GetLength() const { return m_text.GetLength(); }
    bool IsEmpty() const { return m_text.IsEmpty(); }
    void Empty() { m_text.Empty(); }

    friend bool operator==(const FixedText& left, const FixedText& right) { return left.m_text == right.m_text; }

private:
    void Assign(const CString& text) { m_text = text.Left(kMaxLength); }

    CString m_text;
};
