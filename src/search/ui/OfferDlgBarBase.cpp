/*
 * Implements the behaviour search bars share when they derive from one panel: building controls
 * from a template table, layout and painting, pop-up frames, hand-overs to the main frame's grids,
 * and answers to window messages. Control values travel between the windows and m_form by pull and
 * push, while m_state holds the travel type and the selected offer. Much of the work is forwarded
 * to helper objects that receive the bar itself; messages enter through OnMessage, which picks the
 * handler. CreateFromTemplate has to run before the template-based reads give control values;
 * without a table the person queries fall back on m_record or on zero. Requests go through a
 * global connection and response text, so m_pendingRequest tells which answer is awaited.
 */
#include "search/ui/OfferDlgBarBase.h"

#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <json/value.h>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "common/RequestService.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/SearchContext.h"
#include "export/CrsExportHub.h"
#include "export/IrisPlusPage.h"
#include "export/ExportLogRequest.h"
#include "grids/OfferHandOver.h"
#include "grids/SelectedOffer.h"
#include "offers/OfferRecord.h"
#include "net/SslConnection.h"
#include "net/TextTests.h"
#include "net/UrlDirectory.h"
#include "platform/wx/AccessibleControl.h"
#include "platform/wx/AccessibleLabels.h"
#include "search/SearchStringIds.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/BarDateRules.h"
#include "search/BarFormValues.h"
#include "search/BarPageUrls.h"
#include "search/SearchBarIds.h"
#include "search/SearchChain.h"
#include "search/TravelTypeDisplayFlags.h"
#include "search/TravelTypeRow.h"
#include "search/ui/BarCarRental.h"
#include "search/ui/BarOfferDialogs.h"
#include "search/ui/OfferFollowUps.h"
#include "search/ui/PageCommandDispatcher.h"
#include "shell/ui/LinkButton.h"
#include "shell/PopupPlacement.h"
#include "shell/ui/MyFrame.h"
#include "shell/ui/WxPopupPlacement.h"

namespace {

// The workspace flag of the ServiceCenter tab.
constexpr DWORD kServiceCenterTab = 0x40;

}  // namespace

// The helpers receive *this while the bar is still being constructed, so their constructors may
// keep the reference but can't count on a finished bar or on a derived class's overrides. No
// control exists yet; CreateFromTemplate makes them.
COfferDlgBarBase::COfferDlgBarBase(wxWindow* parent, ISearchContext& context, int templateId)
    : wxPanel(parent, templateId, wxDefaultPosition, wxSize(-1, 64))
    , m_context(context)
    , m_dispatcher(std::make_unique<CPageCommandDispatcher>(*this, context))
    , m_followUps(std::make_unique<COfferFollowUps>(*this, context))
    , m_templateId(templateId)
    , m_commands(*this)
    , m_offerPages(*this)
    , m_travelTypes(*this)
    , m_dates(*this, context)
{
    SetBackgroundColour(ToWxColour(CTravelTypeRow::BarBackground));
    // The lambda calls the virtual OnMessage, so a derived bar sees a message first and decides
    // whether the base handles it too. It captures this, which ties the target's use to the bar's
    // lifetime.
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
}

CString COfferDlgBarBase::CodeText(int code)
{
    CString text;
    text.Format(L"%d", code);
    return text;
}

void COfferDlgBarBase::CloseAndForget(CMyFrame*& popup)
{
    // The member is emptied before the frame is touched, so code that runs during the close
    // already finds no pop-up and can't close it a second time.
    CMyFrame* frame = std::exchange(popup, nullptr);
    if (frame == nullptr)
        return;
    // The frame is cut off from the bar's pointer before it closes, so it has nothing left to
    // clear there. Close(true) tells the close handler that it can't veto.
    frame->SetOwnerReference(nullptr);
    frame->Close(true);
}

// The frames are closed directly and not through ClosePopups or CloseMapPopup, so no grid's map
// button is reset while the bar is being destroyed.
COfferDlgBarBase::~COfferDlgBarBase()
{
    // The pop-up frames go with the bar: none may clear a pointer of a bar that is gone.
    for (CMyFrame** popup : {&m_imageClipFrame, &m_mapPopup, &m_bookingRequestFrame, &m_infoFrame})
        CloseAndForget(*popup);
}

void COfferDlgBarBase::ClickRadio(int id)
{
    m_commands.ClickRadio(id);
}

// ---------------------------------------------------------------- template and commands

