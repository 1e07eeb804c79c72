/*
 * Lists the offers a comparison request returns, checks their vacancy and price row by row and
 * hands the marked one to an export. DoModal sends the request; its answer fills the list and
 * m_entries and starts a chain in which CheckNextRow starts one check and AdvanceChain moves on
 * after its reply. m_state decides how an answer is read and what the agent may do, and m_checkRow
 * is the row the chain has reached. A new date or airport goes through OnRefresh, which empties
 * the list and asks again. OnOK, OnCancel and the end of an awaited export meet in End, which
 * closes the dialog once.
 */
#include "offers/ui/PreisVergleich.h"

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <ctime>

#include "shell/ui/PaginarManual.h"
#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "platform/wx/AccessibleLabels.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "common/LeadingNumber.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "offers/OffersStringIds.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "common/TextHelpers.h"
#include "common/WindowMessageIds.h"
#include "application/OffersContext.h"
#include "export/ExportTargetTable.h"
#include "export/ExportType.h"
#include "export/ExportTracker.h"
#include "net/SslConnection.h"
#include "net/TextTests.h"
#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "offers/PriceComparisonColumns.h"
#include "offers/PriceComparisonRequests.h"
#include "offers/ui/ComparisonCalendarPopup.h"
#include "offers/ui/ComparisonExportTargets.h"
#include "offers/ui/ComparisonServiceCenterMark.h"
#include "offers/ui/PriceComparisonImages.h"
#include "offers/ui/SessionVacancyChecker.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/wx/FitControlsToText.h"
#include "platform/wx/ListColumnFit.h"
#include "platform/wx/WxConversions.h"
#include "search/BarDateRules.h"
#include "search/SearchResultGrid.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/LinkButton.h"

namespace {

constexpr COLORREF kDialogBackground = CTitleBarPainter::Background;
constexpr COLORREF kDarkBlue = CTitleBarPainter::TitleColour;
constexpr UINT kIconExclamation = 0x30;
// The wait images swap on each tick, so a full blink takes two ticks, one second.
constexpr int kTimerMilliseconds = 500;
constexpr DWORD kFeatureSortByWeight = 0x40000;
// The two kFeature1 bits are tested in the session's GetFeatures2(), but kFeatureSortByWeight in
// m_dwFeatures of the switches; a bit looked up in the other word gives a wrong answer.
constexpr DWORD kFeature1PreparePaginar = 0x2000000;
constexpr DWORD kFeature1Paginar = 0x40000;
constexpr int kCharterFlightPort = 652;

CString PortText(int port)
{
    CString text;
    text.Format(L"%d", port);
    return text;
}

// Gives the local day as dd.mm.yy and its weekday name through the reference. tm_wday counts from
// Sunday as 0 while the name lookup is called with one more: a Monday has tm_wday 1 and asks for
// name 2.
CString DateTextOf(int seconds, CString& weekday)
{
    const std::time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);
    wchar_t date[16] = {};
    std::wcsftime(date, std::size(date), L"%d.%m.%y", &local);
    weekday = CBarDateRules::WeekdayShortName(local.tm_wday + 1);
    return date;
}

// A static inside the function exists from its first use, whatever the order in which other
// statics are built. One runner serves all dialogs of this class.
CPreisVergleich::ModalRunner& Runner()
{
    static CPreisVergleich::ModalRunner runner;
    return runner;
}

CPreisVergleich::MenuChooser& Chooser()
{
    static CPreisVergleich::MenuChooser chooser;
    return chooser;
}

}  // namespace

