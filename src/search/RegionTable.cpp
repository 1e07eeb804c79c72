#include "search/RegionTable.h"

#include <algorithm>
#include <string_view>

#include "app/ApplicationLog.h"
#include "app/LeadingNumber.h"

namespace {

constexpr int kLines = 2 * CRegionTable::kColumns;

struct ListLine
{
    int count = 0;
    std::vector<std::wstring_view> values;
};

ListLine SplitListLine(std::wstring_view line)
{
    ListLine list;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t bar = line.find(L'|', start);
        const std::wstring_view field =
            line.substr(start, bar == std::wstring_view::npos ? std::wstring_view::npos : bar - start);
        if (first) {
            list.count = ReadLeadingInt(field);
            first = false;
        } else {
            list.values.push_back(field);
        }
        if (bar == std::wstring_view::npos) {
            return list;
        }
        start = bar + 1;
    }
}

// Lines 0 to 9; empty when the answer has fewer than nine line feeds.
std::vector<std::wstring_view> TakeLines(std::wstring_view answer)
{
    std::vector<std::wstring_view> lines;
    std::size_t start = 0;
    while (static_cast<int>(lines.size()) < kLines) {
        const std::size_t feed = answer.find(L'\n', start);
        if (feed == std::wstring_view::npos) {
            if (static_cast<int>(lines.size()) == kLines - 1) {
                lines.push_back(answer.substr(start));
                break;
            }
            return {};
        }
        lines.push_back(answer.substr(start, feed - start));
        start = feed + 1;
    }
    return lines;
}

// The counts size the table, but a count cannot make it larger than the values that came: a
// damaged count must not claim memory for rows nobody filled.
std::size_t RowsFor(const std::vector<ListLine>& lists)
{
    int largestCount = 0;
    std::size_t largestPresent = 0;
    for (const ListLine& list : lists) {
        largestCount = std::max(largestCount, list.count);
        largestPresent = std::max(largestPresent, list.values.size());
    }
    return std::max<std::size_t>(1, std::min(static_cast<std::size_t>(largestCount), largestPresent));
}

int ComboBase(int column)
{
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
        indexLists.push_back(SplitListLine(lines[2 * column]));
        nameLists.push_back(SplitListLine(lines[2 * column + 1]));
    }

    m_index.assign(RowsFor(indexLists), IndexRow{});
    m_names.assign(RowsFor(nameLists), NameRow{});
    for (int column = 0; column < kColumns; ++column) {
        const auto& indexValues = indexLists[column].values;
        for (std::size_t row = 0; row < indexValues.size() && row < m_index.size(); ++row) {
            m_index[row][column] = ReadLeadingInt(indexValues[row]);
        }
        const auto& names = nameLists[column].values;
        for (std::size_t row = 0; row < names.size() && row < m_names.size(); ++row) {
            m_names[row][column] = CString(names[row].substr(0, kMaxNameLength));
        }
    }
    return true;
}

void CRegionTable::Free()
{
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
        if (!name.IsEmpty()) {
            entries.push_back({name, static_cast<DWORD>(ComboBase(column) + row)});
        }
    }
    return entries;
}

bool FetchRegionsdaten(const CString& answer)
{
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
