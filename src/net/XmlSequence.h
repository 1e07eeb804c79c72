#pragma once

// The base of the records that describe an offer hand-over to a web booking mask as small XML
// fragments: each writes itself as a flat run of elements ("<Name>value</Name>", no root, no
// declaration, no line breaks), says whether it holds anything, and empties itself.

#include "platform/CString.h"

class CXmlSequence
{
public:
    virtual ~CXmlSequence() = default;

    // Makes `xml` the record's text (what it held before is replaced) and returns it.
    virtual CString& ToXml(CString& xml) const = 0;
    virtual bool HasContent() const = 0;
    virtual void Clear() = 0;

    // "&" first, then "<", ">", the quotation mark and the apostrophe.
    static CString EscapeXml(const CString& text);

protected:
    CXmlSequence() = default;
    CXmlSequence(const CXmlSequence&) = default;
    CXmlSequence& operator=(const CXmlSequence&) = default;

    // Appends "<name>" + the escaped value + "</name>".
    static void AppendElement(CString& xml, const wchar_t* name, const CString& value);
    // The same, but nothing for an empty value.
    static void AppendElementIfSet(CString& xml, const wchar_t* name, const CString& value);
    // Appends "<name>" + `innerXml` as it is (a nested record's text) + "</name>".
    static void AppendNested(CString& xml, const wchar_t* name, const CString& innerXml);
};
