/*
 * Runs the region search and shows its answer as a grid whose chosen row drives the search bar.
 * SetData serves both ends: a search command builds a path and starts the request, and "SET" reads
 * the answer, fills the rows and restores sorting, drop-down and filter. The last command decides
 * how the answer is read, so request and answer must come in pairs. A chosen row becomes the
 * current row, is posted to the owner bar, and then serves as the default for the row queries. One
 * filter string, in a server form or a local form, ties together the drop-down, the next request,
 * row hiding and sorting.
 */
#include "grids/ui/GridView1.h"

#include <wx/menu.h>

#include <cwchar>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "common/TextHelpers.h"
#include "application/GridsContext.h"
#include "common/ApplicationLog.h"
#include "application/WebStartRequest.h"
#include "grids/ui/GridAppContext.h"
#include "grids/RegionChoiceList.h"
#include "grids/RegionColumns.h"
#include "grids/RegionRows.h"
#include "grids/RegionsAnswer.h"
#include "grids/ResultAnswer.h"
#include "grids/ResultPageRequest.h"
#include "grids/ui/KLGXComboBox.h"
#include "grids/ui/RegionRowLookupsOfApp.h"
#include "net/SslConnection.h"
#include "offers/OfferRecord.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/RegionTable.h"
#include "search/ui/OfferDlgBarBase.h"

using namespace RegionCol;

namespace {

constexpr int kColumns = 11;
constexpr int kSortColumn = 6;
constexpr const wchar_t* kDetailLog = L"klregion.log";
// This key inside the filter text is what tells a server filter from a plain region name, so the
// text formatted in OnRegionComboChanged has to contain it exactly.
constexpr const wchar_t* kServerFilterKey = L"&reiseziel=";

const float kDefaultShares[kColumns] = {0.10F, 0.35F, 0.33F, 0.08F, 0.08F, 0.08F, 0.08F, 0.08F, 0.08F, 0.08F, 0.08F};

}  // namespace

CGridView1::CGridView1(IGridsContext& context, wxWindow* parent, COfferDlgBarBase* ownerBar)
    : CResultGrid(context, parent, GridKind::Regions, ownerBar, kColumns, kSortColumn, kSortColumn, 500)
{ }

CGridView1::~CGridView1()
{
    // A keyboard move up to 400 ms ago may have left the timer running; it must not fire for a
    // grid that is being destroyed.
    KillTimer(GetSafeHwnd(), kSelectionTimer);
}

CString CGridView1::TravelTypeCode() const
{
    // Without an owner bar the code is empty, so comparisons with "652" or "655" fail and the
    // general case applies.
    return m_pOwnerBar != nullptr ? m_pOwnerBar->GetPortText() : CString();
}

void CGridView1::PreSubclassWindow()
{
    CStdGrid::PreSubclassWindow();
    Model().SetColCount(kLastCol);
    Model().SetSelectionMode(EGridSelection::SingleRow);
    // These columns hold keys for the code, not text for the user: selection, sorting and the info
    // requests read them back by column. Airport and hotel count are left out because
    // ApplyColumnVisibility decides on them.
    for (int col : {ColRegionId, ColCountryRef, ColPlainPrice, ColTopRegion, ColNumber})
        SetColumnHidden(col, true);
    SetHeaderTexts();
    m_nCurrencyColumn = ColPrice;
    ApplyColumnVisibility();
    ApplyHeaderLook(1, ColTopRegion);
    // The default shares are in place before the stored widths are loaded under "Grid1".
    m_widthFractions.assign(std::begin(kDefaultShares), std::end(kDefaultShares));
    SetTextColumns({ColRegion, ColDestination});
    LoadColumnWidths(L"Grid1");
}

