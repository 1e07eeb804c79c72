#include "offers/ui/PreisVergleich.h"

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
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
#include "common/ApplicationShell.h"
#include "common/LeadingNumber.h"
#include "common/RequestService.h"
#include "common/StringIds.h"
#include "common/SwitchBits.h"
#include "common/TextHelpers.h"
#include "common/WindowMessageIds.h"
#include "application/ExportRights.h"
#include "application/OfferViewApp.h"
#include "export/ExportTargetTable.h"
#include "export/ExportType.h"
#include "export/ExportTracker.h"
#include "net/SslConnection.h"
#include "net/TextTests.h"
#include "net/UrlDirectory.h"
#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "offers/SCOfferBackuper.h"
#include "offers/SCTransferItems.h"
#include "offers/VakanzListTexts.h"
#include "platform/MessagePayload.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/FitControlsToText.h"
#include "platform/wx/ListColumnFit.h"
#include "platform/wx/WxConversions.h"
#include "search/BarDateRules.h"
#include "search/SearchResultGrid.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/LinkButton.h"
#include "shell/ui/MyFrame.h"

namespace {

constexpr COLORREF kDialogBackground = RGB(229, 232, 239);
constexpr COLORREF kDarkBlue = RGB(0, 0, 153);
constexpr UINT kIconExclamation = 0x30;
constexpr int kImageSize = 16;
constexpr int kTimerMilliseconds = 500;
constexpr DWORD kFeatureSortByWeight = 0x40000;
constexpr DWORD kFeature1PreparePaginar = 0x2000000;
constexpr DWORD kFeature1Paginar = 0x40000;
constexpr int kCharterFlightPort = 652;

// The list's columns: caption id (0: own text) and width.
struct SColumn
{
    UINT caption;
    int width;
};

const SColumn kColumns[SPriceComparisonRow::kColumns] = {
    {IDS_PRICE_COMPARISON_COL_FREE, 30},
    {IDS_PRICE_COMPARISON_COL_OPERATOR, 45},
    {IDS_PRICE_COMPARISON_COL_DATE, 55},
    {IDS_PRICE_COMPARISON_COL_DAYS, 25},
    {IDS_PRICE_COMPARISON_COL_DEPARTURE, 40},
    {IDS_PRICE_COMPARISON_COL_ARRIVAL, 40},
    {IDS_PRICE_COMPARISON_COL_ROOM, 50},
    {IDS_PRICE_COMPARISON_COL_SERVICE, 80},
    {IDS_PRICE_COMPARISON_COL_BOOKING_CODE, 40},
    {IDS_PRICE_COMPARISON_COL_BOARD, 30},
    {IDS_PRICE_COMPARISON_COL_SEA_VIEW, 30},
    {IDS_PRICE_COMPARISON_COL_REMARKS, 40},
    {IDS_PRICE_COMPARISON_COL_PRICE, 50},
    {IDS_PRICE_COMPARISON_COL_TOTAL, 80},
    {IDS_PRICE_COMPARISON_COL_OFFER_TYPE, 30},
    {IDS_PRICE_COMPARISON_COL_CHECK_TEXT, 300},
    {IDS_PRICE_COMPARISON_COL_PROMOTION, 0},
};

// The five status pictures: tick, cross, the two frames of the waiting animation and the
// question mark, each 16 x 16 on white (the list's background).
wxBitmap DrawStatusImage(int image)
{
    wxBitmap bitmap(kImageSize, kImageSize);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    switch (image) {
    case CPreisVergleich::kImageAvailable:
        dc.SetPen(wxPen(wxColour(0, 153, 0), 3));
        dc.DrawLine(2, 8, 6, 12);
        dc.DrawLine(6, 12, 13, 3);
        break;
    case CPreisVergleich::kImageNotAvailable:
        dc.SetPen(wxPen(wxColour(204, 0, 0), 3));
        dc.DrawLine(3, 3, 13, 13);
        dc.DrawLine(13, 3, 3, 13);
        break;
    case CPreisVergleich::kImageWaitA:
    case CPreisVergleich::kImageWaitB: {
        // Three dots; the frames light the outer or the middle one.
        const bool middle = image == CPreisVergleich::kImageWaitA;
        for (int dot = 0; dot < 3; ++dot) {
            const bool lit = (dot == 1) == middle;
            const wxColour colour = lit ? wxColour(0, 0, 153) : wxColour(170, 180, 210);
            dc.SetPen(wxPen(colour));
            dc.SetBrush(wxBrush(colour));
            dc.DrawCircle(3 + dot * 5, 8, 2);
        }
        break;
    }
    default: {
        dc.SetPen(wxPen(wxColour(255, 140, 0)));
        dc.SetBrush(wxBrush(wxColour(255, 140, 0)));
        dc.DrawCircle(8, 8, 7);
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(wxFont(wxFontInfo(9).Bold()));
        const wxSize extent = dc.GetTextExtent("?");
        dc.DrawText("?", (kImageSize - extent.x) / 2, (kImageSize - extent.y) / 2);
        break;
    }
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The calendar button's picture: a small sheet with a red head.
wxBitmap DrawCalendarBitmap()
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(ToWxColour(kDialogBackground)));
    dc.Clear();
    dc.SetPen(wxPen(ToWxColour(kDarkBlue)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(1, 2, 14, 13);
    dc.SetBrush(wxBrush(wxColour(204, 0, 0)));
    dc.DrawRectangle(1, 2, 14, 4);
    dc.SetPen(wxPen(ToWxColour(kDarkBlue)));
    for (int x = 3; x < 14; x += 3)
        for (int y = 8; y < 14; y += 3)
            dc.DrawPoint(x, y);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

CString PortText(int port)
{
    CString text;
    text.Format(L"%d", port);
    return text;
}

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

CPreisVergleich::CPreisVergleich(wxWindow* parent, const CString& requestBase, int date, COfferDlgBarBase* bar,
    ISearchResultGrid* offersGrid, const CString& airport, const CString& hotelName, int port, const CString& persons)
    : m_requestTarget(
          [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnRequestMessage(message, wParam, lParam); })
    , m_checkTarget(
          [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnCheckMessage(message, wParam, lParam); })
    , m_commandTarget([this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message != UM_TITLECOMMAND || lParam == 0)
            return 0;
        OnTitleCommand(*reinterpret_cast<const CString*>(lParam));
        return -1;
    })
{
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr) {
        const CSessionContext& session = app->Agent().m_session;
        m_preparePaginar = (session.GetFeatures2() & kFeature1PreparePaginar) != 0;
        m_checker = std::make_unique<CNewXmlAvailabilityAndPriceChecker>(m_checkTarget.GetSafeHwnd(),
            CString(session.GetCid()), session.GetKid(), static_cast<int>(session.GetKidOriginal()), port, persons,
            CString(L"Preisvergleich"));
        m_checker->SetSession({app->Agent().m_strCountry, CString(session.GetAgencyName()), app->Agent().m_strSessionId,
            app->Program().m_strLanguage});
    }
    m_hotelName = hotelName;
    m_requestBase = requestBase;
    m_bar = bar;
    m_date = date;
    m_port = port;
    m_persons = persons;
    m_checkRow = 0;
    m_terminParam.Format(L"&termin=%d;100;1", date);
    if (!airport.IsEmpty() && port != 653 && port != 655)
        m_airportParam = L"&abflughafen=" + airport + L";100";
    m_currentAirport = airport;
    m_state = kStateRequesting;
    m_dateText = DateTextOf(date, m_weekdayText);
    if (offersGrid != nullptr) {
        m_offerKey = offersGrid->GetCurrentRowCell(0);
        if (!offersGrid->GetCurrentRowCell(8).IsEmpty())
            m_currentAirport = offersGrid->GetCurrentRowCell(8);
        if (!offersGrid->GetCurrentRowCell(5).IsEmpty()) {
            m_weekdayText = offersGrid->GetCurrentRowCell(4);
            m_dateText = offersGrid->GetCurrentRowCell(5);
        }
    }
    m_images = std::make_unique<wxImageList>(kImageSize, kImageSize, false, 5);
    for (int image = 0; image < 5; ++image)
        m_images->Add(DrawStatusImage(image));

    CString caption = LoadAppText(IDS_OFFER_MENU_PRICE_COMPARISON) + L" - " + m_hotelName;
    Create(parent, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    SetBackgroundColour(ToWxColour(kDialogBackground));
    BuildControls();
    m_timer = std::make_unique<wxTimer>(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    Bind(wxEVT_CHAR_HOOK, &CPreisVergleich::OnCharHook, this);
    Bind(wxEVT_PAINT, &CPreisVergleich::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

CPreisVergleich::~CPreisVergleich()
{
    // No answer may reach a dialog that is gone.
    if (m_timer)
        m_timer->Stop();
    m_requestTarget.Destroy();
    m_checkTarget.Destroy();
    m_commandTarget.Destroy();
    ClosePopup();
}

void CPreisVergleich::BuildControls()
{
    SetClientSize(wxSize(1010, 440));
    m_title = new wxStaticText(this, IDC_TITLE, wxString(), wxPoint(10, 10), wxSize(940, 20), wxST_NO_AUTORESIZE);
    m_title->SetFont(wxFont(wxFontInfo(11).FaceName("Verdana").Bold()));
    m_title->SetForegroundColour(ToWxColour(kDarkBlue));
    m_closeIconButton = new CVRLinkButton(this, IDC_CLOSE_ICON, "X", wxPoint(978, 6), wxSize(22, 22));
    m_closeIconButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });

    const int row = 44;
    // The labels at their template's places and widths: a longer text keeps the template's gap
    // to the control beside it when the row makes room for it.
    m_dateLabel = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_PRICE_COMPARISON_DEPARTURE_DATE)),
        wxPoint(10, row + 4), wxSize(96, 18), wxST_NO_AUTORESIZE);
    m_weekday = new wxStaticText(this, IDC_WEEKDAY, "Mo", wxPoint(110, row + 4), wxSize(24, 18), wxST_NO_AUTORESIZE);
    m_dateEdit = new wxTextCtrl(this, IDC_DATE, wxString(), wxPoint(136, row), wxSize(80, 26));
    m_dateEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnDateChanged(); });
    m_calendarButton = new wxBitmapButton(this, IDC_CALENDAR, DrawCalendarBitmap(), wxPoint(220, row), wxSize(32, 26));
    m_calendarButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCalendar(); });
    m_airportLabel = new wxStaticText(this, IDC_AIRPORT_LABEL, ToWx(LoadAppText(IDS_PRICE_COMPARISON_AIRPORT)),
        wxPoint(262, row + 4), wxSize(102, 18), wxST_NO_AUTORESIZE);
    m_airportCombo = new wxChoice(this, IDC_AIRPORT_COMBO, wxPoint(370, row), wxSize(110, 26));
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
    m_pauseButton->Disable();
    m_paginar = new wxCheckBox(this, IDC_PAGINAR, ToWx(LoadAppText(IDS_COMPARISON_TRIP_PAGE)), wxPoint(826, row + 4));
    m_paginar->Hide();
    m_paginarInfo = new wxButton(this, IDC_PAGINAR_INFO, "i", wxPoint(980, row), wxSize(22, 26));
    m_paginarInfo->SetToolTip(ToWx(CPaginarManual::ToolTip()));
    m_paginarInfo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CPaginarManual::Open(m_commandTarget.GetSafeHwnd()); });
    m_paginarInfo->Hide();

    m_list = new wxListCtrl(this, IDC_LIST, wxPoint(10, 80), wxSize(990, 310), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnListClick(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnListClick(); });
    m_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { OnListRightClick(); });

    m_exportCombo = new wxChoice(this, IDC_EXPORT, wxPoint(10, 402), wxSize(260, 28));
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
    const COfferViewApp* app = AfxGetApp();
    const DWORD features2 = app != nullptr ? app->Agent().m_session.GetFeatures2() : 0;
    const bool paginar =
        (features2 & kFeature1Paginar) != 0 && app != nullptr && app->IsInPaginarListNum(L"", PortText(m_port));
    m_paginar->Show(paginar);
    m_paginarInfo->Show(paginar);
    if (paginar)
        m_paginar->SetFont(m_paginar->GetFont().Bold());
    m_closeButton->SizeToContent();
    for (CVRColorButton* button : {m_transferButton, m_refreshButton, m_pauseButton})
        button->SetColors(RGB(0, 153, 0), RGB(0, 153, 0), RGB(0, 173, 0), RGB(0, 153, 0), kDialogBackground,
            RGB(183, 255, 183), 5, false, false);
    const bool special = app != nullptr && IsSpecialAgencyCode(app->Agent().m_strAgencyNo);
    m_title->SetLabel(ToWx(special ? CString(L"Gesamtpreisdarstellung - ") + m_hotelName
                                   : LoadAppText(IDS_OFFER_MENU_PRICE_COMPARISON) + L" - " + m_hotelName));
    EnableTransfer(false);
    BuildList();
    if (!m_airportList.IsEmpty()) {
        FillAirportCombo();
    } else {
        m_airportEdit->ChangeValue(ToWx(m_currentAirport));
        m_airportEdit->Show();
    }
    if (m_port == 653 || m_port == 655) {
        m_airportEdit->Hide();
        m_airportCombo->Hide();
        m_airportLabel->Hide();
    }
    m_weekday->SetLabel(ToWx(m_weekdayText));
    CString date = m_dateText;
    date.Remove(L'.');
    m_dateEdit->ChangeValue(ToWx(date));
    m_refreshButton->Disable();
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
    right = std::max(right, m_transferButton->GetRect().GetRight() + 1 + 20 + close.width);
    const int margin = 10;
    const int width = std::max(GetClientSize().x, right + margin);
    Widen(width - GetClientSize().x);
}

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
    const COfferViewApp* app = AfxGetApp();
    const bool fr = app != nullptr && app->Agent().m_session.IsCountry(L"FR");
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    for (int column = 0; column < SPriceComparisonRow::kColumns; ++column) {
        CString caption = LoadAppText(kColumns[column].caption);
        int width = kColumns[column].width;
        if (column == CPriceComparisonAnswer::kColPrice) {
            CString formatted;
            formatted.Format(
                caption.GetString(), (app != nullptr ? app->GetCurrencyCode(false) : CString()).GetString());
            caption = formatted;
        } else if (m_port == kCharterFlightPort && column == CPriceComparisonAnswer::kColRoom) {
            width = 70;
        } else if (m_port == kCharterFlightPort && column == CPriceComparisonAnswer::kColRemarks) {
            width = 100;
        } else if (column == CPriceComparisonAnswer::kColOfferType || column == CPriceComparisonAnswer::kColCheckText) {
            width = fr ? 0 : width;
        } else if (column == CPriceComparisonAnswer::kColPromotion) {
            width = fr ? 80 : 0;
        }
        m_list->InsertColumn(column, ToWx(caption), wxLIST_FORMAT_LEFT, width);
        m_columnWidths.push_back(width);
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
    if (missing <= 0 || m_widening)
        return;
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0U).GetClientArea();
    const int room = area.width - GetSize().x;
    if (room <= 0)
        return;
    m_widening = true;
    Widen(std::min(missing, room));
    m_widening = false;
    const wxRect frame = GetRect();
    if (frame.GetRight() > area.GetRight())
        Move(std::max(area.x, area.GetRight() + 1 - frame.width), frame.y);
}

