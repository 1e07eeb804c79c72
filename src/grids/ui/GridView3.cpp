/*
 * Shows the offers of a search as grid rows and handles what starts from them: header filters,
 * sorting, clicks, balloons, menus and follow-on requests. SetData either builds and sends a
 * request or, with "SET", reads the answer; a parsed answer first updates the filter lists in the
 * header and then fills the rows. A filter choice is stored in m_filters and queues a button event
 * to the parent, and UpdateFilterState then asks the owner bar for a new search. m_nCurrentRow is
 * shared state: row choice sets it, while the balloon timer, record filling and the hand-over read
 * it. Port(), the travel type, is read from the owner bar at each call and decides columns,
 * filters and requests.
 */
#include "grids/ui/GridView3.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <ctime>
#include <cwchar>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/GridsContext.h"
#include "common/ApplicationLog.h"
#include "grids/ui/GridAppContext.h"
#include "grids/OfferHeaderTexts.h"
#include "grids/OfferPageLinks.h"
#include "grids/OfferStatusUpdate.h"
#include "grids/OffersAnswer.h"
#include "grids/OffersRequest.h"
#include "grids/ResultAnswer.h"
#include "grids/ResultPageRequest.h"
#include "application/SPLITTER.h"
#include "grids/ui/GridView.h"
#include "grids/ui/OfferStatusPainter.h"
#include "grids/ui/GridViewHost.h"
#include "grids/ui/KLGXComboBox.h"
#include "offers/VakanzData.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"
#include "offers/ui/OfferCheckRunner.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/VAModel.h"
#include "search/ui/OfferDlgBar.h"

namespace {

using namespace OfferCol;

constexpr int kColumns = Last + 1;
constexpr int kDataColumns = 31;
constexpr UINT kErrorIcon = 0x10;
constexpr UINT kBalloonDelayMs = 200;
constexpr UINT kUspDelayMs = 800;
constexpr UINT kRefreshDelayMs = 1000;
constexpr const wchar_t* kDetailLog = L"kltermin.log";
constexpr const wchar_t* kTransferOnlyFile = L"VTO_TransOnly.ini";
constexpr COLORREF kStatusBeforeColour = RGB(220, 220, 220);

// The index is the column number. C++ fills missing entries with 0, so a column added at the end
// without a share here would start with no width share. Hidden columns are counted too, and the
// shares add up to more than 1.
const float kDefaultShares[kColumns] = {0.07F, 0.08F, 0.08F, 0.08F, 0.05F, 0.12F, 0.12F, 0.06F, 0.08F, 0.08F, 0.33F,
    0.05F, 0.05F, 0.05F, 0.08F, 0.03F, 0.03F, 0.03F, 0.10F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F,
    0.05F, 0.05F, 0.05F, 0.05F, 0.05F};

// The header-filter columns in the order of their values.
constexpr const int (&kFilterColumns)[6] = COfferHeaderFilters::kColumns;

// Reads the leading number of a cell: "1700000000" gives that number, while empty or non-numeric
// text gives 0, so a row without a departure yields 0 rather than an error.
std::int64_t ToInt64(const CString& text)
{
    return static_cast<std::int64_t>(std::wcstoll(text.GetString(), nullptr, 10));
}

CString NoFilter()
{
    return COfferHeaderFilters::NoFilter();
}

// Builds the line-separated list that a header cell takes as its choices: first "A" with the
// values B and C gives "A\nB\nC". With no values the result is just the first line.
CString JoinLines(const CString& first, const std::vector<CString>& values)
{
    CString text = first;
    for (const CString& value : values)
        text += L"\n" + value;
    return text;
}

}  // namespace

CGridView3::CGridView3(IGridsContext& context, wxWindow* parent, COfferDlgBarBase* ownerBar)
    : CResultGrid(context, parent, GridKind::Offers, ownerBar, kColumns, Percent, -1, 200)
    , m_lookups(m_context)
    , m_rows(Model(), m_lookups)
    , m_checkRunner(std::make_unique<COfferCheckRunner>(
          m_context.OffersContext(), [this](const SVacancyOutcome& outcome) { ShowVacancyOutcome(outcome); }))
{
    // The question goes through a function member, so AskToResetFilters does not depend on a
    // message box. Any result other than Yes counts as a refusal.
    m_ask = [this](const CString& question) {
        const wxString title = wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString();
        return wxMessageBox(ToWx(question), title, wxYES_NO | wxICON_QUESTION, this) == wxYES;
    };
}

CGridView3::~CGridView3()
{
    // The runner's callback captures this and writes to the rows, so the check is cancelled before
    // the members it uses are destroyed.
    m_checkRunner->Cancel();
    KillTimer(GetSafeHwnd(), kBalloonTimer);
    KillTimer(GetSafeHwnd(), kUspTimer);
}

int CGridView3::Port() const
{
    return CellToInt(PortText());
}

// A grid without an owner bar works with the fixed text "654", so Port() and the comparisons built
// on it have a number in that case too.
CString CGridView3::PortText() const
{
    return m_pOwnerBar != nullptr ? m_pOwnerBar->GetPortText() : CString(L"654");
}

CString CGridView3::Market() const
{
    return m_context.Agent().m_strCountry;
}

bool CGridView3::IsMarketplace() const
{
    ISearchBarFrame* frame = m_pOwnerBar != nullptr ? m_pOwnerBar->GetFrame() : nullptr;
    return frame != nullptr && frame->IsMarketplaceWorkspace();
}

