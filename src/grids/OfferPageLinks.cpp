/*
 * Builds the query and path texts behind the links of an offer row. The functions hold no state:
 * the caller keeps the last rental-car range, which ShouldOpenRentalCar compares with the new one.
 * Times are in seconds, and the end of a stay is the departure plus kDay for each day.
 */
#include "grids/OfferPageLinks.h"

#include "grids/SelectedOffer.h"

namespace {

constexpr std::int64_t kDay = 86400;

void ReplaceAll(CString& text, const wchar_t* from, const wchar_t* to)
{
    text.Replace(from, to);
}

}  // namespace

CString BuildOperatorPageParams(const CString& operatorText, const CString& travelTypeCode, const CString& programType,
    const CString& hotelCode, bool holidayHome)
{
    const int dash = operatorText.Find(L'-');
    // The cut comes before the escaping: "ABC-XY" gives "ABC" for both VA and startva.
    const CString op = QueryValue(dash >= 0 ? operatorText.Left(dash) : operatorText);
    CString params = L"&VA=" + op + L"&startva=" + op;
    params += L"&Reiseart=" + QueryValue(travelTypeCode);
    params += L"&PG_Art=" + QueryValue(programType);
    // Blanks of the code become "+" by the escaping.
    if (!holidayHome)
        params += L"&CRS_CODE=" + QueryValue(hotelCode);
    params += L"&RequestArt=termine";
    return params;
}

CString BuildRentalCarRange(std::int64_t departure, int days)
{
    CString range;
    range.Format(L"&tsvon=%lld&tsbis=%lld", static_cast<long long>(departure),
        static_cast<long long>(departure + static_cast<std::int64_t>(days) * kDay));
    return range;
}

bool ShouldOpenRentalCar(const CString& range, const CString& lastRange, const CString& destination)
{
    return range != lastRange && !destination.IsEmpty() && destination != L"PKW";
}

SChildCounts CountChildAges(unsigned packedAges)
{
    SChildCounts counts;
    // Each pass takes the lowest byte, and the loop ends once the rest is zero, so unused upper
    // bytes add nobody. 0x0105 holds the ages 5 and 1: one child and one infant.
    for (; packedAges != 0; packedAges >>= 8) {
        if ((packedAges & 0xFF) >= 2)
            ++counts.children;
        else
            ++counts.infants;
    }
    return counts;
}

CString BuildTransferRoute(const STransferRoute& route)
{
    CString text = route.baseAddress + L"/index/route/type/3/refID/" + route.terminal + L"/";
    // "KLM/" goes first: in the reverse order "/KL" would match inside "/KLM/" and leave "/M/".
    // Both run before the dates and counts are added, so they touch only the part built so far.
    ReplaceAll(text, L"KLM/", L"/");
    ReplaceAll(text, L"/KL", L"/");
    text += L"in/" + LocalDateText(route.departure, L"%Y%m%d") + L"/";
    text += L"out/" + LocalDateText(route.departure + static_cast<std::int64_t>(route.days) * kDay, L"%Y%m%d") + L"/";
    const SChildCounts children = CountChildAges(route.packedChildAges);
    text.AppendFormat(L"adults/%d/children/%d/infants/%d/hotel/%u/", route.adults, children.children, children.infants,
        route.hotelNumber);
    if (route.hasHotelsGrid)
        text += L"3LC/" + route.hotelsGridCode + L"/";
    return text;
}
