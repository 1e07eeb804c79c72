/*
 * Fetches the hotels of a region, shows them one per row and passes the chosen one on. SetData
 * either sends a request built from the travel type, the row limit and the place choice, or with
 * "SET" takes the finished answer, parses it and fills the model. Selection changes run through
 * OnSelectionChanged, sometimes a delay timer, into HandleSelection, which posts the hotel to the
 * owner bar and refreshes suggestions and rating page. A place choice is stored first and then
 * posts a refresh to the parent, so that the next request carries it. Much of the code hangs on
 * m_nCurrentRow, which is 0 until a row of the new answer is chosen.
 */
#include "grids/ui/GridView2.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "net/SessionIdParameter.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/GridsContext.h"
#include "common/ApplicationLog.h"
#include "application/WebStartRequest.h"
#include "grids/ui/GridAppContext.h"
#include "grids/HotelColumns.h"
#include "grids/HotelHeaderTexts.h"
#include "grids/HotelPageUrls.h"
#include "grids/ResultAnswer.h"
#include "grids/ResultPageRequest.h"
#include "grids/ui/GridView.h"
#include "grids/ui/HotelGridBalloons.h"
#include "grids/ui/HotelGridMenu.h"
#include "grids/ui/HotelGridPainter.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/KLGXComboBox.h"
#include "common/ShellExecute.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "offers/OfferRecord.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "search/SearchChain.h"
#include "search/ui/OfferDlgBarBase.h"

namespace {

// The model's row and column counts leave out header row 0 and column 0, so the last index is also
// the count handed to SetColCount and the inclusive end of cell ranges.
constexpr int kLastCol = HotelCol::Count - 1;
constexpr int kSortColumn = HotelCol::Percent;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr UINT kInformationIcon = 0x40;
constexpr const wchar_t* kDetailLog = L"klhotel.log";
constexpr const wchar_t* kIffLog = L"iff_dauer_personen.log";
constexpr int kShowNormal = 5;  // SW_SHOW
constexpr const wchar_t* kWidthSection = L"Grid2";
// Feature word 0 of the account.
constexpr DWORD kFeatureRatingSmiley = 0x8000000;
// With this bit a chosen hotel that has rating details gets its rating page, and hotel pages are
// asked for with the rating. Without it a review request for a single hit goes to the order page.
constexpr DWORD kFeatureFullRating = 0x10000000;
// Feature word 1 of the session.
constexpr DWORD kFeatureAgencyTags = 0x800000;
// The owner bar's result-column bits of the travel type.
constexpr int kShowAirport = 0x4;
constexpr int kShowStars = 0x8;
constexpr int kShowDistance = 0x10;

// One width share per column, indexed by HotelCol, hidden columns included. The shares add up to
// more than 1, because they are laid out over the visible columns only. A new column needs its
// share at the same position, or the widths of all later columns shift by one.
const float kDefaultShares[HotelCol::Count] = {0.05F, 0.05F, 0.24F, 0.05F, 0.05F, 0.21F, 0.05F, 0.036F, 0.106F, 0.05F,
    0.07F, 0.07F, 0.036F, 0.036F, 0.036F, 0.036F, 0.05F, 0.15F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.0F};

}  // namespace

// m_rows takes m_lookups, which works because the class declares m_lookups first; the order of
// declaration decides, not this list. The subscriptions are declared after m_painter and so are
// destroyed before it, which matters since the tags handler captures this and uses the painter.
CGridView2::CGridView2(IGridsContext& context, wxWindow* parent, COfferDlgBarBase* ownerBar)
    : CResultGrid(context, parent, GridKind::Hotels, ownerBar, HotelCol::Count, kSortColumn, 0, 200)
    , m_lookups(m_context)
    , m_rows(Model(), m_lookups)
    , m_menu(std::make_unique<CHotelGridMenu>(*this))
    , m_painter(std::make_unique<CHotelGridPainter>(*this))
    , m_balloons(std::make_unique<CHotelGridBalloons>(*this))
{
    // Tags of the hotels changed (the agent's edit or the periodic update): the agency-tags
    // column may come or go with the agency's first or last tagging; paint them anew.
    m_tagsChanged = m_context.Notices().Subscribe(EAppNotice::TagsChanged, [this] {
        ApplyAgencyTagsRule();
        m_painter->ClearCache();
        RedrawAll();
    });
    // The rating column depends on the features of the account logged in.
    m_agentChanged = m_context.Notices().Subscribe(EAppNotice::AgentChanged, [this] { UpdateOptionalColumn(); });
}

CGridView2::~CGridView2()
{
    // A selection delay may still be pending; it must not fire for a grid that is going away.
    KillTimer(GetSafeHwnd(), kSelectionTimer);
}

// Without an owner bar the code is empty, so each comparison with a particular travel type fails
// and the grid behaves as a plain hotels grid.
CString CGridView2::TravelTypeCode() const
{
    // The number: the grid is made while a travel-type change lays the workspace out, before
    // the bar's text follows the new travel type.
    return m_pOwnerBar != nullptr ? m_pOwnerBar->GetPortNumberText() : CString();
}

// Decides for the request, the parsing and the page parameters alike whether rows are objects or
// hotels. Request and answer each ask anew, so they agree only while the travel type stays the
// same between them.
bool CGridView2::IsObjectLayout() const
{
    const CString code = TravelTypeCode();
    return code == L"655" || code == L"657";
}