bool CGridView3::HasHeaderFilters() const
{
    return (m_context.Switches().m_dwFeatures & Feature0::OfferHeaderFilters) != 0;
}

HWND CGridView3::MainHwnd() const
{
    return m_context.MainWindow() != nullptr ? m_context.MainWindow()->GetSafeHwnd() : nullptr;
}

// Gives null when there is no bar, no frame, or the frame's grid of that kind is not a CStdGrid,
// so callers have to test the result.
CStdGrid* CGridView3::OtherGrid(int kind) const
{
    if (m_pOwnerBar == nullptr || m_pOwnerBar->GetFrame() == nullptr)
        return nullptr;
    return dynamic_cast<CStdGrid*>(m_pOwnerBar->GetFrame()->GetResultGrid(kind));
}

int CGridView3::SelectedRowCount() const
{
    return static_cast<int>(Model().GetSelectedRows(false).size());
}

// ---- columns ----------------------------------------------------------------------------------

void CGridView3::PreSubclassWindow()
{
    CStdGrid::PreSubclassWindow();
    Model().SetColCount(kDataColumns);
    Model().SetSelectionMode(EGridSelection::MultipleRows);
    SetColumnHidden(BookingId, true);
    SetColumnHidden(OfferType, true);
    // These columns start hidden but still hold values the code needs: DepartureSeconds, for one,
    // is the sort key behind Date and the departure passed on when a row is chosen.
    for (int col = DepartureSeconds; col <= Last; ++col)
        SetColumnHidden(col, true);
    // The bits have to be taken before the header texts and the column visibility, because both
    // are worked out from m_nResultColumnBits.
    TakeResultColumnBits();
    SetHeaderTexts();
    m_nCurrencyColumn = Price;
    ApplyColumnVisibility();
    ApplyHeaderLook(1, Percent);
    m_widthFractions.assign(std::begin(kDefaultShares), std::end(kDefaultShares));
    SetTextColumns({Room, Remarks});
    // Charter widths are kept under a name of their own, Grid4; the other travel types share
    // Grid3. ShowBookedOut and ApplyTravelTypeColumns make the same choice and must stay in step
    // with it.
    LoadColumnWidths(Port() == TravelType::Charter ? L"Grid4" : L"Grid3");
}

// Where no caption is defined for the column, the text already in the header cell is returned, so
// writing the result back leaves such a header as it was.
CString CGridView3::CaptionOf(int col) const
{
    const CString caption = OfferHeaderCaption(col, Port(), m_nResultColumnBits);
    return !caption.IsEmpty() ? caption : Model().GetValue(0, col);
}

void CGridView3::SetHeaderTexts()
{
    WriteOfferHeaderTexts(Model(), Port(), m_nResultColumnBits, m_context.GetCurrencyCode(false));
}

// Touches just the columns that OfferColumnsHidden lists for these bits, this market and the
// booked-out switch; a column missing from that list keeps its present state.
void CGridView3::ApplyColumnVisibility()
{
    const bool bookedOut = (m_context.Switches().m_dwSwitches & Switch0::BookedOutShown) != 0;
    for (const auto& [col, hidden] : OfferColumnsHidden(m_nResultColumnBits, Market(), bookedOut))
        SetColumnHidden(col, hidden);
}

void CGridView3::TakeResultColumnBits()
{
    // The bar's travel type decides which columns an offer has: a charter flight no room, board
    // or sea view, a hotel-only stay no airports.
    if (m_pOwnerBar != nullptr)
        m_nResultColumnBits = m_pOwnerBar->GetTravelTypeDisplayFlags();
}

// Switches the grid to the bar's present travel type. The old rows go first, then the new bits are
// taken, since captions, visibility and widths all follow from them; the widths are laid out once
// it is settled which columns are visible.
void CGridView3::ApplyTravelTypeColumns()
{
    ClearGrid();
    TakeResultColumnBits();
    SetHeaderTexts();
    ApplyColumnVisibility();
    ApplyHeaderLook(1, Last);
    LoadColumnWidths(Port() == TravelType::Charter ? L"Grid4" : L"Grid3");
    LayoutColumnWidths();
    RedrawAll();
}

void CGridView3::ShowBookedOut(bool show)
{
    bool searchAgain = false;
    if (Model().GetRowCount() > 1) {
        // ClearGrid also resets the header filters when they are switched on, so the search that
        // follows runs without them.
        ClearGrid();
        searchAgain = true;
    }
    SetColumnHidden(Status, !show);
    LoadColumnWidths(Port() == TravelType::Charter ? L"Grid4" : L"Grid3");
    LayoutColumnWidths();
    RedrawAll();
    // The search comes last, when the column and the widths are settled. SendMessage returns after
    // the bar has handled the message, so nothing that prepares the grid may be placed behind it.
    if (searchAgain && OwnerBarHwnd() != nullptr)
        SendMessage(OwnerBarHwnd(), UM_STARTSEARCH, GridKind::Offers, 0);
}

// ---- request and answer ----------------------------------------------------------------------

bool CGridView3::CancelRequest()
{
    // Leaving header-info mode here makes the next answer count as a normal list of offers.
    // Otherwise it would merely refresh the existing rows.
    m_bHeaderInfoMode = false;
    return RequestThreadData(nullptr, false, false);
}