// Only builds the window and stores the inputs; nothing is requested before DoModal, so RunFor can
// still call SetOffer in between. The bar and the grid may be null.
CPreisVergleich::CPreisVergleich(IOffersContext& context, wxWindow* parent, const CString& requestBase, int date,
    COfferDlgBarBase* bar, ISearchResultGrid* offersGrid, const CString& airport, const CString& hotelName, int port,
    const CString& persons)
    : m_context(context)
    , m_serviceCenterMark(context, [this](const CString& text, UINT icon) { ShowMessage(text, icon); })
    , m_requestTarget(
          [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnRequestMessage(message, wParam, lParam); })
    , m_checkTarget(
          [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnCheckMessage(message, wParam, lParam); })
    , m_commandTarget([this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        // lParam is the address of a CString owned by the sender, read only during this call. The
        // result -1 tells the sender that the command was taken, 0 that it was not.
        if (message != UM_TITLECOMMAND || lParam == 0)
            return 0;
        OnTitleCommand(*reinterpret_cast<const CString*>(lParam));
        return -1;
    })
{
    m_preparePaginar = (m_context.Agent().m_session.GetFeatures2() & kFeature1PreparePaginar) != 0;
    m_checker =
        CSessionVacancyChecker::Make(m_context, m_checkTarget.GetSafeHwnd(), port, persons, CString(L"Preisvergleich"));
    m_hotelName = hotelName;
    // The date and airport parts are kept apart from the base and appended for each request, so
    // that OnRefresh can ask for another day or airport.
    m_requestBase = requestBase;
    m_bar = bar;
    m_date = date;
    m_port = port;
    m_persons = persons;
    m_checkRow = 0;
    m_terminParam = CPriceComparisonRequests::DateParam(date);
    // Without an airport, or with a port that has no departure airport, the parameter stays empty
    // and adds nothing to the path.
    if (!airport.IsEmpty() && CPriceComparisonRequests::HasDepartureAirport(port))
        m_airportParam = CPriceComparisonRequests::AirportParam(airport);
    m_currentAirport = airport;
    // OnRequestData reads an answer as the comparison list only in this state, so it has to be set
    // before the request goes out.
    m_state = kStateRequesting;
    m_dateText = DateTextOf(date, m_weekdayText);
    if (offersGrid != nullptr) {
        m_offerKey = offersGrid->GetCurrentRowCell(0);
        if (!offersGrid->GetCurrentRowCell(8).IsEmpty())
            m_currentAirport = offersGrid->GetCurrentRowCell(8);
        // Weekday and date are taken from the grid together or not at all, so the pair shown
        // belongs to one day. An empty date cell keeps both values computed from the date
        // argument.
        if (!offersGrid->GetCurrentRowCell(5).IsEmpty()) {
            m_weekdayText = offersGrid->GetCurrentRowCell(4);
            m_dateText = offersGrid->GetCurrentRowCell(5);
        }
    }
    m_images = CPriceComparisonImages::StatusImages();

    CString caption = LoadAppText(IDS_OFFER_MENU_PRICE_COMPARISON) + L" - " + m_hotelName;
    // The window exists only from here on; the controls, the calendar popup and the timer take it
    // as parent or owner and must come after.
    Create(parent, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    SetBackgroundColour(ToWxColour(kDialogBackground));
    BuildControls();
    m_calendar = std::make_unique<CComparisonCalendarPopup>(m_context, this, m_commandTarget.GetSafeHwnd());
    m_timer = std::make_unique<wxTimer>(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    Bind(wxEVT_CHAR_HOOK, &CPreisVergleich::OnCharHook, this);
    Bind(wxEVT_PAINT, &CPreisVergleich::OnPaint, this);
    // Closing the window takes the same way as the close button, so that running requests and
    // checks are ended and End sets the result.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

CPreisVergleich::~CPreisVergleich()
{
    // No answer may reach a dialog that is gone.
    if (m_timer)
        m_timer->Stop();
    // The handlers of the targets use the list, the checker and the calendar, so the targets go
    // while those members still exist.
    m_requestTarget.Destroy();
    m_checkTarget.Destroy();
    m_commandTarget.Destroy();
    m_calendar->Close();
}

// Places the controls for the template's size; FitRowsToTexts later moves and widens them. The
// airport choice, the airport edit and the trip page controls start hidden until OnInitDialog
// knows which of them apply.
void CPreisVergleich::BuildControls()
{
    SetClientSize(wxSize(1010, 440));
    m_title = new wxStaticText(this, IDC_TITLE, wxString(), wxPoint(10, 10), wxSize(940, 20), wxST_NO_AUTORESIZE);
    m_closeIconButton = new CVRLinkButton(this, IDC_CLOSE_ICON, "X", wxPoint(978, 6), wxSize(22, 22));
    m_titleBar.Attach(m_title, 11, m_closeIconButton);
    m_closeIconButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });

    const int row = 44;
    // The labels at their template's places and widths: a longer text keeps the template's gap
    // to the control beside it when the row makes room for it.
    m_dateLabel = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_PRICE_COMPARISON_DEPARTURE_DATE)),
        wxPoint(10, row + 4), wxSize(96, 18), wxST_NO_AUTORESIZE);
    m_weekday = new wxStaticText(this, IDC_WEEKDAY, "Mo", wxPoint(110, row + 4), wxSize(24, 18), wxST_NO_AUTORESIZE);
    m_dateEdit = new wxTextCtrl(this, IDC_DATE, wxString(), wxPoint(136, row), wxSize(80, 26));
    // wxEVT_TEXT comes for typing and for SetValue, but not for ChangeValue. The dialog therefore
    // writes its own texts with ChangeValue, which keeps this handler from running again on them.
    m_dateEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnDateChanged(); });
    m_calendarButton = new wxBitmapButton(
        this, IDC_CALENDAR, CPriceComparisonImages::CalendarButton(), wxPoint(220, row), wxSize(32, 26));
    m_calendarButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCalendar(); });
    m_airportLabel = new wxStaticText(this, IDC_AIRPORT_LABEL, ToWx(LoadAppText(IDS_PRICE_COMPARISON_AIRPORT)),
        wxPoint(262, row + 4), wxSize(102, 18), wxST_NO_AUTORESIZE);
    // The choice and the edit below share the place at x 370; OnInitDialog shows at most one of
    // them.
    m_airportCombo = new wxChoice(this, IDC_AIRPORT_COMBO, wxPoint(370, row), wxSize(110, 26));
    NameControlItself(
        m_airportCombo, [] { return ToWx(LoadAppText(IDS_PRICE_COMPARISON_AIRPORT)); }, m_airportLabel);
    m_airportCombo->Hide();
    m_airportCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnAirportSelected(); });
    m_airportEdit = new wxTextCtrl(this, IDC_AIRPORT_EDIT, wxString(), wxPoint(370, row), wxSize(60, 26));
    m_airportEdit->Hide();
    m_airportEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnAirportEdited(); });
    m_refreshButton = new CVRColorButton(
        this, IDC_REFRESH, ToWx(LoadAppText(IDS_PRICE_COMPARISON_REFRESH)), wxPoint(494, row), wxSize(130, 26));
    m_refreshButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRefresh(); });
    m_pauseButton = new CVRColorButton(
        this, IDC_PAUSE, ToWx(LoadAppText(IDS_PRICE_COMPARISON_PAUSE)), wxPoint(634, row), wxSize(180, 26));
    m_pauseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPauseResume(); });
    // Enabled by ReadComparisonAnswer once an answer is in; before that there is no chain to
    // pause.
    m_pauseButton->Disable();
    m_paginar = new wxCheckBox(this, IDC_PAGINAR, ToWx(LoadAppText(IDS_COMPARISON_TRIP_PAGE)), wxPoint(826, row + 4));
    m_paginar->Hide();
    m_paginarInfo = new wxButton(this, IDC_PAGINAR_INFO, "i", wxPoint(980, row), wxSize(22, 26));
    m_paginarInfo->SetToolTip(ToWx(CPaginarManual::ToolTip()));
    NameControlItself(m_paginarInfo, [] { return ToWx(CPaginarManual::ToolTip()); });
    m_paginarInfo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CPaginarManual::Open(m_commandTarget.GetSafeHwnd()); });
    m_paginarInfo->Hide();

    m_list = new wxListCtrl(this, IDC_LIST, wxPoint(10, 80), wxSize(990, 310), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnListClick(); });
    // Deselecting is handled too, so that the transfer is switched off when the last marked row is
    // given up and on again when two marked rows become one.
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnListClick(); });
    m_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { OnListRightClick(); });

    m_exportCombo = new wxChoice(this, IDC_EXPORT, wxPoint(10, 402), wxSize(260, 28));
    // No label stands by the list of where the transfer goes; its value names a target.
    NameControlItself(m_exportCombo, [] { return ToWx(LoadAppText(IDS_CUSTOMER_DATA_CHOICE)); });
    m_transferButton = new CVRColorButton(
        this, IDC_TRANSFER, ToWx(LoadAppText(IDS_COMPARISON_TRANSFER)), wxPoint(280, 402), wxSize(130, 28));
    m_transferButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
    m_closeButton = new CVRLinkButton(
        this, IDC_CLOSE, ToWx(LoadAppText(IDS_PRICE_COMPARISON_CLOSE)), wxPoint(900, 406), wxSize(100, 22));
    m_closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });
}

void CPreisVergleich::SetModalRunner(ModalRunner runner)
{
    Runner() = std::move(runner);
}

void CPreisVergleich::SetMenuChooser(MenuChooser chooser)
{
    Chooser() = std::move(chooser);
}

// The preparation runs before the runner is asked, so an installed runner gets a filled dialog
// whose request has already been started. Without a runner, a modal result other than IDOK counts
// as IDCANCEL.
int CPreisVergleich::DoModal()
{
    OnInitDialog();
    if (Runner())
        return Runner()(*this);
    CentreOnScreen();
    return ShowModal() == IDOK ? IDOK : IDCANCEL;
}

