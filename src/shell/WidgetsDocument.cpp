/*
 * Turns the XML text into widget records in two steps: CElementReader builds a tree of SNode, then
 * CWidgetsDocument::Read walks that tree and fills the result. The root attributes are evaluated
 * before the widgets, because ReadWidget takes the frame type and the side-bar flag from the same
 * SWidgetsDocument. A widget's flag word starts from its position and type, gains navigation bits
 * and may then be replaced by the stored word from a callback. Faults and unknown names become
 * lines in `problems`, which the helpers append to through the document passed by reference. The
 * lookups from type name to flags and from flags to creation bits stand here too.
 */
#include "shell/WidgetsDocument.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <cwctype>
#include <string>
#include <utility>

#include "common/UserSection.h"
#include "common/XmlReader.h"
#include "platform/CodePage.h"
#include "shell/WidgetFlags.h"

namespace {

// ---------------------------------------------------------------- a lenient element tree

struct SNode
{
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    // Filled only when the matching closing tag is found. A self-closing element leaves it empty,
    // so its value reads the same as that of a missing element.
    std::wstring inner;  // raw text between the tags, markup included
    std::vector<SNode> children;
};

// Reads elements as written. On a fault it stops and says where; the elements that were
// whole before the fault stay in the tree.
class CElementReader
{
public:
    // The reader holds a reference to the text, not a copy, so the string must outlive it.
    explicit CElementReader(const std::wstring& text)
        : m_text(text)
    { }

    // The first element after the prolog (declaration, comments, doctype).
    bool ReadRoot(SNode& root)
    {
        // Each round steps over one piece of prolog markup. An unmoved position after SkipMarkup
        // means that the '<' opens an element, which becomes the root; text after the root is not
        // read.
        for (;;) {
            const std::size_t lt = m_text.find(L'<', m_pos);
            if (lt == std::wstring::npos)
                return Fail(L"no element");
            m_pos = lt;
            if (!SkipMarkup())
                return false;
            if (m_pos == lt)
                return ReadElement(root, 0);
        }
    }

    const std::wstring& Error() const { return m_error; }
    std::size_t Position() const { return m_pos; }

private:
    // The root has depth 0, so 33 nested levels are accepted and the next one fails. This bounds
    // the recursion of ReadElement however deep the input is.
    static constexpr int kMaxDepth = 32;

    // Returns false so that callers can record the fault and leave in one statement. The position
    // stays where reading stopped and ends up in the log line.
    bool Fail(const std::wstring& what)
    {
        m_error = what;
        return false;
    }

    bool At(std::wstring_view text) const { return m_text.compare(m_pos, text.size(), text) == 0; }

    // Steps over a comment, CDATA section, processing instruction or declaration at m_pos;
    // leaves m_pos where it is when none starts there.
    bool SkipMarkup()
    {
        // Order matters: the bare declaration opener is a prefix of the comment and CDATA openers.
        // If it came first, a comment would end at its first '>' instead of at its own terminator.
        static constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 4> kSkipped{{
            {L"<!--", L"-->"},
            {L"<![CDATA[", L"]]>"},
            {L"<?", L"?>"},
            {L"<!", L">"},
        }};
        for (const auto& [open, close] : kSkipped) {
            if (!At(open))
                continue;
            const std::size_t end = m_text.find(close, m_pos + open.size());
            if (end == std::wstring::npos)
                return Fail(std::wstring(L"unterminated ") + std::wstring(open));
            m_pos = end + close.size();
            return true;
        }
        return true;
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && std::iswspace(m_text[m_pos]))
            ++m_pos;
    }

