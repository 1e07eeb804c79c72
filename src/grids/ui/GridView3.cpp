#include "grids/ui/GridView3.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <ctime>
#include <cwchar>

#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "common/StringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "grids/ui/GridAppContext.h"
#include "grids/CellNumbers.h"
#include "grids/OfferPageLinks.h"
#include "grids/OfferStatusUpdate.h"
#include "grids/OffersAnswer.h"
#include "grids/OffersRequest.h"
#include "grids/ResultAnswer.h"
#include "grids/ResultPageRequest.h"
#include "grids/ServiceCenterOffer.h"
#include "grids/UspRequest.h"
#include "application/SPLITTER.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridViewHost.h"
#include "grids/ui/KLGXComboBox.h"
#include "offers/VakanzData.h"
#include "net/TextTests.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"
#include "offers/SCTransferItems.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "offers/ui/OfferCheckRunner.h"
#include "platform/MessagePayload.h"
#include "common/AtomicFile.h"
#include "common/TextHelpers.h"
#include "platform/CodePage.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/BarDateRules.h"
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
constexpr std::int64_t kDay = 86400;
constexpr const wchar_t* kDetailLog = L"kltermin.log";
constexpr const wchar_t* kTransferOnlyFile = L"VTO_TransOnly.ini";
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kFreeAfterCheck = RGB(123, 254, 36);
constexpr COLORREF kStatusBeforeColour = RGB(220, 220, 220);

const float kDefaultShares[kColumns] = {0.07F, 0.08F, 0.08F, 0.08F, 0.05F, 0.12F, 0.12F, 0.06F, 0.08F, 0.08F, 0.33F,
    0.05F, 0.05F, 0.05F, 0.08F, 0.03F, 0.03F, 0.03F, 0.10F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F, 0.05F,
    0.05F, 0.05F, 0.05F, 0.05F, 0.05F};

// The header-filter columns in the order of their values.
constexpr int kFilterColumns[] = {Operator, Date, Days, From, Room, Board};

std::int64_t ToInt64(const CString& text)
{
    return static_cast<std::int64_t>(std::wcstoll(text.GetString(), nullptr, 10));
}

// The leading number of a record field as wcstoll reads it from a terminated text: the field is
// copied into `scratch`, whose room the fields of every row share.
std::int64_t FieldToInt64(std::wstring_view field, std::wstring& scratch)
{
    scratch.assign(field);
    return static_cast<std::int64_t>(std::wcstoll(scratch.c_str(), nullptr, 10));
}

// As CellToInt (wcstol) and as wcstoul read a field.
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

CString NoFilter()
{
    return LoadAppText(IDS_FILTER_SHOW_ALL);
}

CString JoinLines(const CString& first, const std::vector<CString>& values)
{
    CString text = first;
    for (const CString& value : values)
        text += L"\n" + value;
    return text;
}

CString NumberText(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

}  // namespace

CGridView3::CGridView3(wxWindow* parent, COfferDlgBarBase* ownerBar)
    : CStdGrid(parent, GridKind::Offers, ownerBar, kColumns, Percent, -1, 200)
    , m_checkRunner(
          std::make_unique<COfferCheckRunner>([this](const SVacancyOutcome& outcome) { ShowVacancyOutcome(outcome); }))
{
    m_ask = [this](const CString& question) {
        const wxString title = wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString();
        return wxMessageBox(ToWx(question), title, wxYES_NO | wxICON_QUESTION, this) == wxYES;
    };
    for (CString* value : {&m_strOperatorFilter, &m_strDateFilter, &m_strDurationFilter, &m_strAirportFilter,
             &m_strRoomFilter, &m_strBoardFilter})
        *value = NoFilter();
}

CGridView3::~CGridView3()
{
    m_checkRunner->Cancel();
    KillTimer(GetSafeHwnd(), kBalloonTimer);
    KillTimer(GetSafeHwnd(), kUspTimer);
}

int CGridView3::Port() const
{
    return CellToInt(PortText());
}

CString CGridView3::PortText() const
{
    return m_pOwnerBar != nullptr ? m_pOwnerBar->GetPortText() : CString(L"654");
}

CString CGridView3::Market() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->Agent().m_strCountry : CString();
}

bool CGridView3::IsMarketplace() const
{
    ISearchBarFrame* frame = m_pOwnerBar != nullptr ? m_pOwnerBar->GetFrame() : nullptr;
    return frame != nullptr && frame->IsMarketplaceWorkspace();
}

bool CGridView3::HasHeaderFilters() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && (app->Switches().m_dwFeatures & Feature0::OfferHeaderFilters) != 0;
}

HWND CGridView3::MainHwnd() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && app->GetMainWindow() != nullptr ? app->GetMainWindow()->GetSafeHwnd() : nullptr;
}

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
    for (int col = DepartureSeconds; col <= Last; ++col)
        SetColumnHidden(col, true);
    SetHeaderTexts();
    m_nCurrencyColumn = Price;
    ApplyColumnVisibility();
    ApplyHeaderLook(1, Percent);
    m_widthFractions.assign(std::begin(kDefaultShares), std::end(kDefaultShares));
    SetTextColumns({Room, Board, Remarks});
    LoadColumnWidths(Port() == TravelType::Charter ? L"Grid4" : L"Grid3");
}

CString CGridView3::CaptionOf(int col) const
{
    const int type = Port();
    switch (col) {
    case Status:
        if (type == TravelType::Charter)
            return LoadAppText(IDS_OFFER_HEADER_FLIGHT);
        if ((m_nResultColumnBits & 0x2) != 0)
            return LoadAppText(IDS_OFFER_HEADER_FLIGHT_HOTEL);
        return LoadAppText(type == TravelType::HolidayHome ? IDS_OFFER_HEADER_OBJECT : IDS_OFFER_HEADER_HOTEL);
    case Operator:
        return LoadAppText(IDS_OFFER_HEADER_OPERATOR);
    case Date:
        return LoadAppText(type == TravelType::Charter ? IDS_OFFER_HEADER_DATE_OUT : IDS_OFFER_HEADER_DATE);
    case Days:
        return LoadAppText(IDS_OFFER_HEADER_DAYS);
    case From:
        return LoadAppText(IDS_OFFER_HEADER_FROM);
    case To:
        return LoadAppText(IDS_HEADER_DEST_AIRPORT);
    case Room:
        return LoadAppText(type == TravelType::HolidayHome ? IDS_OFFER_HEADER_OBJECT_KIND : IDS_OFFER_HEADER_ROOM);
    case Board:
        return LoadAppText(IDS_OFFER_HEADER_BOARD);
    default:
        return Model().GetValue(0, col);
    }
}

void CGridView3::SetHeaderTexts()
{
    const int type = Port();
    const bool holidayHome = type == TravelType::HolidayHome;
    struct SHeader
    {
        int col;
        UINT text;
        UINT tip;
    };
    CGridModel& model = Model();
    UINT statusTip = IDS_OFFER_TIP_HOTEL;
    if (type == TravelType::Charter)
        statusTip = IDS_OFFER_TIP_FLIGHT;
    else if ((m_nResultColumnBits & 0x2) != 0)
        statusTip = IDS_OFFER_TIP_FLIGHT_HOTEL;
    else if (holidayHome)
        statusTip = IDS_OFFER_TIP_OBJECT;
    for (const SHeader& header :
        {SHeader{Status, 0, statusTip}, SHeader{Operator, 0, IDS_OFFER_TIP_OPERATOR},
            SHeader{OfferKind, IDS_OFFER_HEADER_TRAVEL_TYPE, IDS_OFFER_TIP_TRAVEL_TYPE},
            SHeader{Weekday, IDS_OFFER_HEADER_WEEKDAY, IDS_OFFER_TIP_WEEKDAY}, SHeader{Date, 0, IDS_OFFER_TIP_DATE},
            SHeader{ReturnDate, IDS_OFFER_HEADER_RETURN, IDS_OFFER_TIP_RETURN}, SHeader{Days, 0, IDS_OFFER_TIP_DAYS},
            SHeader{From, 0, IDS_OFFER_TIP_FROM}, SHeader{To, 0, IDS_TIP_DEST_AIRPORT},
            SHeader{Room, 0, holidayHome ? IDS_OFFER_TIP_OBJECT_KIND : IDS_OFFER_TIP_ROOM},
            SHeader{Board, 0, IDS_OFFER_TIP_BOARD}, SHeader{SeaView, IDS_OFFER_HEADER_SEA_VIEW, IDS_OFFER_TIP_SEA_VIEW},
            SHeader{Remarks, IDS_OFFER_HEADER_REMARK, IDS_OFFER_TIP_REMARK},
            SHeader{Price, 0, holidayHome ? IDS_OFFER_TIP_PRICE_OBJECT : IDS_OFFER_TIP_PRICE_PERSON},
            SHeader{OfferType, IDS_OFFER_HEADER_OFFER_TYPE, IDS_OFFER_TIP_OFFER_TYPE},
            SHeader{Transfer, IDS_OFFER_HEADER_TRANSFER, IDS_OFFER_TIP_TRANSFER},
            SHeader{Promotion, IDS_OFFER_HEADER_PROMOTION, 0},
            SHeader{Percent, IDS_OFFER_HEADER_PERCENT, IDS_OFFER_TIP_PERCENT}}) {
        SGridCell* cell = model.MutableCell(0, header.col);
        if (header.text != 0)
            cell->value = LoadAppText(header.text);
        else if (header.col != Price)
            cell->value = CaptionOf(header.col);
        cell->tooltip = header.tip != 0 ? LoadAppText(header.tip) : CString();
    }
    model.SetValue(0, Price, AfxGetApp() != nullptr ? AfxGetApp()->GetCurrencyCode(false) : CString(L"€"));
    const wchar_t* hidden[] = {L"TS", L"U", L"ZL", L"LCODE", L"RART", L"PART", L"BCODE", L"P", L"lcfilter", L"VAori",
        L"#", L"ExOffer", L"zfilter"};
    for (int col = DepartureSeconds; col <= Last; ++col)
        model.SetValue(0, col, hidden[col - DepartureSeconds]);
    model.CellsChanged(0, 0, 0, Last);
}