void COfferDlgBarBase::CreateFromTemplate(std::span<const SBarControlDef> table)
{
    // The span doesn't own its entries: the table must outlive the bar, because layout and each
    // later pull read it again. An empty m_table also marks a bar without controls.
    m_table = table;
    CreateBarControls(this, table, GetSafeHwnd());
    for (int id : {BarId::CalendarHin, BarId::CalendarRue}) {
        // A template without calendar buttons is fine: the cast yields null and the button is
        // skipped. The picture carries no text, so the accessible name is set by hand.
        if (auto* button = dynamic_cast<wxButton*>(FindWindow(id))) {
            button->SetBitmap(CBarDates::CalendarPicture());
            NameAccessibleControl(button, ToWx(LoadAppText(IDS_BAR_CALENDAR_NAME)));
        }
    }
    RouteCommands();
    // Comes last so that m_form starts out with what the new controls really contain.
    PullControls();
}

void COfferDlgBarBase::RouteCommands()
{
    m_commands.Route();
    Bind(wxEVT_PAINT, &COfferDlgBarBase::OnPaint, this);
}

void COfferDlgBarBase::PullControls()
{
    PullForm(this, m_table, m_form);
}

void COfferDlgBarBase::PushControls()
{
    PushForm(this, m_form);
}

DWORD COfferDlgBarBase::FeatureWord(int index) const
{
    const CSessionContext& session = m_context.Agent().m_session;
    // Index 0 is the first feature word; any other index gives the second, so 1 is the usual way
    // to ask for it.
    return index == 0 ? session.GetFeatures() : session.GetFeatures2();
}

DWORD COfferDlgBarBase::SwitchWord() const
{
    return m_context.Switches().m_dwSwitches;
}

void COfferDlgBarBase::LoadBaseForm()
{
    m_travelTypes.LoadRow();
}

// ---------------------------------------------------------------- layout and paint

int COfferDlgBarBase::GetBarHeight() const
{
    // The lowest control that counts depends on the travel type. With a control at y 40 and height
    // 20, GetBottom() is 59, the inclusive last pixel row, so the bar becomes 59 + 1 + 5 = 65
    // high. If the control is missing, the present height is kept.
    const int reference = m_state.nPort == TravelCode::CityTrips ? BarId::LabelCityTrips : BarId::TourOperators;
    const wxWindow* control = FindWindow(reference);
    if (control == nullptr)
        return GetSize().y;
    return control->GetRect().GetBottom() + 1 + 5;
}

void COfferDlgBarBase::LayoutControls()
{
    if (auto* link = dynamic_cast<CVRLinkButton*>(FindWindow(BarId::ClearInputs)))
        link->SizeToContent();
    if (auto* fullText = dynamic_cast<CVRLinkButton*>(FindWindow(BarId::FullTextSearch))) {
        // Bit 0x40 of the second feature word decides whether the full-text link is visible. It is
        // checked at each layout, so a changed feature word takes effect with the next one.
        const bool shown = (FeatureWord(1) & 0x40) != 0;
        if (shown)
            fullText->SizeToContent();
        fullText->Show(shown);
    }

    LayoutTravelTypeRow();
    FitBarControls(this, m_table);
}

void COfferDlgBarBase::LayoutTravelTypeRow()
{
    m_travelTypes.LayoutRow();
    // The radios moved with their labels.
    NameControlsByTheirLabels(this);
}

void COfferDlgBarBase::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintSeparators(dc);
}

// Positions are taken from the controls at paint time, so the lines follow a changed layout
// without stored coordinates. A bar lacking the reference control simply gets no line there.
void COfferDlgBarBase::PaintSeparators(wxDC& dc)
{
    const int width = GetClientSize().x;
    dc.SetPen(*wxWHITE_PEN);
    if (const wxWindow* label = FindWindow(BarId::LabelPackage)) {
        // GetBottom() is the label's last pixel row; + 1 steps below it and 4 more leave a gap. A
        // label at y 5 with height 16 ends at row 20, which puts the line at 25.
        const int y = label->GetRect().GetBottom() + 1 + 4;
        dc.DrawLine(0, y, width, y);
    }
    // The second line separates the row of sub-tabs and is left out when there is just one or
    // none.
    if (const wxWindow* radio = FindWindow(BarId::RadioFlightCharter); radio != nullptr && GetSubTabCount() > 1) {
        const int y = radio->GetRect().GetBottom() + 1 + 4;
        dc.DrawLine(0, y, width, y);
    }
    // In debug mode two red vertical lines mark the widths 1024 and 1280, to check the layout
    // against those screen sizes.
    if ((SwitchWord() & Switch0::DebugMode) != 0) {
        dc.SetPen(wxPen(wxColour(250, 0, 0)));
        const int height = GetClientSize().y;
        for (int x : {1024, 1280})
            dc.DrawLine(x, 0, x, height);
    }
}

// ---------------------------------------------------------------- travel-type row and radios

int COfferDlgBarBase::ShowTravelType(int kind, int)
{
    // The base only refreshes the labels. It ignores the clicked argument and answers 1 in each
    // case; derived bars override this to do more.
    UpdateTravelTypeLabels(kind);
    return 1;
}