void CPreisVergleich::FillAirportCombo()
{
    m_airportCombo->Show();
    m_airportCombo->Clear();
    for (const CString& part : SplitParts(m_airportList, L';')) {
        if (!part.IsEmpty())
            m_airportCombo->Append(ToWx(part));
    }
    for (unsigned item = 0; item < m_airportCombo->GetCount(); ++item) {
        if (!m_currentAirport.IsEmpty() && m_airportCombo->GetString(item).StartsWith(ToWx(m_currentAirport))) {
            m_airportCombo->SetSelection(static_cast<int>(item));
            break;
        }
    }
}

bool CPreisVergleich::StartComparisonRequest(const CString& path)
{
    if (!g_sslConnection.Connect())
        return false;
    g_sslConnection.SetExtraHeaders(std::wstring());
    g_sslConnection.SetRequestPath(path.Std());
    RequestThreadData(m_requestTarget.GetSafeHwnd(), true, false);
    return true;
}

// ---- answers of the global request service

LRESULT CPreisVergleich::OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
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
    if (m_state == kStateRequesting) {
        ReadComparisonAnswer(answer);
    } else if (m_state & kStateTransferring) {
        m_state &= ~kStateTransferring;
        ReadServiceCenterAnswer(answer);
    }
}

void CPreisVergleich::OnRequestDone(WPARAM wParam, LPARAM lParam)
{
    SetCursor(wxNullCursor);
    if (wParam == REQUESTDONE_WININET_ERROR) {
        if (const COfferViewApp* app = AfxGetApp(); app != nullptr)
            app->ShowConnectionError(static_cast<DWORD>(lParam));
    } else if (wParam == REQUESTDONE_CANCELLED) {
        m_state |= kStateCancelled;
    }
}

