#include "grids/OneWayAnswer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "offers/OffersStringIds.h"
#include "shell/ShellStringIds.h"
#include "grids/AnswerLineScanner.h"
#include "grids/LineRecordReader.h"
#include "grids/ResultAnswer.h"
#include "grids/SelectedOffer.h"
#include "offers/OfferRecord.h"

namespace {

using namespace OneWayCol;

std::wstring_view WithoutCarriageReturn(std::wstring_view field)
{
    if (!field.empty() && field.back() == L'\r')
        field.remove_suffix(1);
    return field;
}

// The first `ch` of `text` at or after `from`, or npos. The fields are a few characters long: a
// plain loop, not a library search per field.
std::size_t FindChar(std::wstring_view text, wchar_t ch, std::size_t from = 0)
{
    for (std::size_t pos = from; pos < text.size(); ++pos) {
        if (text[pos] == ch)
            return pos;
    }
    return std::wstring_view::npos;
}

bool SameText(std::wstring_view left, std::wstring_view right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t pos = 0; pos < left.size(); ++pos) {
        if (left[pos] != right[pos])
            return false;
    }
    return true;
}

// Part `index` (from 0) of `text` split at `separator`; empty when there are fewer parts.
std::wstring_view PartOf(std::wstring_view text, wchar_t separator, int index)
{
    for (int part = 0; part < index; ++part) {
        const std::size_t next = FindChar(text, separator);
        if (next == std::wstring_view::npos)
            return {};
        text.remove_prefix(next + 1);
    }
    return text.substr(0, FindChar(text, separator));
}

bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

