/*
 * Runs the flight search bar with its three choices. Charter and one-way each have a tab window;
 * scheduled flights have none, so m_pCurSubTab is null while they are chosen and methods that ask
 * the current tab must allow for that. A radio click goes through SwitchSubTab, which carries the
 * entries across in m_odFlight, and then sets the port, tells the frame and refits the height.
 * LayoutControls decides from the feature words which choices are offered and records them in
 * m_vecSubTabs, from which ApplySearchData later picks. Messages reach the base class first and
 * then the search and region handlers here.
 */
#include "search/ui/OfferDlgBarNurFlug.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "common/UserSection.h"
#include "search/SearchStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/SearchContext.h"
#include "grids/OfferHandOver.h"
#include "net/UrlDirectory.h"
#include "platform/MessagePayload.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/BarPageUrls.h"
#include "search/DestinationRecord.h"
#include "search/SearchBarIds.h"
#include "search/ui/DreamReader.h"
#include "search/ui/FlightBarTemplates.h"
#include "search/ui/ODBNurFlugSubTabCharter.h"
#include "search/ui/ODBNurFlugSubTabOneway.h"
#include "shell/ui/MyFrame.h"
#include "platform/wx/TextScale.h"

#include <algorithm>

namespace {

constexpr int kWideScreen = 1280;
// Below the shown tab (or the last radio) the bar keeps this margin.
constexpr int kBottomMargin = 5;
// The sub-tab radio sits this far below its travel-type radio; its label this far right of it.
constexpr int kRadioGap = 10;
// GTK draws a radio no smaller than 18 x 20 pixels.
constexpr int kRadioWidth = 18;
constexpr int kRadioHeight = 20;
constexpr int kLabelOffset = 18;

CString DirectoryUrl(const ISearchContext& context, int id)
{
    CString url;
    CUrlDirectory::Instance().GetUrl(id, url, context.Agent().m_strCountry, context.Program().m_strLanguage);
    return url;
}

// Field `index` of a ';'-separated text; "" past its end.
CString SemicolonField(const CString& text, int index)
{
    // RecordField splits at '|', so the text is converted first: "12;Kreta;GR" becomes
    // "12|Kreta|GR" and index 1 gives "Kreta". A '|' already in the text therefore separates
    // fields as well.
    CString record = text;
    record.Replace(L';', L'|');
    return RecordField(record, index);
}

}  // namespace

// The order of the rows matters: LayoutControls fills m_vecSubTabs in it, so the first offered row
// is the fallback choice, and OnRadio3 takes the first row whose radio is shown. A feature mask of
// 0 means that word cannot hide the row. The last column names the travel-type radio under which
// the row is placed.
const COfferDlgBarNurFlug::SSubTabRow COfferDlgBarNurFlug::g_flightSubTabs[3] = {
    {BarId::RadioFlightCharter, BarId::LabelFlightCharter, kCharterTab, 0x8000, 0, IDS_FLIGHTBAR_TAB_CHARTER,
        BarId::RadioPackage},
    {BarId::RadioFlightOneWay, BarId::LabelFlightOneWay, kOneWayTab, 0x20000, 0, IDS_FLIGHTBAR_TAB_ONEWAY,
        BarId::RadioCharter},
    {BarId::RadioFlightScheduled, BarId::LabelFlightScheduled, kScheduledFlights, 0, 0x80000,
        IDS_FLIGHTBAR_TAB_SCHEDULED, BarId::RadioHotelOnly},
};

// Gives one-way its own code, although the bar's port is set to Charter for both tabs. Kinds not
// listed count as charter.
int COfferDlgBarNurFlug::TravelCodeOf(int kind)
{
    switch (kind) {
    case kOneWayTab:
        return TravelCode::OneWay;
    case kScheduledFlights:
        return TravelCode::ScheduledFlight;
    default:
        return TravelCode::Charter;
    }
}

// ---------------------------------------------------------------- what the tabs ask of the bar

class COfferDlgBarNurFlug::CTabHost : public IFlightSubTabHost
{
public:
    explicit CTabHost(COfferDlgBarNurFlug& bar)
        : m_bar(bar)
    { }

