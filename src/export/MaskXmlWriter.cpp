/*
 * Collects a document in m_text strictly in call order. Element escapes its text, while element
 * names and Raw markup go in unchanged, so those must come from the caller's own literals or be
 * escaped beforehand. Nothing pairs Open with Close; the caller keeps the nesting right.
 */
#include "export/MaskXmlWriter.h"

namespace {

std::wstring Escape(std::wstring_view text, bool attribute)
{
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t ch : text) {
        switch (ch) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'\'':
            // Quotes end a value only inside an attribute, so element text keeps them as they are.
            out += attribute ? L"&apos;" : L"'";
            break;
        case L'"':
            out += attribute ? L"&quot;" : L"\"";
            break;
        default:
            // The euro sign, U+20AC, becomes "&#8364;", while "ä", U+00E4, stays one character
            // because ISO-8859-1 holds it.
            if (static_cast<unsigned long>(ch) > 0xFF) {
                out += L"&#" + std::to_wstring(static_cast<unsigned long>(ch)) + L";";
            } else if (static_cast<unsigned long>(ch) < 0x20 && ch != L'\t' && ch != L'\r' && ch != L'\n') {
                // Not allowed in an XML 1.0 document at all, not even as a reference.
                out += L' ';
            } else {
                out += ch;
            }
            break;
        }
    }
    return out;
}

}  // namespace

std::wstring CMaskXmlWriter::EscapeText(std::wstring_view text)
{
    return Escape(text, false);
}

std::wstring CMaskXmlWriter::EscapeAttribute(std::wstring_view text)
{
    return Escape(text, true);
}

void CMaskXmlWriter::Element(std::wstring_view name, std::wstring_view text)
{
    m_text += L'<';
    m_text += name;
    m_text += L'>';
    m_text += EscapeText(text);
    m_text += L"</";
    m_text += name;
    m_text += L">\r\n";
}

void CMaskXmlWriter::Open(std::wstring_view name)
{
    m_text += L'<';
    m_text += name;
    m_text += L">\r\n";
}

void CMaskXmlWriter::Close(std::wstring_view name)
{
    m_text += L"</";
    m_text += name;
    m_text += L">\r\n";
}

void CMaskXmlWriter::Raw(std::wstring_view markup)
{
    m_text += markup;
}
