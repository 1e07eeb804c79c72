/*
 * Shows the one-way flights of one direction as grid rows, with one instance for outbound and one
 * for return. SetData either builds a page request from the bar's parameters or, with "SET", turns
 * the received answer into rows; a filled outbound grid then has the bar search the return
 * flights, and a filled return grid ends the search. Clicks copy a row into m_flight and hand it
 * to the owner bar, while bookings, exports and service-centre transfers start from the row menu
 * or a double click. Later price and vacancy updates find their row by the hidden Key column,
 * because row numbers belong to one fill and one sort order.
 */
#include "grids/ui/GridView4.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <memory>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "net/SessionIdParameter.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "common/TextHelpers.h"
#include "application/GridsContext.h"
#include "grids/LineRecordReader.h"
#include "grids/OfferHandOver.h"
#include "grids/ResultPageRequest.h"
#include "grids/ui/GridAppContext.h"
#include "net/SslConnection.h"
#include "offers/OfferRecord.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "offers/SCTransferItems.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBarBase.h"

namespace {

using namespace OneWayCol;

constexpr UINT kErrorIcon = 0x10;
constexpr COLORREF kBlack = 0;
// A comparison record starts with the row key and ends, at index 17, with the mark that decides
// the row colour.
constexpr int kCrossCheckRecordLines = 18;

// One share per column, in column order. The array is sized by Count, so a column added without a
// share here compiles and silently gets 0.
const float kDefaultShares[Count] = {
    0.1F, 0.05F, 0.143F, 0.075F, 0.096F, 0.106F, 0.13F, 0.13F, 0.13F, 0.106F, 0.1F, 0.08F, 0.08F};

// Gives bare digits without grouping or currency, the form in which OneWayPriceText is also handed
// the prices of a comparison.
CString NumberText(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

}  // namespace

// The direction is fixed here for the grid's life; it decides the grid kind, the width section and
// which half of m_flight this grid writes.
CGridView4::CGridView4(IGridsContext& context, wxWindow* parent, COfferDlgBarBase* ownerBar, bool outbound)
    : CResultGrid(context, parent, outbound ? GridKind::OutboundFlights : GridKind::ReturnFlights, ownerBar, Count,
          Percent, Percent, 200)
    , m_bIsOutbound(outbound)
{
    // The default question is a modal yes/no box, and only a Yes counts as consent. The lambda
    // holds a bare this pointer, so a copy of it must not outlive the grid.
    m_ask = [this](const CString& question) {
        const wxString title = wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString();
        return wxMessageBox(ToWx(question), title, wxYES_NO | wxICON_QUESTION, this) == wxYES;
    };
}

CGridView4::~CGridView4() = default;

// Repeats the mapping the constructor passes to the base; change both together, since the bar
// tells the two grids' picks apart by this value.
int CGridView4::Kind() const
{
    return m_bIsOutbound ? GridKind::OutboundFlights : GridKind::ReturnFlights;
}

// Separate sections let the user's column widths differ between the outbound and the return grid.
CString CGridView4::WidthSection() const
{
    return m_bIsOutbound ? L"Grid5" : L"Grid6";
}

int CGridView4::SelectedRowCount() const
{
    return static_cast<int>(Model().GetSelectedRows(true).size());
}

// Here entry.text is the operator code and entry.name the readable name. The first match wins, and
// an unknown code comes back unchanged, so the caller still has something to show.
CString CGridView4::OperatorName(const CString& code) const
{
    for (const KL_VERANSTALTER& entry : m_context.ReferenceData().m_veranstalter) {
        if (entry.text == code)
            return entry.name;
    }
    return code;
}

// An empty code skips the lookup and comes back empty; a code without a known name is shown as the
// code itself.
CString CGridView4::AirportNameOrCode(const CString& code) const
{
    CString name;
    return !code.IsEmpty() && m_context.GetAirportName(code, name) ? name : code;
}

// Collects what parsing and price display need from the market settings. The callbacks capture
// this, so the rules must not be kept beyond the grid; the callers here use them within one call.
SOneWayRules CGridView4::MarketRules() const
{
    SOneWayRules rules;
    m_context.GetCurrencyAffixes(rules.pricePrefix, rules.priceSuffix);
    // Without a positive factor convertPrice stays unset, which tells the users of the rules that
    // there is nothing to convert.
    if (m_context.Switches().m_dPriceFactor > 0) {
        rules.convertPrice = [this](const CString& price) {
            CString converted;
            m_context.ConvertPrice(converted, price, false);
            return converted;
        };
    }
    // Unlike AirportNameOrCode, this gives an empty text for an unknown airport, so the parser can
    // tell a missing name from a found one.
    rules.airportName = [this](const CString& code) {
        CString name;
        return m_context.GetAirportName(code, name) ? name : CString();
    };
    return rules;
}

// ---- columns ----------------------------------------------------------------------------------

void CGridView4::PreSubclassWindow()
{
    CStdGrid::PreSubclassWindow();
    Model().SetColCount(Last);
    Model().SetSelectionMode(EGridSelection::MultipleRows);
    SetColumnHidden(Key, true);
    SetColumnHidden(PlainPrice, true);
    // The flight-status column starts out visible only when its switch is set; ShowBookedOut can
    // change that later.
    SetColumnHidden(BookedOut, (m_context.Switches().m_dwSwitches & Switch0::BookedOutShown) == 0);
    SetHeaderTexts();
    m_nCurrencyColumn = Price;
    ApplyHeaderLook(1, Last);
    // The default shares are put in place before the widths stored for this direction are loaded.
    m_widthFractions.assign(std::begin(kDefaultShares), std::end(kDefaultShares));
    LoadColumnWidths(WidthSection());
}

void CGridView4::SetHeaderTexts()
{
    struct SHeader
    {
        int col;
        UINT text;
        UINT tip;
    };
    // A text id of 0 means no fixed caption. That is the Price column, whose header becomes the
    // currency code after the loop.
    const SHeader headers[] = {{BookedOut, IDS_OFFER_HEADER_FLIGHT, IDS_OFFER_TIP_FLIGHT},
        {FlightNo, IDS_ONEWAY_HEADER_FLIGHT_NO, IDS_ONEWAY_TIP_FLIGHT_NO},
        {Operator, IDS_OFFER_HEADER_OPERATOR, IDS_OFFER_TIP_OPERATOR},
        {From, IDS_OFFER_HEADER_FROM, IDS_OFFER_TIP_FROM}, {To, IDS_HEADER_DEST_AIRPORT, IDS_TIP_DEST_AIRPORT},
        {Weekday, IDS_OFFER_HEADER_WEEKDAY, IDS_OFFER_TIP_WEEKDAY}, {Date, IDS_OFFER_HEADER_DATE, IDS_OFFER_TIP_DATE},
        {Departs, IDS_ONEWAY_HEADER_DEPARTS, IDS_ONEWAY_TIP_DEPARTS},
        {Arrives, IDS_ONEWAY_HEADER_ARRIVES, IDS_ONEWAY_TIP_ARRIVES}, {Price, 0, IDS_OFFER_TIP_PRICE_PERSON},
        {Percent, IDS_OFFER_HEADER_PERCENT, IDS_OFFER_TIP_PERCENT}};
    CGridModel& model = Model();
    for (const SHeader& header : headers) {
        SGridCell* cell = model.MutableCell(0, header.col);
        cell->value = header.text != 0 ? LoadAppText(header.text) : CString();
        cell->tooltip = LoadAppText(header.tip);
        // Headers up to and including Price are left-aligned and those after it right-aligned, so
        // this depends on the order of the column constants.
        cell->align = header.col <= Price ? EGridAlign::Left : EGridAlign::Right;
    }
    model.SetValue(0, Price, m_context.GetCurrencyCode(false));
    model.SetValue(0, PlainPrice, L"P");
    // The cells were written through pointers, so one notice for the whole header row follows when
    // all are done.
    model.CellsChanged(0, 0, 0, Last);
}

// Switches the status column while the grid is kept from repainting. The former redraw setting is
// put back rather than simply set to true, so a caller that had already turned it off keeps it
// off.
void CGridView4::ShowBookedOut(bool show)
{
    const bool redraw = m_bRedrawOnLayout;
    m_bRedrawOnLayout = false;
    BeginBatch();
    // Calls the base's ClearGrid, not this class's own, so the picked flight is not cleared and
    // the bar is not told of a change.
    if (Model().GetRowCount() > 1)
        CStdGrid::ClearGrid();
    SetColumnHidden(BookedOut, !show);
    LoadColumnWidths(WidthSection());
    LayoutColumnWidths();
    EndBatch();
    m_bRedrawOnLayout = redraw;
    RedrawAll();
}

// Keeps code and name together. An unknown airport leaves the name empty, and FillOneWayFlight
// then falls back to the code.
void CGridView4::SetDestinationAirport(const CString& code)
{
    m_strDestinationCode = code;
    CString name;
    m_strDestinationName = !code.IsEmpty() && m_context.GetAirportName(code, name) ? name : CString();
}

// Writes the departure airport code of the first selected row. With fewer than two rows, or with
// nothing selected, text keeps what the caller put in, so preset it.
void CGridView4::GetFirstSelectedAirport(CString& text)
{
    if (Model().GetRowCount() < 2)
        return;
    const std::vector<int> rows = Model().GetSelectedRows(true);
    if (!rows.empty())
        text = Model().GetValue(rows.front(), From);
}

// Besides the rows, the pick is dropped and the bar is told that no flight is chosen any more.
void CGridView4::ClearGrid()
{
    CStdGrid::ClearGrid();
    ClearOneWayFlight();
}

// ---- request and answer ----------------------------------------------------------------------

void CGridView4::SetData(const CString& command, const CString& data)
{
    // "SET" means the answer has arrived. With any other command, only the data is used and the
    // command word itself is not passed on.
    if (command == L"SET")
        ReadAnswer();
    else
        StartRequest(data);
}

void CGridView4::StartRequest(const CString& data)
{
    RequestThreadData(nullptr, false, false);
    // A grid without an owner bar has no travel type of its own to ask for and uses 652.
    const SResultPageSession session =
        GridApp::PageSession(m_context, m_pOwnerBar != nullptr ? m_pOwnerBar->GetPortText() : CString(L"652"));
    // The bar's parameters come escaped; the grid adds only values of its own.
    CString path = session.searchUrl + L"&port=" + session.travelTypeCode;
    path.AppendFormat(L"&KID=%u", static_cast<unsigned>(session.kid));
    path += session.agencyIdParams;
    path += L"&anzahl_treffer_seite=500";
    path += data;
    path += L"&packetmask=4&zielgebiets_kenner=0&formatierung=9728&country=" + session.country;
    path.AppendFormat(L"&subagent=%d", session.subAgent);
    AppendSessionId(path, session.sessionId);
    path += L"&uc=of";
    if (session.debug)
        path += L"&VRModus=DEBUG";
    // The request is remembered only once it has started, so m_strLastRequest keeps the previous
    // address when the start fails.
    if (!StartPageRequest(path))
        return;
    m_strLastRequest = path;
}

void CGridView4::ReadAnswer()
{
    // The rows point into the answer's text, which the parsed answer keeps.
    const auto answerText = std::make_shared<const CString>(TakeRequestAnswer());
    const CString& answer = *answerText;
    // A comparison updates the rows in place: the picked flight stays picked.
    if (m_bCrossCheckArmed) {
        // This branch comes before ClearOneWayFlight and the row reset, which is what keeps the
        // pick and the row order through a comparison.
        ApplyCrossCheck(answer);
        return;
    }
    // The earlier pick refers to rows that are about to be replaced, so the bar must forget it
    // before new ones appear.
    ClearOneWayFlight();
    const SOneWayAnswer parsed =
        ReadOneWayAnswer(answerText, MarketRules(), m_strDestinationCode, m_strDestinationName);
    ReportCutFields(parsed.cutFields);
    if (parsed.form != EResultAnswer::Rows) {
        ShowNoRows(parsed.form, answer);
        return;
    }
    CGridModel& model = Model();
    // The parser was given the destination known so far and returns the one to use from now on;
    // FillOneWayFlight reads it for the arrival airport.
    m_strDestinationCode = parsed.destinationCode;
    m_strDestinationName = parsed.destinationName;
    // The lock stays on through the whole fill and is released in FinishFill, so a new early
    // return between the two would leave the grid locked.
    model.SetReadOnlyLock(true);
    // Rows of an earlier answer go first: no cell of them stays in a new row.
    model.SetRowCount(0);
    model.SetRowCount(parsed.rowCount);
    // 0 stands for no current row; FillOfferRecord then takes row 1 when it is asked for the
    // current one.
    m_nCurrentRow = 0;
    m_strReselectKey.Empty();
    // The old sort column is saved before it is overwritten, because FinishFill has to take the
    // highlight off its header.
    const int formerSortColumn = m_nSortColumn;
    // This sets the sort state only. The rows go in as the parser delivers them, and nothing here
    // sorts them again.
    m_nSortColumn = Percent;
    m_bSortDescending = true;
    // Row 0 is the header, so record 0 lands in row 1 and record 9 in row 10.
    for (std::size_t index = 0; index < parsed.records.size(); ++index)
        FillRow(static_cast<int>(index) + 1, parsed.records[index]);
    FinishFill(parsed.rowCount, formerSortColumn);
    // The two searches run one after the other: the outbound grid starts the return search through
    // the bar, and only the return grid, as the last step, ends the whole search.
    if (m_bIsOutbound) {
        if (m_pOwnerBar != nullptr)
            m_pOwnerBar->SearchReturnFlights();
    } else {
        m_context.EndOneHotelSearch();
    }
}

void CGridView4::ShowNoRows(EResultAnswer form, const CString& answer)
{
    // A cancelled search changes nothing, not even the switch.
    if (form == EResultAnswer::Cancelled)
        return;
    // No flights on a route the bar's black list names has its legal reason; every other case
    // (the server's error, an unreadable answer) says what it is.
    ReportAnswerWithoutRows(form, answer, m_bRouteBlackListed ? IDS_ONEWAY_ROUTE_BLACKLISTED : IDS_NO_OFFERS);
    // An outbound answer without rows starts no return search, so the search has to be ended here
    // for either direction.
    m_context.EndOneHotelSearch();
}

// Writes one parsed record into an existing row. The cells of the record are indexed by the same
// column constants as the grid.
void CGridView4::FillRow(int row, const SOneWayRow& record)
{
    CGridModel& model = Model();
    for (int col = 0; col < Count; ++col)
        model.SetValue(row, col, record.cells[static_cast<std::size_t>(col)]);
    SGridCell* mark = model.MutableCell(row, BookedOut);
    mark->tooltip = record.bookedOutTip;
    model.MutableCell(row, From)->tooltip = record.fromTip;
    model.MutableCell(row, To)->tooltip = record.destinationName;
    // The row colour starts at FlightNo, so the status column before it keeps a background of its
    // own, which OnDrawCell paints.
    model.SetInterior(row, FlightNo, row, Last, record.marked ? kOneWayMarkedRow : kOneWayPlainRow);
    for (int col : {Price, Percent, PlainPrice})
        model.SetAlign(row, col, row, col, EGridAlign::Right);
}

// Completes a fill by moving the sort highlight to Percent, dropping the selection and unlocking
// the model. The formerSortColumn may be negative when no column was sorted before.
void CGridView4::FinishFill(int rows, int formerSortColumn)
{
    CGridModel& model = Model();
    if (formerSortColumn >= 0 && formerSortColumn != Percent)
        model.SetTextColour(0, formerSortColumn, 0, formerSortColumn, kBlack);
    model.SetTextColour(0, Percent, 0, Percent, kSortHeader);
    model.SetCurrentCell(0, 0);
    model.ClearSelection();
    model.SetTextColour(1, 0, rows, Last, m_clrRowText);
    model.CellsChanged(0, 0, 0, Last);
    // Unlocking comes after the last change to the cells and before the repaint.
    model.SetReadOnlyLock(false);
    RedrawAll();
}

// Merges a comparison into the rows by key: price, status mark and row colour change, while the
// other cells and the row order stay. If the picked flight is among the rows, its price in
// m_flight follows.
void CGridView4::ApplyCrossCheck(const CString& answer)
{
    const SOneWayRules rules = MarketRules();
    CLineRecordReader reader(answer);
    const int count = reader.ReadCount();
    std::vector<std::wstring_view> lines;
    CGridModel& model = Model();
    const CString& pickedKey = m_bIsOutbound ? m_flight.OutboundKey : m_flight.ReturnKey;
    // Ends at the announced count or at the first record that cannot be read in full, so a
    // shortened answer still updates the rows read before it.
    for (int index = 0; index < count && reader.NextRecord(kCrossCheckRecordLines, lines); ++index) {
        // FindRow gives 0 for an unknown key, which cannot be confused with a hit because row 0 is
        // the header. Flights no longer shown are skipped.
        const int row = FindRow(Key, FieldText(lines[0]));
        if (row == 0)
            continue;
        const CString price = FieldText(lines[OneWayLine::Price]);
        // Price takes the formatted text for display and PlainPrice the number as sent, which
        // sorting and calculations read; both must change together.
        model.SetValue(row, Price, OneWayPriceText(rules, price));
        model.SetValue(row, PlainPrice, price);
        // An empty key means no pick. Without that test, a row with an empty key would count as
        // the picked one.
        if (!pickedKey.IsEmpty() && pickedKey == model.GetValue(row, Key))
            (m_bIsOutbound ? m_flight.OutboundPrice : m_flight.ReturnPrice) = CellToInt(price);
        const bool bookedOut = (static_cast<unsigned>(FieldInt(lines[OneWayLine::Flags])) & kOneWayBookedOutFlag) != 0;
        SGridCell* mark = model.MutableCell(row, BookedOut);
        // X and O are the status values OnDrawCell tells apart, so a new letter needs a change
        // there too.
        mark->value = bookedOut ? L"X" : L"O";
        mark->tooltip = LoadAppText(bookedOut ? IDS_OFFER_FLIGHT_BOOKED_OUT : IDS_OFFER_FLIGHT_FREE);
        const bool marked = FieldText(lines[kCrossCheckRecordLines - 1]) == L"1";
        model.SetInterior(row, FlightNo, row, Last, marked ? kOneWayMarkedRow : kOneWayPlainRow);
        model.CellsChanged(row, 0, row, Last);
    }
    // The bar is told once after the loop, not for each record, so it sees the final price of the
    // pick.
    HandToBar(true);
}

// ---- the picked flight ----------------------------------------------------------------------------

void CGridView4::HandToBar(bool picked)
{
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->SetChosenFlight(Kind(), m_flight, picked);
}

void CGridView4::ClearOneWayFlight()
{
    // Cleared first, so the bar receives an already empty flight along with the false.
    m_flight.Clear();
    HandToBar(false);
}

// Copies a row into this grid's half of m_flight and passes it to the bar. A row outside the data
// rows, the header included, changes nothing and does not notify the bar.
void CGridView4::FillOneWayFlight(int row)
{
    const CGridModel& model = Model();
    if (row < 1 || row > model.GetRowCount())
        return;
    auto cell = [&](int col) { return model.GetValue(row, col); };
    m_flight.Currency = m_context.GetCurrencyCode(true);
    // The arrival text comes from the destination of the search, not from the row's To cell, and
    // prefers the name over the code.
    const CString to = m_strDestinationName.IsEmpty() ? m_strDestinationCode : m_strDestinationName;
    const CString date = cell(Weekday) + L" " + cell(Date);
    // Read from PlainPrice, because the Price cell may carry currency affixes and a converted
    // amount.
    const int price = CellToInt(cell(PlainPrice));
    // Each direction fills only its own fields; the other half of m_flight stays as it is.
    if (m_bIsOutbound) {
        m_flight.OutboundTime = cell(Departs);
        m_flight.OutboundKey = cell(Key);
        m_flight.OutboundFrom = AirportNameOrCode(cell(From));
        m_flight.OutboundTo = to;
        m_flight.OutboundDate = date;
        m_flight.OutboundFlightNo = cell(FlightNo);
        m_flight.OutboundOperator = OperatorName(cell(Operator));
        m_flight.OutboundPrice = price;
    } else {
        m_flight.ReturnTime = cell(Departs);
        m_flight.ReturnKey = cell(Key);
        m_flight.ReturnFrom = AirportNameOrCode(cell(From));
        m_flight.ReturnTo = to;
        m_flight.ReturnDate = date;
        m_flight.ReturnFlightNo = cell(FlightNo);
        m_flight.ReturnOperator = OperatorName(cell(Operator));
        m_flight.ReturnPrice = price;
    }
    HandToBar(true);
}

// ---- rows ---------------------------------------------------------------------------------------

bool CGridView4::FillOfferRecord(COfferRecord& record, int row)
{
    // Row 0 asks for the current row, or for the first one when there is none. In an empty grid,
    // the range check below then turns row 1 into a false.
    if (row == 0)
        row = m_nCurrentRow != 0 ? m_nCurrentRow : 1;
    const CGridModel& model = Model();
    if (row < 1 || row > model.GetRowCount())
        return false;
    auto cell = [&](int col) { return model.GetValue(row, col); };
    // Without an owner bar, customer, persons and port keep the values the caller's record already
    // had.
    if (m_pOwnerBar != nullptr) {
        if (ISearchBarFrame* frame = m_pOwnerBar->GetFrame())
            record.kunde = frame->CurrentCustomerTabCaption();
        record.personen = m_pOwnerBar->GetPersonsParam(CString(), 1);
        record.port = CellToInt(m_pOwnerBar->GetPortText());
    }
    record.OfferID = cell(Key);
    record.hfl = cell(From);
    record.zfl = cell(To);
    record.wochentag = cell(Weekday);
    record.datum = cell(Date);
    record.vera = cell(Operator);
    record.prices.price = CellToInt(cell(PlainPrice));
    record.prices.currency = m_context.GetCurrencyCode(true);
    // The grid has no duration column, so the record states zero days.
    record.dauer = L"0";
    record.veralang = OperatorName(record.vera);
    CString name;
    // The long names are written only when the lookup succeeds, so a reused record would keep its
    // old names for an unknown airport; TransferToServiceCenter starts each row with a fresh
    // record for this reason.
    if (m_context.GetAirportName(record.zfl, name))
        record.zfl_lang = name;
    if (m_context.GetAirportName(record.hfl, name))
        record.hfl_lang = name;
    return true;
}

// Applies a vacancy status text to the row with this key. One kind of change is applied per call,
// with free tested first, then provisional, then price; an unknown key is ignored.
void CGridView4::SetOfferStatus(const CString& key, const CString& text)
{
    const int row = FindRow(Key, key);
    if (row == 0)
        return;
    const SOneWayStatus status = ReadOneWayStatus(text);
    CGridModel& model = Model();
    if (status.free) {
        SGridCell* mark = model.MutableCell(row, BookedOut);
        mark->value = L"O";
        mark->tooltip = LoadAppText(IDS_OFFER_FLIGHT_FREE);
        model.CellsChanged(row, BookedOut, row, BookedOut);
    } else if (status.provisional) {
        if (OwnerBarHwnd() != nullptr)
            SetTimer(OwnerBarHwnd(), kBarStatusTimer, kBarStatusDelayMs);
    } else if (status.price) {
        model.SetValue(row, Price, OneWayPriceText(MarketRules(), NumberText(*status.price)));
        CString& pickedKey = m_bIsOutbound ? m_flight.OutboundKey : m_flight.ReturnKey;
        // Only a change to the picked flight concerns the bar; new prices of other rows stay
        // within the grid.
        if (!pickedKey.IsEmpty() && pickedKey == model.GetValue(row, Key)) {
            (m_bIsOutbound ? m_flight.OutboundPrice : m_flight.ReturnPrice) = *status.price;
            HandToBar(true);
        }
    }
}

// ---- clicks -----------------------------------------------------------------------------------------

int CGridView4::SortKeyColumn(int col) const
{
    // Price cells hold display text, so sorting by the Price header has to read the plain number
    // instead.
    return col == Price ? PlainPrice : col;
}

BOOL CGridView4::OnCellClick(int row, int col, UINT, const wxPoint&)
{
    // While several rows are selected, a click neither sorts nor changes the picked flight.
    if (SelectedRowCount() > 1)
        return FALSE;
    if (row == 0) {
        SortByHeader(col);
        return TRUE;
    }
    if (row <= Model().GetRowCount()) {
        m_nCurrentRow = row;
        // The key is remembered rather than the row number, since sorting moves the row but does
        // not change its key.
        m_strReselectKey = Model().GetValue(row, Key);
        FillOneWayFlight(row);
    }
    return FALSE;
}

int CGridView4::RowMenuColumn() const
{
    return FlightNo;
}

BOOL CGridView4::OnCellRightClick(int row, int col, UINT, const wxPoint& point)
{
    ShowContextMenu(row, col, point);
    return TRUE;
}

void CGridView4::ShowContextMenu(int row, int col, const wxPoint& point)
{
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(0);
    const int selected = SelectedRowCount();
    if (row == 0) {
        // With one row selected, a right click on a header sorts just as a left click does; in no
        // case does the header open a menu.
        if (selected == 1)
            SortByHeader(col);
        return;
    }
    if (row > Model().GetRowCount())
        return;
    const std::vector<int> selectedRows = Model().GetSelectedRows(true);
    // A right click with a single selection also picks the flight, so the bar is up to date before
    // a menu command runs.
    if (selected == 1)
        FillOneWayFlight(row);
    m_strChosenOperator = Model().GetValue(row, Operator);
    // The clicked row becomes the current one once it is selected, before its menu is made.
    const int choice = PopUpRowMenu(row, point, selected == 1, [&] {
        if (selected == 1)
            m_nCurrentRow = row;
        return CreateRowMenu(row, col, selected);
    });
    RunRowMenuCommand(choice, row, col, selectedRows);
}

// Builds the menu from the row's operator and the agency's switches. With several rows selected,
// only the copy and cancel entries remain, as the others need one definite offer.
std::unique_ptr<wxMenu> CGridView4::CreateRowMenu(int row, int col, int selected) const
{
    auto menu = std::make_unique<wxMenu>();
    auto add = [&](int id, UINT text) { menu->Append(id, ToWx(LoadAppText(text))); };
    if (selected == 1) {
        const CSessionContext& session = m_context.Agent().m_session;
        const DWORD features = m_context.Switches().m_dwFeatures;
        const DWORD switches = m_context.Switches().m_dwSwitches;
        const DWORD switches2 = m_context.Switches().m_dwSwitches2;
        const CString code = Model().GetValue(row, Operator);
        // Kind 0 is operator code BUY, 2 is SPT, 3 an operator the session lists for the booking
        // mask, and 1 all others. The two fixed codes are tested first, so they never become kind
        // 3.
        int kind = 1;
        if (code == L"BUY")
            kind = 0;
        else if (code == L"SPT")
            kind = 2;
        else if (session.IsMaskTourOperator(code.GetString()))
            kind = 3;
        const DWORD systems = session.GetReservationSystems();
        // With systems 0x41 and an ordinary operator (kind 1), both the booking request and the
        // mask are offered; with 0x1 alone, only the request. Kind 3 gets the mask whatever the
        // bits say, and kinds 0 and 2 get neither.
        if ((systems & 0x1) != 0 && (kind == 1 || kind == 3))
            add(MenuBookingRequest, IDS_OFFER_MENU_BOOKING_REQUEST);
        if (((systems & 0x40) != 0 && kind == 1) || kind == 3) {
            // A code with a hyphen, such as "AB-CD", gets separate flight and hotel entries if the
            // feature is on; otherwise there is one common mask entry.
            if ((features & Feature0::BookingMaskOperators) != 0 && code.Find(L'-') >= 0) {
                add(MenuMaskFlight, IDS_OFFER_MENU_MASK_FLIGHT);
                add(MenuMaskHotel, IDS_OFFER_MENU_MASK_HOTEL);
            } else {
                add(MenuBookingMask, IDS_OFFER_MENU_MASK);
            }
        }
        if (kind == 0)
            add(MenuBuy, IDS_OFFER_MENU_BUY);
        if (kind == 2)
            add(MenuSpecialTours, IDS_OFFER_MENU_SPECIAL_TOURS);
        if ((switches & Switch0::CarRental) != 0) {
            menu->AppendSeparator();
            add(MenuRentalCar, IDS_OFFER_MENU_RENTAL_CAR);
        }
        if ((features & Feature0::OfferAdmin) != 0) {
            menu->AppendSeparator();
            add(MenuAdmin, IDS_OFFER_MENU_ADMIN);
        }
        if ((features & Feature0::ServiceCenter) != 0 || (switches2 & Switch1::MarketUk) != 0) {
            add(MenuServiceCenter, IDS_MENU_SERVICECENTER);
            add(MenuServiceCenterMark, IDS_MENU_SC_MARK);
            // The UK market gets the service-centre and mark entries but no unmark entry.
            // Elsewhere unmark is listed but greyed out until the marks switch is set.
            if ((switches2 & Switch1::MarketUk) == 0) {
                add(MenuServiceCenterUnmark, IDS_MENU_SC_UNMARK);
                menu->Enable(MenuServiceCenterUnmark, (switches & Switch0::ServiceCenterMarks) != 0);
            }
            menu->AppendSeparator();
        }
        const CString value = Model().GetValue(row, col);
        if (m_context.Agent().m_strAgencyName == L"KL" && !value.IsEmpty()) {
            CString text;
            // An ampersand in a menu label marks the shortcut letter, so a cell value containing
            // one has to be escaped to show as it is.
            text.Format(LoadAppText(IDS_GRID_COPY_VALUE).GetString(), EscapeMnemonics(value).GetString());
            menu->Append(MenuCopyValue, ToWx(text));
            menu->AppendSeparator();
        }
    }
    menu->AppendSeparator();
    if ((m_context.Switches().m_dwSwitches & Switch0::GridToClipboard) != 0)
        add(MenuCopyGrid, IDS_GRID_COPY_ALL);
    add(MenuCancel, IDS_TAB_MENU_CANCEL);
    return menu;
}

// Works from m_strChosenKey and m_strChosenOperator, so both must be set before the call; the row
// number plays no part. The booking parameters are derived at once and must be read again if the
// offer changes afterwards.
void CGridView4::BuildSelectedOffer(int row)
{
    (void)row;
    m_selectedOffer = CSelectedOffer(m_strChosenKey, m_strChosenOperator, CString(), 0, nullptr);
    m_strBookingParams = m_selectedOffer.GetBookingParams();
}

void CGridView4::RunRowMenuCommand(int command, int row, int col, const std::vector<int>& selectedRows)
{
    if (row < 1 || row > Model().GetRowCount())
        return;
    m_strChosenOperator = Model().GetValue(row, Operator);
    m_strChosenKey = Model().GetValue(row, Key);
    // The two split entries differ from the normal mask only in the key: K becomes K_0_0000_1 for
    // the flight and K_0_0000_2 for the hotel. This must happen before BuildSelectedOffer derives
    // the parameters from the key.
    if (command == MenuMaskFlight || command == MenuMaskHotel) {
        m_strChosenKey += command == MenuMaskFlight ? L"_0_0000_1" : L"_0_0000_2";
        command = MenuBookingMask;
    }
    BuildSelectedOffer(row);
    const HWND bar = OwnerBarHwnd();
    switch (command) {
    case MenuBookingRequest:
        RequestBooking(row);
        break;
    case MenuBookingMask:
        // SendMessage returns only after the bar has handled it, so a pointer to the member is
        // enough here.
        if (bar != nullptr)
            SendMessage(bar, UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&m_strBookingParams));
        break;
    case MenuRentalCar:
        // The car is picked up where the flight lands (the text lives during the call).
        if (bar != nullptr) {
            const CString station = Model().GetValue(row, To);
            SendMessage(bar, WM_COMMAND, 32772, reinterpret_cast<LPARAM>(&station));
        }
        break;
    case MenuBuy:
    case MenuSpecialTours:
        if (bar != nullptr)
            SendMessage(bar, UM_CRSEXPORTREQUEST, static_cast<WPARAM>(command - 110),
                reinterpret_cast<LPARAM>(&m_strBookingParams));
        break;
    case MenuServiceCenterMark:
        TransferToServiceCenter(selectedRows);
        break;
    case MenuServiceCenter:
        if (bar != nullptr)
            PostMessage(bar, UM_SHOWSERVICECENTER, 0, 0);
        break;
    case MenuServiceCenterUnmark:
        if (m_ask(LoadAppText(IDS_SC_UNMARK_QUESTION)) && m_pOwnerBar != nullptr)
            m_pOwnerBar->RunSCTransfer();
        break;
    case MenuCopyValue:
        m_context.CopyToClipboard(Model().GetValue(row, col), GetSafeHwnd());
        break;
    case MenuAdmin:
        if (bar != nullptr)
            SendMessage(bar, UM_OPENKILLRULES, 0, reinterpret_cast<LPARAM>(&m_strBookingParams));
        break;
    case MenuCopyGrid:
        CopyAllToClipboard();
        break;
    default:
        break;
    }
    // RequestBooking has only posted its hand-over by now, so the key is kept; after any other
    // command it is dropped.
    if (command != MenuBookingRequest)
        m_strChosenKey.Empty();
}