// Needs the travel type and the session's feature bit together; either one missing hides the
// column.
bool CGridView2::HotelTagsShown() const
{
    const CString code = TravelTypeCode();
    return (code == L"653" || code == L"654") && (GridApp::FeatureWord1(m_context) & ::Feature1::HotelTags) != 0;
}

void CGridView2::PreSubclassWindow()
{
    CStdGrid::PreSubclassWindow();
    Model().SetColCount(kLastCol);
    // Whole rows, several at a time: the menu works on every selected row.
    Model().SetSelectionMode(EGridSelection::MultipleRows);
    // Stays hidden until a request or a tag notice lets ApplyAgencyTagsRule decide.
    SetColumnHidden(HotelCol::AgencyTags, true);
    SetColumnHidden(HotelCol::HotelTags, !HotelTagsShown());
    // Most of these columns carry values for the code rather than for the eye: Key identifies the
    // hotel, PriceKey, StarsKey and Rating serve the sorting, RatingDetails tells whether there is
    // a rating page. Smiley is hidden only as a start; UpdateOptionalColumn below may show it.
    for (int col :
        {HotelCol::Key, HotelCol::Smiley, HotelCol::RegionRef, HotelCol::StarsKey, HotelCol::PriceKey, HotelCol::Rating,
            HotelCol::RatingDetails, HotelCol::StarsMinMaxOwn, HotelCol::TopOfferOperator, HotelCol::Number})
        SetColumnHidden(col, true);
    SetHeaderTexts(IsObjectLayout());
    m_nCurrencyColumn = HotelCol::Price;
    ApplyColumnVisibility();
    ApplyHeaderLook(0, HotelCol::Percent);
    // The default shares go in before UpdateOptionalColumn, because that call already loads and
    // lays out the widths.
    m_widthFractions.assign(std::begin(kDefaultShares), std::end(kDefaultShares));
    // Names and places are cut first: they take the width the codes and numbers leave.
    SetTextColumns({HotelCol::Name, HotelCol::Place});
    UpdateOptionalColumn();
    LoadColumnWidths(kWidthSection);
}

void CGridView2::SetHeaderTexts(bool objects)
{
    WriteHotelHeaderTexts(Model(), objects, m_context.GetCurrencyCode(true));
}

// The bar's display flags choose three columns independently. Flags of 0xC, that is 0x4 and 0x8,
// show airport and stars and hide the distance; without a bar the flags are 0 and all three are
// hidden.
void CGridView2::ApplyColumnVisibility()
{
    const int flags = m_pOwnerBar != nullptr ? m_pOwnerBar->GetTravelTypeDisplayFlags() : 0;
    SetColumnHidden(HotelCol::Airport, (flags & kShowAirport) == 0);
    SetColumnHidden(HotelCol::Stars, (flags & kShowStars) == 0);
    SetColumnHidden(HotelCol::Distance, (flags & kShowDistance) == 0);
    const bool french = GridApp::IsMarket(m_context, L"FR");
    // The loop relies on Feature1 to Feature4 having consecutive column numbers.
    for (int col = HotelCol::Feature1; col <= HotelCol::Feature4; ++col)
        SetColumnHidden(col, !french);
}

void CGridView2::UpdateOptionalColumn()
{
    const CString code = TravelTypeCode();
    const bool show =
        (GridApp::FeatureWord0(m_context) & kFeatureRatingSmiley) != 0 && (code == L"653" || code == L"654");
    SetColumnHidden(HotelCol::Smiley, !show);
    // The layout follows the change of visibility, since the width is divided among the columns
    // visible at that moment.
    RelayoutColumns();
}

void CGridView2::RelayoutColumns()
{
    // The set-up shows or hides the optional columns before the width section is known.
    LoadColumnWidths(m_strWidthSection.IsEmpty() ? CString(kWidthSection) : m_strWidthSection);
    LayoutColumnWidths();
}

void CGridView2::ApplyAgencyTagsRule()
{
    // The column keeps its width share while hidden: showing it needs no new layout.
    const CString code = TravelTypeCode();
    const bool wanted =
        (code == L"653" || code == L"654") && (GridApp::FeatureWord1(m_context) & kFeatureAgencyTags) != 0;
    // The tag store is asked only when travel type and feature allow the column at all. An agency
    // without a single tagging does not get an empty column.
    const bool shown = wanted && HotelGridTags().Store(EHotelTagStore::Agency).HasTaggings();
    SetColumnHidden(HotelCol::AgencyTags, !shown);
}

LRESULT CGridView2::OnTagsChanged(WPARAM, LPARAM lParam)
{
    // The mask 0xC joins the bits 0x4 and 0x8. An lParam of 0x3 leaves the column alone, one of
    // 0x6 checks it again.
    if ((lParam & 0xC) != 0)
        ApplyAgencyTagsRule();
    return -1;
}

void CGridView2::ShowDistanceColumn(bool show)
{
    // GetDistance calls this for every row while an answer is filled, so an unchanged state must
    // not cost a new layout.
    if (IsColumnShown(HotelCol::Distance) == show)
        return;
    SetColumnHidden(HotelCol::Distance, !show);
    RelayoutColumns();
}

