/*
 * Finds elements in a wide-string document by plain text search and copies out their content and
 * attributes. The selection is one pair of offsets per nesting level: FindElem overwrites the pair
 * at the current level, IntoElem copies it one level down so that the next search is confined to
 * it, and OutOfElem returns to the outer pair. Selecting a named element also appends its
 * attributes to a list, which GetAttrib reads and SubstitutedName uses to swap a searched name for
 * an attribute's value. IsXmlDoc edits the text and sets the range, so it belongs before the first
 * search.
 */
#include "common/XmlReader.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

constexpr int kNone = -1;
// The Unicode replacement character marks a reference that has the right form but no known
// meaning.
constexpr wchar_t kUndecodable = 0xFFFD;

// A reference longer than this (the "&" counted, the ";" not) is taken as plain text.
constexpr std::size_t kMaxReferenceLength = 8;

struct NamedReference
{
    std::wstring_view name;
    wchar_t character;
};

// Order matters: a shortened reference such as "&a;" decodes to the first entry it begins.
constexpr NamedReference kNamedReferences[] = {
    {L"&auml;", 0x00E4},
    {L"&Auml;", 0x00C4},
    {L"&uuml;", 0x00FC},
    {L"&Uuml;", 0x00DC},
    {L"&ouml;", 0x00F6},
    {L"&Ouml;", 0x00D6},
    {L"&szlig;", 0x00DF},
    {L"&quot;", 0x0022},
    {L"&lt;", 0x003C},
    {L"&gt;", 0x003E},
    {L"&euro;", 0x20AC},
    {L"&amp;", 0x0026},
};

// An underscore ends a name too, so a search for the closing tag "</Tour" also accepts
// "</Tour_2>".
bool EndsTagName(wchar_t ch)
{
    return ch == L' ' || ch == L'>' || ch == L'_';
}
bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

// `from` must not be empty: the position advances by its length, so an empty one would be found at
// the same place forever.
void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    std::wstring result;
    std::size_t pos = 0;
    for (std::size_t hit = text.find(from); hit != std::wstring::npos; hit = text.find(from, pos)) {
        result.append(text, pos, hit - pos);
        result.append(to);
        pos = hit + from.size();
    }
    result.append(text, pos, std::wstring::npos);
    text = std::move(result);
}

std::wstring WithoutQuotes(std::wstring text)
{
    std::erase(text, L'\'');
    std::erase(text, L'"');
    return text;
}

// "name=value": the value stops at a second "=", so values can hold none.
PVAL AttributeFromPiece(std::wstring_view piece, int start, int end)
{
    PVAL attribute;
    attribute.start = start;
    attribute.end = end;
    // Without a "=" the whole piece becomes the name and the value stays empty.
    const std::size_t equals = piece.find(L'=');
    attribute.name = std::wstring(piece.substr(0, equals));
    if (equals != std::wstring_view::npos) {
        const std::size_t second = piece.find(L'=', equals + 1);
        // For a="b=c" the signs stand at 1 and 4, so the length is 2 and the value, once its quote
        // is removed, is b.
        const std::size_t length = second == std::wstring_view::npos ? std::wstring_view::npos : second - equals - 1;
        attribute.value = WithoutQuotes(std::wstring(piece.substr(equals + 1, length)));
    }
    return attribute;
}

// `reference` starts at the "&" and has `length` characters up to, not including, the ";".
wchar_t DecodeReference(const wchar_t* reference, std::size_t length)
{
    if (length >= 2 && reference[1] == L'#') {
        std::size_t pos = 2;
        unsigned value = 0;
        // Reading stops at the first character that is no digit: "&#65x;" gives 65, while "&#x41;"
        // has no digit to start with and is undecodable. DecodeEntities passes at most seven
        // characters, so five digits at most arrive and the value cannot overflow.
        for (; pos < length && IsDigit(reference[pos]); ++pos) {
            value = value * 10 + static_cast<unsigned>(reference[pos] - L'0');
        }
        // Only the low 16 bits count: "&#65601;" is "A".
        return pos > 2 ? static_cast<wchar_t>(value & 0xFFFF) : kUndecodable;
    }
    const std::wstring_view text(reference, length);
    for (const NamedReference& entry : kNamedReferences) {
        // The prefix test is needed because the text comes without its ";". Case counts: "&Auml"
        // fails on the first entry and matches the second.
        if (entry.name.starts_with(text)) {
            return entry.character;
        }
    }
    return kUndecodable;
}

}  // namespace