SPriceComparisonContext CPreisVergleich::MakeContext() const
{
    SPriceComparisonContext context;
    context.port = m_port;
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return context;
    context.marketFr = app->Agent().m_session.IsCountry(L"FR");
    context.market = app->Agent().m_strCountry;
    app->GetCurrencyAffixes(context.currencyPrefix, context.currencySuffix);
    context.currencyCode = app->GetCurrencyCode(true);
    context.priceFactor = app->Switches().m_dPriceFactor;
    context.operatorName = [app](const CString& code) { return app->ReferenceData().m_vaModel.GetOperatorName(code); };
    context.airportName = [app](const CString& code, CString& name) { return app->GetAirportName(code, name); };
    context.offerTypeLetter = [app](int number, int port) { return app->FindToepfeValue(number, port); };
    return context;
}

void CPreisVergleich::SortByOperatorWeight(std::vector<SPriceComparisonRow>& rows) const
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr || (app->Switches().m_dwFeatures & kFeatureSortByWeight) == 0 || rows.size() < 2)
        return;
    const auto weight = [app](const SPriceComparisonRow& row) {
        CString first;
        CString second;
        app->ReferenceData().m_vaModel.GetWeights(
            row.columns[CPriceComparisonAnswer::kColOperator].Left(7), first, second);
        return first;
    };
    std::stable_sort(rows.begin(), rows.end(), [&weight](const SPriceComparisonRow& a, const SPriceComparisonRow& b) {
        return CPriceComparisonAnswer::CompareByOperatorWeight(weight(a), weight(b)) < 0;
    });
}

