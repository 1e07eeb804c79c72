#include "grids/RegionsAnswer.h"

#include <algorithm>

#include "grids/LineRecordReader.h"
#include "grids/ResultAnswer.h"

namespace {

SRegionRecord RegionRecordOf(const std::vector<std::wstring_view>& fields)
{
    SRegionRecord record;
    record.countryRef = FieldText(fields[0]);
    record.regionId = FieldText(fields[1]);
    record.topRegion = FieldText(fields[2]);
    record.destination = FieldText(fields[3]);
    record.hotelCount = FieldText(fields[6]);
    record.wishPercent = FieldText(fields[7]);
    record.price = FieldText(fields[9]);
    record.airport = FieldText(fields[10]);
    record.marked = FieldText(fields[11]).Std() == L"1";
    return record;
}

}  // namespace

SRegionsAnswer ParseRegionsAnswer(const CString& answer, bool withAttributeRegionList, int pageSize)
{
    SRegionsAnswer result;
    CLineRecordReader reader(answer);
    result.announced = reader.ReadCount();
    const int limit = RowsToShow(result.announced, result.announced, pageSize);
    if (limit == 0 || !reader.SkipLines(withAttributeRegionList ? 8 : 4))
        return result;
    // The limit is at most a page, so reserving it allocates nothing absurd.
    result.records.reserve(static_cast<std::size_t>(limit));
    std::vector<std::wstring_view> fields;
    while (static_cast<int>(result.records.size()) < limit && reader.NextRecord(REGION_RECORD_LINES, fields))
        result.records.push_back(RegionRecordOf(fields));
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