bool CPreisVergleich::OnInitDialog()
{
    const DWORD features2 = m_context.Agent().m_session.GetFeatures2();
    // No operator is marked yet, so the port is tested with an empty operator code; OnListClick
    // repeats the test for the operator of the marked row.
    const bool paginar = (features2 & kFeature1Paginar) != 0 && m_context.IsInPaginarListNum(L"", PortText(m_port));
    m_paginar->Show(paginar);
    m_paginarInfo->Show(paginar);
    if (paginar)
        m_paginar->SetFont(m_paginar->GetFont().Bold());
    m_closeButton->SizeToContent();
    for (CVRColorButton* button : {m_transferButton, m_refreshButton, m_pauseButton})
        button->SetColors(RGB(0, 153, 0), RGB(0, 153, 0), RGB(0, 173, 0), RGB(0, 153, 0), kDialogBackground,
            RGB(183, 255, 183), 5, false, false);
    const bool special = IsSpecialAgencyCode(m_context.Agent().m_strAgencyNo);
    m_title->SetLabel(ToWx(special ? CString(L"Gesamtpreisdarstellung - ") + m_hotelName
                                   : LoadAppText(IDS_OFFER_MENU_PRICE_COMPARISON) + L" - " + m_hotelName));
    EnableTransfer(false);
    BuildList();
    // With a list of airports the agent picks from it; otherwise a three-letter code can be typed,
    // starting from the current one.
    if (!m_airportList.IsEmpty()) {
        FillAirportCombo();
    } else {
        m_airportEdit->ChangeValue(ToWx(m_currentAirport));
        m_airportEdit->Show();
    }
    // Comes after the choice or edit was shown, so it hides whichever that was.
    if (!CPriceComparisonRequests::HasDepartureAirport(m_port)) {
        m_airportEdit->Hide();
        m_airportCombo->Hide();
        m_airportLabel->Hide();
    }
    m_weekday->SetLabel(ToWx(m_weekdayText));
    CString date = m_dateText;
    // The edit holds the six digits without dots: OnAirportEdited and OnAirportSelected take a
    // length of 6 as a complete date.
    date.Remove(L'.');
    m_dateEdit->ChangeValue(ToWx(date));
    m_refreshButton->Disable();
    // Runs after controls were shown or hidden, because hidden ones do not count towards the
    // width.
    FitRowsToTexts();
    m_list->SetFocus();
    return StartComparisonRequest(m_requestBase + m_terminParam + m_airportParam);
}

void CPreisVergleich::FitRowsToTexts()
{
    // The rows are placed for German texts in the program's font; other languages and fonts
    // need more room, and GTK draws a control given less than its least size cut (and warns).
    FitControlsToText({m_dateLabel, m_weekday, m_dateEdit, m_calendarButton, m_airportLabel, m_airportCombo,
        m_airportEdit, m_refreshButton, m_pauseButton, m_paginar, m_paginarInfo});
    FitControlsToText({m_exportCombo, m_transferButton});
    int right = 0;
    for (wxWindow* control : {static_cast<wxWindow*>(m_dateLabel), static_cast<wxWindow*>(m_weekday),
             static_cast<wxWindow*>(m_airportLabel), static_cast<wxWindow*>(m_airportCombo),
             static_cast<wxWindow*>(m_airportEdit), static_cast<wxWindow*>(m_refreshButton),
             static_cast<wxWindow*>(m_pauseButton), static_cast<wxWindow*>(m_paginar),
             static_cast<wxWindow*>(m_paginarInfo), static_cast<wxWindow*>(m_transferButton)}) {
        if (control->IsShown())
            right = std::max(right, control->GetRect().GetRight() + 1);
    }
    // The close link keeps its gap to the transfer button; the dialog grows to hold both rows.
    const wxRect close = m_closeButton->GetRect();
    // The bottom row needs the transfer button, a gap of 20 and the close link. At the template's
    // places that is 280 + 130 + 20 + 100 = 530, so the upper row normally decides. The + 1 is
    // there because GetRight() gives the last pixel inside the rectangle.
    right = std::max(right, m_transferButton->GetRect().GetRight() + 1 + 20 + close.width);
    const int margin = 10;
    // The dialog only grows: with 1010 pixels inside and a right edge at 1020, the width becomes
    // 1030 and Widen gets 20; with a smaller need it gets 0 and does nothing.
    const int width = std::max(GetClientSize().x, right + margin);
    Widen(width - GetClientSize().x);
}

// The list and the title take up the added width, the two close controls at the right edge move
// with it, and the rest stays in place. The columns are fitted last, when the list has its new
// size.
void CPreisVergleich::Widen(int grown)
{
    if (grown <= 0)
        return;
    SetClientSize(GetClientSize().x + grown, GetClientSize().y);
    m_list->SetSize(m_list->GetSize().x + grown, m_list->GetSize().y);
    m_title->SetSize(m_title->GetSize().x + grown, m_title->GetSize().y);
    for (wxWindow* right : {static_cast<wxWindow*>(m_closeIconButton), static_cast<wxWindow*>(m_closeButton)})
        right->Move(right->GetPosition().x + grown, right->GetPosition().y);
    FitColumns();
}

void CPreisVergleich::BuildList()
{
    // SetImageList leaves ownership with the caller, so m_images has to live as long as the list
    // shows its images.
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    const CPriceComparisonColumns::Columns columns = CPriceComparisonColumns::For(
        m_port, m_context.Agent().m_session.IsCountry(L"FR"), m_context.GetCurrencyCode(false));
    for (int column = 0; column < SPriceComparisonRow::kColumns; ++column) {
        m_list->InsertColumn(column, ToWx(columns[column].caption), wxLIST_FORMAT_LEFT, columns[column].width);
        // Kept so that later calls of FitColumns can pass the table's own widths instead of those
        // a former fit left in the list.
        m_columnWidths.push_back(columns[column].width);
    }
    FitColumns();
}