// The ranges start as 0 to 0, so a search by name finds nothing until IsXmlDoc or a FindElem
// without a name has selected the document.
CXmlReader::CXmlReader(std::wstring document)
    : m_document(std::move(document))
{ }

void CXmlReader::SetDoc(std::wstring document)
{
    m_document = std::move(document);
    // The memo holds an offset into the old text, at which StepToIndex could otherwise resume.
    // Level, ranges and attributes are kept, so the whole document has to be selected again before
    // a search by name.
    m_memo = {};
}

bool CXmlReader::IsXmlDoc()
{
    // One pass each, so of several blanks only one goes.
    ReplaceAll(m_document, L" >", L">");
    ReplaceAll(m_document, L"< ", L"<");
    // Removing blanks shifts the text behind them, which makes a remembered offset wrong; for the
    // same reason the range is set only after the replacements.
    m_memo = {};
    SelectWholeDocument();
    return m_document.find(L"<?xml") != std::wstring::npos;
}

void CXmlReader::SelectWholeDocument()
{
    m_ranges[m_level] = {0, static_cast<int>(m_document.size())};
}

// If a selected element carried type="Hotel", a search for "type" looks for "<Hotel" instead. The
// first attribute of that name wins, and a name without one is searched as given.
std::wstring CXmlReader::SubstitutedName(const wchar_t* name) const
{
    for (const PVAL& attribute : m_attribs) {
        if (attribute.name == name) {
            return attribute.value;
        }
    }
    return name;
}

// Returns the offset just behind the start tag's ">", where the content begins: in "<a><b>t</b>"
// the tag "<b" is hit at 3 and the result is 6.
int CXmlReader::FindTagStart(std::wstring_view tag, int pos) const
{
    std::size_t from = static_cast<std::size_t>(std::max(pos, 0));
    for (;;) {
        const std::size_t hit = m_document.find(tag, from);
        if (hit == std::wstring::npos) {
            return kNone;
        }
        const std::size_t after = hit + tag.size();
        if (after >= m_document.size()) {
            return kNone;  // the document ends right after the tag text
        }
        const wchar_t next = m_document[after];
        // A longer name that begins with the searched one matches too, unless its first extra
        // character is followed by "/"; callers rely on this for plurals.
        if (!EndsTagName(next) && (next == L'/' || CharAt(after + 1) == L'/')) {
            // "<Hotel/>" is passed over here because "/" follows the name directly; "<Hotel />" is
            // accepted, since the blank ends the name.
            from = after;
            continue;
        }
        // The start tag must close inside the current range; one without an end contains nothing.
        const int rangeEnd = Current().end;
        // The sign of the range end is tested before the cast, because -1 as an unsigned offset
        // would be larger than any position and let every tag through. Giving up at once is
        // enough, as later hits lie still further on.
        const std::size_t close = m_document.find(L'>', after);
        if (close == std::wstring::npos || rangeEnd < 0 || close > static_cast<std::size_t>(rangeEnd)) {
            return kNone;
        }
        return static_cast<int>(close + 1);
    }
}

// Returns the offset of the closing tag's "<", which is also where the content ends. The first
// closing tag from `pos` on counts, without regard to nesting, and longer names are refused:
// "</Hotels>" does not close "Hotel".
int CXmlReader::FindTagEnd(std::wstring_view tag, int pos) const
{
    std::size_t from = static_cast<std::size_t>(std::max(pos, 0));
    for (;;) {
        const std::size_t hit = m_document.find(tag, from);
        if (hit == std::wstring::npos) {
            return kNone;
        }
        if (EndsTagName(CharAt(hit + tag.size()))) {
            // A hit exactly at the range end is still accepted; in a range without an end (-1) no
            // hit is.
            return static_cast<int>(hit) > Current().end ? kNone : static_cast<int>(hit);
        }
        from = hit + tag.size();
    }
}

