#pragma once

// CMaskAnswer: one answer of the booking-mask gateway, read with a real XML parser (Expat) into
// a small element tree. The gateway's answers are untrusted: the reader caps the nesting depth
// and the number of elements, resolves no external entity and no DTD, and tells an empty answer,
// a text that is no XML document and a document that does not parse apart, so the mask can say
// which one it met.
//
// Names are looked up the way the mask has always found them: the index-th element of a name
// among all elements below a given one, in document order (nested ones count).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CMaskXmlElement
{
public:
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    // The character data directly inside this element (entities decoded).
    std::wstring text;
    std::vector<std::unique_ptr<CMaskXmlElement>> children;

    // The index-th element named `name` below this one, in document order; nullptr when none.
    const CMaskXmlElement* Find(std::wstring_view elementName, int index = 0) const;
    // The attribute's value; empty when missing.
    std::wstring Attribute(std::wstring_view attributeName) const;
    bool HasAttribute(std::wstring_view attributeName) const;
};

class CMaskAnswer
{
public:
    enum class EForm
    {
        Empty,       // nothing but white space
        NotXml,      // no "<?xml" declaration: an error page or plain text
        Unreadable,  // declared XML that does not parse (or passes the reader's limits)
        Document,
    };

    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxElements = 200000;

    explicit CMaskAnswer(const CString& text);

    EForm Form() const { return m_form; }
    bool IsDocument() const { return m_form == EForm::Document; }
    // The parser's message for an unreadable answer (for the log).
    const std::wstring& Error() const { return m_error; }
    // The answer as it came.
    const CString& Text() const { return m_raw; }
    // Plain substring test on the answer text.
    bool Contains(const wchar_t* marker) const { return m_raw.Find(marker) >= 0; }
    // The document element; nullptr unless the answer is a document.
    const CMaskXmlElement* Root() const { return m_root.get(); }
    // The first element of that name anywhere in the document (the root included).
    const CMaskXmlElement* Find(std::wstring_view name, int index = 0) const;

private:
    void Parse();

    CString m_raw;
    EForm m_form = EForm::Empty;
    std::wstring m_error;
    std::unique_ptr<CMaskXmlElement> m_root;
};
