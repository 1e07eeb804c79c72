/*
 * Turns a chosen rule, two range bounds and a margin into the request path and its
 * semicolon-separated kill data. Build looks the rule up in a fixed table, whose flags decide
 * which bounds are read and whether as dates or as numbers. It then formats the values and appends
 * them to the search parameters and the agent parameter. A bound that is no date is reported in
 * the result, not thrown, so the caller has to look at datesValid before sending. The other
 * methods are static helpers that keep no state.
 */
#include "offers/KillRuleRequest.h"

#include <charconv>
#include <string>

#include "common/LeadingNumber.h"
#include "offers/OffersStringIds.h"
#include "common/TextHelpers.h"
#include "net/UrlEscaping.h"

namespace {

constexpr int kDateBounds = CKillRuleRequest::kFlagVon | CKillRuleRequest::kFlagBis | CKillRuleRequest::kFlagDates;
constexpr int kPriceBounds = CKillRuleRequest::kFlagVon | CKillRuleRequest::kFlagBis | CKillRuleRequest::kFlagPrices;

// The position in this table is the value of SKillRuleInput::rule, while the second column is what
// goes to the server, and the two differ: index 5 sends code 8. Moving a row therefore changes
// what a stored or displayed index means. The array size is fixed, so a new row needs kRuleCount
// raised with it.
constexpr std::array<SKillRule, CKillRuleRequest::kRuleCount> kRules = {{
    {L"KILL_DEFAULT", 1, 0},
    {L"KILL_ZIMMER", 3, 0},
    {L"KILL_LEISTUNG", 4, 0},
    {L"KILL_HINFLUG", 5, 0},
    {L"KILL_RUECKFLUG", 6, 0},
    {L"KILL_FLUG", 8, kDateBounds},
    {L"KILL_ALL_ZIMMER", 9, 0},
    {L"KILL_HOTEL", 11, kDateBounds},
    {L"KILL_ANGEBOT", 12, 0},
    {L"KILL_BELEGUNG", 13, 0},
    {L"KILL_ANKUNFT", 14, kDateBounds},
    {L"KILL_PREIS", 15, kPriceBounds},
    {L"KILL_DLC", 17, 0},
    {L"KILL_DAUER", 19, 0},
    {L"KILL_ALL_LEISTUNG", 23, 0},
    {L"KILL_ALL_HINFLUG", 28, 0},
    {L"KILL_ALL_RUECKFLUG", 29, 0},
    {L"KILL_ZIMMER_FLUG", 30, 0},
    {L"UNKILL_SINGLE", 31, 0},
    {L"UNKILL_FLUG", 32, 0},
    {L"KILL_ABREISE", 34, 0},
    {L"KILL_ZIMMER_HINFLUG", 35, 0},
    {L"KILL_ZIMMER_RUECKFLUG", 36, 0},
    {L"KILL_ALL_ZIMMER_NOSQL", 37, 0},
    {L"KILL_ZIMMER_DAUER", 38, 0},
    {L"KILL_ZIMMER_VERPFLEGUNG", 40, 0},
    {L"KILL_SERVERERROR_OK", 41, 0},
    {L"KILL_BQ_SINGLE", 42, 0},
    {L"UNKILL_BQ_SINGLE", 43, 0},
    {L"KILL_BQ_ALL_ZIM", 44, 0},
    {L"UNKILL_BQ_ALL_ZIM", 45, 0},
    {L"KILL_BQ_HOTEL", 46, 0},
    {L"UNKILL_BQ_HOTEL", 47, 0},
    {L"KILL_BL_SINGLE", 48, 0},
    {L"UNKILL_BL_SINGLE", 49, 0},
    {L"KILL_BL_ALL_ZIM", 50, 0},
    {L"UNKILL_BL_ALL_ZIM", 51, 0},
    {L"KILL_BL_HOTEL", 52, 0},
    {L"UNKILL_BL_HOTEL", 53, 0},
}};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12, because it indexes the table unchecked; ParseDate tests the
// month first in the same condition.
int DaysInMonth(int month, int year)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int TwoDigits(const CString& text, int at)
{
    return (text[at] - L'0') * 10 + (text[at + 1] - L'0');
}

// One bound of the range: "0" while its edit is disabled; a date or a number otherwise.
struct SBound
{
    long value = 0;
    bool valid = true;
};

// A disabled bound is 0 and valid whatever text its field still holds. A number bound is also
// valid for every text; just a date bound can fail.
SBound ReadBound(const CString& text, bool enabled, bool isDate)
{
    if (!enabled)
        return {};
    if (!isDate)
        return {static_cast<long>(ReadLeadingInt(text.Std())), true};
    const std::optional<std::time_t> seconds = CKillRuleRequest::ParseDate(text);
    if (!seconds)
        return {0, false};
    return {static_cast<long>(*seconds), true};
}

}  // namespace