// Looks the key up between bars, as SetDistFilter has put one at each end of the list. "12;5|34;7"
// is kept as "|12;5|34;7|"; for key 34 the marker "|34;" is found at 5, the value starts at 9, the
// next bar is at 10, and the result is "7". The leading bar keeps key 4 from matching inside 34.
void CGridView2::GetDistance(CString& out, const CString& key)
{
    out.Empty();
    // With no list the column disappears, whereas a hotel missing from an existing list only gets
    // an empty text and leaves the column as it is.
    if (m_strDistFilter.IsEmpty()) {
        ShowDistanceColumn(false);
        return;
    }
    const CString marker = L"|" + key + L";";
    const int found = m_strDistFilter.Find(marker);
    if (found < 0)
        return;
    const int start = found + marker.GetLength();
    const int end = m_strDistFilter.Find(L'|', start);
    // Catches a missing closing bar, where Find returns -1, as well as an empty distance, where
    // end equals start.
    if (end <= start)
        return;
    out = m_strDistFilter.Mid(start, end - start);
    // Looking up a distance has this side effect: the first hotel found in the list brings the
    // column up.
    ShowDistanceColumn(true);
}

// ---- request and answer ----------------------------------------------------------------------------

void CGridView2::SetData(const CString& command, const CString& data)
{
    // Any command other than "SET" is itself the key to search below; StartRequest turns it into
    // m_nParentKey.
    if (command == L"SET")
        ReadAnswer();
    else
        StartRequest(command, data);
}

void CGridView2::EnableViewTagButtons(bool enable)
{
    // The parent need not be a CGridView; in another window there are no such buttons and nothing
    // happens.
    if (auto* view = dynamic_cast<CGridView*>(GetParent()))
        view->EnableTagButtons(enable);
}

void CGridView2::StartRequest(const CString& command, const CString& data)
{
    const bool objects = IsObjectLayout();
    // No hotel of the coming answer is chosen yet, so the buttons stay off until HandleSelection
    // turns them on again.
    EnableViewTagButtons(false);
    m_nParentKey = CellToInt(command);
    RequestThreadData(nullptr, false, false);
    // This is where a choice in the drop-down or on the map takes effect: both only store it in
    // m_placeChoice and ask for a refresh.
    const CString placePiece = m_placeChoice.RequestPiece();
    const CString path = BuildHotelsRequestPath(
        GridApp::PageSession(m_context, TravelTypeCode()), command, data, m_nRowLimit, objects, placePiece);
    // The detail log is the agent's: the session id never goes into it.
    WriteApplicationDetailLog(kDetailLog, path, true, false);
    // When the request does not start, the bar's search context and the columns are left as they
    // were.
    if (!StartPageRequest(path))
        return;
    if (m_pOwnerBar != nullptr && !objects)
        m_pOwnerBar->GetSearchContextJson(path, 3);
    // Travel type and taggings may have changed since the last search, so the column is decided
    // again for each request, and the widths are laid out after it.
    ApplyAgencyTagsRule();
    LayoutColumnWidths();
}

void CGridView2::ShowNoRows(EResultAnswer form, const CString& answer)
{
    // ReadAnswer returns right after this method, so the one-hotel search has to be ended here as
    // well. Otherwise a later answer with one row would still count as its hit.
    m_context.EndOneHotelSearch();
    m_painter->ClearCache();
    // A server error or an unreadable answer is never hidden, and no result is said as such:
    // the agent would take either for a region without hotels.
    ReportAnswerWithoutRows(form, answer, IDS_NO_OFFERS);
}

void CGridView2::ReadAnswer()
{
    const DWORD& switches = m_context.Switches().m_dwSwitches;
    // The records point into the answer's text, which the parsed answer keeps.
    const auto answerText = std::make_shared<const CString>(TakeRequestAnswer());
    const CString& answer = *answerText;
    if (!answer.IsEmpty())
        WriteApplicationDetailLog(kDetailLog, answer, false, false);
    // A cancelled answer ends here, before the place choice, the rows or the one-hotel search are
    // touched.
    if (IsCancelledAnswer(answer))
        return;
    const bool objects = IsObjectLayout();
    // While places from the map are chosen, the answer's place list is not taken over, so the
    // places stored earlier remain.
    const bool mapSelection = !m_placeChoice.MapPlaces().IsEmpty();
    SHotelsAnswer hotels = ParseHotelsAnswer(answerText, objects, !mapSelection, m_nRowLimit);
    ReportCutFields(hotels.cutFields);
    // A complete place list is taken also when no hotel follows it.
    if (!mapSelection && hotels.complete)
        m_placeChoice.TakePlaces(std::move(hotels.places));
    if (hotels.complete)
        FillPlaceCombo();
    if (hotels.form != EResultAnswer::Rows) {
        ShowNoRows(hotels.form, answer);
        return;
    }

    const int rows = static_cast<int>(hotels.records.size());
    CGridModel& model = Model();
    // The lock spans the whole fill and is released once, further down. A return added in between
    // would leave the model locked.
    model.SetFillLock(true);
    model.SetRowCount(rows);
    m_strReselectKey.Empty();
    // The old number means nothing among the new rows. If it stayed at 3, choosing the new row 3
    // would look like no change to HandleSelection and be ignored.
    m_nCurrentRow = 0;
    m_painter->ClearCache();
    // The former sort column is kept until the rows are in; MarkAnswerSortColumn needs it after
    // the fill.
    const int formerSortColumn = TakeAnswerSortOrder(kSortColumn);
    SHotelFillSettings settings;
    settings.objects = objects;
    settings.country = CString(m_context.Agent().m_session.GetCountry().c_str());
    m_context.GetCurrencyAffixes(settings.pricePrefix, settings.priceSuffix);
    SHotelCellTexts texts;
    const CSessionContext& session = m_context.Agent().m_session;
    const COwnOperatorCodes ownOperators(
        [&session](const wchar_t* code) { return session.IsCompanyTourOperator(code); });
    // The lookup is more than a read: through GetDistance it can show or hide the distance column
    // while the rows are being filled.
    const CHotelRows::DistanceOf distanceOf = [this](const CString& key) {
        CString distance;
        GetDistance(distance, key);
        return distance;
    };
    // Row 0 is the header, so model rows count from 1 and records from 0: row 1 takes records[0].
    for (int row = 1; row <= rows; ++row)
        m_rows.FillRow(
            row, hotels.records[static_cast<std::size_t>(row - 1)], settings, ownOperators, texts, distanceOf);
    if ((m_context.Switches().m_dwSwitches2 & Switch1::IffLogging) != 0)
        LogHotelKeys(rows);
    MarkAnswerSortColumn(formerSortColumn, kSortColumn);
    // A new answer starts without a chosen hotel; only a user's choice or a single hit sets one.
    model.SetCurrentCell(0, 0);
    model.ClearSelection();
    model.SetTextColour(1, 0, rows, kLastCol, m_clrRowText);
    model.SetFillLock(false);
    RedrawAll();
    // Comes after the lock is released, because it selects and redraws, and before the one-hotel
    // search is ended. Two or more rows leave the choice to the user.
    if ((switches & Switch0::OneHotelSearch) != 0 && rows == 1)
        ActOnSingleHit();
    m_context.EndOneHotelSearch();
}