    ISearchBarFrame* Frame() override { return m_bar.GetFrame(); }
    void ShowMessage(UINT stringId) override { m_bar.ShowStringMessage(stringId); }
    bool AskYesNo(UINT stringId) override
    {
        // A handler set in m_ask answers in place of the message box, so no modal window opens
        // then.
        if (m_bar.m_ask)
            return m_bar.m_ask(stringId);
        return wxMessageBox(ToWx(LoadAppText(stringId)), wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_QUESTION,
                   &m_bar) == wxYES;
    }
    std::time_t Now() override { return m_bar.Now(); }

private:
    COfferDlgBarNurFlug& m_bar;
};

// ---------------------------------------------------------------- construction

COfferDlgBarNurFlug::COfferDlgBarNurFlug(wxWindow* parent, ISearchContext& context)
    : COfferDlgBarBase(parent, context, kFlightBarTemplate)
    , m_tabHost(std::make_unique<CTabHost>(*this))
{
    SetBarKind(4);
    // The port is held as a number and as text, and both must name the same choice. Charter is the
    // start value, matching the tab that CreateSubTabs makes current.
    m_state.nPort = TravelCode::Charter;
    m_state.strPort = L"652";
    CreateFromTemplate(FlightBarTemplate(kFlightBarTemplate));
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
        case BarId::RadioFlightCharter:
            return OnCharterRadio();
        case BarId::RadioFlightOneWay:
            return OnOnewayRadio();
        case BarId::RadioFlightScheduled:
            return OnScheduledRadio();
        default:
            // Radios other than the three sub-tab ones are passed on, so that handlers further
            // along still see their clicks.
            event.Skip();
        }
    });
    // The tabs must exist before LayoutControls or PlaceSubTabs runs, since both use the two tab
    // pointers without a null check.
    CreateSubTabs();
    InitDialog();
    PlaceSubTabs();
    CheckTravelTypeRadio(BarId::RadioCharter);
    ApplyBarHeight();
}

COfferDlgBarNurFlug::~COfferDlgBarNurFlug() = default;

// Both tabs are created once and stay alive as children of the bar, which destroys them with
// itself. Switching merely hides and shows them, so a hidden tab keeps its entries.
void COfferDlgBarNurFlug::CreateSubTabs()
{
    const bool wide = wxSystemSettings::GetMetric(wxSYS_SCREEN_X) >= kWideScreen;
    m_tabCharter = new CODBNurFlugSubTabCharter(this, wide, m_context, *m_tabHost);
    m_tabOneway = new CODBNurFlugSubTabOneway(this, m_context, *m_tabHost);
    m_tabOneway->Hide();
    m_pCurSubTab = m_tabCharter;
}

void COfferDlgBarNurFlug::PlaceSubTabs()
{
    LoadBaseForm();
    const wxWindow* placeholder = FindWindow(FlightBarId::TabPlaceholder);
    // Without the placeholder there is no place for the tabs, and their InitControls() is not
    // called either.
    if (placeholder == nullptr)
        return;
    const wxRect rect = placeholder->GetRect();
    for (CODBNurFlugSubTabBase* tab :
        {static_cast<CODBNurFlugSubTabBase*>(m_tabCharter), static_cast<CODBNurFlugSubTabBase*>(m_tabOneway)})
        tab->SetSize(rect);
    if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(BarId::RadioFlightCharter)))
        radio->SetValue(true);
    m_tabCharter->InitControls();
    m_tabOneway->InitControls();
}

// While scheduled flights are chosen the bar itself serves as the form, so the result is not null
// in that state.
wxWindow* COfferDlgBarNurFlug::FormWindow()
{
    return m_pCurSubTab != nullptr ? static_cast<wxWindow*>(m_pCurSubTab) : this;
}

// ---------------------------------------------------------------- height