void CGridView1::SetHeaderTexts()
{
    CGridModel& model = Model();
    struct SHeader
    {
        int col;
        UINT text;
        UINT tip;
    };
    for (const SHeader& header : {SHeader{ColRegion, IDS_REGION_HEADER_REGION, IDS_REGION_TIP_REGION},
             SHeader{ColDestination, IDS_REGION_HEADER_DESTINATION, IDS_REGION_TIP_DESTINATION},
             SHeader{ColAirport, IDS_REGION_HEADER_AIRPORT, IDS_REGION_TIP_AIRPORT},
             SHeader{ColWish, IDS_REGION_HEADER_WISH, IDS_REGION_TIP_WISH}}) {
        SGridCell* cell = model.MutableCell(0, header.col);
        cell->value = LoadAppText(header.text);
        cell->tooltip = LoadAppText(header.tip);
    }
    // The price column is headed by the currency code instead of a word.
    SGridCell* price = model.MutableCell(0, ColPrice);
    price->value = m_context.GetCurrencyCode(true);
    price->tooltip = LoadAppText(IDS_REGION_TIP_PRICE);
    model.MutableCell(0, ColDestination)->noFrame = true;
    model.SetValue(0, ColCountryRef, L"Ref");
    model.SetValue(0, ColPlainPrice, L"P");
    model.SetValue(0, ColTopRegion, L"TopRegion");
    model.SetValue(0, ColNumber, L"#");
    model.SetAlign(0, ColPrice, 0, ColWish, EGridAlign::Right);
    model.SetAlign(0, ColPlainPrice, 0, ColPlainPrice, EGridAlign::Right);
    SetRegionCountHeader();
    // Cells written through MutableCell pointers change without the model noticing, so the whole
    // header row is reported as changed at the end.
    model.CellsChanged(0, 0, 0, kLastCol);
}

void CGridView1::SetRegionCountHeader()
{
    // Travel type 655 counts objects, the others hotels. The type can change while the grid lives,
    // so ApplyTravelTypeColumns sets this header again.
    const bool objects = TravelTypeCode() == L"655";
    SGridCell* cell = Model().MutableCell(0, ColHotels);
    cell->value = LoadAppText(objects ? IDS_REGION_HEADER_OBJECTS : IDS_REGION_HEADER_HOTELS);
    cell->tooltip = LoadAppText(objects ? IDS_REGION_TIP_OBJECTS : IDS_REGION_TIP_HOTELS);
    Model().CellsChanged(0, ColHotels, 0, ColHotels);
}

void CGridView1::ApplyColumnVisibility()
{
    // Bit 0x4 shows the airport and bit 0x1 the hotel count. Flags of 5 show both, 4 the airport
    // alone, and without a bar the 0 hides both. In a DACH country the hotel count stays hidden
    // whatever the flags say.
    const int flags = m_pOwnerBar != nullptr ? m_pOwnerBar->GetTravelTypeDisplayFlags() : 0;
    SetColumnHidden(ColAirport, (flags & 0x4) == 0);
    const bool dach = m_context.Agent().m_session.IsDachCountry();
    SetColumnHidden(ColHotels, dach || (flags & 0x1) == 0);
}

// ---- request and answer ----------------------------------------------------------------------------

void CGridView1::SetData(const CString& command, const CString& data)
{
    // "SET" means that an answer is waiting to be read; every other command starts a request.
    if (command == L"SET")
        ReadAnswer();
    else
        StartRequest(command, data);
}

void CGridView1::StartRequest(const CString& command, const CString& data)
{
    RequestThreadData(nullptr, false, false);
    CString path;
    // Set anew for each request, because ReadAnswer has nothing else to tell a lookup answer from
    // a list of regions. For a lookup the data is already the finished path; otherwise the path is
    // built from the page session, the data and the region filter.
    m_bLookupPending = command == L"LC2IFF";
    if (m_bLookupPending)
        path = data;
    else
        path = BuildRegionsRequestPath(GridApp::PageSession(m_context, TravelTypeCode()), data, m_strRegionFilter);
    WriteApplicationDetailLog(kDetailLog, path, true, false);
    if (!StartPageRequest(path))
        return;
    const CString code = TravelTypeCode();
    if (m_pOwnerBar != nullptr && code != L"652" && code != L"655")
        m_pOwnerBar->GetSearchContextJson(path, 2);
}