void CGridView2::LogHotelKeys(int rows) const
{
    CString persons = m_pOwnerBar != nullptr ? m_pOwnerBar->GetPersonsParam(CString(), 1) : CString();
    // The semicolon separates the fields of a log line, so those inside the persons text become
    // commas: "25;30" is written as "25,30" and stays one field.
    persons.Replace(L';', L',');
    const CString duration = m_pOwnerBar != nullptr ? m_pOwnerBar->GetDurationText() : CString();
    CString lines;
    for (int row = 1; row <= rows; ++row)
        lines += Model().GetValue(row, HotelCol::Key) + L";" + persons + L";" + duration + L";" + m_placeChoice.Name() +
            L"\n";
    m_context.AppendToDataFile(kIffLog, lines, false);
}

// Acts for the user when a one-hotel search found exactly one row. A wish for reviews wins over
// the plain hotel page when both options are set.
void CGridView2::ActOnSingleHit()
{
    SelectRow(1);
    const DWORD options = m_context.WebStartOptions();
    const bool useUser = (options & WebStartOption::UseUser) != 0;
    const bool showReview = (options & WebStartOption::ShowReview) != 0;
    // With neither option the row is merely selected and no page is opened.
    if (!useUser && !showReview) {
        Model().SelectRows(1, 1, true);
        RedrawAll();
        return;
    }
    CString extra;
    // The lambda holds extra by reference, so the text assigned further down is what gets sent. It
    // must not outlive this method.
    const auto postPage = [this, &extra] { SendHotelInfo(1, extra); };
    // Three outcomes: without the rating feature the order page opens, with it but without rating
    // details a message appears, and otherwise the hotel page is sent with the extra parameter.
    if (showReview) {
        extra = L"&START=9";
        if ((GridApp::FeatureWord0(m_context) & kFeatureFullRating) == 0)
            OpenReviewOrderPage();
        else if (Model().GetValue(1, HotelCol::RatingDetails).IsEmpty())
            GridApp::ShowMessage(m_context, LoadAppText(IDS_HOTEL_NO_RATINGS), kInformationIcon);
        else
            postPage();
    } else {
        postPage();
    }
    // The options count for one hit; left standing, they would open a page again at the next
    // single hit.
    m_context.ClearWebStartOptions();
}

void CGridView2::OpenReviewOrderPage()
{
    CString url;
    // Without an address for this country and language no browser is opened.
    if (!CUrlDirectory::Instance().GetUrl(
            URLID_PAGES_FORWARD, url, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage))
        return;
    url += L"?target=OrderReview";
    AppendSessionId(url, m_context.Agent().SessionId());
    ShellExecuteAndLog(GetSafeHwnd(), L"open", url, CString(), CString(), kShowNormal);
}

// ---- rows --------------------------------------------------------------------------------------------

int CGridView2::RowOrCurrent(int row) const
{
    // Zero and negative numbers stand for the current row, and without one for row 1. In an empty
    // grid that row does not exist, so callers compare the result with the row count.
    if (row > 0)
        return row;
    return m_nCurrentRow != 0 ? m_nCurrentRow : 1;
}

