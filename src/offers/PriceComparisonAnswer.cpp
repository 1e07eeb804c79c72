#include "offers/PriceComparisonAnswer.h"

#include <algorithm>
#include <cwchar>

#include "common/AppStrings.h"
#include "common/LeadingNumber.h"
#include "common/PriceConversion.h"
#include "offers/OffersStringIds.h"
#include "common/TextHelpers.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"
#include "offers/SCOfferBackuper.h"
#include "search/BarDateRules.h"

namespace {

constexpr int kCharterFlightPort = 652;
constexpr int kHotelOnlyPort = 653;
constexpr int kHolidayHomePort = 655;
constexpr unsigned kPromotionBit = 0x80;

// Splits at line feeds and drops carriage returns at the end of a line. Empty lines are kept
// because the fields of a record are found by line position; a closing line feed therefore adds
// one empty line.
std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    int start = 0;
    for (;;) {
        const int end = text.Find(L'\n', start);
        CString line = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
        line.TrimRight(L"\r");
        lines.push_back(line);
        if (end < 0)
            return lines;
        start = end + 1;
    }
}

// CPriceComparisonRequests::HasDepartureAirport states the opposite with its own constants; a
// change to these codes belongs in both.
bool HasNoDepartureAirport(int port)
{
    return port == kHotelOnlyPort || port == kHolidayHomePort;
}

// Three travel types have a fixed abbreviation; for the others the booking id decides through the
// context's lookup, and without a lookup the text is "-".
CString OfferTypeText(int bookingId, const SPriceComparisonContext& context)
{
    switch (context.port) {
    case kCharterFlightPort:
        return LoadAppText(IDS_OFFER_TYPE_CHARTER_ABBR);
    case kHotelOnlyPort:
        return LoadAppText(IDS_OFFER_TYPE_HOTEL_ABBR);
    case kHolidayHomePort:
        return LoadAppText(IDS_OFFER_TYPE_HOLIDAY_HOME_ABBR);
    default:
        break;
    }
    const wchar_t letter = context.offerTypeLetter ? context.offerTypeLetter(bookingId, context.port) : L'-';
    return CString(letter, 1);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must already lie in 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int month, int year)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool AllDigits(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    }
    return true;
}