void CPreisVergleich::FitColumns()
{
    // Service, remarks and the check's text are the long texts; codes, dates and prices keep
    // what their headers and values need.
    const int needed = FitListColumns(*m_list, m_columnWidths,
        {CPriceComparisonAnswer::kColService, CPriceComparisonAnswer::kColRemarks,
            CPriceComparisonAnswer::kColCheckText});
    // Wider values (a checked price, another language's texts) widen the dialog as far as the
    // screen allows; beyond that the list scrolls.
    const int missing = needed - m_list->GetClientSize().x;
    // Widen ends by calling FitColumns again; while m_widening is set, that inner call fits the
    // columns but does not widen, which keeps the two from calling each other without end.
    if (missing <= 0 || m_widening)
        return;
    const int display = wxDisplay::GetFromWindow(this);
    // A window that lies on no display is measured against the first one.
    const wxRect area = wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0U).GetClientArea();
    const int room = area.width - GetSize().x;
    if (room <= 0)
        return;
    m_widening = true;
    // Grows by what is missing, but not beyond the display: needing 1100 in a list 990 wide misses
    // 110, and with room for 80 the dialog grows by 80 and the list scrolls for the rest.
    Widen(std::min(missing, room));
    m_widening = false;
    const wxRect frame = GetRect();
    // Shifts a dialog that now passes the right edge back to the left, but not beyond the left
    // edge. On an area from 0 to 1919, a frame 1500 wide at x 600 moves to 1919 + 1 - 1500 = 420.
    if (frame.GetRight() > area.GetRight())
        Move(std::max(area.x, area.GetRight() + 1 - frame.width), frame.y);
}

void CPreisVergleich::FillAirportCombo()
{
    m_airportCombo->Show();
    m_airportCombo->Clear();
    // Empty parts, such as those from a doubled or trailing semicolon, make no entry.
    for (const CString& part : SplitParts(m_airportList, L';')) {
        if (!part.IsEmpty())
            m_airportCombo->Append(ToWx(part));
    }
    for (unsigned item = 0; item < m_airportCombo->GetCount(); ++item) {
        // Entries may be longer than the code, so the start is compared. An empty code would match
        // the first entry and is ruled out; without a match nothing is selected and OnRefresh
        // keeps m_currentAirport.
        if (!m_currentAirport.IsEmpty() && m_airportCombo->GetString(item).StartsWith(ToWx(m_currentAirport))) {
            m_airportCombo->SetSelection(static_cast<int>(item));
            break;
        }
    }
}

// False means there was no connection and nothing was sent. Otherwise the answer comes later to
// OnRequestMessage through m_requestTarget.
bool CPreisVergleich::StartComparisonRequest(const CString& path)
{
    if (!g_sslConnection.Connect())
        return false;
    // The connection object is shared, so headers left from another request are cleared before the
    // path is set.
    g_sslConnection.SetExtraHeaders(std::wstring());
    g_sslConnection.SetRequestPath(path.Std());
    RequestThreadData(m_requestTarget.GetSafeHwnd(), true, false);
    return true;
}

// ---- answers of the global request service

LRESULT CPreisVergleich::OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An answer that arrives after End is dropped, even though the hidden dialog still exists.
    if (m_ended)
        return 0;
    if (message == UM_REQUESTDATA)
        OnRequestData();
    else if (message == UM_REQUESTDONE)
        OnRequestDone(wParam, lParam);
    return 0;
}

void CPreisVergleich::OnRequestData()
{
    const CString answer = g_strResponse;
    // The comparison request is a state of its own, compared as a whole, while a ServiceCenter
    // transfer is a bit added to the state the dialog was in.
    if (m_state == kStateRequesting) {
        ReadComparisonAnswer(answer);
    } else if (m_state & kStateTransferring) {
        // Only this bit is cleared, so a dialog whose rows were all checked is back in
        // kStateAllChecked and can mark offers again.
        m_state &= ~kStateTransferring;
        m_serviceCenterMark.ReadAnswer(answer, m_bar != nullptr ? m_bar->GetFrame() : nullptr);
    }
}

void CPreisVergleich::OnRequestDone(WPARAM wParam, LPARAM lParam)
{
    SetCursor(wxNullCursor);
    if (wParam == REQUESTDONE_WININET_ERROR) {
        m_context.ShowConnectionError(static_cast<DWORD>(lParam));
    } else if (wParam == REQUESTDONE_CANCELLED) {
        // Added to the state, not put in its place; CanMarkForServiceCenter accepts this bit in
        // any combination.
        m_state |= kStateCancelled;
    }
}

// The lookups capture the pointer to the offers context and not the dialog, so they work as long
// as that context lives.
SPriceComparisonContext CPreisVergleich::MakeContext() const
{
    SPriceComparisonContext context;
    context.port = m_port;
    const IOffersContext* appContext = &m_context;
    context.marketFr = appContext->Agent().m_session.IsCountry(L"FR");
    context.market = appContext->Agent().m_strCountry;
    appContext->GetCurrencyAffixes(context.currencyPrefix, context.currencySuffix);
    context.currencyCode = appContext->GetCurrencyCode(true);
    context.priceFactor = appContext->Switches().m_dPriceFactor;
    context.operatorName = [appContext](const CString& code) {
        return appContext->ReferenceData().m_vaModel.GetOperatorName(code);
    };
    context.airportName = [appContext](
                              const CString& code, CString& name) { return appContext->GetAirportName(code, name); };
    context.offerTypeLetter = [appContext](int number, int port) { return appContext->FindToepfeValue(number, port); };
    return context;
}

void CPreisVergleich::ReadComparisonAnswer(const CString& answer)
{
    m_pauseButton->Enable();
    // Leaves kStateRequesting even when the answer holds no offers, so a second data message is
    // not read as another list.
    m_state = kStateChecking;
    if (CPriceComparisonAnswer::ReadCount(answer) <= 0) {
        ShowMessage(LoadAppText(IDS_PRICE_COMPARISON_NO_OFFERS), 0);
        return;
    }
    std::vector<SPriceComparisonRow> rows = CPriceComparisonAnswer::Read(answer, m_offer, MakeContext());
    // Sorted before the rows are inserted, so the order on screen and the order of the checks both
    // follow the weights. Only the first of an operator's two weights is used.
    if ((m_context.Switches().m_dwFeatures & kFeatureSortByWeight) != 0)
        CPriceComparisonAnswer::SortByOperatorWeight(rows, [this](const CString& operatorCode) {
            CString first;
            CString second;
            m_context.ReferenceData().m_vaModel.GetWeights(operatorCode, first, second);
            return first;
        });
    for (SPriceComparisonRow& row : rows) {
        // The position in m_entries is stored as the item's data, and EntryOfRow goes back from a
        // list row to its record by it. The new entry's session id stays empty until its check has
        // answered.
        const int index = static_cast<int>(m_entries.size());
        m_entries.push_back({row.offer, CString()});
        // Column 0 shows only the status image, so its text is empty and the texts below start
        // with column 1.
        const long item = m_list->InsertItem(m_list->GetItemCount(), wxString(), kImageWaitB);
        m_list->SetItemData(item, index);
        for (int column = 1; column < SPriceComparisonRow::kColumns; ++column)
            m_list->SetItem(item, column, ToWx(row.columns[column]));
    }
    FitColumns();
    m_blinkImage = kImageWaitB;
    m_timer->Start(kTimerMilliseconds);
    CheckNextRow(true);
}

// ---- the chain of checks