int COfferDlgBarNurFlug::CalcBarHeight() const
{
    const wxWindow* lowest = nullptr;
    // Scheduled flights have no tab, so their radio is the lowest control. The port is tested as
    // well as the pointer, which makes the result depend on m_state.nPort being up to date.
    if (m_state.nPort == TravelCode::ScheduledFlight || m_pCurSubTab == nullptr)
        lowest = FindWindow(BarId::RadioFlightScheduled);
    else
        lowest = m_pCurSubTab;
    if (lowest == nullptr)
        return GetSize().y;
    // GetBottom() is the last row inside the rectangle, hence the + 1. A tab at y 60 with height
    // 100 ends at row 159, and the bar becomes 159 + 1 + 5 = 165 high.
    return lowest->GetRect().GetBottom() + 1 + kBottomMargin;
}

void COfferDlgBarNurFlug::ApplyBarHeight()
{
    const int height = CalcBarHeight();
    // An unchanged height ends here, so repeated calls cost no new layout of the parent.
    if (GetMinSize().y == height)
        return;
    SetMinSize(wxSize(-1, height));
    SetSize(wxSize(GetSize().x, height));
    // The frame lays its bars out by their minimum heights.
    if (wxWindow* parent = GetParent())
        parent->Layout();
}

// ---------------------------------------------------------------- sub tabs

const COfferDlgBarNurFlug::SSubTabRow* COfferDlgBarNurFlug::RowOfKind(int kind) const
{
    for (const SSubTabRow& row : g_flightSubTabs) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

// Reads the old tab into m_odFlight, makes the new one current and writes the data into it. It
// does not set the numeric port: the radio handlers do that afterwards. Calling it for the current
// kind is allowed and writes the tab's own data back to it.
void COfferDlgBarNurFlug::SwitchSubTab(int kind)
{
    if (m_pCurSubTab != nullptr) {
        m_pCurSubTab->Hide();
        // Preset before the tab fills in the data; the check further down accepts "652" and "666"
        // as a sign that a tab supplied it.
        m_odFlight.strVRort = L"652";
        m_pCurSubTab->GetDlgData(m_odFlight);
    }
    int radioId = BarId::RadioFlightScheduled;
    if (kind == kCharterTab) {
        m_pCurSubTab = m_tabCharter;
        radioId = BarId::RadioFlightCharter;
    } else if (kind == kOneWayTab) {
        m_pCurSubTab = m_tabOneway;
        radioId = BarId::RadioFlightOneWay;
    } else {
        m_pCurSubTab = nullptr;
        // Emptying the mark stops the next switch from handing over data. Going from charter to
        // scheduled and then to one-way, the one-way tab keeps the entries it had.
        m_odFlight.strVRort.Empty();
        SetPortText(L"667");
        m_tabCharter->Hide();
        m_tabOneway->Hide();
    }
    m_nSubTab = kind;
    if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(radioId)))
        radio->SetValue(true);
    if (m_pCurSubTab != nullptr) {
        // Both tabs write "652" or "666"; the hand-over is read when it came from a tab.
        if (m_odFlight.strVRort == L"652" || m_odFlight.strVRort == L"666") {
            // The receiving tab gets "652" whichever tab the data came from, so "666" from the
            // one-way tab does not reach the charter tab.
            m_odFlight.strVRort = L"652";
            m_pCurSubTab->SetDlgData(m_odFlight);
        }
        m_pCurSubTab->Show();
    }
    ApplyBarHeight();
}

void COfferDlgBarNurFlug::RedrawSubTabLabels()
{
    for (const SSubTabRow& row : g_flightSubTabs) {
        if (wxWindow* label = FindWindow(row.labelId))
            label->Refresh();
    }
    InvalidateTravelTypeLabels();
}

void COfferDlgBarNurFlug::OnCharterRadio()
{
    if (m_nSubTab != kCharterTab)
        SwitchSubTab(kCharterTab);
    SetPort(TravelCode::Charter);
    m_state.nPort = TravelCode::Charter;
    if (m_frame != nullptr)
        m_frame->OnSearchPortChanged(1, 1, 1);
    SetPortText(L"652");
    // Needed again after SwitchSubTab. When coming from scheduled flights, m_state.nPort still
    // held the old port during the switch, so the height was measured to the radio and not to the
    // tab.
    ApplyBarHeight();
    RedrawSubTabLabels();
}