// Serves both directions of a request. The command "SET" says that an answer is ready to be read;
// any other command is taken as the hotel key of a new request, with data as its further
// parameters.
void CGridView3::SetData(const CString& command, const CString& data)
{
    if (command == L"SET")
        ReadAnswer();
    else
        StartRequest(command, data);
}

void CGridView3::StartRequest(const CString& command, const CString& data)
{
    // Drops a running request as CancelRequest does, but leaves m_bHeaderInfoMode alone, because
    // the options below still have to pass that mode on to the request path.
    RequestThreadData(nullptr, false, false);
    SOffersRequestOptions options;
    // The key ends at the first semicolon: "123;x" gives the key "123" and the hotel number 123. A
    // key that does not begin with a number gives hotel number 0.
    options.hotelKey = command.SpanExcluding(L";");
    m_nHotelNumber = static_cast<unsigned>(std::wcstoul(options.hotelKey.GetString(), nullptr, 10));
    options.headerBlock = HasHeaderFilters();
    options.headerInfoMode = m_bHeaderInfoMode;
    // Row 0 is the header, so 0 in m_nVacancyRow stands for no row, and no duration is set in the
    // options.
    if (m_nVacancyRow != 0)
        options.vacancyRowDuration = CellToInt(Model().GetValue(m_nVacancyRow, Days));
    options.alternatives = m_context.TakeAlternativeOffersRequest();
    options.pageSize = m_nRowLimit;
    const CString path = BuildOffersRequestPath(GridApp::PageSession(m_context, PortText()), options, data);
    // The path goes to the detail log first: a request that cannot connect is the one most in
    // need of it.
    WriteApplicationDetailLog(kDetailLog, path, true, false);
    if (!StartPageRequest(path))
        return;
    // Remembered after the request has really started, so the log entry in FillRows names the
    // request that the rows belong to. The flag beside it allows one such entry per request.
    m_strLastRequest = path;
    m_bLogPercentOnce = true;
    const int type = Port();
    if (m_pOwnerBar != nullptr && type != TravelType::Charter && type != TravelType::HolidayHome)
        m_pOwnerBar->GetSearchContextJson(path, 4);
}

void CGridView3::ShowNoRows(EResultAnswer form, const CString& answer)
{
    // No offers while header filters are set: the agent may reset them and search again, and is
    // asked instead of told.
    const bool anyFilter = m_filters.AnySet();
    const bool askToReset = form == EResultAnswer::NoResult && HasHeaderFilters() && anyFilter;
    ReportAnswerWithoutRows(form, answer, askToReset ? 0 : IDS_NO_OFFERS);
    if (askToReset)
        AskToResetFilters();
}

void CGridView3::ReadAnswer()
{
    const CString answer = TakeRequestAnswer();
    WriteApplicationDetailLog(kDetailLog, answer, false, false);
    // A search that the server cancelled was superseded by a newer one: nothing changes.
    if (IsCancelledAnswer(answer))
        return;
    // In this mode the answer updates the rows already on screen instead of replacing them, and it
    // must not reach the normal parsing below, which would set the row count anew.
    if (m_bHeaderInfoMode) {
        UpdateHeaderInfo(answer);
        return;
    }
    const bool filters = HasHeaderFilters();
    SOffersHeaderRules rules;
    const CString market = Market();
    rules.roomCode = [](DWORD bits) { return CRoomBit::GetShortText(bits); };
    // The market is captured as a copy taken before parsing, so the rule itself needs no access to
    // the grid.
    rules.mealCode = [market](int bit) {
        CBoardBit board;
        board.m_nValue = bit;
        return board.GetShortText(market);
    };
    rules.knowsOperator = [this](const CString& code) { return m_context.ReferenceData().m_vaModel.HasOperator(code); };
    // Without header filters the parser gets no rules. The row limit is the number that
    // StartRequest sent as the page size, so request and answer work with the same limit.
    const SOffersAnswer parsed = ParseOffersAnswer(answer, filters ? &rules : nullptr, m_nRowLimit);
    ReportCutFields(parsed.cutFields);
    // The header block is applied before the form is checked, so the filter lists are renewed even
    // by an answer without rows. It also has to precede ShowNoRows: that may reset the filters,
    // and applying the block afterwards would put the old lists back over the captions.
    if (parsed.header)
        ApplyHeaderBlock(*parsed.header);
    if (parsed.form != EResultAnswer::Rows) {
        ShowNoRows(parsed.form, answer);
        return;
    }

    FillRows(parsed);
}

// A refusal leaves filters and header as they are. After a Yes the filters are reset before the
// message goes out, because the new search is meant to run without them.
void CGridView3::AskToResetFilters()
{
    if (!m_ask(LoadAppText(IDS_OFFER_RESET_FILTERS_QUESTION)))
        return;
    ResetFilters();
    RedrawAll();
    if (OwnerBarHwnd() != nullptr)
        SendMessage(OwnerBarHwnd(), UM_STARTSEARCH, GridKind::Offers, 0);
}