int CPreisVergleich::EntryOfRow(int row) const
{
    // -1 stands for no entry, both for a row outside the list and for item data that does not
    // point into m_entries, so callers need one test.
    if (row < 0 || row >= m_list->GetItemCount())
        return -1;
    const long index = static_cast<long>(m_list->GetItemData(row));
    return index >= 0 && index < static_cast<long>(m_entries.size()) ? static_cast<int>(index) : -1;
}

// Starts the check of the next row that can be checked and returns; the reply continues the chain
// through AdvanceChain. With restart the chain begins at the first row, otherwise at m_checkRow.
void CPreisVergleich::CheckNextRow(bool restart)
{
    if (restart)
        m_checkRow = 0;
    // A loop and not a call of itself, so a long run of rows that cannot start is finished in one
    // pass without growing the stack.
    for (;;) {
        // Past the last row the chain is done: pausing makes no sense any more and no row is left
        // to blink. The log line is written only on entering this state.
        if (m_checkRow >= m_list->GetItemCount()) {
            if (m_state != kStateAllChecked) {
                CString line;
                line.Format(L"Preisvergleich: alle %d Angebote geprüft", m_list->GetItemCount());
                WriteApplicationLog(line, false, false);
            }
            m_state = kStateAllChecked;
            m_pauseButton->Disable();
            m_timer->Stop();
            return;
        }
        const int index = EntryOfRow(m_checkRow);
        if (index < 0)
            return;
        const COfferRecord& offer = m_entries[index].offer;
        // The operator code comes from the list's cell, the date and the length of stay from the
        // record.
        const CString operatorCode = GetCellText(m_checkRow, CPriceComparisonAnswer::kColOperator);
        if (m_checker &&
            m_checker->StartCheckForDate(offer.OfferID, operatorCode, offer.datum, ReadLeadingInt(offer.dauer.Std()))) {
            // OnCheckMessage takes a reply only while this is set, and OnPauseResume uses it to
            // avoid starting a second check.
            m_checkRunning = true;
            return;
        }
        // A check that cannot start ends its row, so that the rows after it are still checked.
        FinishUnchecked(LoadAppText(IDS_PRICE_COMPARISON_CHECK_NOT_STARTED));
        ++m_checkRow;
    }
}

LRESULT CPreisVergleich::OnCheckMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (message != UM_CHECKRESULT && message != UM_REQUESTDONE)
        return 0;
    const auto& reply = CMessagePayload::Get<SVacancyCheckReply>(lParam);
    if (m_ended || !m_checkRunning || !m_checker || !m_checker->IsCurrent(reply.generation))
        return 0;  // a check that was cancelled or replaced since
    // Cleared before AdvanceChain, which may start the next check and set it again.
    m_checkRunning = false;
    if (message == UM_CHECKRESULT) {
        OnCheckResult();
    } else {
        CString text;
        text.Format(LoadAppText(IDS_PRICE_COMPARISON_CHECK_NO_ANSWER).GetString());
        CString line;
        // The log counts rows from 1, m_checkRow from 0.
        line.Format(L"Preisvergleich: Vakanzprüfung von Zeile %d ohne Antwort (%u)", m_checkRow + 1,
            static_cast<unsigned>(reply.code));
        WriteApplicationLog(line, false, false);
        FinishUnchecked(text);
    }
    // A failed check moves the chain on just as a result does, so one row without an answer does
    // not hold up the others.
    AdvanceChain();
    return 0;
}

void CPreisVergleich::OnCheckResult()
{
    const int index = EntryOfRow(m_checkRow);
    if (index < 0)
        return;
    CPreisVergleichEntry& entry = m_entries[index];
    COfferRecord& offer = entry.offer;
    // SetRowStatusImage shows 1 as available, 0 as not available and other values, such as 3, as
    // undefined.
    offer.vakanz = m_checker->GetStatus(1, 0, 2, 3, 3);
    SetRowStatusImage(m_checkRow, offer.vakanz);
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColCheckText, ToWx(m_checker->GetStatusText()));
    // The prices are read into the record first, because the price and total cells below are
    // formatted from it.
    offer.prices.FromVacancyJson(m_checker->GetPriceInformation(), offer.CountTravellers());
    CString prefix;
    CString suffix;
    m_context.GetCurrencyAffixes(prefix, suffix);
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColPrice,
        ToWx(CPriceComparisonAnswer::FormatPrice(prefix, offer.prices.price, suffix)));
    // Replaces the "?" of a waiting row, which also takes the row out of the blinking in OnTimer.
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColTotal,
        ToWx(CPriceComparisonAnswer::FormatPrice(prefix, offer.prices.total, suffix)));
    m_checker->GetFlightDestination(offer.zfl, offer.zfl_lang);
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColDestination, ToWx(offer.zfl));
    offer.FlightTimes = m_checker->GetFlightJson();
    // Kept with the entry because the checker goes on to other rows; OnOK passes it on with the
    // offer.
    entry.sessionId = m_checker->GetSessionId();
    // A checked price may be longer than the listed one ("23.049,00 EUR").
    FitColumns();
}

// Ends the row at m_checkRow without a result, with status 3 and its reason as the check text. It
// does not move m_checkRow; both callers do that afterwards.
void CPreisVergleich::FinishUnchecked(const CString& statusText)
{
    const int index = EntryOfRow(m_checkRow);
    if (index >= 0)
        m_entries[index].offer.vakanz = 3;
    SetRowStatusImage(m_checkRow, 3);
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColCheckText, ToWx(statusText));
    // Not "?": the row waits no more, and the animation leaves it.
    m_list->SetItem(
        m_checkRow, CPriceComparisonAnswer::kColTotal, ToWx(CPriceComparisonAnswer::FormatPrice({}, 0, {})));
}

void CPreisVergleich::AdvanceChain()
{
    // Counted on even while paused, so that resuming starts with the row after the one just
    // answered. The extra bit records that no check is open any more, which
    // CanMarkForServiceCenter needs during a pause.
    ++m_checkRow;
    if (m_state & kStatePaused)
        m_state |= kStateResultWhilePaused;
    else if (m_state != kStateAllChecked)
        CheckNextRow(false);
}

void CPreisVergleich::SetRowStatusImage(int row, int status)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    const int image = status == 1 ? kImageAvailable : status == 0 ? kImageNotAvailable : kImageUndefined;
    m_list->SetItemImage(row, image);
}

// -1 means that the list could not give the item.
int CPreisVergleich::GetRowImage(int row) const
{
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE);
    return m_list->GetItem(item) ? item.GetImage() : -1;
}

CString CPreisVergleich::GetCellText(int row, int column) const
{
    return FromWx(m_list->GetItemText(row, column));
}

int CPreisVergleich::GetRowCount() const
{
    return m_list->GetItemCount();
}

