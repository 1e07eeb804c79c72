/*
 * CBarDateRules is tested as plain functions: text from a date field and a fixed today go in, and
 * a description of what the field should do comes out. Typing yields a weekday or an error, the
 * spin buttons yield a new date text, and the calendar functions build values and an address for a
 * web page. Since today is always passed in, the year chosen for a short date and the lower limit
 * for departures do not depend on when the tests run.
 */
#include "search/BarDateRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Thursday, 17 December 2026.
std::tm Today()
{
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. The weekday
    // field stays zero and does not say Thursday.
    std::tm today{};
    today.tm_year = 126;
    today.tm_mon = 11;
    today.tm_mday = 17;
    return today;
}

using EAction = SDateTyping::EAction;

TEST(BarDateRules, TypingADate)
{
    struct Case
    {
        const wchar_t* text;
        bool departure;
        EAction action;
        int weekday;
        bool moveToNext;
    };
    // Weekdays count from 1 for Sunday to 7 for Saturday, and 0 means none. Without a year the
    // next such day is taken: 3112 is still to come and stays in 2026, while 3006 has passed and
    // moves to 2027. Two digits are checked as a day only for the departure, and the focus moves
    // on only once all six digits form a date.
    const Case cases[] = {
        {L"32", true, EAction::DateError, 0, false},  // no day 32
        {L"31", true, EAction::ClearWeekday, 0, false},
        {L"32", false, EAction::ClearWeekday, 0, false},  // the return field may hold days
        {L"3205", true, EAction::DateError, 0, false},
        {L"0113", false, EAction::DateError, 0, false},   // no month 13
        {L"3112", true, EAction::ShowWeekday, 5, false},  // Thursday 31.12.2026
        {L"31.12", true, EAction::ShowWeekday, 5, false},
        {L"3006", true, EAction::ShowWeekday, 4, false},   // June is past: Wednesday 30.06.2027
        {L"3102", true, EAction::DateError, 0, false},     // no such day, month below 13
        {L"010827", true, EAction::ShowWeekday, 1, true},  // Sunday 01.08.2027
        {L"01.08.27", false, EAction::ShowWeekday, 1, true},
        {L"31", false, EAction::ClearWeekday, 0, false},
        {L"01082", true, EAction::ClearWeekday, 0, false},
        {L"", true, EAction::ClearWeekday, 0, false},
    };
    for (const Case& c : cases) {
        // Dots do not count as digits, so 01.08.27 gives the same result as 010827.
        const SDateTyping typing = CBarDateRules::OnDateTyped(c.text, c.departure, Today());
        EXPECT_EQ(typing.action, c.action) << std::wstring(c.text) << " " << c.departure;
        EXPECT_EQ(typing.weekday, c.weekday) << c.departure;
        EXPECT_EQ(typing.moveToNext, c.moveToNext);
        // No case has more than six digits, so nothing may be pushed into the next field.
        EXPECT_FALSE(typing.overflows);
    }
}

TEST(BarDateRules, EightDigitsLeaveSixAndMoveTheRest)
{
    const SDateTyping typing = CBarDateRules::OnDateTyped(L"01082715", true, Today());
    EXPECT_TRUE(typing.overflows);
    EXPECT_EQ(typing.keep, CString(L"010827"));
    EXPECT_EQ(typing.overflow, CString(L"15"));
    // The six digits kept are a valid date, a Sunday, yet an overflowing text does not show its
    // weekday.
    EXPECT_EQ(typing.action, EAction::ClearWeekday);
}

TEST(BarDateRules, DepartureSpin)
{
    struct Case
    {
        const wchar_t* text;
        int delta;
        bool beep, changed;
        const wchar_t* result;
    };
    // A positive step goes back a day and a negative one forward. The limit is today and applies
    // only to steps backwards: 010126 may go on to 020126 although that is still past, but 010126
    // back to 311225 is refused with a beep. The result has as many digits as the text had,
    // without its dots.
    const Case cases[] = {
        {L"", 1, false, true, L"201226"},         // empty: today + 3 days, whatever the step
        {L"171226", 1, true, false, L""},         // today back to yesterday: refused
        {L"171226", -1, false, true, L"181226"},  // up: one day later
        {L"181226", 1, false, true, L"171226"},   // back to today is allowed
        {L"1812", 1, false, true, L"1712"},       // the typed length is kept
        {L"18.12.2026", 1, false, true, L"17122026"}, {L"010127", 1, false, true, L"311226"},  // across the year
        {L"010126", -1, false, true, L"020126"},  // a past date may move towards today
        {L"010126", 1, true, false, L""},         // but not further back
        {L"3102", 1, false, false, L""},          // no date: nothing
    };
    for (const Case& c : cases) {
        const SDateSpin spin = CBarDateRules::OnDepartureSpin(c.text, c.delta, Today());
        EXPECT_EQ(spin.beep, c.beep) << std::wstring(c.text);
        EXPECT_EQ(spin.changed, c.changed);
        EXPECT_EQ(spin.text, CString(c.result));
        // The typed digits are reported in each case, refused steps and texts that are no date
        // included.
        EXPECT_EQ(spin.stored, CBarDateRules::DigitsOf(c.text));
    }
    // A text that is no date is answered with a message, where a step before today only beeps.
    EXPECT_EQ(CBarDateRules::OnDepartureSpin(L"3102", 1, Today()).messageId, IDS_DATE_INPUT_FORMAT);
}