const std::array<SKillRule, CKillRuleRequest::kRuleCount>& CKillRuleRequest::Rules()
{
    return kRules;
}

CKillRuleRequest::CKillRuleRequest(CString searchParams, CString agencyName)
    : m_searchParams(std::move(searchParams))
    , m_agencyName(std::move(agencyName))
{ }

SKillRuleRequest CKillRuleRequest::Build(const SKillRuleInput& input) const
{
    SKillRuleRequest request;
    request.path = m_searchParams + AgentParam(m_agencyName);
    // This covers -1, the value while no rule is chosen, and must come before the cast to an
    // unsigned index below.
    if (input.rule < 0 || input.rule >= static_cast<int>(kRuleCount))
        return request;
    const SKillRule& rule = kRules[static_cast<std::size_t>(input.rule)];
    const bool isDate = (rule.flags & kFlagDates) != 0;
    const SBound von = ReadBound(input.von, (rule.flags & kFlagVon) != 0, isDate);
    const SBound bis = ReadBound(input.bis, (rule.flags & kFlagBis) != 0, isDate);
    // When both bounds are bad, the von field is the one reported.
    if (!von.valid || !bis.valid) {
        request.datesValid = false;
        request.invalidDateField = von.valid ? 2 : 1;
    }
    // Rule index 11 with request type 0, von "100", bis "500" and margin "2,5" gives
    // "0;100;500;2.500000;15".
    request.killData = FormatKillData(input.requestType, von.value, bis.value, ParseMargin(input.margin), rule.code);
    request.path += L"&killdata=" + request.killData;
    return request;
}

CString CKillRuleRequest::PerLine(const CString& text)
{
    CString lines = text;
    lines.Replace(L"&", L"\n");
    lines.Replace(L"?", L"\n");
    return lines;
}

CString CKillRuleRequest::AgentParam(const CString& agencyName)
{
    CString upper = agencyName;
    upper.MakeUpper();
    std::string utf8;
    std::string encoded;
    WStringToUtf8(upper.Std(), utf8);
    UrlEncode(utf8, encoded);
    return L"&agent=" + CString(std::wstring(encoded.begin(), encoded.end()));
}

std::optional<std::time_t> CKillRuleRequest::ParseDate(const CString& ddmmyy)
{
    if (ddmmyy.GetLength() != 6)
        return std::nullopt;
    for (int i = 0; i < 6; ++i) {
        if (ddmmyy[i] < L'0' || ddmmyy[i] > L'9')
            return std::nullopt;
    }
    const int day = TwoDigits(ddmmyy, 0);
    const int month = TwoDigits(ddmmyy, 2);
    const int year = 2000 + TwoDigits(ddmmyy, 4);
    // Checked by hand because mktime would accept 310224 and silently turn it into 2 March 2024.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year))
        return std::nullopt;
    std::tm noon{};
    noon.tm_mday = day;
    noon.tm_mon = month - 1;
    noon.tm_year = year - 1900;
    // Noon stays clear of clock changes made at night, and the -1 below lets mktime find out
    // whether summer time applies.
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&noon);
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return seconds;
}

double CKillRuleRequest::ParseMargin(const CString& text)
{
    // Agents type the decimal separator of their language; the server reads the "C" form.
    CString normalised = text;
    normalised.Replace(L",", L".");
    std::size_t used = 0;
    return ReadLeadingDouble(normalised.Std(), used);
}

CString CKillRuleRequest::FormatKillData(int requestType, long von, long bis, double margin, int code)
{
    // printf's "%f" follows the process's numeric locale (a ',' under a German one); the server
    // reads the "C" form in every market, and to_chars never looks at the locale.
    char marginText[64] = {};
    // to_chars writes no terminating zero, so the text ends at written.ptr.
    const auto written =
        std::to_chars(marginText, marginText + sizeof marginText - 1, margin, std::chars_format::fixed, 6);
    const std::string decimal(marginText, written.ptr);
    CString data;
    data.Format(L"%d;%ld;%ld;%s;%d", requestType, von, bis, std::wstring(decimal.begin(), decimal.end()).c_str(), code);
    return data;
}

std::pair<UINT, UINT> CKillRuleRequest::LabelIds(int flags)
{
    // The date flag is tested first; no rule in the table carries both the date and the price
    // flag.
    if (flags & kFlagDates)
        return {IDS_KILL_FROM_DATE, IDS_KILL_TO_DATE};
    if (flags & kFlagPrices)
        return {IDS_KILL_FROM_PRICE, IDS_KILL_TO_PRICE};
    return {IDS_KILL_FROM, IDS_KILL_TO};
}