void CGridView3::ApplyColumnVisibility()
{
    const int bits = m_nResultColumnBits;
    SetColumnHidden(From, (bits & 0x2) == 0);
    SetColumnHidden(To, (bits & 0x2) == 0);
    SetColumnHidden(SeaView, (bits & 0x40) == 0);
    SetColumnHidden(Room, (bits & 0x80) == 0);
    SetColumnHidden(Board, (bits & 0x100) == 0);
    SetColumnHidden(ReturnDate, (bits & 0x200) == 0);
    SetColumnHidden(OfferKind, (bits & 0x400) == 0);
    const CString market = Market();
    if (market == L"FR") {
        SetColumnHidden(Transfer, true);
        SetColumnHidden(Promotion, false);
    } else if (market == L"GB") {
        SetColumnHidden(Transfer, true);
        SetColumnHidden(Promotion, true);
    } else {
        SetColumnHidden(Transfer, (bits & 0x20) == 0);
        SetColumnHidden(Promotion, true);
    }
    const COfferViewApp* app = AfxGetApp();
    SetColumnHidden(Status, app == nullptr || (app->Switches().m_dwSwitches & Switch0::BookedOutShown) == 0);
}

void CGridView3::ApplyTravelTypeColumns()
{
    ClearGrid();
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
        ClearGrid();
        searchAgain = true;
    }
    SetColumnHidden(Status, !show);
    LoadColumnWidths(Port() == TravelType::Charter ? L"Grid4" : L"Grid3");
    LayoutColumnWidths();
    RedrawAll();
    if (searchAgain && OwnerBarHwnd() != nullptr)
        SendMessage(OwnerBarHwnd(), UM_STARTSEARCH, GridKind::Offers, 0);
}

// ---- request and answer ----------------------------------------------------------------------

bool CGridView3::CancelRequest()
{
    m_bHeaderInfoMode = false;
    return RequestThreadData(nullptr, false, false);
}

void CGridView3::SetData(const CString& command, const CString& data)
{
    if (command == L"SET")
        ReadAnswer();
    else
        StartRequest(command, data);
}

void CGridView3::StartRequest(const CString& command, const CString& data)
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    RequestThreadData(nullptr, false, false);
    SOffersRequestOptions options;
    options.hotelKey = command.SpanExcluding(L";");
    m_nHotelNumber = static_cast<unsigned>(std::wcstoul(options.hotelKey.GetString(), nullptr, 10));
    options.headerBlock = HasHeaderFilters();
    options.headerInfoMode = m_bHeaderInfoMode;
    if (m_nVacancyRow != 0)
        options.vacancyRowDuration = CellToInt(Model().GetValue(m_nVacancyRow, Days));
    DWORD& switches2 = app->MutableSwitches().m_dwSwitches2;
    options.alternatives = (switches2 & Switch1::AlternativeOffersOnce) != 0;
    switches2 &= ~Switch1::AlternativeOffersOnce;
    const CString path = BuildOffersRequestPath(GridApp::PageSession(PortText()), options, data);
    // The path goes to the detail log first: a request that cannot connect is the one most in
    // need of it.
    COfferViewApp::WriteDetailLog(kDetailLog, RedactSessionId(path), true, false);
    if (!StartPageRequest(path))
        return;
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
    const bool anyFilter = std::any_of(std::begin(kFilterColumns), std::end(kFilterColumns),
        [this](int col) { return *FilterValueOf(col) != NoFilter(); });
    const bool askToReset = form == EResultAnswer::NoResult && HasHeaderFilters() && anyFilter;
    ReportAnswerWithoutRows(form, answer, askToReset ? 0 : IDS_NO_OFFERS);
    if (askToReset)
        AskToResetFilters();
}

void CGridView3::ReadAnswer()
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CString answer = TakeRequestAnswer();
    COfferViewApp::WriteDetailLog(kDetailLog, answer, false, false);
    // A search that the server cancelled was superseded by a newer one: nothing changes.
    if (IsCancelledAnswer(answer))
        return;
    if (m_bHeaderInfoMode) {
        UpdateHeaderInfo(answer);
        return;
    }
    CGridModel& model = Model();
    const bool filters = HasHeaderFilters();
    SOffersHeaderRules rules;
    const CString market = Market();
    rules.roomCode = [](DWORD bits) { return CRoomBit::GetShortText(bits); };
    rules.mealCode = [market](int bit) {
        CBoardBit board;
        board.m_nValue = bit;
        return board.GetShortText(market);
    };
    rules.knowsOperator = [app](const CString& code) { return app->ReferenceData().m_vaModel.HasOperator(code); };
    const SOffersAnswer parsed = ParseOffersAnswer(answer, filters ? &rules : nullptr, m_nRowLimit);
    ReportCutFields(parsed.cutFields);
    if (parsed.header)
        ApplyHeaderBlock(*parsed.header);
    if (parsed.form != EResultAnswer::Rows) {
        ShowNoRows(parsed.form, answer);
        return;
    }

    const int rows = static_cast<int>(parsed.records.size());
    model.SetReadOnlyLock(true);
    model.SetRowCount(rows);
    m_strReselectKey.Empty();
    m_nCurrentRow = 0;
    const int formerSortColumn = m_nSortColumn;
    m_nSortColumn = -1;
    std::vector<std::int64_t> departures;
    std::vector<CString> destinations;
    m_lastOfferLetter = L'-';
    for (int row = 1; row <= rows; ++row)
        FillRow(row, parsed.records[static_cast<std::size_t>(row - 1)], row == 1, departures, destinations);
    if (formerSortColumn >= 0)
        model.SetTextColour(0, formerSortColumn, 0, formerSortColumn, 0);
    FinishFill(rows, departures, std::move(destinations));
}

void CGridView3::AskToResetFilters()
{
    if (!m_ask(LoadAppText(IDS_OFFER_RESET_FILTERS_QUESTION)))
        return;
    ResetFilters();
    RedrawAll();
    if (OwnerBarHwnd() != nullptr)
        SendMessage(OwnerBarHwnd(), UM_STARTSEARCH, GridKind::Offers, 0);
}

