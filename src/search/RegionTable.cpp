/*
 * Parses the server's region answer into two tables, one mapping region numbers to name rows and
 * one holding the names, and serves lookups and combo box entries from them. Load checks the whole
 * text before it touches the members, so a refused answer leaves the earlier table in use.
 * GetRegionName goes through the index table to a name, while FindRegionId and GetComboEntries
 * scan the name table directly. The free functions work on one shared instance.
 */
#include "search/RegionTable.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/ApplicationLog.h"

namespace {

constexpr int kLines = 2 * CRegionTable::kColumns;
// More digits than any count or row number of a region list can have.
constexpr std::size_t kLongestNumber = 6;

// The values are views into the answer text and must not outlive it.
struct ListLine
{
    int count = 0;
    std::vector<std::wstring_view> values;
};

// A decimal number of at most six digits, optionally negative; nothing else.
std::optional<int> ReadNumber(std::wstring_view field, bool signAllowed)
{
    const bool negative = signAllowed && !field.empty() && field.front() == L'-';
    const std::wstring_view digits = negative ? field.substr(1) : field;
    // This refuses a lone "-" as well, and the length limit keeps the value within 999999, so the
    // sum below cannot overflow.
    if (digits.empty() || digits.size() > kLongestNumber)
        return std::nullopt;
    int value = 0;
    for (const wchar_t ch : digits) {
        if (ch < L'0' || ch > L'9')
            return std::nullopt;
        value = value * 10 + (ch - L'0');
    }
    return negative ? -value : value;
}

// "count|value|value|...": the count is a number and exactly that many values follow.
std::optional<ListLine> SplitListLine(std::wstring_view line)
{
    const std::size_t firstBar = line.find(L'|');
    const std::optional<int> count = ReadNumber(line.substr(0, firstBar), false);
    if (!count)
        return std::nullopt;
    ListLine list;
    list.count = *count;
    // For "2|A|B" the bars at 1 and 3 yield "A" and "B". "0" has no bar and no values, whereas
    // "0|" yields one empty value and fails the count check.
    for (std::size_t start = firstBar; start != std::wstring_view::npos;) {
        const std::size_t bar = line.find(L'|', start + 1);
        list.values.push_back(
            line.substr(start + 1, bar == std::wstring_view::npos ? std::wstring_view::npos : bar - start - 1));
        start = bar;
    }
    if (list.values.size() != static_cast<std::size_t>(list.count))
        return std::nullopt;
    return list;
}

// Lines 0 to 9 (a line may end in CR LF); empty when the answer has fewer lines or anything but
// blank lines follows them.
std::vector<std::wstring_view> TakeLines(std::wstring_view answer)
{
    std::vector<std::wstring_view> lines;
    std::size_t start = 0;
    while (static_cast<int>(lines.size()) < kLines && start <= answer.size()) {
        std::size_t feed = answer.find(L'\n', start);
        if (feed == std::wstring_view::npos)
            feed = answer.size();
        std::wstring_view line = answer.substr(start, feed - start);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        lines.push_back(line);
        // After a last line without a feed, start is one past the end, which is why the check for
        // trailing text compares it before calling substr.
        start = feed + 1;
    }
    if (static_cast<int>(lines.size()) < kLines)
        return {};
    if (start < answer.size() && answer.substr(start).find_first_not_of(L"\r\n\t ") != std::wstring_view::npos)
        return {};
    return lines;
}

std::size_t RowsFor(const std::vector<ListLine>& lists)
{
    std::size_t largest = 1;
    for (const ListLine& list : lists)
        largest = std::max(largest, list.values.size());
    return largest;
}

int ComboBase(int column)
{
    // FindRegionId uses 20000 for columns 0 and 1, so its results do not equal the item data of
    // the same rows there.
    return column == 2 || column == 4 ? 30000 : 10000;
}

}  // namespace

CRegionTable& CRegionTable::Global()
{
    static CRegionTable table;
    return table;
}

