/*
 * Takes the text of a page command apart and turns its fields into typed values, form settings or
 * request paths. The readers fetch fields by number from a CPageCommand, pass numeric ones through
 * ReadNumber and choose control ids or build parameters from the result. Where a command cannot go
 * ahead without a value, an empty optional tells the caller to stop. Nothing is sent or shown
 * here; the results are plain values.
 */
#include "search/PageCommand.h"

#include <climits>
#include <cwctype>
#include <string_view>

#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"

// Steps over `index` separators from the start on each call. In "a##c" split at '#', part 1 is
// empty, part 2 is "c" and part 3 is empty too, so a caller cannot tell a blank part from an
// absent one.
CString CPageCommand::SubField(const CString& text, int index, wchar_t separator)
{
    if (index < 0)
        return {};
    int start = 0;
    for (int skipped = 0; skipped < index; ++skipped) {
        const int next = text.Find(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const int end = text.Find(separator, start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

CString CPageCommand::Field(int index) const
{
    return SubField(m_text, index, L'#');
}

std::optional<int> CPageCommand::ReadNumber(const CString& text)
{
    const std::wstring& digits = text.Std();
    std::size_t position = 0;
    bool negative = false;
    if (position < digits.size() && (digits[position] == L'-' || digits[position] == L'+'))
        negative = digits[position++] == L'-';
    // Covers both the empty text and a lone sign.
    if (position == digits.size())
        return std::nullopt;
    long long value = 0;
    for (; position < digits.size(); ++position) {
        const wchar_t digit = digits[position];
        if (digit < L'0' || digit > L'9')
            return std::nullopt;
        value = value * 10 + (digit - L'0');
        // Checking after each digit keeps the long long from overflowing on long input and makes
        // the final cast fit. The sign is applied last, so the accepted range is -2147483647 to
        // 2147483647.
        if (value > INT_MAX)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

CString CPageCommand::LogLine() const
{
    return L"Return aus HTMLView: '" + m_text + L"'";
}

// ---------------------------------------------------------------- the commands' text work

std::optional<CString> MapPlaceList(const CPageCommand& command)
{
    CString places = command.Field(1);
    // Only one semicolon goes: "A;B;" becomes "A;B", and a lone ";" becomes empty and yields none.
    if (!places.IsEmpty() && places[places.GetLength() - 1] == L';')
        places.Truncate(places.GetLength() - 1);
    if (places.IsEmpty())
        return std::nullopt;
    return places;
}

std::optional<SPageSize> ReadPageSize(const CString& field)
{
    // The split is at the first colon, so "800:600:1" leaves "600:1" as the height, which is no
    // number, and the result is none.
    const int colon = field.Find(L':');
    if (colon < 0)
        return std::nullopt;
    const std::optional<int> width = CPageCommand::ReadNumber(field.Left(colon));
    const std::optional<int> height = CPageCommand::ReadNumber(field.Mid(colon + 1));
    if (!width || !height)
        return std::nullopt;
    return SPageSize{*width, *height};
}

std::optional<int> ReadServiceCenterCount(const CString& field)
{
    static constexpr const wchar_t* kMark = L"SC-Count:";
    if (field.Find(kMark) < 0)
        return std::nullopt;
    CString rest = field;
    // Only the mark is cut out, and text before it stays: "SC-Count: 12" gives 12 after trimming,
    // but "x SC-Count:3" leaves "x 3" and gives none.
    rest.Replace(kMark, L"");
    return CPageCommand::ReadNumber(rest.Trim());
}

std::optional<SFullTextSearch> FullTextSearchOf(const CPageCommand& command)
{
    using namespace PageCommandIds;
    // An empty field 5 is no number and ends here, so only a written 0 reaches the hotel-only case
    // below.
    const std::optional<int> travelType = CPageCommand::ReadNumber(command.Field(5));
    if (!travelType)
        return std::nullopt;
    SFullTextSearch search;
    switch (*travelType) {
    case 654:
        search.travelRadio = RadioPackage;
        break;
    case 653:
    case 0:
        search.travelRadio = RadioHotelOnly;
        break;
    // Holiday homes return early: the hotel field takes field 2 even when that is empty, and the
    // IFF, operator and name fields are not looked at.
    case 655:
        search.travelRadio = RadioHolidayHomes;
        search.hotelField = command.Field(2);
        search.hotelRadio = HotelCodeRadio;
        return search;
    default:
        return std::nullopt;
    }
    const CString iff = command.Field(6);
    const CString hotelCode = command.Field(2);
    // The first filled field wins: IFF, then hotel code, then name. The IFF branch leaves
    // hotelRadio at 0, so the radio pair stays as it is. Only the code branch sets the operators,
    // and it does so even when field 1 is empty, which is a set but empty text rather than none.
    if (!iff.IsEmpty()) {
        search.hotelField = L"IFF:" + iff;
    } else if (!hotelCode.IsEmpty()) {
        search.hotelField = hotelCode;
        search.hotelRadio = HotelCodeRadio;
        search.operators = command.Field(1);
    } else {
        // The search page doubles the escaping of a quote it passes on in a hotel name.
        search.hotelField = command.Field(3);
        search.hotelField.Replace(L"%255C%2527", L"");
        search.hotelRadio = HotelNameRadio;
    }
    return search;
}

SSpecialOffer SpecialOfferOf(const CPageCommand& command)
{
    using namespace PageCommandIds;
    SSpecialOffer offer;
    offer.tabLabel = command.Field(8);
    offer.operators = command.Field(1);
    // A field that is no number becomes -1 and falls to the default like an unknown code. The
    // radio then stays 0, and the rest of the offer is still filled.
    switch (CPageCommand::ReadNumber(command.Field(2)).value_or(-1)) {
    case 652:
        offer.travelRadio = RadioCharter;
        break;
    case 653:
        offer.travelRadio = RadioHotelOnly;
        break;
    case 654:
        offer.travelRadio = RadioPackage;
        break;
    case 655:
        offer.travelRadio = RadioHolidayHomes;
        break;
    case 666:
        offer.travelRadio = RadioOneWay;
        break;
    default:
        break;
    }
    // Command fields 3 to 7 land in the order of kSpecialOfferFieldIds, which puts the two dates
    // at indexes 1 and 2. A date such as "12.08.25" in field 4 ends as "120825".
    for (int index = 0; index < 5; ++index)
        offer.fields[index] = command.Field(3 + index);
    // The date fields hold what the agent types, bare digits; a page writes its dates in the
    // displayed form, whose dots the search's date reading would take for digits.
    offer.fields[1].Remove(L'.');
    offer.fields[2].Remove(L'.');
    return offer;
}

std::optional<SExportRequest> ExportRequestOf(const CPageCommand& command)
{
    const std::optional<int> exportType = CPageCommand::ReadNumber(command.Field(1));
    const CString port = command.Field(6);
    // An empty port counts as travel code 0, whereas a port with other text that is no number
    // stops the export.
    const std::optional<int> travelCode = port.IsEmpty() ? std::optional<int>(0) : CPageCommand::ReadNumber(port);
    if (!exportType || !travelCode)
        return std::nullopt;
    SExportRequest request{*exportType, *travelCode, {}};
    request.params = L"&port=" + port + L"&Buchungs_ID=" + command.Field(2) + L"&veranstalter=" + command.Field(3);
    if (const CString iff = command.Field(5); !iff.IsEmpty())
        request.params += L"&IFF=" + iff;
    if (const CString persons = command.Field(4); !persons.IsEmpty())
        request.params += L"&personen=" + persons;
    return request;
}

namespace {

// Takes its text by value because the escaping works in place; the caller's string stays
// unchanged.
CString Escaped(CString text)
{
    UrlEscapeSpecialChars(text);
    return text;
}

}  // namespace

std::optional<SCarRentalRequest> CarRentalRequestOf(const CPageCommand& command, const CString& endpointPath,
    const CString& version, const CString& sessionId, const CString& exportTypeName)
{
    const CString items = command.Field(1);
    // Field 1 is itself a list, split a second time at '~' by the same rule, so a missing item
    // reads as empty.
    auto item = [&items](int index) { return CPageCommand::SubField(items, index, L'~'); };
    const std::optional<int> exportType = CPageCommand::ReadNumber(command.Field(2));
    if (item(1).IsEmpty() || !exportType)
        return std::nullopt;
    // Named copies are needed because MakeUpper changes its string in place. Upper-casing comes
    // before the escaping, so it works on the plain text.
    CString tourOperator = item(0);
    CString serviceCode = item(1);
    CString path = WithSessionId(endpointPath + L"?velmora=1&VRTyp=VR&VERSION=" + version, sessionId);
    path += L"&va=" + Escaped(tourOperator.MakeUpper()) + L"&lcode=" + Escaped(serviceCode.MakeUpper());
    const std::pair<const wchar_t*, int> rest[] = {{L"&car_desc=", 2}, {L"&price=", 3}, {L"&flight_no=", 5},
        {L"&arrival_time=", 6}, {L"&start_ts=", 7}, {L"&end_ts=", 8}};
    // A parameter is written even when its item is empty, for example "&price=" with nothing after
    // it. Item 4 is not passed on.
    for (const auto& [name, index] : rest)
        path += name + Escaped(item(index));
    path += L"&exportsource=MW&crs=" + exportTypeName;
    return SCarRentalRequest{path, *exportType};
}

SSchoolHolidayChoice SchoolHolidayChoiceOf(const CPageCommand& command)
{
    SSchoolHolidayChoice choice;
    // Only the exact text "1" selects the departure date; an empty field or other text selects the
    // return date.
    choice.dateField = command.Field(1) == L"1" ? PageCommandIds::DateHin : PageCommandIds::DateRue;
    choice.date = command.Field(2);
    choice.state = command.Field(3);
    return choice;
}

CString SchoolHolidayJobPath(const CString& endpointPath, const CString& sessionId, const CString& state)
{
    // The state is escaped so that characters special to a URL cannot split the query. An empty
    // state still produces a path, with an empty SIDvalue.
    return WithSessionId(endpointPath + L"?job=set_sessionvalue", sessionId) + L"&SIDvalue=" + Escaped(state) +
        L"&SIDkey=SID_bl_ferien";
}