void CGridView3::FillRow(int row, const std::array<std::wstring_view, 21>& lines, bool firstRecord,
    std::vector<std::int64_t>& departures, std::vector<CString>& destinations)
{
    COfferViewApp* app = AfxGetApp();
    CGridModel& model = Model();
    const int type = Port();
    const bool marketGb = Market() == L"GB";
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
    SGridCell* operatorCell = model.MutableCell(row, Operator);
    operatorCell->value = DisplayedOperatorCode(operatorSent, marketGb);
    operatorCell->tooltip.Empty();
    for (const KL_VERANSTALTER& entry : app->ReferenceData().m_veranstalter) {
        if (entry.text == operatorCell->value) {
            operatorCell->tooltip = entry.name;
            break;
        }
    }

    const std::int64_t departure = FieldToInt64(field(OfferLine::Departure), scratch);
    model.SetValue(row, DepartureSeconds, NumberText(departure));
    if (HasHeaderFilters()) {
        const CString date = LocalDateText(departure, L"%d.%m.%y");
        const bool known = std::any_of(departures.begin(), departures.end(),
            [&](std::int64_t seen) { return LocalDateText(seen, L"%d.%m.%y") == date; });
        if (!known)
            departures.insert(std::upper_bound(departures.begin(), departures.end(), departure), departure);
    }
    const std::time_t time = static_cast<std::time_t>(departure);
    std::tm local{};
    model.SetValue(row, Weekday,
        localtime_r(&time, &local) != nullptr ? CBarDateRules::WeekdayShortName(local.tm_wday + 1) : CString());
    model.SetValue(row, Date, LocalDateText(departure, L"%d.%m.%y"));
    model.SetValue(row, Days, field(OfferLine::Days));
    model.SetValue(row, ReturnDate, LocalDateText(departure + ToInt64(model.GetValue(row, Days)) * kDay, L"%d.%m.%y"));

    auto setAirport = [&](int col, std::wstring_view code) -> const CGridText& {
        model.SetValue(row, col, code);
        SGridCell* cell = model.MutableCell(row, col);
        CString name;
        if (!cell->value.IsEmpty() && app->GetAirportName(cell->value, name))
            cell->tooltip = name;
        return cell->value;
    };
    setAirport(From, field(OfferLine::DepartureAirport));
    const CString& destination = setAirport(To, field(OfferLine::DestinationAirport));
    if (std::find(destinations.begin(), destinations.end(), destination) == destinations.end())
        destinations.push_back(destination);

    model.SetValue(row, Room, field(OfferLine::RoomText));
    const DWORD roomBits = static_cast<DWORD>(FieldToUnsigned(field(OfferLine::RoomBits), scratch));
    model.SetValue(row, RoomCode, CRoomBit::GetShortText(roomBits));
    model.SetValue(row, SeaView, CRoomBit::GetSeaViewText(roomBits));
    model.SetValue(row, RoomBits, NumberText(roomBits));
    CBoardBit board;
    board.m_nValue = FieldToInt(field(OfferLine::MealBit), scratch);
    model.SetValue(row, Board, board.GetShortText(Market()));

    const unsigned statusFlags = static_cast<unsigned>(FieldToInt(field(OfferLine::StatusFlags), scratch));
    const SOfferStatusCell status = BuildOfferStatusCell(statusFlags, type);
    SGridCell* statusCell = model.MutableCell(row, Status);
    statusCell->value = status.letters;
    statusCell->tooltip = status.tooltip;

    SOfferRemarks remarks = BuildOfferRemarks(statusFlags, lines[OfferLine::Services], type);

    model.SetValue(row, PlainPrice, field(OfferLine::Price));
    if (app->Switches().m_dPriceFactor > 0) {
        CString converted;
        app->ConvertPrice(converted, model.GetValue(row, PlainPrice), false);
        model.SetValue(row, PlainPrice, converted);
    }
    const CString& price = model.GetValue(row, PlainPrice);
    CString prefix;
    CString suffix;
    app->GetCurrencyAffixes(prefix, suffix);
    model.SetValue(row, Price, prefix + price + suffix);

    wchar_t letter = m_lastOfferLetter;
    if (bookingId != L"-1")
        letter = app->FindToepfeValue(CellToInt(bookingId), type);
    m_lastOfferLetter = letter;
    const SOfferTypeCell offerType = BuildOfferTypeCell(type, letter);
    SGridCell* typeCell = model.MutableCell(row, OfferType);
    typeCell->value = offerType.letter;
    typeCell->tooltip = offerType.tooltip;

    const SOfferCodes codes = SplitOfferCodes(lines[OfferLine::Codes]);
    model.SetValue(row, HotelCode, codes.hotelCode);
    if (firstRecord && type != TravelType::Charter && type != TravelType::HolidayHome && m_pOwnerBar != nullptr)
        m_pOwnerBar->ShowHotelInfo(codes.hotelCode);
    model.SetValue(row, TravelTypeCode, codes.travelType);
    SGridCell* travelTypeCell = model.MutableCell(row, OfferKind);
    travelTypeCell->value = codes.travelType;
    if (const std::optional<CString> tip =
            app->ReferenceData().m_travelTypeTooltips.GetText(operatorSent, codes.travelType, L"de"))
        travelTypeCell->tooltip = *tip;
    model.SetValue(row, ProgramType, codes.programType);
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
    if (percent.outOfRange && m_bLogPercentOnce) {
        m_bLogPercentOnce = false;
        COfferViewApp::WriteLog(L"Wrong percent value " + CString(field(OfferLine::Percent)) + L"% - Req:" +
                RedactSessionId(m_strLastRequest),
            false, false);
    }
    model.SetValue(row, Percent, NumberText(percent.value));

    model.SetInterior(row, Status, row, Status, status.colour);
    const COLORREF operatorColour = app->GetVaColor(operatorCell->value);
    COLORREF rowColour = operatorColour;
    if (operatorColour == COfferViewApp::NoColor)
        rowColour = field(OfferLine::Marked) == L"1" ? kMarkedRow : kWhite;
    model.SetInterior(row, Operator, row, Last, rowColour);

    model.SetValue(row, Emphasis, field(OfferLine::Emphasis));
    model.SetBold(row, Status, row, Last, !field(OfferLine::Emphasis).empty());
    for (int col : {Days, Price, Percent})
        model.SetAlign(row, col, row, col, EGridAlign::Right);
}

void CGridView3::FinishFill(int rows, const std::vector<std::int64_t>& departures, std::vector<CString> destinations)
{
    CGridModel& model = Model();
    const bool filters = HasHeaderFilters();
    if (filters) {
        std::sort(destinations.begin(), destinations.end(),
            [](const CString& left, const CString& right) { return left.Std() < right.Std(); });
        SGridCell* cell = model.MutableCell(0, To);
        cell->choices = JoinLines(NoFilter(), destinations);
        cell->value = LoadAppText(IDS_HEADER_DEST_AIRPORT);
        cell->interior = m_clrHeaderFill;
        model.HideRows(1, rows, false);
    }
    model.SetCurrentCell(0, 0);
    model.ClearSelection();
    model.SetTextColour(1, 0, rows, Last, m_clrRowText);
    if (filters && !departures.empty()) {
        std::vector<CString> dates;
        for (std::int64_t departure : departures)
            dates.push_back(LocalDateText(departure, L"%d.%m.%y"));
        SGridCell* cell = model.MutableCell(0, Date);
        cell->choices = JoinLines(NoFilter(), dates);
        cell->value = m_strDateFilter != NoFilter() ? m_strDateFilter : CaptionOf(Date);
    }
    model.CellsChanged(0, 0, 0, Last);
    model.SetReadOnlyLock(false);
    RedrawAll();
    if (COfferViewApp* app = AfxGetApp())
        app->MutableSwitches().m_dwSwitches &= ~Switch0::OneHotelSearch;
}

// ---- rows ---------------------------------------------------------------------------------------

bool CGridView3::FillOfferRecord(COfferRecord& record, int row)
{
    if (row == 0)
        row = m_nCurrentRow != 0 ? m_nCurrentRow : 1;
    const CGridModel& model = Model();
    if (row < 1 || row > model.GetRowCount())
        return false;
    const COfferViewApp* app = AfxGetApp();
    const int type = Port();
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
    if (type != TravelType::Charter) {
        record.zimmerlang = cell(Room);
        record.zimmer = cell(RoomCode);
        record.verpflegung = cell(Board);
        record.verplang.Empty();
        GetMealPlanText(record.verpflegung, record.verplang);
    } else {
        record.zimmerlang.Empty();
        record.zimmer.Empty();
        record.verpflegung.Empty();
        record.verplang.Empty();
    }
    record.BaString =
        cell(HotelCode) + L";" + cell(TravelTypeCode) + L";" + cell(ProgramType) + L";" + cell(BookingCode);
    record.prices.price = CellToInt(cell(PlainPrice));
    record.prices.currency = app != nullptr ? app->GetCurrencyCode(true) : CString(L"EUR");
    auto airportName = [&](const CString& code) {
        CString name;
        return app != nullptr && app->GetAirportName(code, name) ? name : code;
    };
    if (type != TravelType::HolidayHome && type != TravelType::HotelOnly) {
        record.hfl = cell(From);
        record.hfl_lang = airportName(record.hfl);
        record.zfl = cell(To);
        record.zfl_lang = airportName(record.zfl);
    } else {
        record.hfl.Empty();
        record.hfl_lang.Empty();
    }
    record.veralang = app != nullptr ? app->ReferenceData().m_vaModel.GetOperatorName(record.vera) : CString();
    return true;
}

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
    if (ownPart)
        FillOfferRecord(record, 0);
    return true;
}