void COfferDlgBarBase::InvalidateTravelTypeLabels()
{
    m_travelTypes.InvalidateTravelTypeLabels();
}

void COfferDlgBarBase::CheckTravelTypeRadio(int id)
{
    m_travelTypes.CheckTravelTypeRadio(id);
}

void COfferDlgBarBase::UpdateTravelTypeLabels(int kind)
{
    m_travelTypes.UpdateTravelTypeLabels(kind);
}

void COfferDlgBarBase::OnRadio1()
{
    m_travelTypes.OnRadio1();
}

void COfferDlgBarBase::OnRadio2()
{
    m_travelTypes.OnRadio2();
}

void COfferDlgBarBase::OnRadio3()
{
    m_travelTypes.OnRadio3();
}

void COfferDlgBarBase::OnRadio4()
{
    m_travelTypes.OnRadio4();
}

void COfferDlgBarBase::OnRadio5()
{
    m_travelTypes.OnRadio5();
}

void COfferDlgBarBase::OnRadio6()
{
    m_travelTypes.OnRadio6();
}

void COfferDlgBarBase::OnRadio7()
{
    m_travelTypes.OnRadio7();
}

void COfferDlgBarBase::OnRadio8()
{
    m_travelTypes.OnRadio8();
}

void COfferDlgBarBase::OnLastMinute()
{
    m_travelTypes.OnLastMinute();
}

void COfferDlgBarBase::OnPackage()
{
    m_travelTypes.OnPackage();
}

void COfferDlgBarBase::WriteProfileValue(const wchar_t* name, int value)
{
    // Without an open profile the value is dropped silently, so callers needn't check but also
    // can't tell that nothing was stored.
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(L"UI", name, value);
}

void COfferDlgBarBase::WriteProfileText(const wchar_t* name, const CString& value)
{
    if (CProfile::IsOpen())
        CProfile::Instance().WriteString(L"UI", name, value);
}

// ---------------------------------------------------------------- dates and holiday calendar

std::time_t COfferDlgBarBase::Now() const
{
    return m_dates.Now();
}

void COfferDlgBarBase::OnChangeDateHin()
{
    m_dates.OnDateTyped(BarId::DateHin, BarId::WeekdayHin, BarId::DateRue, true);
}

void COfferDlgBarBase::OnChangeDateRue()
{
    m_dates.OnDateTyped(BarId::DateRue, BarId::WeekdayRue, BarId::Duration, false);
}

void COfferDlgBarBase::OnDeltaPosDateHin(int delta)
{
    m_dates.SpinDeparture(delta);
}

void COfferDlgBarBase::OnDeltaPosDateRue(int delta)
{
    m_dates.SpinReturn(delta);
}

CMyFrame* COfferDlgBarBase::GetSharedPopup()
{
    return CBarDates::SharedPopup();
}

wxBitmapBundle COfferDlgBarBase::CalendarBitmap()
{
    return CBarDates::CalendarPicture();
}

void COfferDlgBarBase::ShowDepartureCalendar()
{
    // Kind 1 stands for the departure calendar and 2 for the return one. The weekday control
    // serves as the anchor, not the button that was clicked.
    m_dates.ShowCalendarUnder(1, BarId::WeekdayHin);
}

void COfferDlgBarBase::ShowReturnCalendar()
{
    m_dates.ShowCalendarUnder(2, BarId::WeekdayRue);
}

void COfferDlgBarBase::ShowHolidayCalendar(int kind, const CString& departureText, const CString&, const wxRect& anchor)
{
    // The second text of the interface is ignored here; only the departure text and the anchor are
    // passed on.
    m_dates.ShowHolidayCalendar(kind, departureText, anchor);
}

// ---------------------------------------------------------------- the rest of the interface

void COfferDlgBarBase::ClosePopups(int flags)
{
    // The image clip frame is closed whatever the flags say; each flag spares just one of the
    // other two. m_infoFrame is not touched here.
    CloseImageClipFrame();
    if ((flags & kKeepMapPopup) == 0)
        CloseMapPopup();
    if ((flags & kKeepBookingRequestFrame) == 0)
        CloseBookingRequestFrame();
}

void COfferDlgBarBase::SetMapPopup(CMyFrame* popup, int gridKind)
{
    // A different pop-up that was registered before is only detached, not closed: it may stay open
    // but can no longer clear the pointer that now belongs to the new one. Registering the same
    // pop-up again just updates the grid kind.
    if (m_mapPopup != nullptr && m_mapPopup != popup)
        m_mapPopup->SetOwnerReference(nullptr);
    m_mapPopup = popup;
    m_mapPopupGridKind = gridKind;
    // The frame gets the address of the member, not a copy of its value. That is why the reference
    // must be withdrawn before the member is reused or the bar goes.
    if (popup != nullptr)
        popup->SetOwnerReference(&m_mapPopup);
}

