/*
 * Carries what the result grids have in common: selection, sorting, column widths kept as shares
 * of the window, and the life of a page request. StartPageRequest connects and starts the request
 * thread, whose answer comes back as UM_REQUESTDATA or UM_REQUESTDONE through OnGridMessage; data
 * then goes to SetData, which a derived grid fills in. m_nCurrentRow is 0 when no row is chosen.
 * The empty methods are defaults for grids that lack the feature concerned.
 */
#include "grids/ui/StdGrid.h"

#include <wx/cursor.h>

#include <array>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "common/SwitchBits.h"
#include "common/WinInetErrorCodes.h"
#include "application/GridsContext.h"
#include "common/ApplicationLog.h"
#include "grids/CellNumbers.h"
#include "grids/ColumnShares.h"
#include "grids/ResultPageRequest.h"
#include "net/SslConnection.h"
#include "platform/Profile.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/OfferInfoText.h"

namespace {

constexpr COLORREF kBackgroundWhite = 0xFFFFFF;
constexpr COLORREF kBackgroundLocalBooking = 0x000495;  // dark red
constexpr COLORREF kBackgroundTestBooking = 0x804000;   // dark blue
constexpr COLORREF kGridLines = 0x0066CC;
constexpr COLORREF kSelection = 0x66CCFF;
constexpr COLORREF kSortedDescending = 0xC80000;
constexpr COLORREF kSortedAscending = 0x0000C8;
constexpr UINT kInformationIcon = 0x40;
constexpr UINT kErrorIcon = 0x10;

// The profile key of a column's width share: column 3 is stored as cs_3. Renumbering the columns
// would give stored widths to the wrong ones.
CString ShareName(int col)
{
    CString name;
    name.Format(L"cs_%d", col);
    return name;
}

}  // namespace

// The column count includes column 0 and sizes both vectors, which are indexed by column number.
// The shares stay 0 until they are set, for instance by LoadColumnWidths.
CStdGrid::CStdGrid(IGridsContext& context, wxWindow* parent, wxWindowID id, COfferDlgBarBase* ownerBar, int columns,
    int descendingFirstColumn, int sortColumn, int rowLimit)
    : CGridCtrl(parent, id)
    , m_context(context)
    , m_hiddenColumns(static_cast<std::size_t>(columns), false)
    , m_widthFractions(static_cast<std::size_t>(columns), 0.0F)
    , m_nRowLimit(rowLimit)
    , m_nSortColumn(sortColumn)
    , m_nDescendingFirstColumn(descendingFirstColumn)
    , m_pOwnerBar(ownerBar)
    , m_nColumns(columns)
{
    // Columns are shares of the window's width, so each change of size lays them out again. Skip
    // lets the base grid handle the event too.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutColumnWidths();
    });
    // The grid's own window gets the mouse and the cursor.
    GetGridWindow()->Bind(wxEVT_SET_CURSOR, [](wxSetCursorEvent& event) {
        // Any running request shows the wait cursor, not just one this grid started.
        if (IsRequestRunning())
            event.SetCursor(wxCursor(wxCURSOR_WAIT));
        else
            event.Skip();
    });
    GetGridWindow()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (m_pOwnerBar != nullptr) {
            // The popup is tested against screen coordinates, while the mouse event has those of
            // the grid window. The event is skipped afterwards so that the click still reaches the
            // grid.
            const wxPoint screen = GetGridWindow()->ClientToScreen(event.GetPosition());
            m_pOwnerBar->ClosePopupOutside(POINT{screen.x, screen.y});
        }
        event.Skip();
    });
}

CStdGrid::~CStdGrid() = default;

void CStdGrid::PreSubclassWindow()
{
    m_bSortDescending = true;
    SetWindowStyleFlag((GetWindowStyleFlag() & ~wxBORDER_MASK) | wxBORDER_STATIC);
    COLORREF background = kBackgroundWhite;
    {
        const SAgentSwitches& switches = m_context.Switches();
        // The local booking colour needs both its own switch and the development servers. Without
        // the latter the test booking switch still decides, and otherwise the background stays
        // white.
        const bool development = (switches.m_dwSwitches & Switch0::DevelopmentServers) != 0;
        if ((switches.m_dwSwitches2 & Switch1::LocalBooking) != 0 && development)
            background = kBackgroundLocalBooking;
        else if ((switches.m_dwSwitches2 & Switch1::SearchTestBooking) != 0)
            background = kBackgroundTestBooking;
    }
    SetGridBackground(background);
    SetGridLineColour(kGridLines);
}