CString CGridView3::GetTopRowInfo(std::int64_t& departure) const
{
    if (Model().GetRowCount() == 0)
        return {};
    departure = ToInt64(Model().GetValue(1, DepartureSeconds));
    return Model().GetValue(1, Date);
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
    m_nVacancyRow = 0;
    m_strRentalRange.Empty();
    m_strRentalDestination.Empty();
    m_strTransferLink.Empty();
    m_strTransferTitle.Empty();
    RedrawAll();
}

void CGridView3::ClearRows()
{
    Model().SetRowCount(0);
    m_nCurrentRow = 0;
    RedrawAll();
}

// ---- header filters -----------------------------------------------------------------------------

CString* CGridView3::FilterValueOf(int col)
{
    switch (col) {
    case Operator:
        return &m_strOperatorFilter;
    case Date:
        return &m_strDateFilter;
    case Days:
        return &m_strDurationFilter;
    case From:
        return &m_strAirportFilter;
    case Room:
        return &m_strRoomFilter;
    case Board:
        return &m_strBoardFilter;
    default:
        return nullptr;
    }
}

void CGridView3::SetFilterHeader(int col, const CString& value, COLORREF fill)
{
    SGridCell* cell = Model().MutableCell(0, col);
    cell->value = value;
    cell->interior = fill;
    Model().CellsChanged(0, col, 0, col);
}

void CGridView3::SetFilterChoices(int col, const std::vector<CString>& values, const CString& filter)
{
    SGridCell* cell = Model().MutableCell(0, col);
    cell->choices = JoinLines(NoFilter(), values);
    cell->value = filter != NoFilter() ? filter : CaptionOf(col);
    Model().CellsChanged(0, col, 0, col);
}

void CGridView3::ApplyHeaderBlock(const SOffersHeaderBlock& block)
{
    m_headerAirports.clear();
    for (const CString& airport : block.airports)
        m_headerAirports.push_back(L";" + airport);
    SetFilterChoices(From, block.airports, m_strAirportFilter);
    SetFilterChoices(Days, block.durations, m_strDurationFilter);
    if (Port() != TravelType::HolidayHome)
        SetFilterChoices(Room, block.rooms, m_strRoomFilter);
    SetFilterChoices(Board, block.meals, m_strBoardFilter);
    SetFilterChoices(Operator, block.operators, m_strOperatorFilter);
}

void CGridView3::CreateHeaderFilters()
{
    if (Model().GetColCount() == 0)
        return;
    CGridModel& model = Model();
    const bool filters = HasHeaderFilters();
    if (filters) {
        model.SetRowCount(0);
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
        cell->choices = combo ? CaptionOf(col) : CString();
    }
    model.CellsChanged(0, 0, 0, Last);
    for (int col : kFilterColumns)
        *FilterValueOf(col) = NoFilter();
}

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
    for (int col : kFilterColumns)
        *FilterValueOf(col) = NoFilter();
}

CString CGridView3::GetTourOperatorFilter() const
{
    return m_strOperatorFilter != NoFilter() ? m_strOperatorFilter : CString();
}

CString CGridView3::GetDateFilter() const
{
    return m_strDateFilter != NoFilter() ? m_strDateFilter : CString();
}

int CGridView3::GetDurationFilter() const
{
    return m_strDurationFilter != NoFilter() ? CellToInt(m_strDurationFilter) : -1;
}

CString CGridView3::GetAirportFilter() const
{
    return m_strAirportFilter != NoFilter() ? m_strAirportFilter : CString();
}

int CGridView3::GetRoomFilterBits() const
{
    if (m_strRoomFilter == NoFilter() || Port() == TravelType::HolidayHome)
        return -1;
    CRoomBit room;
    return room.FromCode(m_strRoomFilter) ? static_cast<int>(room.m_dwValue) : 0;
}

int CGridView3::GetBoardFilterBit() const
{
    if (m_strBoardFilter == NoFilter())
        return -1;
    CBoardBit board;
    return board.FromCode(m_strBoardFilter, Market()) ? board.m_nValue : -1;
}

SOffersGridFilters CGridView3::GetHeaderFilters()
{
    SOffersGridFilters filters;
    filters.nDuration = GetDurationFilter();
    filters.nBoardBit = GetBoardFilterBit();
    filters.nRoomBits = GetRoomFilterBits();
    filters.strTourOperators = GetTourOperatorFilter();
    filters.strDepartureAirport = GetAirportFilter();
    filters.strDate = GetDateFilter();
    return filters;
}

void CGridView3::UpdateFilterState()
{
    m_bFilterActive = std::any_of(std::begin(kFilterColumns), std::end(kFilterColumns),
        [this](int col) { return *FilterValueOf(col) != NoFilter(); });
    if (OwnerBarHwnd() != nullptr)
        SendMessage(OwnerBarHwnd(), UM_STARTSEARCH, GridKind::Offers, 0);
}

void CGridView3::OnComboSelChange(int windowId)
{
    if (windowId == kHeaderComboId)
        OnHeaderFilterChanged();
}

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
    if (COfferViewApp* app = AfxGetApp())
        app->HideInfoBalloon();
    Model().ClearSelection();
    const CGridComboWnd* combo = GetCombo();
    if (combo == nullptr || combo->GetCurSel() < 0)
        return;
    const int col = combo->GetColumn();
    const CString choice = combo->GetLBText(combo->GetCurSel());
    const bool noFilter = choice == NoFilter();
    if (col == To) {
        if (noFilter)
            SetFilterHeader(To, CaptionOf(To), m_clrHeaderFill);
        else
            SetFilterHeader(To, choice, kFilterActive);
        ApplyDestinationFilter(choice);
        return;
    }
    CString* value = FilterValueOf(col);
    if (value == nullptr)
        return;
    *value = choice;
    if (!noFilter) {
        SetFilterHeader(col, choice, kFilterActive);
        Model().SetCurrentCell(0, col);
    } else {
        SetFilterHeader(col, CaptionOf(col), m_clrHeaderFill);
        if (!m_bFilterActive)
            return;
    }
    // The grid view's search button runs UpdateFilterState and so the new search.
    if (wxWindow* view = GetParent()) {
        wxCommandEvent search(wxEVT_BUTTON, 100);
        search.SetEventObject(this);
        view->GetEventHandler()->AddPendingEvent(search);
    }
}

// ---- sorting and clicks --------------------------------------------------------------------------

void CGridView3::SortByHeader(int col)
{
    int keyCol = col;
    if (col == Price) {
        const COfferViewApp* app = AfxGetApp();
        if (app != nullptr && (app->Switches().m_dwFeatures & Feature0::PriceSortLocked) != 0)
            return;
        keyCol = PlainPrice;
    } else if (col == Date) {
        keyCol = DepartureSeconds;
    }
    SortByColumn(col, keyCol);
}

BOOL CGridView3::OnCellClick(int row, int col, UINT keys, const wxPoint&)
{
    KillTimer(GetSafeHwnd(), kBalloonTimer);
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(2);
    if (row > 0) {
        const COfferViewApp* app = AfxGetApp();
        if (app != nullptr && app->HasInfoBalloon() && Port() == TravelType::Charter && SelectedRowCount() == 1 &&
            (keys & 0xC) == 0) {
            SetTimer(GetSafeHwnd(), kBalloonTimer, kBalloonDelayMs);
            Model().SelectRows(row, row, true);
        }
        return FALSE;
    }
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
        if (!rows.empty() && rows.front() != m_nCurrentRow)
            HandleRowChoice(rows.front(), !keyboard);
        if (keyboard) {
            const COfferViewApp* app = AfxGetApp();
            const int type = Port();
            if (app != nullptr && app->HasInfoBalloon() && type != TravelType::HolidayHome &&
                type != TravelType::Charter)
                SetTimer(GetSafeHwnd(), kBalloonTimer, kBalloonDelayMs);
        }
    }
    SetTimer(GetSafeHwnd(), kUspTimer, kUspDelayMs);
}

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
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    if (app->Agent().m_session.HasCarRentalAgencies())
        OpenRentalCar(departure, days);
    if (withTransfer && (app->Switches().m_dwFeatures & Feature0::TransferOnlyTab) != 0)
        OpenTransferLink(departure, days);
}

