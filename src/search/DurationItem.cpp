/*
 * Builds the search item for the length of a trip. ReadDurationRange turns two typed numbers into
 * a usable range and tells whether they were changed, and DurationItem writes that range or falls
 * back to a short return text.
 */
#include "search/DurationItem.h"

#include <algorithm>

#include "net/SmallHelpers.h"
#include "search/ParamText.h"

SDurationRange ReadDurationRange(int typedFrom, int typedTo)
{
    SDurationRange range;
    // Clamped before the cast, as a negative int would become a huge UINT.
    range.from = static_cast<UINT>(std::max(typedFrom, 0));
    range.to = static_cast<UINT>(std::max(typedTo, 0));
    const bool normalised = NormalizeDurationRange(range.from, range.to);
    range.corrected = !normalised || typedFrom < 0 || typedTo < 0;
    return range;
}

CString GridDurationItem(int nights)
{
    CString item;
    item.Format(L"&dauer=6;100;%d", nights);
    return item;
}

CString DurationItem(const SDurationRange& range, const CString& returnText)
{
    CString item;
    // From 7 and to 14 give "&dauer=6;100;7-14"; a single 7 in either field gives
    // "&dauer=6;100;7".
    if (range.to != 0 && range.from != 0)
        item.Format(L"&dauer=6;100;%u-%u", range.from, range.to);
    else if (range.to != 0)
        item.Format(L"&dauer=6;100;%u", range.to);
    else if (range.from != 0)
        item.Format(L"&dauer=6;100;%u", range.from);
    else if (returnText.GetLength() == 1 || returnText.GetLength() == 2)
        item = L"&dauer=6;100;" + EscapedParam(returnText);
    return item;
}