void COfferDlgBarNurFlug::OnOnewayRadio()
{
    if (m_nSubTab != kOneWayTab)
        SwitchSubTab(kOneWayTab);
    // One-way searches run under the charter port as well; what tells them apart is m_nSubTab and
    // the current tab.
    SetPort(TravelCode::Charter);
    m_state.nPort = TravelCode::Charter;
    if (m_frame != nullptr) {
        m_frame->OnSearchPortChanged(1, 1, 1);
        if (ISearchGridView* outbound = m_frame->GetResultGridView(3, false))
            outbound->SetHeaderState(1, CString());
        // The inbound list gets header state 1 for a round trip and 0 for a single flight, while
        // the outbound list always gets 1.
        if (ISearchGridView* inbound = m_frame->GetResultGridView(4, false))
            inbound->SetHeaderState(m_tabOneway->IsRoundTrip() ? 1 : 0, CString());
    }
    SetPortText(L"652");
    ApplyBarHeight();
    RedrawSubTabLabels();
}

void COfferDlgBarNurFlug::OnScheduledRadio()
{
    // Unlike the two tab handlers, this one does nothing when its choice is already active, so the
    // frame is not told again.
    if (m_nSubTab == kScheduledFlights)
        return;
    SwitchSubTab(kScheduledFlights);
    SetPort(TravelCode::ScheduledFlight);
    m_state.nPort = TravelCode::ScheduledFlight;
    if (m_frame != nullptr)
        m_frame->OnSearchPortChanged(0, 1, 0);
    SetPortText(L"667");
    ApplyBarHeight();
    RedrawSubTabLabels();
}

// Works in three passes: find out which choices are offered, place their radios and labels, then
// place the tabs. The list is rebuilt on every call, so changed feature words take effect here.
void COfferDlgBarNurFlug::LayoutControls()
{
    COfferDlgBarBase::LayoutControls();
    m_vecSubTabs.clear();
    const DWORD features0 = FeatureWord(0);
    const DWORD features1 = FeatureWord(1);
    for (const SSubTabRow& row : g_flightSubTabs) {
        wxWindow* radio = FindWindow(row.radioId);
        wxWindow* label = FindWindow(row.labelId);
        if (radio == nullptr || label == nullptr)
            continue;
        // One matching bit is enough to hide a row. Bits 0x8000 and 0x20000 together in word 0
        // hide charter and one-way, which leaves scheduled flights as the single choice.
        const bool hidden = (row.hiddenByFeatures0 != 0 && (features0 & row.hiddenByFeatures0) != 0) ||
            (row.hiddenByFeatures1 != 0 && (features1 & row.hiddenByFeatures1) != 0);
        radio->Show(!hidden);
        label->Show(!hidden);
        if (!hidden)
            m_vecSubTabs.push_back(row.kind);
    }
    // The radios first: a single tab takes the place of its radio.
    for (const SSubTabRow& row : g_flightSubTabs) {
        wxWindow* radio = FindWindow(row.radioId);
        wxWindow* label = FindWindow(row.labelId);
        const wxWindow* reference = FindWindow(row.referenceRadioId);
        if (radio == nullptr || label == nullptr || reference == nullptr)
            continue;
        const wxRect under = reference->GetRect();
        // A reference radio at y 10 with height 20 ends at row 29, so with unscaled sizes the new
        // radio starts at 29 + 1 + 10 = 40.
        const int top = under.GetBottom() + 1 + ScaleForText(kRadioGap);
        radio->SetSize(under.x, top, ScaleForText(kRadioWidth), ScaleForText(kRadioHeight));
        label->SetLabel(ToWx(LoadAppText(row.textId)));
        int width = 0;
        label->GetTextExtent(label->GetLabel(), &width, nullptr);
        // The radio may be wider than its template (the toolkit's least size): the label
        // follows the radio's real edge.
        const int labelLeft = std::max(under.x + kLabelOffset, radio->GetRect().GetRight() + 1 + 2);
        label->SetSize(labelLeft, top, width + 2, label->GetSize().y);
    }
    // The tabs take the placeholder's place unless a single tab moves up below.
    if (const wxWindow* placeholder = FindWindow(FlightBarId::TabPlaceholder)) {
        m_tabCharter->SetSize(placeholder->GetRect());
        m_tabOneway->SetSize(placeholder->GetRect());
    }
    // A single choice needs no radio. Its radio and label are hidden and both tabs move up to the
    // radio's row, keeping their x and size.
    if (m_vecSubTabs.size() == 1) {
        // Neither this row nor its two windows can be null: a kind enters m_vecSubTabs only after
        // its radio and label were found.
        const SSubTabRow* only = RowOfKind(m_vecSubTabs.front());
        SwitchSubTab(only->kind);
        FindWindow(only->radioId)->Hide();
        FindWindow(only->labelId)->Hide();
        const int top = FindWindow(only->radioId)->GetRect().y;
        for (wxWindow* tab : {static_cast<wxWindow*>(m_tabCharter), static_cast<wxWindow*>(m_tabOneway)}) {
            const wxRect rect = tab->GetRect();
            tab->SetSize(rect.x, top, rect.width, rect.height);
        }
        // The only choice decides the bar's travel type (scheduled flights 667, else 652).
        SetPort(only->kind == kScheduledFlights ? TravelCode::ScheduledFlight : TravelCode::Charter);
    }
    FitBarControls(this, Table());
    ApplyBarHeight();
}

