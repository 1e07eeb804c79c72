#include "grids/RegionsAnswer.h"

#include <algorithm>

#include "grids/LineRecordReader.h"
#include "grids/ResultAnswer.h"

namespace {

std::wstring_view WithoutCarriageReturn(std::wstring_view field)
{
    if (!field.empty() && field.back() == L'\r')
        field.remove_suffix(1);
    return field;
}

// FieldText without a temporary: the text goes straight into the record's own string.
void Assign(CString& target, std::wstring_view field)
{
    field = WithoutCarriageReturn(field);
    target.SetString(field.data(), static_cast<int>(field.size()));
}

// Reads one record of REGION_RECORD_LINES lines straight into its place (the unused lines are
// passed); fields beyond the end of the text stay empty.
void ReadRegionRecord(CLineRecordReader& reader, SRegionRecord& record)
{
    Assign(record.countryRef, reader.NextLine());
    Assign(record.regionId, reader.NextLine());
    Assign(record.topRegion, reader.NextLine());
    Assign(record.destination, reader.NextLine());
    reader.NextLine();
    reader.NextLine();
    Assign(record.hotelCount, reader.NextLine());
    Assign(record.wishPercent, reader.NextLine());
    reader.NextLine();
    Assign(record.price, reader.NextLine());
    Assign(record.airport, reader.NextLine());
    record.marked = WithoutCarriageReturn(reader.NextLine()) == L"1";
}

}  // namespace

SRegionsAnswer ParseRegionsAnswer(const CString& answer, bool withAttributeRegionList, int pageSize)
{
    SRegionsAnswer result;
    result.form = ClassifyAnswerText(answer);
    if (result.form != EResultAnswer::Rows)
        return result;
    CLineRecordReader reader(answer);
    const std::optional<int> count = reader.ReadCountLine();
    result.announced = count.value_or(0);
    const int limit = RowsToShow(result.announced, result.announced, pageSize);
    const bool header = limit > 0 && reader.SkipLines(withAttributeRegionList ? 8 : 4);
    if (header) {
        // The limit is at most a page, so reserving it allocates nothing absurd.
        result.records.reserve(static_cast<std::size_t>(limit));
        while (static_cast<int>(result.records.size()) < limit && reader.HasMoreLines())
            ReadRegionRecord(reader, result.records.emplace_back());
    }
    result.form = ClassifyReadAnswer(count, header, result.records.size());
    result.cutFields = reader.CutFields();
    return result;
}

SLookupAnswer ParseLookupAnswer(const CString& answer)
{
    CLineRecordReader reader(answer);
    SLookupAnswer lookup;
    lookup.text = FieldText(reader.NextLine());
    lookup.number = FieldInt(reader.NextLine());
    return lookup;
}
