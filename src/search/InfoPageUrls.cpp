/*
 * Builds the query URLs of the information pages from one stored context and the values of each
 * call, by joining text. Most builders start with base and "?" and append "&name=value" pieces;
 * SearchNews extends a URL that is already begun. Single values pass through QueryValue, while
 * ready fragments that bring their own "&" are appended unchanged. The context is set in the
 * constructor and only read afterwards, so the builders can be called in any order.
 */
#include "search/InfoPageUrls.h"

#include <string>
#include <utility>

#include "common/DateInput.h"
#include "net/SessionIdParameter.h"
#include "search/SearchStringIds.h"
#include "common/TextHelpers.h"
#include "net/UrlEscaping.h"

namespace {

constexpr long long kSecondsPerDay = 24 * 60 * 60;

// The server reads the times as 32-bit numbers.
int Low32(long long time)
{
    // Keeps the low 32 bits, so times from 2147483648 on come out negative, as "%d" then prints
    // them.
    return static_cast<int>(static_cast<std::uint32_t>(time));
}

// The date is a copy, so mktime's normalising never reaches the caller's value.
long long LocalMidnight(std::tm date)
{
    date.tm_hour = 0;
    date.tm_min = 0;
    date.tm_sec = 0;
    // With -1 mktime decides itself whether summer time applies on that date; a flag carried over
    // from today could shift the result by an hour.
    date.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&date));
}

// A parameter text copied into one value of another page's query.
CString AsNestedValue(CString params)
{
    // "&IFF=12" becomes "%26IFF=12", so the page reads it as part of one value and not as a
    // parameter of its own. Other characters stay as they are.
    params.Replace(L"&", L"%26");
    return params;
}

CString UpperAscii(const CString& text)
{
    // Changes a to z only and so does not depend on the locale: "gb" gives "GB".
    std::wstring upper = text.Std();
    for (wchar_t& c : upper) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return CString(upper.c_str());
}

std::optional<long long> ReadDate(const CString& typed, const std::tm& today)
{
    // The field shows "dd.mm.yyyy" once completed; the reader takes the digits.
    CString text = typed;
    // "03.07.2025" reaches the reader as "03072025".
    text.Remove(L'.');
    std::tm date{};
    if (ParseDateInput(date, text, false, today) != DATE_INPUT_VALID)
        return std::nullopt;
    return LocalMidnight(date);
}

}  // namespace

CInfoPageUrls::CInfoPageUrls(SInfoPageContext context)
    : m_context(std::move(context))
{ }

CString CInfoPageUrls::QueryValue(const CString& value)
{
    // Percent encoding works on bytes, so the text becomes UTF-8 first: "ü" enters as the two
    // bytes C3 BC. The encoded text is ASCII and can be widened character by character.
    std::string utf8;
    WStringToUtf8(value.Std(), utf8);
    std::string encoded;
    UrlEncode(utf8, encoded);
    return CString(std::wstring(encoded.begin(), encoded.end()).c_str());
}

UINT CInfoPageUrls::HotelPopupTitleId(const CString& travelCode)
{
    if (travelCode == L"654" || travelCode == L"651" || travelCode == L"653")
        return IDS_HOTELMENU_HOTEL_INFO;
    if (travelCode == L"652")
        return IDS_OFFER_MENU_AIRPORT_INFO;
    return IDS_HOTELMENU_OBJECT_INFO;
}

CString CInfoPageUrls::LogText(const CString& url)
{
    CString text = url;
    text.Replace(L"&", L"\n&");
    return text;
}

CString CInfoPageUrls::SeasonParams() const
{
    // Stays empty when the season is neither 0 nor 1 and the timestamp is not positive.
    CString params;
    if (m_context.season == 0)
        params = L"&season=s";
    else if (m_context.season == 1)
        params = L"&season=w";
    if (m_context.timestamp > 0)
        params.AppendFormat(L"&tstime=%d", Low32(m_context.timestamp));
    return params;
}

CString CInfoPageUrls::PopupLanguage() const
{
    // The popups take "en" where the context says "gb"; Map and HotelSearch send the context's
    // code itself.
    return m_context.language == L"gb" ? CString(L"en") : m_context.language;
}

CString CInfoPageUrls::HotelInfo(
    const CString& base, const CString& productCode, const CString& rowParams, const CString& giataParams) const
{
    CString url = base + L"?view=hotel_info&VERSION=" + m_context.version;
    url.AppendFormat(L"&KID=%u", static_cast<unsigned>(m_context.kid));
    AppendSessionId(url, m_context.sessionId);
    url += m_context.agentParam + L"&LCode=" + QueryValue(productCode);
    url += SeasonParams() + rowParams;
    if (!giataParams.IsEmpty())
        url += L"&ParamsGIC=" + AsNestedValue(giataParams);
    // The row parameters go in twice, above as parameters of the URL and here folded into one
    // value.
    if (!rowParams.IsEmpty())
        url += L"&ParamsVEQ=" + AsNestedValue(rowParams);
    return url;
}

void CInfoPageUrls::AppendPopupTail(CString& url) const
{
    url += L"&country=" + m_context.country;
    // The extra text may bring its own time or port, so both are looked up first. This has to run
    // after everything else is appended; a time already there drops the season letter as well.
    if (url.Find(L"&tstime=") < 0)
        url += SeasonParams();
    url += L"&VERSION=" + m_context.version;
    if (url.Find(L"&port=") < 0)
        url += L"&port=" + m_context.travelCode;
    if (m_context.debug)
        url += L"&VRModus=DEBUG";
}

