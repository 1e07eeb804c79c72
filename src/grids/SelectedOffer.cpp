/*
 * Builds the query text that names a chosen offer to the server, alone or together with
 * alternatives. GetBookingParams writes the offer's own keys and, when there are alternatives,
 * appends GetMultiBookingParams, which in turn lets the entries format themselves. Entry 0 of the
 * multi booking stands for the chosen offer and the alternatives start at 1, a rule that the
 * counting and the parameter indexes share. Texts pass through QueryValue on their way into the
 * query; numbers are formatted directly.
 */
#include "grids/SelectedOffer.h"

#include <ctime>

#include "net/UrlEscaping.h"

namespace {

constexpr std::int64_t kDay = 86400;

}  // namespace

CString QueryValue(const CString& value)
{
    // The escaping changes its argument in place, so it works on a copy.
    CString escaped = value;
    UrlEscapeSpecialChars(escaped);
    return escaped;
}

CString LocalDateText(std::int64_t seconds, const wchar_t* format)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r returns null when the time cannot be expressed as a calendar date, for example
    // when the year is out of range.
    if (localtime_r(&time, &local) == nullptr)
        return {};
    wchar_t text[64];
    // wcsftime returns 0 when the result does not fit the buffer; building the string from the
    // length then gives an empty text and never reads the unspecified buffer.
    const std::size_t length = std::wcsftime(text, sizeof text / sizeof text[0], format, &local);
    return CString(std::wstring(text, length));
}

CMultiBookingEntry::CMultiBookingEntry(
    CString bookingId, CString tourOperator, CString bookingCode, CString travelType, int price)
    : m_strBookingId(std::move(bookingId))
    , m_strTourOperator(std::move(tourOperator))
    , m_strBookingCode(std::move(bookingCode))
    , m_strTravelType(std::move(travelType))
    , m_nPrice(price)
{ }

CString CMultiBookingEntry::FormatParams(unsigned index) const
{
    // Id and operator use `index`, but the codes, type and price use index + 1, because slot 0 of
    // those three belongs to the chosen offer (FormatFirstParams). Index 0 thus writes
    // MBuchungsID[0] next to MBCode[1].
    CString params;
    params.Format(L"&MBuchungsID[%u]=%s&MVeranstalter[%u]=%s&MBCode[%u]=%s&MBRArt[%u]=%s&MPreis[%u]=%d", index,
        QueryValue(m_strBookingId), index, QueryValue(m_strTourOperator), index + 1, QueryValue(m_strBookingCode),
        index + 1, QueryValue(m_strTravelType), index + 1, m_nPrice);
    return params;
}

CString CMultiBookingEntry::FormatFirstParams() const
{
    CString params;
    params.Format(L"&MBCode[0]=%s&MBRArt[0]=%s&MPreis[0]=%d", QueryValue(m_strBookingCode), QueryValue(m_strTravelType),
        m_nPrice);
    return params;
}

CSelectedOffer::CSelectedOffer(
    CString bookingId, CString tourOperator, CString destination, std::int64_t departure, CStdGrid* grid)
    : m_strBookingId(std::move(bookingId))
    , m_strTourOperator(std::move(tourOperator))
    , m_strDestination(std::move(destination))
    , m_departure(departure)
    , m_pGrid(grid)
{ }

unsigned CSelectedOffer::GetExtraOfferCount() const
{
    // The explicit test keeps an empty vector from wrapping to a huge unsigned number; sizes 0 and
    // 1 both give 0, size 3 gives 2.
    return m_multi.entries.size() < 2 ? 0U : static_cast<unsigned>(m_multi.entries.size() - 1);
}

CString CSelectedOffer::GetBookingParams() const
{
    CString params;
    // An empty key is left out altogether instead of being sent without a value.
    if (!m_strBookingId.IsEmpty())
        params += L"&Buchungs_ID=" + QueryValue(m_strBookingId);
    if (!m_strTourOperator.IsEmpty())
        params += L"&veranstalter=" + QueryValue(m_strTourOperator);
    if (!m_strDestination.IsEmpty())
        params += L"&OfferDestination=" + QueryValue(m_strDestination);
    // The return date is the next day, not the end of the stay: the server wants a one-day window.
    if (m_departure > 0)
        params.AppendFormat(L"&termin=%lld&ruecktermin=%lld", static_cast<long long>(m_departure),
            static_cast<long long>(m_departure + kDay));
    if (GetExtraOfferCount() != 0)
        params += GetMultiBookingParams();
    return params;
}

CString CSelectedOffer::GetMultiBookingParams() const
{
    CString params;
    const std::vector<CMultiBookingEntry>& entries = m_multi.entries;
    // Skips the chosen offer in entry 0: entries[1] is formatted with index 0, entries[2] with
    // index 1.
    for (std::size_t k = 1; k < entries.size(); ++k)
        params += entries[k].FormatParams(static_cast<unsigned>(k - 1));
    if (m_multi.nextDay != 0) {
        params.AppendFormat(L"&NextDay=%u", m_multi.nextDay);
        params += L"&datumNextDay=" + QueryValue(LocalDateText(m_multi.departure + kDay, L"%d.%m.%y"));
    }
    // The chosen offer's codes fill slot 0 and the stay's data follows once; with no alternative
    // beside the offer this part is left out.
    if (entries.size() >= 2) {
        params += entries.front().FormatFirstParams();
        params += L"&datum=" + QueryValue(LocalDateText(m_multi.departure, L"%d.%m.%y"));
        params.AppendFormat(L"&dauer=%u", m_multi.duration);
        params += L"&abflug=" + QueryValue(m_multi.airport);
        params += L"&zimmer=" + QueryValue(m_multi.room);
        params += L"&verpfelgung=" + QueryValue(m_multi.mealPlan);
    }
    return params;
}