// Turns the selected rows into transfer items and opens the dialog with them. Rows outside the
// data are skipped; if none remain or the dialog cannot be set up, an error message appears
// instead.
void CGridView4::TransferToServiceCenter(const std::vector<int>& rows)
{
    m_strBookingParams.Empty();
    const bool withAirport = m_pOwnerBar != nullptr && (m_pOwnerBar->GetTravelTypeDisplayFlags() & 0x2) != 0;
    std::vector<SCTransferRow> items;
    COfferRecord record;
    for (int row : rows) {
        if (row < 1 || row > Model().GetRowCount())
            continue;
        record = COfferRecord();
        FillOfferRecord(record, row);
        MarkAsOneWayOffer(record);
        const SServiceCenterOfferCells cells{Model().GetValue(row, Operator), Model().GetValue(row, Date),
            Model().GetValue(row, From), Model().GetValue(row, Price)};
        // Numbered by the items collected so far, so skipped rows leave no gap: rows 3 and 7
        // become items 1 and 2.
        const int number = static_cast<int>(items.size()) + 1;
        items.push_back(OneWayTransferRow(number, Model().GetValue(row, Key), cells, record, withAirport));
    }
    // Taken before the items are moved into the call below; reading the size there could give that
    // of an emptied vector.
    const int count = static_cast<int>(items.size());
    CGetHotelForSDruck dialog(m_context.OffersContext(), nullptr);
    if (count > 0 &&
        dialog.InitFromRows(GetOwnerBar(), std::move(items), count, record, CSCTransferItems::kModeOffers) == 1)
        dialog.DoModal();
    else
        GridApp::ShowMessage(m_context, LoadAppText(IDS_OFFER_EXPORT_ERROR), kErrorIcon);
}

