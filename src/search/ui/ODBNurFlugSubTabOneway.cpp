/*
 * Searches a flight as separate legs, each with its own grid, and keeps the legs the agent picked.
 * The two radio buttons decide whether the return fields and the return grid are in use, and
 * OnRoundTrip and OnOneWay bring the controls into line with them. A search goes from ReadValues
 * through the builder to RefusalMessage, which separates refusal codes from real parameters, and
 * then into the grid whose number equals the search kind. Picked flights arrive through SetFlight,
 * which stores them in m_legs and can show them on an info page.
 */
#include "search/ui/ODBNurFlugSubTabOneway.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "net/SessionIdParameter.h"
#include "search/SearchStringIds.h"
#include "application/SearchContext.h"
#include "net/UrlDirectory.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/SearchResultGrid.h"
#include "search/ui/FlightBarTemplates.h"

namespace {

// These numbers serve as grid index, as search kind and as the leg passed to m_legs, so they must
// stay the same in all three uses.
constexpr int kOutboundGrid = 3;
constexpr int kReturnGrid = 4;
// Switch word 0: a default search is stored (0x20) and applies when the form is cleared (0x8).
constexpr DWORD kDefaultSearchStored = 0x20;
constexpr DWORD kDefaultSearchOnClear = 0x8;
constexpr int kAirportCodeLength = 3;

}  // namespace

CODBNurFlugSubTabOneway::CODBNurFlugSubTabOneway(wxWindow* parent, ISearchContext& context, IFlightSubTabHost& host)
    : CODBNurFlugSubTabBase(parent, kOneWayTabTemplate, context, host)
{
    // The controls must exist before InitDialog fills them and before a radio button can be
    // checked.
    CreateBarControls(this, FlightBarTemplate(kOneWayTabTemplate), GetSafeHwnd());
    InitDialog();
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& event) {
        if (event.GetId() == FlightBarId::RadioTwoLegs)
            OnRoundTrip();
        else if (event.GetId() == FlightBarId::RadioOneLeg)
            OnOneWay();
    });
    // A wxRadioButton sends no event when it is set from code, so OnRoundTrip is called by hand to
    // match the controls to the checked button.
    SetChecked(FlightBarId::RadioTwoLegs, true);
    OnRoundTrip();
}

int CODBNurFlugSubTabOneway::FieldAfterReturnDate() const
{
    return BarId::TourOperators;
}

void CODBNurFlugSubTabOneway::LoadTexts()
{
    const struct
    {
        int id;
        UINT textId;
    } kTexts[] = {
        {BarId::LabelDateHin, IDS_ONEWAY_LABEL_OUTBOUND_DATE},
        {BarId::LabelDateRue, IDS_ONEWAY_LABEL_RETURN_DATE},
        {FlightBarId::RadioTwoLegs, IDS_ONEWAY_TWO_LEGS},
        {FlightBarId::RadioOneLeg, IDS_ONEWAY_ONE_LEG},
        {FlightBarId::LabelType, IDS_ONEWAY_LABEL_TYPE},
        {FlightBarId::LabelOutboundFrom, IDS_ONEWAY_LABEL_OUTBOUND_FROM},
        {FlightBarId::LabelReturnFrom, IDS_ONEWAY_LABEL_RETURN_FROM},
        {FlightBarId::LabelOutboundTo, IDS_ONEWAY_LABEL_OUTBOUND_TO},
        {FlightBarId::LabelReturnTo, IDS_ONEWAY_LABEL_RETURN_TO},
        {BarId::LabelAdults, IDS_FLIGHTBAR_ADULTS},
        {BarId::LabelChildAges, IDS_FLIGHTBAR_CHILD_AGES},
        {BarId::LabelOperators, IDS_FLIGHTBAR_OPERATORS},
    };
    for (const auto& text : kTexts)
        SetText(text.id, LoadAppText(text.textId));
    FitControls();
}

bool CODBNurFlugSubTabOneway::IsRoundTrip() const
{
    return IsChecked(FlightBarId::RadioTwoLegs);
}

void CODBNurFlugSubTabOneway::OnRoundTrip()
{
    // The return fields still hold their earlier texts, since OnOneWay disables them without
    // emptying them.
    for (int id : {BarId::WeekdayRue, BarId::DateRue, FlightBarId::ReturnFrom, FlightBarId::ReturnTo})
        EnableControl(id, true);
    if (ISearchBarFrame* frame = m_host.Frame()) {
        if (ISearchGridView* view = frame->GetResultGridView(kReturnGrid, false))
            view->SetHeaderState(1, CString());
    }
}

