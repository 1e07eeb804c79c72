#pragma once

// The answer of the regions page: line 0 the count, four header lines (eight when the search
// carries the region list of the hotel-attribute filters), then one record of 12 lines per
// region.
//
// The fields of a record are views into the answer's text, which the parsed answer keeps (a
// copy of the parsed answer shares it): a record is read while an answer it came from lives.

#include <memory>
#include <vector>

#include "grids/AnswerField.h"
#include "grids/ResultAnswer.h"
#include "platform/CString.h"

struct SRegionRecord
{
    CAnswerField countryRef;   // line 0 -> column 7
    CAnswerField regionId;     // line 1 -> column 0 (and the region name of column 1)
    CAnswerField topRegion;    // line 2 -> column 9
    CAnswerField destination;  // line 3 -> column 2
    CAnswerField hotelCount;   // line 6 -> column 5
    CAnswerField wishPercent;  // line 7 -> column 6
    CAnswerField price;        // line 9 -> columns 4 and 8
    CAnswerField airport;      // line 10 -> column 3
    bool marked = false;       // line 11 is exactly "1"
};

struct SRegionsAnswer
{
    std::shared_ptr<const CString> text;  // the answer's text, which the records point into
    int announced = 0;                    // the count of line 0
    std::vector<SRegionRecord> records;   // at most RowsToShow(announced, records, pageSize)
    // What the answer is: rows to show, no result, the server's error, cancelled, unreadable.
    EResultAnswer form = EResultAnswer::NoResult;
    int cutFields = 0;  // fields cut to kMaxAnswerFieldLength
};

constexpr int REGION_RECORD_LINES = 12;

// The result keeps `answer`, which its records point into.
SRegionsAnswer ParseRegionsAnswer(std::shared_ptr<const CString> answer, bool withAttributeRegionList, int pageSize);
// The same for a text the caller keeps: the result holds a copy.
SRegionsAnswer ParseRegionsAnswer(const CString& answer, bool withAttributeRegionList, int pageSize);

// The answer of the "LC2IFF" lookup: line 0 the text for the name field, line 1 the number.
struct SLookupAnswer
{
    CString text;
    int number = 0;
};
SLookupAnswer ParseLookupAnswer(const CString& answer);