LRESULT CGridView3::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kBalloonTimer) {
        KillTimer(GetSafeHwnd(), kBalloonTimer);
        COfferViewApp* app = AfxGetApp();
        const int row = m_nCurrentRow;
        if (app != nullptr && row >= 1 && row <= Model().GetRowCount()) {
            const wxRect rect = GetCellRectScreen(row, Percent);
            const RECT screen{rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetBottom()};
            auto cell = [&](int col) { return Model().GetValue(row, col); };
            if (app->ShowOfferInfoBalloon(cell(Board).GetString(), cell(Services).GetString(),
                    cell(HotelCode).GetString(), cell(TravelTypeCode).GetString(), cell(BookingCode).GetString(),
                    screen, L"", static_cast<DWORD>(CellToInt(cell(ServiceFlags)))))
                SetFocus();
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

void CGridView3::ShowStatusLetters(int row, const CString& letters, const CString& tooltip)
{
    SGridCell* cell = Model().MutableCell(row, Status);
    cell->value = letters;
    cell->tooltip = tooltip;
    cell->interior = StatusColourOf(letters);
    Model().CellsChanged(row, Status, row, Status);
}

void CGridView3::SetOfferStatus(const CString& offerId, const CString& text)
{
    const int row = FindRow(BookingId, offerId);
    if (row == 0)
        return;
    COfferViewApp* app = AfxGetApp();
    const SOfferStatusUpdate update = ParseOfferStatusText(text);
    const int type = Port();
    if (update.free) {
        CString letters = L"O O";
        if (type == TravelType::Charter)
            letters = L"O ";
        else if (type == TravelType::HotelOnly || type == TravelType::HolidayHome)
            letters = L"O";
        CString tooltip;
        if (type != TravelType::HotelOnly && type != TravelType::HolidayHome) {
            tooltip = LoadAppText(IDS_OFFER_FLIGHT_FREE);
            if (type != TravelType::Charter)
                tooltip += L" " + LoadAppText(IDS_OFFER_AND) + L" ";
        }
        if (type != TravelType::Charter)
            tooltip += LoadAppText(IDS_OFFER_HOTEL_FREE);
        SGridCell* cell = Model().MutableCell(row, Status);
        cell->value = letters;
        cell->tooltip = tooltip;
        cell->interior = kFreeAfterCheck;
        Model().CellsChanged(row, Status, row, Status);
    }
    if (update.price) {
        CString prefix;
        CString suffix;
        if (app != nullptr)
            app->GetCurrencyAffixes(prefix, suffix);
        Model().SetValue(row, Price, prefix + NumberText(*update.price) + suffix);
        Model().SetValue(row, PlainPrice, NumberText(*update.price));
    }
    if (update.toVacancyList)
        AddToVacancyList(row, update);
    if (update.retry && OwnerBarHwnd() != nullptr)
        SetTimer(OwnerBarHwnd(), COfferDlgBar::kRefreshOffersTimer, kRefreshDelayMs);
}

void CGridView3::AddToVacancyList(int row, const SOfferStatusUpdate& update)
{
    COfferRecord record;
    const int current = m_nCurrentRow;
    m_nCurrentRow = row;
    TakeUpOffer(record, true);
    m_nCurrentRow = current;
    const COfferViewApp* app = AfxGetApp();
    if (!update.destination.IsEmpty() && update.destination != record.zfl) {
        record.zfl = update.destination;
        CString name;
        if (app != nullptr && app->GetAirportName(update.destination, name))
            record.zfl_lang = name;
    }
    const int total = record.prices.price;
    // The status text lists the unit prices and the currency but no total: an empty total ends it.
    if (update.unitPrices.IsEmpty())
        record.prices.unitPrices.clear();
    else
        record.prices.SetUnitPrices(update.unitPrices + L";");
    record.prices.currency = app != nullptr ? app->GetCurrencyCode(true) : CString(L"EUR");
    if (total != 0 && record.prices.price == 0)
        record.prices.price = total;
    IGridViewHost* host = CGridView::GetHost();
    SPLITTER* workspace = host != nullptr ? host->GetCurrentWorkspace() : nullptr;
    if (workspace == nullptr || !workspace->pVakanzData)
        return;
    workspace->pVakanzData->AddOffer(record, app != nullptr ? app->Switches().m_nVacancySource : 1);
}

void CGridView3::UpdateHeaderInfo(const CString& text)
{
    if (text == L"init") {
        m_bHeaderInfoMode = true;
        return;
    }
    m_bHeaderInfoMode = false;
    if (text.IsEmpty() || Model().GetRowCount() < 2)
        return;
    const SOffersAnswer answer = ParseOffersAnswer(text, nullptr, m_nRowLimit);
    COfferViewApp* app = AfxGetApp();
    CString prefix;
    CString suffix;
    if (app != nullptr)
        app->GetCurrencyAffixes(prefix, suffix);
    for (const SOfferLines& lines : answer.records) {
        const int row = FindRow(BookingId, OfferField(lines, OfferLine::BookingId));
        if (row == 0)
            continue;
        CString price = OfferField(lines, OfferLine::Price);
        if (app != nullptr)
            app->ConvertPrice(price, OfferField(lines, OfferLine::Price), false);
        Model().SetValue(row, Price, prefix + price + suffix);
        Model().SetValue(row, PlainPrice, price);
        Model().SetAlign(row, Price, row, PlainPrice, EGridAlign::Right);
        const SOfferStatusCell status =
            BuildOfferStatusCell(static_cast<unsigned>(CellToInt(OfferField(lines, OfferLine::StatusFlags))), Port());
        ShowStatusLetters(row, status.letters, status.tooltip);
        Model().SetInterior(
            row, Operator, row, Last, OfferField(lines, OfferLine::Marked) == L"1" ? kMarkedRow : kWhite);
    }
    RedrawAll();
}

void CGridView3::ShowVacancyOutcome(const SVacancyOutcome& outcome)
{
    const int row = FindRow(BookingId, outcome.offerId);
    if (row == 0)
        return;
    using EStatus = SVacancyOutcome::EStatus;
    if (const std::optional<CString> status = StatusTextOfOutcome(outcome)) {
        SetOfferStatus(outcome.offerId, *status);
    } else if (outcome.status == EStatus::NotAvailable) {
        ShowStatusLetters(row, L"X", outcome.statusText);
    } else {
        CString reason;
        reason.Format(LoadAppText(IDS_OFFER_CHECK_UNDEFINED).GetString(), outcome.statusText);
        ShowStatusLetters(row, L"?", reason);
    }
    RedrawAll();
}

// ---- follow-on requests -------------------------------------------------------------------------

void CGridView3::GetOperatorPageParams(int row, CString& params)
{
    if (row < 0)
        row = m_nCurrentRow;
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
    const int type = Port();
    const int row = m_nCurrentRow;
    if ((type != TravelType::Package && type != TravelType::HotelOnly) || row < 1 || row > Model().GetRowCount())
        return {};
    auto cell = [&](int col) { return Model().GetValue(row, col); };
    SUspRequest request;
    request.tourOperator = cell(OperatorSent);
    request.travelType = cell(TravelTypeCode);
    request.programType = cell(ProgramType);
    request.departureAirport = cell(From);
    request.hotelCode = cell(HotelCode);
    request.bookingCode = cell(BookingCode);
    request.duration = cell(Days);
    request.travelDate = LocalDateText(ToInt64(cell(DepartureSeconds)), L"%Y-%m-%d");
    request.bookingDate = LocalDateText(static_cast<std::int64_t>(std::time(nullptr)), L"%Y-%m-%d");
    request.productType = type == TravelType::Package ? L"Package" : L"HotelOnly";
    if (m_pOwnerBar != nullptr && OtherGrid(GridKind::Hotels) != nullptr)
        request.destination = m_pOwnerBar->GetSelectedDestinationAirport();
    else
        request.destination = cell(To);
    request.lcfilter = cell(ServiceFlags);
    request.zfilter = cell(RoomBits);
    const COfferViewApp* app = AfxGetApp();
    request.allowPriceViews = app != nullptr &&
        (app->Agent().m_session.GetFeatures2() & Feature1::ProductComparison) != 0 && !IsMarketplace();
    return BuildUspRequestJson(request);
}

void CGridView3::RequestUsp()
{
    const CString text = BuildUspText();
    if (text.IsEmpty())
        return;
    m_strLastUsp = text;
    COfferViewApp::WriteDetailLog(L"klusp.log", text, true, false);
    // The selling points show in the panel area of the hotels view; its page asks the USP
    // service with the text.
    ISearchBarFrame* frame = m_pOwnerBar != nullptr ? m_pOwnerBar->GetFrame() : nullptr;
    if (auto* view =
            frame != nullptr ? dynamic_cast<CGridView*>(frame->GetResultGridView(GridKind::Hotels, false)) : nullptr)
        view->ShowUsp(text);
}

void CGridView3::OpenRentalCar(std::int64_t departure, int days)
{
    const CString market = Market();
    if (market != L"DE" && market != L"AT" && market != L"CH")
        return;
    const CString range = BuildRentalCarRange(departure, days);
    const CString destination = Model().GetValue(m_nCurrentRow, To);
    if (!ShouldOpenRentalCar(range, m_strRentalRange, destination))
        return;
    m_strRentalRange = range;
    m_strRentalDestination = destination;
    if (MainHwnd() != nullptr) {
        CString pair[2] = {m_strRentalRange, m_strRentalDestination};
        SendMessage(MainHwnd(), UM_RENTALCARTAB, reinterpret_cast<WPARAM>(pair), 0);
    }
}

void CGridView3::OpenTransferLink(std::int64_t departure, int days)
{
    const int type = Port();
    if (type == TravelType::Charter || type == TravelType::HolidayHome)
        return;
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    CString forward;
    CUrlDirectory::Instance().GetUrl(
        URLID_PAGES_FORWARD, forward, app->Agent().m_strCountry, app->Program().m_strLanguage);
    forward += L"?SID=" + app->Agent().m_strSessionId;
    forward += CString(app->Agent().m_session.GetAgentParam(true).c_str());
    forward += L"&target=vtoTransOnly";
    // The file is read by other programs of the agency: the session id stays out of it.
    CString folder;
    if (CAppPaths::GetDataFolder(folder, true)) {
        const std::string line = WideToUtf8((RedactSessionId(forward) + L"\n").Std());
        CAtomicFile::Options options;
        options.keepBackup = false;
        int error = 0;
        if (!CAtomicFile::Write(std::filesystem::path((folder + kTransferOnlyFile).Std()), line, options, error))
            COfferViewApp::WriteLogWithError(L"GW3 - VTO_TransOnly.ini not written", error);
    }
    STransferRoute route;
    route.baseAddress = m_strTransferPartner;
    route.terminal = app->Agent().m_strTerminal;
    route.departure = departure;
    route.days = days;
    if (m_pOwnerBar != nullptr) {
        route.adults = m_pOwnerBar->GetAdultCount();
        route.packedChildAges = static_cast<unsigned>(m_pOwnerBar->GetChildAges());
    }
    route.hotelNumber = m_nHotelNumber;
    if (CStdGrid* hotels = OtherGrid(GridKind::Hotels)) {
        route.hasHotelsGrid = true;
        hotels->GetCellText(5, route.hotelsGridCode);
    }
    CString escaped = BuildTransferRoute(route);
    UrlEscapeSpecialChars(escaped);
    m_strTransferLink = forward + L"&URL=" + escaped;
    m_strTransferTitle = L"Transfer - " + Model().GetValue(m_nCurrentRow, To);
    if (MainHwnd() != nullptr) {
        CString pair[2] = {m_strTransferLink, m_strTransferTitle};
        SendMessage(MainHwnd(), UM_OPENWEBTAB, reinterpret_cast<WPARAM>(pair), 0);
    }
}

void CGridView3::CopyRowToClipboard()
{
    const int row = m_nCurrentRow;
    if (row < 1 || row > Model().GetRowCount())
        return;
    CString text;
    if (Port() != TravelType::Charter) {
        if (CStdGrid* hotels = OtherGrid(GridKind::Hotels))
            hotels->GetCellText(0, text);
    }
    text += L"|" + Model().GetValue(row, BookingId) + L"|";
    for (int col :
        {OperatorSent, DepartureSeconds, Date, Days, From, HotelCode, TravelTypeCode, ProgramType, BookingCode})
        text += Model().GetValue(row, col) + L"|";
    if (m_pOwnerBar != nullptr)
        text += m_pOwnerBar->GetPersonsParam(CString(), 0);
    if (const COfferViewApp* app = AfxGetApp())
        app->CopyToClipboard(text, GetSafeHwnd());
}

void CGridView3::CollectAlternatives(CSelectedOffer& out, int row) const
{
    const CGridModel& model = Model();
    auto cell = [&](int r, int col) { return model.GetValue(r, col); };
    SMultiBooking multi;
    multi.entries = {CMultiBookingEntry(
        L"", L"", cell(row, BookingCode), cell(row, TravelTypeCode), CellToInt(cell(row, PlainPrice)))};
    multi.departure = ToInt64(cell(row, DepartureSeconds));
    multi.duration = static_cast<unsigned>(CellToInt(cell(row, Days)));
    multi.airport = cell(row, From);
    multi.room = cell(row, RoomCode);
    multi.mealPlan = cell(row, Board);
    auto sameOffer = [&](int other) {
        return cell(other, Days) == cell(row, Days) && cell(other, From) == cell(row, From) &&
            cell(other, RoomCode) == cell(row, RoomCode) && cell(other, Board) == cell(row, Board);
    };
    auto add = [&](int other) {
        multi.entries.emplace_back(cell(other, BookingId), cell(other, OperatorSent), cell(other, BookingCode),
            cell(other, TravelTypeCode), CellToInt(cell(other, PlainPrice)));
    };
    auto alternatives = [&] { return multi.entries.size() - 1; };
    const int rows = model.GetRowCount();
    for (int other = row + 1; other <= rows && alternatives() < 9; ++other) {
        if (cell(other, Status).Find(L'X') >= 0)
            continue;
        if (cell(other, Date) == cell(row, Date) && sameOffer(other))
            add(other);
    }
    if (alternatives() < 3) {
        const CString nextDay = LocalDateText(multi.departure + kDay, L"%d.%m.%y");
        for (int other = 1; other <= rows && alternatives() < 9; ++other) {
            if (cell(other, Status).Find(L'X') >= 0)
                continue;
            if (cell(other, Date) == nextDay && sameOffer(other)) {
                if (multi.nextDay == 0)
                    multi.nextDay = static_cast<unsigned>(multi.entries.size());
                add(other);
            }
        }
    }
    out.m_multi = std::move(multi);
}

// ---- menu and double click ------------------------------------------------------------------------

void CGridView3::BuildSelectedOffer(int row, const CString& tourOperator, CStdGrid* grid)
{
    m_selectedOffer = CSelectedOffer(m_strLastBookingId, tourOperator, Model().GetValue(row, To),
        ToInt64(Model().GetValue(row, DepartureSeconds)), grid);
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
    SOfferHandOver handOver{m_strVacancyOperator, m_strVacancyHotel, m_strParams, m_selectedOffer};
    PostMessage(OwnerBarHwnd(), message, 0, CMessagePayload::Of(std::move(handOver)));
}

std::unique_ptr<wxMenu> CGridView3::CreateRowMenu(int row, int col) const
{
    auto menu = std::make_unique<wxMenu>();
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return menu;
    const CSessionContext& session = app->Agent().m_session;
    const DWORD features = app->Switches().m_dwFeatures;
    const DWORD switches = app->Switches().m_dwSwitches;
    const DWORD switches2 = app->Switches().m_dwSwitches2;
    const CString market = Market();
    const bool kl = app->Agent().m_strAgencyName == L"KL";
    const int type = Port();
    const int selected = SelectedRowCount();
    const bool one = selected == 1;
    const CString code = Model().GetValue(row, Operator);
    const CString fullCode = Model().GetValue(row, OperatorSent);
    int kind = 1;
    if (code == L"BUY")
        kind = 2;
    else if (code == L"SPT")
        kind = 4;
    else if (session.IsMaskTourOperator(code.GetString()))
        kind = 8;
    if (market == L"GB")
        kind |= 0x10;
    auto add = [&](int id, UINT text) { menu->Append(id, ToWx(LoadAppText(text))); };

    if (one && (session.GetReservationSystems() & 0x1) != 0 && ((kind & 0x1) != 0 || kind == 8) && market != L"FR") {
        add(MenuMultiVacancy, IDS_OFFER_MENU_MULTI_VACANCY);
        add(MenuBookingRequest, IDS_OFFER_MENU_BOOKING_REQUEST);
    }
    const bool maskAllowed = one &&
        (((session.GetReservationSystems() & 0x40) != 0 && (kind & 0x1) != 0 && (kind & 0x10) == 0) || kind == 8);
    if (maskAllowed && (features & Feature0::BookingMaskOperators) != 0 && code.Find(L'-') >= 0) {
        add(MenuMaskFlight, IDS_OFFER_MENU_MASK_FLIGHT);
        add(MenuMaskHotel, IDS_OFFER_MENU_MASK_HOTEL);
    } else if (maskAllowed) {
        add(MenuBookingMask, IDS_OFFER_MENU_MASK);
    }
    if (one && kl && fullCode.Find(L'-') >= 0)
        add(MenuAlternatives, IDS_OFFER_MENU_ALTERNATIVE_FLIGHTS);
    if (one && (features & Feature0::PriceComparison) != 0 && !IsMarketplace())
        add(MenuPriceComparison,
            IsSpecialAgencyCode(app->Agent().m_strAgencyNo) ? IDS_OFFER_MENU_TOTAL_PRICE
                                                            : IDS_OFFER_MENU_PRICE_COMPARISON);
    if (one && (session.GetFeatures2() & Feature1::ProductComparison) != 0 && type != TravelType::Charter &&
        type != TravelType::HolidayHome && !IsMarketplace()) {
        add(MenuProductComparison, IDS_OFFER_MENU_PRODUCT_COMPARISON);
        if (kl)
            add(MenuProductComparisonXml, IDS_OFFER_MENU_PRODUCT_COMPARISON_XML);
    }
    if (one && kind == 2)
        add(MenuBuy, IDS_OFFER_MENU_BUY);
    if (one && kind == 4)
        add(MenuSpecialTours, IDS_OFFER_MENU_SPECIAL_TOURS);
    if (one && (switches & Switch0::CarRental) != 0) {
        menu->AppendSeparator();
        add(MenuRentalCar, IDS_OFFER_MENU_RENTAL_CAR);
    }
    if ((features & Feature0::ServiceCenter) != 0 || (switches2 & Switch1::MarketUk) != 0) {
        if (one)
            menu->AppendSeparator();
        add(MenuServiceCenter, IDS_MENU_SERVICECENTER);
        if (selected > 5) {
            add(MenuServiceCenterMark, IDS_MENU_SC_MAX5);
            menu->Enable(MenuServiceCenterMark, false);
        } else {
            add(MenuServiceCenterMark, IDS_MENU_SC_MARK);
        }
        if ((switches2 & Switch1::MarketUk) == 0) {
            add(MenuServiceCenterUnmark, IDS_MENU_SC_UNMARK);
            menu->Enable(MenuServiceCenterUnmark, (switches & Switch0::ServiceCenterMarks) != 0);
        }
    }
    if (one && type != TravelType::Charter) {
        menu->AppendSeparator();
        add(MenuCatalogue, IDS_OFFER_MENU_CATALOGUE);
    }
    if (one && type != TravelType::HotelOnly && type != TravelType::HolidayHome)
        add(MenuAirportInfo, IDS_OFFER_MENU_AIRPORT_INFO);
    if (one && (features & Feature0::OfferAdmin) != 0) {
        menu->AppendSeparator();
        add(MenuAdmin, IDS_OFFER_MENU_ADMIN);
    }
    if (one && (switches2 & Switch1::RevealPricing) != 0) {
        menu->AppendSeparator();
        add(MenuPriceCalculation, IDS_OFFER_MENU_PRICE_CALCULATION);
    }
    const CString value = Model().GetValue(row, col);
    if (col == BookingId) {
        menu->AppendSeparator();
        CString text;
        text.Format(LoadAppText(IDS_OFFER_MENU_COPY_BOOKING_ID).GetString(), EscapeMnemonics(Model().GetValue(row, BookingId)));
        menu->Append(MenuCopyBookingId, ToWx(text));
    } else if (kl && !value.IsEmpty()) {
        menu->AppendSeparator();
        CString text;
        text.Format(LoadAppText(IDS_GRID_COPY_VALUE).GetString(), EscapeMnemonics(value));
        menu->Append(MenuCopyValue, ToWx(text));
    }
    if ((switches & Switch0::GridToClipboard) != 0)
        add(MenuCopyGrid, IDS_GRID_COPY_ALL);
    if ((switches & Switch0::CopyOfferParams) != 0)
        add(MenuCopyOffer, IDS_OFFER_MENU_COPY_OFFER);
    return menu;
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
    m_strOperatorText = Model().GetValue(row, Operator);
    if (SelectedRowCount() == 1)
        SelectRow(row);
    const std::unique_ptr<wxMenu> menu = CreateRowMenu(row, col);
    const int choice = GetGridWindow()->GetPopupMenuSelectionFromUser(*menu, point);
    if (SelectedRowCount() == 1) {
        Model().SelectRows(row, row, true);
        RedrawAll();
    }
    RunRowMenuCommand(choice == wxID_NONE || choice == wxID_CANCEL ? MenuCancel : choice, row, col);
    return TRUE;
}

void CGridView3::RunRowMenuCommand(int command, int row, int col)
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr || row < 1 || row > Model().GetRowCount())
        return;
    const CGridModel& model = Model();
    m_strOperatorText = model.GetValue(row, Operator);
    m_strLastBookingId = model.GetValue(row, BookingId);
    if (command == MenuMaskFlight || command == MenuMaskHotel) {
        m_strLastBookingId += command == MenuMaskFlight ? L"_0_0000_1" : L"_0_0000_2";
        command = MenuBookingMask;
    }
    BuildSelectedOffer(
        row, command == MenuBookingRequest ? model.GetValue(row, OperatorSent) : m_strOperatorText, nullptr);
    m_strVacancyOperator = model.GetValue(row, Operator);
    m_strVacancyHotel = model.GetValue(row, HotelCode);
    const HWND bar = OwnerBarHwnd();
    // Most targets (vacancy page, exports, comparisons, the ServiceCenter dialog) are the bar's;
    // the log shows what was asked of it.
    if (command != MenuCancel) {
        CString line;
        line.Format(L"GW3 - menu command %d for offer %s", command, model.GetValue(row, BookingId));
        COfferViewApp::WriteLog(line, false, false);
    }
    switch (command) {
    case MenuMultiVacancy:
        CollectAlternatives(m_selectedOffer, row);
        m_strParams = m_selectedOffer.GetBookingParams();
        TakeUpOffer(m_offer, true);
        m_selectedOffer.m_pGrid = this;
        PostHandOver(UM_OPENMULTIVACANCY);
        break;
    case MenuBookingRequest:
        TakeUpOffer(m_offer, true);
        m_selectedOffer.m_pGrid = this;
        PostHandOver(UM_OPENVACANCY);
        break;
    case MenuBookingMask:
        if (bar != nullptr)
            SendMessage(bar, UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&m_strParams));
        break;
    case MenuCatalogue:
        GetOperatorPageParams(row, m_strParams);
        if (bar != nullptr)
            SendMessage(bar, UM_SHOWHOTELINFO, 3, reinterpret_cast<LPARAM>(&m_strParams));
        break;
    case MenuRentalCar:
        if (bar != nullptr)
            PostMessage(bar, WM_COMMAND, 32772, 0);
        break;
    case MenuAirportInfo:
        m_strInfoText = L"&AF=" + QueryValue(model.GetValue(row, From));
        if (bar != nullptr)
            SendMessage(bar, UM_SHOWHOTELINFO, 0, reinterpret_cast<LPARAM>(&m_strInfoText));
        break;
    case MenuAlternatives:
        for (int filterCol : kFilterColumns) {
            const CString value = model.GetValue(row, filterCol);
            if (value.IsEmpty())
                continue;
            *FilterValueOf(filterCol) = value;
            SetFilterHeader(filterCol, value, kFilterActive);
        }
        app->MutableSwitches().m_dwSwitches2 |= Switch1::AlternativeOffersOnce;
        if (wxWindow* view = GetParent()) {
            wxCommandEvent search(wxEVT_BUTTON, 100);
            search.SetEventObject(this);
            view->GetEventHandler()->AddPendingEvent(search);
        }
        break;
    case MenuBuy:
    case MenuSpecialTours:
        if (bar != nullptr)
            SendMessage(bar, UM_CRSEXPORTREQUEST, command == MenuBuy ? 6 : 7, reinterpret_cast<LPARAM>(&m_strParams));
        break;
    case MenuServiceCenterMark:
        MarkForServiceCenter();
        break;
    case MenuServiceCenter:
        if (bar != nullptr)
            PostMessage(bar, UM_SHOWSERVICECENTER, 0, 0);
        break;
    case MenuServiceCenterUnmark:
        if (m_ask(LoadAppText(IDS_SC_UNMARK_QUESTION)) && m_pOwnerBar != nullptr)
            m_pOwnerBar->RunSCTransfer();
        break;
    case MenuCopyBookingId:
        app->CopyToClipboard(m_strLastBookingId, GetSafeHwnd());
        break;
    case MenuPriceComparison:
    case MenuProductComparison:
    case MenuProductComparisonXml:
        if (bar != nullptr)
            PostMessage(bar, UM_COMPAREOFFER, static_cast<WPARAM>(command - MenuPriceComparison + 1), row);
        break;
    case MenuCopyValue:
        app->CopyToClipboard(model.GetValue(row, col), GetSafeHwnd());
        break;
    case MenuAdmin:
        if (bar != nullptr)
            SendMessage(bar, UM_OPENKILLRULES, 0, reinterpret_cast<LPARAM>(&m_strParams));
        break;
    case MenuCopyGrid:
        CopyAllToClipboard();
        break;
    case MenuCopyOffer:
        CopyRowToClipboard();
        break;
    case MenuPriceCalculation:
        if (bar != nullptr)
            SendMessage(bar, UM_SHOWPRICECALC, 0, reinterpret_cast<LPARAM>(&m_strParams));
        break;
    default:
        break;
    }
    if (command != MenuBookingRequest)
        m_strLastBookingId.Empty();
}