// ---------------------------------------------------------------- the bar interface

int COfferDlgBarNurFlug::GetShowAll() const
{
    return m_pCurSubTab != nullptr ? m_pCurSubTab->GetShowAll() : COfferDlgBarBase::GetShowAll();
}

// Written to both tabs and the base, so the setting survives a switch and GetShowAll() agrees
// whichever of them it asks.
void COfferDlgBarNurFlug::SetShowAll(int value)
{
    m_tabCharter->SetShowAll(value);
    m_tabOneway->SetShowAll(value);
    COfferDlgBarBase::SetShowAll(value);
}

// Reports the first offered choice, not the one selected now. If charter is hidden and one-way is
// offered, the result is TravelCode::OneWay; with an empty list it is Charter.
int COfferDlgBarNurFlug::GetFlightPort() const
{
    return m_vecSubTabs.empty() ? TravelCode::Charter : TravelCodeOf(m_vecSubTabs.front());
}

int COfferDlgBarNurFlug::GetSubTabCount() const
{
    return static_cast<int>(m_vecSubTabs.size());
}

void COfferDlgBarNurFlug::SetPriceLabel(const CString& label)
{
    if (m_pCurSubTab != nullptr)
        m_pCurSubTab->SetPriceLabel(label);
}

int COfferDlgBarNurFlug::ShowTravelType(int, int)
{
    return 1;
}

CString COfferDlgBarNurFlug::GetParams(int kind, int, const CString&)
{
    CString params;
    // For scheduled flights the result stays an empty string.
    if (m_pCurSubTab != nullptr)
        m_pCurSubTab->GetParams(params, kind);
    return params;
}

// True only while the drop-down list is working for the charter tab's destination field and that
// field has the focus. Each test guards the next: the list may not exist, or may be serving
// another field.
bool COfferDlgBarNurFlug::IsNameSearchFocused() const
{
    if (m_pCurSubTab != m_tabCharter || !m_tabCharter->IsShown())
        return false;
    const CDreamReader* dropDown = CDreamReader::Instance();
    if (dropDown == nullptr || dropDown->GetMode() != BarId::NotifyDestAirports)
        return false;
    return FindFocus() != nullptr && FindFocus() == m_tabCharter->FindWindow(BarId::DestAirports);
}

bool COfferDlgBarNurFlug::UsesFlightGrids() const
{
    // Asks the radio and not m_pCurSubTab. On a click the radio is already set before SwitchSubTab
    // runs, so this can differ from IsOneWayTab() for a moment.
    const auto* radio = dynamic_cast<const wxRadioButton*>(FindWindow(BarId::RadioFlightOneWay));
    return radio != nullptr && radio->GetValue();
}