void COfferDlgBarBase::CloseImageClipFrame()
{
    CloseAndForget(m_imageClipFrame);
}

void COfferDlgBarBase::CloseMapPopup()
{
    if (m_mapPopup == nullptr)
        return;
    // The grid that opened the map is found by the kind stored with the pop-up, and its map button
    // is reset before the frame closes. Without a frame or view the pop-up is still closed.
    if (m_frame != nullptr) {
        if (ISearchGridView* view = m_frame->GetResultGridView(m_mapPopupGridKind, false))
            view->ResetMapButton();
    }
    CloseAndForget(m_mapPopup);
}

void COfferDlgBarBase::CloseBookingRequestFrame()
{
    CloseAndForget(m_bookingRequestFrame);
}

int COfferDlgBarBase::HideCalendarButtons()
{
    const std::pair<int, int> pairs[] = {{BarId::DateHin, BarId::CalendarHin}, {BarId::DateRue, BarId::CalendarRue}};
    for (const auto& [fieldId, buttonId] : pairs) {
        wxWindow* button = FindWindow(buttonId);
        if (button == nullptr)
            continue;
        button->Hide();
        // The field grows to the right edge of the hidden button, so no gap remains. With the
        // field at x 100 and the button's last pixel column at 189, the new width is 189 + 1 - 100
        // = 90. Hiding the button leaves its rectangle readable.
        if (wxWindow* field = FindWindow(fieldId)) {
            const wxRect rect = field->GetRect();
            field->SetSize(rect.x, rect.y, button->GetRect().GetRight() + 1 - rect.x, rect.height);
        }
    }
    return 1;
}

CString COfferDlgBarBase::GetFirstTourOperator() const
{
    const auto* field = dynamic_cast<const wxTextCtrl*>(FindWindow(BarId::TourOperators));
    return field != nullptr ? CBarFormValues::FirstTourOperator(FromWx(field->GetValue())) : CString();
}

int COfferDlgBarBase::GetAdultCount() const
{
    // The record counts adults from zero: nErw 1 means two adults. This path serves a bar that has
    // no template.
    if (m_table.empty())
        return m_record.nErw + 1;
    // The controls are read into a local form, so the query shows what is typed now and leaves
    // m_form as the last pull left it. The const_cast is there because PullForm takes a non-const
    // window.
    CSearchForm form;
    PullForm(const_cast<COfferDlgBarBase*>(this), m_table, form);
    return CBarFormValues::AdultCount(form);
}

int COfferDlgBarBase::GetChildAges() const
{
    // Without a template the answer is 0, even if the record names children; GetPersonsParam does
    // read them from the record.
    if (m_table.empty())
        return 0;
    CSearchForm form;
    PullForm(const_cast<COfferDlgBarBase*>(this), m_table, form);
    return CBarFormValues::PackedChildAges(form);
}

CString COfferDlgBarBase::GetPersonsParam(const CString& prefix, int) const
{
    if (!m_table.empty()) {
        CSearchForm form;
        PullForm(const_cast<COfferDlgBarBase*>(this), m_table, form);
        return CBarFormValues::PersonsParam(form, prefix);
    }
    // A bar without controls: the persons of its record.
    CString persons = prefix;
    // The loop includes nErw because that count starts at zero, and each adult is written as 25.
    // With an empty prefix, nErw 1 and one child of 5, the result is "25;25;5;".
    for (int adult = 0; adult <= m_record.nErw; ++adult)
        persons += L"25;";
    // Zero or a negative age marks an unused child slot and writes nothing, so the remaining
    // children move up without gaps.
    for (int age : {m_record.nKinder0, m_record.nKinder1, m_record.nKinder2, m_record.nKinder3}) {
        if (age > 0)
            persons.AppendFormat(L"%d;", age);
    }
    return persons;
}

void COfferDlgBarBase::ClosePopupOutside(POINT screenPoint)
{
    if (m_imageClipFrame == nullptr)
        return;
    // Expects screen coordinates, as GetScreenRect gives them. A point inside the frame leaves it
    // open.
    if (m_imageClipFrame->GetScreenRect().Contains(wxPoint(screenPoint.x, screenPoint.y)))
        return;
    CMyFrame* frame = m_imageClipFrame;
    m_imageClipFrame = nullptr;
    frame->Close();
}

void COfferDlgBarBase::ClearResultGrids(BOOL regionsToo)
{
    // The call is recorded even when no frame exists and nothing can be cleared.
    m_resultGridClears.push_back(regionsToo);
    if (m_frame == nullptr)
        return;
    auto clear = [this](int kind) {
        if (ISearchResultGrid* grid = m_frame->GetResultGrid(kind))
            grid->ClearGrid();
    };
    // Kind 0 is cleared on request only, kind 1 each time. Both steps tolerate a grid the frame
    // doesn't have.
    if (regionsToo)
        clear(0);
    clear(1);
    auto checked = [this](int id) {
        const auto* radio = dynamic_cast<const wxRadioButton*>(FindWindow(id));
        return radio != nullptr && radio->GetValue();
    };
    // With the charter or one-way radio checked, the grid of kind 2 keeps its content. The radios
    // are asked directly, not m_state.nPort, so the visible choice counts; a missing radio counts
    // as unchecked.
    if (!checked(BarId::RadioCharter) && !checked(BarId::RadioOneWay))
        clear(2);
}

