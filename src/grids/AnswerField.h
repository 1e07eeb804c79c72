#pragma once

#include <string_view>

#include "platform/CString.h"

// A field of a record read from an answer: a view into text that the parsed answer keeps
// (the answer's text, or a decoded copy of the field), read the way a CString is read. It costs
// no allocation of its own: a page of records holds a dozen fields per row, and the grid makes
// its cell texts from them once.
class CAnswerField
{
public:
    CAnswerField() = default;
    CAnswerField(std::wstring_view text)  // NOLINT(google-explicit-constructor)
        : m_text(text)
    { }
    CAnswerField(const wchar_t* text)  // NOLINT(google-explicit-constructor)
        : m_text(text)
    { }

    std::wstring_view Std() const { return m_text; }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    // The field as the grid's cells keep it.
    operator CString() const { return CString(m_text); }  // NOLINT(google-explicit-constructor)
    friend bool operator==(const CAnswerField& left, const CAnswerField& right) { return left.m_text == right.m_text; }

private:
    std::wstring_view m_text;
};