void CPreisVergleich::ReadComparisonAnswer(const CString& answer)
{
    m_pauseButton->Enable();
    m_state = kStateChecking;
    if (CPriceComparisonAnswer::ReadCount(answer) <= 0) {
        ShowMessage(LoadAppText(IDS_PRICE_COMPARISON_NO_OFFERS), 0);
        return;
    }
    std::vector<SPriceComparisonRow> rows = CPriceComparisonAnswer::Read(answer, m_offer, MakeContext());
    SortByOperatorWeight(rows);
    for (SPriceComparisonRow& row : rows) {
        const int index = static_cast<int>(m_entries.size());
        m_entries.push_back({row.offer, CString()});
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

void CPreisVergleich::ReadServiceCenterAnswer(const CString& answer)
{
    COfferViewApp* app = AfxGetApp();
    const vakanz::SServiceCenterAnswer read = vakanz::ParseServiceCenterAnswer(answer);
    const auto setCount = [this, app](int count) {
        if (m_bar != nullptr && m_bar->GetFrame() != nullptr)
            m_bar->GetFrame()->UpdateServiceCenterCount(count);
        if (app != nullptr)
            app->Notices().Publish(EAppNotice::ServiceCenterCountChanged);
    };
    switch (read.kind) {
    case vakanz::SServiceCenterAnswer::Count:
        setCount(read.count);
        if (app != nullptr)
            app->MutableSwitches().m_dwSwitches |= Switch0::ReloadServiceCenter;
        break;
    case vakanz::SServiceCenterAnswer::Limit: {
        CString text;
        text.Format(LoadAppText(IDS_SC_LIMIT_REACHED).GetString(), read.limit.GetString());
        setCount(read.count);
        ShowMessage(text, kIconExclamation);
        break;
    }
    case vakanz::SServiceCenterAnswer::Failed:
        ShowMessage(LoadAppText(IDS_SC_CHECK_FAILED), kIconExclamation);
        COfferViewApp::WriteLog(LoadAppText(IDS_SC_CHECK_FAILED));
        break;
    }
    if (app != nullptr) {
        CSCOfferBackuper backuper;
        backuper.Backup(app->Agent().m_strSessionId.Std(), app->Agent().m_strCountry, app->Program().m_strLanguage);
    }
}

// ---- the chain of checks

int CPreisVergleich::EntryOfRow(int row) const
{
    if (row < 0 || row >= m_list->GetItemCount())
        return -1;
    const long index = static_cast<long>(m_list->GetItemData(row));
    return index >= 0 && index < static_cast<long>(m_entries.size()) ? static_cast<int>(index) : -1;
}

void CPreisVergleich::CheckNextRow(bool restart)
{
    if (restart)
        m_checkRow = 0;
    for (;;) {
        if (m_checkRow >= m_list->GetItemCount()) {
            if (m_state != kStateAllChecked) {
                CString line;
                line.Format(L"Preisvergleich: alle %d Angebote geprüft", m_list->GetItemCount());
                COfferViewApp::WriteLog(line, false, false);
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
        const CString operatorCode = GetCellText(m_checkRow, CPriceComparisonAnswer::kColOperator);
        if (m_checker &&
            m_checker->StartCheckForDate(offer.OfferID, operatorCode, offer.datum, ReadLeadingInt(offer.dauer.Std()))) {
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
    m_checkRunning = false;
    if (message == UM_CHECKRESULT) {
        OnCheckResult();
    } else {
        CString text;
        text.Format(LoadAppText(IDS_PRICE_COMPARISON_CHECK_NO_ANSWER).GetString());
        CString line;
        line.Format(L"Preisvergleich: Vakanzprüfung von Zeile %d ohne Antwort (%u)", m_checkRow + 1,
            static_cast<unsigned>(reply.code));
        COfferViewApp::WriteLog(line, false, false);
        FinishUnchecked(text);
    }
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
    offer.vakanz = m_checker->GetStatus(1, 0, 2, 3, 3);
    SetRowStatusImage(m_checkRow, offer.vakanz);
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColCheckText, ToWx(m_checker->GetStatusText()));
    offer.prices.FromVacancyJson(m_checker->GetPriceInformation(), offer.CountTravellers());
    CString prefix;
    CString suffix;
    if (const COfferViewApp* app = AfxGetApp(); app != nullptr)
        app->GetCurrencyAffixes(prefix, suffix);
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColPrice,
        ToWx(CPriceComparisonAnswer::FormatPrice(prefix, offer.prices.price, suffix)));
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColTotal,
        ToWx(CPriceComparisonAnswer::FormatPrice(prefix, offer.prices.total, suffix)));
    m_checker->GetFlightDestination(offer.zfl, offer.zfl_lang);
    m_list->SetItem(m_checkRow, CPriceComparisonAnswer::kColDestination, ToWx(offer.zfl));
    offer.FlightTimes = m_checker->GetFlightJson();
    entry.sessionId = m_checker->GetSessionId();
    // A checked price may be longer than the listed one ("23.049,00 EUR").
    FitColumns();
}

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
        m_state = kStateChecking;
        m_timer->Start(kTimerMilliseconds);
        // The check still running when the pause began goes on; its answer continues the chain.
        if (!m_checkRunning)
            CheckNextRow(false);
    } else {
        m_pauseButton->SetLabel(ToWx(LoadAppText(IDS_PRICE_COMPARISON_RESUME)));
        m_state = kStatePaused;
        m_timer->Stop();
    }
    m_pauseButton->Refresh();
}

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
    m_checkRunning = false;
    m_list->DeleteAllItems();
    m_entries.clear();
    m_checkRow = 0;
    EnableTransfer(false);
    if (!g_sslConnection.Connect())
        return;
    m_state = kStateRequesting;
    if (m_airportCombo->IsShown() && m_airportCombo->GetSelection() != wxNOT_FOUND)
        m_currentAirport = FromWx(m_airportCombo->GetStringSelection());
    CString path;
    path.Format(L"%s&termin=%d;100;1", m_requestBase.GetString(), m_date);
    StartComparisonRequest(path + m_airportParam);
}

