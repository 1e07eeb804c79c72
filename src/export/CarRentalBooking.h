#pragma once

// The car-rental dialog's first rental day and its booking: the agent types the day as
// "DDMM", "DDMMYY" or "DD.MM.YY(YY)"; a booking becomes a booking-mask document (tour operator
// "HOLI", action "BA", service "MW": the station followed by the car group) that the own
// booking mask takes over. The fields stand inside one "MERLIN" element, as in the mask's own
// documents: the mask reads only well-formed XML, and a row of bare fields has no root. Values
// are XML-escaped: the station is typed by the agent.

#include <ctime>

#include "platform/CString.h"

class CCarRentalBooking
{
public:
    enum class EStartDate
    {
        Empty,
        Invalid,
        Valid
    };

    // Reads the start-date field relative to `today` (tm_year, tm_mon). Without a year the
    // current one is taken; a month of the current year that has already passed means next year.
    static EStartDate ReadStartDate(const CString& field, const std::tm& today, std::tm& date);
    // "DDMMYY" of the day `days` calendar days after `date`.
    static CString ShortDate(const std::tm& date, int days = 0);
    // The days field held within 3 to 365 after a step of the up-down control.
    static int StepDays(int days, int step);

    // The booking document for the mask: persons, the station, the car group ("XX" when empty;
    // upper case, at most 15 characters), the first and the last rental day.
    static CString BookingXml(
        const CString& persons, const CString& station, const CString& carCode, const std::tm& start, int days);
};