// Selects the row, builds the complete offer and asks the bar to check its vacancy. Without a bar,
// the selection and the chosen offer are still set, but no check starts.
void CGridView4::RequestBooking(int row)
{
    if (row < 1 || row > Model().GetRowCount())
        return;
    SelectRow(row);
    m_nCurrentRow = row;
    m_strChosenKey = Model().GetValue(row, Key);
    m_strChosenOperator = Model().GetValue(row, Operator);
    BuildSelectedOffer(row);
    // The record inside the selected offer is reset before filling, because fields without a value
    // in this row would otherwise keep older content.
    m_selectedOffer.m_offer.Reset();
    FillOfferRecord(m_selectedOffer.m_offer, row);
    MarkAsOneWayOffer(m_selectedOffer.m_offer);
    m_selectedOffer.m_pGrid = this;
    // Read a second time, now that the offer record and the grid pointer are filled in.
    m_strBookingParams = m_selectedOffer.GetBookingParams();
    Model().SelectRows(row, row, true);
    RedrawAll();
    if (m_pOwnerBar == nullptr || OwnerBarHwnd() == nullptr)
        return;
    // Registered before the message is posted, so the grid is already the receiver when the check
    // reports a status.
    m_pOwnerBar->SetVacancyStatusReceiver(this);
    m_strOperatorText = m_strChosenOperator.Std();
    SOfferHandOver handOver{CString(m_strOperatorText), CString(), m_strBookingParams, m_selectedOffer};
    // The bar handles a posted message after this method has returned, so the data travels in a
    // payload and not as a pointer to the local hand-over.
    PostMessage(OwnerBarHwnd(), UM_OPENVACANCY, 0, CMessagePayload::Of(std::move(handOver)));
}