    std::wstring ReadName()
    {
        const std::size_t start = m_pos;
        // Also used for unquoted attribute values and closing tags. The result is empty when a
        // delimiter stands at the position, and callers rely on that to detect broken tags.
        while (m_pos < m_text.size() && !std::iswspace(m_text[m_pos]) && m_text[m_pos] != L'>' &&
            m_text[m_pos] != L'/' && m_text[m_pos] != L'=' && m_text[m_pos] != L'<')
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    // m_pos at the '<' of a start tag.
    bool ReadElement(SNode& node, int depth)
    {
        if (depth > kMaxDepth)
            return Fail(L"elements nested too deeply");
        ++m_pos;
        node.name = ReadName();
        if (node.name.empty())
            return Fail(L"a tag without a name");
        for (;;) {
            SkipBlanks();
            if (m_pos >= m_text.size())
                return Fail(L"tag <" + node.name + L"> not closed");
            if (At(L"/>")) {
                m_pos += 2;
                return true;
            }
            if (m_text[m_pos] == L'>') {
                ++m_pos;
                break;
            }
            if (!ReadAttribute(node))
                return false;
        }
        // From here the loop looks only at '<' characters. Plain text is not stored separately; it
        // stays available through `inner`, which is cut from this offset up to the closing tag.
        const std::size_t contentStart = m_pos;
        for (;;) {
            const std::size_t lt = m_text.find(L'<', m_pos);
            if (lt == std::wstring::npos)
                return Fail(L"no closing tag for <" + node.name + L">");
            m_pos = lt;
            if (At(L"</")) {
                m_pos += 2;
                const std::wstring closing = ReadName();
                SkipBlanks();
                // Names must match exactly, including case. A wrong closing tag is not repaired:
                // the fault travels up through all open elements.
                if (closing != node.name || m_pos >= m_text.size() || m_text[m_pos] != L'>')
                    return Fail(L"</" + closing + L"> where </" + node.name + L"> was expected");
                node.inner = m_text.substr(contentStart, lt - contentStart);
                ++m_pos;
                return true;
            }
            if (!SkipMarkup())
                return false;
            // Something was skipped, such as a comment or a CDATA section, so markup inside it
            // does not become child elements.
            if (m_pos != lt)
                continue;
            SNode child;
            // A child is attached only after it was read to its end. When it breaks off, its
            // finished siblings stay in `children` and the broken one is dropped, which is how
            // Read keeps the widgets before a fault.
            if (!ReadElement(child, depth + 1))
                return false;
            node.children.push_back(std::move(child));
        }
    }

    bool ReadAttribute(SNode& node)
    {
        const std::wstring name = ReadName();
        // Failing here also keeps the attribute loop of ReadElement from spinning, since an empty
        // name means the position did not move, for example at a '/' that no '>' follows.
        if (name.empty())
            return Fail(L"a broken attribute in <" + node.name + L">");
        SkipBlanks();
        std::wstring value;
        // An attribute without '=' is kept with an empty value. Quoted values are taken as
        // written, with entities left undecoded.
        if (m_pos < m_text.size() && m_text[m_pos] == L'=') {
            ++m_pos;
            SkipBlanks();
            if (m_pos < m_text.size() && (m_text[m_pos] == L'"' || m_text[m_pos] == L'\'')) {
                const wchar_t quote = m_text[m_pos];
                const std::size_t end = m_text.find(quote, m_pos + 1);
                if (end == std::wstring::npos)
                    return Fail(L"an attribute value without its closing quote in <" + node.name + L">");
                value = m_text.substr(m_pos + 1, end - m_pos - 1);
                m_pos = end + 1;
            } else {
                value = ReadName();
            }
        }
        node.attributes.emplace_back(name, value);
        return true;
    }

    const std::wstring& m_text;
    std::size_t m_pos = 0;
    std::wstring m_error;
};

// ---------------------------------------------------------------- values

const SNode* Child(const SNode& node, std::wstring_view name)
{
    // Looks at direct children only, and the first one wins when a name occurs twice.
    for (const SNode& child : node.children) {
        if (child.name == name)
            return &child;
    }
    return nullptr;
}

// The text of the direct child `name`, as the frame reads values: at most kValueLimit
// characters, no trailing blanks, entities decoded when asked. Empty when missing.
CString Value(const SNode& node, std::wstring_view name, bool decode = false)
{
    const SNode* child = Child(node, name);
    if (child == nullptr)
        return {};
    // The cut comes before trimming and decoding, so the limit counts raw characters, markup and
    // entities included. Leading blanks stay: " false" does not equal "false", while "false "
    // does.
    std::wstring text = child->inner.substr(0, CWidgetsDocument::kValueLimit);
    while (!text.empty() && std::iswspace(text.back()))
        text.pop_back();
    if (decode) {
        // DecodeEntities works in place on a terminated buffer, so a terminator is added first.
        // The length is then taken anew from the terminator, because decoded text can be shorter.
        text.push_back(L'\0');
        CXmlReader::DecodeEntities(text.data());
        text.resize(std::wcslen(text.c_str()));
    }
    return CString(std::move(text));
}

// An empty text gives the default of 150, but text without leading digits gives 0. "12px" gives 12
// and "-5" gives -5, so callers can receive zero or a negative height.
int HeightOf(const CString& text)
{
    if (text.IsEmpty())
        return 150;
    // Decimal conversion as the document's authors knew it: leading digits, 0 without any.
    long long value = 0;
    int pos = 0;
    while (pos < text.GetLength() && std::iswspace(text[pos]))
        ++pos;
    const bool negative = pos < text.GetLength() && text[pos] == L'-';
    if (negative || (pos < text.GetLength() && text[pos] == L'+'))
        ++pos;
    // Capping at 100000 after each digit keeps the value from overflowing: "2500000" reaches
    // 100000 at the sixth digit and stays there.
    for (; pos < text.GetLength() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos)
        value = std::min<long long>(value * 10 + (text[pos] - L'0'), 100000);
    return static_cast<int>(negative ? -value : value);
}

bool Known(std::wstring_view name, std::initializer_list<std::wstring_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void NoteUnknownChildren(
    const SNode& node, std::initializer_list<std::wstring_view> known, const CString& where, SWidgetsDocument& doc)
{
    // Only logs. The unknown children remain in the tree, where no Value call asks for them.
    for (const SNode& child : node.children) {
        if (!Known(child.name, known))
            doc.problems.push_back(
                L"Widgets-XML: unbekanntes Element <" + CString(child.name) + L"> in " + where + L" ignoriert");
    }
}

// ---------------------------------------------------------------- widgets

void ReadNavigation(const SNode& node, DWORD& flags, CString& url, const SWidgetsReadContext& context)
{
    // Only the exact text "false" turns navigation off; a missing element or other text leaves it
    // on. This must come before the URL is read, because placeholders are filled only for pages
    // that will be navigated.
    if (Value(node, L"navigate") == L"false")
        flags |= WidgetFlag::NotNavigated;
    if (Value(node, L"methode") == L"post")
        flags |= WidgetFlag::Post;
    url = Value(node, L"url");
    if (!(flags & WidgetFlag::NotNavigated) && context.replacePlaceholders)
        context.replacePlaceholders(url);
    if (Value(node, L"javacheck") == L"true")
        flags |= WidgetFlag::ResultCheck;
}

std::vector<CGGTabChildSettings> ReadTabs(
    const SNode& widget, const CString& widgetName, const SWidgetsReadContext& context, SWidgetsDocument& doc)
{
    std::vector<CGGTabChildSettings> tabs;
    const SNode* list = Child(widget, L"tabs");
    if (list == nullptr)
        return tabs;
    const CString where = L"den Reitern von '" + widgetName + L"'";
    for (const SNode& tab : list->children) {
        if (tab.name != L"tab") {
            doc.problems.push_back(
                L"Widgets-XML: unbekanntes Element <" + CString(tab.name) + L"> in " + where + L" ignoriert");
            continue;
        }
        CGGTabChildSettings record;
        record.label = Value(tab, L"label");
        record.index = Value(tab, L"index");
        // The mask admits just two kinds of sub-tab. HTMLVIEW gives 0x4 and TABVAKANZ 0x400000;
        // FAREWIZARD (0x800004) shrinks to 0x4, a plain browser; GRIDVIEW gives 0 and the tab is
        // dropped below.
        record.flags = WidgetFlag::TypeBits(Value(tab, L"type")) & (WidgetFlag::Browser | WidgetFlag::VacancyList);
        if (record.flags == 0) {
            doc.problems.push_back(L"Widgets-XML: Reiter '" + record.index + L"' von '" + widgetName +
                L"' hat keinen Reitertyp und wird ausgelassen");
            continue;
        }
        NoteUnknownChildren(tab,
            {L"label", L"index", L"type", L"navigate", L"methode", L"url", L"javacheck", L"highlightinactiv"},
            L"Reiter '" + record.index + L"'", doc);
        // A vacancy-list tab skips this block, so its URL stays empty and navigation elements have
        // no effect on it.
        if (record.flags & WidgetFlag::Browser) {
            ReadNavigation(tab, record.flags, record.url, context);
            if (Value(tab, L"highlightinactiv") == L"true")
                record.flags |= WidgetFlag::HighlightInactive;
        }
        tabs.push_back(std::move(record));
    }
    return tabs;
}

SWidgetEntry ReadWidget(const SNode& node, int controlNumber, const SWidgetsReadContext& context, SWidgetsDocument& doc)
{
    SWidgetEntry entry;
    entry.controlNumber = controlNumber;
    entry.index = Value(node, L"index");
    entry.label = Value(node, L"label", true);
    // CDATA markers are still in the value because `inner` is raw text. They are removed after
    // decoding, so markers written with entities vanish too.
    entry.label.Replace(L"<![CDATA[", L"");
    entry.label.Replace(L"]]>", L"");
    entry.iconPath = Value(node, L"urlicon", true) + Value(node, L"icon", true);
    entry.height = HeightOf(Value(node, L"height", true));
    NoteUnknownChildren(node,
        {L"activated", L"index", L"label", L"urlicon", L"icon", L"height", L"position", L"type", L"navigate",
            L"methode", L"url", L"javacheck", L"show", L"closable", L"tabs", L"sortable"},
        L"Widget '" + entry.index + L"'", doc);

    const bool sideBar = (doc.frameFlags & SWidgetsDocument::SideBar) != 0;
    // Anything but "left", a missing position included, means the right column. With a side bar
    // the right column is the side bar, hence the extra bit.
    DWORD flags = Value(node, L"position") == L"left"
        ? WidgetFlag::Left
        : (sideBar ? WidgetFlag::Right | WidgetFlag::InSideBar : WidgetFlag::Right);
    const CString type = Value(node, L"type");
    flags |= WidgetFlag::TypeBits(type);
    // URL and navigation bits are read from the XML type here, before a stored word can replace
    // the flags.
    if (flags & WidgetFlag::BrowserTypes)
        ReadNavigation(node, flags, entry.url, context);
    else if (flags & WidgetFlag::DialogBar)
        flags |= WidgetFlag::Hidden;
    if (Value(node, L"show") == L"false")
        flags |= WidgetFlag::Hidden;

    constexpr DWORD kSideBarBrowser = WidgetFlag::InSideBar | WidgetFlag::Browser;
    if ((flags & kSideBarBrowser) == kSideBarBrowser) {
        // The side-bar page starts folded on every creation; what was stored does not count.
        flags |= WidgetFlag::Collapsed;
    } else if (context.storedFlags) {
        // The stored word replaces everything gathered so far, type and position bits included.
        // Hidden from the type or from "show" is therefore only a default: a stored word without
        // that bit shows the widget again.
        if (const int stored = context.storedFlags(doc.frameType, entry.index); stored >= 0)
            flags = static_cast<DWORD>(stored);
    }
    // Applied after the stored word, so a document that forbids closing wins over an older state.
    if (Value(node, L"closable") == L"false")
        flags |= WidgetFlag::NoClose;
    // Tests the type name rather than the flags, so the sub-tabs are read whatever the stored word
    // contains.
    if (type == L"TABVIEW")
        entry.tabs = ReadTabs(node, entry.index, context, doc);
    entry.flags = flags;
    return entry;
}

}  // namespace

DWORD WidgetFlag::TypeBits(const CString& type)
{
    // FAREWIZARD carries Browser as well, so it passes the BrowserTypes test in ReadWidget and
    // gets its URL filled.
    static constexpr std::array<std::pair<std::wstring_view, DWORD>, 8> kTypes{{
        {L"HTMLVIEW", Browser},
        {L"GRIDVIEW", Grid},
        {L"DIALOGBAR", DialogBar},
        {L"KLMASK", TerminalMask},
        {L"KLWEBMASK", WebMask},
        {L"TABVIEW", Tabbed},
        {L"TABVAKANZ", VacancyList},
        {L"FAREWIZARD", FareWizard | Browser},
    }};
    for (const auto& [name, bits] : kTypes) {
        if (type.Std() == name)
            return bits;
    }
    return 0;
}

DWORD WidgetFlag::CreationBits(DWORD flags)
{
    // Must precede the Browser test, since a fare wizard has both bits: 0x800004 yields 0x1A400
    // here, but would yield 0 outside the side bar if Browser were tested first.
    if (flags & FareWizard)
        return FareWizardAdds;
    if (flags & Browser)
        return (flags & InSideBar) ? SideBarBrowserAdds : 0;
    if (flags & Grid)
        return GridAdds;
    if (flags & (TerminalMask | WebMask))
        return MaskAdds;
    return 0;
}

SWidgetsDocument CWidgetsDocument::Read(const CString& xml, const SWidgetsReadContext& context)
{
    SWidgetsDocument doc;
    if (xml.Find(L"<?xml") < 0) {
        doc.problems.push_back(L"Widgets-XML: kein XML-Dokument");
        return doc;
    }
    SNode root;
    CElementReader reader(xml.Std());
    const bool whole = reader.ReadRoot(root);
    // The name is checked even after a fault, because a root that broke off later still holds its
    // finished children. Without any element the name is empty and the document is rejected.
    if (root.name != L"widgets") {
        doc.problems.push_back(L"Widgets-XML: kein Element <widgets>" +
            (whole ? CString() : CString(L" (") + CString(reader.Error()) + L")"));
        return doc;
    }
    doc.readable = true;
    for (const auto& [name, value] : root.attributes) {
        if (name == L"frametype")
            doc.frameType = value;
        else if (name == L"resizeChilds")
            doc.frameFlags |= value == L"true" ? SWidgetsDocument::ResizeChilds : 0;
        else if (name == L"sideBar")
            doc.frameFlags |= value == L"true" ? SWidgetsDocument::SideBar : 0;
        else
            doc.problems.push_back(L"Widgets-XML: unbekanntes Attribut '" + CString(name) + L"' ignoriert");
    }
    int controlNumber = 0;
    for (const SNode& node : root.children) {
        if (node.name != L"widget") {
            doc.problems.push_back(L"Widgets-XML: unbekanntes Element <" + CString(node.name) + L"> ignoriert");
            continue;
        }
        // Counted before the "activated" test, so switching a widget off does not renumber those
        // after it: with the second of three inactive, the others keep 1 and 3.
        ++controlNumber;
        if (Value(node, L"activated") == L"false")
            continue;
        doc.widgets.push_back(ReadWidget(node, controlNumber, context, doc));
    }
    if (!whole) {
        CString line;
        line.Format(L"Widgets-XML fehlerhaft bei Zeichen %zu: %ls; %zu Widgets gelesen", reader.Position(),
            reader.Error().c_str(), doc.widgets.size());
        doc.problems.push_back(line);
    }
    return doc;
}

CString CWidgetsDocument::FromUtf8(std::string_view bytes)
{
    // Drops a UTF-8 byte order mark, which would otherwise be converted as part of the text.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return CString(Utf8ToWide(bytes));
}

CString CWidgetsDocument::StateSection(const CString& userName, const CString& frameType, const CString& index)
{
    // For frame type "customer" and index "news" the section ends in \GGC_customer\news, so equal
    // indexes in different frame types keep separate states.
    return UserSection(userName) + L"\\GGC_" + frameType + L"\\" + index;
}