void CPreisVergleich::OnTimer()
{
    // All waiting rows get the same image, so they blink in step. With rows 0 and 1 finished, only
    // those from row 2 on still hold "?" and change.
    m_blinkImage = m_blinkImage == kImageWaitB ? kImageWaitA : kImageWaitB;
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (GetCellText(row, CPriceComparisonAnswer::kColTotal) == L"?")
            m_list->SetItemImage(row, m_blinkImage);
    }
}

void CPreisVergleich::OnPauseResume()
{
    if (m_state & kStatePaused) {
        m_pauseButton->SetLabel(ToWx(LoadAppText(IDS_PRICE_COMPARISON_PAUSE)));
        // Set as a whole, which drops both the paused bit and the one for a result that came
        // meanwhile.
        m_state = kStateChecking;
        m_timer->Start(kTimerMilliseconds);
        // The check still running when the pause began goes on; its answer continues the chain.
        if (!m_checkRunning)
            CheckNextRow(false);
    } else {
        m_pauseButton->SetLabel(ToWx(LoadAppText(IDS_PRICE_COMPARISON_RESUME)));
        // A pause does not cancel the running check; it only keeps AdvanceChain from starting the
        // next one. The waiting rows keep the image they had when the timer stopped.
        m_state = kStatePaused;
        m_timer->Stop();
    }
    m_pauseButton->Refresh();
}

// Marking is allowed after a cancelled request, when all rows are checked, or in a pause once the
// check that was open has answered: pausing during row 4 allows it only after row 4 is finished.
// The comparison with kStateAllChecked is exact, so a transfer under way after the last check
// blocks another one until its answer is read.
bool CPreisVergleich::CanMarkForServiceCenter() const
{
    return (m_state & kStateCancelled) != 0 || m_state == kStateAllChecked ||
        ((m_state & kStatePaused) != 0 && (m_state & kStateResultWhilePaused) != 0);
}

void CPreisVergleich::OnRefresh()
{
    m_refreshButton->Disable();
    if (IsRequestRunning())
        RequestThreadData(nullptr, false, false);
    // The answer of a running check belongs to a row that is gone.
    if (m_checker)
        m_checker->Cancel();
    // With the flag off, OnCheckMessage also drops a reply that was already queued.
    m_checkRunning = false;
    // The rows and m_entries are emptied together, since the rows' data are positions in
    // m_entries.
    m_list->DeleteAllItems();
    m_entries.clear();
    m_checkRow = 0;
    // Called after the rows are gone, so that the export choice is emptied as well.
    EnableTransfer(false);
    if (!g_sslConnection.Connect())
        return;
    // Set before the request, so that its answer is read as a new list and not ignored.
    m_state = kStateRequesting;
    // An airport picked from the choice becomes the current one only here; a typed one was taken
    // over in OnAirportEdited already.
    if (m_airportCombo->IsShown() && m_airportCombo->GetSelection() != wxNOT_FOUND)
        m_currentAirport = FromWx(m_airportCombo->GetStringSelection());
    // Uses m_date, which follows the edit, because m_terminParam still holds the day the dialog
    // was opened with.
    StartComparisonRequest(m_requestBase + CPriceComparisonRequests::DateParam(m_date) + m_airportParam);
}

// ---- date and airport

void CPreisVergleich::OnDateChanged()
{
    CString text = FromWx(m_dateEdit->GetValue());
    text.Remove(L'.');
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    STypedComparisonDate typed = CPriceComparisonRequests::ReadTypedDate(text, today);
    switch (typed.kind) {
    // A refused text leaves m_date as it was and is selected, so the next key replaces it.
    case STypedComparisonDate::EKind::Refused:
        ShowMessage(LoadAppText(IDS_DATE_TYPING_ERROR), kIconExclamation);
        m_dateEdit->SelectAll();
        return;
    case STypedComparisonDate::EKind::Complete:
        // mktime reads the date as local time and fills in tm_wday, so the weekday is taken after
        // it.
        m_date = static_cast<int>(std::mktime(&typed.date));
        m_weekday->SetLabel(ToWx(CBarDateRules::WeekdayShortName(typed.date.tm_wday + 1)));
        m_refreshButton->Enable();
        break;
    case STypedComparisonDate::EKind::Incomplete:
        // While digits are missing there is no day to ask for: refreshing is off and the weekday
        // empty, but m_date keeps the last complete date.
        m_refreshButton->Disable();
        m_weekday->SetLabel(wxString());
        break;
    }
    // Typing a seventh digit cuts the text back to six. ChangeValue raises no text event, so this
    // handler is not entered again.
    if (text.GetLength() > 6)
        m_dateEdit->ChangeValue(ToWx(text.Left(6)));
}

void CPreisVergleich::OnAirportEdited()
{
    const CString text = FromWx(m_airportEdit->GetValue());
    // A fourth letter is refused with a beep and cut off, and the cursor is put back behind the
    // third. The parameter stays untouched, as the first three letters were handled when they were
    // typed.
    if (text.GetLength() > 3) {
        wxBell();
        m_airportEdit->ChangeValue(ToWx(text.Left(3)));
        m_airportEdit->SetInsertionPointEnd();
        return;
    }
    // One or two letters are still being typed and change nothing, nor does the code already in
    // use. A new code of three letters becomes current at once.
    if (text.GetLength() == 3 && text != m_currentAirport) {
        m_currentAirport = text;
        m_airportParam = CPriceComparisonRequests::AirportParam(text);
        // A new airport can be asked for only together with a complete date of six digits.
        m_refreshButton->Enable(m_dateEdit->GetValue().length() == 6);
    }
}

void CPreisVergleich::OnAirportSelected()
{
    const CString text = FromWx(m_airportCombo->GetStringSelection());
    // Stored at once, while m_currentAirport stays the airport of the list on screen until
    // OnRefresh.
    m_airportParam = CPriceComparisonRequests::AirportParam(text);
    if (text != m_currentAirport)
        m_refreshButton->Enable(m_dateEdit->GetValue().length() == 6);
}

void CPreisVergleich::OnCalendar()
{
    // The popup is given the weekday label's place on the screen. The chosen day comes back as a
    // text through m_commandTarget to OnTitleCommand.
    m_calendar->Show(m_weekday->GetScreenRect(), m_port);
}

void CPreisVergleich::OnTitleCommand(const CString& text)
{
    if (const std::optional<CString> date = CComparisonCalendarPopup::ChosenDate(text)) {
        m_dateEdit->ChangeValue(ToWx(*date));
        // Called by hand because ChangeValue raises no event; it sets m_date and the weekday for
        // the chosen day.
        OnDateChanged();
    }
    m_calendar->Finish(text);
    m_refreshButton->Enable();
}

// ---- list, menu and export