bool CGridView2::FillOfferRecord(COfferRecord& record, int row)
{
    row = RowOrCurrent(row);
    const CGridModel& model = Model();
    // A row that does not exist is turned down before the record is touched.
    if (model.GetRowCount() < row)
        return false;
    const CString code = TravelTypeCode();
    record.port = CellToInt(code);
    const CString key = model.GetValue(row, HotelCol::Key);
    // The key of a 655 row is a list separated by semicolons with the number in front: "123;AB"
    // gives 123. These rows get no GIATA number, and the top offer cell supplies the CRS code
    // instead.
    if (code == L"655") {
        record.iff = CellToInt(SemicolonField(key, 0));
        record.GiataID = 0;
        record.CRS_CODE = model.GetValue(row, HotelCol::TopOffer);
    } else {
        record.iff = CellToInt(key);
        record.GiataID = m_context.GetGiataImageClipId(key);
    }
    record.zfl = model.GetValue(row, HotelCol::Airport);
    record.zielort = model.GetValue(row, HotelCol::Place);
    record.hotelname = model.GetValue(row, HotelCol::Name);
    record.sterne = model.GetValue(row, HotelCol::Stars);
    record.Hotelbewertung = model.GetValue(row, HotelCol::RatingDetails);
    record.dauer = model.GetValue(row, HotelCol::Days);
    record.vera = model.GetValue(row, HotelCol::TopOfferOperator);
    record.veralang = m_context.ReferenceData().m_vaModel.GetOperatorName(record.vera);
    // The airport's name falls back to its code when none is found. For 655 and 653 the field is
    // left as the caller passed it.
    if (code != L"655" && code != L"653") {
        CString airportName;
        if (m_context.GetAirportName(record.zfl, airportName) && !airportName.IsEmpty())
            record.zfl_lang = airportName;
        else
            record.zfl_lang = record.zfl;
    }
    return true;
}

// Takes the first row with the number. When none matches, the selection stays as it is and the
// caller gets false.
bool CGridView2::SelectHotelByIff(int iff)
{
    for (int row = 1; row <= Model().GetRowCount(); ++row) {
        if (CellToInt(Model().GetValue(row, HotelCol::Key)) == iff) {
            SelectRow(row);
            return true;
        }
    }
    return false;
}

std::vector<int> CGridView2::GetSelectedHotelIffs() const
{
    std::vector<int> iffs;
    for (const int row : Model().GetSelectedRows(false)) {
        // wcstoul reads the leading digits and yields 0 for a text without any, which is how rows
        // without a number are recognised.
        const auto iff = static_cast<int>(std::wcstoul(Model().GetValue(row, HotelCol::Key).GetString(), nullptr, 10));
        if (iff != 0)
            iffs.push_back(iff);
    }
    // unique removes only equal neighbours, so the sort has to come first: 30, 12, 30 becomes 12,
    // 30, 30 and then 12, 30.
    std::sort(iffs.begin(), iffs.end());
    iffs.erase(std::unique(iffs.begin(), iffs.end()), iffs.end());
    return iffs;
}

void CGridView2::RedrawCell(int col)
{
    InvalidateCellRange(m_nCurrentRow, col, m_nCurrentRow, col);
}

void CGridView2::ShowBalloons(bool show)
{
    m_balloons->Enable(show);
}

void CGridView2::ApplyTravelTypeColumns()
{
    // Rows, places and distance column belong to the former travel type, so they go before
    // captions and columns are set for the new one.
    ClearGrid();
    SetColumnHidden(HotelCol::AgencyTags, true);
    SetColumnHidden(HotelCol::HotelTags, !HotelTagsShown());
    // Only holiday homes take the object captions here; cruises keep the hotel ones.
    SetHeaderTexts(TravelTypeCode() == L"655");
    ApplyColumnVisibility();
    UpdateOptionalColumn();
    ApplyHeaderLook(1, kLastCol);
    RelayoutColumns();
}

void CGridView2::ClearGrid()
{
    m_placeChoice.Clear();
    // The cell is written directly through MutableCell, so the change has to be announced with
    // CellsChanged afterwards.
    SGridCell* cell = Model().MutableCell(0, HotelCol::Place);
    cell->value = LoadAppText(IDS_HOTEL_HEADER_PLACE);
    cell->choices = LoadAppText(IDS_HOTEL_HEADER_PLACE);
    cell->interior = m_clrHeaderFill;
    Model().CellsChanged(0, HotelCol::Place, 0, HotelCol::Place);
    ShowDistanceColumn(false);
    m_painter->ClearCache();
    CStdGrid::ClearGrid();
}

void CGridView2::GetRowInfoParams(int row, CString& params)
{
    // Here only a negative row means the current one; 0 is passed on as it is, unlike in
    // RowOrCurrent.
    params = m_rows.RowInfoParams(row < 0 ? m_nCurrentRow : row, TravelTypeCode());
}

void CGridView2::GetHotelPageParams(CString& params, int row)
{
    params.Empty();
    row = RowOrCurrent(row);
    // For a row beyond the last one params stays empty, having been cleared above.
    if (row <= Model().GetRowCount())
        params = m_rows.HotelPageParams(row, IsObjectLayout(), FullRatingShown());
}

bool CGridView2::FullRatingShown() const
{
    return (GridApp::FeatureWord0(m_context) & kFeatureFullRating) != 0;
}

int CGridView2::InfoRow() const
{
    // The row being sent comes first. If row 5 is sent while row 2 is current, the answer is 5
    // during the message and 2 after it; with neither it is 0.
    return m_nInfoRow != 0 ? m_nInfoRow : m_nCurrentRow;
}

CString CGridView2::GetHotelRowParams()
{
    CString params;
    // The check has to stand before the call: GetHotelPageParams would turn row 0 into row 1 and
    // answer for a hotel that was not chosen.
    if (InfoRow() >= 1 && InfoRow() <= Model().GetRowCount())
        GetHotelPageParams(params, InfoRow());
    return params;
}

void CGridView2::AppendGiataParams(CString& params)
{
    if (InfoRow() >= 1 && InfoRow() <= Model().GetRowCount())
        AppendGiataParams(params, 0);
}

