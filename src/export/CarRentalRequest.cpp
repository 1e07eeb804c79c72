/*
 * Builds the partner's request paths and supplies the date arithmetic that the booking code
 * shares. Both path builders begin with the credentials, so a finished path carries the password
 * and has to pass through Redacted before it is logged.
 */
#include "export/CarRentalRequest.h"

#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

CString Encoded(const CString& value)
{
    // Percent-encoding works on bytes, so the value is turned into UTF-8 first and the encoded
    // text is widened again.
    std::string out;
    UrlEncode(WideToUtf8(value.GetString()), out);
    return CString(Utf8ToWide(out));
}

CString Credentials(const SCarRentalQuery& query)
{
    return L"?AGENT_REF=" + Encoded(query.agentRef) + L"&PASSWORD=" + Encoded(query.password);
}

}  // namespace

std::tm CCarRentalRequest::AddDays(const std::tm& date, int days)
{
    std::tm moved{};
    moved.tm_year = date.tm_year;
    moved.tm_mon = date.tm_mon;
    // The day may leave its month here; mktime normalises it, so 28 June plus 7 goes in as 35 June
    // and comes out as 5 July.
    moved.tm_mday = date.tm_mday + days;
    moved.tm_hour = 12;  // noon: no daylight-saving change moves it to another day
    moved.tm_isdst = -1;
    std::mktime(&moved);
    return moved;
}

CString CCarRentalRequest::DottedDate(const std::tm& date, int days)
{
    const std::tm day = AddDays(date, days);
    CString text;
    text.Format(L"%02d.%02d.%04d", day.tm_mday, day.tm_mon + 1, day.tm_year + 1900);
    return text;
}

CString CCarRentalRequest::CarListPath(const SCarRentalQuery& query)
{
    // The station is cut before encoding, so the limit counts typed characters and no percent
    // sequence is split.
    return CString(kScript) + Credentials(query) +
        L"&ACTION=car_list_info&DISPLAY_LANGUAGE=GR&COUNTRY_OF_ORIGIN=GER&FROM_TIME=10:00&FROM_DATE=" +
        DottedDate(query.from) + L"&TO_DATE=" + DottedDate(query.from, query.days) + L"&PICKUP=" +
        Encoded(query.station.Left(kMaxStation));
}

CString CCarRentalRequest::ConditionsPath(const SCarRentalQuery& query)
{
    return CString(kScript) + Credentials(query) +
        L"&ACTION=regional_conditions&DISPLAY_LANGUAGE=GR&COUNTRY_OF_ORIGIN=GER&PICKUP=" +
        Encoded(query.station.Left(kMaxStation));
}

CString CCarRentalRequest::Redacted(const CString& path)
{
    const int start = path.Find(L"PASSWORD=");
    if (start < 0)
        return path;
    const int valueStart = start + 9;
    // The value ends at the next "&", which holds only because Encoded escapes that character
    // inside a password.
    const int end = path.Find(L'&', valueStart);
    return path.Left(valueStart) + L"***" + (end < 0 ? CString() : path.Mid(end));
}

SCarRentalAccount CCarRentalRequest::AccountOf(const std::vector<SCarRentalAccount>& accounts, DWORD customer)
{
    for (const SCarRentalAccount& account : accounts) {
        // The first matching row wins if a customer is listed twice.
        if (account.customer == customer)
            return account;
    }
    return SCarRentalAccount{customer, CString(), CString()};
}
