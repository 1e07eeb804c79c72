/*
 * Turns the typed start day into a checked date and builds the booking document around it.
 * ReadStartDate brings the text to eight digits, tests it with IsRealDate and fills the tm that
 * BookingXml later receives. BookingXml writes both rental days through ShortDate, which leaves
 * the calendar arithmetic to CCarRentalRequest::AddDays.
 */
#include "export/CarRentalBooking.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "export/CarRentalRequest.h"
#include "net/XmlSequence.h"

namespace {

// An empty text passes, so the length has to be checked before this.
bool AllDigits(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (!std::iswdigit(static_cast<wint_t>(text[i])))
            return false;
    }
    return true;
}

int Number(const CString& digits)
{
    return static_cast<int>(std::wcstol(digits.GetString(), nullptr, 10));
}

bool IsRealDate(int day, int month, int year)
{
    // The month is tested before it serves as an index into kDays.
    if (month < 1 || month > 12 || day < 1 || year < 1900)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

CCarRentalBooking::EStartDate CCarRentalBooking::ReadStartDate(
    const CString& field, const std::tm& today, std::tm& date)
{
    CString text = field;
    text.Trim();
    if (text.IsEmpty())
        return EStartDate::Empty;
    text.Remove(L'.');
    // In 2025, "01.05." becomes "0105", then "010525" and below "01052025". Day and month need
    // their leading zeros: "1.5." ends as "1525" and is Invalid.
    if (text.GetLength() < 6) {
        CString year;
        year.Format(L"%02d", (today.tm_year + 1900) % 100);
        text += year;
    }
    if (text.GetLength() == 6)
        text.Insert(4, L"20");
    if (text.GetLength() != 8 || !AllDigits(text))
        return EStartDate::Invalid;
    const int day = Number(text.Left(2));
    const int month = Number(text.Mid(2, 2));
    int year = Number(text.Right(4));
    if (!IsRealDate(day, month, year))
        return EStartDate::Invalid;
    // Only months are compared, so a day already past in the current month stays in this year. The
    // move also applies to a typed current year: "10.01.25" entered in March 2025 gives 2026.
    if (year == today.tm_year + 1900 && month - 1 < today.tm_mon) {
        ++year;
        if (!IsRealDate(day, month, year))  // 29 February
            return EStartDate::Invalid;
    }
    date = std::tm{};
    date.tm_mday = day;
    date.tm_mon = month - 1;
    date.tm_year = year - 1900;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return EStartDate::Valid;
}

CString CCarRentalBooking::ShortDate(const std::tm& date, int days)
{
    const std::tm day = CCarRentalRequest::AddDays(date, days);
    CString text;
    text.Format(L"%02d%02d%02d", day.tm_mday, day.tm_mon + 1, (day.tm_year + 1900) % 100);
    return text;
}

// The step is subtracted: 7 days with step -1 give 8, and 3 days with step 1 stay 3.
int CCarRentalBooking::StepDays(int days, int step)
{
    return std::clamp(days - step, 3, 365);
}

CString CCarRentalBooking::BookingXml(
    const CString& persons, const CString& station, const CString& carCode, const std::tm& start, int days)
{
    // The code is cut before it is escaped, so the limit counts real characters and cannot split
    // an entity.
    CString code = carCode.Left(15);
    code.MakeUpper();
    if (code.IsEmpty())
        code = L"XX";
    const auto x = [](const CString& text) { return CXmlSequence::EscapeXml(text); };
    return L"<?xml version='1.0' encoding='ISO-8859-1'?><MERLIN><TourOperator>HOLI</TourOperator><Action>BA</Action>"
           L"<NumberOfPersons>" +
        x(persons) + L"</NumberOfPersons><ServicesBlock mode='set'><Data><Row><Request>MW</Request><Service>" +
        x(station) + x(code) + L"</Service><Accomodation>1000</Accomodation><DateOfDeparture>" + ShortDate(start) +
        L"</DateOfDeparture><DateOfReturn>" + ShortDate(start, days) +
        L"</DateOfReturn></Row><Row><Request>T</Request><Service>APT "
        L"XX000</Service></Row></Data></ServicesBlock></MERLIN>";
}