void CGridView3::MarkForServiceCenter()
{
    m_strParams.Empty();
    m_selectedOffer = CSelectedOffer();
    // The session's part of every offer (regions and hotels, persons, customer, travel type),
    // then each selected row's own part over it.
    TakeUpOffer(m_offer, false);
    const CGridModel& model = Model();
    const bool airports = (m_nResultColumnBits & 0x2) != 0;
    std::vector<SCTransferRow> items;
    for (int selectedRow : model.GetSelectedRows(true)) {
        if (!FillOfferRecord(m_offer, selectedRow))
            continue;
        if (Port() == TravelType::Charter)
            m_offer.hotelname = L"Flug";
        const SServiceCenterOfferCells cells{model.GetValue(selectedRow, Operator), model.GetValue(selectedRow, Date),
            model.GetValue(selectedRow, From), model.GetValue(selectedRow, Price)};
        items.push_back(ServiceCenterOfferRow(static_cast<int>(items.size()) + 1, cells, m_offer, airports));
    }
    const int count = static_cast<int>(items.size());
    CGetHotelForSDruck dialog(nullptr);
    if (count > 0 &&
        dialog.InitFromRows(GetOwnerBar(), std::move(items), count, m_offer, CSCTransferItems::kModeOffers) == 1)
        dialog.DoModal();
    else
        GridApp::ShowMessage(LoadAppText(IDS_OFFER_EXPORT_ERROR), kErrorIcon);
}