void COfferDlgBarBase::ClearUspPanel()
{
    // Counts the calls, including those that find no frame or hotels view.
    ++m_uspPanelClears;
    if (ISearchGridView* hotels = m_frame != nullptr ? m_frame->GetResultGridView(1, false) : nullptr)
        hotels->ClearUsp();
}

BOOL COfferDlgBarBase::NotifyExportDone(WPARAM wParam)
{
    // The pending mark is cleared before the main window is told. The message is posted, not sent,
    // so it is handled after this call has returned.
    m_pendingRequest = kNothingPending;
    if (m_mainWindow != nullptr)
        PostMessage(m_mainWindow, UM_REQUESTDATA, wParam, 0);
    return TRUE;
}

void COfferDlgBarBase::ReturnToMainFrame()
{
    // The one-hotel mode is switched off before the frame triggers the search, so that the search
    // doesn't start with it still set.
    m_context.SetOneHotelSearch(false);
    if (m_frame != nullptr)
        m_frame->TriggerSearchOnEnter();
}

int COfferDlgBarBase::GetTravelTypeDisplayFlags() const
{
    return CTravelTypeDisplayFlags::ForCode(m_state.nPort);
}

bool COfferDlgBarBase::UsesFlightGrids() const
{
    return m_state.nPort == TravelCode::Charter || m_state.nPort == TravelCode::OneWay;
}

void COfferDlgBarBase::SetPriceLabel(const CString& label)
{
    // An empty label means no change, so the last price label stays.
    if (label.IsEmpty())
        return;
    m_priceLabel = label;
    if (wxWindow* price = FindWindow(BarId::PriceLabel)) {
        price->SetLabel(ToWx(label));
        // The new text may need a different width, so the controls are fitted again.
        FitBarControls(this, m_table);
    }
}

void COfferDlgBarBase::GetSearchData(ODDLGDATA& data)
{
    // The whole record is copied first; the current port text then replaces the copy's strVRort.
    // In the reverse order the copy would overwrite it.
    data = m_record;
    data.strVRort = GetPortText();
}

void COfferDlgBarBase::ApplySearchData(const ODDLGDATA& data, int)
{
    // Only stores the record and counts the call; the controls are not written here. A bar that
    // shows its data overrides this.
    m_record = data;
    ++m_appliedSearches;
}

void COfferDlgBarBase::InitSearchData(ODDLGDATA& data)
{
    data.Clear();
    data.strVRort = GetPortText();
}

void COfferDlgBarBase::GetDlgData(ODDLGDATA& data)
{
    // A virtual call, so a bar that overrides GetSearchData changes this result as well unless it
    // overrides both.
    GetSearchData(data);
}

void COfferDlgBarBase::SetDlgData(const ODDLGDATA& data, int)
{
    m_record = data;
}

CString COfferDlgBarBase::GetParams(int, int, const CString&)
{
    // The base answers with the port alone and ignores kind, flag and operators.
    return CString(L"&port=") + GetPortText();
}

CString COfferDlgBarBase::GetSearchContextJson(const CString& params, int trigger)
{
    // The base sends nothing: it notes the trigger with the parameters and returns the parameters
    // unchanged.
    m_searchContexts.emplace_back(trigger, params);
    return params;
}

void COfferDlgBarBase::ResetSelection() { }

void COfferDlgBarBase::ApplyUserDefaults() { }

void COfferDlgBarBase::SetPort(int port)
{
    // Number and text of the port are set together. SetPortText changes the text only, so code
    // that needs both in step has to come through here.
    m_state.nPort = port;
    m_state.strPort = CodeText(port);
}

CString COfferDlgBarBase::GetPortText() const
{
    return m_state.strPort;
}

void COfferDlgBarBase::SetPortText(const CString& text)
{
    m_state.strPort = text;
}