void CODBNurFlugSubTabOneway::OnOneWay()
{
    // Disabled fields keep their texts and ReadValues still reads them; the return grid, by
    // contrast, is emptied below.
    for (int id : {BarId::WeekdayRue, BarId::DateRue, FlightBarId::ReturnFrom, FlightBarId::ReturnTo})
        EnableControl(id, false);
    if (ISearchBarFrame* frame = m_host.Frame()) {
        if (ISearchGridView* view = frame->GetResultGridView(kReturnGrid, false))
            view->SetHeaderState(0, CString());
        if (ISearchResultGrid* grid = frame->GetResultGrid(kReturnGrid))
            grid->ClearGrid();
    }
    // The return leg is forgotten; the page shows the outbound leg alone.
    SetFlight(kReturnGrid, COneWayFlight(), true);
}

void CODBNurFlugSubTabOneway::OnFieldChanged(int id)
{
    if (id == FlightBarId::OutboundFrom || id == FlightBarId::OutboundTo || id == FlightBarId::ReturnFrom ||
        id == FlightBarId::ReturnTo)
        MirrorAndAdvance(id);
}

void CODBNurFlugSubTabOneway::MirrorAndAdvance(int id)
{
    // Typing one leg fills the other leg in reverse; after a whole code the next field follows.
    const CString text = Text(id);
    // Writing a mirrored value can raise a change of the return field, which comes back to this
    // method. The focus check in the return cases ends that second pass, so only a field the agent
    // types in moves the focus on.
    const bool focused = FindFocus() == FindWindow(id);
    int next = 0;
    switch (id) {
    case FlightBarId::OutboundFrom:
        // Typing FRA here puts FRA into ReturnTo and moves on to OutboundTo; PMI typed there fills
        // ReturnFrom.
        SetText(FlightBarId::ReturnTo, text);
        next = FlightBarId::OutboundTo;
        break;
    case FlightBarId::OutboundTo:
        SetText(FlightBarId::ReturnFrom, text);
        // With one leg the return fields are disabled and cannot take the focus, so the operators
        // follow.
        next = IsChecked(FlightBarId::RadioOneLeg) ? BarId::TourOperators : FlightBarId::ReturnFrom;
        break;
    case FlightBarId::ReturnFrom:
        if (!focused)
            return;
        // Return fields are not mirrored back, which lets the agent enter a return route that
        // differs from the outbound one.
        next = FlightBarId::ReturnTo;
        break;
    case FlightBarId::ReturnTo:
        if (!focused)
            return;
        next = BarId::TourOperators;
        break;
    default:
        return;
    }
    // Only a length of exactly three moves on; "FR" waits for its last letter.
    if (text.GetLength() == kAirportCodeLength)
        FocusAndSelect(next);
}

SFlightTabValues CODBNurFlugSubTabOneway::ReadValues() const
{
    SFlightTabValues values = ReadCommonValues();
    values.outboundFrom = Text(FlightBarId::OutboundFrom);
    values.outboundTo = Text(FlightBarId::OutboundTo);
    values.returnFrom = Text(FlightBarId::ReturnFrom);
    values.returnTo = Text(FlightBarId::ReturnTo);
    return values;
}

void CODBNurFlugSubTabOneway::GetParams(CString& out, int kind)
{
    SSearchEnvironment environment = Environment();
    // The result replaces the content of out, whereas the charter tab appends to it.
    out = Builder(environment).GetOneWayParams(ReadValues(), kind, m_persons, m_showAll);
}

// Three outcomes: no value means the string holds real parameters, 0 means stop without a message,
// and another number is the text to show. Callers must therefore test for a value before looking
// at the number.
std::optional<UINT> CODBNurFlugSubTabOneway::RefusalMessage(const CString& params)
{
    if (params == L"0" || params == L"-5")
        return 0;  // told already, or the agent said No
    if (params == L"-1")
        return IDS_ONEWAY_OUTBOUND_INCOMPLETE;
    if (params == L"-2")
        return IDS_ONEWAY_RETURN_INCOMPLETE;
    if (params == L"-3")
        return IDS_DATE_INPUT_FORMAT;  // a date text too short to be completed
    if (params == L"-4")
        return IDS_NO_OFFERS;
    return std::nullopt;
}

// The parent key is unused because a leg's grid is loaded without one. A refusal returns before
// the frame is asked for, so its code never reaches a grid.
void CODBNurFlugSubTabOneway::DoRequestSearchEngine(int kind, const CString&)
{
    CString params;
    GetParams(params, kind);
    if (const std::optional<UINT> refusal = RefusalMessage(params)) {
        if (*refusal != 0)
            m_host.ShowMessage(*refusal);
        return;
    }
    ISearchBarFrame* frame = m_host.Frame();
    if (frame == nullptr)
        return;
    if (ISearchResultGrid* grid = frame->GetResultGrid(kind))
        grid->SetData(CString(), params);
    else
        m_host.ShowMessage(IDS_FLIGHTBAR_LIST_MISSING);
}

