#pragma once

// CXmlReader: the program's small reader for XML held in a wide string. It is deliberately no
// parser: it finds elements by searching for the text of their start and closing tags inside
// a character range, keeps one range per nesting level, and collects the attributes of the
// elements it selects. The widgets XML, the tour-operator data and the booking-mask answers
// are read with it, and their readers rely on its looseness (a longer tag name beginning with
// the searched one matches, sibling walks go through OutOfElem/IntoElem, attribute values hold
// no blank), so those quirks are kept on purpose.
//
// Positions are character offsets; -1 means "none" (no element, or a range without an end).

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One attribute of a selected element, with the content range of that element.
struct PVAL
{
    std::wstring name;   // as written in the start tag
    std::wstring value;  // with every ' and " removed
    int start = 0;
    int end = 0;
};

class CXmlReader
{
public:
    static constexpr int kLevels = 6;

    CXmlReader() = default;
    explicit CXmlReader(std::wstring document);

    void SetDoc(std::wstring document);
    const std::wstring& GetDoc() const { return m_document; }

    // Attributes of the elements selected so far and not yet dropped, in reading order.
    const std::vector<PVAL>& GetAttribs() const { return m_attribs; }

    // Normalises "< " and " >", selects the whole document and tells whether it holds "<?xml".
    bool IsXmlDoc();
    // With no name (nullptr or ""), selects the whole document. Otherwise selects the index-th
    // element of that name in the current range (nested ones count) and reads its attributes.
    bool FindElem(const wchar_t* name = nullptr, int index = 0);
    void IntoElem();
    void OutOfElem();

    // Copies the first attribute of that name into the buffer (emptied first; cut to fit).
    int GetAttrib(const wchar_t* name, wchar_t* buffer, int size) const;
    // Copies the contents of up to `count` elements of that name, joined by CR LF, each without
    // trailing blanks; the buffer is always terminated. True when at least one was copied.
    bool GetChildData(const wchar_t* name, wchar_t* buffer, int size, int count, bool decode) const;
    // The raw text of the current range, markup included; empty when the range has no end.
    std::wstring GetElemContent() const;

    // Replaces character references in place in a terminated buffer.
    static void DecodeEntities(wchar_t* buffer);

private:
    struct Range
    {
        int start = 0;
        int end = 0;
    };

    // Lets the n-th FindElem of a sibling walk resume where the (n-1)-th stopped instead of
    // counting from the start of the range again, which made the walk quadratic.
    struct SearchMemo
    {
        std::wstring tag;
        Range range{-1, -1};
        int index = -1;
        int position = -1;
    };

    const Range& Current() const { return m_ranges[m_level]; }
    std::wstring SubstitutedName(const wchar_t* name) const;
    int FindTagStart(std::wstring_view tag, int pos) const;
    int FindTagEnd(std::wstring_view tag, int pos) const;
    int FindElementEnd(std::wstring_view name, int contentStart) const;
    int StepToIndex(const std::wstring& tag, int index);
    void ParseAttribs();
    void SelectWholeDocument();
    wchar_t CharAt(std::size_t pos) const { return pos < m_document.size() ? m_document[pos] : L'\0'; }

    std::wstring m_document;
    std::array<Range, kLevels> m_ranges{};
    int m_level = 0;
    std::vector<PVAL> m_attribs;
    SearchMemo m_memo;
};