int CPreisVergleich::SelectedCount() const
{
    return m_list->GetSelectedItemCount();
}

int CPreisVergleich::MarkedRow() const
{
    // The focused row counts only if it is also selected, since taking a row out with Ctrl leaves
    // the focus on it. With rows 2 and 5 selected, focus on 5 gives 5, and focus on an unselected
    // row 7 gives 2. Without a selection the result is -1.
    const long focused = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused >= 0 && m_list->GetItemState(focused, wxLIST_STATE_SELECTED) != 0)
        return static_cast<int>(focused);
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CPreisVergleich::OnListClick()
{
    const int row = MarkedRow();
    if (row < 0) {
        EnableTransfer(false);
        return;
    }
    // One offer is handed over at a time, so several marked rows switch the transfer off.
    EnableTransfer(SelectedCount() == 1);
    const int index = EntryOfRow(row);
    if (index < 0)
        return;
    const COfferRecord& offer = m_entries[index].offer;
    if (m_paginar->IsShown()) {
        const bool allowed = m_context.IsInPaginarListNum(offer.vera, PortText(m_port));
        m_paginar->Enable(allowed);
        if (!allowed)
            m_paginar->SetValue(false);
    }
    if (m_context.HasInfoBalloon() && m_port != 655 && m_port != kCharterFlightPort) {
        wxRect cell;
        // The cell's place is relative to the list and is turned into screen coordinates, with
        // right and bottom as origin plus size.
        m_list->GetSubItemRect(row, CPriceComparisonAnswer::kColTotal, cell);
        const wxPoint origin = m_list->ClientToScreen(cell.GetTopLeft());
        const RECT rect{origin.x, origin.y, origin.x + cell.width, origin.y + cell.height};
        CString board = GetCellText(row, CPriceComparisonAnswer::kColBookingCode).TrimRight();
        CString room = GetCellText(row, CPriceComparisonAnswer::kColRoom).TrimRight();
        CString service = GetCellText(row, CPriceComparisonAnswer::kColService).TrimRight();
        const std::vector<CString> baParts = SplitParts(offer.BaString, L';');
        // The travel type is the second part of BaString: "A;B;C" gives "B", and a text without a
        // semicolon gives an empty one.
        const CString travelType = baParts.size() > 1 ? baParts[1] : CString();
        m_context.ShowOfferInfoBalloon(board.GetString(), offer.Zusatzleistungen.GetString(), room.GetString(),
            travelType.GetString(), service.GetString(), rect, offer.zimmerlang.GetString(), 0);
    }
}

void CPreisVergleich::EnableTransfer(bool enable)
{
    m_exportCombo->Enable(enable);
    m_transferButton->Enable(enable);
    // The targets depend on the marked row's operator, so they are filled anew on each call; a
    // target the agent picked before goes back to the default.
    FillExportCombo();
}

// Keeps m_exportTypes in step with the choice, one type for each entry in the same order, because
// OnOK finds the type by the selected position.
void CPreisVergleich::FillExportCombo()
{
    m_exportCombo->Clear();
    m_exportTypes.clear();
    const int row = MarkedRow();
    const CString code = row >= 0 ? GetCellText(row, CPriceComparisonAnswer::kColOperator) : CString();
    // Without a marked row or an operator code both lists stay empty, and OnOK then finds no
    // export type.
    if (code.IsEmpty())
        return;
    if ((m_context.Switches().m_dwSwitches2 & Switch1::MarketFranceOrUk) != 0) {
        // The markets without an export choice book in the web booking mask alone.
        m_exportCombo->Append(ToWx(LoadAppText(IDS_PRICE_COMPARISON_EXPORT_TAMSEL_MASK)));
        m_exportTypes.push_back(exporttype::kTaq);
        m_exportCombo->SetSelection(0);
        return;
    }
    const SExportTargetChoice choice = CComparisonExportTargets::For(
        m_context, code, IDS_PRICE_COMPARISON_EXPORT_SERVICECENTER, IDS_PRICE_COMPARISON_EXPORT_WEB_MASK);
    for (const SExportTargetEntry& entry : choice.entries) {
        m_exportCombo->Append(ToWx(entry.caption));
        m_exportTypes.push_back(entry.exportType);
    }
    // A negative value means that no default was given, and the first entry is taken.
    m_exportCombo->SetSelection(std::max(choice.selected, 0));
}

void CPreisVergleich::OnListRightClick()
{
    const int selected = SelectedCount();
    EnableTransfer(selected == 1);
    const bool serviceCenter = (m_context.Switches().m_dwFeatures & Feature0::ServiceCenter) != 0;
    std::vector<int> commands;
    std::vector<bool> enabled;
    if (selected == 1) {
        commands.push_back(kMenuTransfer);
        enabled.push_back(true);
    }
    if (serviceCenter) {
        commands.push_back(kMenuServiceCenter);
        // The entry is shown but greyed while checks are still open, so the agent sees that
        // marking exists.
        enabled.push_back(CanMarkForServiceCenter());
    }
    if (commands.empty())
        return;
    int choice = 0;
    // An installed chooser stands in for the popup menu and gets the same commands and enabled
    // flags.
    if (Chooser()) {
        choice = Chooser()(commands, enabled);
    } else {
        wxMenu menu;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const UINT text = commands[i] == kMenuTransfer ? IDS_COMPARISON_TRANSFER : IDS_MENU_SC_MARK;
            menu.Append(commands[i], ToWx(LoadAppText(text)));
            menu.Enable(commands[i], enabled[i]);
            menu.AppendSeparator();
        }
        menu.Append(wxID_CANCEL, ToWx(LoadAppText(IDS_TAB_MENU_CANCEL)));
        const int picked = m_list->GetPopupMenuSelectionFromUser(menu);
        // Closing the menu and its cancel entry both become 0, which matches none of the commands.
        choice = picked == wxID_NONE || picked == wxID_CANCEL ? 0 : picked;
    }
    if (choice == kMenuTransfer)
        CallAfter([this] { OnOK(); });
    else if (choice == kMenuServiceCenter && CanMarkForServiceCenter())
        MarkForServiceCenter();
}

// Sends all selected rows in list order, each as a text in the form the agent's switches ask for.
// Rows without an entry are left out, and with no offer left nothing is sent.
void CPreisVergleich::MarkForServiceCenter()
{
    const SAgentSwitches& switches = m_context.Switches();
    const ETransferForm form = TransferFormFor(switches.m_dwSwitches, switches.m_dwSwitches2);
    std::vector<CString> offers;
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        const int index = EntryOfRow(static_cast<int>(row));
        if (index >= 0)
            offers.push_back(m_entries[index].offer.FormatForTransfer(form));
    }
    if (!offers.empty() && m_serviceCenterMark.Send(offers, m_requestTarget.GetSafeHwnd()))
        m_state |= kStateTransferring;
}