void CGridView1::ShowNoRows(EResultAnswer form, const CString& answer)
{
    ReportAnswerWithoutRows(form, answer, IDS_NO_OFFERS);
    // With no rows there is no single region to go on with, so the one-hotel search ends here too.
    m_context.EndOneHotelSearch();
}

void CGridView1::ReadAnswer()
{
    WriteApplicationLog(L"GW1 - SetData");
    const CString answer = TakeRequestAnswer();
    WriteApplicationDetailLog(kDetailLog, answer, false, false);
    // A cancelled answer leaves the rows, the current row and the filter as they were.
    if (IsCancelledAnswer(answer))
        return;
    if (m_bLookupPending) {
        // A lookup leaves the rows alone. The bar gets the number even when it is 0, but the text
        // only with a number above 0, and both must be set before its waiting search is started.
        const SLookupAnswer lookup = ParseLookupAnswer(answer);
        if (m_pOwnerBar != nullptr) {
            m_pOwnerBar->SetLookupNumber(lookup.number);
            if (lookup.number > 0)
                m_pOwnerBar->SetLookupText(lookup.text);
            m_pOwnerBar->ApplyPendingSearch();
        }
        return;
    }
    const DWORD& switches = m_context.Switches().m_dwSwitches;
    const SRegionsAnswer regions =
        ParseRegionsAnswer(answer, (switches & Switch0::AttributeRegionList) != 0, m_nRowLimit);
    ReportCutFields(regions.cutFields);
    if (regions.form != EResultAnswer::Rows) {
        ShowNoRows(regions.form, answer);
        return;
    }
    const int rows = static_cast<int>(regions.records.size());

    CGridModel& model = Model();
    // The early returns all lie above this lock, so none of them can leave the grid locked. It is
    // released once rows, colours and drop-down are complete, and before the redraw.
    model.SetFillLock(true);
    model.SetRowCount(rows);
    m_strSelectedAirport.Empty();
    m_strReselectKey.Empty();
    // HandleSelection ignores a row that is already current. If row 3 was current before, choosing
    // row 3 of the new answer would do nothing without this reset.
    m_nCurrentRow = 0;
    const int formerSortColumn = TakeAnswerSortOrder(kSortColumn);
    SRegionFillSettings settings;
    m_context.GetCurrencyAffixes(settings.pricePrefix, settings.priceSuffix);
    WriteApplicationLog(L"GW1 - SetData - FILL GRID");
    const CString code = TravelTypeCode();
    settings.travelTypeCode = code;
    settings.regionToSelect = m_nRegionToSelect;
    const CRegionRowLookupsOfApp lookups(m_context);
    SRegionFill fill = CRegionRows(model, lookups).Fill(regions.records, settings);
    const int rowToSelect = fill.rowToSelect;
    // The wish holds for one answer: the row was taken from the fill result above, and a later
    // answer must not select the region again.
    m_nRegionToSelect = -1;
    MarkAnswerSortColumn(formerSortColumn, kSortColumn);
    model.SetCurrentCell(0, 0);
    model.ClearSelection();
    model.SetTextColour(1, 0, rows, kLastCol, m_clrRowText);
    FillRegionCombo(std::move(fill.names));
    model.SetFillLock(false);
    RedrawAll();

    if (rowToSelect != 0)
        SelectRow(rowToSelect);
    // A one-hotel search continues by itself only if exactly one region was found. With several
    // regions the user has to choose, so the mode ends.
    if ((switches & Switch0::OneHotelSearch) != 0) {
        if (rows == 1) {
            SelectRow(1);
            if ((m_context.WebStartOptions() & WebStartOption::UseUser) != 0 && code == L"652" &&
                m_pOwnerBar != nullptr) {
                m_strRowInfoParams = L"&Laender_Ref_ID=" + model.GetValue(1, ColCountryRef);
                // SendMessage returns after the bar has handled the message. The text is kept in a
                // member, so GetRowInfoText can still return it afterwards.
                SendMessage(
                    m_pOwnerBar->GetSafeHwnd(), UM_SHOWREGIONINFO, 0, reinterpret_cast<LPARAM>(&m_strRowInfoParams));
            }
        } else {
            m_context.EndOneHotelSearch();
        }
    }
    // A local filter hides rows by number and has to be worked out again for the new rows. With a
    // server filter the answer is already limited to the region.
    if (!HasServerFilter())
        ApplyRegionFilter();
}