// Without a closing tag only a self-closing form gets an end: the first ">" after the content
// start, when "/" precedes it.
int CXmlReader::FindElementEnd(std::wstring_view name, int contentStart) const
{
    const int closing = FindTagEnd(L"</" + std::wstring(name), contentStart);
    if (closing != kNone) {
        return closing;
    }
    const std::size_t close = m_document.find(L'>', static_cast<std::size_t>(contentStart));
    if (close != std::wstring::npos && close > 0 && m_document[close - 1] == L'/') {
        return static_cast<int>(close);
    }
    return kNone;
}

int CXmlReader::StepToIndex(const std::wstring& tag, int index)
{
    const Range range = Current();
    int reached = 0;
    int candidate = kNone;
    // The count is only valid for the same tag in the same range, and it can only go forward. With
    // index 2 remembered, asking for 3 takes a single further search; asking for 1 starts again at
    // the range start.
    const bool resumable = m_memo.tag == tag && m_memo.range.start == range.start && m_memo.range.end == range.end &&
        m_memo.index >= 0 && index >= m_memo.index;
    if (resumable) {
        reached = m_memo.index;
        candidate = m_memo.position;
    } else {
        candidate = FindTagStart(tag, range.start);
    }
    while (candidate != kNone && candidate < range.end) {
        // A negative index is met at once and so selects the first element.
        if (reached >= index) {
            m_memo = {tag, range, reached, candidate};
            return candidate;
        }
        candidate = FindTagStart(tag, candidate);
        ++reached;
    }
    return kNone;
}

bool CXmlReader::FindElem(const wchar_t* name, int index)
{
    if (name == nullptr || *name == L'\0') {
        SelectWholeDocument();
        return true;
    }
    const std::wstring elementName = SubstitutedName(name);
    const int contentStart = StepToIndex(L"<" + elementName, index);
    if (contentStart == kNone) {
        // Range and attributes are untouched after a miss, so the caller can search the same range
        // for another name.
        return false;
    }
    // The end is worked out before the new range is stored, so FindTagEnd is still bounded by the
    // enclosing range. Afterwards this level holds the element itself; to reach its sibling,
    // OutOfElem and IntoElem must bring the parent's range back.
    m_ranges[m_level] = {contentStart, FindElementEnd(elementName, contentStart)};
    ParseAttribs();
    return true;
}

void CXmlReader::ParseAttribs()
{
    const Range range = Current();
    if (range.start <= 0 || static_cast<std::size_t>(range.start) > m_document.size()) {
        return;
    }
    // The content start lies one past the ">", so the tag is read backwards from there. For <a
    // b="1">x the start is 9, the ">" is at 8, and the text between the brackets is a b="1".
    const std::size_t tagClose = static_cast<std::size_t>(range.start) - 1;
    const std::size_t open = m_document.rfind(L'<', tagClose);
    const std::size_t textStart = (open == std::wstring::npos ? 0 : open) + 1;
    const std::wstring_view tagText = textStart < tagClose
        ? std::wstring_view(m_document).substr(textStart, tagClose - textStart)
        : std::wstring_view();

    // Split at every blank; the first piece is the element name, every further piece (an empty
    // one too) is one attribute.
    std::size_t pieceStart = tagText.find(L' ');
    while (pieceStart != std::wstring_view::npos) {
        ++pieceStart;
        const std::size_t blank = tagText.find(L' ', pieceStart);
        const std::size_t length = blank == std::wstring_view::npos ? std::wstring_view::npos : blank - pieceStart;
        m_attribs.push_back(AttributeFromPiece(tagText.substr(pieceStart, length), range.start, range.end));
        // After the last piece this is npos, which ends the loop.
        pieceStart = blank;
    }
}

void CXmlReader::IntoElem()
{
    // Six levels are all the callers use; a deeper call keeps the innermost level rather than
    // writing past the stack.
    if (m_level + 1 >= kLevels) {
        return;
    }
    ++m_level;
    m_ranges[m_level] = m_ranges[m_level - 1];
}

void CXmlReader::OutOfElem()
{
    if (m_level == 0) {
        return;
    }
    --m_level;
    const Range range = Current();
    // Keeps the attributes of elements that enclose the range returned to. With an outer range of
    // 10 to 50, those of the element 10 to 50 stay and those of a child at 20 to 30 go, so they no
    // longer answer GetAttrib or SubstitutedName.
    std::erase_if(m_attribs,
        [&](const PVAL& attribute) { return !(attribute.start <= range.start && attribute.end >= range.end); });
}