// Replaces the rows with the parsed records in the order they arrived. Records count from 0 and
// grid rows from 1, since row 0 is the header: record 0 goes to row 1, record 9 to row 10.
void CGridView3::FillRows(const SOffersAnswer& parsed)
{
    CGridModel& model = Model();
    const int rows = static_cast<int>(parsed.records.size());
    // The lock is held until the last cell is written. An early return added between here and its
    // release would leave the model locked.
    model.SetReadOnlyLock(true);
    model.SetRowCount(rows);
    // The reselect key, the current row and the sort column describe the former rows and mean
    // nothing for the new ones. The former sort column is kept in a local so that its header
    // colour can be put back after the fill.
    m_strReselectKey.Empty();
    m_nCurrentRow = 0;
    const int formerSortColumn = m_nSortColumn;
    m_nSortColumn = -1;
    const int type = Port();
    m_rows.BeginFill(SOffersFillSettings{type, Market(), HasHeaderFilters()});
    for (int row = 1; row <= rows; ++row) {
        const SOfferLines& lines = parsed.records[static_cast<std::size_t>(row - 1)];
        // FillRow has to stand first in this condition, because it does the filling and reports a
        // wrong percent value on the side. With the flag tested first, the rows after the first
        // logged one would stay empty.
        if (m_rows.FillRow(row, lines) && m_bLogPercentOnce) {
            m_bLogPercentOnce = false;
            WriteApplicationLog(L"Wrong percent value " + CString(OfferField(lines, OfferLine::Percent)) + L"% - Req:" +
                    m_strLastRequest,
                false, false);
        }
        // The hotel code is read back from the model, so this must come after row 1 has been
        // filled.
        if (row == 1 && type != TravelType::Charter && type != TravelType::HolidayHome && m_pOwnerBar != nullptr)
            m_pOwnerBar->ShowHotelInfo(model.GetValue(1, HotelCode));
    }
    if (formerSortColumn >= 0)
        model.SetTextColour(0, formerSortColumn, 0, formerSortColumn, 0);
    // ValueOf gives null for a column without a filter, so this relies on Date staying a filter
    // column. The header then shows the chosen date, or the caption if none is chosen.
    const CString& dateFilter = *m_filters.ValueOf(Date);
    m_rows.FinishFill(
        rows, NoFilter(), dateFilter != NoFilter() ? dateFilter : CaptionOf(Date), m_clrHeaderFill, m_clrRowText);
    model.SetReadOnlyLock(false);
    RedrawAll();
    m_context.EndOneHotelSearch();
}

// ---- rows ---------------------------------------------------------------------------------------

bool CGridView3::FillOfferRecord(COfferRecord& record, int row)
{
    // Row 0 stands for the current row, or for row 1 if none has been chosen: with m_nCurrentRow
    // at 5 it becomes 5, with 0 it becomes 1. The result is still 1 in an empty grid.
    if (row == 0)
        row = m_nCurrentRow != 0 ? m_nCurrentRow : 1;
    return m_rows.FillRecord(record, row, Port());
}

// Collects one offer from several places: the customer tab of the frame, the regions grid, the
// hotels grid except for charter flights, the persons from the bar and, if ownPart is set, this
// grid's own row. Grids or bars that do not exist are skipped, and the result is true even then.
bool CGridView3::TakeUpOffer(COfferRecord& record, bool ownPart)
{
    if (m_pOwnerBar != nullptr) {
        if (ISearchBarFrame* frame = m_pOwnerBar->GetFrame())
            record.kunde = frame->CurrentCustomerTabCaption();
    }
    if (CStdGrid* regions = OtherGrid(GridKind::Regions))
        regions->FillOfferRecord(record, 0);
    if (Port() != TravelType::Charter) {
        if (CStdGrid* hotels = OtherGrid(GridKind::Hotels))
            hotels->FillOfferRecord(record, 0);
    }
    if (m_pOwnerBar != nullptr)
        record.personen = m_pOwnerBar->GetPersonsParam(CString(), 1);
    record.port = Port();
    // The 0 makes FillOfferRecord use m_nCurrentRow. That is why AddToVacancyList and
    // BuildSelectedOffer set this member to their row before calling and restore it afterwards.
    if (ownPart)
        FillOfferRecord(record, 0);
    return true;
}

CString CGridView3::GetTopRowInfo(std::int64_t& departure) const
{
    return m_rows.TopRowDate(departure);
}

void CGridView3::ClearGrid()
{
    m_bSortDescending = false;
    if (HasRows()) {
        Model().SetRowCount(0);
        m_nCurrentRow = 0;
        Model().SetCurrentCell(0, 0);
    }
    if (HasHeaderFilters())
        ResetFilters();
    // StartRequest reads a duration from this row, so the number must not outlive the rows it
    // points to.
    m_nVacancyRow = 0;
    m_followOns.Clear();
    RedrawAll();
}

// Removes the rows alone. Unlike ClearGrid it keeps the header filters, the sort direction, the
// vacancy row and the state of the follow-on requests.
void CGridView3::ClearRows()
{
    Model().SetRowCount(0);
    m_nCurrentRow = 0;
    RedrawAll();
}

// ---- header filters -----------------------------------------------------------------------------

void CGridView3::SetFilterHeader(int col, const CString& value, COLORREF fill)
{
    // Writing through the cell pointer goes past the model's own setters, so the change has to be
    // reported with CellsChanged. The other methods that use MutableCell here do the same.
    SGridCell* cell = Model().MutableCell(0, col);
    cell->value = value;
    cell->interior = fill;
    Model().CellsChanged(0, col, 0, col);
}