bool CStdGrid::FillOfferRecord(COfferRecord&, int)
{
    return true;
}

bool CStdGrid::GetMealPlanText(const CString& code, CString& text)
{
    return FindBoardText(code, text, EBoardCodeMatch::ExactCase);
}

// A column of -1 means that the grid has no currency column; the caller learns this from the
// false.
bool CStdGrid::SetCurrencyHeader(const CString& text)
{
    if (m_nCurrencyColumn == -1)
        return false;
    Model().SetValue(0, m_nCurrencyColumn, text);
    return true;
}

int CStdGrid::SelectRowById(int)
{
    return -1;
}
const CString* CStdGrid::GetSelectedAirport()
{
    return nullptr;
}
void CStdGrid::ApplyTravelTypeColumns() { }

void CStdGrid::ClearGrid()
{
    // Reset even when the grid is empty. With false here, the next sort by the unchanged sort
    // column reverses to descending.
    m_bSortDescending = false;
    if (!HasRows())
        return;
    Model().SetRowCount(0);
    SelectRow(1);
    m_nCurrentRow = 0;
}

void CStdGrid::FocusGrid()
{
    SetFocus();
}

void CStdGrid::ResetSelection()
{
    m_nCurrentRow = 0;
    Model().SetCurrentCell(0, 0);
    Model().ClearSelection();
    RedrawAll();
}

void CStdGrid::CopyAllToClipboard()
{
    m_context.CopyToClipboard(Model().ToClipboardText(), GetSafeHwnd());
}

void CStdGrid::GetRowInfoParams(int, CString&) { }
void CStdGrid::GetHotelPageParams(CString&, int) { }

// Gives an empty text when no row is chosen or the column lies past the last one. The text is
// emptied first so that no former value remains.
void CStdGrid::GetCellText(int col, CString& text)
{
    text.Empty();
    if (m_nCurrentRow != 0 && col <= Model().GetColCount())
        text = Model().GetValue(m_nCurrentRow, col);
}

// The default comes back when ParseExactInt refuses the cell's text, so a caller can't tell a
// default from the same number in the cell.
int CStdGrid::GetCellInt(int col, int defaultValue)
{
    int value = 0;
    return ParseExactInt(Model().GetValue(m_nCurrentRow, col), value) ? value : defaultValue;
}

CString CStdGrid::GetCellString(int col)
{
    return Model().GetValue(m_nCurrentRow, col);
}

void CStdGrid::GetSelectedTravelPeriod(int&, int&) { }
void CStdGrid::GetFirstSelectedAirport(CString&) { }
void CStdGrid::CreateHeaderFilters() { }
void CStdGrid::SetOfferStatus(const CString&, const CString&) { }

// The state is kept twice: the model hides the column, and the flag is what IsColumnShown reads
// when widths are loaded. Changing one without the other would let them drift apart.
void CStdGrid::SetColumnHidden(int col, bool hide)
{
    if (col < 0 || col >= m_nColumns)
        return;
    m_hiddenColumns[static_cast<std::size_t>(col)] = hide;
    Model().HideColumn(col, hide);
}

void CStdGrid::SetData(const CString&, const CString&) { }
void CStdGrid::ShowBookedOut(bool) { }

// Clears the old selection and then selects the row with a notification. A row outside 1 to the
// row count, such as 0, only clears. Asking for the current row does nothing, so callers must not
// set m_nCurrentRow beforehand.
void CStdGrid::SelectRow(int row)
{
    if (row == m_nCurrentRow)
        return;
    Model().SetCurrentCell(0, 0);
    Model().ClearSelection();
    if (row >= 1 && row <= Model().GetRowCount()) {
        Model().SetCurrentCell(row, 1);
        SelectRowsNotify(row, row, true);
    } else {
        RedrawAll();
    }
}