// ---- rows --------------------------------------------------------------------------------------------

int CGridView1::RowOrCurrent(int row) const
{
    // A negative row stands for the current one: -1 with current row 4 gives 4. Row 0 is passed on
    // unchanged, unlike in FillOfferRecord.
    return row < 0 ? m_nCurrentRow : row;
}

bool CGridView1::FillOfferRecord(COfferRecord& record, int row)
{
    // Row 0 means the current row, or the first row if none is current. In an empty grid that
    // gives row 1 against a row count of 0, so the result is false and the record stays untouched.
    if (row == 0)
        row = m_nCurrentRow != 0 ? m_nCurrentRow : 1;
    const CGridModel& model = Model();
    if (row < 1 || model.GetRowCount() < row)
        return false;
    record.port = CellToInt(TravelTypeCode());
    record.region = model.GetValue(row, ColRegion);
    record.reiseziel = model.GetValue(row, ColDestination);
    record.zfl = model.GetValue(row, ColAirport);
    record.Laender_Ref_ID = model.GetValue(row, ColCountryRef);
    record.TopRegion = CellToInt(model.GetValue(row, ColTopRegion));
    record.ZielGebietsKenner = CellToInt(model.GetValue(row, ColRegionId));
    return true;
}

int CGridView1::SelectRowById(int id)
{
    // The first row with the id wins. The -1 for an unknown id is what SelectRegionById turns into
    // false.
    for (int row = 1; row <= Model().GetRowCount(); ++row) {
        if (CellToInt(Model().GetValue(row, ColRegionId)) == id) {
            SelectRow(row);
            return row;
        }
    }
    return -1;
}

void CGridView1::ApplyTravelTypeColumns()
{
    // Rows and filter belong to the former travel type and go first. The widths are laid out last,
    // when it is settled which columns are visible.
    ClearGrid();
    SetRegionCountHeader();
    ApplyColumnVisibility();
    ApplyHeaderLook(1, kLastCol);
    LoadColumnWidths(m_strWidthSection);
    LayoutColumnWidths();
}

void CGridView1::ClearGrid()
{
    SetRegionHeader(LoadAppText(IDS_REGION_HEADER_REGION), m_clrHeaderFill);
    // The drop-down shrinks to its title so that it offers no regions of the former search.
    // Emptying the kept choices lets FillRegionCombo store the list of the next answer.
    Model().MutableCell(0, ColRegion)->choices = LoadAppText(IDS_REGION_HEADER_REGION);
    m_strRegionFilter.Empty();
    m_strRegionChoices.Empty();
    m_strFilterRegionName.Empty();
    CStdGrid::ClearGrid();
}

void CGridView1::GetRowInfoParams(int row, CString& params)
{
    // The value after "&region=" is the country reference of column 7, not the region id of column
    // 0.
    params = L"&region=" + Model().GetValue(RowOrCurrent(row), ColCountryRef) + L"&type=region";
}

void CGridView1::GetRegionInfoParams(int row, CString& params)
{
    params = L"&Laender_Ref_ID=" + Model().GetValue(RowOrCurrent(row), ColCountryRef) + L"&RequestArt=region";
}

void CGridView1::GetFirstSelectedAirport(CString& text)
{
    // With fewer than two rows, or with nothing selected, the caller's text keeps its former
    // value.
    if (Model().GetRowCount() < 2)
        return;
    const std::vector<int> rows = Model().GetSelectedRows(true);
    if (!rows.empty())
        text = Model().GetValue(rows.front(), ColAirport);
}

void CGridView1::GetCurrentRegion(CString& name, CString& destination, CString& regionId)
{
    if (m_nCurrentRow < 1 || m_nCurrentRow > Model().GetRowCount())
        return;
    name = Model().GetValue(m_nCurrentRow, ColRegion);
    destination = Model().GetValue(m_nCurrentRow, ColDestination);
    regionId = Model().GetValue(m_nCurrentRow, ColRegionId);
}

