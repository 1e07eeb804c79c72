#pragma once

// A search bar's date fields: the typing and spin rules of departure and return (with the
// weekday beside each), the clock they go by, and the holiday calendar popup that both bars
// share, opened under a weekday and aimed at the bar that opened it last.

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/gdicmn.h>

#include <ctime>
#include <functional>

#include "platform/CString.h"

class COfferDlgBarBase;
class CMyFrame;
class ISearchContext;

class CBarDates
{
public:
    CBarDates(COfferDlgBarBase& bar, ISearchContext& context);
    ~CBarDates();
    CBarDates(const CBarDates&) = delete;
    CBarDates& operator=(const CBarDates&) = delete;

    // The clock of the date rules (tests fix it); 0: the system clock.
    void SetClock(std::time_t now) { m_clock = now; }
    std::time_t Now() const;
    std::tm Today() const;
    // The beep of a refused spin step (tests replace it).
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    // A change of a date field: the weekday beside it, the move on to `nextId`, an error box.
    void OnDateTyped(int fieldId, int weekdayId, int nextId, bool departure);
    // `delta` as the spin control gives it: -1 up (one day later), +1 down.
    void SpinDeparture(int delta);
    void SpinReturn(int delta);

    // The calendar of `kind` (1 departure, 2 return) under the weekday static `weekdayId`.
    void ShowCalendarUnder(int kind, int weekdayId);
    // `anchor` the screen rectangle the popup opens below.
    void ShowHolidayCalendar(int kind, const CString& departureText, const wxRect& anchor);
    // The address the calendar was last opened with.
    const CString& CalendarUrl() const { return m_calendarUrl; }

    // The picture of the calendar buttons: a sheet with a red binding and a grid of days.
    // The picture of the calendar buttons, 16 pixels and drawn anew at 32 for a device scale of 2.
    static wxBitmapBundle CalendarPicture();
    // The popup shared by the bars; null while there is none.
    static CMyFrame* SharedPopup();
    static void HideSharedPopup();

private:
    void ShowDateError(int fieldId);

    COfferDlgBarBase& m_bar;
    ISearchContext& m_context;
    std::time_t m_clock = 0;
    std::function<void()> m_beep;
    CString m_calendarUrl;
};
