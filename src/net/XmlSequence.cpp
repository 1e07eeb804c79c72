/*
 * Writes XML elements onto the end of a string, escaping plain values but not nested fragments.
 */
#include "net/XmlSequence.h"

CString CXmlSequence::EscapeXml(const CString& text)
{
    CString escaped = text;
    // Has to run first: after the next line it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    escaped.Replace(L"&", L"&amp;");
    escaped.Replace(L"<", L"&lt;");
    escaped.Replace(L">", L"&gt;");
    escaped.Replace(L"\"", L"&quot;");
    escaped.Replace(L"'", L"&#039;");
    return escaped;
}

void CXmlSequence::AppendElement(CString& xml, const wchar_t* name, const CString& value)
{
    xml.AppendFormat(L"<%s>%s</%s>", name, EscapeXml(value), name);
}

void CXmlSequence::AppendElementIfSet(CString& xml, const wchar_t* name, const CString& value)
{
    if (!value.IsEmpty())
        AppendElement(xml, name, value);
}

void CXmlSequence::AppendNested(CString& xml, const wchar_t* name, const CString& innerXml)
{
    xml.AppendFormat(L"<%s>%s</%s>", name, innerXml, name);
}
