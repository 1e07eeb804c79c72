/*
 * Turns the text of a regions answer into records whose fields point into that text instead of
 * copying it. The text is classified first; one of the Rows form is then scanned in a fixed order,
 * count line, header lines, records, and classified again by what the scan found. The result owns
 * the text through a shared pointer, so the records stay readable as long as a copy of the result
 * lives. The small lookup answer takes a separate path with its own line reader.
 */
#include "grids/RegionsAnswer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "grids/AnswerLineScanner.h"
#include "grids/LineRecordReader.h"
#include "grids/ResultAnswer.h"

namespace {

std::wstring_view WithoutCarriageReturn(std::wstring_view field)
{
    // At most one CR goes, the one a CRLF line end leaves behind; without this the test of the
    // marked line against "1" would fail on such a text.
    if (!field.empty() && field.back() == L'\r')
        field.remove_suffix(1);
    return field;
}

void Assign(CAnswerField& target, std::wstring_view field)
{
    target = WithoutCarriageReturn(field);
}

// Reads one record of REGION_RECORD_LINES lines straight into its place (the unused lines are
// passed); fields beyond the end of the text stay empty.
void ReadRegionRecord(CAnswerLineScanner& reader, SRegionRecord& record)
{
    std::array<std::wstring_view, REGION_RECORD_LINES> lines;
    reader.NextLines(lines.data(), lines.size());
    Assign(record.countryRef, lines[0]);
    Assign(record.regionId, lines[1]);
    Assign(record.topRegion, lines[2]);
    Assign(record.destination, lines[3]);
    Assign(record.hotelCount, lines[6]);
    Assign(record.wishPercent, lines[7]);
    Assign(record.price, lines[9]);
    Assign(record.airport, lines[10]);
    record.marked = WithoutCarriageReturn(lines[11]) == L"1";
}

}  // namespace

SRegionsAnswer ParseRegionsAnswer(const CString& answer, bool withAttributeRegionList, int pageSize)
{
    // The copy is made here because the records need a text that outlives the caller's.
    return ParseRegionsAnswer(std::make_shared<const CString>(answer), withAttributeRegionList, pageSize);
}

SRegionsAnswer ParseRegionsAnswer(std::shared_ptr<const CString> answer, bool withAttributeRegionList, int pageSize)
{
    SRegionsAnswer result;
    // A null pointer becomes an empty text, so result.text can be dereferenced from here on; the
    // empty text is then classified as NoResult.
    result.text = answer ? std::move(answer) : std::make_shared<const CString>();
    result.form = ClassifyAnswerText(*result.text);
    if (result.form != EResultAnswer::Rows)
        return result;
    // The scanner reads through result.text, since `answer` may have been moved from by now.
    CAnswerLineScanner reader(*result.text);
    const std::optional<int> count = reader.ReadCountLine();
    result.announced = count.value_or(0);
    // The number of records is not known yet, so the announced count stands in for it: 700
    // announced with a page of 500 gives a limit of 500, and -1 gives 0.
    const int limit = RowsToShow(result.announced, result.announced, pageSize);
    const bool header = limit > 0 && reader.SkipLines(withAttributeRegionList ? 8 : 4);
    if (header) {
        // The limit is at most a page, so reserving it allocates nothing absurd.
        result.records.reserve(static_cast<std::size_t>(limit));
        // A text that ends early ends the loop: 10 announced with 3 records present gives 3
        // records.
        while (static_cast<int>(result.records.size()) < limit && reader.HasMoreLines())
            ReadRegionRecord(reader, result.records.emplace_back());
    }
    // Replaces the first verdict: a count of 5 without its header lines is Unreadable, although
    // the text looked like Rows.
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