BOOL CGridView3::OnCellDoubleClick(int row, int, UINT, const wxPoint&)
{
    KillTimer(GetSafeHwnd(), kBalloonTimer);
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(2);
    m_strVacancyOperator.Empty();
    m_strVacancyHotel.Empty();
    if (row < 1 || row > Model().GetRowCount() || SelectedRowCount() != 1)
        return TRUE;
    RunDoubleClickAction(row);
    return TRUE;
}

void CGridView3::RunDoubleClickAction(int row)
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    SelectRow(row);
    m_nCurrentRow = row;
    const CGridModel& model = Model();
    const int setting = app->Switches().m_nDoubleClickAction;
    const int type = Port();
    const bool comparisonFirst =
        ((app->Agent().m_session.GetFeatures2() & Feature1::DoubleClickComparison) != 0 && setting == 0) ||
        setting == 1;
    if (comparisonFirst && type != TravelType::Charter && type != TravelType::HolidayHome && !IsMarketplace()) {
        if (OwnerBarHwnd() != nullptr)
            PostMessage(OwnerBarHwnd(), UM_COMPAREOFFER, 4, row);
        return;
    }
    m_strLastBookingId = model.GetValue(row, BookingId);
    m_strOperatorText = model.GetValue(row, Operator);
    BuildSelectedOffer(row, model.GetValue(row, OperatorSent), this);
    UINT message = UM_OPENVACANCY;
    if (setting == 2 && dynamic_cast<COfferDlgBar*>(m_pOwnerBar) != nullptr) {
        CollectAlternatives(m_selectedOffer, row);
        if (m_selectedOffer.GetExtraOfferCount() != 0)
            message = UM_OPENMULTIVACANCY;
        m_strParams = m_selectedOffer.GetBookingParams();
    }
    Model().SelectRows(row, row, true);
    TakeUpOffer(m_offer, true);
    const CString market = Market();
    if (market == L"FR") {
        CRoomBit room;
        room.FromCode(model.GetValue(row, RoomCode));
        CBoardBit board;
        const int boardBit = board.FromCode(model.GetValue(row, Board), market) ? board.m_nValue : -1;
        m_strParams.AppendFormat(L"&ZimmerID=%d&VerpflegungID=%d", static_cast<int>(room.m_dwValue), boardBit);
        if (OwnerBarHwnd() != nullptr)
            SendMessage(OwnerBarHwnd(), UM_CRSEXPORTREQUEST, 16, reinterpret_cast<LPARAM>(&m_strParams));
    }
    if (market == L"GB" && (app->Agent().m_session.GetBookingSystems() & 0x1) == 0)
        return;
    m_strVacancyOperator = model.GetValue(row, Operator);
    m_strVacancyHotel = model.GetValue(row, HotelCode);
    if (m_strVacancyOperator == L"BUY" || m_strVacancyOperator == L"SPT") {
        if (OwnerBarHwnd() != nullptr)
            SendMessage(OwnerBarHwnd(), UM_CRSEXPORTREQUEST, m_strVacancyOperator == L"BUY" ? 6 : 7,
                reinterpret_cast<LPARAM>(&m_strParams));
        return;
    }
    m_nVacancyRow = row;
    PostHandOver(message);
    // With a main frame the bar opens the booking page, which reports the vacancy to the row;
    // a bar on its own has no page, so the row checks the offer itself.
    if (m_pOwnerBar == nullptr || m_pOwnerBar->GetFrame() == nullptr)
        m_checkRunner->Start(m_offer);
}

