/*
 * Runs a car search in the background and turns the chosen row into a booking document. OnSearch
 * reads the fields and starts a thread that shares only the connection and a fresh job record with
 * the dialog; the thread fills the record under its mutex and posts kSearchDone. OnWorkerMessage
 * then takes the result on the window's own thread, joins the worker and lets ShowOutcome fill the
 * list and the conditions. OnBook combines the selected row with m_listStation, which belongs to
 * the rows shown and is emptied together with them. Controls are touched on the window's thread
 * only, and a worker must be joined before the next one starts or the dialog dies.
 */
#include "export/ui/MietwagenDlg.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <ctime>

#include "application/ExportContext.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "export/ExportStringIds.h"
#include "common/WindowMessageIds.h"
#include "export/CarRentalBooking.h"
#include "net/SslConnection.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"

namespace {

// Posted by the worker to the window of m_target, not to the dialog itself; it carries no data,
// since the result waits in m_job.
constexpr UINT kSearchDone = WM_USER + 1;
constexpr UINT kIconExclamation = 0x30;

std::tm Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    return today;
}

// Widths come from the LOGIN section of the profile and are unscaled; the caller converts them
// with FromDIP.
int ProfileWidth(const wchar_t* name, int fallback)
{
    return CProfile::Instance().GetInt(L"LOGIN", name, fallback);
}

}  // namespace

// The connection is set up once here and reused by each search. It is held by a shared_ptr because
// the worker thread keeps its own reference to it.
CMietwagenDlg::CMietwagenDlg(wxWindow* parent, const IExportContext& context, COfferDlgBarBase& bar)
    : wxDialog(parent, IDD, ToWx(LoadAppText(IDS_CAR_RENTAL_CAPTION)), wxDefaultPosition, wxDefaultSize,
          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
    , m_context(context)
    , m_bar(&bar)
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnWorkerMessage(message, wParam, lParam); })
    , m_connection(std::make_shared<CSslConnection>())
{
    const SDeploymentSettings& settings = m_context.DeploymentSettings();
    CCarRentalSearch::SetUp(*m_connection, settings.carRentalPartnerHost, settings.carRentalPartnerPort);
    BuildControls();
    // The hook sees a key before the focused control does, so Escape, Enter and the arrow keys can
    // be handled in one place.
    Bind(wxEVT_CHAR_HOOK, &CMietwagenDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Dismiss(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); }, IDC_SEARCH);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBook(); }, IDC_BOOK);
    // Close() raises wxEVT_CLOSE_WINDOW, so the button and Escape both end in Dismiss, which
    // stores the position.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, IDC_CLOSE);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CMietwagenDlg::OnCarSelected, this, IDC_CARS);
    // Up is passed as -1 and down as 1 for both spin buttons; OnCharHook uses the same signs for
    // the arrow keys.
    Bind(
        wxEVT_SPIN_UP, [this](wxSpinEvent&) { OnStartSpin(-1); }, IDC_START_SPIN);
    Bind(
        wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { OnStartSpin(1); }, IDC_START_SPIN);
    Bind(
        wxEVT_SPIN_UP, [this](wxSpinEvent&) { OnDaysSpin(-1); }, IDC_DAYS_SPIN);
    Bind(
        wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { OnDaysSpin(1); }, IDC_DAYS_SPIN);
}

// The worker has to be ended here: destroying a std::thread that is still joinable terminates the
// program.
CMietwagenDlg::~CMietwagenDlg()
{
    m_target.Destroy();
    EndWorker();
}

void CMietwagenDlg::Dismiss()
{
    // m_bar is a weak reference that turns null when the bar is destroyed, so it is tested before
    // each use.
    if (m_bar)
        m_bar->m_carRentalPosition = GetPosition();
    // Destroy() defers the deletion of a top-level window, so the handler that led here can still
    // return through the dialog's methods.
    Destroy();
}