// Puts the no-filter entry ahead of the server's values, so a filter can be taken back from the
// same list. The header shows the filter that is set, or the column's caption when there is none.
void CGridView3::SetFilterChoices(int col, const std::vector<CString>& values, const CString& filter)
{
    SGridCell* cell = Model().MutableCell(0, col);
    cell->choices = JoinLines(NoFilter(), values);
    cell->value = filter != NoFilter() ? filter : CaptionOf(col);
    Model().CellsChanged(0, col, 0, col);
}

void CGridView3::ApplyHeaderBlock(const SOffersHeaderBlock& block)
{
    // The airports are also kept with a leading semicolon, so "FRA" is stored as ";FRA". The list
    // is rebuilt for each block and holds nothing from an earlier answer.
    m_headerAirports.clear();
    for (const CString& airport : block.airports)
        m_headerAirports.push_back(L";" + airport);
    SetFilterChoices(From, block.airports, *m_filters.ValueOf(From));
    SetFilterChoices(Days, block.durations, *m_filters.ValueOf(Days));
    // Holiday homes have no room filter: CreateHeaderFilters gives their Room header no combo, so
    // a list would have no use.
    if (Port() != TravelType::HolidayHome)
        SetFilterChoices(Room, block.rooms, *m_filters.ValueOf(Room));
    SetFilterChoices(Board, block.meals, *m_filters.ValueOf(Board));
    SetFilterChoices(Operator, block.operators, *m_filters.ValueOf(Operator));
}

void CGridView3::CreateHeaderFilters()
{
    if (Model().GetColCount() == 0)
        return;
    CGridModel& model = Model();
    const bool filters = HasHeaderFilters();
    if (filters) {
        model.SetRowCount(0);
        // The combo is created on the first call and reused later. One control serves all filter
        // columns, which is why OnHeaderFilterChanged has to ask it for its column.
        if (m_pHeaderControl == nullptr) {
            auto* combo = new CKLGXComboBox(*this, kHeaderComboId);
            RegisterCombo(combo, true);
            m_pHeaderControl = combo;
        }
    }
    for (int col : {Operator, Date, Days, From, Room, Board, To}) {
        SGridCell* cell = model.MutableCell(0, col);
        const bool combo = filters && !(col == Room && Port() == TravelType::HolidayHome);
        cell->control = combo ? GridControl::HeaderCombo : GridControl::PlainHeader;
        cell->align = EGridAlign::Left;
        cell->value = CaptionOf(col);
        // The caption is the sole choice at first; the real lists arrive with the header block of
        // an answer.
        cell->choices = combo ? CaptionOf(col) : CString();
    }
    model.CellsChanged(0, 0, 0, Last);
    m_filters.Reset();
}

// Puts the captions and the plain header colour back and clears m_filters in the same call, so the
// header does not show a filter that the search no longer uses. It starts no search itself; that
// is left to the caller.
void CGridView3::ResetFilters()
{
    for (int col : {Operator, Date, Days, From, Room, Board, To}) {
        if (col == Room && Port() == TravelType::Charter)
            continue;
        SGridCell* cell = Model().MutableCell(0, col);
        cell->choices = CaptionOf(col);
        cell->value = CaptionOf(col);
        cell->interior = m_clrHeaderFill;
    }
    Model().CellsChanged(0, 0, 0, Last);
    m_filters.Reset();
}

// Like the other filter getters, this works its value out from m_filters at each call. Nothing is
// cached, so a changed filter, market or travel type shows in the next call.
CString CGridView3::GetTourOperatorFilter() const
{
    return m_filters.SearchFilters(Market(), Port() == TravelType::HolidayHome).strTourOperators;
}

CString CGridView3::GetDateFilter() const
{
    return m_filters.SearchFilters(Market(), Port() == TravelType::HolidayHome).strDate;
}

int CGridView3::GetDurationFilter() const
{
    return m_filters.Duration();
}

CString CGridView3::GetAirportFilter() const
{
    return m_filters.SearchFilters(Market(), Port() == TravelType::HolidayHome).strDepartureAirport;
}

int CGridView3::GetRoomFilterBits() const
{
    return m_filters.RoomBits(Port() == TravelType::HolidayHome);
}

int CGridView3::GetBoardFilterBit() const
{
    return m_filters.BoardBit(Market());
}

SOffersGridFilters CGridView3::GetHeaderFilters()
{
    return m_filters.SearchFilters(Market(), Port() == TravelType::HolidayHome);
}

void CGridView3::UpdateFilterState()
{
    // Records whether the search now starting has a filter. OnHeaderFilterChanged reads this later
    // to tell whether taking a filter back calls for a new search.
    m_bFilterActive = m_filters.AnySet();
    if (OwnerBarHwnd() != nullptr)
        SendMessage(OwnerBarHwnd(), UM_STARTSEARCH, GridKind::Offers, 0);
}

void CGridView3::OnComboSelChange(int windowId)
{
    if (windowId == kHeaderComboId)
        OnHeaderFilterChanged();
}

// Filters by destination within the loaded rows, without a request. The text must match exactly:
// with "PMI" chosen, a row with "PMI" stays and one with "AYT" is hidden. The no-filter entry
// shows every row again.
void CGridView3::ApplyDestinationFilter(const CString& choice)
{
    const int rows = Model().GetRowCount();
    Model().SetFillLock(true);
    for (int row = 1; row <= rows; ++row)
        Model().HideRows(row, row, choice != NoFilter() && Model().GetValue(row, To) != choice);
    Model().SetFillLock(false);
    RedrawAll();
}

