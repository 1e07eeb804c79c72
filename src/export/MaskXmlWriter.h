#pragma once

// CMaskXmlWriter: writes the booking-mask gateway's request documents. The gateway reads them
// line by line as the mask has always sent them (single-quoted attributes, CR LF after each
// element), so the writer keeps that form exactly; what it adds is escaping: a field text or
// attribute value holding "&", "<", ">" or a quote can no longer end an element early or
// smuggle markup into the document.
//
// Characters that the declared ISO-8859-1 cannot carry go out as character references, so the
// document stays valid whatever the agent typed.

#include <string>
#include <string_view>

#include "platform/CString.h"

class CMaskXmlWriter
{
public:
    // "<name>text</name>\r\n" with the text escaped.
    void Element(std::wstring_view name, std::wstring_view text);
    // "<name>\r\n" and "</name>\r\n": the tags of an enclosing element.
    void Open(std::wstring_view name);
    void Close(std::wstring_view name);
    // Appends markup as it stands (the caller's own literal pieces).
    void Raw(std::wstring_view markup);

    const std::wstring& Text() const { return m_text; }
    CString Document() const { return CString(m_text); }

    // Text content: & < > escaped; characters above U+00FF as "&#N;".
    static std::wstring EscapeText(std::wstring_view text);
    // Attribute values: the same, and both quotes.
    static std::wstring EscapeAttribute(std::wstring_view text);

private:
    std::wstring m_text;
};