CString CInfoPageUrls::HotelPopup(const CString& base, const CString& extra, const SHotelRowIds* row) const
{
    CString url = WithSessionId(base + L"?KID=" + m_context.kidText + m_context.userIdParam, m_context.sessionId) +
        L"&lang=" + PopupLanguage() + extra;
    if (row != nullptr) {
        // "655" names the row by its object code instead of the IFF.
        if (m_context.travelCode == L"655")
            url += L"&engine=fewo&CRS_CODE=" + QueryValue(row->crsCode);
        else
            url += L"&IFF=" + QueryValue(row->iff);
        url += L"&Laender_Ref_ID=" + QueryValue(row->countryRef);
    }
    AppendPopupTail(url);
    return url;
}

CString CInfoPageUrls::RegionPopup(const CString& base, const CString& regionParams) const
{
    CString url = base + L"?KID=" + m_context.kidText + regionParams + m_context.userIdParam + L"&country=" +
        m_context.country + L"&lang=" + PopupLanguage();
    AppendSessionId(url, m_context.sessionId);
    url += SeasonParams() + L"&VERSION=" + m_context.version + L"&port=" + m_context.travelCode;
    if (m_context.debug)
        url += L"&VRModus=DEBUG";
    return url;
}

CString CInfoPageUrls::Map(const CString& base, const SMapTarget& target) const
{
    CString url = base + L"?";
    if (m_context.travelCode != L"655") {
        // The temporaries of QueryValue live to the end of the statement, so their pointers hold
        // while AppendFormat reads them.
        url.AppendFormat(L"KID=%u&IFF_HOTEL=%s&Laender_Ref_ID=%s", static_cast<unsigned>(m_context.kid),
            QueryValue(target.hotelKey).GetString(), QueryValue(target.countryRef).GetString());
        AppendSessionId(url, m_context.sessionId);
        // The closing "&" lets the shared ending "country=" follow here as well as directly after
        // the "?" of "655".
        url.AppendFormat(L"&IFF_Orts_Liste=%s&IFF_Ort=%d&map=%d&", QueryValue(target.placeList).GetString(),
            target.placeIff, m_context.mapType);
    }
    return url + L"country=" + m_context.country + L"&lang=" + m_context.language;
}

CString CInfoPageUrls::News(const CString& base) const
{
    CString url = base + L"?view=news&VERSION=" + m_context.version;
    url.AppendFormat(L"&KID=%u", static_cast<unsigned>(m_context.kid));
    return WithSessionId(url + m_context.agentParam + m_context.agencyIdParams, m_context.sessionId);
}

CString CInfoPageUrls::HotelSearch(const CString& base) const
{
    CString url = WithSessionId(base + L"?VERSION=" + m_context.version, m_context.sessionId);
    url.AppendFormat(L"&KID=%u", static_cast<unsigned>(m_context.kid));
    url += L"&VA_Select=&suchb=&LANG=" + UpperAscii(m_context.language) + L"&COUNTRY=" + UpperAscii(m_context.country) +
        m_context.userIdParam;
    if (m_context.travelCode == L"655")
        url += L"&checkFewo=1";
    return url + L"&VRTyp=VR";
}

std::optional<CString> CInfoPageUrls::SearchNews(
    const CString& newsUrl, const SSearchNewsFields& fields, const std::tm& today) const
{
    CString url = newsUrl + fields.params;

    // Today's midnight is the base for a return given in days when no departure is typed.
    long long departure = LocalMidnight(today);
    bool departureGiven = false;
    if (!fields.departureDate.IsEmpty()) {
        const std::optional<long long> date = ReadDate(fields.departureDate, today);
        if (!date)
            return std::nullopt;
        departure = *date;
        departureGiven = true;
        url.AppendFormat(L"&termin=%d;100", Low32(departure));
    }

    const CString& returnText = fields.returnDate;
    // One or two characters are a number of days, anything longer a date. "14" adds 14 * 86400 =
    // 1209600 seconds to the departure.
    const bool returnIsDays = !returnText.IsEmpty() && returnText.GetLength() <= 2;
    std::optional<long long> returnTime;
    if (returnText.IsEmpty()) {
        // The ";1" extends the value written last, so it must follow "&termin=" at once. It marks
        // a date that stands alone; the return date below gets it when the URL has no "&termin=".
        if (departureGiven)
            url += L";1";
    } else if (returnIsDays) {
        returnTime = departure + std::wcstol(returnText.GetString(), nullptr, 10) * kSecondsPerDay;
    } else {
        returnTime = ReadDate(returnText, today);
        if (!returnTime)
            return std::nullopt;
    }
    if (returnTime) {
        url.AppendFormat(L"&ruecktermin=%d;100", Low32(*returnTime));
        if (url.Find(L"&termin=") < 0)
            url += L";1";
    }

    // An explicit duration wins over the days typed in the return field.
    if (fields.duration > 0)
        url.AppendFormat(L"&dauer=6;100;%d", fields.duration);
    else if (returnIsDays)
        url += L"&dauer=6;100;" + returnText;
    url += L"&port=" + m_context.travelCode;

    CString airports = fields.departureAirports;
    // Trimmed before the replacement, else outer blanks would turn into commas.
    airports.Trim();
    for (const wchar_t* separator : {L";", L"+", L" ", L"|"})
        airports.Replace(separator, L",");
    if (!airports.IsEmpty()) {
        // A leading digit or a hyphen anywhere means a postal code: "80331" becomes "D-80331",
        // while "A-1010" keeps its own prefix.
        const bool postalCode = (airports[0] >= L'0' && airports[0] <= L'9') || airports.Find(L'-') >= 0;
        if (postalCode) {
            if (airports.Find(L'-') < 0)
                airports = L"D-" + airports;
            url += L"&plz=" + QueryValue(airports) + L";10";
        } else {
            url += L"&abflughafen=" + QueryValue(airports) + L";100";
        }
    }
    return WithSessionId(url, m_context.sessionId);
}