int CGridView1::GetCurrentRegionId()
{
    if (m_nCurrentRow < 1 || m_nCurrentRow > Model().GetRowCount())
        return 0;
    return CellToInt(Model().GetValue(m_nCurrentRow, ColTopRegion));
}

// ---- region drop-down and filters ----------------------------------------------------------------

bool CGridView1::HasServerFilter() const
{
    // One string holds both kinds of filter: "&reiseziel=57;100" is a server filter, a bare region
    // name is a local one, and an empty string means no filter.
    return m_strRegionFilter.Find(kServerFilterKey) >= 0;
}

bool CGridView1::HasLocalFilter() const
{
    return !m_strRegionFilter.IsEmpty() && !HasServerFilter();
}

void CGridView1::CreateHeaderFilters()
{
    auto* combo = new CKLGXComboBox(*this, kRegionComboId);
    RegisterCombo(combo, true);
    m_pHeaderControl = combo;
    SGridCell* cell = Model().MutableCell(0, ColRegion);
    const CString region = LoadAppText(IDS_REGION_HEADER_REGION);
    cell->align = EGridAlign::Left;
    cell->control = GridControl::HeaderCombo;
    cell->choices = region;
    cell->value = region;
    cell->borders = GridBorder::Left | GridBorder::Right | GridBorder::Bottom;
    cell->borderColour = m_clrHeaderLine;
    Model().CellsChanged(0, ColRegion, 0, ColRegion);
    m_strRegionFilter.Empty();
}

void CGridView1::SetRegionHeader(const CString& value, COLORREF fill)
{
    SGridCell* cell = Model().MutableCell(0, ColRegion);
    cell->value = value;
    cell->interior = fill;
    Model().CellsChanged(0, ColRegion, 0, ColRegion);
}

void CGridView1::FillRegionCombo(std::vector<CString> names)
{
    SortRegionNames(names);
    const CString allRegions = LoadAppText(IDS_REGION_ALL);
    const CString choices = BuildRegionChoiceList(allRegions, names);
    // The first list is kept until the filter is reset or the grid cleared, because an answer
    // under a server filter brings just the chosen region. The drop-down can then still offer the
    // other regions for a direct change.
    if (m_strRegionChoices.IsEmpty())
        m_strRegionChoices = choices;
    SGridCell* cell = Model().MutableCell(0, ColRegion);
    if (HasServerFilter()) {
        cell->choices = m_strRegionChoices;
        cell->value = m_strFilterRegionName;
    } else {
        cell->choices = choices;
        cell->value = !m_strRegionFilter.IsEmpty() && m_strRegionFilter != allRegions
            ? m_strRegionFilter
            : LoadAppText(IDS_REGION_HEADER_REGION);
    }
    Model().CellsChanged(0, ColRegion, 0, ColRegion);
}

void CGridView1::ApplyRegionFilter()
{
    if (HasServerFilter())
        return;
    const int rows = Model().GetRowCount();
    if (rows == 0)
        return;
    if (m_strRegionFilter.IsEmpty()) {
        Model().HideRows(1, rows, false);
        return;
    }
    // Hides everything first and then shows the exact name matches again, so several rows of the
    // same region all stay visible.
    Model().HideRows(1, rows, true);
    for (int row = 1; row <= rows; ++row) {
        if (Model().GetValue(row, ColRegion) == m_strRegionFilter)
            Model().HideRows(row, row, false);
    }
}

void CGridView1::OnComboSelChange(int windowId)
{
    if (windowId == kRegionComboId)
        OnRegionComboChanged();
}

