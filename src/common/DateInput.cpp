#include "common/DateInput.h"
#include "common/StringIds.h"

#include <optional>

namespace {

struct CalendarDate
{
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;
};

// The years a date of the program's date type can carry.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool Exists(const CalendarDate& date)
{
    return date.year >= kFirstYear && date.year <= kLastYear && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
        date.day <= DaysInMonth(date.year, date.month);
}

// 1 for Sunday to 7 for Saturday (Sakamoto's method on the Gregorian calendar).
int WeekdaySundayFirst(const CalendarDate& date)
{
    static constexpr int kMonthOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int year = date.month < 3 ? date.year - 1 : date.year;
    return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[date.month - 1] + date.day) % 7 + 1;
}

bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

int DigitsAt(const CString& text, int first, int count)
{
    int value = 0;
    for (int i = first; i < first + count; ++i) {
        value = value * 10 + (text.GetAt(i) - L'0');
    }
    return value;
}

// Reads a German date in the displayed form dd.mm.yyyy; anything else is no date.
std::optional<CalendarDate> ReadGermanDate(const CString& text)
{
    static constexpr wchar_t kPattern[] = L"00.00.0000";
    if (text.GetLength() != 10) {
        return std::nullopt;
    }
    for (int i = 0; i < 10; ++i) {
        const bool wantsDigit = kPattern[i] == L'0';
        if (wantsDigit ? !IsDigit(text.GetAt(i)) : text.GetAt(i) != kPattern[i]) {
            return std::nullopt;
        }
    }
    const CalendarDate date{DigitsAt(text, 6, 4), DigitsAt(text, 3, 2), DigitsAt(text, 0, 2)};
    return Exists(date) ? std::optional<CalendarDate>(date) : std::nullopt;
}

CString DottedDate(const CalendarDate& date)
{
    CString text;
    text.Format(L"%02d.%02d.%04d", date.day, date.month, date.year);
    return text;
}

// Characters 1-2, ".", 3-4, ".", the rest: the dotted form for 8 digits.
CString Dotted(const CString& digits)
{
    return digits.Left(2) + L"." + digits.Mid(2, 2) + L"." + digits.Mid(4);
}

bool NamesFebruary29(const CString& dotted)
{
    return dotted.Left(2) == CString(L"29") && dotted.Mid(3, 2) == CString(L"02");
}

std::optional<CalendarDate> ReadCompleted(CString& text, int typedLength, const CalendarDate& today)
{
    const bool yearTyped = typedLength >= 6;
    CString digits = text;
    if (typedLength < 6) {
        digits.AppendFormat(L"%d", today.year);
    } else if (typedLength == 6) {
        digits.Insert(4, L"20");
    }
    text = Dotted(digits);
    std::optional<CalendarDate> date = ReadGermanDate(text);

    // A 29 February that this year lacks means next year's, once February is past; a year the
    // agent typed is never replaced.
    if (!date && !yearTyped && NamesFebruary29(text) && today.month >= 3) {
        text = DottedDate({today.year + 1, 2, 29});
        date = ReadGermanDate(text);
    }

    // Day and month alone name the next such day: a month already past moves to next year, and
    // the text moves with it. 29 February may not exist there.
    if (date && typedLength == 4 && date->year == today.year && date->month < today.month) {
        date->year += 1;
        text = DottedDate(*date);
        if (!Exists(*date)) {
            date.reset();
        }
    }
    return date;
}

}  // namespace

int ParseDateInput(std::tm& date, CString& text, bool showError, const std::tm& today, UINT* messageId)
{
    if (messageId != nullptr) {
        *messageId = 0;
    }
    const int typedLength = text.GetLength();
    if (typedLength < 3) {
        return DATE_INPUT_TOO_SHORT;
    }
    const CalendarDate todayDate{today.tm_year + 1900, today.tm_mon + 1, today.tm_mday};
    const std::optional<CalendarDate> parsed = ReadCompleted(text, typedLength, todayDate);
    if (!parsed) {
        if (showError && messageId != nullptr) {
            *messageId = IDS_DATE_INPUT_FORMAT;
        }
        return DATE_INPUT_INVALID;
    }
    date.tm_mday = parsed->day;
    date.tm_mon = parsed->month - 1;
    date.tm_year = parsed->year - 1900;
    date.tm_wday = WeekdaySundayFirst(*parsed);
    return DATE_INPUT_VALID;
}

int ParseDateInput(std::tm& date, CString& text, bool showError, UINT* messageId)
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    return ParseDateInput(date, text, showError, today, messageId);
}