// Sorts by the values of keyCol but marks and remembers the header of col, so a shown price can be
// ordered by a plain number held elsewhere. A negative keyCol sorts by col itself, and a negative
// col stands for the column sorted by last.
void CStdGrid::SortByColumn(int col, int keyCol)
{
    if (col < 0)
        col = m_nSortColumn;
    if (col < 0 || !HasRows())
        return;
    // A second sort by the same column turns the direction round. A new column starts ascending,
    // except the one named as descending first: if that is column 4, its first click sorts
    // descending and its second ascending.
    if (col == m_nSortColumn)
        m_bSortDescending = !m_bSortDescending;
    else
        m_bSortDescending = col == m_nDescendingFirstColumn;
    Model().SortRows(keyCol >= 0 ? keyCol : col, m_bSortDescending);
    const int lastCol = Model().GetColCount();
    // The whole header row is reset before one header is coloured, which also removes the mark a
    // new answer left.
    Model().SetTextColour(0, 0, 0, lastCol, 0);
    Model().SetTextColour(0, col, 0, col, m_bSortDescending ? kSortedDescending : kSortedAscending);
    m_nSortColumn = col;
    // Sorting moves the rows, so the chosen one is looked up again by its key, not by its old
    // number.
    ReselectKeyRow();
    RedrawAll();
}

// The key is searched for in column 0. A result of 0 is the header row and means that there is
// nothing to select again.
void CStdGrid::ReselectKeyRow()
{
    // The row is selected again quietly: it is the row that was chosen before the sort, not a
    // new choice.
    if (const int row = Model().FindRow(0, m_strReselectKey.Std())) {
        Model().SetCurrentCell(row, 0);
        Model().SelectRows(row, row, true);
    }
}

void CStdGrid::LayoutColumnWidths()
{
    // Shares become pixels of the present client width. The batch holds back repainting until all
    // widths are set; with m_bRedrawOnLayout off, repainting is left to the caller.
    const std::vector<int> widths = ColumnPixelWidths(m_widthFractions, GetGridClientWidth());
    if (m_bRedrawOnLayout)
        BeginBatch();
    FitColWidthsPixels(widths);
    if (m_bRedrawOnLayout) {
        EndBatch();
        Refresh();
    }
}

// Remembers the section, under which OnColumnResize later stores dragged widths, and reads the
// stored shares from it. Without an open profile all stored texts stay empty and the defaults
// count. New shares reach the screen at the next LayoutColumnWidths.
void CStdGrid::LoadColumnWidths(const CString& section)
{
    m_strWidthSection = section;
    std::vector<CString> stored(m_widthFractions.size());
    std::vector<bool> hidden(m_widthFractions.size());
    for (std::size_t col = 0; col < stored.size(); ++col) {
        if (CProfile::IsOpen())
            stored[col] = CProfile::Instance().GetString(section, ShareName(static_cast<int>(col)));
        // A column counts as hidden when either the model or IsColumnShown says so, as a derived
        // grid may have its own rule.
        hidden[col] = Model().IsColumnHidden(static_cast<int>(col)) || !IsColumnShown(static_cast<int>(col));
        // A share kept from the agent's drag is the agent's width; a default share only a wish.
        SetUserWidth(static_cast<int>(col), !stored[col].IsEmpty());
    }
    NormaliseColumnShares(m_widthFractions, stored, hidden);
}

void CStdGrid::OnQueryCellStyle(int row, int col, SGridCell& style) const
{
    // The base fills in the cell's own style first, so that the selection colours laid over it
    // win. Cells with another control than text keep their look in a selected row.
    CGridCtrl::OnQueryCellStyle(row, col, style);
    if (row >= 1 && style.control == GridControl::Text && Model().IsRowSelected(row)) {
        style.interior = kSelection;
        style.textColour = 0;
    }
}

// A column number outside the grid's range counts as shown.
bool CStdGrid::IsColumnShown(int col) const
{
    return col < 0 || col >= m_nColumns || !m_hiddenColumns[static_cast<std::size_t>(col)];
}

// Turns the dragged pixel width into a share of the client width and refuses the drag when
// ShareOfResize can't. The share is written to the profile at once, but only after
// LoadColumnWidths has named a section; before that it lasts as long as the grid.
BOOL CStdGrid::OnColumnResize(int col, int width)
{
    float share = 0;
    if (!ShareOfResize(width, GetGridClientWidth(), share))
        return FALSE;
    if (col >= 0 && col < m_nColumns) {
        m_widthFractions[static_cast<std::size_t>(col)] = share;
        if (!m_strWidthSection.IsEmpty() && CProfile::IsOpen())
            CProfile::Instance().WriteString(m_strWidthSection, ShareName(col), FormatShare(share));
    }
    return TRUE;
}