void CGridView1::OnRegionComboChanged()
{
    const CGridComboWnd* combo = GetCombo();
    if (combo == nullptr || combo->GetCurSel() < 0)
        return;
    const CString text = combo->GetLBText(combo->GetCurSel());
    const int port = m_pOwnerBar != nullptr ? m_pOwnerBar->GetPort() : 0;
    const int regionId = CRegionTable::Global().FindRegionId(text, port);
    if (text == LoadAppText(IDS_REGION_ALL)) {
        // Under a server filter the rows of the other regions were never loaded, so showing all
        // regions takes a new search. Under a local filter they are merely hidden and can be shown
        // at once.
        if (HasServerFilter()) {
            m_strRegionFilter.Empty();
            m_strRegionChoices.Empty();
            m_strFilterRegionName.Empty();
            PostRefresh();
        } else {
            m_strRegionFilter.Empty();
            ApplyRegionFilter();
        }
        SetRegionHeader(LoadAppText(IDS_REGION_HEADER_REGION), m_clrHeaderFill);
        return;
    }
    // A region known to the table for this port is searched on the server: id 57 gives
    // "&reiseziel=57;100". Id 0 means the table has no such region, so the name itself becomes the
    // filter and the loaded rows are hidden by it.
    if (regionId != 0) {
        m_strRegionFilter.Format(L"&reiseziel=%d;100", regionId);
        m_strFilterRegionName = text;
        PostRefresh();
    } else {
        if (m_pOwnerBar != nullptr)
            m_pOwnerBar->ClearResultGrids(FALSE);
        m_strRegionFilter = text;
        ApplyRegionFilter();
    }
    SetRegionHeader(text, kFilterActive);
}

void CGridView1::PostRefresh()
{
    if (wxWindow* view = GetParent()) {
        // The event is queued, not handled here, so the drop-down handler finishes its work,
        // header included, before the search starts.
        wxCommandEvent refresh(wxEVT_BUTTON, 100);
        refresh.SetEventObject(this);
        view->GetEventHandler()->AddPendingEvent(refresh);
    }
}

// ---- selection, clicks and the menu -------------------------------------------------------------

bool CGridView1::HasRowSelection() const
{
    return !Model().GetSelectedRows(true).empty();
}

void CGridView1::OnSelectionChanged(int, int, bool dragging, bool keyboard)
{
    // Every change restarts the wait. Three arrow keys 100 ms apart therefore lead to one message,
    // 400 ms after the last of them.
    KillTimer(GetSafeHwnd(), kSelectionTimer);
    if (dragging)
        return;
    if (keyboard || IsOwnSearchRunning()) {
        // Arrow keys move fast: the region goes to the bar once the agent stops, and not while
        // the grid's own search still runs. Another grid's search that runs is replaced (one
        // that hangs would otherwise hold every further region back).
        SetTimer(GetSafeHwnd(), kSelectionTimer, kSelectionDelayMs);
        return;
    }
    HandleSelection(false);
}

void CGridView1::HandleSelection(bool fromTimer)
{
    // While the grid's own search still runs, the timer is set again and the selection is read
    // afresh on the next tick, so the bar gets the row selected by then.
    if (fromTimer && IsOwnSearchRunning()) {
        SetTimer(GetSafeHwnd(), kSelectionTimer, kSelectionDelayMs);
        return;
    }
    const std::vector<int> rows = Model().GetSelectedRows(true);
    if (rows.empty())
        return;
    const int row = rows.front();
    // Leaves out the header row and the row already current, so a repeated click starts no second
    // search.
    if (row < 1 || row > Model().GetRowCount() || row == m_nCurrentRow)
        return;
    const CGridModel& model = Model();
    // Region id, destination and country reference joined by semicolons, such as "12;Kreta;300".
    m_strReselectKey = model.GetValue(row, ColRegionId) + L";" + model.GetValue(row, ColDestination) + L";" +
        model.GetValue(row, ColCountryRef);
    m_strSelectedAirport = model.GetValue(row, ColAirport);
    if (m_pOwnerBar != nullptr) {
        m_pOwnerBar->ClearUspPanel();
        // Posted rather than sent: the current row is set below before the bar reacts to the
        // message.
        PostMessage(m_pOwnerBar->GetSafeHwnd(), UM_REGIONCHOSEN, 0, CMessagePayload::Of(m_strReselectKey));
    }
    m_nCurrentRow = row;
}

