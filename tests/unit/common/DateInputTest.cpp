#include "common/DateInput.h"
#include "common/StringIds.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

std::tm Day(int year, int month, int day)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return date;
}

// A record whose every field shows whether ParseDateInput wrote it.
std::tm Untouched()
{
    std::tm date{};
    date.tm_mday = date.tm_mon = date.tm_year = date.tm_wday = 99;
    date.tm_hour = date.tm_min = date.tm_sec = date.tm_yday = 99;
    return date;
}

struct Case
{
    std::tm today;
    std::wstring input;
    int result;
    std::wstring text;
    int year = 0;  // of the record, for result 1
    int month = 0;
    int day = 0;
    int weekday = 0;  // 1 Sunday .. 7 Saturday
};

void Check(const std::vector<Case>& cases)
{
    for (const Case& test : cases) {
        std::tm date = Untouched();
        CString text(test.input);
        EXPECT_EQ(ParseDateInput(date, text, false, test.today), test.result) << test.input;
        EXPECT_EQ(text.Std(), test.text) << test.input;
        if (test.result == DATE_INPUT_VALID) {
            EXPECT_EQ(date.tm_year + 1900, test.year) << test.input;
            EXPECT_EQ(date.tm_mon + 1, test.month) << test.input;
            EXPECT_EQ(date.tm_mday, test.day) << test.input;
            EXPECT_EQ(date.tm_wday, test.weekday) << test.input;
            EXPECT_EQ(date.tm_hour, 99) << "only four fields are written";
        } else {
            EXPECT_EQ(date.tm_year, 99) << test.input << ": the record stays as it was";
            EXPECT_EQ(date.tm_mday, 99) << test.input;
        }
    }
}

const std::tm kMidDecember = Day(2026, 12, 14);

TEST(DateInput, CompletesRelativeToToday)
{
    Check({
        {kMidDecember, L"2412", 1, L"24.12.2026", 2026, 12, 24, 5},
        {kMidDecember, L"0112", 1, L"01.12.2026", 2026, 12, 1, 3},  // earlier this month: stays
        {kMidDecember, L"0501", 1, L"05.01.2027", 2027, 1, 5, 3},   // month past: next year, text too
        {kMidDecember, L"050127", 1, L"05.01.2027", 2027, 1, 5, 3},
        {kMidDecember, L"05012028", 1, L"05.01.2028", 2028, 1, 5, 4},
        {kMidDecember, L"010126", 1, L"01.01.2026", 2026, 1, 1, 5},  // a typed year is never moved
        {Day(2026, 1, 10), L"0501", 1, L"05.01.2026", 2026, 1, 5, 2},
    });
}

TEST(DateInput, RejectsWhatIsNoDate)
{
    Check({
        {kMidDecember, L"12", -1, L"12"},
        {kMidDecember, L"", -1, L""},
        {kMidDecember, L"123", -2, L"12.32.026"},
        {kMidDecember, L"1203567", -2, L"12.03.567"},
        {kMidDecember, L"3102", -2, L"31.02.2026"},
        {kMidDecember, L"0013", -2, L"00.13.2026"},
        {kMidDecember, L"ab12", -2, L"ab.12.2026"},
        {kMidDecember, L"24.12.2026", -2, L"24..1.2.2026"},  // only bare digits are completed
        {kMidDecember, L"05010099", -2, L"05.01.0099"},
        {kMidDecember, L"0101200000", -2, L"01.01.200000"},
    });
}

TEST(DateInput, FebruaryTwentyNinth)
{
    Check({
        // Not in 2026 and February is past: next year's, which has none either.
        {kMidDecember, L"2902", -2, L"29.02.2027"},
        {Day(2027, 3, 1), L"2902", 1, L"29.02.2028", 2028, 2, 29, 3},
        {Day(2027, 2, 15), L"2902", -2, L"29.02.2027"},  // February not yet past
        {Day(2028, 1, 10), L"2902", 1, L"29.02.2028", 2028, 2, 29, 3},
        // Typed in a leap year after February: next year's 29 February does not exist.
        {Day(2028, 12, 14), L"2902", -2, L"29.02.2029"},
        // A typed year is kept, even when next year would have the day.
        {Day(2027, 12, 14), L"290229", -2, L"29.02.2029"},
        {Day(2027, 12, 14), L"29022029", -2, L"29.02.2029"},
        {Day(2027, 12, 14), L"290228", 1, L"29.02.2028", 2028, 2, 29, 3},
        // Five characters get today's year appended like four, so they count as no year typed.
        {Day(2027, 12, 14), L"29024", 1, L"29.02.2028", 2028, 2, 29, 3},
    });
}

TEST(DateInput, MessageOnlyWhenAskedForAndInvalid)
{
    struct MessageCase
    {
        std::wstring input;
        bool showError;
        UINT message;
    };
    for (const MessageCase& test : std::vector<MessageCase>{
             {L"3102", true, IDS_DATE_INPUT_FORMAT}, {L"3102", false, 0}, {L"2412", true, 0}, {L"12", true, 0}}) {
        std::tm date{};
        CString text(test.input);
        UINT message = 12345;
        ParseDateInput(date, text, test.showError, kMidDecember, &message);
        EXPECT_EQ(message, test.message) << test.input;
    }
}

TEST(DateInput, WeekdayAgreesWithTheCLibrary)
{
    for (int year : {1900, 1999, 2000, 2024, 2026, 2100}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 28; day += 9) {
                std::tm expected = Day(year, month, day);
                expected.tm_hour = 12;
                const std::time_t time = timegm(&expected);
                ASSERT_NE(time, static_cast<std::time_t>(-1));
                CString text;
                text.Format(L"%02d%02d%04d", day, month, year);
                std::tm date{};
                ASSERT_EQ(ParseDateInput(date, text, false, kMidDecember), 1) << text.Std();
                EXPECT_EQ(date.tm_wday, expected.tm_wday + 1) << text.Std();
            }
        }
    }
}

TEST(DateInput, TodayFromTheLocalClock)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CString expected;
    expected.Format(L"%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    CString text;
    text.Format(L"%02d%02d", local.tm_mday, local.tm_mon + 1);
    std::tm date{};
    // Around midnight the day may change between the two readings of the clock.
    if (ParseDateInput(date, text, false) == 1 && date.tm_mday == local.tm_mday) {
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