BOOL CStdGrid::CanStartSelection(int row, int)
{
    // The grid's own search is about to replace its rows: no choice among them until it answered.
    if (row == 0 || IsOwnSearchRunning())
        return FALSE;
    // While another search runs, a row can be chosen only in a grid whose click starts the next
    // search.
    return ClickStartsNextSearch() || !IsRequestRunning();
}

// Compares the number noted in StartPageRequest with the current one. Once another request has
// started the numbers differ, so no reset is needed; a negative number means that this grid has
// not searched yet.
bool CStdGrid::IsOwnSearchRunning() const
{
    return m_ownSearch >= 0 && g_hRequestThread.load() == m_ownSearch;
}

// Only the header row takes input; the data rows are for display.
BOOL CStdGrid::CanStartEditing(int row, int)
{
    return row == 0;
}

void CStdGrid::InvalidateCellRange(int row1, int col1, int row2, int col2)
{
    // While the model is being filled, repaints are dropped here, so whoever fills it has to
    // redraw at the end.
    if (Model().IsFillLocked())
        return;
    CGridCtrl::InvalidateCellRange(row1, col1, row2, col2);
}

BOOL CStdGrid::ProcessGridKey(wxKeyEvent& event)
{
    // Any key stops the search that runs, whoever started it.
    if (IsRequestRunning())
        RequestThreadData(nullptr, false, false);
    // True for the two Delete keys alone, whether or not a search was stopped.
    return event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE;
}

LRESULT CStdGrid::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_REQUESTDATA)
        return OnRequestData(wParam, lParam);
    if (message == UM_REQUESTDONE)
        return OnRequestDone(wParam, lParam);
    return CGridCtrl::OnGridMessage(message, wParam, lParam);
}

LRESULT CStdGrid::OnRequestData(WPARAM wParam, LPARAM)
{
    // A complete answer is passed on through SetData with the word SET; the answer itself is not
    // in the message.
    if (wParam != REQUESTDATA_MAYBE_CUT) {
        SetData(L"SET", L"");
    } else {
        // The connection was closed under the answer: it may be cut short, so it is not read.
        LogPageRequest(L"answer maybe cut short");
        // On development servers the cut answer is only logged, without a message box.
        if ((m_context.Switches().m_dwSwitches & Switch0::DevelopmentServers) == 0 && m_context.Shell() != nullptr)
            m_context.Shell()->ShowMessage(
                RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_ABORTED),
                kInformationIcon);
    }
    wxSetCursor(wxNullCursor);
    return 0;
}

LRESULT CStdGrid::OnRequestDone(WPARAM wParam, LPARAM lParam)
{
    // Done before the test for a cancelled request, so that the wait cursor goes away in the
    // silent case as well.
    wxSetCursor(wxNullCursor);
    const DWORD error = static_cast<DWORD>(lParam);
    const ERequestFailure failure = ClassifyRequestFailure(wParam, error);
    // A cancelled request (a newer search took over, a key in a grid) stays silent.
    if (failure == ERequestFailure::Cancelled)
        return 0;
    LogPageRequest(RequestFailureLogText(wParam, error));
    // No connection at all keeps the program's connection text (hotline, or the clock for a
    // certificate out of date); the others say what happened.
    if (failure == ERequestFailure::NoConnection)
        m_context.ShowConnectionError(error);
    else if (m_context.Shell() != nullptr)
        m_context.Shell()->ShowMessage(RequestFailureText(wParam, error), kErrorIcon);
    return 0;
}

// Returns false, with the former path and start time unchanged, when there is no connection. The
// path has to be set on the connection before the thread starts, and the window handle tells the
// thread where to report.
bool CStdGrid::StartPageRequest(const CString& path)
{
    if (!ConnectForRequest())
        return false;
    m_strPagePath = path;
    m_pageStart = std::chrono::steady_clock::now();
    g_sslConnection.SetRequestPath(path.Std());
    RequestThreadData(GetSafeHwnd(), true, false);
    // The service numbers its requests; the number stays current until the request answered,
    // failed or a later start cancelled it.
    m_ownSearch = g_hRequestThread.load();
    return true;
}

