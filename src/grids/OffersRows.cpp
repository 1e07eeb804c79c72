/*
 * Turns parsed offer records into rows of the grid model, updates those rows later and reads them
 * back for booking. A fill resets its state in BeginFill, takes the records in order through
 * FillRow and ends in FinishFill, which builds the header drop-downs from the dates and
 * destinations gathered on the way. The records are not kept, so reading back starts from the
 * cells, and columns with plain values such as PlainPrice and DepartureSeconds must stay readable
 * as numbers. Row 0 is the header and offers start at row 1.
 */
#include "grids/OffersRows.h"

#include <algorithm>
#include <ctime>
#include <cwchar>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "grids/OfferColumns.h"
#include "grids/OfferRowLookups.h"
#include "grids/SelectedOffer.h"
#include "offers/BoardBit.h"
#include "offers/OfferRecord.h"
#include "offers/RoomBit.h"
#include "platform/GridModel.h"
#include "search/BarDateRules.h"
#include "shell/OfferInfoText.h"

namespace {

using namespace OfferCol;

constexpr std::int64_t kDay = 86400;
constexpr COLORREF kFreeAfterCheck = RGB(123, 254, 36);

// Reads the leading decimal number and ignores what follows it; an empty text or one without a
// number gives 0.
std::int64_t ToInt64(const CString& text)
{
    return static_cast<std::int64_t>(std::wcstoll(text.GetString(), nullptr, 10));
}

int ToInt(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// The leading number of a record field as wcstoll reads it from a terminated text: the field is
// copied into `scratch`, whose room the fields of every row share.
std::int64_t FieldToInt64(std::wstring_view field, std::wstring& scratch)
{
    // Parsing the view's own characters would go wrong on an empty field: wcstoll skips line
    // breaks as white space and would return the number of a following line.
    scratch.assign(field);
    return static_cast<std::int64_t>(std::wcstoll(scratch.c_str(), nullptr, 10));
}

// As wcstol and as wcstoul read a field.
int FieldToInt(std::wstring_view field, std::wstring& scratch)
{
    scratch.assign(field);
    return static_cast<int>(std::wcstol(scratch.c_str(), nullptr, 10));
}

unsigned long FieldToUnsigned(std::wstring_view field, std::wstring& scratch)
{
    scratch.assign(field);
    return std::wcstoul(scratch.c_str(), nullptr, 10);
}

CString NumberText(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

// Builds a drop-down's choice list with `first` on top, for example "All\nAGP\nPMI"; without
// values it is just `first`.
CString JoinLines(const CString& first, const std::vector<CString>& values)
{
    CString text = first;
    for (const CString& value : values)
        text += L"\n" + value;
    return text;
}

}  // namespace

COffersRows::COffersRows(CGridModel& model, const IOfferRowLookups& lookups)
    : m_model(model)
    , m_lookups(lookups)
{ }

void COffersRows::BeginFill(const SOffersFillSettings& settings)
{
    // Without these resets the drop-downs would still offer dates and destinations of the previous
    // fill, and a first record with booking id "-1" would take over that fill's last offer letter.
    m_settings = settings;
    m_lastOfferLetter = L'-';
    m_departures.clear();
    m_destinations.clear();
}

// Fills the cells from the record's lines, deriving several columns from one line where needed.
// Rows have to come in ascending order after BeginFill, because the offer letter carries over from
// one call to the next.
bool COffersRows::FillRow(int row, const SOfferLines& lines)
{
    CGridModel& model = m_model;
    const int type = m_settings.travelType;
    const bool marketGb = m_settings.market == L"GB";
    // The fields as views into the answer: a cell that shows a field as sent takes its characters
    // into its own text (whose room a refill reuses), and the texts read further are the cells'.
    // Fields are at most kMaxAnswerFieldLength long, so a cell keeps the whole field.
    auto field = [&](int line) { return OfferField(lines, line).Std(); };
    std::wstring& scratch = m_fieldNumberText;

    model.SetValue(row, Number, NumberText(row));
    model.SetValue(row, BookingId, field(OfferLine::BookingId));
    const CString& bookingId = model.GetValue(row, BookingId);
    model.SetValue(row, OperatorSent, field(OfferLine::TourOperator));
    const CString& operatorSent = model.GetValue(row, OperatorSent);
    // This pointer is used again for the row colour after many other cells have been written, so
    // writing a cell must not move the cells of the model.
    SGridCell* operatorCell = model.MutableCell(row, Operator);
    // Outside market GB a sent code "ABC-1" is shown as "ABC". The operator tooltip and colour are
    // looked up by the shown code, while the travel-type tooltip and the alternatives use the full
    // code in OperatorSent.
    operatorCell->value = DisplayedOperatorCode(operatorSent, marketGb);
    operatorCell->tooltip = m_lookups.OperatorTooltip(operatorCell->value);

    const std::int64_t departure = FieldToInt64(field(OfferLine::Departure), scratch);
    model.SetValue(row, DepartureSeconds, NumberText(departure));
    if (m_settings.headerFilters) {
        // Dates are compared as shown, not by seconds, so departures at 08:00 and 14:00 of one
        // local day give one entry. Inserting by seconds keeps the list chronological: 30.06.24
        // stays before 01.07.24, which a sort of the texts would reverse.
        const CString date = LocalDateText(departure, L"%d.%m.%y");
        const bool known = std::any_of(m_departures.begin(), m_departures.end(),
            [&](std::int64_t seen) { return LocalDateText(seen, L"%d.%m.%y") == date; });
        if (!known)
            m_departures.insert(std::upper_bound(m_departures.begin(), m_departures.end(), departure), departure);
    }
    const std::time_t time = static_cast<std::time_t>(departure);
    std::tm local{};
    // tm_wday counts from 0 for Sunday, so the name lookup gets 1 for Sunday to 7 for Saturday. A
    // time that cannot be converted leaves the weekday empty.
    model.SetValue(row, Weekday,
        localtime_r(&time, &local) != nullptr ? CBarDateRules::WeekdayShortName(local.tm_wday + 1) : CString());
    model.SetValue(row, Date, LocalDateText(departure, L"%d.%m.%y"));
    model.SetValue(row, Days, field(OfferLine::Days));
    // Days is read back from its cell and counted in steps of 86400 seconds: 7 days add 604800, so
    // 01.07.24 becomes 08.07.24.
    model.SetValue(row, ReturnDate, LocalDateText(departure + ToInt64(model.GetValue(row, Days)) * kDay, L"%d.%m.%y"));

    auto setAirport = [&](int col, std::wstring_view code) -> const CGridText& {
        model.SetValue(row, col, code);
        SGridCell* cell = model.MutableCell(row, col);
        CString name;
        if (!cell->value.IsEmpty() && m_lookups.AirportName(cell->value, name))
            cell->tooltip = name;
        return cell->value;
    };
    setAirport(From, field(OfferLine::DepartureAirport));
    const CString& destination = setAirport(To, field(OfferLine::DestinationAirport));
    // Gathered in row order, each code once; FinishFill sorts a copy for the drop-down.
    if (std::find(m_destinations.begin(), m_destinations.end(), destination) == m_destinations.end())
        m_destinations.push_back(destination);

    model.SetValue(row, Room, field(OfferLine::RoomText));
    // Read unsigned so that a mask with its highest bit set, such as 2147483648, keeps that bit.
    // The room code, the sea-view text and the number in RoomBits all come from this one mask.
    const DWORD roomBits = static_cast<DWORD>(FieldToUnsigned(field(OfferLine::RoomBits), scratch));
    model.SetValue(row, RoomCode, CRoomBit::GetShortText(roomBits));
    model.SetValue(row, SeaView, CRoomBit::GetSeaViewText(roomBits));
    model.SetValue(row, RoomBits, NumberText(roomBits));
    CBoardBit board;
    board.m_nValue = FieldToInt(field(OfferLine::MealBit), scratch);
    model.SetValue(row, Board, board.GetShortText(m_settings.market));

    const unsigned statusFlags = static_cast<unsigned>(FieldToInt(field(OfferLine::StatusFlags), scratch));
    const SOfferStatusCell status = BuildOfferStatusCell(statusFlags, type);
    SGridCell* statusCell = model.MutableCell(row, Status);
    statusCell->value = status.letters;
    statusCell->tooltip = status.tooltip;

    // Not written to the cells yet: ApplyServiceFlags further down still adds to these remarks, so
    // the Remarks and Services cells are set after it.
    SOfferRemarks remarks = BuildOfferRemarks(statusFlags, lines[OfferLine::Services], type);

    model.SetValue(row, PlainPrice, field(OfferLine::Price));
    // The conversion replaces the sent price in PlainPrice. That cell stays free of currency
    // affixes, since FillRecord and CollectAlternatives read the number from it; the affixes go
    // into Price only.
    if (m_lookups.ConvertsPrices())
        model.SetValue(row, PlainPrice, m_lookups.ConvertedPrice(model.GetValue(row, PlainPrice)));
    const CString& price = model.GetValue(row, PlainPrice);
    CString prefix;
    CString suffix;
    m_lookups.CurrencyAffixes(prefix, suffix);
    model.SetValue(row, Price, prefix + price + suffix);

    // Booking ids 17, -1, -1 give all three rows the letter looked up for 17.
    wchar_t letter = m_lastOfferLetter;
    if (bookingId != L"-1")
        letter = m_lookups.OfferTypeLetter(ToInt(bookingId), type);
    m_lastOfferLetter = letter;
    const SOfferTypeCell offerType = BuildOfferTypeCell(type, letter);
    SGridCell* typeCell = model.MutableCell(row, OfferType);
    typeCell->value = offerType.letter;
    typeCell->tooltip = offerType.tooltip;

    const SOfferCodes codes = SplitOfferCodes(lines[OfferLine::Codes]);
    model.SetValue(row, HotelCode, codes.hotelCode);
    model.SetValue(row, TravelTypeCode, codes.travelType);
    SGridCell* travelTypeCell = model.MutableCell(row, OfferKind);
    travelTypeCell->value = codes.travelType;
    if (const std::optional<CString> tip = m_lookups.TravelTypeTooltip(operatorSent, codes.travelType))
        travelTypeCell->tooltip = *tip;
    model.SetValue(row, ProgramType, codes.programType);
    // Set to empty so that a refilled row shows no earlier text here.
    model.SetValue(row, Promotion, CString());

    const SOfferTransfer transfer = ApplyServiceFlags(codes.serviceFlags, type, remarks);
    SGridCell* transferCell = model.MutableCell(row, Transfer);
    transferCell->value = transfer.mark;
    transferCell->tooltip = transfer.tooltip;
    model.SetValue(row, ServiceFlags, transfer.flagsNumber);
    SGridCell* remarksCell = model.MutableCell(row, Remarks);
    remarksCell->value = remarks.abbreviations;
    remarksCell->tooltip = remarks.tooltip;
    model.SetValue(row, Services, remarks.services);

    model.SetValue(row, BookingCode, field(OfferLine::BookingCode));

    const SOfferPercent percent = ReadOfferPercent(lines[OfferLine::Percent]);
    model.SetValue(row, Percent, NumberText(percent.value));

    // The status cell gets its own background; the row colour below starts at the Operator column
    // and leaves it alone.
    model.SetInterior(row, Status, row, Status, status.colour);
    const COLORREF operatorColour = m_lookups.OperatorColour(operatorCell->value);
    // A colour assigned to the operator wins over the marking. The record's Marked line decides
    // between kMarkedRow and kWhite only when the lookup returns kNoColour.
    COLORREF rowColour = operatorColour;
    if (operatorColour == IOfferRowLookups::kNoColour)
        rowColour = field(OfferLine::Marked) == L"1" ? kMarkedRow : kWhite;
    model.SetInterior(row, Operator, row, Last, rowColour);

    model.SetValue(row, Emphasis, field(OfferLine::Emphasis));
    // The flag is passed for empty lines too, so a refilled row loses the bold type of the offer
    // it showed before.
    model.SetBold(row, Status, row, Last, !field(OfferLine::Emphasis).empty());
    for (int col : {Days, Price, Percent})
        model.SetAlign(row, col, row, col, EGridAlign::Right);
    return percent.outOfRange;
}

// Completes the header in row 0 once the rows are filled. The destination and date lists need the
// values gathered by FillRow, so calling it earlier would leave choices out.
void COffersRows::FinishFill(
    int rows, const CString& noFilter, const CString& dateHeader, COLORREF headerFill, COLORREF rowText)
{
    CGridModel& model = m_model;
    if (m_settings.headerFilters) {
        std::vector<CString> destinations = m_destinations;
        std::sort(destinations.begin(), destinations.end(),
            [](const CString& left, const CString& right) { return left.Std() < right.Std(); });
        SGridCell* cell = model.MutableCell(0, To);
        cell->choices = JoinLines(noFilter, destinations);
        cell->value = LoadAppText(IDS_HEADER_DEST_AIRPORT);
        cell->interior = headerFill;
        model.HideRows(1, rows, false);
    }
    model.SetCurrentCell(0, 0);
    model.ClearSelection();
    model.SetTextColour(1, 0, rows, Last, rowText);
    // m_departures is already ascending, so the date choices need no sorting. With nothing
    // gathered the date header cell stays as it was.
    if (m_settings.headerFilters && !m_departures.empty()) {
        std::vector<CString> dates;
        for (std::int64_t departure : m_departures)
            dates.push_back(LocalDateText(departure, L"%d.%m.%y"));
        SGridCell* cell = model.MutableCell(0, Date);
        cell->choices = JoinLines(noFilter, dates);
        cell->value = dateHeader;
    }
    // The header cells were changed directly through MutableCell, so the whole header row is
    // reported as changed here.
    model.CellsChanged(0, 0, 0, Last);
}

// Matches records to shown rows by booking id, whatever their order in the answer. Rows whose id
// does not occur in it keep their values.
void COffersRows::RefreshRows(const SOffersAnswer& answer, int travelType)
{
    CString prefix;
    CString suffix;
    m_lookups.CurrencyAffixes(prefix, suffix);
    for (const SOfferLines& lines : answer.records) {
        const int row = FindRow(OfferField(lines, OfferLine::BookingId));
        // 0 means no match, but it is also the header's row number, so going on would overwrite
        // the header.
        if (row == 0)
            continue;
        const CString price = m_lookups.ConvertedPrice(OfferField(lines, OfferLine::Price));
        m_model.SetValue(row, Price, prefix + price + suffix);
        m_model.SetValue(row, PlainPrice, price);
        m_model.SetAlign(row, Price, row, PlainPrice, EGridAlign::Right);
        const SOfferStatusCell status =
            BuildOfferStatusCell(static_cast<unsigned>(ToInt(OfferField(lines, OfferLine::StatusFlags))), travelType);
        ShowStatusLetters(row, status.letters, status.tooltip);
        m_model.SetInterior(
            row, Operator, row, Last, OfferField(lines, OfferLine::Marked) == L"1" ? kMarkedRow : kWhite);
    }
}

void COffersRows::ShowStatusLetters(int row, const CString& letters, const CString& tooltip)
{
    SGridCell* cell = m_model.MutableCell(row, Status);
    cell->value = letters;
    cell->tooltip = tooltip;
    // The background follows from the letters alone, so "O X" turns red and "O ?" yellow without
    // the caller passing a colour.
    cell->interior = StatusColourOf(letters);
    m_model.CellsChanged(row, Status, row, Status);
}

void COffersRows::ShowFreeAfterCheck(int row, int travelType)
{
    // The letters stand for the legs of the trip: flight and hotel give "O O", a charter has only
    // the flight, and hotel-only and holiday-home offers only the hotel.
    CString letters = L"O O";
    if (travelType == TravelType::Charter)
        letters = L"O ";
    else if (travelType == TravelType::HotelOnly || travelType == TravelType::HolidayHome)
        letters = L"O";
    CString tooltip;
    // The text is put together from the same legs: a package gets flight, "and", hotel; a charter
    // stops after the flight; hotel-only and holiday-home offers skip straight to the hotel part.
    if (travelType != TravelType::HotelOnly && travelType != TravelType::HolidayHome) {
        tooltip = LoadAppText(IDS_OFFER_FLIGHT_FREE);
        if (travelType != TravelType::Charter)
            tooltip += L" " + LoadAppText(IDS_OFFER_AND) + L" ";
    }
    if (travelType != TravelType::Charter)
        tooltip += LoadAppText(IDS_OFFER_HOTEL_FREE);
    SGridCell* cell = m_model.MutableCell(row, Status);
    cell->value = letters;
    cell->tooltip = tooltip;
    cell->interior = kFreeAfterCheck;
    m_model.CellsChanged(row, Status, row, Status);
}

// Takes the price as it is, without ConvertedPrice, and writes both price cells so that a later
// FillRecord books the amount shown.
void COffersRows::ShowPrice(int row, int price)
{
    CString prefix;
    CString suffix;
    m_lookups.CurrencyAffixes(prefix, suffix);
    m_model.SetValue(row, Price, prefix + NumberText(price) + suffix);
    m_model.SetValue(row, PlainPrice, NumberText(price));
}

bool COffersRows::FillRecord(COfferRecord& record, int row, int travelType) const
{
    const CGridModel& model = m_model;
    // Row 0 is the header, so it is refused like a row past the end, and the record is left
    // untouched.
    if (row < 1 || row > model.GetRowCount())
        return false;
    auto cell = [&](int col) { return model.GetValue(row, col); };
    record.OfferID = cell(BookingId);
    record.vera = cell(Operator);
    record.datum = cell(Date);
    record.wochentag = cell(Weekday);
    record.dauer = cell(Days);
    record.leistung = cell(HotelCode);
    record.ServicePart2 = cell(TravelTypeCode);
    record.ServicePart3 = cell(ProgramType);
    record.meerblick = cell(SeaView);
    record.Zusatzleistungen = cell(Services);
    record.DepartureSeconds = cell(DepartureSeconds);
    if (travelType != TravelType::Charter) {
        record.zimmerlang = cell(Room);
        record.zimmer = cell(RoomCode);
        record.verpflegung = cell(Board);
        // Emptied first, so that a board code FindBoardText does not find leaves no long text from
        // an earlier use of the record.
        record.verplang.Empty();
        FindBoardText(record.verpflegung, record.verplang, EBoardCodeMatch::ExactCase);
    } else {
        record.zimmerlang.Empty();
        record.zimmer.Empty();
        record.verpflegung.Empty();
        record.verplang.Empty();
    }
    // Joins the codes in a fixed order with ";" between them; an empty cell still keeps its place,
    // as in "H1;;P;B7".
    record.BaString =
        cell(HotelCode) + L";" + cell(TravelTypeCode) + L";" + cell(ProgramType) + L";" + cell(BookingCode);
    record.prices.price = ToInt(cell(PlainPrice));
    record.prices.currency = m_lookups.CurrencyCode();
    // Falls back to the code itself when no name is known, so the long name is empty only if the
    // code is.
    auto airportName = [&](const CString& code) {
        CString name;
        return m_lookups.AirportName(code, name) ? name : code;
    };
    if (travelType != TravelType::HolidayHome && travelType != TravelType::HotelOnly) {
        record.hfl = cell(From);
        record.hfl_lang = airportName(record.hfl);
        record.zfl = cell(To);
        record.zfl_lang = airportName(record.zfl);
    } else {
        record.hfl.Empty();
        record.hfl_lang.Empty();
    }
    record.veralang = m_lookups.OperatorName(record.vera);
    return true;
}

// Starts the list with the chosen row, then adds rows below it with the same date, and turns to
// the next day only if these are few. It compares cell texts, so it depends on how FillRow wrote
// them.
SMultiBooking COffersRows::CollectAlternatives(int row) const
{
    const CGridModel& model = m_model;
    auto cell = [&](int r, int col) { return model.GetValue(r, col); };
    SMultiBooking multi;
    multi.entries = {
        CMultiBookingEntry(L"", L"", cell(row, BookingCode), cell(row, TravelTypeCode), ToInt(cell(row, PlainPrice)))};
    multi.departure = ToInt64(cell(row, DepartureSeconds));
    multi.duration = static_cast<unsigned>(ToInt(cell(row, Days)));
    multi.airport = cell(row, From);
    multi.room = cell(row, RoomCode);
    multi.mealPlan = cell(row, Board);
    // Date, hotel and operator are not compared here; the two loops check the date themselves.
    auto sameOffer = [&](int other) {
        return cell(other, Days) == cell(row, Days) && cell(other, From) == cell(row, From) &&
            cell(other, RoomCode) == cell(row, RoomCode) && cell(other, Board) == cell(row, Board);
    };
    auto add = [&](int other) {
        multi.entries.emplace_back(cell(other, BookingId), cell(other, OperatorSent), cell(other, BookingCode),
            cell(other, TravelTypeCode), ToInt(cell(other, PlainPrice)));
    };
    // Entry 0 is the chosen offer and does not count, so the limit of nine allows ten entries in
    // all.
    auto alternatives = [&] { return multi.entries.size() - 1; };
    const int rows = model.GetRowCount();
    for (int other = row + 1; other <= rows && alternatives() < 9; ++other) {
        if (cell(other, Status).Find(L'X') >= 0)
            continue;
        if (cell(other, Date) == cell(row, Date) && sameOffer(other))
            add(other);
    }
    // Two alternatives of the same day lead to this second search, three do not. It runs from row
    // 1, since next-day offers may also stand above the chosen row, and fills up to the same limit
    // of nine.
    if (alternatives() < 3) {
        const CString nextDay = LocalDateText(multi.departure + kDay, L"%d.%m.%y");
        for (int other = 1; other <= rows && alternatives() < 9; ++other) {
            if (cell(other, Status).Find(L'X') >= 0)
                continue;
            if (cell(other, Date) == nextDay && sameOffer(other)) {
                // Remembers the index of the first next-day entry, taken before it is added: with
                // the chosen offer and two alternatives it is 3. 0 can mean "none" because index 0
                // is the chosen offer.
                if (multi.nextDay == 0)
                    multi.nextDay = static_cast<unsigned>(multi.entries.size());
                add(other);
            }
        }
    }
    return multi;
}

CString COffersRows::TopRowDate(std::int64_t& departure) const
{
    // Without rows `departure` keeps the caller's value, so the empty text is the sign that it was
    // not set.
    if (m_model.GetRowCount() == 0)
        return {};
    departure = ToInt64(m_model.GetValue(1, DepartureSeconds));
    return m_model.GetValue(1, Date);
}

// Searches from the top and compares the ids as text, so the first of several equal ids is
// returned.
int COffersRows::FindRow(const CString& bookingId) const
{
    for (int row = 1; row <= m_model.GetRowCount(); ++row) {
        if (m_model.GetValue(row, BookingId) == bookingId)
            return row;
    }
    return 0;
}