CString CGridView2::GetCurrentRowCell(int col)
{
    const int row = InfoRow();
    if (row < 1 || row > Model().GetRowCount())
        return {};
    return Model().GetValue(row, col);
}

void CGridView2::SendHotelInfo(int row, const CString& extra)
{
    if (m_pOwnerBar == nullptr || row < 1 || row > Model().GetRowCount())
        return;
    // The bar names the hotel (IFF or object code, country) from the row itself.
    m_strRowInfoParams = m_rows.HotelDetailParams(row, IsObjectLayout(), FullRatingShown()) + extra;
    // SendMessage returns only after the bar has handled the message, so the bar's questions
    // during that time reach InfoRow with this row set. Posting the message instead would let the
    // reset below run first.
    m_nInfoRow = row;
    SendMessage(m_pOwnerBar->GetSafeHwnd(), UM_SHOWHOTELINFO, kHotelInfoWithRowIds,
        reinterpret_cast<LPARAM>(&m_strRowInfoParams));
    m_nInfoRow = 0;
}

void CGridView2::AppendGiataParams(CString& out, int giataId)
{
    AppendGiataParamsOf(InfoRow(), out, giataId);
}

void CGridView2::AppendGiataParamsOf(int row, CString& out, int giataId) const
{
    m_rows.AppendGiataParams(row, out, giataId);
}

void CGridView2::GetFirstSelectedAirport(CString& text)
{
    // With fewer than two rows, or nothing selected, text keeps what the caller put in.
    if (Model().GetRowCount() < 2)
        return;
    const std::vector<int> rows = Model().GetSelectedRows(true);
    if (!rows.empty() && rows.front() != 0)
        text = Model().GetValue(rows.front(), HotelCol::Airport);
}

// ---- places ------------------------------------------------------------------------------------------

void CGridView2::CreateHeaderFilters()
{
    // The combo box is made once; later calls only set the header cell and the chosen name back.
    if (m_pHeaderControl == nullptr) {
        auto* combo = new CKLGXComboBox(*this, kPlaceComboId);
        RegisterCombo(combo, true);
        m_pHeaderControl = combo;
    }
    SGridCell* cell = Model().MutableCell(0, HotelCol::Place);
    const CString place = LoadAppText(IDS_HOTEL_HEADER_PLACE);
    cell->align = EGridAlign::Left;
    cell->control = GridControl::HeaderCombo;
    cell->choices = place;
    cell->value = place;
    cell->borders = GridBorder::Left | GridBorder::Right | GridBorder::Bottom;
    cell->borderColour = m_clrHeaderLine;
    Model().CellsChanged(0, HotelCol::Place, 0, HotelCol::Place);
    m_placeChoice.ResetName();
}

void CGridView2::SetPlaceHeader(const CString& value, COLORREF fill)
{
    SGridCell* cell = Model().MutableCell(0, HotelCol::Place);
    cell->value = value;
    cell->interior = fill;
    Model().CellsChanged(0, HotelCol::Place, 0, HotelCol::Place);
}

void CGridView2::FillPlaceCombo()
{
    // The choices are written first, because ShowPlaceChoice ends in SetPlaceHeader, which
    // announces the changed cell for both.
    Model().MutableCell(0, HotelCol::Place)->choices = m_placeChoice.UpdateChoices();
    ShowPlaceChoice();
}

void CGridView2::ShowPlaceChoice()
{
    if (m_placeChoice.ShowsAllPlaces())
        SetPlaceHeader(LoadAppText(IDS_HOTEL_HEADER_PLACE), m_clrHeaderFill);
    else
        SetPlaceHeader(m_placeChoice.Name(), kFilterActive);
}

void CGridView2::OnComboSelChange(int windowId)
{
    if (windowId == kPlaceComboId)
        OnPlaceComboChanged();
}

void CGridView2::OnPlaceComboChanged()
{
    const CGridComboWnd* combo = GetCombo();
    // GetCurSel is negative when the list has no chosen entry; the present place choice then stays
    // and no search starts.
    if (combo == nullptr || combo->GetCurSel() < 0)
        return;
    m_placeChoice.Choose(combo->GetLBText(combo->GetCurSel()));
    ShowPlaceChoice();
    PostRefresh();
}

void CGridView2::SetMapPlaces(const CString& list)
{
    // A map choice takes the same way as the drop-down: store it, mark the header as filtered,
    // then refresh. The stored map places also keep ReadAnswer from replacing the place list.
    Model().MutableCell(0, HotelCol::Place)->choices = m_placeChoice.ChooseOnMap(list);
    SetPlaceHeader(m_placeChoice.Name(), kFilterActive);
    PostRefresh();
}

int CGridView2::GetSelectedPlaceIff()
{
    // Without a current row only the place choice itself can decide; otherwise the place of that
    // row is passed along.
    if (m_nCurrentRow == 0)
        return m_placeChoice.SelectedPlaceIff(nullptr);
    const CString place = Model().GetValue(m_nCurrentRow, HotelCol::Place);
    return m_placeChoice.SelectedPlaceIff(&place);
}

void CGridView2::PostRefresh()
{
    if (wxWindow* view = GetParent()) {
        // The refresh reaches the parent as if its button 100 had been pressed. It is queued, so
        // it runs after the present handler has returned and the combo box has finished its own
        // event.
        wxCommandEvent refresh(wxEVT_BUTTON, 100);
        refresh.SetEventObject(this);
        view->GetEventHandler()->AddPendingEvent(refresh);
    }
}

