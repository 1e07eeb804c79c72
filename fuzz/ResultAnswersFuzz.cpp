// The line-record answers of the search server as any server or proxy may hand them over: the
// reader walks exactly the lines a plain split gives, the regions and lookup parsers read the
// fields those lines hold and never more records than a page, the text has or the count says,
// and the region names sort into a stable order of the same names.
//   ./build-fuzz/bin/fuzz_ResultAnswersFuzz -max_total_time=60

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "FuzzWideInput.h"
#include "grids/CellNumbers.h"
#include "grids/LineRecordReader.h"
#include "grids/RegionChoiceList.h"
#include "grids/RegionsAnswer.h"
#include "grids/ResultAnswer.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The lines of the text the simple way: split at every line feed; a final line feed ends the
// last line and opens none.
std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// What the C library reads, clamped to int (FieldInt saturates where atoi is undefined).
int LibraryInt(const std::wstring& line)
{
    const long long value = std::wcstoll(line.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A count line holds blanks (space, tab, CR), an optional sign and digits, nothing else; its
// number saturates at plus or minus INT_MAX. Any other first line announces no records.
std::optional<int> CountLine(const std::wstring& line)
{
    const std::size_t first = line.find_first_not_of(L" \t\r");
    if (first == std::wstring::npos)
        return std::nullopt;
    const std::size_t last = line.find_last_not_of(L" \t\r");
    std::size_t digits = first;
    if (line[digits] == L'+' || line[digits] == L'-')
        ++digits;
    if (digits > last)
        return std::nullopt;
    for (std::size_t i = digits; i <= last; ++i) {
        if (line[i] < L'0' || line[i] > L'9')
            return std::nullopt;
    }
    const long long value = std::wcstoll(line.c_str() + first, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, -INT_MAX, INT_MAX));
}

CString LineText(const std::vector<std::wstring>& lines, std::size_t index)
{
    return index < lines.size() ? FieldText(lines[index]) : CString();
}

void CheckReader(const std::wstring& text, const std::vector<std::wstring>& lines, int recordLines)
{
    CLineRecordReader reader{std::wstring_view(text)};
    for (const std::wstring& line : lines) {
        Check(reader.HasMoreLines());
        const std::wstring_view read = reader.NextLine();
        Check(read == line);
        Check(read.data() >= text.data() && read.data() + read.size() <= text.data() + text.size());
    }
    Check(!reader.HasMoreLines());
    Check(reader.NextLine().empty());

    CLineRecordReader records{std::wstring_view(text)};
    std::vector<std::wstring_view> fields;
    std::size_t line = 0;
    while (records.NextRecord(recordLines, fields)) {
        Check(fields.size() == static_cast<std::size_t>(recordLines));
        for (const std::wstring_view field : fields) {
            Check(field == (line < lines.size() ? std::wstring_view(lines[line]) : std::wstring_view()));
            ++line;
        }
    }
    Check(line >= lines.size() && line < lines.size() + static_cast<std::size_t>(recordLines));
}

void CheckRegions(const CString& answer, const std::vector<std::wstring>& lines, bool attributeList, int pageSize)
{
    const SRegionsAnswer regions = ParseRegionsAnswer(answer, attributeList, pageSize);
    // Only an answer of rows has its count read ("CANCELED", "ERROR..." and blanks are none).
    const bool rows = ClassifyAnswerText(answer) == EResultAnswer::Rows;
    const int announced = rows && !lines.empty() ? CountLine(lines[0]).value_or(0) : 0;
    Check(regions.announced == announced);

    const std::size_t first = 1 + (attributeList ? 8 : 4);
    const std::size_t present =
        lines.size() > first ? (lines.size() - first + REGION_RECORD_LINES - 1) / REGION_RECORD_LINES : 0;
    Check(
        regions.records.size() == static_cast<std::size_t>(RowsToShow(announced, static_cast<int>(present), pageSize)));
    for (std::size_t i = 0; i < regions.records.size(); ++i) {
        const SRegionRecord& record = regions.records[i];
        const std::size_t base = first + i * REGION_RECORD_LINES;
        Check(record.countryRef == LineText(lines, base + 0));
        Check(record.regionId == LineText(lines, base + 1));
        Check(record.topRegion == LineText(lines, base + 2));
        Check(record.destination == LineText(lines, base + 3));
        Check(record.hotelCount == LineText(lines, base + 6));
        Check(record.wishPercent == LineText(lines, base + 7));
        Check(record.price == LineText(lines, base + 9));
        Check(record.airport == LineText(lines, base + 10));
        Check(record.marked == (LineText(lines, base + 11) == CString(L"1")));
    }

    std::vector<CString> names;
    for (const SRegionRecord& record : regions.records)
        names.push_back(record.destination);
    std::vector<CString> sorted = names;
    SortRegionNames(sorted);
    Check(std::is_permutation(sorted.begin(), sorted.end(), names.begin(), names.end()));
    SortRegionNames(sorted);  // a sorted list stays as it is
    std::vector<CString> again = sorted;
    SortRegionNames(again);
    Check(again == sorted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzWideInput(data, size);
    const CString answer(text);
    const std::vector<std::wstring> lines = SplitLines(text);

    CheckReader(text, lines, 1 + static_cast<int>(size % 13));
    const int pageSize = size % 2 == 0 ? 500 : static_cast<int>(size % 7);
    CheckRegions(answer, lines, (size & 4) != 0, pageSize);

    const SLookupAnswer lookup = ParseLookupAnswer(answer);
    Check(lookup.text == LineText(lines, 0));
    Check(lookup.number == (lines.size() > 1 ? LibraryInt(lines[1]) : 0));

    const EResultAnswer kind = ClassifyAnswerText(answer);
    Check((kind == EResultAnswer::Cancelled) == (text == L"CANCELED"));
    const std::optional<int> count = lines.empty() ? std::nullopt : ParseCountLine(lines[0]);
    Check(count == (lines.empty() ? std::nullopt : CountLine(lines[0])));
    const std::size_t records = lines.size() > 1 ? lines.size() - 1 : 0;
    const EResultAnswer form = ClassifyReadAnswer(count, true, records);
    Check(form != EResultAnswer::Rows || (count.has_value() && *count > 0 && records > 0));
    const int rows = RowsToShow(count.value_or(0), static_cast<int>(records), pageSize);
    Check(rows >= 0 && rows <= static_cast<int>(records) && rows <= std::max(pageSize, 0));

    for (const std::wstring& line : lines) {
        int value = 0;
        if (ParseExactInt(CString(line), value))
            Check(std::to_wstring(value) == line);
    }
    return 0;
}