// The cast gives null when the bar has no dialog yet, and only then is one created and moved to
// the stored position. New or reused, the dialog gets the new search data, which also discards the
// old car list.
void CMietwagenDlg::Open(
    const IExportContext& context, COfferDlgBarBase& bar, const COfferDlgBarBase::SCarRentalStart& start)
{
    auto* dialog = dynamic_cast<CMietwagenDlg*>(bar.m_carRentalDialog.get());
    if (dialog == nullptr) {
        dialog = new CMietwagenDlg(wxGetTopLevelParent(&bar), context, bar);
        bar.m_carRentalDialog = dialog;
        dialog->Move(bar.m_carRentalPosition);
        dialog->Show();
    }
    dialog->SetSearchData(start.station, start.startDate, start.days, start.persons);
    dialog->Raise();
    dialog->FindWindow(IDC_STATION)->SetFocus();
}

// ---------------------------------------------------------------- layout

void CMietwagenDlg::BuildControls()
{
    m_cars = new wxListCtrl(this, IDC_CARS, wxDefaultPosition, wxSize(380, 200),
        wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    // One row per list column: caption, profile key and default width. A further column also needs
    // a larger m_columnWidths, which is indexed here without a check, and a matching entry in the
    // price loop of ShowOutcome.
    const struct
    {
        UINT text;
        const wchar_t* width;
        int fallback;
    } columns[] = {{IDS_CAR_RENTAL_COL_TYPE, L"Col1", 140}, {IDS_CAR_RENTAL_COL_GROUP, L"Col2", 30},
        {IDS_CAR_RENTAL_COL_PRICE, L"Col3", 48}, {IDS_CAR_RENTAL_COL_PRICE_CANX, L"Col4", 48},
        {IDS_CAR_RENTAL_COL_PROMO, L"Col5", 48}, {IDS_CAR_RENTAL_COL_PROMO_CANX, L"Col5", 48}};
    for (int i = 0; i < static_cast<int>(std::size(columns)); ++i) {
        // Kept as the minimum width for FitColumns. Where wx scales pixels, a width of 140 becomes
        // 210 at 150 percent.
        m_columnWidths[i] = FromDIP(ProfileWidth(columns[i].width, columns[i].fallback));
        m_cars->InsertColumn(i, ToWx(LoadAppText(columns[i].text)), i == 0 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT,
            m_columnWidths[i]);
    }
    m_conditions = new wxTextCtrl(
        this, IDC_CONDITIONS, wxEmptyString, wxDefaultPosition, wxSize(380, 110), wxTE_MULTILINE | wxTE_READONLY);

    m_search = new wxButton(this, IDC_SEARCH, ToWx(LoadAppText(IDS_CAR_RENTAL_SEARCH)));
    auto* close = new wxButton(this, IDC_CLOSE, ToWx(LoadAppText(IDS_CAR_RENTAL_CLOSE)));
    m_book = new wxButton(this, IDC_BOOK, ToWx(LoadAppText(IDS_CAR_RENTAL_BOOK)));
    // Booking stays disabled until a row is selected; whatever empties the list disables it again.
    m_book->Disable();
    m_search->SetDefault();

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_cars, 1, wxEXPAND);
    left->Add(m_conditions, 0, wxEXPAND | wxTOP, FromDIP(6));

    auto* legend = new wxStaticBoxSizer(wxVERTICAL, this, ToWx(LoadAppText(IDS_CAR_RENTAL_LEGEND)));
    auto* legendText = new wxStaticText(legend->GetStaticBox(), wxID_ANY, wxEmptyString);
    wxString text = ToWx(LoadAppText(IDS_CAR_RENTAL_LEGEND_TEXT));
    // The legend text separates sign and meaning by a tab, which a static text does not align;
    // "A", tab, "B" is shown as "A  =  B".
    text.Replace("\t", "  =  ");
    legendText->SetLabel(text);
    legend->Add(legendText, 0, wxALL, FromDIP(4));

    wxStaticBoxSizer* settings = BuildSettings();
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(settings, 0, wxEXPAND);
    right->Add(legend, 0, wxEXPAND | wxTOP, FromDIP(6));

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 1, wxEXPAND);
    body->Add(right, 0, wxEXPAND | wxLEFT, FromDIP(8));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_search, 0);
    buttons->AddStretchSpacer();
    buttons->Add(m_book, 0, wxRIGHT, FromDIP(6));
    buttons->Add(close, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);

    // Tab order: the search's fields and its button, the cars, then what to do with the chosen
    // car ("Buchen", "Schließen"), the conditions last.
    settings->GetStaticBox()->MoveBeforeInTabOrder(m_cars);
    // Each of these calls puts a window directly before the list, so the settings box, moved
    // first, ends up ahead of the search button. Tab order is set among siblings, hence the box
    // moves as a whole instead of its fields.
    m_search->MoveBeforeInTabOrder(m_cars);
    m_book->MoveAfterInTabOrder(m_cars);
    close->MoveAfterInTabOrder(m_book);
}