// One record at `first` (its line 0) into `row`.
void ReadRecord(const std::vector<CString>& lines, std::size_t first, const SPriceComparisonContext& context,
    SPriceComparisonRow& row)
{
    const auto line = [&lines, first](std::size_t index) { return PartOf(lines, first + index); };
    COfferRecord& offer = row.offer;
    auto& columns = row.columns;
    offer.OfferID = line(0);
    // The copied offer may still carry the vacancy session of the starting offer, which does not
    // belong to this alternative.
    offer.VakanzSessionId.Empty();

    const CString code = line(7);
    const int dash = code.Find(L'-');
    columns[CPriceComparisonAnswer::kColOperator] = dash < 0 ? code : code.Left(dash);
    // The name lookup runs only when the operator differs from the copied offer's; otherwise the
    // copied long name still fits.
    if (columns[CPriceComparisonAnswer::kColOperator] != offer.vera) {
        offer.vera = columns[CPriceComparisonAnswer::kColOperator];
        offer.veralang = context.operatorName ? context.operatorName(offer.vera) : CString();
    }

    const std::time_t seconds = static_cast<std::time_t>(ReadLeadingInt(line(1).Std()));
    std::tm local{};
    localtime_r(&seconds, &local);
    wchar_t date[16] = {};
    std::wcsftime(date, std::size(date), L"%d.%m.%y", &local);
    offer.datum = date;
    // tm_wday counts from 0 for Sunday, so the number passed on runs from 1 (Sunday) to 7
    // (Saturday).
    offer.wochentag = CBarDateRules::WeekdayShortName(local.tm_wday + 1);
    offer.DepartureSeconds = line(1);
    columns[CPriceComparisonAnswer::kColDate] = offer.datum;

    offer.dauer = line(2);
    columns[CPriceComparisonAnswer::kColDuration] = offer.dauer;

    // Without a departure airport the column stays empty and offer.hfl keeps the value copied from
    // the starting offer.
    if (!HasNoDepartureAirport(context.port)) {
        columns[CPriceComparisonAnswer::kColDeparture] = line(3);
        if (line(3) != offer.hfl) {
            offer.hfl = line(3);
            CString name;
            offer.hfl_lang = context.airportName && context.airportName(offer.hfl, name) ? name : CString();
        }
    }

    offer.zimmerlang = line(13);
    const DWORD room = static_cast<DWORD>(ReadLeadingInt(line(4).Std()));
    offer.zimmer = CRoomBit::GetShortText(room);
    columns[CPriceComparisonAnswer::kColRoom] = offer.zimmer;
    if (context.port != kCharterFlightPort) {
        CBoardBit board;
        board.m_nValue = ReadLeadingInt(line(6).Std());
        offer.verpflegung = board.GetShortText(context.market);
        offer.verplang = board.GetLongText(context.market);
        columns[CPriceComparisonAnswer::kColBoard] = offer.verpflegung;
    }
    offer.meerblick = CRoomBit::GetSeaViewText(room);
    columns[CPriceComparisonAnswer::kColSeaView] = offer.meerblick;

    columns[CPriceComparisonAnswer::kColRemarks] =
        CPriceComparisonAnswer::Remarks(ReadLeadingInt(line(9).Std()), line(15), context.port);
    offer.Zusatzleistungen = line(15);

    // The shown text and the stored number both come from the converted price, so the price factor
    // is in both; the number takes only the leading whole number.
    const CString price = ConvertPriceText(line(8), context.priceFactor, false);
    columns[CPriceComparisonAnswer::kColPrice] = context.currencyPrefix + price + context.currencySuffix;
    offer.prices.price = ReadLeadingInt(price.Std());
    offer.prices.currency = context.currencyCode;

    columns[CPriceComparisonAnswer::kColOfferType] = OfferTypeText(ReadLeadingInt(line(0).Std()), context);

    const std::vector<CString> service = SplitParts(line(16), L';');
    CString leistung = PartOf(service, 0);
    const int blank = leistung.Find(L' ');
    if (blank >= 0)
        leistung = leistung.Left(blank);
    offer.leistung = leistung;
    columns[CPriceComparisonAnswer::kColService] = leistung;
    offer.BaString = leistung + L";" + PartOf(service, 1) + L";" + PartOf(service, 2) + L";" + line(17);
    // The tenth part is read as hexadecimal: "80" or "C0" has the bit set, "7F" does not.
    if (context.marketFr && (ReadLeadingHex(PartOf(service, 9).Std()) & kPromotionBit) != 0)
        columns[CPriceComparisonAnswer::kColPromotion] = LoadAppText(IDS_PRICE_COMPARISON_PROMOTION_YES);

    columns[CPriceComparisonAnswer::kColBookingCode] = line(17);
    columns[CPriceComparisonAnswer::kColTotal] = L"?";
    columns[CPriceComparisonAnswer::kColCheckText] = LoadAppText(IDS_PRICE_COMPARISON_BEING_CHECKED);
}

}  // namespace

int CPriceComparisonAnswer::ReadCount(const CString& answer)
{
    const int end = answer.Find(L'\n');
    return ReadLeadingInt((end < 0 ? answer : answer.Left(end)).Std());
}