// ---- date and airport

void CPreisVergleich::OnDateChanged()
{
    CString text = FromWx(m_dateEdit->GetValue());
    text.Remove(L'.');
    const int length = text.GetLength();
    const auto refuse = [this] {
        ShowMessage(LoadAppText(IDS_DATE_TYPING_ERROR), kIconExclamation);
        m_dateEdit->SelectAll();
    };
    if ((length == 2 && ReadLeadingInt(text.Std()) > 31) ||
        (length == 4 && ReadLeadingInt(text.Mid(2, 2).Std()) > 12)) {
        refuse();
        return;
    }
    if (length == 4 || length == 6) {
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        localtime_r(&now, &today);
        std::optional<std::tm> date = CPriceComparisonAnswer::ParseDate(text, today);
        if (!date) {
            refuse();
            return;
        }
        m_date = static_cast<int>(std::mktime(&*date));
        m_weekday->SetLabel(ToWx(CBarDateRules::WeekdayShortName(date->tm_wday + 1)));
        m_refreshButton->Enable();
    } else {
        m_refreshButton->Disable();
        m_weekday->SetLabel(wxString());
    }
    if (length > 6)
        m_dateEdit->ChangeValue(ToWx(text.Left(6)));
}

void CPreisVergleich::OnAirportEdited()
{
    const CString text = FromWx(m_airportEdit->GetValue());
    if (text.GetLength() > 3) {
        wxBell();
        m_airportEdit->ChangeValue(ToWx(text.Left(3)));
        m_airportEdit->SetInsertionPointEnd();
        return;
    }
    if (text.GetLength() == 3 && text != m_currentAirport) {
        m_currentAirport = text;
        m_airportParam.Format(L"&abflughafen=%s;100", text.GetString());
        m_refreshButton->Enable(m_dateEdit->GetValue().length() == 6);
    }
}