// The fields are children of the static box, not of the dialog; Field and SetField still reach
// them because FindWindow searches nested children too.
wxStaticBoxSizer* CMietwagenDlg::BuildSettings()
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, ToWx(LoadAppText(IDS_CAR_RENTAL_SETTINGS)));
    wxWindow* parent = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, FromDIP(4), FromDIP(4));
    const auto row = [&](UINT label, int field, int spin) {
        grid->Add(new wxStaticText(parent, wxID_ANY, ToWx(LoadAppText(label))), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(parent, field, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(90), -1));
        grid->Add(edit, 0, wxEXPAND);
        // The grid has three cells per row. Without the spacer the next label would slide into the
        // third cell of this row.
        if (spin != 0)
            grid->Add(
                new wxSpinButton(parent, spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS));
        else
            grid->AddSpacer(0);
        return edit;
    };
    row(IDS_CAR_RENTAL_START, IDC_START, IDC_START_SPIN);
    row(IDS_CAR_RENTAL_DAYS, IDC_DAYS, IDC_DAYS_SPIN);
    // This limits what the agent can type; OnSearch cuts the text to the same length again before
    // it is used.
    row(IDS_CAR_RENTAL_STATION, IDC_STATION, 0)->SetMaxLength(CCarRentalRequest::kMaxStation);
    box->Add(grid, 0, wxALL, FromDIP(4));
    return box;
}

// ---------------------------------------------------------------- fields

CString CMietwagenDlg::Field(int id) const
{
    // An id that is missing or is not a text control reads as an empty string.
    const auto* edit = dynamic_cast<const wxTextCtrl*>(FindWindow(id));
    return edit != nullptr ? FromWx(edit->GetValue()) : CString();
}

void CMietwagenDlg::SetField(int id, const CString& text)
{
    // ChangeValue sends no text event, unlike SetValue.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
        edit->ChangeValue(ToWx(text));
}

CString CMietwagenDlg::ConditionText() const
{
    return FromWx(m_conditions->GetValue());
}

// Reads the leading number: "7" gives 7, while an empty field or plain letters give 0. OnSearch
// and OnBook therefore raise the result to at least 1.
int CMietwagenDlg::Days() const
{
    return static_cast<int>(std::wcstol(Field(IDC_DAYS).GetString(), nullptr, 10));
}

// Without a shell there is no message box, and the text goes to the application log instead.
void CMietwagenDlg::ShowMessage(const CString& text)
{
    if (IApplicationShell* shell = m_context.Shell())
        shell->ShowMessage(text, kIconExclamation);
    else
        WriteApplicationLog(L"Mietwagen: " + text, false, false);
}

// An empty and a malformed date both give nullopt. With `report` the agent gets a message for the
// case and the focus moves to the field; the spin buttons pass false, so stepping an unreadable
// date silently does nothing.
std::optional<std::tm> CMietwagenDlg::GetStartDate(bool report)
{
    std::tm date{};
    switch (CCarRentalBooking::ReadStartDate(Field(IDC_START), Today(), date)) {
    case CCarRentalBooking::EStartDate::Valid:
        return date;
    case CCarRentalBooking::EStartDate::Empty:
        if (report)
            ShowMessage(LoadAppText(IDS_CAR_RENTAL_NO_DATE));
        break;
    case CCarRentalBooking::EStartDate::Invalid:
        if (report)
            ShowMessage(LoadAppText(IDS_CAR_RENTAL_DATE_FORMAT));
        break;
    }
    if (report)
        FindWindow(IDC_START)->SetFocus();
    return std::nullopt;
}