BOOL CGridView4::OnCellDoubleClick(int row, int, UINT, const wxPoint&)
{
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(2);
    if (row < 1 || row > Model().GetRowCount() || SelectedRowCount() != 1)
        return TRUE;
    // The booking is requested first and makes the row current; then the flight is handed to the
    // bar as the pick. TRUE is returned on all paths, also when nothing was done.
    RequestBooking(row);
    FillOneWayFlight(row);
    return TRUE;
}

LRESULT CGridView4::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base sees each message first and its result is what the caller gets; the timer only adds
    // a selection update on top.
    const LRESULT result = CStdGrid::OnGridMessage(message, wParam, lParam);
    if (message == WM_TIMER && wParam == kBarStatusTimer)
        OnSelectionChanged(0, 0, false, false);
    return result;
}

// ---- drawing ----------------------------------------------------------------------------------------

void CGridView4::OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect)
{
    if (col != BookedOut || row < 1 || row > Model().GetRowCount())
        return;
    // Anything without an X, an empty cell included, is drawn as free.
    const bool bookedOut = Model().GetValue(row, BookedOut).Find(L'X') >= 0;
    dc.SetBrush(wxBrush(ToWxColour(bookedOut ? kBookedOutColour : kFreeColour)));
    // No outline for the coloured background; the black pen is set afterwards for the mark alone.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    // The 8x8 mark: a cross for booked out, a tick for free.
    const int x = rect.GetLeft() + 1;
    // Centres the mark vertically: for a cell with top 100 and height 20, top is 100 + 10 - 4 =
    // 106, and the strokes run from 107 to 113.
    const int top = rect.GetTop() + rect.GetHeight() / 2 - 4;
    dc.SetPen(*wxBLACK_PEN);
    if (bookedOut) {
        dc.DrawLine(x + 1, top + 1, x + 7, top + 7);
        dc.DrawLine(x + 7, top + 1, x + 1, top + 7);
    } else {
        dc.DrawLine(x, top + 4, x + 3, top + 7);
        dc.DrawLine(x + 3, top + 7, x + 8, top + 1);
    }
}