void CPreisVergleich::OnAirportSelected()
{
    const CString text = FromWx(m_airportCombo->GetStringSelection());
    m_airportParam.Format(L"&abflughafen=%s;100", text.GetString());
    if (text != m_currentAirport)
        m_refreshButton->Enable(m_dateEdit->GetValue().length() == 6);
}

void CPreisVergleich::OnCalendar()
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    app->HideInfoBalloon();
    const wxRect weekday = m_weekday->GetScreenRect();
    const wxRect place(weekday.GetBottomLeft() + wxPoint(0, 1), wxSize(208, 260));
    if (m_popup == nullptr) {
        m_popup = new CMyFrame(0, m_commandTarget.GetSafeHwnd(), wxString(), place, this,
            wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT);
        m_popup->SetOwnerReference(&m_popup);
    } else {
        m_popup->Hide();
        m_popup->SetSize(place);
    }
    m_popup->SetCommandTarget(m_commandTarget.GetSafeHwnd(), 1);
    m_popup->SetCommandContext(1);
    CString url;
    CUrlDirectory::Instance().GetUrl(URLID_KALENDER, url, app->Agent().m_strCountry, app->Program().m_strLanguage);
    CString language = app->Program().m_strLanguage;
    LanguageNameToCode(language, false);
    language.MakeLower();
    const CString holidays = CProfile::Instance().GetString(L"Initialisierung", L"BL_Ferien", L"-1");
    url += L"?3~" + holidays + L"~" + app->Agent().m_strCountry + L"~~" + PortText(m_port) + L"~" + language;
    m_popup->Navigate(url);
    m_popup->Show();
}

void CPreisVergleich::OnTitleCommand(const CString& text)
{
    const std::vector<CString> parts = SplitParts(text, L'#');
    if (parts.size() > 2 && parts[1] == L"3") {
        m_dateEdit->ChangeValue(ToWx(parts[2]));
        OnDateChanged();
    }
    if (m_popup != nullptr)
        m_popup->Hide();
    if (parts.size() > 3)
        CProfile::Instance().WriteString(L"Initialisierung", L"BL_Ferien", parts[3].GetString());
    m_refreshButton->Enable();
}

// ---- list, menu and export

int CPreisVergleich::SelectedCount() const
{
    return m_list->GetSelectedItemCount();
}