// FieldInt; a field that begins with a digit (no blanks, no sign) is read here without asking
// the C library about blanks.
int LeadingInt(std::wstring_view field)
{
    if (field.empty() || !IsDigit(field.front()))
        return FieldInt(field);
    constexpr long long kSaturated = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (std::size_t pos = 0; pos < field.size() && IsDigit(field[pos]); ++pos)
        value = std::min(value * 10 + (field[pos] - L'0'), kSaturated);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The leading number of a field as wcstoll reads it (blanks, a sign, digits).
std::int64_t FieldInt64(std::wstring_view field)
{
    std::size_t pos = 0;
    bool negative = false;
    if (field.empty() || !IsDigit(field.front())) {
        while (pos < field.size() && std::iswspace(static_cast<wint_t>(field[pos])))
            ++pos;
        if (pos < field.size() && (field[pos] == L'+' || field[pos] == L'-')) {
            negative = field[pos] == L'-';
            ++pos;
        }
    }
    std::int64_t value = 0;
    for (; pos < field.size() && field[pos] >= L'0' && field[pos] <= L'9'; ++pos) {
        if (value > (INT64_MAX - 9) / 10)
            return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + (field[pos] - L'0');
    }
    return negative ? -value : value;
}

// What every record of one answer shares: the texts of the string tables, the weekday names of
// the time locale (asked once per answer, not once per record) and the last airports looked up,
// each kept once among the answer's row texts, which the rows point into.
class COneWayTexts
{
public:
    COneWayTexts(const SOneWayRules& rules, CTextArena& arena)
        : m_rules(rules)
        , m_arena(arena)
        , m_bookedOut(arena.Keep(LoadAppText(IDS_OFFER_FLIGHT_BOOKED_OUT).Std()))
        , m_free(arena.Keep(LoadAppText(IDS_OFFER_FLIGHT_FREE).Std()))
    {
        for (int day = 0; day < 7; ++day) {
            std::tm time{};
            time.tm_wday = day;
            wchar_t text[32];
            const std::size_t length = std::wcsftime(text, sizeof text / sizeof text[0], L"%a", &time);
            m_weekdays[static_cast<std::size_t>(day)] = arena.Keep(std::wstring_view(text, length));
        }
    }

    std::wstring_view BookedOutTip(bool bookedOut) const { return bookedOut ? m_bookedOut : m_free; }
    CTextArena& Arena() { return m_arena; }

    // The airport list is asked once per code of the answer (a page has a handful). The codes
    // are views into the answer's text.
    std::wstring_view AirportName(std::wstring_view code)
    {
        if (!m_rules.airportName || code.empty())
            return {};
        for (const auto& [known, name] : m_airports) {
            if (SameText(known, code))
                return name;
        }
        if (m_airports.size() >= kMaxKeptAirports)
            m_airports.erase(m_airports.begin());
        const CString name = m_rules.airportName(CString(code));
        return m_airports.emplace_back(code, m_arena.Keep(name.Std())).second;
    }

    // Weekday and date of a departure: one conversion to local time per calendar day of the
    // answer (flights of one day share it). A day is taken as ending an hour early, so a change
    // of summer time never gives a departure the day before or after.
    void FillDate(SOneWayRow& row, std::int64_t departure)
    {
        if (!(departure >= m_dayStart && departure < m_dayEnd)) {
            const std::time_t time = static_cast<std::time_t>(departure);
            std::tm local{};
            m_dayStart = 1;
            m_dayEnd = 0;
            if (localtime_r(&time, &local) == nullptr) {
                row.cells[Weekday] = {};
                row.cells[Date] = {};
                return;
            }
            const int sinceMidnight = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
            m_dayStart = departure - sinceMidnight + 3600;
            m_dayEnd = departure - sinceMidnight + 23 * 3600;
            if (sinceMidnight < 3600)
                m_dayStart = departure;
            m_weekday = m_weekdays[static_cast<std::size_t>(local.tm_wday % 7)];
            wchar_t date[8];
            PutTwoDigits(date, local.tm_mday);
            date[2] = L'.';
            PutTwoDigits(date + 3, local.tm_mon + 1);
            date[5] = L'.';
            PutTwoDigits(date + 6, (local.tm_year + 1900) % 100);
            m_date = m_arena.Keep(std::wstring_view(date, 8));
            if (departure < m_dayStart || departure >= m_dayEnd) {
                // Within the first or last hour of its day: taken alone.
                row.cells[Weekday] = m_weekday;
                row.cells[Date] = m_date;
                m_dayStart = 1;
                m_dayEnd = 0;
                return;
            }
        }
        row.cells[Weekday] = m_weekday;
        row.cells[Date] = m_date;
    }

private:
    static void PutTwoDigits(wchar_t* out, int value)
    {
        out[0] = static_cast<wchar_t>(L'0' + value / 10 % 10);
        out[1] = static_cast<wchar_t>(L'0' + value % 10);
    }

    const SOneWayRules& m_rules;
    CTextArena& m_arena;
    std::wstring_view m_bookedOut;
    std::wstring_view m_free;
    static constexpr std::size_t kMaxKeptAirports = 16;

    std::array<std::wstring_view, 7> m_weekdays;
    std::vector<std::pair<std::wstring_view, std::wstring_view>> m_airports;
    std::int64_t m_dayStart = 1;  // the departures [m_dayStart, m_dayEnd) have m_date
    std::int64_t m_dayEnd = 0;
    std::wstring_view m_weekday;
    std::wstring_view m_date;
};

// Line 15 gives the flight number and the times; without it the number comes from line 16.
void FillFlightCells(SOneWayRow& row, std::wstring_view times, std::wstring_view codes, CTextArena& arena)
{
    constexpr std::size_t npos = std::wstring_view::npos;
    times = WithoutCarriageReturn(times);
    if (!times.empty()) {
        // One pass finds the first two '|' and the first four blanks before the first '|'.
        std::size_t firstBar = npos;
        std::size_t secondBar = npos;
        std::array<std::size_t, 4> blanks{};
        std::size_t blankCount = 0;
        for (std::size_t pos = 0; pos < times.size(); ++pos) {
            const wchar_t ch = times[pos];
            if (ch == L'|') {
                if (firstBar != npos) {
                    secondBar = pos;
                    break;
                }
                firstBar = pos;
            } else if (ch == L' ' && firstBar == npos && blankCount < blanks.size()) {
                blanks[blankCount++] = pos;
            }
        }
        // The number is the text between the first '|' and the next one (or the end).
        const std::wstring_view number = firstBar == npos
            ? std::wstring_view()
            : times.substr(firstBar + 1, (secondBar == npos ? times.size() : secondBar) - firstBar - 1);
        row.cells[FlightNo] = number;
        // The schedule is the line without "|<number>". With one '|' that is the text before it,
        // whose parts 1 and 3 between blanks are the times; anything else takes the general
        // replacement.
        if (secondBar == npos) {
            const std::size_t scheduleEnd = firstBar == npos ? times.size() : firstBar;
            const auto part = [&](std::size_t first) {
                if (blankCount <= first)
                    return std::wstring_view();
                const std::size_t end = blankCount > first + 1 ? blanks[first + 1] : scheduleEnd;
                return times.substr(blanks[first] + 1, end - blanks[first] - 1);
            };
            row.cells[Departs] = part(0);
            row.cells[Arrives] = part(2);
        } else {
            CString replaced(times);
            replaced.Replace(L"|" + CString(number), L"");
            const std::wstring_view schedule = arena.Keep(replaced.Std());
            row.cells[Departs] = PartOf(schedule, L' ', 1);
            row.cells[Arrives] = PartOf(schedule, L' ', 3);
        }
    } else {
        row.cells[FlightNo] = {};
        row.cells[Departs] = std::wstring_view(L"-", 1);
        row.cells[Arrives] = std::wstring_view(L"-", 1);
    }
    if (row.cells[FlightNo].IsEmpty()) {
        const std::wstring_view fromCodes = PartOf(WithoutCarriageReturn(codes), L';', 0);
        row.cells[FlightNo] = fromCodes.empty() ? std::wstring_view(L"-", 1) : fromCodes;
    }
}

// The percentage as written by the C library's printing of FieldInt: the line itself when it is
// that text already (digits without a leading zero), else the number written out and kept.
std::wstring_view PercentText(std::wstring_view line, CTextArena& arena)
{
    const bool canonical = !line.empty() && line.size() <= 9 && (line.front() != L'0' || line.size() == 1) &&
        std::all_of(line.begin(), line.end(), IsDigit);
    if (canonical)
        return line;
    char digits[16];
    const char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, LeadingInt(line)).ptr;
    wchar_t percent[16];
    std::size_t length = 0;
    for (const char* digit = digits; digit != digitsEnd; ++digit)
        percent[length++] = static_cast<wchar_t>(*digit);
    return arena.Keep(std::wstring_view(percent, length));
}

