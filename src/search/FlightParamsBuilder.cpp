/*
 * Builds the search parameter strings for the charter and the one-way flight forms. Both entry
 * points begin with the persons and agent items and then add switches, operators, airports and
 * dates, storing form values in the profile on the way. An error comes back in place of the string
 * as a short code such as "-1", so callers must test the result before using it. The persons text
 * is kept in the caller's lastPersons, against which a charter call with a negative kind is
 * checked. Messages, profile and grid filters all go through the host.
 */
#include "search/FlightParamsBuilder.h"

#include <algorithm>
#include <cstdint>

#include "common/DateInput.h"
#include "common/LeadingNumber.h"
#include "common/PriceConversion.h"
#include "search/DurationItem.h"
#include "search/SearchStringIds.h"
#include "net/SmallHelpers.h"
#include "net/UrlEscaping.h"
#include "search/ParamText.h"
#include "search/VAModel.h"
#include "search/VASelection.h"

namespace {

// The application's first switch word.
constexpr DWORD kSwitchShowAll = 0x100;
constexpr DWORD kSwitchHardSearch = 0x100000;
constexpr DWORD kSwitchExclusiveOffers = 0x800000;
// Feature word 0: the offers grid's header filters replace form values.
constexpr DWORD kFeatureGridFilters = 0x80000;

// Flight packages of the tour operators; the one-way tab searches their operators too.
constexpr int kCharterTravelType = 652;
// The charter offers grid, whose header filters apply to an offers search of kind 2.
constexpr int kCharterOffersGrid = 1;
constexpr int kOutboundLeg = 3;
constexpr int kReturnLeg = 4;
// A return leg without its own date flies a week after the outbound one.
constexpr std::time_t kDefaultReturnDays = 7;
constexpr std::time_t kSecondsPerDay = 86400;
constexpr int kLegCodeLength = 3;

CString FormatInt(const wchar_t* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// The server reads the times as 32-bit numbers.
int Low32(std::time_t time)
{
    return static_cast<int>(static_cast<std::uint32_t>(time));
}

std::tm LocalDate(std::time_t time)
{
    std::tm date{};
    localtime_r(&time, &date);
    return date;
}

bool StartsWithDigit(const CString& text)
{
    return !text.IsEmpty() && text[0] >= L'0' && text[0] <= L'9';
}

int AdultsCount(const SFlightTabValues& values)
{
    // The index is zero-based: 1 means two adults, and a negative index, no selection, means none.
    return values.adultsIndex < 0 ? 0 : values.adultsIndex + 1;
}

int ChildAge(const CString& text)
{
    return ReadLeadingInt(text.Std());
}

}  // namespace

// Two adults and a child of 8 give "personen=25;25;8;". A child field without a positive number at
// its start adds nothing.
CString FlightPersonsValue(const SFlightTabValues& values)
{
    CString persons = L"personen=";
    for (int adult = 0; adult < AdultsCount(values); ++adult)
        persons += L"25;";
    for (const CString& text : values.childAges) {
        const int age = ChildAge(text);
        if (age > 0)
            persons.AppendFormat(L"%d;", age);
    }
    return persons;
}

// With ';' as separator, "ABC, DEF" first becomes "ABC;;DEF" and then "ABC;DEF". Only outer
// whitespace is trimmed, so a separator typed at either end stays: "ABC," gives "ABC;".
CString NormalizeSeparators(const CString& text, wchar_t separator)
{
    CString result = text;
    result.Trim();
    for (const wchar_t typed : {L';', L',', L' ', L'+', L'|'})
        result.Replace(typed, separator);
    const wchar_t doubled[] = {separator, separator, L'\0'};
    const wchar_t single[] = {separator, L'\0'};
    // One pass only halves a run, turning four separators into two, so it repeats until no pair is
    // left.
    while (result.Find(doubled) != -1)
        result.Replace(doubled, single);
    return result;
}

CFlightParamsBuilder::CFlightParamsBuilder(SSearchEnvironment& environment, IFlightParamsHost& host)
    : m_env(environment)
    , m_host(host)
{ }

// A negative kind asks only for the persons and agent items and gives "-1" when the party differs
// from lastPersons. Otherwise "-1" can also mean that no operator query could be built or that a
// date was incomplete, and "-2" that a date was refused.
CString CFlightParamsBuilder::GetCharterParams(
    const SFlightTabValues& values, int kind, CString& lastPersons, int showAll)
{
    std::optional<SOffersGridFilters> grid;
    // The grid filters need all three conditions. If one fails, `grid` stays empty and the helpers
    // below use the form values alone.
    if (kind == 2 && (m_env.dwFeatures & kFeatureGridFilters) != 0 && m_host.HasMainWindow())
        grid = m_host.GetGridFilters(kCharterOffersGrid);

    const CString persons = FlightPersonsValue(values);
    m_host.WriteProfileInt(L"ERW", values.adultsIndex);
    // Kind 0 leaves the remembered party alone, so a later call with a negative kind still
    // compares with the earlier one.
    if (kind > 0)
        lastPersons = persons;
    CString params = L"&" + persons;
    if ((m_env.dwSwitches & kSwitchExclusiveOffers) != 0)
        params += L"&spoffers=1";
    params += L"&velmora=1" + m_env.strAgentParam;
    if (kind < 0) {
        // The listed offers were priced for exactly these persons: "personen=25;" is contained
        // in "personen=25;25;" and still another party.
        return lastPersons.Std() == persons.Std() ? params : CString(L"-1");
    }
    params += SwitchItems(showAll);
    params += PriceItem(values);
    CString operators;
    // Leaving here means that the airport, date and duration fields are not stored in the profile
    // either.
    if (!OperatorItems(values, grid, operators))
        return L"-1";
    params += operators;
    params += DepartureItem(values, grid);
    params += DestinationItem(values, kind);
    // On failure params already holds the error code, and appending the duration would spoil it.
    if (!AppendCharterDates(values, grid, params))
        return params;
    params += DurationItem(values, grid);
    return params;
}

// Kind 3 builds the outbound leg and 4 the return leg; a negative kind gets the persons and agent
// items only. The error codes are "0" for a declined infant question or an impossible date, "-1"
// and "-2" for bad airport codes of the outbound and return leg, "-3" for an incomplete date, "-4"
// for the operators and "-5" for a past date. Without a main window the result is empty.
CString CFlightParamsBuilder::GetOneWayParams(
    const SFlightTabValues& values, int kind, CString& lastPersons, int showAll)
{
    const CString persons = FlightPersonsValue(values);
    m_host.WriteProfileInt(L"OWANZREIS", values.adultsIndex);
    int infants = 0;
    // Only age 1 counts as an infant. One adult with two of them brings up the question, and
    // declining returns before lastPersons changes.
    for (const CString& text : values.childAges)
        infants += ChildAge(text) == 1 ? 1 : 0;
    if (AdultsCount(values) < infants && !m_host.AskYesNo(IDS_ONEWAY_MORE_INFANTS_THAN_ADULTS))
        return L"0";
    lastPersons = persons;
    CString params = L"&" + persons + L"&velmora=1" + m_env.strAgentParam;
    if (kind < 0)
        return params;
    params += SwitchItems(showAll);

    // An absent field searches like an empty one, but only a present field is stored.
    CString typed = values.operators.value_or(CString());
    if (values.operators)
        m_host.WriteProfileString(L"VA", typed);
    typed = NormalizeSeparators(typed, L';');
    typed.MakeUpper();
    CString operators;
    if (m_env.vaModel == nullptr ||
        !m_env.vaModel->BuildQuery(CVASelection::TypedCodes(kCharterTravelType, typed, true, true), operators))
        return L"-4";
    params += operators;

    if (!m_host.HasMainWindow())
        return {};
    if (!m_host.HasFlightGrid(kind)) {
        m_host.ShowMessageText(L"ERROR");
        return params;
    }
    if (kind == kOutboundLeg && !AppendLeg(kind, values.outboundFrom, values.outboundTo, params))
        return L"-1";
    if (kind == kReturnLeg && !AppendLeg(kind, values.returnFrom, values.returnTo, params))
        return L"-2";
    // This may replace params with an error code, so nothing may be appended after it.
    AppendLegDate(values, kind, params);
    return params;
}

CString CFlightParamsBuilder::SwitchItems(int showAll) const
{
    CString items;
    if ((m_env.dwSwitches & kSwitchShowAll) != 0)
        items += FormatInt(L"&showall=%d", showAll);
    if ((m_env.dwSwitches & kSwitchHardSearch) != 0)
        items += L"&hardsearch=1";
    return items;
}

// The limit is stored as typed even when it is empty or "0" and sends no item. A price factor of 0
// or less means that the text goes out unconverted.
CString CFlightParamsBuilder::PriceItem(const SFlightTabValues& values)
{
    m_host.WriteProfileString(L"PREIS2", values.price);
    if (values.price.IsEmpty() || values.price.Std() == L"0")
        return {};
    // The agent types the limit in the agency's currency; the server wants its own.
    const CString value =
        m_env.dPriceFactor > 0 ? ConvertPriceText(values.price, m_env.dPriceFactor, true) : values.price;
    return L"&preis=8;100;" + EscapedParam(value);
}

// The grid's operators take precedence over the form field, and without either the whole travel
// type is searched. Only the form field is stored, as typed, before its separators and case are
// normalised. The result is false when there is no operator model or it cannot build the query.
bool CFlightParamsBuilder::OperatorItems(
    const SFlightTabValues& values, const std::optional<SOffersGridFilters>& grid, CString& out)
{
    CVASelection selection;
    if (grid && !grid->strTourOperators.IsEmpty()) {
        selection = CVASelection::ExactCodes(kCharterTravelType, grid->strTourOperators);
    } else if (values.operators) {
        m_host.WriteProfileString(L"VA", *values.operators);
        CString typed = NormalizeSeparators(*values.operators, L';');
        typed.MakeUpper();
        selection = CVASelection::TypedCodes(kCharterTravelType, typed, true, !values.vaMix);
    } else {
        selection = CVASelection::TravelType(kCharterTravelType);
    }
    return m_env.vaModel != nullptr && m_env.vaModel->BuildQuery(selection, out);
}

CString CFlightParamsBuilder::DepartureItem(
    const SFlightTabValues& values, const std::optional<SOffersGridFilters>& grid)
{
    // Returns before the profile is written, so a grid filter does not overwrite the stored
    // departure.
    if (grid && !grid->strDepartureAirport.IsEmpty())
        return L"&abflughafen=" + EscapedParamList(grid->strDepartureAirport, L',') + L";100";
    CString departure = NormalizeSeparators(values.departure, L',');
    m_host.WriteProfileString(L"AH", departure);
    if (departure.IsEmpty())
        return {};
    // Postal codes: German ones are typed bare, others with their country ("A-1010").
    if (StartsWithDigit(departure) && departure.Find(L'-') == -1)
        departure = L"D-" + departure;
    // The hyphen decides the item: "10115" has become "D-10115" and goes out as a postal code,
    // while "MUC, FRA" has become "MUC,FRA" and goes out as an airport list.
    if (departure.Find(L'-') != -1)
        return L"&plz=" + EscapedParam(departure) + L";10";
    return L"&abflughafen=" + EscapedParamList(departure, L',') + L";100";
}

CString CFlightParamsBuilder::DestinationItem(const SFlightTabValues& values, int kind)
{
    // Stored for every kind, also when the item is left out of the string below.
    const CString airports = NormalizeSeparators(values.destination, L';');
    m_host.WriteProfileString(L"ZF", airports);
    // Offers searches have the region chosen in the regions grid instead.
    if (airports.IsEmpty() || kind != 0)
        return {};
    return L"&DLC=" + EscapedParamList(airports, L';');
}

// Appends the departure and return items to params. On an error it overwrites params with the code
// and returns false, so the caller must return params unchanged.
bool CFlightParamsBuilder::AppendCharterDates(
    const SFlightTabValues& values, const std::optional<SOffersGridFilters>& grid, CString& params)
{
    const bool fromGrid = grid && !grid->strDate.IsEmpty();
    CString departureText;
    if (fromGrid) {
        departureText = grid->strDate;
        departureText.Remove(L'.');
    } else {
        departureText = values.departureDate;
        m_host.WriteProfileString(L"DATE_HIN", departureText);
    }
    std::optional<std::time_t> departure;
    if (!departureText.IsEmpty()) {
        const SDay day = ReadDay(departureText);
        if (!day.time) {
            params = day.parseResult == DATE_INPUT_INVALID ? L"-2" : L"-1";
            return false;
        }
        departure = day.time;
        params += FormatInt(L"&termin=%d;100", Low32(*departure));
    }

    const CString& returnText = values.returnDate;
    m_host.WriteProfileString(L"DATE_RUE", returnText);
    // Only a return typed as a date takes part in the checks; a number of days cannot be wrong.
    std::optional<std::time_t> typedReturn;
    // A departure from the grid makes the search ignore the return field. The suffix belongs to
    // the termin item, which must still be the last one in params: "&termin=N;100" becomes
    // "&termin=N;100;1".
    if (fromGrid || returnText.IsEmpty()) {
        // No latest return: the departure is the only date of the search.
        if (params.Find(L"&termin=") != -1)
            params += L";1";
    } else {
        std::time_t returnTime = 0;
        if (returnText.GetLength() <= 2) {
            // A text of one or two characters is a number of days after the departure, or after
            // the current time without one: "7" adds 7 * 86400 = 604800 seconds.
            const std::time_t days = ReadLeadingInt(returnText.Std());
            returnTime = departure.value_or(m_env.now) + days * kSecondsPerDay;
        } else {
            const SDay day = ReadDay(returnText);
            if (!day.time) {
                params = day.parseResult == DATE_INPUT_INVALID ? L"-2" : L"-1";
                return false;
            }
            returnTime = *day.time;
            typedReturn = returnTime;
        }
        params += FormatInt(L"&ruecktermin=%d;100", Low32(returnTime));
        // Without a departure the return is the only date and takes the suffix instead. The
        // ampersand in the search text keeps "&ruecktermin=" from matching.
        if (params.Find(L"&termin=") == -1)
            params += L";1";
    }

    // Equal dates pass, so a return on the day of departure is allowed.
    if (departure && typedReturn && *departure > *typedReturn) {
        m_host.ShowMessage(IDS_DATE_CHECK_FLIGHT_ORDER);
        params = L"-2";
        return false;
    }
    const bool pastDeparture = departure && !typedReturn && IsBeforeToday(*departure);
    const bool pastReturn = !departure && typedReturn && IsBeforeToday(*typedReturn);
    if (pastDeparture || pastReturn) {
        m_host.ShowMessage(IDS_DATE_CHECK_PAST);
        params = L"-2";
        return false;
    }
    return true;
}

CString CFlightParamsBuilder::DurationItem(
    const SFlightTabValues& values, const std::optional<SOffersGridFilters>& grid)
{
    // A nights filter of -1 means none. Any other value bypasses the form fields and leaves their
    // stored values alone.
    if (grid && grid->nDuration != -1)
        return GridDurationItem(grid->nDuration);
    const int typedTo = values.durationTo ? ReadLeadingInt(values.durationTo->Std()) : 0;
    const SDurationRange range = ReadDurationRange(ReadLeadingInt(values.durationFrom.Std()), typedTo);
    // The form gets the corrected numbers back, so that it shows what is stored and searched.
    if (range.corrected)
        m_host.RewriteDurationFields(static_cast<int>(range.from), static_cast<int>(range.to));
    m_host.WriteProfileInt(L"DAUER", static_cast<int>(range.from));
    m_host.WriteProfileInt(L"DAUERTO", static_cast<int>(range.to));
    // The leading :: is needed, because inside the class the plain name finds this method and not
    // the free function.
    return ::DurationItem(range, values.returnDate);
}

bool CFlightParamsBuilder::AppendLeg(int kind, const CString& from, const CString& to, CString& params)
{
    const CString blackList = m_host.GetOneWayBlackList();
    // Both codes must have exactly three characters; otherwise params stays untouched and the
    // caller returns its own error code.
    if (from.GetLength() != kLegCodeLength || to.GetLength() != kLegCodeLength)
        return false;
    params += L"&abflughafen=" + EscapedParam(from) + L";100";
    params += L"&DLCRegion=" + EscapedParam(to);
    // The semicolons make a code match a whole entry only, so the list must also begin and end
    // with one for its outer entries to be found.
    auto listed = [&blackList](const CString& code) { return blackList.Find(L";" + code + L";") != -1; };
    // A listed airport at either end only marks the route; the leg is still searched.
    m_host.SetLegRoute(kind, to, listed(from) || listed(to));
    return true;
}

void CFlightParamsBuilder::AppendLegDate(const SFlightTabValues& values, int kind, CString& params)
{
    CString text;
    std::time_t days = 0;
    if (kind == kOutboundLeg) {
        text = values.departureDate;
        m_host.WriteProfileString(L"DATE_HIN_OW", text);
    } else {
        text = values.returnDate;
        m_host.WriteProfileString(L"DATE_RUECK_OW", text);
        // A short return text is an offset from the outbound date. With outbound "010625" and
        // return "10", the item carries midnight of 1 June plus 10 * 86400 = 864000 seconds.
        if (kind == kReturnLeg && text.GetLength() <= 2) {
            // Empty, or a number of days after the outbound date.
            days = text.IsEmpty() ? kDefaultReturnDays : ReadLeadingInt(text.Std());
            text = values.departureDate;
        }
    }
    // Without a date the leg is searched with no termin item.
    if (text.IsEmpty())
        return;
    const SDay day = ReadDay(text);
    if (!day.time) {
        // An impossible date was shown to the agent; a text too short to complete was not.
        params = day.parseResult == DATE_INPUT_INVALID ? L"0" : L"-3";
        return;
    }
    // For a return given in days this tests the outbound date, since the days are added only
    // below.
    if (IsBeforeToday(*day.time)) {
        m_host.ShowMessage(IDS_DATE_CHECK_PAST);
        params = L"-5";
        return;
    }
    params += FormatInt(L"&termin=%d;100;1", Low32(*day.time + days * kSecondsPerDay));
}

// Reads a typed day as local midnight. The text is taken by value because its dots are removed. On
// failure the time is empty and the parse result lets each caller choose its own error code; the
// message for an impossible date is shown here, so callers must not show it again.
CFlightParamsBuilder::SDay CFlightParamsBuilder::ReadDay(CString text)
{
    // The calendar and the completed fields show "dd.mm.yyyy"; the completion reads digits.
    text.Remove(L'.');
    std::tm date{};
    UINT messageId = 0;
    const int result = ParseDateInput(date, text, true, LocalDate(m_env.now), &messageId);
    if (result == DATE_INPUT_VALID)
        return {LocalMidnight(date), result};
    if (result == DATE_INPUT_INVALID && messageId != 0)
        m_host.ShowMessage(messageId);
    return {std::nullopt, result};
}

// Dates are days: the departure may be today, whatever the hour.
bool CFlightParamsBuilder::IsBeforeToday(std::time_t time) const
{
    return time < LocalMidnight(LocalDate(m_env.now));
}