int CPreisVergleich::MarkedRow() const
{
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
    EnableTransfer(SelectedCount() == 1);
    const int index = EntryOfRow(row);
    if (index < 0)
        return;
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const COfferRecord& offer = m_entries[index].offer;
    if (m_paginar->IsShown()) {
        const bool allowed = app->IsInPaginarListNum(offer.vera, PortText(m_port));
        m_paginar->Enable(allowed);
        if (!allowed)
            m_paginar->SetValue(false);
    }
    if (app->HasInfoBalloon() && m_port != 655 && m_port != kCharterFlightPort) {
        wxRect cell;
        m_list->GetSubItemRect(row, CPriceComparisonAnswer::kColTotal, cell);
        const wxPoint origin = m_list->ClientToScreen(cell.GetTopLeft());
        const RECT rect{origin.x, origin.y, origin.x + cell.width, origin.y + cell.height};
        CString board = GetCellText(row, CPriceComparisonAnswer::kColBookingCode).TrimRight();
        CString room = GetCellText(row, CPriceComparisonAnswer::kColRoom).TrimRight();
        CString service = GetCellText(row, CPriceComparisonAnswer::kColService).TrimRight();
        const std::vector<CString> baParts = SplitParts(offer.BaString, L';');
        const CString travelType = baParts.size() > 1 ? baParts[1] : CString();
        app->ShowOfferInfoBalloon(board.GetString(), offer.Zusatzleistungen.GetString(), room.GetString(),
            travelType.GetString(), service.GetString(), rect, offer.zimmerlang.GetString(), 0);
    }
}

void CPreisVergleich::EnableTransfer(bool enable)
{
    m_exportCombo->Enable(enable);
    m_transferButton->Enable(enable);
    FillExportCombo();
}

void CPreisVergleich::FillExportCombo()
{
    m_exportCombo->Clear();
    m_exportTypes.clear();
    const int row = MarkedRow();
    const CString code = row >= 0 ? GetCellText(row, CPriceComparisonAnswer::kColOperator) : CString();
    if (code.IsEmpty())
        return;
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && (app->Switches().m_dwSwitches2 & Switch1::MarketFranceOrUk)) {
        // The markets without an export choice book in the web booking mask alone.
        m_exportCombo->Append(ToWx(LoadAppText(IDS_PRICE_COMPARISON_EXPORT_TAMSEL_MASK)));
        m_exportTypes.push_back(exporttype::kTaq);
        m_exportCombo->SetSelection(0);
        return;
    }
    // The agency's targets for this operator, the ServiceCenter among them.
    SExportTargetChoice choice;
    if (app != nullptr) {
        const SExportRightsContext context = CExportRights::Context(*app);
        choice = CExportTargetTable::FillExportTargetCombo(context, code, true);
        CExportTargetTable::FillExportTargetList(context, code, choice);
    }
    if (choice.entries.empty()) {
        // Markets and operators without a choice keep the ServiceCenter and the booking mask.
        choice.entries = {{kExportServiceCenter, LoadAppText(IDS_PRICE_COMPARISON_EXPORT_SERVICECENTER)},
            {kExportWebMask, LoadAppText(IDS_PRICE_COMPARISON_EXPORT_WEB_MASK)}};
        choice.selected = 0;
    }
    for (const SExportTargetEntry& entry : choice.entries) {
        m_exportCombo->Append(ToWx(entry.caption));
        m_exportTypes.push_back(entry.exportType);
    }
    m_exportCombo->SetSelection(std::max(choice.selected, 0));
}

void CPreisVergleich::OnListRightClick()
{
    const int selected = SelectedCount();
    EnableTransfer(selected == 1);
    const COfferViewApp* app = AfxGetApp();
    const bool serviceCenter = app != nullptr && (app->Switches().m_dwFeatures & Feature0::ServiceCenter) != 0;
    std::vector<int> commands;
    std::vector<bool> enabled;
    if (selected == 1) {
        commands.push_back(kMenuTransfer);
        enabled.push_back(true);
    }
    if (serviceCenter) {
        commands.push_back(kMenuServiceCenter);
        enabled.push_back(CanMarkForServiceCenter());
    }
    if (commands.empty())
        return;
    int choice = 0;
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
        choice = picked == wxID_NONE || picked == wxID_CANCEL ? 0 : picked;
    }
    if (choice == kMenuTransfer)
        CallAfter([this] { OnOK(); });
    else if (choice == kMenuServiceCenter && CanMarkForServiceCenter())
        MarkForServiceCenter();
}