TEST(BarDateRules, ReturnSpin)
{
    // Both empty: departure today + 3, return today + 13.
    SDateSpin spin = CBarDateRules::OnReturnSpin(L"", L"", 1, Today());
    EXPECT_TRUE(spin.otherChanged);
    // The other field is the departure: 17 + 3 is the 20th, and the return follows ten days later
    // on the 30th.
    EXPECT_EQ(spin.otherText, CString(L"201226"));
    EXPECT_EQ(spin.text, CString(L"301226"));

    // Only a departure: ten days after it.
    spin = CBarDateRules::OnReturnSpin(L"", L"25.12.26", 1, Today());
    EXPECT_FALSE(spin.otherChanged);
    // 25 December plus ten days crosses into 2027. The result is written without dots although the
    // departure had them.
    EXPECT_EQ(spin.text, CString(L"040127"));
    spin = CBarDateRules::OnReturnSpin(L"", L"99", 1, Today());
    EXPECT_FALSE(spin.changed) << "a departure that is no date gives nothing";

    // A return date steps with no lower limit and keeps its length.
    spin = CBarDateRules::OnReturnSpin(L"01012026", L"", 1, Today());
    // One day back from 1 January 2026 lies well before today, which the departure field would
    // refuse.
    EXPECT_EQ(spin.text, CString(L"31122025"));
    EXPECT_FALSE(spin.beep);
    spin = CBarDateRules::OnReturnSpin(L" 14 ", L"", 1, Today());
    EXPECT_FALSE(spin.changed) << "a number of days is no date";
    // The spaces around the number are dropped.
    EXPECT_EQ(spin.stored, CString(L"14"));
}

TEST(BarDateRules, CalendarValuesAndAddress)
{
    EXPECT_EQ(CBarDateRules::CalendarValue(L"", Today()), CString(L"~0"));
    std::tm midnight{};
    midnight.tm_year = 127;
    midnight.tm_mon = 7;
    midnight.tm_mday = 1;
    // Lets mktime find out whether summer time applies; a fixed 0 could put an August midnight an
    // hour off.
    midnight.tm_isdst = -1;
    CString expected;
    // The calendar takes local midnight in milliseconds: mktime gives seconds, and the three zeros
    // make up the rest.
    expected.Format(L"~%lld000", static_cast<long long>(std::mktime(&midnight)));
    EXPECT_EQ(CBarDateRules::CalendarValue(L"010827", Today()), expected);
    EXPECT_EQ(CBarDateRules::CalendarValue(L"01.08.2027", Today()), expected);
    EXPECT_EQ(CBarDateRules::CalendarValue(L"14", Today()), CString(L"~14"));
    // Space, "&" and "=" are percent-encoded, so typed text cannot add parameters to the address.
    EXPECT_EQ(CBarDateRules::CalendarValue(L"1 4&x=1", Today()), CString(L"~1%204%26x%3D1")) << "no foreign query";
    UINT message = 0;
    // The invalid date is still passed on as typed; only the message id tells the caller about it.
    EXPECT_EQ(CBarDateRules::CalendarValue(L"3102", Today(), &message), CString(L"~3102"));
    EXPECT_EQ(message, IDS_DATE_INPUT_FORMAT);

    // The two date values bring their own "~", so the address must not put a second one before
    // them.
    EXPECT_EQ(
        CBarDateRules::CalendarUrl(L"https://kal.example/ferien.html", 2, L"-1", L"DE", L"~0", L"~14", L"654", L"DE"),
        CString(L"https://kal.example/ferien.html?2~-1~DE~0~14~654~DE"));
}

TEST(BarDateRules, WeekdayNamesComeFromTheStringTable)
{
    vel::test::TempHome home;
    // The string folder is a setting of the whole process. It is put back at the end, because the
    // temporary one disappears with home.
    const fs::path previous = GetAppStringFolder();
    const fs::path folder = home.Root() / "strings";
    fs::create_directories(folder);
    // Weekday 1 is read from id 4580 and weekday 7 from 4586, so day n has the id 4579 + n.
    vel::test::WriteFileBytes(folder / "de.txt", "4580\tSo\n4581\tMo\n4586\tSa\n");
    SetAppStringFolder(folder);
    SetAppLanguage(AppLanguage::German);
    EXPECT_EQ(CBarDateRules::WeekdayShortName(1), CString(L"So"));
    EXPECT_EQ(CBarDateRules::WeekdayShortName(2), CString(L"Mo"));
    EXPECT_EQ(CBarDateRules::WeekdayShortName(7), CString(L"Sa"));
    // Only 1 to 7 are weekdays; the numbers just outside give an empty name and not a neighbouring
    // string.
    EXPECT_TRUE(CBarDateRules::WeekdayShortName(0).IsEmpty());
    EXPECT_TRUE(CBarDateRules::WeekdayShortName(8).IsEmpty());
    SetAppStringFolder(previous);
}

}  // namespace