void CGridView3::OnHeaderFilterChanged()
{
    m_context.HideInfoBalloon();
    Model().ClearSelection();
    const CGridComboWnd* combo = GetCombo();
    if (combo == nullptr || combo->GetCurSel() < 0)
        return;
    const int col = combo->GetColumn();
    const CString choice = combo->GetLBText(combo->GetCurSel());
    const bool noFilter = choice == NoFilter();
    // The destination is handled before m_filters is consulted, because it hides loaded rows
    // instead of changing the search.
    if (col == To) {
        if (noFilter)
            SetFilterHeader(To, CaptionOf(To), m_clrHeaderFill);
        else
            SetFilterHeader(To, choice, kFilterActive);
        ApplyDestinationFilter(choice);
        return;
    }
    CString* value = m_filters.ValueOf(col);
    if (value == nullptr)
        return;
    *value = choice;
    if (!noFilter) {
        SetFilterHeader(col, choice, kFilterActive);
        Model().SetCurrentCell(0, col);
    } else {
        SetFilterHeader(col, CaptionOf(col), m_clrHeaderFill);
        // If the last search ran without filters, taking one back changes nothing and the search
        // is saved. If Board was active in that search, the flag is true and choosing no filter
        // for it searches again.
        if (!m_bFilterActive)
            return;
    }
    // The grid view's search button runs UpdateFilterState and so the new search.
    if (wxWindow* view = GetParent()) {
        // The event is queued rather than handled at once, so the search begins after this combo
        // handler has returned. The number 100 has to match the id of the view's search button.
        wxCommandEvent search(wxEVT_BUTTON, 100);
        search.SetEventObject(this);
        view->GetEventHandler()->AddPendingEvent(search);
    }
}

// ---- sorting and clicks --------------------------------------------------------------------------

int CGridView3::SortKeyColumn(int col) const
{
    if (col == Price) {
        const bool locked = (m_context.Switches().m_dwFeatures & Feature0::PriceSortLocked) != 0;
        return locked ? -1 : PlainPrice;
    }
    return col == Date ? DepartureSeconds : col;
}

BOOL CGridView3::OnCellClick(int row, int col, UINT keys, const wxPoint&)
{
    // A waiting balloon belongs to the previous click and is dropped first. The double-click
    // handler does the same, so a quick second click keeps the balloon of the first from
    // appearing.
    KillTimer(GetSafeHwnd(), kBalloonTimer);
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(2);
    if (row > 0) {
        if (m_context.HasInfoBalloon() && Port() == TravelType::Charter && SelectedRowCount() == 1 &&
            (keys & 0xC) == 0) {
            SetTimer(GetSafeHwnd(), kBalloonTimer, kBalloonDelayMs);
            Model().SelectRows(row, row, true);
        }
        return FALSE;
    }
    // With filters switched on, a left click on these headers belongs to the combo, so it must not
    // sort. A right click on the header still sorts by them.
    if (HasHeaderFilters() &&
        (col == Operator || col == Date || col == Days || col == From || col == To || col == Room || col == Board))
        return FALSE;
    SortByHeader(col);
    return TRUE;
}

void CGridView3::OnSelectionChanged(int, int, bool dragging, bool keyboard)
{
    if (!dragging) {
        const std::vector<int> rows = Model().GetSelectedRows(false);
        // Choosing the row that is already current does nothing, which avoids repeated messages
        // and links. Moving by keyboard passes false for the transfer, so stepping through the
        // rows does not open a transfer link each time.
        if (!rows.empty() && rows.front() != m_nCurrentRow)
            HandleRowChoice(rows.front(), !keyboard);
        if (keyboard) {
            const int type = Port();
            if (m_context.HasInfoBalloon() && type != TravelType::HolidayHome && type != TravelType::Charter)
                SetTimer(GetSafeHwnd(), kBalloonTimer, kBalloonDelayMs);
        }
    }
    // Setting a timer that is still running starts its wait again, so quick moves lead to one
    // request. Changes at 0, 300 and 600 ms give a single request at about 1400 ms.
    SetTimer(GetSafeHwnd(), kUspTimer, kUspDelayMs);
}

// Makes a row the current one and passes its dates on. Row 0 and rows beyond the end are ignored.
// The member is set first, so that whatever is started below already finds the new row.
void CGridView3::HandleRowChoice(int row, bool withTransfer)
{
    if (row < 1 || row > Model().GetRowCount())
        return;
    m_nCurrentRow = row;
    m_strReselectKey = Model().GetValue(row, BookingId);
    const int days = CellToInt(Model().GetValue(row, Days));
    const std::int64_t departure = ToInt64(Model().GetValue(row, DepartureSeconds));
    if (OwnerBarHwnd() != nullptr)
        PostMessage(OwnerBarHwnd(), UM_OFFERDATES, static_cast<WPARAM>(days), static_cast<LPARAM>(departure));
    if (m_context.Agent().m_session.HasCarRentalAgencies())
        OpenRentalCar(departure, days);
    if (withTransfer && (m_context.Switches().m_dwFeatures & Feature0::TransferOnlyTab) != 0)
        OpenTransferLink(departure, days);
}