void CMietwagenDlg::SetSearchData(const CString& station, const CString& startDate, int days, int persons)
{
    m_book->Disable();
    m_cars->DeleteAllItems();
    m_listStation.Empty();
    // The conditions stay only if the new station begins with the stored one, ignoring case:
    // stored "ABC" and new "ABC01" keep them, stored "ABC01" and new "ABC" clear them. An empty
    // stored station clears them as well.
    if (m_station.CompareNoCase(station.Left(m_station.GetLength())) != 0 || m_station.IsEmpty())
        m_conditions->Clear();
    SetField(IDC_STATION, station);
    SetField(IDC_START, startDate);
    CString text;
    text.Format(L"%d", days);
    SetField(IDC_DAYS, text);
    // The number of persons has no field in the dialog; it is kept as text for the booking
    // document.
    m_persons.Format(L"%d", persons);
    m_station = station;
}

// ---------------------------------------------------------------- search

void CMietwagenDlg::OnSearch()
{
    if (IsSearching())
        return;
    m_book->Disable();
    m_cars->DeleteAllItems();
    m_listStation.Empty();
    // The old list is already gone at this point, so a rejected date leaves an empty list and not
    // cars that belong to other search data.
    const std::optional<std::tm> start = GetStartDate(true);
    if (!start)
        return;
    CString station = Field(IDC_STATION).Left(CCarRentalRequest::kMaxStation);
    station.Trim();
    // Here the comparison runs the other way and respects case: the conditions stay if the stored
    // station begins with the one typed, so stored "ABC01" and typed "ABC" keep them. An empty
    // field keeps them too.
    if (m_station.Left(station.GetLength()) != station)
        m_conditions->Clear();

    const SCarRentalAccount account = CCarRentalRequest::AccountOf(
        m_context.DeploymentSettings().carRentalAccounts, m_context.Agent().m_session.GetKid());
    const SCarRentalQuery query{account.agentRef, account.password, station, *start, std::max(Days(), 1)};

    // Assigning to a std::thread that is still joinable terminates the program, so any earlier
    // worker is joined first.
    EndWorker();
    m_searchedStation = station;
    // Each search gets its own record, so no outcome or log line of an earlier search can be mixed
    // into this one.
    m_job = std::make_shared<SJob>();
    m_outcomeTaken = false;
    m_search->Disable();
    SetCursor(wxCursor(wxCURSOR_WAIT));
    // The lambda captures no `this`: it works on its own references to connection and job, on the
    // query and on a window handle. Log lines are collected in the job because the dialog writes
    // them later on its own thread. The outcome is stored before the message is posted, so the
    // handler finds it there.
    m_worker = std::thread(
        [connection = m_connection, job = m_job, query, stored = m_station, window = m_target.GetSafeHwnd()] {
            SCarRentalOutcome outcome = CCarRentalSearch::Run(*connection, query, stored, [&job](const CString& line) {
                const std::lock_guard<std::mutex> lock(job->mutex);
                job->logLines.push_back(line);
            });
            {
                const std::lock_guard<std::mutex> lock(job->mutex);
                job->outcome = std::move(outcome);
            }
            PostMessage(window, kSearchDone, 0, 0);
        });
}

// Does nothing without a thread to join. Abort comes before join because join blocks the window
// until the worker function has returned.
void CMietwagenDlg::EndWorker()
{
    if (!m_worker.joinable())
        return;
    // A request that still runs ends at once; its answer goes nowhere.
    m_connection->Abort();
    m_worker.join();
}