struct SDestination
{
    CString& code;
    CString& name;
    std::wstring_view keptName;  // `name` among the row texts
};

using SOneWayLines = std::array<std::wstring_view, ONEWAY_RECORD_LINES>;

void ReadRecord(const SOneWayLines& lines, const SOneWayRules& rules, COneWayTexts& texts, SDestination& destination,
    SOneWayRow& row)
{
    const auto line = [&](int index) { return WithoutCarriageReturn(lines[static_cast<std::size_t>(index)]); };
    CTextArena& arena = texts.Arena();
    row.cells[Key] = line(OneWayLine::Key);
    FillFlightCells(row, line(OneWayLine::Times), line(OneWayLine::Codes), arena);

    const unsigned flags = static_cast<unsigned>(LeadingInt(line(OneWayLine::Flags)));
    row.bookedOut = (flags & kOneWayBookedOutFlag) != 0;
    row.cells[BookedOut] = std::wstring_view(row.bookedOut ? L"X" : L"O", 1);
    row.bookedOutTip = texts.BookedOutTip(row.bookedOut);

    row.cells[Operator] = line(OneWayLine::TourOperator);
    row.cells[From] = line(OneWayLine::DepartureAirport);
    row.fromTip = texts.AirportName(row.cells[From].Std());

    const std::wstring_view to = line(OneWayLine::DestinationAirport);
    row.cells[To] = to;
    if (!SameText(to, destination.code.Std())) {
        destination.keptName = texts.AirportName(to);
        destination.code = CString(to);
        destination.name = CString(destination.keptName);
    }
    row.destinationName = destination.keptName;

    texts.FillDate(row, FieldInt64(line(OneWayLine::Departure)));

    std::wstring_view price = line(OneWayLine::Price);
    if (rules.convertPrice)
        price = arena.Keep(rules.convertPrice(CString(price)).Std());
    row.cells[Price] = arena.Join(rules.pricePrefix.Std(), price, rules.priceSuffix.Std());
    row.cells[PlainPrice] = price;
    row.cells[Percent] = PercentText(line(OneWayLine::Percent), arena);
    row.marked = line(OneWayLine::Marked) == L"1";
}

}  // namespace

SOneWayAnswer ReadOneWayAnswer(
    const CString& answer, const SOneWayRules& rules, const CString& destinationCode, const CString& destinationName)
{
    return ReadOneWayAnswer(std::make_shared<const CString>(answer), rules, destinationCode, destinationName);
}

SOneWayAnswer ReadOneWayAnswer(std::shared_ptr<const CString> answer, const SOneWayRules& rules,
    const CString& destinationCode, const CString& destinationName)
{
    SOneWayAnswer result;
    result.text = answer ? std::move(answer) : std::make_shared<const CString>();
    result.destinationCode = destinationCode;
    result.destinationName = destinationName;
    result.form = ClassifyAnswerText(*result.text);
    if (result.form != EResultAnswer::Rows)
        return result;
    CAnswerLineScanner reader(*result.text);
    const std::optional<int> count = reader.ReadCountLine();
    result.announced = count.value_or(0);
    // Never more rows than the page the grid asked for, nor than the records the text holds.
    const int limit = RowsToShow(result.announced, result.announced, kOneWayPageSize);
    if (limit > 0) {
        COneWayTexts texts(rules, result.rowTexts);
        SDestination destination{
            result.destinationCode, result.destinationName, result.rowTexts.Keep(destinationName.Std())};
        result.records.reserve(static_cast<std::size_t>(limit));
        SOneWayLines lines;
        // Every text of the row is set for each record (none is left from the one before).
        SOneWayRow row;
        // A record cut short at the end of the text keeps its lines; the missing ones are empty.
        while (static_cast<int>(result.records.size()) < limit && reader.HasMoreLines()) {
            reader.NextLines(lines.data(), lines.size());
            ReadRecord(lines, rules, texts, destination, row);
            result.records.push_back(row);
        }
    }
    result.rowCount = static_cast<int>(result.records.size());
    result.form = ClassifyReadAnswer(count, true, result.records.size());
    result.cutFields = reader.CutFields();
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