LRESULT CGridView3::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kBalloonTimer) {
        // Timers repeat until they are stopped, so each is stopped on its first tick. The row is
        // checked again because the grid may have been cleared or refilled during the wait.
        KillTimer(GetSafeHwnd(), kBalloonTimer);
        const int row = m_nCurrentRow;
        if (row >= 1 && row <= Model().GetRowCount()) {
            const wxRect rect = GetCellRectScreen(row, Percent);
            const RECT screen{rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetBottom()};
            auto cell = [&](int col) { return Model().GetValue(row, col); };
            // The balloon leaves the keyboard with the grid.
            m_context.ShowOfferInfoBalloon(cell(Board).GetString(), cell(Services).GetString(),
                cell(HotelCode).GetString(), cell(TravelTypeCode).GetString(), cell(BookingCode).GetString(), screen,
                L"", static_cast<DWORD>(CellToInt(cell(ServiceFlags))));
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kUspTimer) {
        KillTimer(GetSafeHwnd(), kUspTimer);
        RequestUsp();
        return 0;
    }
    return CStdGrid::OnGridMessage(message, wParam, lParam);
}

// ---- status results and the header-info refresh -----------------------------------------------------

void CGridView3::SetOfferStatus(const CString& offerId, const CString& text)
{
    // The status arrives some time after the check began, and a newer search may have replaced the
    // rows by then. FindRow gives 0 in that case and the status is dropped.
    const int row = FindRow(BookingId, offerId);
    if (row == 0)
        return;
    // The parts of an update are independent of each other: one text can mark the row as free, set
    // a new price and put the offer on the vacancy list.
    const SOfferStatusUpdate update = ParseOfferStatusText(text);
    const int type = Port();
    if (update.free)
        m_rows.ShowFreeAfterCheck(row, type);
    if (update.price)
        m_rows.ShowPrice(row, *update.price);
    if (update.toVacancyList)
        AddToVacancyList(row, update);
    // The timer is set on the bar's window, so its tick arrives there and not in OnGridMessage.
    // The refresh follows one second later.
    if (update.retry && OwnerBarHwnd() != nullptr)
        SetTimer(OwnerBarHwnd(), COfferDlgBar::kRefreshOffersTimer, kRefreshDelayMs);
}

void CGridView3::AddToVacancyList(int row, const SOfferStatusUpdate& update)
{
    COfferRecord record;
    // The checked row need not be the one the user has chosen. It is made current just long enough
    // for TakeUpOffer to read it, and the user's row is then restored.
    const int current = m_nCurrentRow;
    m_nCurrentRow = row;
    TakeUpOffer(record, true);
    m_nCurrentRow = current;
    if (!update.destination.IsEmpty() && update.destination != record.zfl) {
        record.zfl = update.destination;
        CString name;
        if (m_context.GetAirportName(update.destination, name))
            record.zfl_lang = name;
    }
    // The unit prices come from the check, so they are taken over after TakeUpOffer has filled the
    // record from the row.
    record.prices.TakeStatusUnitPrices(update.unitPrices);
    record.prices.currency = m_context.GetCurrencyCode(true);
    IGridViewHost* host = CGridView::GetHost();
    SPLITTER* workspace = host != nullptr ? host->GetCurrentWorkspace() : nullptr;
    if (workspace == nullptr || !workspace->pVakanzData)
        return;
    workspace->pVakanzData->AddOffer(record, m_context.Switches().m_nVacancySource);
}

// Works in two steps. The text "init" switches the mode on, so the next request is marked with it;
// the answer to that request then comes here from ReadAnswer, ends the mode and refreshes the
// rows.
void CGridView3::UpdateHeaderInfo(const CString& text)
{
    if (text == L"init") {
        m_bHeaderInfoMode = true;
        return;
    }
    m_bHeaderInfoMode = false;
    if (text.IsEmpty() || Model().GetRowCount() < 2)
        return;
    // Parsed without header rules, and a header block is not applied here, so the filter lists
    // stay as they are.
    m_rows.RefreshRows(ParseOffersAnswer(text, nullptr, m_nRowLimit), Port());
    RedrawAll();
}

void CGridView3::ShowVacancyOutcome(const SVacancyOutcome& outcome)
{
    const int row = FindRow(BookingId, outcome.offerId);
    if (row == 0)
        return;
    using EStatus = SVacancyOutcome::EStatus;
    // An outcome that can be put as a status text takes the same path as a status from elsewhere,
    // including price and vacancy list. What remains is shown as "X" for not available or "?" with
    // the reason for anything undefined.
    if (const std::optional<CString> status = StatusTextOfOutcome(outcome)) {
        SetOfferStatus(outcome.offerId, *status);
    } else if (outcome.status == EStatus::NotAvailable) {
        m_rows.ShowStatusLetters(row, L"X", outcome.statusText);
    } else {
        CString reason;
        reason.Format(LoadAppText(IDS_OFFER_CHECK_UNDEFINED).GetString(), outcome.statusText);
        m_rows.ShowStatusLetters(row, L"?", reason);
    }
    RedrawAll();
}

// ---- follow-on requests -------------------------------------------------------------------------

void CGridView3::GetOperatorPageParams(int row, CString& params)
{
    // A negative row stands for the current one. This differs from FillOfferRecord, where 0 has
    // that meaning; here 0 would read the header cells.
    if (row < 0)
        row = m_nCurrentRow;
    // The operator text is the one stored by the last right click on a row, not read from the row
    // passed in.
    params = BuildOperatorPageParams(m_strOperatorText, Model().GetValue(row, TravelTypeCode),
        Model().GetValue(row, ProgramType), Model().GetValue(row, HotelCode), Port() == TravelType::HolidayHome);
}