// ---- ending

void CPreisVergleich::OnOK()
{
    if (m_ended)
        return;
    if (IsRequestRunning())
        RequestThreadData(nullptr, false, false);
    if (m_checker)
        m_checker->Cancel();
    m_context.HideInfoBalloon();
    m_calendar->Close();
    const int row = MarkedRow();
    const int selection = m_exportCombo->GetSelection();
    const int index = EntryOfRow(row);
    const int exportType =
        selection >= 0 && selection < static_cast<int>(m_exportTypes.size()) ? m_exportTypes[selection] : -1;
    // If the bar, a marked row or an export target is missing, nothing is handed over and the
    // dialog just ends with IDOK.
    if (m_bar != nullptr && row >= 0 && exportType != -1 && index >= 0) {
        const CPreisVergleichEntry& entry = m_entries[index];
        // The session id is the one from the row's own check; it is empty for a row whose check
        // has given no result.
        m_requestBase = CPriceComparisonRequests::HandOverParams(entry.offer, entry.sessionId,
            m_checker->GetXmlModusName(), CNewXmlAvailabilityAndPriceChecker::GetXmlTarget());
        const bool paginarShown = (m_context.Agent().m_session.GetFeatures2() & kFeature1Paginar) != 0;
        m_preparePaginar = paginarShown && m_paginar->GetValue();
        // The trip page is prepared before the export is started below.
        if (m_preparePaginar)
            m_context.PrepareTripPageForComparedOffer(entry.offer);
        const bool marketplace = m_bar->GetFrame() != nullptr && m_bar->GetFrame()->IsMarketplaceWorkspace();
        m_context.SetVacancySource(marketplace ? EVacancySource::Marketplace : EVacancySource::CustomerTab);
        // SendMessage returns only after the bar has handled the message. The vacancy source and
        // the tracker are therefore set before it, and the addresses passed below stay valid
        // throughout the call.
        const HWND target = m_bar->GetSafeHwnd();
        const bool fromMarketplace = m_bar->GetFrame() != nullptr && m_bar->GetFrame()->IsMarketplaceWorkspace();
        ExportTracker::SetCurrent(fromMarketplace ? 2 : 1, 2);
        // The ServiceCenter and the web mask are finished when the message returns, and the dialog
        // ends. Other targets answer with non-zero when the export has started, and its outcome is
        // reported later.
        if (exportType == kExportServiceCenter)
            SendMessage(target, UM_SCEXPORT, 0, reinterpret_cast<LPARAM>(&entry.offer));
        else if (exportType == kExportWebMask)
            SendMessage(target, UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&m_requestBase));
        else if (SendMessage(target, UM_CRSEXPORTREQUEST, static_cast<WPARAM>(exportType),
                     reinterpret_cast<LPARAM>(&m_requestBase)) != 0) {
            WaitForTheExport(target);
            return;
        } else {
            // A refused export (one still runs, a target without channel) was told by the export;
            // the dialog stays so that the agent can try again.
            return;
        }
    }
    End(IDOK);
}

void CPreisVergleich::WaitForTheExport(HWND bar)
{
    m_exportWait = CExportOutcomes::Listen([this, bar](HWND ended, bool delivered) {
        // Outcomes of exports from other bars are reported here too and leave the wait as it is.
        if (ended != bar)
            return;
        // The first outcome of this bar ends the wait, so after a failed export OnOK can begin a
        // new one.
        m_exportWait.Reset();
        // A failed export told the agent what went wrong with its target; the offers stay for
        // another try.
        if (delivered)
            End(IDOK);
    });
}

void CPreisVergleich::OnCancel()
{
    if (m_ended)
        return;
    m_context.HideInfoBalloon();
    m_calendar->Close();
    // The request of an export the dialog waits for is the export's, not the dialog's: it goes on.
    if (IsRequestRunning() && !m_exportWait.IsActive())
        RequestThreadData(nullptr, false, false);
    // Comes after the test above: reset earlier, the wait would look inactive and the export's
    // request would be stopped.
    m_exportWait.Reset();
    if (m_checker)
        m_checker->Cancel();
    End(IDCANCEL);
}

// The first call decides the result and later ones do nothing. m_ended also makes both message
// handlers ignore what still arrives.
void CPreisVergleich::End(int result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_timer->Stop();
    // EndModal is valid only inside ShowModal. Under an installed runner the dialog is not modal,
    // so it is hidden and the runner can read the return code set below.
    if (IsModal())
        EndModal(result);
    else
        Hide();
    SetReturnCode(result);
}

void CPreisVergleich::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        // Handled without Skip, so wxWidgets does not treat Escape a second time.
        OnCancel();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
        // Enter in an edit or on a button other than the transfer button acts there.
        wxWindow* focus = FindFocus();
        if (focus == m_dateEdit || focus == m_airportEdit || focus == m_refreshButton || focus == m_pauseButton ||
            focus == m_closeButton || focus == m_closeIconButton || focus == m_calendarButton) {
            // Skip passes the key on to the control with the focus.
            event.Skip();
            return;
        }
        // From the list, the export choice or the transfer button, Enter means the transfer.
        OnOK();
        return;
    }
    default:
        event.Skip();
    }
}

void CPreisVergleich::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create a wxPaintDC even if it draws nothing, because that marks the
    // area as painted; otherwise paint events can keep coming.
    wxPaintDC dc(this);
    m_titleBar.Paint(dc);
}

void CPreisVergleich::ShowMessage(const CString& text, UINT type) const
{
    // Without a shell to show it, the message goes to the log, so its text is not lost.
    if (m_context.Shell() != nullptr)
        m_context.Shell()->ShowMessage(text, type);
    else
        WriteApplicationLog(L"Meldung: " + text);
}

// ---- the entry point of the search bar

int CPreisVergleich::RunFor(IOffersContext& context, COfferDlgBarBase& bar, const SComparisonRequest& request)
{
    ISearchBarFrame* frame = bar.GetFrame();
    // Without a frame there is no grid, and the constructor keeps the airport and date passed
    // below.
    ISearchResultGrid* offersGrid = frame != nullptr ? frame->GetResultGrid(2) : nullptr;
    // The persons set in the bar come first; those of the offer are used only when the bar gives
    // none.
    CString persons = bar.GetPersonsParam(1);
    if (persons.IsEmpty())
        persons = request.offer.personen;
    CPreisVergleich dialog(context, nullptr, request.url, static_cast<int>(request.departure), &bar, offersGrid,
        request.offer.hfl, request.offer.hotelname, bar.GetPort(), persons);
    // Has to come before DoModal, because ReadComparisonAnswer passes this offer to the reading of
    // the rows.
    dialog.SetOffer(request.offer);
    return dialog.DoModal();
}
