/*
 * Assembles the name-search query from the form's texts. Early returns in Build keep the two
 * filters apart, so at most one is sent. The airport field is first brought to one separator and
 * then read from the left until the caller's test refuses an entry.
 */
#include "search/NameSearchQuery.h"

#include <string>

#include "common/TextHelpers.h"
#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"
#include "search/SearchBarIds.h"

namespace {

CString PercentEncodedUtf8(const CString& text)
{
    std::string utf8;
    WStringToUtf8(text.Std(), utf8);
    std::string encoded;
    UrlEncode(utf8, encoded);
    // Widening char by char relies on the encoded text being plain ASCII.
    return CString(std::wstring(encoded.begin(), encoded.end()));
}

bool IsListSeparator(wchar_t c)
{
    return c == L',' || c == L' ' || c == L'+' || c == L'|' || c == L';';
}

}  // namespace

CString CNameSearchQuery::NormaliseAirportList(const CString& field)
{
    std::wstring result;
    for (const wchar_t c : field.Std()) {
        if (!IsListSeparator(c))
            result += c;
        else if (!result.empty() && result.back() != L';')
            result += L';';
    }
    if (!result.empty() && result.back() == L';')
        result.pop_back();
    return CString(result);
}

CString CNameSearchQuery::LeadingAirportCodes(const CString& field, const AirportTest& isAirportCode)
{
    const std::wstring list = NormaliseAirportList(field).Std();
    CString codes;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(L';', start);
        if (end == std::wstring::npos)
            end = list.size();
        const CString entry(list.substr(start, end - start));
        // Stops instead of skipping: if XXX is unknown, "PMI;XXX;IBZ" gives just "PMI".
        if (!isAirportCode(entry))
            break;
        codes += (codes.IsEmpty() ? L"" : L";") + entry;
        start = end + 1;
    }
    return codes;
}

CString CNameSearchQuery::Build(const SNameSearchInput& input, const AirportTest& isAirportCode)
{
    CString query = WithSessionId(L"?", input.sessionId) + L"&needle=" + PercentEncodedUtf8(input.needle) + L"&type=" +
        (input.places ? L"city" : L"object") + L"&port=" + input.portText;
    if (input.portText == CString(std::to_wstring(TravelCode::HolidayHomes)))
        return query;
    // A place search ignores the chosen place and goes on to the airport filter.
    if (!input.places && !input.pendingPlaceId.IsEmpty())
        return query + L"&filter_city=" + PercentEncodedUtf8(input.pendingPlaceId);
    const CString airports = LeadingAirportCodes(input.destAirports, isAirportCode);
    if (!airports.IsEmpty())
        query += L"&filter_airports=" + airports;
    return query;
}