// ---- selection, clicks and keys ----------------------------------------------------------------------

void CGridView2::OnSelectionChanged(int firstRow, int, bool dragging, bool keyboard)
{
    // Each change cancels the wait before it. With cursor keys at 0, 100 and 200 ms the timer
    // fires at about 600 ms, for the last row only.
    KillTimer(GetSafeHwnd(), kSelectionTimer);
    if (dragging)
        return;
    if (IsOwnSearchRunning() || (keyboard && firstRow >= 0)) {
        // Cursor keys held down must not start one offers search per row, nor a choice one
        // while the grid's own search still runs. Another grid's search that runs is replaced
        // (one that hangs would otherwise hold every further hotel back).
        SetTimer(GetSafeHwnd(), kSelectionTimer, kSelectionDelayMs);
        return;
    }
    HandleSelection(false);
}

// The one place where a chosen row becomes the current one. Called from the timer it waits again
// while the grid's own search runs; Enter passes false and is not held back.
void CGridView2::HandleSelection(bool fromTimer)
{
    if (fromTimer && IsOwnSearchRunning()) {
        SetTimer(GetSafeHwnd(), kSelectionTimer, kSelectionDelayMs);
        return;
    }
    const std::vector<int> rows = Model().GetSelectedRows(true);
    if (rows.empty()) {
        EnableViewTagButtons(false);
        return;
    }
    const int row = rows.front();
    // Choosing the current row again does nothing, so its offers are not searched twice.
    if (row < 1 || row > Model().GetRowCount() || row == m_nCurrentRow)
        return;
    if (auto* view = dynamic_cast<CGridView*>(GetParent())) {
        view->EnableTagButtons(true);
        view->SetActive(true);
    }
    m_balloons->HideAll();
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClearUspPanel();
    const CGridModel& model = Model();
    m_strReselectKey = model.GetValue(row, HotelCol::Key);
    m_strSelectedAirport = model.GetValue(row, HotelCol::Airport);
    // The message is posted, so the bar deals with it after this method has moved on. The choice
    // therefore travels as a payload of its own and does not depend on the row still being there.
    if (m_pOwnerBar != nullptr)
        PostMessage(m_pOwnerBar->GetSafeHwnd(), UM_HOTELCHOSEN, 0, CMessagePayload::Of(ChoiceOf(row)));
    m_nCurrentRow = row;
    const bool ratingPage = (GridApp::FeatureWord0(m_context) & kFeatureFullRating) != 0 &&
        !model.GetValue(row, HotelCol::RatingDetails).IsEmpty();
    // A hotel without a rating page takes the last hotel's page away; before the news, which
    // forget that a rating tab is shown.
    if (!ratingPage && m_context.Program().m_bRatingTabShown) {
        if (auto* view = dynamic_cast<CGridView*>(GetParent()))
            view->ShowRatingTab(CString());
    }
    ShowHotelSuggestions();
    if (ratingPage)
        ShowHotelRating();
}

