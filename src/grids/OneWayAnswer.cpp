#include "grids/OneWayAnswer.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <string>
#include <string_view>

#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "grids/LineRecordReader.h"
#include "grids/ResultAnswer.h"
#include "grids/SelectedOffer.h"
#include "offers/OfferRecord.h"

namespace {

using namespace OneWayCol;

// Part `index` (from 0) of `text` split at `separator`; empty when there are fewer parts.
CString PartOf(const CString& text, wchar_t separator, int index)
{
    const std::wstring& whole = text.Std();
    std::size_t start = 0;
    for (int part = 0; part < index; ++part) {
        const std::size_t next = whole.find(separator, start);
        if (next == std::wstring::npos)
            return {};
        start = next + 1;
    }
    const std::size_t end = whole.find(separator, start);
    return CString(whole.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
}

CString NumberText(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

CString AirportName(const SOneWayRules& rules, const CString& code)
{
    return rules.airportName && !code.IsEmpty() ? rules.airportName(code) : CString();
}

// Line 15 gives the flight number and the times; without it the number comes from line 16.
void FillFlightCells(SOneWayRow& row, const CString& times, const CString& codes)
{
    if (!times.IsEmpty()) {
        const CString number = PartOf(times, L'|', 1);
        row.cells[FlightNo] = number;
        CString schedule = times;
        schedule.Replace(L"|" + number, L"");
        row.cells[Departs] = PartOf(schedule, L' ', 1);
        row.cells[Arrives] = PartOf(schedule, L' ', 3);
    } else {
        row.cells[Departs] = L"-";
        row.cells[Arrives] = L"-";
    }
    if (row.cells[FlightNo].IsEmpty()) {
        const CString fromCodes = PartOf(codes, L';', 0);
        row.cells[FlightNo] = fromCodes.IsEmpty() ? CString(L"-") : fromCodes;
    }
}

SOneWayRow ReadRecord(const std::vector<std::wstring_view>& lines, const SOneWayRules& rules, CString& destinationCode,
    CString& destinationName)
{
    auto field = [&](int line) { return FieldText(lines[static_cast<std::size_t>(line)]); };
    SOneWayRow row;
    row.cells[Key] = field(OneWayLine::Key);
    FillFlightCells(row, field(OneWayLine::Times), field(OneWayLine::Codes));

    const unsigned flags = static_cast<unsigned>(FieldInt(lines[OneWayLine::Flags]));
    row.bookedOut = (flags & kOneWayBookedOutFlag) != 0;
    row.cells[BookedOut] = row.bookedOut ? L"X" : L"O";
    row.bookedOutTip = LoadAppText(row.bookedOut ? IDS_OFFER_FLIGHT_BOOKED_OUT : IDS_OFFER_FLIGHT_FREE);

    row.cells[Operator] = field(OneWayLine::TourOperator);
    row.cells[From] = field(OneWayLine::DepartureAirport);
    row.fromTip = AirportName(rules, row.cells[From]);

    const CString destination = field(OneWayLine::DestinationAirport);
    row.cells[To] = destination;
    if (destination != destinationCode) {
        destinationCode = destination;
        destinationName = AirportName(rules, destination);
    }
    row.destinationName = destinationName;

    const std::int64_t departure = std::wcstoll(field(OneWayLine::Departure).GetString(), nullptr, 10);
    row.cells[Weekday] = LocalDateText(departure, L"%a");
    row.cells[Date] = LocalDateText(departure, L"%d.%m.%y");

    CString price = field(OneWayLine::Price);
    if (rules.convertPrice)
        price = rules.convertPrice(price);
    row.cells[Price] = OneWayPriceText(rules, price);
    row.cells[PlainPrice] = price;
    row.cells[Percent] = NumberText(FieldInt(lines[OneWayLine::Percent]));
    row.marked = field(OneWayLine::Marked) == L"1";
    return row;
}

}  // namespace

SOneWayAnswer ReadOneWayAnswer(
    const CString& answer, const SOneWayRules& rules, const CString& destinationCode, const CString& destinationName)
{
    SOneWayAnswer result;
    result.destinationCode = destinationCode;
    result.destinationName = destinationName;
    if (answer.IsEmpty()) {
        result.empty = true;
        return result;
    }
    if (IsCancelledAnswer(answer)) {
        result.canceled = true;
        return result;
    }
    CLineRecordReader reader(answer);
    result.announced = reader.ReadCount();
    if (result.announced <= 0)
        return result;
    // A count beyond the page the grid asked for is no row count the server can mean.
    result.rowCount = std::min(result.announced, kOneWayPageSize);
    std::vector<std::wstring_view> lines;
    while (static_cast<int>(result.records.size()) < result.rowCount && reader.NextRecord(ONEWAY_RECORD_LINES, lines))
        result.records.push_back(ReadRecord(lines, rules, result.destinationCode, result.destinationName));
    return result;
}

SOneWayStatus ReadOneWayStatus(const CString& text)
{
    SOneWayStatus result;
    CString lines = text;
    lines.Replace(L"_", L"\n");
    // A report without a status number (an empty status before the '_') says nothing.
    if (lines.IsEmpty() || std::iswdigit(lines[0]) == 0)
        return result;
    result.status = static_cast<int>(std::wcstol(lines.GetString(), nullptr, 10));
    result.free = result.status == 0;
    result.provisional = result.status == 6 || result.status == 10;
    if (result.status != 9)
        return result;
    // "9\n<price>;<price>;...;<currency>": the unit prices stand before the last ';'.
    const CString prices = lines.Mid(2);
    const int last = prices.ReverseFind(L';');
    if (last < 0)
        return result;
    int largest = 0;
    const std::wstring list = prices.Left(last).Std();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = list.find(L';', start);
        const std::wstring part = list.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        largest = std::max(largest, static_cast<int>(std::wcstol(part.c_str(), nullptr, 10)));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    if (largest >= 1)
        result.price = largest;
    return result;
}

CString OneWayPriceText(const SOneWayRules& rules, const CString& price)
{
    return rules.pricePrefix + price + rules.priceSuffix;
}

void MarkAsOneWayOffer(COfferRecord& record)
{
    record.hotelname = L"OneWay";
    record.port = 652;
    record.verpflegung = LoadAppText(IDS_BOARD_CODE_AS_PROGRAMME);
    record.verplang = LoadAppText(IDS_BOARD_AS_PROGRAMME);
    record.zimmer = LoadAppText(IDS_ROOM_CODE_PROGRAMME);
    record.zimmerlang = record.zimmer;
}

SCTransferRow OneWayTransferRow(
    int number, const CString& key, const SServiceCenterOfferCells& cells, const COfferRecord& record, bool withAirport)
{
    COfferRecord offer = record;
    offer.OfferID = key;
    return ServiceCenterOfferRow(number, cells, offer, withAirport);
}