LRESULT CGridView1::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kSelectionTimer) {
        // A window timer repeats until it is stopped. It is stopped before the call, since
        // HandleSelection may set it again.
        KillTimer(GetSafeHwnd(), kSelectionTimer);
        HandleSelection(true);
        return 0;
    }
    return CStdGrid::OnGridMessage(message, wParam, lParam);
}

int CGridView1::SortKeyColumn(int col) const
{
    // Price cells carry currency affixes and would sort as text, with "1099" before "499"; the
    // hidden plain price serves as the key instead.
    return col == ColPrice ? ColPlainPrice : col;
}

void CGridView1::SortByHeader(int col)
{
    const int keyCol = SortKeyColumn(col);
    // A local filter is applied by row number, and sorting puts other regions at those numbers.
    // The rows are hidden for the sort and the matching ones are then found again by name.
    if (HasLocalFilter()) {
        Model().HideRows(1, Model().GetRowCount(), true);
        SortByColumn(col, keyCol);
        ApplyRegionFilter();
    } else {
        SortByColumn(col, keyCol);
    }
}

// The region header holds the drop-down.
int CGridView1::DropDownHeaderColumn() const
{
    return ColRegion;
}

void CGridView1::ShowRowMenu(int row, int col, const wxPoint& point)
{
    const bool rowSelected = HasRowSelection();
    const int choice = PopUpRowMenu(row, point, rowSelected, [&] { return CreateRowMenu(row, col, rowSelected); });
    RunRowMenuCommand(choice, row, col);
}

std::unique_ptr<wxMenu> CGridView1::CreateRowMenu(int row, int col, bool rowSelected) const
{
    auto menu = std::make_unique<wxMenu>();
    if (rowSelected) {
        menu->Append(MenuRegionInfo, ToWx(LoadAppText(IDS_REGION_INFO)));
        menu->AppendSeparator();
    }
    const CString& value = Model().GetValue(row, col);
    if (m_context.Agent().m_strAgencyName == L"KL" && !value.IsEmpty()) {
        CString text;
        // An ampersand in a menu text marks the shortcut letter, so the value is escaped for
        // display. The copy command reads the cell again and copies the plain value.
        text.Format(LoadAppText(IDS_GRID_COPY_VALUE).GetString(), EscapeMnemonics(value));
        menu->Append(MenuCopyValue, ToWx(text));
        menu->AppendSeparator();
    }
    if ((m_context.Switches().m_dwSwitches & Switch0::GridToClipboard) != 0)
        menu->Append(MenuCopyGrid, ToWx(LoadAppText(IDS_GRID_COPY_ALL)));
    // This id matches none of the cases in RunRowMenuCommand, so cancelling falls through to the
    // default and does nothing.
    menu->Append(wxID_CANCEL, ToWx(LoadAppText(IDS_TAB_MENU_CANCEL)));
    return menu;
}

void CGridView1::RunRowMenuCommand(int command, int row, int col)
{
    switch (command) {
    case MenuRegionInfo:
        SendRegionInfo(row);
        break;
    case MenuCopyValue:
        m_context.CopyToClipboard(Model().GetValue(row, col), GetSafeHwnd());
        break;
    case MenuCopyGrid:
        CopyAllToClipboard();
        break;
    default:
        break;
    }
}

BOOL CGridView1::OnCellDoubleClick(int row, int, UINT, const wxPoint&)
{
    // Popups close on any double click, even on the header; the information is sent just for a
    // data row while a selection exists.
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(0);
    if (row >= 1 && row <= Model().GetRowCount() && HasRowSelection()) {
        SelectRow(row);
        SendRegionInfo(row);
    }
    return TRUE;
}

void CGridView1::SendRegionInfo(int row)
{
    // The text goes into a member, not a local, so it stays readable through GetRowInfoText, and
    // it is filled even without an owner bar.
    GetRegionInfoParams(row, m_strRowInfoParams);
    if (m_pOwnerBar != nullptr)
        SendMessage(m_pOwnerBar->GetSafeHwnd(), UM_SHOWREGIONINFO, 0, reinterpret_cast<LPARAM>(&m_strRowInfoParams));
}