bool COfferDlgBarNurFlug::IsOneWayTab() const
{
    return m_pCurSubTab == m_tabOneway;
}

void COfferDlgBarNurFlug::ApplySearchData(const ODDLGDATA& data, int mode)
{
    // The base takes the data first; the port it may have left is then set anew from strVRort.
    // "667" stands for scheduled flights, "666" for the one-way tab under the charter port, and
    // other texts mean charter.
    COfferDlgBarBase::ApplySearchData(data, mode);
    SetPortText(L"652");
    SetPort(TravelCode::Charter);
    m_state.nPort = TravelCode::Charter;
    int wanted = kCharterTab;
    if (data.strVRort == L"667") {
        wanted = kScheduledFlights;
        SetPortText(L"667");
        SetPort(TravelCode::ScheduledFlight);
        m_state.nPort = TravelCode::ScheduledFlight;
    } else if (data.strVRort == L"666") {
        wanted = kOneWayTab;
    }
    if (!m_vecSubTabs.empty()) {
        const bool offered = std::find(m_vecSubTabs.begin(), m_vecSubTabs.end(), wanted) != m_vecSubTabs.end();
        // A choice that is not offered falls back to the first one that is: "666" with charter and
        // scheduled flights offered opens charter.
        const int kind = offered ? wanted : m_vecSubTabs.front();
        // A single choice was already made current by LayoutControls, so there is nothing to
        // switch.
        if (m_vecSubTabs.size() >= 2)
            SwitchSubTab(kind);
    }
    // Must follow the switch, because SwitchSubTab may write the old tab's entries into the new
    // one, and the data passed in has to win.
    if (m_pCurSubTab != nullptr)
        m_pCurSubTab->SetDlgData(data);
    DestroyBookingFrame();
}

void COfferDlgBarNurFlug::SetDlgData(const ODDLGDATA& data, int)
{
    ApplySearchData(data, 0);
}

void COfferDlgBarNurFlug::GetDlgData(ODDLGDATA& data)
{
    GetSearchData(data);
}

void COfferDlgBarNurFlug::GetSearchData(ODDLGDATA& data)
{
    // Scheduled flights set just the mark and leave the other fields of the data as the caller
    // passed them. Otherwise the tab fills the data in.
    if (m_nSubTab == kScheduledFlights || m_pCurSubTab == nullptr)
        data.strVRort = L"667";
    else
        m_pCurSubTab->GetDlgData(data);
    DestroyBookingFrame();
}

void COfferDlgBarNurFlug::DestroyBookingFrame()
{
    CloseBookingRequestFrame();
}

CString COfferDlgBarNurFlug::GetPersonsParam(const CString& prefix, int flag) const
{
    // Without a tab even the prefix is left out, so the caller gets no parameter name without a
    // value.
    if (m_pCurSubTab == nullptr)
        return CString();
    CString persons;
    if (flag != 0)
        m_pCurSubTab->GetPersonsParam(persons, true);
    else
        m_pCurSubTab->BuildPersonsParam(persons);
    return prefix + persons;
}

void COfferDlgBarNurFlug::SearchReturnFlights()
{
    if (m_pCurSubTab == m_tabOneway)
        m_tabOneway->SearchReturnLeg();
}

void COfferDlgBarNurFlug::SetChosenFlight(int kind, const COneWayFlight& flight, bool showInfo)
{
    if (m_pCurSubTab == m_tabOneway)
        m_tabOneway->SetFlight(kind, flight, showInfo);
}

// Does nothing while scheduled flights are chosen. The one-hotel flag is set before the search
// message is posted, because the search runs later, when OnMessage receives UM_STARTSEARCH. Any
// start value other than 1 fills in the text and clears the flag without searching.
void COfferDlgBarNurFlug::SetDestinationText(const CString& record, int start)
{
    if (m_pCurSubTab == nullptr)
        return;
    COfferDlgBarBase::SetDestinationText(record, start);
    m_pCurSubTab->ApplySearchRequest(record);
    if (start == 1) {
        m_context.SetOneHotelSearch(true);
        PostMessage(GetSafeHwnd(), UM_STARTSEARCH, 0, 0);
    } else {
        m_context.SetOneHotelSearch(false);
    }
}