void CGridView3::RequestPriceComparison()
{
    RequestComparisonForRow(m_nCurrentRow);
}

void CGridView3::RequestComparisonForRow(int row)
{
    if (row != 0 && OwnerBarHwnd() != nullptr)
        PostMessage(OwnerBarHwnd(), UM_COMPAREOFFER, 2, row);
}

CString CGridView3::BuildUspText() const
{
    return m_followOns.BuildUspText();
}

void CGridView3::RequestUsp()
{
    m_followOns.RequestUsp();
}

void CGridView3::OpenRentalCar(std::int64_t departure, int days)
{
    m_followOns.OpenRentalCar(departure, days);
}

void CGridView3::OpenTransferLink(std::int64_t departure, int days)
{
    m_followOns.OpenTransferLink(departure, days);
}

void CGridView3::CopyRowToClipboard()
{
    m_followOns.CopyRowToClipboard();
}

void CGridView3::CollectAlternatives(CSelectedOffer& out, int row) const
{
    out.m_multi = m_rows.CollectAlternatives(row);
}

// ---- menu and double click ------------------------------------------------------------------------

void CGridView3::BuildSelectedOffer(int row, const CString& tourOperator, CStdGrid* grid)
{
    m_selectedOffer = CSelectedOffer(m_strLastBookingId, tourOperator, Model().GetValue(row, To),
        ToInt64(Model().GetValue(row, DepartureSeconds)), grid);
    // The record is emptied and then filled from the given row, which is made current for the time
    // of the call. The booking parameters are taken last, so that they come from the filled
    // record.
    m_selectedOffer.m_offer.Reset();
    const int current = m_nCurrentRow;
    m_nCurrentRow = row;
    TakeUpOffer(m_selectedOffer.m_offer, true);
    m_nCurrentRow = current;
    m_strParams = m_selectedOffer.GetBookingParams();
}

void CGridView3::PostHandOver(UINT message)
{
    if (OwnerBarHwnd() == nullptr)
        return;
    // The message is handled later, so it carries its own copies; the members may have changed for
    // another row by then. The window is checked first, so no payload is made that nobody would
    // receive.
    SOfferHandOver handOver{m_strVacancyOperator, m_strVacancyHotel, m_strParams, m_selectedOffer};
    PostMessage(OwnerBarHwnd(), message, 0, CMessagePayload::Of(std::move(handOver)));
}

std::unique_ptr<wxMenu> CGridView3::CreateRowMenu(int row, int col) const
{
    return m_menu.CreateMenu(row, col);
}

void CGridView3::RunRowMenuCommand(int command, int row, int col)
{
    m_menu.RunCommand(command, row, col);
}

int CGridView3::RowMenuColumn() const
{
    return Operator;
}

BOOL CGridView3::OnCellRightClick(int row, int col, UINT, const wxPoint& point)
{
    KillTimer(GetSafeHwnd(), kBalloonTimer);
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(0);
    if (row == 0) {
        if (Model().GetRowCount() >= 2)
            SortByHeader(col);
        return TRUE;
    }
    if (row > Model().GetRowCount())
        return TRUE;
    // Stored before the menu opens, because GetOperatorPageParams works with this text when a menu
    // command needs it.
    m_strOperatorText = Model().GetValue(row, Operator);
    const int choice = PopUpRowMenu(row, point, SelectedRowCount() == 1, [&] { return CreateRowMenu(row, col); });
    RunRowMenuCommand(choice, row, col);
    return TRUE;
}

BOOL CGridView3::OnCellDoubleClick(int row, int, UINT, const wxPoint&)
{
    KillTimer(GetSafeHwnd(), kBalloonTimer);
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(2);
    // Emptied before any early return, so that a later hand-over does not carry the operator and
    // hotel of an earlier double click.
    m_strVacancyOperator.Empty();
    m_strVacancyHotel.Empty();
    if (row < 1 || row > Model().GetRowCount() || SelectedRowCount() != 1)
        return TRUE;
    m_menu.RunDoubleClickAction(row);
    return TRUE;
}

// ---- drawing ----------------------------------------------------------------------------------------

void CGridView3::OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect)
{
    // Only these cells are painted here; the look is asked for them alone.
    const bool painted = col == Status || col == Transfer || col == Promotion;
    if (painted && row >= 1 && row <= Model().GetRowCount())
        DrawStatusCells(dc, row, col, rect);
}

// Drawing and spoken text both use this one look, so what is read aloud matches what is painted.
SOfferStatusLook CGridView3::StatusLook() const
{
    return SOfferStatusLook{Port() == TravelType::Package, (m_nResultColumnBits & 0x20) != 0, Market() == L"FR"};
}

void CGridView3::DrawStatusCells(wxDC& dc, int row, int col, const wxRect& rect)
{
    DrawOfferStatusCell(dc, Model(), row, col, rect, StatusLook());
}

CString CGridView3::GetSpokenCellText(int row, int col) const
{
    CString words;
    // Cells painted as status marks get words of their own here; the remaining cells, and the
    // header, are read out by the base class.
    if (row >= 1 && row <= Model().GetRowCount() && SpokenOfferStatusCell(Model(), row, col, StatusLook(), words))
        return words;
    return CResultGrid::GetSpokenCellText(row, col);
}
