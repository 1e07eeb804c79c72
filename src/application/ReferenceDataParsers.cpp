/*
 * Turns the text sections of the reference data into records and maps. Split cuts a section into
 * records and these into fields, as views into the caller's text; the record parsers then copy
 * what they keep into strings, numbers and colours. ParseHotelColors and ParseCid instead go
 * through the lines of a CReferenceDataText and pick theirs by prefix. No parser reports an error:
 * incomplete input is skipped or filled with defaults.
 */
#include "application/ReferenceDataParsers.h"

#include "common/LeadingNumber.h"
#include "common/ReferenceDataText.h"
#include "net/UrlEscaping.h"

namespace {

constexpr int kHotelSuggestionGroups = 3;
constexpr int kFieldsPerGroup = 4;
constexpr std::size_t kColorDigits = 6;

std::wstring_view WithoutLeadingBlanks(std::wstring_view field)
{
    const std::size_t first = field.find_first_not_of(L" \t\r\n");
    return first == std::wstring_view::npos ? std::wstring_view() : field.substr(first);
}

// An index past the end gives an empty field, so a short record needs no length check in
// ParseHotelSuggestion.
std::wstring_view FieldAt(const std::vector<std::wstring_view>& fields, std::size_t index)
{
    return index < fields.size() ? WithoutLeadingBlanks(fields[index]) : std::wstring_view();
}

SHotelVorschlag ParseHotelSuggestion(std::wstring_view record)
{
    const std::vector<std::wstring_view> fields = CReferenceDataParsers::Split(record, L'|');
    SHotelVorschlag suggestion;
    suggestion.id = ReadLeadingInt(FieldAt(fields, 0));
    suggestion.name = CString(FieldAt(fields, 1));
    for (int group = 0; group < kHotelSuggestionGroups; ++group) {
        // Id and name take fields 0 and 1, so the groups start at 2, 6 and 10; the last one ends
        // with field 13.
        const std::size_t first = 2 + static_cast<std::size_t>(group * kFieldsPerGroup);
        SHotelVorschlag::Group& target = suggestion.groups[group];
        target.number = ReadLeadingInt(FieldAt(fields, first));
        target.text1 = CString(FieldAt(fields, first + 1));
        target.text2 = CString(FieldAt(fields, first + 2));
        target.link = CString(FieldAt(fields, first + 3));
        UrlEscapeSpecialChars(target.link);
    }
    return suggestion;
}

// Needs at least four characters, as substr throws when it starts past the end; ParseVaColors lets
// only six through. "FF8000" gives 255, 128, 0. The pairs are read singly because a COLORREF holds
// red in its lowest byte, the reverse of the text.
COLORREF ParseColor(std::wstring_view digits)
{
    const auto pair = [digits](
                          std::size_t index) { return static_cast<BYTE>(ReadLeadingHex(digits.substr(2 * index, 2))); };
    return RGB(pair(0), pair(1), pair(2));
}

// The part of a "hC" line before "=" without "hC": 1 or 2, else 0.
int MarkNumberOf(std::wstring_view line, std::size_t equals)
{
    // The line starts with "hC", so the equals sign is at position 2 or later and the length
    // cannot go below zero. "hC2=" has it at 3, which leaves "2". Number 3 is turned down because
    // that colour is kept for hotels in both lists.
    const int number = ReadLeadingInt(line.substr(2, equals - 2));
    return number == 1 || number == 2 ? number : 0;
}

}  // namespace

// Gives at least one piece: empty text yields one empty piece, and "a##" yields "a" and two empty
// ones. The pieces point into the text, which must outlive them.
std::vector<std::wstring_view> CReferenceDataParsers::Split(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<SHotelVorschlag> CReferenceDataParsers::ParseHotelSuggestions(std::wstring_view data)
{
    std::vector<SHotelVorschlag> suggestions;
    for (std::wstring_view record : Split(data, L'#')) {
        // A closing "#" (or two in a row) is no record of its own.
        if (!record.empty())
            suggestions.push_back(ParseHotelSuggestion(record));
    }
    return suggestions;
}

std::vector<SVaColor> CReferenceDataParsers::ParseVaColors(std::wstring_view data)
{
    std::vector<SVaColor> colors;
    for (std::wstring_view record : Split(data, L'|')) {
        const std::vector<std::wstring_view> fields = Split(record, L';');
        // An empty record has a single field and is dropped here too. Fields after the second are
        // ignored.
        if (fields.size() < 2 || fields[1].size() != kColorDigits)
            continue;
        colors.push_back(SVaColor{CString(fields[0]), ParseColor(fields[1])});
    }
    return colors;
}

std::vector<SToepfe> CReferenceDataParsers::ParseToepfe(std::wstring_view data)
{
    std::vector<SToepfe> ranges;
    for (std::wstring_view record : Split(data, L'|')) {
        if (record.empty())
            continue;
        const std::vector<std::wstring_view> fields = Split(record, L';');
        const auto number = [&fields](std::size_t index) {
            return index < fields.size() ? ReadLeadingInt(fields[index]) : 0;
        };
        // Only the first character of the symbol counts. "1;100;200;" has an empty fourth field
        // and gets the dash, just like a record with three fields.
        const std::wstring_view symbol = fields.size() > 3 ? fields[3] : std::wstring_view();
        ranges.push_back(SToepfe{number(0), number(1), number(2), symbol.empty() ? L'-' : symbol.front()});
    }
    return ranges;
}

std::map<UINT, COLORREF> CReferenceDataParsers::ParseHotelColors(
    const CReferenceDataText& text, const COLORREF (&markColors)[4])
{
    std::map<UINT, COLORREF> colors;
    for (std::wstring_view line : text.Lines()) {
        if (!line.starts_with(L"hC"))
            continue;
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring_view::npos)
            continue;
        const int mark = MarkNumberOf(line, equals);
        if (mark == 0)
            continue;
        for (std::wstring_view idText : Split(line.substr(equals + 1), L',')) {
            // An empty piece, as after a closing comma, counts as no hotel; the check also keeps
            // negative numbers out of the unsigned key.
            const int id = ReadLeadingInt(idText);
            if (id <= 0)
                continue;
            // A new id takes the colour of its list; an id already there under another colour
            // changes to colour 3 and stays so. "hC1=5,7" and "hC2=7" give 5 colour 1 and 7 colour
            // 3, in either line order. Colours are compared, not list numbers, so colours 1 and 2
            // must differ for this to work.
            const auto [entry, inserted] = colors.try_emplace(static_cast<UINT>(id), markColors[mark]);
            if (!inserted && entry->second != markColors[mark])
                entry->second = markColors[3];
        }
    }
    return colors;
}

CString CReferenceDataParsers::ParseCid(const CReferenceDataText& text)
{
    CString cid;
    for (std::wstring_view line : text.Lines()) {
        if (!line.starts_with(L"CID="))
            continue;
        const std::wstring_view value = line.substr(4);
        // "CID=abc=x" gives "abc"; without a second equals sign, find returns npos and the rest of
        // the line is taken. The loop goes on, so a later "CID=" with no value clears an earlier
        // one.
        cid = CString(value.substr(0, value.find(L'=')));
    }
    return cid;
}