void COfferDlgBarNurFlug::ShowCalendarOfTab(int kind, int weekdayId)
{
    if (m_pCurSubTab == nullptr)
        return;
    // The tab's screen rectangle is the starting anchor for the calendar and stands unless
    // GetDateInputs() replaces it with a narrower one.
    wxRect anchor = m_pCurSubTab->GetScreenRect();
    CString departure;
    CString ret;
    m_pCurSubTab->GetDateInputs(weekdayId, anchor, departure, ret);
    ShowHolidayCalendar(kind, departure, ret, anchor);
}

void COfferDlgBarNurFlug::ShowDepartureCalendar()
{
    ShowCalendarOfTab(1, BarId::WeekdayHin);
}

void COfferDlgBarNurFlug::ShowReturnCalendar()
{
    ShowCalendarOfTab(2, BarId::WeekdayRue);
}

void COfferDlgBarNurFlug::OnRadio3()
{
    COfferDlgBarBase::OnRadio3();
    WriteApplicationLog(L"COfferDlgBarBase::OnRadio3");
    ClosePopups(0);
    ClearUspPanel();
    // Takes the first row whose radio is shown. With a single choice LayoutControls has hidden
    // that radio, so none is found and the current m_nSubTab is kept.
    const SSubTabRow* chosen = nullptr;
    for (const SSubTabRow& row : g_flightSubTabs) {
        const wxWindow* radio = FindWindow(row.radioId);
        if (radio != nullptr && radio->IsShown()) {
            chosen = &row;
            break;
        }
    }
    const int kind = chosen != nullptr ? chosen->kind : m_nSubTab;
    if (chosen != nullptr) {
        // SetValue() sends no radio event, so the matching handler has to be called directly
        // below.
        if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(chosen->radioId)))
            radio->SetValue(true);
    }
    if (kind == kCharterTab)
        OnCharterRadio();
    else if (kind == kOneWayTab)
        OnOnewayRadio();
    else
        OnScheduledRadio();
    CheckTravelTypeRadio(BarId::RadioCharter);
}

void COfferDlgBarNurFlug::ResetForm()
{
    ClosePopups(0);
    ClearUspPanel();
    // Clears the current tab alone; the entries of the hidden tab remain.
    if (m_pCurSubTab != nullptr)
        m_pCurSubTab->ClearForm();
}

void COfferDlgBarNurFlug::ClosePopups(int flags)
{
    COfferDlgBarBase::ClosePopups(flags);
    if (CDreamReader* dropDown = CDreamReader::Instance())
        dropDown->HideDropDown();
}

void COfferDlgBarNurFlug::UpdateTravelTypeLabels(int kind)
{
    COfferDlgBarBase::UpdateTravelTypeLabels(kind);
    // Both tabs reload their texts and are then cleared, including the hidden one, so entries do
    // not survive this call.
    m_tabCharter->LoadTexts();
    m_tabOneway->LoadTexts();
    m_tabCharter->ClearForm();
    m_tabOneway->ClearForm();
}

// ---------------------------------------------------------------- pages

LRESULT COfferDlgBarNurFlug::GetVacancyUrl(WPARAM, LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    m_context.SetMultiVacancyPage(false);
    CBarPageUrls::SVacancyPrefix prefix;
    prefix.klxmlUrl = DirectoryUrl(m_context, URLID_VAKANZ_OVER_KLXML);
    ReadIniValue(IniFolderData, L"vr.ini", L"xml_modus=", prefix.xmlModus, false);
    // The flight bar's vacancy service runs in the flight mode unless vr.ini says otherwise.
    if (prefix.xmlModus.IsEmpty())
        prefix.xmlModus = L"SAIR";
    ReadXmlTarget(prefix.xmlTarget);
    prefix.portText = GetPortText();
    CString url = CBarPageUrls::VacancyPrefix(prefix);
    const CString section = UserSection(m_context.Agent().m_strUserName);
    // Price details are on by default, both when the profile is not open and when the entry is
    // absent. A stored value other than 1 turns them off. The added text ends in '&' so that
    // further parameters can follow.
    const bool priceDetails = CProfile::IsOpen()
        ? CProfile::Instance().GetInt(section.GetString(), L"SAIR_Vacancy_PriceDisplay", 1) == 1
        : true;
    url += priceDetails ? L"showPriceDetails=1&" : L"showPriceDetails=0&";
    SOfferHandOver& handOver = CMessagePayload::Get<SOfferHandOver>(lParam);
    OnBa(url, handOver.tourOperator, handOver.hotelCode, &handOver.offer);
    return 0;
}

