#pragma once

// The rules of the search bars' two date fields, without windows: what typing into a field
// does (weekday, date error, moving on to the next field), what a click on a field's spin
// button writes, and the date values the school-holiday calendar page is opened with.
// "Today" is handed in, so the rules run against a fixed clock in tests.

#include <ctime>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SDateTyping
{
    enum class EAction
    {
        ClearWeekday,  // no date to name (yet): the weekday static is emptied
        ShowWeekday,   // `weekday` goes into the static
        DateError      // string 4126; the focus goes back to the field with its text selected
    };
    EAction action = EAction::ClearWeekday;
    int weekday = 0;          // 1 Sunday ... 7 Saturday with ShowWeekday
    bool moveToNext = false;  // a complete six-digit date: the next field takes the focus
    // More than six characters: the field keeps `keep`, `overflow` goes into the next field,
    // which takes the focus with the caret after it.
    bool overflows = false;
    CString keep;
    CString overflow;
};

struct SDateSpin
{
    CString stored;             // the field's text before the step, for the profile
    bool beep = false;          // the step would leave the allowed range: the field stays
    bool changed = false;       // `text` goes into the field
    CString text;               // the stepped date
    bool otherChanged = false;  // return spin only: the departure field gets `otherText`
    CString otherText;
    UINT messageId = 0;  // a date that cannot be: the message to show (the field stays)
};

class CBarDateRules
{
public:
    // The text of a date field as the rules read it: without "." and trimmed.
    static CString DigitsOf(const CString& fieldText);

    // Typing into the departure field (`departure`) or the return field. The return field may
    // hold a number of days, so two characters are never an error there.
    static SDateTyping OnDateTyped(const CString& fieldText, bool departure, const std::tm& today);

    // A click on a spin button; `delta` is the control's step (-1 up, +1 down): the date moves
    // by -delta days. A departure may be today but not before it.
    static SDateSpin OnDepartureSpin(const CString& departureText, int delta, const std::tm& today);
    static SDateSpin OnReturnSpin(
        const CString& returnText, const CString& departureText, int delta, const std::tm& today);

    // The value of a date for the calendar page: "~0" for an empty field, "~<seconds>000" for a
    // date (local midnight), "~" + the text percent-encoded for anything else. `messageId` gets
    // the date error for an impossible date.
    static CString CalendarValue(const CString& fieldText, const std::tm& today, UINT* messageId = nullptr);

    // The calendar page's address: `baseUrl` + "?<kind>~<state>~<country><departure><return>~<code>~<language>".
    static CString CalendarUrl(const CString& baseUrl, int kind, const CString& federalState, const CString& country,
        const CString& departureValue, const CString& returnValue, const CString& codeText,
        const CString& languageCode);

    // The short weekday name of 1 (Sunday) ... 7 (Saturday); empty for anything else.
    static CString WeekdayShortName(int weekday);
};
