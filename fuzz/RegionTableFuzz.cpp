// The region answer of the login through FetchRegionsdaten and every lookup on the table it
// leaves: a refused answer leaves the table as it was, rows never outnumber the values that
// came, names keep their length cap, and each combo entry is found again by its name.
//   ./build-fuzz/bin/fuzz_RegionTableFuzz -max_total_time=60

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzHome.h"
#include "FuzzWideInput.h"
#include "search/RegionTable.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const wchar_t* const kTravelTypes[] = {L"651", L"652", L"653", L"655", L"657", L""};
const int kFindTypes[] = {652, 653, 655, 651};

std::size_t CountOf(const std::wstring& text, wchar_t ch)
{
    std::size_t count = 0;
    for (const wchar_t c : text)
        count += c == ch ? 1 : 0;
    return count;
}

// The id FindRegionId gives for row `row` of a travel type.
int RegionId(int travelType, int row)
{
    switch (travelType) {
    case 653:
        return 30000 + row;
    case 655:
        return 10000 + row;
    default:
        return 20000 + row;
    }
}

int ColumnOf(int travelType)
{
    switch (travelType) {
    case 652:
        return 1;
    case 653:
        return 2;
    case 655:
        return 3;
    default:
        return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::DataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring answer = FuzzWideInput(data, size);
    CRegionTable& table = CRegionTable::Global();
    const int nameRowsBefore = table.GetNameRows();
    const int indexRowsBefore = table.GetIndexRows();
    const bool loaded = FetchRegionsdaten(CString(answer));
    if (!loaded) {
        // An answer of another form is refused whole: the table stays as it was.
        Check(table.GetNameRows() == nameRowsBefore && table.GetIndexRows() == indexRowsBefore);
        FreeRegionTable();
        Check(table.GetNameRows() == 0 && table.GetIndexRows() == 0);
        return 0;
    }
    // Ten lines at least, each "count|values".
    Check(CountOf(answer, L'\n') >= 9);
    // A row needs a "|" in front of its value; one row stands even without any.
    const std::size_t mostRows = std::max<std::size_t>(1, CountOf(answer, L'|'));
    Check(table.GetNameRows() >= 1 && static_cast<std::size_t>(table.GetNameRows()) <= mostRows);
    Check(table.GetIndexRows() >= 1 && static_cast<std::size_t>(table.GetIndexRows()) <= mostRows);

    for (const wchar_t* travelType : kTravelTypes) {
        for (int region = -1; region <= table.GetIndexRows(); ++region)
            Check(GetRegionName(region, travelType).GetLength() <= CRegionTable::kMaxNameLength);
    }
    for (int column = -1; column <= CRegionTable::kColumns; ++column) {
        const std::vector<CRegionTable::ComboEntry> entries = table.GetComboEntries(column, L"-");
        Check(!entries.empty() && entries.size() <= static_cast<std::size_t>(table.GetNameRows()) + 1);
        Check(entries.front().itemData == 1);
        for (std::size_t i = 1; i < entries.size(); ++i) {
            Check(!entries[i].text.IsEmpty() && entries[i].text.GetLength() <= CRegionTable::kMaxNameLength);
            Check(i == 1 || entries[i].itemData > entries[i - 1].itemData);
        }
    }
    for (const int travelType : kFindTypes) {
        const std::vector<CRegionTable::ComboEntry> entries = table.GetComboEntries(ColumnOf(travelType), L"");
        for (std::size_t i = 1; i < entries.size() && i < 3; ++i) {
            // The first row of that name, ignoring case, answers; it lies at or before this one.
            // A name is passed as a C string, so one holding a zero character is not looked for.
            if (entries[i].text.Std().find(L'\0') != std::wstring::npos)
                continue;
            const int id = FindRegionId(entries[i].text, travelType);
            const int column = ColumnOf(travelType);
            const int row = static_cast<int>(entries[i].itemData) - (column == 2 ? 30000 : 10000);
            Check(id >= RegionId(travelType, 0) && id <= RegionId(travelType, row));
        }
    }
    return 0;
}
