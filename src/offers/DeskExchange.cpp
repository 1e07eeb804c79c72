/*
 * Builds the request paths for the desk's package script and turns its answers into package lists
 * or a filled search form. An answer is first tested for the script's plain error text, then
 * parsed as JSON, then read member by member. ApplyOffer gathers the names of unreadable fields as
 * it goes on, and ReadOffer hands out the form only when that list is empty. Members the desk
 * leaves out mostly keep the form's defaults, but the travel type in "port" is required.
 */
#include "offers/DeskExchange.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <cwchar>
#include <cwctype>

#include "net/JsonText.h"
#include "platform/CodePage.h"

namespace {

constexpr const wchar_t* kScript = L"orvado/spectr/send_packages_spectrane.php";

CString Utf8Member(const Json::Value& object, const char* name)
{
    // A missing member, or one of another type, gives an empty text, so callers that must tell
    // missing from empty test isString themselves. The value has to be an object, as the lookup by
    // name needs one.
    const Json::Value& value = object[name];
    return value.isString() ? CString(Utf8ToWide(value.asString())) : CString();
}

bool StartsWithError(const CString& answer)
{
    // Only the first 16 characters are looked at, which leaves room for up to 11 blanks or line
    // breaks before the word.
    CString start = answer.Left(16);
    start.TrimLeft();
    return start.Left(5).CompareNoCase(L"ERROR") == 0;
}

std::optional<Json::Value> ParseJson(const CString& answer)
{
    const std::string text = WideToUtf8(answer.GetString());
    Json::Value value;
    std::string errors;
    if (!ParseJsonText(text, value, errors))
        return std::nullopt;
    return value;
}

// A whole decimal integer (blanks around it and one sign allowed).
std::optional<long long> Integer(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return std::nullopt;
    const wchar_t* start = trimmed.GetString();
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long long value = std::wcstoll(start, &end, 10);
    // The end pointer must have reached the end of the text: " 42 " gives 42 after the trim, while
    // "42x" gives nothing.
    if (end == start || *end != L'\0' || errno == ERANGE)
        return std::nullopt;
    return value;
}

// The number at the start of a text as the desk sends it: blanks, one sign, digits up to the
// first other character; no digits read as 0. Nothing when the number lies beyond 64 bits.
std::optional<long long> LeadingInteger(const CString& text)
{
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(start, &end, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return end == start ? 0 : value;
}

// A member that the form reads as a number: a JSON integer, or a string read from its start. An
// empty string leaves the field alone (nothing); other types are ignored (nothing); a number
// beyond an int is reported.
std::optional<int> NumberMember(const Json::Value& offer, const char* name, std::vector<CString>& invalidFields)
{
    if (!offer.isMember(name))
        return std::nullopt;
    const Json::Value& value = offer[name];
    std::optional<long long> number;
    if (value.isInt64()) {
        number = value.asInt64();
    } else if (value.isString()) {
        const CString text(Utf8ToWide(value.asString()));
        // Trim changes the text it is called on, so it works on a copy.
        if (CString(text).Trim().IsEmpty())
            return std::nullopt;
        number = LeadingInteger(text);
    } else {
        return std::nullopt;
    }
    // The value is held in 64 bits up to here, so "3000000000" is seen as too large for an int and
    // reported instead of wrapping to a negative number.
    if (!number || *number < INT_MIN || *number > INT_MAX) {
        invalidFields.push_back(CString(Utf8ToWide(name)));
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

int BoardSelection(int board)
{
    // Turns a single meal-plan bit into its place in the form's list, so 8, the fourth bit, gives
    // 4. A combination such as 3 matches no case and gives 0.
    switch (board) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    case 8:
        return 4;
    case 16:
        return 5;
    default:
        return 0;
    }
}

int RoomSelection(int room)
{
    static constexpr int kRooms[] = {5, 6, 1, 7, 4, 0, 2, 9, 16384};
    for (int i = 0; i < static_cast<int>(std::size(kRooms)); ++i) {
        // The result is the place in the table counted from 1, so 6 gives 2. Code 0 is an entry of
        // its own and gives 6, while 0 as a result means an unknown code. Reordering the table
        // changes the selections.
        if (kRooms[i] == room)
            return i + 1;
    }
    return 0;
}

void ApplyParticipants(const Json::Value& offer, ODDLGDATA& form, std::vector<CString>& invalidFields)
{
    int adults = 0;
    int children[4] = {0, 0, 0, 0};
    int childCount = 0;
    const CString participants = Utf8Member(offer, "participants");
    int start = 0;
    // The position may equal the length, so that the last piece is also read when no ';' follows
    // it. The piece after a final ';' is empty and is skipped below.
    while (start <= participants.GetLength()) {
        int end = participants.Find(L';', start);
        if (end < 0)
            end = participants.GetLength();
        CString age = participants.Mid(start, end - start);
        start = end + 1;
        if (age.Trim().IsEmpty())
            continue;
        const std::optional<long long> read = LeadingInteger(age);
        if (!read || *read < 0 || *read > 200) {
            // One bad age refuses the whole list. The form is written only after the loop, so none
            // of its traveller fields has changed at this point.
            invalidFields.push_back(L"participants");
            return;
        }
        const int years = static_cast<int>(*read);
        // Age 25 stands for an adult, so 24 still counts as a child. The form has four child
        // fields, and further children are not stored.
        if (years >= 25)
            ++adults;
        else if (childCount < 4)
            children[childCount++] = years;
    }
    // The form counts adults from 0: "25;25;8" has two adults and stores 1, with 8 as the first
    // child.
    form.nErw = adults - 1;
    form.nKinder0 = children[0];
    form.nKinder1 = children[1];
    form.nKinder2 = children[2];
    form.nKinder3 = children[3];
}

}  // namespace

CString CDeskExchange::OfferListPath(int userId)
{
    CString path;
    path.Format(L"%s?action=offerlist&GetUserID=%d", kScript, userId);
    return path;
}

CString CDeskExchange::OfferPath(int userId, DWORD offerId)
{
    CString path;
    // The id is unsigned, so %u keeps ids above 2147483647 from being printed as negative numbers.
    path.Format(L"%s?action=getoffer&GetUserID=%d&OfferID=%u", kScript, userId, offerId);
    return path;
}

CString CDeskExchange::RemovePath(int userId)
{
    CString path;
    path.Format(L"/%s?action=removeoffers&GetUserID=%d", kScript, userId);
    return path;
}

CString CDeskExchange::RowNumber(int index)
{
    CString text;
    // The row is counted from 1 and written in hexadecimal: index 0 gives "1.", index 9 gives
    // "a.".
    text.Format(L"%x.", index + 1);
    return text;
}

SDeskPackageList CDeskExchange::ReadOfferList(const CString& answer)
{
    SDeskPackageList list;
    // This test comes before the parser, because the error text is not JSON and its wording would
    // be lost as a mere parse failure.
    if (StartsWithError(answer)) {
        list.status = SDeskPackageList::EStatus::ServerError;
        list.serverText = CString(answer).Trim().Left(200);
        return list;
    }
    const std::optional<Json::Value> json = ParseJson(answer);
    if (!json)
        return list;
    // From here on the answer counts as listed, so JSON that is no array gives an empty list and
    // not an error.
    list.status = SDeskPackageList::EStatus::Listed;
    if (!json->isArray())
        return list;
    for (const Json::Value& element : *json) {
        if (!element.isObject())
            continue;
        // Missing texts stay empty, and an OfferID that is no string or has no digits becomes 0.
        SDeskPackage package;
        const CString id = Utf8Member(element, "OfferID");
        package.offerId = static_cast<DWORD>(std::wcstoul(id.GetString(), nullptr, 10));
        package.packageType = Utf8Member(element, "PackageType");
        package.userName = Utf8Member(element, "Username");
        package.name = Utf8Member(element, "Bezeichner");
        list.packages.push_back(package);
    }
    return list;
}

std::optional<CString> CDeskExchange::DateText(const CString& seconds)
{
    const std::optional<long long> value = Integer(seconds);
    // Dates from 1970 to 9999: beyond, the two-digit year would name another century.
    if (!value || *value < 0 || *value > 253402300799LL)
        return std::nullopt;
    const std::time_t time = static_cast<std::time_t>(*value);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return std::nullopt;
    CString text;
    // The form takes day, month and two-digit year without separators: 1782907200, which is noon
    // UTC on 1 July 2026, gives "010726" in Central Europe.
    text.Format(L"%02d%02d%02d", local.tm_mday, local.tm_mon + 1, (local.tm_year + 1900) % 100);
    return text;
}

void CDeskExchange::ApplyOffer(const Json::Value& offer, ODDLGDATA& form, std::vector<CString>& invalidFields)
{
    // The travel type decides which form the package fills: without it the bar would keep its
    // own form and search that, so a missing or blank one is reported like a value that does
    // not read.
    const Json::Value& port = offer["port"];
    if (port.isString())
        form.strVRort = CString(Utf8ToWide(port.asString())).Trim();
    else if (port.isInt64())
        form.strVRort.Format(L"%lld", static_cast<long long>(port.asInt64()));
    // The test looks at the form and not at the member, so the form must come in blank; a travel
    // type already in it would hide a missing one.
    if (form.strVRort.IsEmpty())
        invalidFields.push_back(L"port");
    ApplyParticipants(offer, form, invalidFields);
    if (offer["iffhotels"].isString())
        form.strHot = L"IFF:" + Utf8Member(offer, "iffhotels");
    if (offer["iffresorts"].isString())
        form.strOrt = L"IFF:" + Utf8Member(offer, "iffresorts");
    // A value of nothing means missing, blank or reported, and in each of these cases the field
    // keeps what it had.
    if (const auto stars = NumberMember(offer, "stars", invalidFields))
        form.SetStars(*stars);
    if (const auto board = NumberMember(offer, "boardtype", invalidFields))
        form.nVerpf = BoardSelection(*board);
    if (const auto room = NumberMember(offer, "roomtype", invalidFields))
        form.nZimmer = RoomSelection(*room);
    // Pairs each member name with the form field it fills, so a further bit word needs only one
    // more entry.
    const struct
    {
        const char* name;
        int ODDLGDATA::*field;
    } words[] = {{"HotelBit", &ODDLGDATA::nHotelBit}, {"HotelBit2", &ODDLGDATA::nHotelBit2},
        {"HotelBit3", &ODDLGDATA::nHotelBit3}, {"WellBit1", &ODDLGDATA::nWellBit1}, {"WellBit2", &ODDLGDATA::nWellBit2},
        {"WellBit3", &ODDLGDATA::nWellBit3}, {"WellBit4", &ODDLGDATA::nWellBit4}, {"WellBit5", &ODDLGDATA::nWellBit5}};
    for (const auto& word : words) {
        if (const auto value = NumberMember(offer, word.name, invalidFields))
            form.*word.field = *value;
    }
    if (offer["price"].isString())
        form.strPreis = Utf8Member(offer, "price");
    if (offer["operator"].isString())
        form.strVA = Utf8Member(offer, "operator");
    if (offer["departureairports"].isString())
        form.strAb = Utf8Member(offer, "departureairports");
    if (offer["destinationairports"].isString())
        form.strZiel = Utf8Member(offer, "destinationairports");
    // The form has one duration field. "minduration" is taken whenever it is present, and
    // "maxduration" is read only when it is not.
    const char* durationName = offer.isMember("minduration") ? "minduration" : "maxduration";
    if (const auto duration = NumberMember(offer, durationName, invalidFields))
        form.nDauer = *duration;
    const struct
    {
        const char* name;
        FixedText<16> ODDLGDATA::*field;
    } dates[] = {{"startdate", &ODDLGDATA::strDateHin}, {"returndate", &ODDLGDATA::strDateRue}};
    for (const auto& date : dates) {
        if (!offer[date.name].isString())
            continue;
        const CString seconds = Utf8Member(offer, date.name);
        if (CString(seconds).Trim().IsEmpty())
            continue;
        // DateText wants the whole text to be a number, so "12x" is reported here although
        // NumberMember would read it as 12.
        if (const auto text = DateText(seconds))
            form.*date.field = *text;
        else
            invalidFields.push_back(CString(Utf8ToWide(date.name)));
    }
}

SDeskOffer CDeskExchange::ReadOffer(const CString& answer)
{
    SDeskOffer offer;
    if (StartsWithError(answer)) {
        offer.status = SDeskOffer::EStatus::ServerError;
        offer.serverText = CString(answer).Trim().Left(200);
        return offer;
    }
    const std::optional<Json::Value> json = ParseJson(answer);
    // ApplyOffer looks members up by name, which needs an object, so arrays and bare values stop
    // here with the status the offer began with.
    if (!json || !json->isObject())
        return offer;
    ApplyOffer(*json, offer.form, offer.invalidFields);
    offer.status = offer.invalidFields.empty() ? SDeskOffer::EStatus::Loaded : SDeskOffer::EStatus::InvalidFields;
    // A form with unreadable fields is dropped as a whole, so a caller cannot search with half a
    // package. The list of field names stays for the message.
    if (!offer.invalidFields.empty())
        offer.form = ODDLGDATA();
    return offer;
}