LRESULT CMietwagenDlg::OnWorkerMessage(UINT message, WPARAM, LPARAM)
{
    if (message != kSearchDone || !m_job)
        return 0;
    std::optional<SCarRentalOutcome> outcome;
    std::vector<CString> lines;
    {
        // The lock covers only the moves out of the job; joining, logging and updating the
        // controls happen after it is released.
        const std::lock_guard<std::mutex> lock(m_job->mutex);
        outcome = std::move(m_job->outcome);
        lines.swap(m_job->logLines);
    }
    // The worker posts its message as its last step, so this join waits only for the thread to
    // finish. Afterwards IsSearching is false and a new search may start.
    if (m_worker.joinable())
        m_worker.join();
    m_outcomeTaken = true;
    for (const CString& line : lines)
        WriteApplicationLog(line);
    SetCursor(wxNullCursor);
    m_search->Enable();
    if (outcome)
        ShowOutcome(*outcome);
    return 0;
}

// The four failure states replace the conditions text with a message and return, leaving the list
// as empty as OnSearch made it. NoCars and Listed share the rest, up to the point where NoCars
// shows its own text.
void CMietwagenDlg::ShowOutcome(const SCarRentalOutcome& outcome)
{
    using EStatus = SCarRentalOutcome::EStatus;
    CString text;
    switch (outcome.status) {
    case EStatus::NotReached:
        m_conditions->ChangeValue(ToWx(LoadAppText(IDS_CAR_RENTAL_NOT_REACHED)));
        return;
    case EStatus::ServerError:
        text.Format(LoadAppText(IDS_CAR_RENTAL_SERVER_ERROR).GetString(), static_cast<int>(outcome.httpStatus));
        m_conditions->ChangeValue(ToWx(text));
        return;
    case EStatus::Unreadable:
        m_conditions->ChangeValue(ToWx(LoadAppText(IDS_CAR_RENTAL_UNREADABLE)));
        return;
    case EStatus::PartnerError:
        text.Format(LoadAppText(IDS_CAR_RENTAL_REFUSED).GetString(), outcome.list.partnerError.GetString());
        m_conditions->ChangeValue(ToWx(text));
        return;
    case EStatus::NoCars:
    case EStatus::Listed:
        break;
    }
    // Only when conditions were requested does the station named in the answer become the stored
    // one and appear in the field; a request that brought no text shows a failure message instead.
    if (outcome.conditionsAsked) {
        m_station = outcome.list.pickup;
        SetField(IDC_STATION, m_station);
        m_conditions->ChangeValue(
            ToWx(outcome.conditions ? *outcome.conditions : LoadAppText(IDS_CAR_RENTAL_CONDITIONS_FAILED)));
    }
    // The partner names the station it offers the cars at; without that, the one asked for.
    m_listStation = outcome.list.pickup.IsEmpty() ? m_searchedStation : outcome.list.pickup;
    const SPriceStyle style = PriceStyle();
    for (const SRentalCar& car : outcome.list.cars) {
        const long row = m_cars->InsertItem(m_cars->GetItemCount(), ToWx(car.description));
        m_cars->SetItem(row, 1, ToWx(car.sippCode));
        // The order must match list columns 2 to 5: column 4, for example, shows prices[2], the
        // promotion price.
        const CString* prices[] = {
            &car.price, &car.priceWithCancellation, &car.promotionPrice, &car.promotionPriceWithCancellation};
        for (int column = 2; column <= 5; ++column)
            m_cars->SetItem(row, column, ToWx(CCarRentalAnswer::PriceText(*prices[column - 2], style)));
    }
    if (outcome.status == EStatus::NoCars) {
        m_conditions->ChangeValue(ToWx(LoadAppText(IDS_CAR_RENTAL_NO_CARS)));
        return;
    }
    FitColumns();
    m_cars->SetFocus();
}

SPriceStyle CMietwagenDlg::PriceStyle() const
{
    SPriceStyle style;
    m_context.GetCurrencyAffixes(style.prefix, style.suffix);
    // Prices get a decimal point for the country GB, in either case, and a comma for every other
    // country.
    style.decimalSeparator = m_context.Agent().m_strCountry.CompareNoCase(L"GB") == 0 ? L'.' : L',';
    return style;
}