void CODBNurFlugSubTabOneway::SearchReturnLeg()
{
    // A one-leg trip has no second search, so no grid is loaded.
    if (IsRoundTrip()) {
        DoRequestSearchEngine(kReturnGrid, CString());
        return;
    }
    m_context.ForgetWebStart();
}

void CODBNurFlugSubTabOneway::SetFlight(int kind, const COneWayFlight& flight, bool showInfo)
{
    // TakeLeg comes first in the condition so that it runs even when showInfo is false; the page
    // is shown only if it returns false and showInfo is set.
    if (!m_legs.TakeLeg(kind, flight) || !showInfo)
        return;
    ISearchBarFrame* frame = m_host.Frame();
    if (frame == nullptr)
        return;
    const CString url = InfoPageUrl();
    // The page opens in the outbound grid's view for either leg, so a change of the return leg
    // shows up there too.
    if (ISearchGridView* view = frame->GetResultGridView(kOutboundGrid, false))
        view->ShowNewsTab(url);
}

CString CODBNurFlugSubTabOneway::InfoPageUrl() const
{
    CString url;
    CUrlDirectory::Instance().GetUrl(
        URLID_PAGES_INFO, url, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
    CString query;
    // The query brings its own question mark, so the directory's address must not already contain
    // a query.
    query.Format(L"?view=ow_info&VERSION=%s", m_context.Program().m_strVersion.GetString());
    // The session id has to be added before the fragment: whatever follows "#" stays in the
    // browser and is not sent to the server, which is where the flight texts go.
    return WithSessionId(url + query, m_context.Agent().SessionId()) + L"#" + m_legs.InfoText();
}

void CODBNurFlugSubTabOneway::ClearForm()
{
    for (int id : {FlightBarId::OutboundFrom, FlightBarId::ReturnFrom, FlightBarId::OutboundTo, FlightBarId::ReturnTo})
        SetText(id, CString());
    ClearCommonFields();
    // Both switches must be set; either one alone leaves the form empty.
    const DWORD both = kDefaultSearchStored | kDefaultSearchOnClear;
    if ((m_context.Switches().m_dwSwitches & both) != both)
        return;
    const SUserDefaults& defaults = m_context.UserDefaults();
    SetText(BarId::TourOperators, defaults.tourOperator);
    // The defaults describe a round trip: departure FRA and destination PMI give FRA to PMI
    // outbound and PMI to FRA back. The chosen radio button is not changed by clearing.
    SetText(FlightBarId::OutboundFrom, defaults.departureAirport);
    SetText(FlightBarId::ReturnTo, defaults.departureAirport);
    SetText(FlightBarId::OutboundTo, defaults.destinationAirport);
    SetText(FlightBarId::ReturnFrom, defaults.destinationAirport);
}

void CODBNurFlugSubTabOneway::SetDlgData(const ODDLGDATA& data)
{
    // An empty strVRort marks a record without form data, and the tab stays as it is.
    if (data.strVRort.IsEmpty())
        return;
    SetCommonData(data);
    // The outbound fields go first because a change there overwrites the return fields through
    // MirrorAndAdvance. Written last, the record's own return airports win, as in FRA to PMI and
    // back from PMI to MUC.
    SetText(FlightBarId::OutboundFrom, data.strDLC);
    SetText(FlightBarId::OutboundTo, data.strDLC2.Str());
    SetText(FlightBarId::ReturnFrom, data.strDLC3.Str());
    SetText(FlightBarId::ReturnTo, data.strDLC4.Str());
    const bool twoLegs = data.nOWTyp == 1;
    SetChecked(twoLegs ? FlightBarId::RadioTwoLegs : FlightBarId::RadioOneLeg, true);
    // Checking the button from code raises no event, so the handler is called directly. For type 2
    // it also empties the return grid and forgets the return leg.
    if (data.nOWTyp == 2)
        OnOneWay();
    else
        OnRoundTrip();
}

void CODBNurFlugSubTabOneway::GetDlgData(ODDLGDATA& data)
{
    // As in SetDlgData, an empty strVRort means there is nothing to do, so the caller must pass a
    // record that already has one.
    if (data.strVRort.IsEmpty())
        return;
    GetCommonData(data);
    data.strDLC = Text(FlightBarId::OutboundFrom);
    data.strDLC2 = Text(FlightBarId::OutboundTo);
    data.strDLC3 = Text(FlightBarId::ReturnFrom);
    data.strDLC4 = Text(FlightBarId::ReturnTo);
    // The values 1 for two legs and 2 for one leg are those SetDlgData tests when the record is
    // loaded again.
    data.nOWTyp = IsRoundTrip() ? 1 : 2;
    data.strVRort = L"666";
}