std::vector<SPriceComparisonRow> CPriceComparisonAnswer::Read(
    const CString& answer, const COfferRecord& offer, const SPriceComparisonContext& context)
{
    std::vector<SPriceComparisonRow> rows;
    const int count = ReadCount(answer);
    if (count <= 0)
        return rows;
    const std::vector<CString> lines = SplitLines(answer);
    std::size_t first = 1;
    for (int record = 0; record < count && first < lines.size(); ++record, first += kRecordLines) {
        if (PartOf(lines, first + 18) != L"100" || PartOf(lines, first + 19) == L"1")
            continue;
        SPriceComparisonRow row;
        // The copy has to come first: ReadRecord compares the operator and the airport with it and
        // leaves some fields untouched.
        row.offer = offer;
        ReadRecord(lines, first, context, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

CString CPriceComparisonAnswer::Remarks(int flags, const CString& services, int port)
{
    if (port == kCharterFlightPort)
        return services;
    // With the German texts, flags 3 and "Mietwagen,Transfer,Skipass" give "KE,FB,MW,ZL"; a second
    // rental-car part would add another "MW".
    std::vector<CString> remarks;
    if (flags & 0x1)
        remarks.push_back(LoadAppText(IDS_OFFER_CHILD_REDUCTION_ABBR));
    if (flags & 0x2)
        remarks.push_back(LoadAppText(IDS_OFFER_EARLY_BOOKING_ABBR));
    const CString rentalCar = LoadAppText(IDS_RENTAL_CAR_TAB);
    const CString extras = LoadAppText(IDS_OFFER_SERVICES_ABBR);
    bool hasExtras = false;
    for (const CString& part : SplitParts(services, L',')) {
        // The emptiness test keeps an empty caption from counting as found in every part.
        if (!rentalCar.IsEmpty() && part.Find(rentalCar) >= 0) {
            remarks.push_back(LoadAppText(IDS_OFFER_RENTAL_CAR_ABBR));
        } else if (!part.IsEmpty() && !hasExtras) {
            remarks.push_back(extras);
            hasExtras = true;
        }
    }
    CString joined;
    for (const CString& remark : remarks) {
        if (!joined.IsEmpty())
            joined += L',';
        joined += remark;
    }
    return joined;
}

CString CPriceComparisonAnswer::FormatPrice(const CString& prefix, int price, const CString& suffix)
{
    if (price < 1)
        return L" - ";
    CString text;
    text.Format(L"%s%u%s", prefix.GetString(), static_cast<unsigned>(price), suffix.GetString());
    return text;
}

std::optional<std::tm> CPriceComparisonAnswer::ParseDate(const CString& digits, const std::tm& today)
{
    if ((digits.GetLength() != 4 && digits.GetLength() != 6) || !AllDigits(digits))
        return std::nullopt;
    const int day = ReadLeadingInt(digits.Left(2).Std());
    const int month = ReadLeadingInt(digits.Mid(2, 2).Std());
    const int currentYear = today.tm_year + 1900;
    const bool yearTyped = digits.GetLength() == 6;
    int year = yearTyped ? 2000 + ReadLeadingInt(digits.Mid(4, 2).Std()) : currentYear;
    if (month < 1 || month > 12)
        return std::nullopt;
    // A date without a year means the next time that day comes; a year the agent typed stays.
    if (!yearTyped && month - 1 < today.tm_mon)
        ++year;
    // The day is checked after the year is settled because of 29 February: "2902" typed in March
    // 2027 means 2028 and passes, whereas 2027 would refuse it.
    if (day < 1 || day > DaysInMonth(month, year))
        return std::nullopt;
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    // -1 lets mktime work out whether daylight saving time applies on that day.
    date.tm_isdst = -1;
    if (std::mktime(&date) == static_cast<std::time_t>(-1))
        return std::nullopt;
    return date;
}

CString CPriceComparisonAnswer::ServiceCenterOffers(const std::vector<CString>& offers)
{
    if (offers.size() == 1 && offers[0].Find(L'#') < 0)
        return CString(CSCOfferBackuper::EscapeOffer(offers[0].Std()));
    CString list;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        if (i > 0)
            list += L"%23";
        CString escaped(CSCOfferBackuper::EscapeOffer(offers[i].Std()));
        // The percent signs are recoded in each offer alone, not in the finished list; there the
        // separator "%23" would become "%2523" and no longer decode to a "#".
        escaped.Replace(L"%", L"%25");
        list += escaped;
    }
    if (offers.size() == 1)
        list += L"%23";
    return list;
}

int CPriceComparisonAnswer::CompareByOperatorWeight(const CString& firstWeight, const CString& secondWeight)
{
    // The swapped operands put the higher text first. The comparison is textual, so "9" ranks
    // above "10".
    return secondWeight.Compare(firstWeight);
}

void CPriceComparisonAnswer::SortByOperatorWeight(
    std::vector<SPriceComparisonRow>& rows, const std::function<CString(const CString& operatorCode)>& weightOf)
{
    if (rows.size() < 2)
        return;
    // The weight is fetched anew for each comparison, so weightOf must give the same text for a
    // code throughout the sort.
    const auto weight = [&weightOf](const SPriceComparisonRow& row) {
        return weightOf(row.columns[kColOperator].Left(7));
    };
    std::stable_sort(rows.begin(), rows.end(), [&weight](const SPriceComparisonRow& a, const SPriceComparisonRow& b) {
        return CompareByOperatorWeight(weight(a), weight(b)) < 0;
    });
}