void CMietwagenDlg::FitColumns()
{
    // The stored widths are the least a column gets: a car name, a group or a price wider than
    // its column is shown whole, and the list grows to show all columns.
    wxClientDC dc(m_cars);
    dc.SetFont(m_cars->GetFont());
    const int padding = FromDIP(14);
    int total = 0;
    for (int column = 0; column < static_cast<int>(m_columnWidths.size()); ++column) {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        m_cars->GetColumn(column, header);
        // A column takes the largest of stored width, caption and cells, texts with padding. At
        // 100 percent, a stored 48, a caption of 50 and a widest cell of 70 pixels give max(48,
        // 64, 84) = 84.
        int width = std::max(m_columnWidths[column], dc.GetTextExtent(header.GetText()).x + padding);
        for (long row = 0; row < m_cars->GetItemCount(); ++row)
            width = std::max(width, dc.GetTextExtent(m_cars->GetItemText(row, column)).x + padding);
        m_cars->SetColumnWidth(column, width);
        total += width;
    }
    // Room for a vertical scroll bar is included even if none is showing, so that its appearance
    // does not hide part of the last column.
    const int needed = total + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_cars) + FromDIP(4);
    if (needed > m_cars->GetClientSize().x) {
        // The minimum size counts the whole control, so the border, the difference between full
        // and client width, is added. The list is only ever widened here; narrower results leave
        // its size alone.
        m_cars->SetMinSize(wxSize(needed + m_cars->GetSize().x - m_cars->GetClientSize().x, m_cars->GetMinSize().y));
        Fit();
    }
}

void CMietwagenDlg::OnCarSelected(wxListEvent&)
{
    m_book->Enable();
}

// ---------------------------------------------------------------- booking and keys

void CMietwagenDlg::OnBook()
{
    // GetNextItem returns -1 when no row is selected. The check is needed because Enter on the
    // list gets here without the button.
    const long selected = m_cars->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected < 0 || IsSearching())
        return;
    const std::optional<std::tm> start = GetStartDate(true);
    if (!start)
        return;
    // The code is read back from the text of the row, and a lone "-" goes into the booking as an
    // empty code.
    CString code = FromWx(m_cars->GetItemText(selected, 1));
    if (code == L"-")
        code.Empty();
    const CString& station = m_listStation;
    const CString xml = CCarRentalBooking::BookingXml(m_persons, station, code, *start, std::max(Days(), 1));
    WriteApplicationLog(L"Mietwagen: Buchung " + station + code + L" an die Buchungsmaske");
    // SendMessage returns only after the bar has handled the message, so the address of the local
    // `xml` stays valid; a posted message would outlive it. If the bar is gone, nothing is sent
    // and the dialog just closes.
    if (m_bar)
        SendMessage(m_bar->GetSafeHwnd(), UM_BOOKINGHANDOVER, reinterpret_cast<WPARAM>(&xml), 0);
    Dismiss();
}

void CMietwagenDlg::OnStartSpin(int step)
{
    const std::optional<std::tm> start = GetStartDate(false);
    if (!start)
        return;
    // The sign is turned round: up arrives as -1 and reaches ShortDate as 1.
    SetField(IDC_START, CCarRentalBooking::ShortDate(*start, -step));
}

void CMietwagenDlg::OnDaysSpin(int step)
{
    CString text;
    text.Format(L"%d", CCarRentalBooking::StepDays(Days(), step));
    SetField(IDC_DAYS, text);
}

void CMietwagenDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        Close();
        return;
    }
    // With no focused window the id is 0, which matches none of the controls tested below.
    const int focus = FindFocus() != nullptr ? FindFocus()->GetId() : 0;
    // Up and down in the day fields step them like their arrows.
    if ((key == WXK_UP || key == WXK_DOWN) && (focus == IDC_START || focus == IDC_DAYS)) {
        const int step = key == WXK_UP ? -1 : 1;
        if (focus == IDC_START)
            OnStartSpin(step);
        else
            OnDaysSpin(step);
        return;
    }
    // Enter on the car list books the chosen car; elsewhere it searches.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && focus == IDC_CARS) {
        OnBook();
        return;
    }
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) &&
        (focus == IDC_START || focus == IDC_DAYS || focus == IDC_STATION)) {
        OnSearch();
        return;
    }
    // Keys not handled above, such as Enter on a button, continue to the normal processing;
    // without Skip they would be swallowed.
    event.Skip();
}