// ---------------------------------------------------------------- messages

LRESULT COfferDlgBarNurFlug::OnFlightSearch(WPARAM wParam, LPARAM)
{
    // The region is the one last stored by OnRegionChosen. While scheduled flights are chosen, no
    // search is started and the answer is still 0.
    if (m_pCurSubTab != nullptr)
        m_pCurSubTab->DoRequestSearchEngine(static_cast<int>(wParam), m_state.strSelectedRegion);
    return 0;
}

// Loads the offers of a region picked in the region list. It returns -1 when the charter tab is
// not current or there is no frame, and 0 in the other cases, even when no offers are requested.
LRESULT COfferDlgBarNurFlug::OnRegionChosen(LPARAM lParam)
{
    if (m_pCurSubTab != m_tabCharter || m_frame == nullptr)
        return -1;
    KillTimer(GetSafeHwnd(), 1);
    // lParam points to a CString that belongs to the sender, so the text is copied at once. A null
    // pointer counts as an empty text and gives three empty fields.
    const CString text = lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString();
    m_state.strSelectedRegion = SemicolonField(text, 0);
    const CString regionName = SemicolonField(text, 1);
    const CString countryRef = SemicolonField(text, 2);
    m_state.nOfferDate = 0;
    ISearchResultGrid* offers = m_frame->GetResultGrid(1);
    if (offers == nullptr)
        return 0;
    // Cleared before the parameters are built, so the previous region's offers are gone even if
    // the new request is refused.
    offers->ClearGrid();
    if (ISearchGridView* view = m_frame->GetResultGridView(1, false))
        view->SetHeaderState(0, CString());
    CString params;
    m_tabCharter->GetParams(params, 1);
    // GetParams() reports failure through the text itself, so both marks must be checked before
    // params is used as a query.
    if (params == L"-1") {
        ShowStringMessage(IDS_NO_OFFERS);
    } else if (params == L"-2") {
        // A date the builder refused (its message is shown): a refusal is never sent as the
        // offers question, as the tab's own search does not send it either.
    } else {
        offers->SetData(m_state.strSelectedRegion, params);
        // The header state depends on the third field: "12;Kreta;GR" gives 3 and "12;Kreta" gives
        // 1. Both views get the same state, but the region name goes to the offers view alone.
        const int state = countryRef.IsEmpty() ? 1 : 3;
        if (ISearchGridView* view = m_frame->GetResultGridView(0, false))
            view->SetHeaderState(state, CString());
        if (ISearchGridView* view = m_frame->GetResultGridView(1, false))
            view->SetHeaderState(state, regionName);
        // The focus goes to the region list, not to the offers just requested.
        if (ISearchResultGrid* regions = m_frame->GetResultGrid(0))
            regions->FocusGrid();
    }
    DestroyBookingFrame();
    return 0;
}

LRESULT COfferDlgBarNurFlug::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base records every message and answers the shared ones (pages, vacancy, calendar).
    const LRESULT shared = COfferDlgBarBase::OnMessage(message, wParam, lParam);
    // For the two messages handled here the base's answer is dropped and the handler's result
    // returned, although the base has already seen them. Other messages return what the base
    // answered.
    switch (message) {
    case UM_STARTSEARCH:
        return OnFlightSearch(wParam, lParam);
    case UM_REGIONCHOSEN:
        return OnRegionChosen(lParam);
    default:
        return shared;
    }
}