bool CRegionTable::Load(const CString& answer)
{
    const std::vector<std::wstring_view> lines = TakeLines(answer.Std());
    if (lines.empty()) {
        return false;
    }
    std::vector<ListLine> indexLists;
    std::vector<ListLine> nameLists;
    for (int column = 0; column < kColumns; ++column) {
        std::optional<ListLine> index = SplitListLine(lines[2 * column]);
        std::optional<ListLine> names = SplitListLine(lines[2 * column + 1]);
        if (!index || !names) {
            return false;
        }
        // Checking every index here lets the fill loop dereference ReadNumber's result without a
        // test.
        for (const std::wstring_view value : index->values) {
            if (!ReadNumber(value, true)) {
                return false;
            }
        }
        indexLists.push_back(std::move(*index));
        nameLists.push_back(std::move(*names));
    }

    // A region number beyond its own column's list names no region, even where a longer list of
    // another column gave the table that row.
    IndexRow noRegion;
    noRegion.fill(-1);
    // From here on nothing is refused, and assign drops the previous rows. Index lists of 3, 0, 5,
    // 2 and 4 values give five rows, and column 0 then holds -1 in rows 3 and 4.
    m_index.assign(RowsFor(indexLists), noRegion);
    m_names.assign(RowsFor(nameLists), NameRow{});
    for (int column = 0; column < kColumns; ++column) {
        const auto& indexValues = indexLists[column].values;
        for (std::size_t row = 0; row < indexValues.size(); ++row) {
            m_index[row][column] = *ReadNumber(indexValues[row], true);
        }
        const auto& names = nameLists[column].values;
        for (std::size_t row = 0; row < names.size(); ++row) {
            m_names[row][column] = CString(names[row].substr(0, kMaxNameLength));
        }
    }
    return true;
}

void CRegionTable::Free()
{
    // clear alone would keep the capacity; shrink_to_fit asks for the memory back. Lookups find
    // nothing until the next successful Load.
    m_names.clear();
    m_names.shrink_to_fit();
    m_index.clear();
    m_index.shrink_to_fit();
}

int CRegionTable::ColumnOfTravelTypeText(const CString& travelType)
{
    if (travelType == L"652") {
        return 1;
    }
    if (travelType == L"653") {
        return 2;
    }
    if (travelType == L"655") {
        return 3;
    }
    if (travelType == L"657") {
        return 4;
    }
    return 0;
}

CString CRegionTable::GetRegionName(int regionNumber, const CString& travelType) const
{
    const int column = ColumnOfTravelTypeText(travelType);
    if (regionNumber < 0 || regionNumber >= GetIndexRows()) {
        return CString();
    }
    // With the index line "3|1|-1|0" and the name line "2|North|South" for this column, region 0
    // leads to row 1 and "South", while region 1 holds -1 and gives an empty name.
    const int row = m_index[static_cast<std::size_t>(regionNumber)][column];
    if (row < 0 || row >= GetNameRows()) {
        return CString();
    }
    return m_names[static_cast<std::size_t>(row)][column];
}

int CRegionTable::FindRegionId(const CString& name, int travelType) const
{
    int base = 20000;
    int column = 0;
    switch (travelType) {
    case 652:
        column = 1;
        break;
    case 653:
        base = 30000;
        column = 2;
        break;
    case 655:
        base = 10000;
        column = 3;
        break;
    default:
        break;
    }
    for (int row = 0; row < GetNameRows(); ++row) {
        if (m_names[static_cast<std::size_t>(row)][column].CompareNoCase(name) == 0) {
            return base + row;
        }
    }
    // The bases start at 10000, so 0 cannot be mistaken for a row.
    return 0;
}

std::vector<CRegionTable::ComboEntry> CRegionTable::GetComboEntries(int column, const CString& noPreferenceText) const
{
    std::vector<ComboEntry> entries{{noPreferenceText, 1}};
    if (column < 0 || column >= kColumns) {
        return entries;
    }
    for (int row = 0; row < GetNameRows(); ++row) {
        const CString& name = m_names[static_cast<std::size_t>(row)][column];
        // Rows past the end of this column's own list are empty and skipped, yet row keeps
        // counting, so the item data still identify the name row.
        if (!name.IsEmpty()) {
            entries.push_back({name, static_cast<DWORD>(ComboBase(column) + row)});
        }
    }
    return entries;
}

bool FetchRegionsdaten(const CString& answer)
{
    // Logged before Load, so that a refused answer is handed to the log too.
    WriteApplicationDetailLog(L"FetchRegionsdaten.log", answer, false, true);
    return CRegionTable::Global().Load(answer);
}

CString GetRegionName(int regionNumber, const CString& travelType)
{
    return CRegionTable::Global().GetRegionName(regionNumber, travelType);
}

int FindRegionId(const CString& name, int travelType)
{
    return CRegionTable::Global().FindRegionId(name, travelType);
}

void FreeRegionTable()
{
    CRegionTable::Global().Free();
}