// Prefers the dates of the current offer row, which UM_OFFERDATES stored, and falls back on the
// typed fields when no offer date is known. Days and persons end up at least 1 in either case.
COfferDlgBarBase::SCarRentalStart COfferDlgBarBase::GetCarRentalStart() const
{
    SCarRentalStart start;
    start.station = m_state.strSelectedOffer;
    if (m_state.nOfferDate != 0) {
        const std::time_t time = static_cast<std::time_t>(m_state.nOfferDate);
        std::tm local{};
        localtime_r(&time, &local);
        // Writes day, month and two-digit year in local time. tm_mon counts from 0 and tm_year
        // from 1900, so 5 March 2025 (month 2, year 125) becomes "050325".
        start.startDate.Format(L"%02d%02d%02d", local.tm_mday, local.tm_mon + 1, (local.tm_year + 1900) % 100);
        start.days = m_state.nOfferDuration;
    } else {
        const auto* date = dynamic_cast<const wxTextCtrl*>(FindWindow(BarId::DateHin));
        CString text = date != nullptr ? FromWx(date->GetValue()) : CString();
        text.Trim();
        // The field may hold a range, of which only the start is wanted: "010725-150725" is cut at
        // the dash to "010725".
        if (const int dash = text.Find(L'-'); dash >= 0)
            text = text.Left(dash);
        // Two dates typed without a dash are split in the middle: the twelve characters of
        // "010725150725" leave "010725". Up to six characters are taken as they stand.
        if (text.GetLength() > 6)
            text = text.Left(text.GetLength() / 2);
        start.startDate = text;
        const auto* duration = dynamic_cast<const wxTextCtrl*>(FindWindow(BarId::Duration));
        // wcstol reads leading digits and stops at the first other character, so "7-14" gives 7.
        // Text without a leading number gives 0, which the default below replaces.
        start.days = duration != nullptr
            ? static_cast<int>(std::wcstol(FromWx(duration->GetValue()).GetString(), nullptr, 10))
            : 0;
    }
    // Applies to both sources: an offer without a duration and an empty field alike lead to seven
    // days.
    if (start.days < 1)
        start.days = 7;
    // Each traveller ends with a semicolon, so counting them gives the number of persons:
    // "25;25;5;" makes 3. A text without any still counts as one person.
    const CString persons = GetPersonsParam(0);
    int count = 0;
    for (int i = 0; i < persons.GetLength(); ++i)
        count += persons[i] == L';' ? 1 : 0;
    start.persons = count > 0 ? count : 1;
    return start;
}

void COfferDlgBarBase::OpenCarRental(const CString& offerStation)
{
    IBarCarRental* carRental = m_context.CarRental();
    if (carRental == nullptr)
        return;
    SCarRentalStart start = GetCarRentalStart();
    // A station named by the caller takes precedence over the selected offer; an empty one leaves
    // the station from m_state.
    if (!offerStation.IsEmpty())
        start.station = offerStation;
    carRental->Open(*this, start);
}

void COfferDlgBarBase::SetDestinationText(const CString& record, int)
{
    m_destination = record;
}

// ---------------------------------------------------------------- messages

LRESULT COfferDlgBarBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The observer runs before the base handles the message and can't stop it. Messages a derived
    // bar keeps to itself don't arrive here.
    if (m_messageObserver)
        m_messageObserver(message, wParam, lParam);
    switch (message) {
    case UM_BARCLICK:
        m_commands.ClickControl(static_cast<int>(wParam));
        return 0;
    case UM_HOTELCHOSEN:
        // Only the airport of the chosen hotel is kept; a message without payload leaves the
        // previous airport in place.
        if (lParam != 0)
            m_strSelectedDestinationAirport = CMessagePayload::Get<SHotelChoice>(lParam).airport;
        return 0;
    case UM_OFFERDATES:
        return OnOfferDates(wParam, lParam);
    case UM_SCEXPORT:
        return OnServiceCenterExport(lParam);
    case UM_REQUESTDATA:
        return OnOwnRequestAnswer();
    case UM_CRSEXPORTREQUEST:
        return OnCrsExport(wParam, lParam);
    case UM_TITLECOMMAND: {
        // A copy: the command may close the page whose text it is.
        const CString text = lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString();
        // A missing text is passed on as null and not as an empty string, so the dispatcher can
        // tell the two apart. The pointer refers to the local copy and is valid only during this
        // call.
        return OnHtmlViewCommand(static_cast<int>(wParam), lParam != 0 ? text.GetString() : nullptr);
    }
    case UM_EXTERNALMSG: {
        const CString text = lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString();
        return m_followUps->OnExternalMessage(text);
    }
    case UM_COMPAREOFFER:
        return m_followUps->OnCompareOffer(static_cast<int>(wParam), static_cast<int>(lParam));
    case UM_REQUESTDONE:
        return OnRequestDone(wParam, lParam);
    case UM_OPENVACANCY:
        return GetVacancyUrl(wParam, lParam);
    case UM_OPENMULTIVACANCY:
        return OpenMultiVacancy(wParam, lParam);
    case UM_IRISPLUSPAGE:
        return OnIrisPlusPage(lParam);
    case UM_BOOKINGHANDOVER:
        return OnBookingHandOver(wParam, lParam);
    case UM_SHOWWEBPAGE:
        return OnShowWebPage(wParam, lParam);
    case UM_SHOWIMAGECLIP:
        return OnShowImageClip(wParam);
    case UM_SHOWPRICECALC:
        return OnShowPriceCalc(lParam);
    case UM_OPENKILLRULES:
        return OnOpenKillRules(lParam);
    case UM_OFFERSTATUS:
        return OnOfferStatus(lParam);
    case UM_SHOWSERVICECENTER:
        // The grids' "ServiceCenter" of every bar, the flight-only bar's included.
        if (ISearchBarFrame* frame = GetFrame(); frame == nullptr || !frame->ActivateWorkspaceOf(kServiceCenterTab))
            WriteApplicationLog(L"ServiceCenter: kein ServiceCenter-Tab", false, false);
        return 0;
    case UM_AVAILABILITYCHECKED:
        return OnAvailabilityChecked(wParam, lParam);
    case WM_COMMAND:
        // The grids' "Mietwagen auswählen" reaches the bar as the menu's car-rental command.
        // A grid names the offer's destination airport as the station (lParam, a const
        // CString* valid during the call).
        if (wParam == kCarRentalCommand)
            OpenCarRental(lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString());
        return 0;
    default:
        return 0;
    }
}