// ---- drawing ----------------------------------------------------------------------------------------

void CGridView3::OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect)
{
    DrawStatusCells(dc, row, col, rect);
}

void CGridView3::DrawStatusCells(wxDC& dc, int row, int col, const wxRect& rect)
{
    if (row < 1 || row > Model().GetRowCount())
        return;
    auto glyph = [&](int x, int kind) {
        const int top = rect.GetTop() + rect.GetHeight() / 2 - 4;
        dc.SetPen(*wxBLACK_PEN);
        if (kind == 0) {  // tick
            dc.DrawLine(x, top + 4, x + 3, top + 7);
            dc.DrawLine(x + 3, top + 7, x + 8, top + 1);
        } else if (kind == 1) {  // cross
            dc.DrawLine(x + 1, top + 1, x + 7, top + 7);
            dc.DrawLine(x + 7, top + 1, x + 1, top + 7);
        } else {  // question mark
            dc.SetFont(dc.GetFont().Bold());
            dc.SetTextForeground(*wxBLACK);
            dc.DrawText("?", x + 1, top - 2);
        }
    };
    if (col == Status) {
        const CString letters = Model().GetValue(row, Status);
        dc.SetBrush(wxBrush(ToWxColour(StatusColourOf(letters))));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        const bool unsure = letters.Find(L'?') >= 0;
        const CString first = letters.SpanExcluding(L" ");
        glyph(rect.GetLeft() + 1, unsure ? 2 : (first == L"X" ? 1 : 0));
        const int blank = letters.Find(L' ');
        if (Port() == TravelType::Package && blank >= 0 && rect.GetWidth() > 24)
            glyph(rect.GetLeft() + 13, unsure ? 2 : (letters.Mid(blank + 1) == L"X" ? 1 : 0));
    } else if (col == Transfer && (m_nResultColumnBits & 0x20) != 0) {
        const bool included = Model().GetValue(row, Transfer) == L"1";
        dc.SetBrush(wxBrush(included ? wxColour(106, 255, 181) : wxColour(255, 89, 89)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        glyph(rect.GetLeft() + 1, included ? 0 : 1);
    } else if (col == Promotion && Market() == L"FR" && (CellToInt(Model().GetValue(row, ServiceFlags)) & 0x80) != 0) {
        glyph(rect.GetLeft() + rect.GetWidth() / 2 - 4, 0);
    }
}
