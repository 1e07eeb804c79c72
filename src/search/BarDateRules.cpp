#include "search/BarDateRules.h"

#include <string>

#include "common/AppStrings.h"
#include "common/DateInput.h"
#include "search/SearchStringIds.h"
#include "common/TextHelpers.h"
#include "net/UrlEscaping.h"

namespace {

// The number at the start of the text, as an edit is read (digits only; none give 0).
int LeadingNumber(const CString& text)
{
    int value = 0;
    for (int i = 0; i < text.GetLength() && text.GetAt(i) >= L'0' && text.GetAt(i) <= L'9'; ++i)
        value = value * 10 + (text.GetAt(i) - L'0');
    return value;
}

// A calendar day at noon, so that adding days never trips over a change of daylight saving.
std::tm Noon(int year, int month, int day)
{
    std::tm date{};
    date.tm_year = year;
    date.tm_mon = month;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    std::mktime(&date);
    return date;
}

std::tm AddDays(const std::tm& date, int days)
{
    return Noon(date.tm_year, date.tm_mon, date.tm_mday + days);
}

bool IsBefore(const std::tm& a, const std::tm& b)
{
    if (a.tm_year != b.tm_year)
        return a.tm_year < b.tm_year;
    if (a.tm_mon != b.tm_mon)
        return a.tm_mon < b.tm_mon;
    return a.tm_mday < b.tm_mday;
}

CString Formatted(const std::tm& date, const wchar_t* format)
{
    wchar_t buffer[32] = {};
    std::wcsftime(buffer, 32, format, &date);
    return CString(buffer);
}

// The format a stepped date keeps: as long as the agent typed it.
const wchar_t* FormatForLength(int length)
{
    if (length >= 7)
        return L"%d%m%Y";
    return length == 6 ? L"%d%m%y" : L"%d%m";
}

// The field's date, completed the way typed dates are; false when it is none.
bool ReadDate(const CString& digits, const std::tm& today, std::tm& date, UINT* messageId)
{
    CString text = digits;
    std::tm parsed{};
    if (ParseDateInput(parsed, text, messageId != nullptr, today, messageId) != DATE_INPUT_VALID)
        return false;
    date = Noon(parsed.tm_year, parsed.tm_mon, parsed.tm_mday);
    return true;
}

// One step of a spin button on a field that holds a date; `lowest` (when given) is the first
// day the step may reach.
void Step(SDateSpin& spin, const CString& digits, int delta, const std::tm& today, const std::tm* lowest)
{
    std::tm date{};
    if (!ReadDate(digits, today, date, &spin.messageId))
        return;
    const std::tm stepped = AddDays(date, -delta);
    // Only a step back is refused: a field that already holds a past day may move towards today.
    if (lowest != nullptr && delta > 0 && IsBefore(stepped, *lowest)) {
        spin.beep = true;
        return;
    }
    spin.changed = true;
    spin.text = Formatted(stepped, FormatForLength(digits.GetLength()));
}

std::tm TodayAtNoon(const std::tm& today)
{
    return Noon(today.tm_year, today.tm_mon, today.tm_mday);
}

}  // namespace

CString CBarDateRules::DigitsOf(const CString& fieldText)
{
    CString digits = fieldText;
    digits.Remove(L'.');
    digits.Trim();
    return digits;
}

SDateTyping CBarDateRules::OnDateTyped(const CString& fieldText, bool departure, const std::tm& today)
{
    CString digits = fieldText;
    digits.Remove(L'.');
    SDateTyping typing;
    const int length = digits.GetLength();
    const bool dayTooLarge = departure && length == 2 && LeadingNumber(digits) >= 32;
    const bool monthTooLarge = length == 4 && LeadingNumber(digits.Mid(2, 2)) >= 13;
    if (dayTooLarge || monthTooLarge) {
        typing.action = SDateTyping::EAction::DateError;
        return typing;
    }
    if (length == 4 || length == 6) {
        CString text = digits;
        std::tm date{};
        if (ParseDateInput(date, text, false, today) == DATE_INPUT_VALID) {
            typing.action = SDateTyping::EAction::ShowWeekday;
            typing.weekday = date.tm_wday;
            typing.moveToNext = length == 6;
        } else {
            typing.action = SDateTyping::EAction::DateError;
        }
        return typing;
    }
    if (length > 6) {
        typing.overflows = true;
        typing.keep = digits.Left(6);
        typing.overflow = digits.Mid(6);
    }
    return typing;
}