void CPreisVergleich::MarkForServiceCenter()
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const ETransferForm form = TransferFormFor(app->Switches().m_dwSwitches, app->Switches().m_dwSwitches2);
    std::vector<CString> offers;
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        const int index = EntryOfRow(static_cast<int>(row));
        if (index >= 0)
            offers.push_back(m_entries[index].offer.FormatForTransfer(form));
    }
    if (offers.empty())
        return;
    CString path;
    CUrlDirectory::Instance().GetPath(
        URLID_API_LITTLEJOBS, path, app->Agent().m_strCountry, app->Program().m_strLanguage);
    CString query;
    query.Format(L"?job=addSCOFFER&KID=%u", static_cast<unsigned>(app->Agent().m_session.GetKid()));
    query += L"&SID=" + app->Agent().m_strSessionId + L"&art=PV&angebote=" +
        CPriceComparisonAnswer::ServiceCenterOffers(offers);
    if (!g_sslConnection.Connect())
        return;
    g_sslConnection.SetExtraHeaders(std::wstring());
    g_sslConnection.SetRequestPath((path + query).Std());
    m_state |= kStateTransferring;
    // The session id stays out of the log.
    COfferViewApp::WriteLog(
        L"SC Export Parameter (Preisvergleich) => '" + CSCTransferItems::WithoutSessionId(query.Mid(1)) + L"'");
    RequestThreadData(m_requestTarget.GetSafeHwnd(), true, false);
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
    COfferViewApp* app = AfxGetApp();
    if (app != nullptr)
        app->HideInfoBalloon();
    ClosePopup();
    const int row = MarkedRow();
    const int selection = m_exportCombo->GetSelection();
    const int index = EntryOfRow(row);
    const int exportType =
        selection >= 0 && selection < static_cast<int>(m_exportTypes.size()) ? m_exportTypes[selection] : -1;
    if (m_bar != nullptr && row >= 0 && exportType != -1 && index >= 0) {
        const CPreisVergleichEntry& entry = m_entries[index];
        m_requestBase = L"&Buchungs_ID=" + entry.offer.OfferID + L"&veranstalter=" + entry.offer.vera +
            L"&OfferDestination=" + entry.offer.zfl;
        if (!entry.sessionId.IsEmpty() && m_checker)
            m_requestBase += L"&VakanzSessionId=" + entry.sessionId + L"&XmlModus=" + m_checker->GetXmlModusName() +
                L"&XmlTarget=" + CNewXmlAvailabilityAndPriceChecker::GetXmlTarget();
        const bool paginarShown = app != nullptr && (app->Agent().m_session.GetFeatures2() & kFeature1Paginar) != 0;
        m_preparePaginar = paginarShown && m_paginar->GetValue();
        if (m_preparePaginar && app != nullptr) {
            app->GetBookingOfferData().FromComparisonOffer(entry.offer);
            app->GetBookingOfferData().createPaginar = 1;
        }
        if (app != nullptr) {
            const bool marketplace = m_bar->GetFrame() != nullptr && m_bar->GetFrame()->IsMarketplaceWorkspace();
            app->MutableSwitches().m_nVacancySource = marketplace ? 2 : 1;
        }
        const HWND target = m_bar->GetSafeHwnd();
        const bool fromMarketplace = m_bar->GetFrame() != nullptr && m_bar->GetFrame()->IsMarketplaceWorkspace();
        ExportTracker::SetCurrent(fromMarketplace ? 2 : 1, 2);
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
        if (ended != bar)
            return;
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
    if (COfferViewApp* app = AfxGetApp(); app != nullptr)
        app->HideInfoBalloon();
    ClosePopup();
    // The request of an export the dialog waits for is the export's, not the dialog's: it goes on.
    if (IsRequestRunning() && !m_exportWait.IsActive())
        RequestThreadData(nullptr, false, false);
    m_exportWait.Reset();
    if (m_checker)
        m_checker->Cancel();
    End(IDCANCEL);
}

void CPreisVergleich::End(int result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_timer->Stop();
    if (IsModal())
        EndModal(result);
    else
        Hide();
    SetReturnCode(result);
}

void CPreisVergleich::ClosePopup()
{
    if (m_popup != nullptr) {
        CMyFrame* popup = m_popup;
        popup->SetOwnerReference(nullptr);
        m_popup = nullptr;
        popup->Destroy();
    }
}

void CPreisVergleich::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        OnCancel();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
        // Enter in an edit or on a button other than the transfer button acts there.
        wxWindow* focus = FindFocus();
        if (focus == m_dateEdit || focus == m_airportEdit || focus == m_refreshButton || focus == m_pauseButton ||
            focus == m_closeButton || focus == m_closeIconButton || focus == m_calendarButton) {
            event.Skip();
            return;
        }
        OnOK();
        return;
    }
    default:
        event.Skip();
    }
}

void CPreisVergleich::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect title = m_title->GetRect();
    const int right = m_closeIconButton != nullptr ? m_closeIconButton->GetRect().GetRight() : title.GetRight();
    dc.SetPen(wxPen(ToWxColour(kDarkBlue), 1));
    dc.DrawLine(title.GetLeft(), title.GetBottom() + 2, right + 1, title.GetBottom() + 2);
}

void CPreisVergleich::ShowMessage(const CString& text, UINT type) const
{
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && app->Shell() != nullptr)
        app->Shell()->ShowMessage(text, type);
    else
        COfferViewApp::WriteLog(L"Meldung: " + text);
}

// ---- the entry point of the search bar

int CPreisVergleich::RunFor(COfferDlgBarBase& bar, const SComparisonRequest& request)
{
    ISearchBarFrame* frame = bar.GetFrame();
    ISearchResultGrid* offersGrid = frame != nullptr ? frame->GetResultGrid(2) : nullptr;
    CString persons = bar.GetPersonsParam(1);
    if (persons.IsEmpty())
        persons = request.offer.personen;
    CPreisVergleich dialog(nullptr, request.url, static_cast<int>(request.departure), &bar, offersGrid,
        request.offer.hfl, request.offer.hotelname, bar.GetPort(), persons);
    dialog.SetOffer(request.offer);
    return dialog.DoModal();
}