// Collected anew for each page address, so a change of account or language shows in the next page
// opened.
SHotelPageSession CGridView2::HotelPageSession() const
{
    SHotelPageSession session;
    CUrlDirectory::Instance().GetUrl(
        URLID_PAGES_INFO, session.infoPagesUrl, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
    session.version = m_context.Program().m_strVersion;
    const CSessionContext& context = m_context.Agent().m_session;
    session.kid = context.GetKid();
    session.agencyIdParams = CString(context.GetAgencyIdParams().c_str());
    session.agentParam = CString(context.GetAgentParam(true).c_str());
    session.sessionId = m_context.Agent().SessionId();
    session.debug = (m_context.Switches().m_dwSwitches & Switch0::DebugMode) != 0;
    return session;
}

bool CGridView2::ShowHotelSuggestions()
{
    if (m_nCurrentRow < 1 || m_nCurrentRow > Model().GetRowCount() ||
        m_context.ReferenceData().m_hotelSuggestions.empty())
        return false;
    const int iff = CellToInt(Model().GetValue(m_nCurrentRow, HotelCol::Key));
    CString url;
    for (const SHotelVorschlag& record : m_context.ReferenceData().m_hotelSuggestions) {
        // The first record for the hotel is used; the loop ends with it.
        if (record.id != iff)
            continue;
        SHotelSuggestions suggestions;
        suggestions.hotelIff = record.id;
        for (int i = 0; i < 3; ++i) {
            suggestions.iff[i] = record.groups[i].number;
            suggestions.tourOperator[i] = record.groups[i].text1;
            suggestions.serviceCode[i] = record.groups[i].text2;
            // The login data keeps the name escaped for a query; the page URL encodes it anew.
            suggestions.name[i] = record.groups[i].link;
            UrlUnescapeSpecialChars(suggestions.name[i]);
        }
        std::vector<int> listed;
        // The hotels now in the grid are gathered so that ShownSuggestion can take them into
        // account.
        for (int row = 1; row <= Model().GetRowCount(); ++row)
            listed.push_back(CellToInt(Model().GetValue(row, HotelCol::Key)));
        url = HotelSuggestionsUrl(HotelPageSession(), suggestions, ShownSuggestion(suggestions, listed));
        m_bSuggestionsShown = true;
        break;
    }
    // The bar adds the form's dates; an empty URL puts the default news back when the last
    // hotel's suggestions were shown.
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ShowSearchNews(url, m_bSuggestionsShown ? 1 : 0);
    if (url.IsEmpty())
        m_bSuggestionsShown = false;
    return m_bSuggestionsShown;
}

void CGridView2::ShowHotelRating()
{
    const int row = m_nCurrentRow;
    if (row < 1 || row > Model().GetRowCount())
        return;
    const CString details = Model().GetValue(row, HotelCol::RatingDetails);
    // Callable on its own, this repeats HandleSelection's condition: no rating details, no page.
    if (details.IsEmpty())
        return;
    const int clip = m_context.GetGiataImageClipId(Model().GetValue(row, HotelCol::Key));
    CString pageParams;
    GetHotelPageParams(pageParams, row);
    CString giataParams;
    AppendGiataParamsOf(row, giataParams, clip);
    const CString url = HotelRatingUrl(HotelPageSession(), details, clip, pageParams, giataParams);
    if (auto* view = dynamic_cast<CGridView*>(GetParent()))
        view->ShowRatingTab(url);
}

// Some columns show text that does not sort by value: as text "1000" comes before "999". Their
// clicks sort by a hidden column that holds the key.
int CGridView2::SortKeyColumn(int col) const
{
    if (col == HotelCol::Price)
        return HotelCol::PriceKey;
    if (col == HotelCol::Stars)
        return HotelCol::StarsKey;
    if (col == HotelCol::Smiley)
        return HotelCol::Rating;
    return col;
}

void CGridView2::SortByHeader(int col)
{
    CResultGrid::SortByHeader(col);
    // The marks are swapped after the sort, so the order just made is not disturbed and the change
    // shows only at the next one.
    if (col == HotelCol::Smiley)
        SwapNoRatingMarks();
}

void CGridView2::SwapNoRatingMarks()
{
    // "0" and "100" both mean no rating; swapped after each sort by rating, the hotels without
    // one move to the other end at the next sort.
    CGridModel& model = Model();
    for (int row = 1; row <= model.GetRowCount(); ++row) {
        const CString& mark = model.GetValue(row, HotelCol::Rating);
        if (mark == L"0")
            model.SetValue(row, HotelCol::Rating, L"100");
        else if (mark == L"100")
            model.SetValue(row, HotelCol::Rating, L"0");
    }
}

// The place header holds the drop-down.
int CGridView2::DropDownHeaderColumn() const
{
    return HotelCol::Place;
}

void CGridView2::ShowRowMenu(int row, int col, const wxPoint& point)
{
    m_menu->ShowAt(row, col, point);
}

BOOL CGridView2::OnCellDoubleClick(int row, int, UINT, const wxPoint&)
{
    m_balloons->HideAll();
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(0);
    const std::vector<int> rows = Model().GetSelectedRows(true);
    // Row 0 is excluded, so a double click on the header opens nothing. Nor does one while several
    // rows are selected, which keeps that selection intact.
    if (row >= 1 && row <= Model().GetRowCount() && rows.size() == 1) {
        SelectRow(row);
        SendHotelInfo(row);
    }
    return TRUE;
}

void CGridView2::OnMouseOverCell(int row, int col, const wxPoint& point)
{
    m_balloons->OnMouseOverCell(row, col, point);
}

void CGridView2::OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect)
{
    // The base draws the cell first; the painter's pictures go on top and would otherwise be
    // covered.
    CStdGrid::OnDrawCell(dc, row, col, rect);
    m_painter->DrawCell(dc, row, col, rect);
}

CString CGridView2::CellTooltip(int row, int col, const wxPoint& point) const
{
    const CString tip = m_painter->TooltipAt(row, col, point.x);
    // The painter's tip for the picture under the pointer comes first, the base's tip only when
    // there is none.
    return tip.IsEmpty() ? CStdGrid::CellTooltip(row, col, point) : tip;
}

CString CGridView2::GetSpokenCellText(int row, int col) const
{
    CString pictures;
    return m_painter->SpokenPictures(row, col, pictures) ? pictures : CStdGrid::GetSpokenCellText(row, col);
}

int CGridView2::RowMenuColumn() const
{
    return HotelCol::Name;
}

BOOL CGridView2::ProcessGridKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // The base handles the key first, so a selection it changes is already in place when Enter
    // acts on it. For Enter its return value is not used.
    const BOOL handled = CStdGrid::ProcessGridKey(event);
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        // Enter takes the row the cursor keys moved to at once.
        KillTimer(GetSafeHwnd(), kSelectionTimer);
        HandleSelection(false);
        return TRUE;
    }
    return handled;
}

LRESULT CGridView2::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        if (wParam == kSelectionTimer) {
            // The timer would repeat every 400 ms, so it is stopped at its first tick. This must
            // come before HandleSelection, which may set it again to wait for a running search.
            KillTimer(GetSafeHwnd(), kSelectionTimer);
            HandleSelection(true);
            return 0;
        }
        // Timers in the balloons' range that the balloons do not take go on to the base class.
        if (wParam >= CHotelGridBalloons::kFirstTimer && wParam <= CHotelGridBalloons::kLastTimer &&
            m_balloons->OnTimer(wParam))
            return 0;
    }
    if (message == UM_TAGSCHANGED)
        return OnTagsChanged(wParam, lParam);
    return CStdGrid::OnGridMessage(message, wParam, lParam);
}