// Deals with the answers that bring no rows: empties the grid, writes the log and tells the user.
// Rows and Cancelled return before anything is cleared, so a cancelled search leaves the old rows
// standing.
void CStdGrid::ReportAnswerWithoutRows(EResultAnswer form, const CString& answer, UINT noResultText)
{
    if (form == EResultAnswer::Cancelled || form == EResultAnswer::Rows)
        return;
    Model().SetRowCount(0);
    m_nCurrentRow = 0;
    RedrawAll();
    const bool development = (m_context.Switches().m_dwSwitches & Switch0::DevelopmentServers) != 0;
    CString text;
    UINT icon = kErrorIcon;
    switch (form) {
    case EResultAnswer::ServerError: {
        // Only the first line is used, cut to kMaxLoggedAnswerStart characters, so that a whole
        // error page can't fill the log or the message box.
        const CString firstLine = answer.SpanExcluding(L"\r\n").Left(kMaxLoggedAnswerStart);
        LogPageRequest(L"server error \"" + firstLine + L"\"");
        // A server error is never hidden: the agent would take it for an empty result.
        text.Format(LoadAppText(IDS_SERVER_ERROR_ANSWER).GetString(), firstLine.GetString());
        break;
    }
    case EResultAnswer::Unreadable:
        LogPageRequest(L"unreadable answer \"" + EscapedAnswerStart(answer) + L"\"");
        text = UnreadableAnswerText();
        break;
    case EResultAnswer::NoResult:
        LogPageRequest(L"no result");
        // An empty result is an information, not an error. It stays without a message when the
        // caller gave text id 0 or on development servers, as the empty text is tested below.
        if (noResultText != 0 && !development)
            text = LoadAppText(noResultText);
        icon = kInformationIcon;
        break;
    case EResultAnswer::Rows:
    case EResultAnswer::Cancelled:
        break;
    }
    if (!text.IsEmpty() && m_context.Shell() != nullptr)
        m_context.Shell()->ShowMessage(text, icon);
}

void CStdGrid::ReportCutFields(int cutFields) const
{
    // Writes one line for the whole answer, and none when no field was cut.
    if (cutFields <= 0)
        return;
    CString what;
    what.Format(L"%d answer fields cut to %d characters", cutFields, kMaxAnswerFieldLength);
    LogPageRequest(what);
}

void CStdGrid::LogPageRequest(const CString& what) const
{
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_pageStart);
    // Gives lines such as "Search hotels: no result after 840 ms - " followed by the path. Before
    // the first request the path is empty and the time is written as 0, because m_pageStart has
    // not been set by a request yet.
    CString line;
    line.Format(L"Search %s: %s after %lld ms - %s", SearchKindName().GetString(), what.GetString(),
        static_cast<long long>(m_strPagePath.IsEmpty() ? 0 : elapsed.count()), m_strPagePath.GetString());
    WriteApplicationLog(line, false, false);
}

CString CStdGrid::SearchKindName() const
{
    // The window id doubles as the grid's kind, so a grid created with another id appears in the
    // log under the default word.
    switch (GetId()) {
    case GridKind::Regions:
        return L"regions";
    case GridKind::Hotels:
        return L"hotels";
    case GridKind::Offers:
        return L"offers";
    case GridKind::OutboundFlights:
        return L"one-way outbound";
    case GridKind::ReturnFlights:
        return L"one-way return";
    default:
        return L"grid";
    }
}

// Writes the header's border and fill straight into the model's cells, from col1 to col2
// inclusive. A column without a cell is passed over.
void CStdGrid::ApplyHeaderLook(int col1, int col2)
{
    for (int col = col1; col <= col2; ++col) {
        if (SGridCell* cell = Model().MutableCell(0, col)) {
            cell->borders = GridBorder::Left | GridBorder::Right | GridBorder::Bottom;
            cell->borderColour = m_clrHeaderLine;
            cell->interior = m_clrHeaderFill;
        }
    }
    // Changes made through MutableCell are reported once for the whole range, not cell by cell.
    Model().CellsChanged(0, col1, 0, col2);
}

// Logs the reason when the connection fails and shows no message, so the caller has to act on the
// false.
bool CStdGrid::ConnectForRequest()
{
    if (g_sslConnection.Connect())
        return true;
    WriteApplicationLog(CString(g_sslConnection.GetLastErrorText().c_str()));
    return false;
}

int CStdGrid::FindRow(int col, const CString& value) const
{
    return Model().FindRow(col, value.Std());
}

// Null without an owner bar; callers have to test for it before they send a message.
HWND CStdGrid::OwnerBarHwnd() const
{
    return m_pOwnerBar != nullptr ? m_pOwnerBar->GetSafeHwnd() : nullptr;
}