LRESULT COfferDlgBarBase::OnRequestDone(WPARAM wParam, LPARAM lParam)
{
    // The shared failure handling of the bar's requests: the wait is over, and a failed
    // connection is told.
    SetCursor(wxNullCursor);
    // wParam 0 reports failure, and only then is lParam read as the error code.
    if (wParam == 0) {
        m_context.ShowConnectionError(static_cast<DWORD>(lParam));
    }
    return 0;
}

LRESULT COfferDlgBarBase::OnHtmlViewCommand(int context, const wchar_t* text)
{
    return m_dispatcher->Dispatch(context, text);
}

IBarOfferDialogs* COfferDlgBarBase::GetOfferDialogs() const
{
    return m_context.OfferDialogs();
}

int COfferDlgBarBase::RunSCTransfer()
{
    return m_followUps->RunSCTransfer();
}

void COfferDlgBarBase::WriteExportLog()
{
    ++m_exportLogs;
    const SAgentSession& agent = m_context.Agent();
    SExportLogInput input;
    CUrlDirectory::Instance().GetPath(
        URLID_API_LITTLEJOBS, input.path, agent.m_strCountry, m_context.Program().m_strLanguage);
    // The record to log is the text of the last response. It is copied before the new request
    // starts, since g_strResponse is shared and the next answer can replace it.
    input.record = g_strResponse;
    input.exportPort = m_exports.ExportPort();
    input.travelTypeCode = GetPortText();
    input.agentParam = CString(agent.m_session.GetAgentParam(false).c_str());
    input.kid = agent.m_session.GetKid();
    input.regionKey = m_state.strSelectedRegion;
    input.hotelKey = m_state.strSelectedHotel;
    // The connection is global, so headers set for an earlier request are emptied before this one
    // uses it.
    g_sslConnection.SetExtraHeaders(std::wstring());
    // A failed connection is written to the log and ends the method. m_pendingRequest then keeps
    // its old value, and the user sees no message.
    if (!g_sslConnection.Connect()) {
        WriteApplicationLog(L"WriteExportLog: " + CString(g_sslConnection.GetLastErrorText().c_str()), false, false);
        return;
    }
    g_sslConnection.SetRequestPath(CExportLogRequest::Url(input).Std());
    g_strRequestBody.Empty();
    // Set before the request starts, so that OnOwnRequestAnswer recognises the answer as the
    // export log's and doesn't take it for a ServiceCenter reply.
    m_pendingRequest = kExportLogPending;
    RequestThreadData(GetSafeHwnd(), true, false);
}

void COfferDlgBarBase::SetExportType(int exportType, int travelType)
{
    m_exportType = exportType;
    m_exportTravelType = travelType;
}

// ---------------------------------------------------------------- pop-up pages and hand-overs

bool COfferDlgBarBase::IsDebugSwitchSet() const
{
    return (SwitchWord() & Switch0::DebugMode) != 0;
}

void COfferDlgBarBase::ShowBarMessage(UINT stringId)
{
    // An installed m_messageBox handler replaces the dialog entirely and receives the string id
    // instead of the loaded text.
    if (m_messageBox)
        m_messageBox(stringId);
    else
        wxMessageBox(ToWx(LoadAppText(stringId)), wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, this);
}

LRESULT COfferDlgBarBase::GetVacancyUrl(WPARAM wParam, LPARAM lParam)
{
    return m_offerPages.GetVacancyUrl(wParam, lParam);
}

LRESULT COfferDlgBarBase::OpenMultiVacancy(WPARAM wParam, LPARAM lParam)
{
    return m_offerPages.OpenMultiVacancy(wParam, lParam);
}