SDateSpin CBarDateRules::OnDepartureSpin(const CString& departureText, int delta, const std::tm& today)
{
    SDateSpin spin;
    spin.stored = DigitsOf(departureText);
    const std::tm first = TodayAtNoon(today);
    if (spin.stored.IsEmpty()) {
        spin.changed = true;
        spin.text = Formatted(AddDays(first, 3), L"%d%m%y");
        return spin;
    }
    Step(spin, spin.stored, delta, today, &first);
    return spin;
}

SDateSpin CBarDateRules::OnReturnSpin(
    const CString& returnText, const CString& departureText, int delta, const std::tm& today)
{
    SDateSpin spin;
    spin.stored = DigitsOf(returnText);
    const CString departure = DigitsOf(departureText);
    const std::tm first = TodayAtNoon(today);
    if (spin.stored.IsEmpty() && departure.IsEmpty()) {
        spin.otherChanged = true;
        spin.otherText = Formatted(AddDays(first, 3), L"%d%m%y");
        spin.changed = true;
        spin.text = Formatted(AddDays(first, 13), L"%d%m%y");
        return spin;
    }
    if (spin.stored.IsEmpty()) {
        std::tm date{};
        if (ReadDate(departure, today, date, &spin.messageId)) {
            spin.changed = true;
            spin.text = Formatted(AddDays(date, 10), L"%d%m%y");
        }
        return spin;
    }
    Step(spin, spin.stored, delta, today, nullptr);
    return spin;
}

CString CBarDateRules::CalendarValue(const CString& fieldText, const std::tm& today, UINT* messageId)
{
    if (messageId != nullptr)
        *messageId = 0;
    if (fieldText.IsEmpty())
        return L"~0";
    std::tm date{};
    if (ReadDate(DigitsOf(fieldText), today, date, messageId)) {
        std::tm midnight = date;
        midnight.tm_hour = 0;
        midnight.tm_isdst = -1;
        CString value;
        value.Format(L"~%lld000", static_cast<long long>(std::mktime(&midnight)));
        return value;
    }
    // Not a date (a number of days, say): handed on as it is, but as a value of its own that
    // cannot break the address.
    std::string utf8;
    std::string encoded;
    WStringToUtf8(std::wstring(fieldText.GetString()), utf8);
    UrlEncode(utf8, encoded);
    CString value;
    Utf8ToCString(encoded.c_str(), value);
    return L"~" + value;
}

CString CBarDateRules::CalendarUrl(const CString& baseUrl, int kind, const CString& federalState,
    const CString& country, const CString& departureValue, const CString& returnValue, const CString& codeText,
    const CString& languageCode)
{
    CString url;
    url.Format(L"%s?%d~", baseUrl.GetString(), kind);
    return url + federalState + L"~" + country + departureValue + returnValue + L"~" + codeText + L"~" + languageCode;
}

CString CBarDateRules::WeekdayShortName(int weekday)
{
    static constexpr UINT kNames[] = {IDS_WEEKDAY_SHORT_SUNDAY, IDS_WEEKDAY_SHORT_MONDAY, IDS_WEEKDAY_SHORT_TUESDAY,
        IDS_WEEKDAY_SHORT_WEDNESDAY, IDS_WEEKDAY_SHORT_THURSDAY, IDS_WEEKDAY_SHORT_FRIDAY, IDS_WEEKDAY_SHORT_SATURDAY};
    if (weekday < 1 || weekday > 7)
        return {};
    return LoadAppText(kNames[weekday - 1]);
}