int CXmlReader::GetAttrib(const wchar_t* name, wchar_t* buffer, int size) const
{
    if (buffer == nullptr || size <= 0) {
        return kNone;
    }
    buffer[0] = L'\0';
    if (name == nullptr) {
        return kNone;
    }
    for (const PVAL& attribute : m_attribs) {
        if (attribute.name == name) {
            // One place is kept for the terminator: "Hotel" in a buffer of 4 becomes "Hot".
            const std::size_t length = std::min(attribute.value.size(), static_cast<std::size_t>(size - 1));
            std::copy_n(attribute.value.data(), length, buffer);
            buffer[length] = L'\0';
            return 0;
        }
    }
    return kNone;
}

bool CXmlReader::GetChildData(const wchar_t* name, wchar_t* buffer, int size, int count, bool decode) const
{
    if (buffer == nullptr || size <= 0) {
        return false;
    }
    buffer[0] = L'\0';
    if (name == nullptr) {
        return false;
    }
    const std::wstring elementName = SubstitutedName(name);
    const std::wstring openTag = L"<" + elementName;
    const std::wstring closeTag = L"</" + elementName;

    // `space` counts the characters still free, the terminator's place included.
    int space = size;
    int written = 0;
    int copied = 0;
    int searchFrom = Current().start;
    for (int i = 0; i < count && space > 0; ++i) {
        const int begin = FindTagStart(openTag, searchFrom);
        if (begin == kNone) {
            break;
        }
        const int end = FindTagEnd(closeTag, begin);
        if (end == kNone || end > Current().end) {
            break;
        }
        if (copied > 0) {
            // The line break takes two places, so five guarantee room for two characters and the
            // terminator. With size 10 and a first piece of 5, 5 places remain, 3 after the break,
            // and a second piece of 3 is cut to 2.
            if (space < 5) {
                break;
            }
            buffer[written++] = L'\r';
            buffer[written++] = L'\n';
            space -= 2;
        }
        int length = end - begin;
        if (length < space) {
            space -= length;
        } else {
            length = space - 1;
            space = 0;
        }
        std::copy_n(m_document.data() + begin, length, buffer + written);
        int pieceEnd = written + length;
        while (pieceEnd > written && buffer[pieceEnd - 1] == L' ') {
            --pieceEnd;
            // Trimmed blanks give their places back to the next piece.
            ++space;
        }
        written = pieceEnd;
        ++copied;
        // The search goes on from the start of this content, not its end, so elements of the same
        // name nested in it are copied as well.
        searchFrom = begin;
    }
    buffer[written] = L'\0';
    // The size limits the raw text, because decoding follows the cut; a reference cut before its
    // ";" stays as text.
    if (decode) {
        DecodeEntities(buffer);
    }
    return copied > 0;
}

std::wstring CXmlReader::GetElemContent() const
{
    const Range& range = Current();
    if (range.start < 0 || range.end < range.start || static_cast<std::size_t>(range.end) > m_document.size()) {
        return {};
    }
    return m_document.substr(static_cast<std::size_t>(range.start), static_cast<std::size_t>(range.end - range.start));
}

void CXmlReader::DecodeEntities(wchar_t* buffer)
{
    if (buffer == nullptr) {
        return;
    }
    // Writing never overtakes reading: a reference of two or more characters becomes one.
    std::size_t read = 0;
    std::size_t write = 0;
    for (;;) {
        const wchar_t ch = buffer[read];
        if (ch != L'&') {
            buffer[write++] = ch;
            if (ch == L'\0') {
                return;
            }
            ++read;
            continue;
        }
        std::size_t semicolon = read + 1;
        // Stopping at the terminator keeps the scan inside the buffer.
        while (semicolon - read < kMaxReferenceLength && buffer[semicolon] != L'\0' && buffer[semicolon] != L';') {
            ++semicolon;
        }
        if (buffer[semicolon] != L';' || semicolon - read >= kMaxReferenceLength) {
            buffer[write++] = L'&';
            ++read;
            continue;
        }
        // The result is not read again, so "&amp;lt;" becomes "&lt;" and not "<".
        buffer[write++] = DecodeReference(buffer + read, semicolon - read);
        read = semicolon + 1;
    }
}
