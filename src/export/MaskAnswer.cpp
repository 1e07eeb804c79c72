/*
 * Sorts a gateway answer into one of four forms and turns a well-formed document into an element
 * tree. The constructor runs Parse at once, which feeds the text to Expat; the element and text
 * callbacks share one SBuilder that grows the tree and counts against the limits. The answer takes
 * the tree over only after the whole text has parsed, so lookups see a complete tree or none.
 */
#include "export/MaskAnswer.h"

#include <expat.h>

#include <cwctype>

#include "platform/CodePage.h"

namespace {

bool IsBlank(const CString& text)
{
    for (const wchar_t ch : text.Std()) {
        if (!std::iswspace(static_cast<wint_t>(ch)))
            return false;
    }
    return true;
}

// root owns the tree, and open is the path from the root to the element being read. Its raw
// pointers stay valid while the children vectors grow, because each element has its own heap
// allocation.
struct SBuilder
{
    std::unique_ptr<CMaskXmlElement> root;
    std::vector<CMaskXmlElement*> open;
    int elements = 0;
    bool overLimit = false;
    XML_Parser parser = nullptr;

    void Stop()
    {
        overLimit = true;
        // XML_FALSE makes the stop final, so XML_Parse returns an error; overLimit tells Parse
        // that a limit, not the syntax, caused it.
        XML_StopParser(parser, XML_FALSE);
    }
};

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& builder = *static_cast<SBuilder*>(data);
    // Checked before the element is allocated. With 64 elements open the next nested one is
    // refused, whatever the total count.
    if (++builder.elements > CMaskAnswer::kMaxElements ||
        static_cast<int>(builder.open.size()) >= CMaskAnswer::kMaxDepth) {
        builder.Stop();
        return;
    }
    auto element = std::make_unique<CMaskXmlElement>();
    element->name = Utf8ToWide(name);
    for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
        element->attributes.emplace_back(Utf8ToWide(attributes[i]), Utf8ToWide(attributes[i + 1]));
    CMaskXmlElement* raw = element.get();
    if (builder.open.empty()) {
        builder.root = std::move(element);
    } else {
        builder.open.back()->children.push_back(std::move(element));
    }
    builder.open.push_back(raw);
}

void XMLCALL OnEnd(void* data, const XML_Char*)
{
    auto& builder = *static_cast<SBuilder*>(data);
    if (!builder.open.empty())
        builder.open.pop_back();
}

void XMLCALL OnText(void* data, const XML_Char* text, int length)
{
    auto& builder = *static_cast<SBuilder*>(data);
    // Expat may deliver one run of text in several pieces, hence the append; text before and after
    // a child element ends up joined.
    if (!builder.open.empty())
        builder.open.back()->text += Utf8ToWide(std::string_view(text, static_cast<std::size_t>(length)));
}

// No DTD's external subset, no external entity: the answer is read as it stands.
int XMLCALL RefuseExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
{
    // This zero status makes Expat fail the parse, so an answer that refers to an external entity
    // ends as Unreadable.
    return XML_STATUS_ERROR;
}

bool FindBelow(const CMaskXmlElement& parent, std::wstring_view name, int& remaining, const CMaskXmlElement*& found)
{
    for (const auto& child : parent.children) {
        if (child->name == name) {
            if (remaining == 0) {
                found = child.get();
                return true;
            }
            // A counted match is still searched below: if x holds another x, index 0 is the outer
            // one and index 1 the inner one, ahead of later siblings. The recursion shares one
            // remaining count for this.
            --remaining;
        }
        if (FindBelow(*child, name, remaining, found))
            return true;
    }
    return false;
}

}  // namespace

const CMaskXmlElement* CMaskXmlElement::Find(std::wstring_view elementName, int index) const
{
    if (index < 0)
        return nullptr;
    const CMaskXmlElement* found = nullptr;
    int remaining = index;
    FindBelow(*this, elementName, remaining, found);
    return found;
}

std::wstring CMaskXmlElement::Attribute(std::wstring_view attributeName) const
{
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return value;
    }
    return {};
}

bool CMaskXmlElement::HasAttribute(std::wstring_view attributeName) const
{
    for (const auto& attribute : attributes) {
        if (attribute.first == attributeName)
            return true;
    }
    return false;
}

CMaskAnswer::CMaskAnswer(const CString& text)
    : m_raw(text)
{
    Parse();
}

const CMaskXmlElement* CMaskAnswer::Find(std::wstring_view name, int index) const
{
    if (m_root == nullptr)
        return nullptr;
    if (m_root->name == name) {
        if (index == 0)
            return m_root.get();
        --index;
    }
    return m_root->Find(name, index);
}

void CMaskAnswer::Parse()
{
    if (IsBlank(m_raw)) {
        m_form = EForm::Empty;
        return;
    }
    if (m_raw.Find(L"<?xml") < 0) {
        m_form = EForm::NotXml;
        return;
    }
    // The text is already wide; whatever encoding the declaration names, it is read as the
    // characters it holds now.
    std::wstring text = m_raw.Std();
    const std::size_t declaration = text.find(L"<?xml");
    // XML allows nothing before the declaration, so leading line breaks or other text are cut off
    // and do not fail the parse.
    text.erase(0, declaration);
    const std::string bytes = WideToUtf8(text);

    SBuilder builder;
    // The encoding given here overrides the one in the declaration, which need not fit the
    // converted bytes.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) {
        m_form = EForm::Unreadable;
        m_error = L"no parser";
        return;
    }
    builder.parser = parser;
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    XML_SetExternalEntityRefHandler(parser, RefuseExternalEntity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const XML_Status status = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    // Tested first, because a stop also yields an error status and would otherwise be reported as
    // a plain parse error.
    if (builder.overLimit) {
        m_form = EForm::Unreadable;
        m_error = L"answer passes the reader's limits";
    } else if (status != XML_STATUS_OK || builder.root == nullptr) {
        m_form = EForm::Unreadable;
        m_error = Utf8ToWide(XML_ErrorString(XML_GetErrorCode(parser)));
        m_error += L" (line " + std::to_wstring(XML_GetCurrentLineNumber(parser)) + L")";
    } else {
        m_form = EForm::Document;
        m_root = std::move(builder.root);
    }
    XML_ParserFree(parser);
}