LRESULT COfferDlgBarBase::OnIrisPlusPage(LPARAM lParam)
{
    return m_offerPages.OnIrisPlusPage(lParam);
}

BOOL COfferDlgBarBase::OnBa(
    CString& url, const CString& tourOperator, const CString& second, const CSelectedOffer* offer)
{
    return m_offerPages.OnBa(url, tourOperator, second, offer);
}

LRESULT COfferDlgBarBase::OnBookingHandOver(WPARAM wParam, LPARAM lParam)
{
    return m_offerPages.OnBookingHandOver(wParam, lParam);
}

LRESULT COfferDlgBarBase::OnShowWebPage(WPARAM wParam, LPARAM lParam)
{
    return m_offerPages.OnShowWebPage(wParam, lParam);
}

LRESULT COfferDlgBarBase::OnShowImageClip(WPARAM wParam)
{
    return m_offerPages.OnShowImageClip(wParam);
}

LRESULT COfferDlgBarBase::OnShowPriceCalc(LPARAM lParam)
{
    return m_offerPages.OnShowPriceCalc(lParam);
}

LRESULT COfferDlgBarBase::OnOpenKillRules(LPARAM lParam)
{
    return m_offerPages.OnOpenKillRules(lParam);
}

ISearchResultGrid* COfferDlgBarBase::LiveOffersGrid(ISearchResultGrid* registered) const
{
    // The grid may have gone with its customer tab: only a grid the frame still hands out is used
    // (the offers grid, or one of the one-way flights grids).
    if (registered == nullptr || m_frame == nullptr)
        return nullptr;
    // Only addresses are compared, so the registered pointer is not dereferenced before the frame
    // has confirmed it. Kinds 0 and 1, the regions and hotels, don't count here.
    for (int kind = 2; kind <= 4; ++kind) {
        if (m_frame->GetResultGrid(kind) == registered)
            return registered;
    }
    return nullptr;
}

LRESULT COfferDlgBarBase::OnOfferStatus(LPARAM lParam)
{
    ISearchResultGrid* grid = LiveOffersGrid(m_offerPages.RequestingGrid());
    if (grid == nullptr || lParam == 0)
        return 0;
    const Json::Value& report = *reinterpret_cast<const Json::Value*>(lParam);
    // Only an object names an offer; any other report is ignored.
    if (!report.isObject())
        return 0;
    auto text = [&report](const char* name) {
        // On a const value, jsoncpp answers a missing member with a null value and adds nothing to
        // the report. Members that aren't strings, numbers included, also become an empty text.
        const Json::Value& member = report[name];
        return member.isString() ? CString(Utf8ToWide(member.asString()).c_str()) : CString();
    };
    const CString offerId = text("offerId");
    if (offerId.IsEmpty())
        return 0;
    // Status and units are joined by an underscore: "ok" and "3" give "ok_3". If the units are
    // missing the underscore stays, as in "ok_".
    grid->SetOfferStatus(offerId, text("status") + L"_" + text("unitpices"));
    return 0;
}

LRESULT COfferDlgBarBase::OnAvailabilityChecked(WPARAM wParam, LPARAM lParam)
{
    // A message without text is still passed on, with an empty string in its place.
    if (m_frame != nullptr)
        m_frame->NotifyAvailabilityChecked(
            static_cast<DWORD>(wParam), lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString());
    return 0;
}

LRESULT COfferDlgBarBase::OnOfferDates(WPARAM wParam, LPARAM lParam)
{
    // The current offer row's departure and duration: the car-rental dialog and the tab's
    // search record take them.
    m_state.nOfferDate = static_cast<long long>(lParam);
    // wParam carries the duration and lParam the date as seconds. A date of 0 sends
    // GetCarRentalStart back to the typed fields, and the duration stored here is then not used.
    m_state.nOfferDuration = static_cast<int>(wParam);
    return 0;
}

LRESULT COfferDlgBarBase::OnServiceCenterExport(LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    return m_followUps->SendToServiceCenter(*reinterpret_cast<const COfferRecord*>(lParam));
}

LRESULT COfferDlgBarBase::OnCrsExport(WPARAM wParam, LPARAM lParam)
{
    // A request with a text makes it the export offer text; one without (the booking hand-over's)
    // exports the text the bar holds.
    const auto* params = lParam != 0 ? reinterpret_cast<const CString*>(lParam) : nullptr;
    // A null pointer, unlike an empty text, leaves the held offer text in use. The sender gets 1
    // if the export reports success, otherwise 0.
    return m_exports.Export(static_cast<int>(wParam), params) ? 1 : 0;
}

LRESULT COfferDlgBarBase::OnOwnRequestAnswer()
{
    // The export log's answer tells nothing.
    if (m_pendingRequest == kServiceCenterExport)
        m_followUps->OnServiceCenterAnswer(g_strResponse);
    return 0;
}
