/*
 * Runs the row of travel-type radios on a search bar: places and colours the radios' labels,
 * changes the bar's other captions to suit the chosen type, and carries out a click on a type. A
 * click either goes to the other bar, through the frame or the m_onPortChanged callback, or
 * changes this bar's State(). There nPort takes the new code before the frame is told, while
 * strPort keeps the old code as text until the layout work is done, because the handlers compare
 * against it. The main-bar radios share RunMainBarRadio; city trips, charter and one-way have
 * handlers of their own, and the last-minute and package commands go through
 * ApplyTravelTypeCommand.
 */
#include "search/ui/BarTravelTypes.h"

#include <wx/radiobut.h>
#include <wx/settings.h>

#include "application/SearchContext.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "application/ApplicationStringIds.h"
#include "search/SearchStringIds.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/TravelTypeRow.h"
#include "search/ui/OfferDlgBarBase.h"

namespace {

// A label missing from this list keeps its colour whatever its radio shows.
constexpr int kTravelTypeLabelsColoured[] = {BarId::LabelPackage, BarId::LabelCharter, BarId::LabelHotelOnly,
    BarId::LabelHolidayHomes, BarId::LabelCruise, BarId::LabelCityTrips, BarId::LabelFlightCharter,
    BarId::LabelFlightOneWay, BarId::LabelFlightScheduled};

// The font is a copy, so the window changes only when the caller sets the result on it.
wxFont BoldLabelFont(const wxWindow* window)
{
    wxFont font = window->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

// Null for a radio without an entry in the row; LayoutRow then goes by what is visible now.
const STravelTypeRowEntry* RowEntryOf(int radioId)
{
    for (const STravelTypeRowEntry& entry : CTravelTypeRow::Entries()) {
        if (entry.radioId == radioId)
            return &entry;
    }
    return nullptr;
}

}  // namespace

// One travel-type radio that runs on the main bar: its code, the kind ShowTravelType shows,
// the relayout flags of a code change and the profile value "RA".
struct CBarTravelTypes::SRadioHandling
{
    int radioId;
    const wchar_t* logText;
    int code;
    // 0 package and family, 2 hotel only, 3 holiday homes, 4 cruise; OnRadio3 passes 1 for flights
    // itself.
    int kind;
    // Handed to the frame's OnSearchPortChanged in this order; without a frame the callback gets
    // the code alone.
    int relayout[3];
    // Not unique to a type: package and family both store 4. City trips and one-way write no value
    // here.
    int ra;
    bool switchesBar;        // another bar hands the click to the main bar
    // Null compares with the new code's own text, so a second click on the same type causes no
    // relayout. With L"654", a bar standing at 654 counts as unchanged even if the new code
    // differs.
    const wchar_t* oldCode;  // the code change counts when the old code text differs from it
};

CBarTravelTypes::CBarTravelTypes(COfferDlgBarBase& bar)
    : m_bar(bar)
{ }

void CBarTravelTypes::LoadRow()
{
    for (const STravelTypeRowEntry& entry : CTravelTypeRow::Entries()) {
        if (wxWindow* label = m_bar.FindWindow(entry.labelId))
            label->SetFont(BoldLabelFont(label));
    }
    for (int id : {BarId::LabelFlightCharter, BarId::LabelFlightOneWay, BarId::LabelFlightScheduled}) {
        if (wxWindow* label = m_bar.FindWindow(id))
            label->SetFont(BoldLabelFont(label));
    }
    UpdateTravelTypeLabelColours();
    LayoutRow();
}

// Places radios and labels from left to right, starting at the package radio's x and using the
// package label's top and height for the whole row. If either of these two is missing, nothing
// moves. It must run again after a caption or a type's visibility changes, since each place
// depends on the widths before it.
void CBarTravelTypes::LayoutRow()
{
    const wxWindow* reference = m_bar.FindWindow(BarId::LabelPackage);
    const wxWindow* first = m_bar.FindWindow(BarId::RadioPackage);
    if (reference == nullptr || first == nullptr)
        return;
    const int top = reference->GetRect().y;
    const int height = reference->GetRect().height;
    int x = first->GetRect().x;
    // The radios in the order of the template, each followed by its label; a row the session
    // hides takes radio and label away, and the next row closes the gap.
    for (const SBarControlDef& def : m_bar.Table()) {
        if (def.kind != EBarControl::Radio || def.id < BarId::RadioPackage || def.id > BarId::RadioFamily)
            continue;
        wxWindow* radio = m_bar.FindWindow(def.id);
        wxWindow* label = m_bar.FindWindow(CTravelTypeRow::LabelOfRadio(def.id));
        if (radio == nullptr || label == nullptr)
            continue;
        const STravelTypeRowEntry* entry = RowEntryOf(def.id);
        // A radio without an entry keeps its state: if either it or its label is visible, both are
        // shown.
        const bool shown = entry != nullptr
            ? CTravelTypeRow::IsShown(*entry, m_bar.FeatureWord(0), m_bar.FeatureWord(1))
            : radio->IsShown() || label->IsShown();
        radio->Show(shown);
        label->Show(shown);
        if (!shown)
            continue;
        radio->SetSize(x, top, radio->GetSize().x, height);
        int textWidth = 0;
        const wxFont font = entry != nullptr ? BoldLabelFont(label) : label->GetFont();
        label->SetFont(font);
        label->GetTextExtent(label->GetLabel(), &textWidth, nullptr, nullptr, nullptr, &font);
        // The radio's edge is read back after SetSize because the control may have grown beyond
        // the width asked for. For example, a radio at x 8 and 16 wide ends at pixel 23, so its
        // label starts at 27; a text of 100 makes the label 105 wide, ending at 131, and the next
        // radio starts at 147.
        label->SetSize(radio->GetRect().GetRight() + 1 + 3, top, textWidth + 5, height);
        x = label->GetRect().GetRight() + 1 + 15;
    }
    // Repaints the strip from the bar's top to 5 pixels below the package radio, so that nothing
    // stays behind where controls moved away.
    if (m_bar.GetBarKind() == 1)
        m_bar.RefreshRect(wxRect(0, 0, m_bar.GetClientSize().x, first->GetRect().GetBottom() + 1 + 5));
}

// Takes the colours from the radios' present state, so a radio must be checked before this runs.
// Repainting is left to InvalidateTravelTypeLabels.
void CBarTravelTypes::UpdateTravelTypeLabelColours()
{
    for (int labelId : kTravelTypeLabelsColoured) {
        wxWindow* label = m_bar.FindWindow(labelId);
        const auto* radio = dynamic_cast<wxRadioButton*>(m_bar.FindWindow(CTravelTypeRow::RadioOfLabel(labelId)));
        if (label == nullptr || radio == nullptr)
            continue;
        const COLORREF colour =
            radio->GetValue() ? CTravelTypeRow::CheckedLabelColour : CTravelTypeRow::UncheckedLabelColour;
        label->SetForegroundColour(ToWxColour(colour));
    }
}

void CBarTravelTypes::InvalidateTravelTypeLabels()
{
    UpdateTravelTypeLabelColours();
    for (const STravelTypeRowEntry& entry : CTravelTypeRow::Entries()) {
        if (wxWindow* label = m_bar.FindWindow(entry.labelId))
            label->Refresh();
    }
}

// SetValue sends no click event, so the handlers below can call this without starting themselves
// again. An id outside the range changes nothing, not even the colours.
void CBarTravelTypes::CheckTravelTypeRadio(int id)
{
    if (id < BarId::RadioPackage || id > BarId::RadioFamily)
        return;
    if (auto* radio = dynamic_cast<wxRadioButton*>(m_bar.FindWindow(id)))
        radio->SetValue(true);
    InvalidateTravelTypeLabels();
}

// Works on the form rather than the windows: it pulls the current values, sets the texts, pushes
// them back and then lays out the row. Kind 3 speaks of objects and travellers, and kinds from 2
// up ask for a destination region and a stay instead of a departure and a flight.
void CBarTravelTypes::UpdateTravelTypeLabels(int kind)
{
    if (m_bar.Table().empty())
        return;
    m_bar.PullControls();
    // Passes over labels this bar does not have, so one list of texts serves bars with different
    // controls.
    auto set = [this](int id, UINT stringId) {
        if (m_bar.Form().Exists(id))
            m_bar.Form().SetText(id, LoadAppText(stringId));
    };
    set(BarId::LabelPackage, IDS_BAR_LABEL_PACKAGE);
    set(BarId::LabelCharter, IDS_BAR_LABEL_CHARTER);
    set(BarId::LabelOneWay, IDS_BAR_LABEL_ONE_WAY);
    set(BarId::LabelHotelOnly, IDS_BAR_LABEL_HOTEL_ONLY);
    set(BarId::LabelHolidayHomes, IDS_BAR_LABEL_HOLIDAY_HOMES);
    set(BarId::LabelCruise, IDS_BAR_LABEL_CRUISE);
    set(BarId::LabelCityTrips, IDS_BAR_LABEL_CITY_TRIPS);
    set(BarId::LabelFamily, IDS_TAB_FAMILY);
    set(BarId::ClearInputs, IDS_BAR_CLEAR_INPUTS);
    if (kind == 3)
        set(BarId::LabelHotelName, IDS_BAR_LABEL_OBJECT_NAME);
    else
        set(BarId::LabelHotelName,
            wxSystemSettings::GetMetric(wxSYS_SCREEN_X) >= 1024 ? IDS_BAR_LABEL_HOTEL_NAME
                                                                : IDS_BAR_LABEL_HOTEL_NAME_CODE);
    set(BarId::LabelAdults, kind == 3 ? IDS_BAR_LABEL_TRAVELLERS : IDS_BAR_LABEL_ADULTS);
    const std::wstring country = m_bar.Context().Agent().m_session.GetCountry();
    if (kind >= 2) {
        set(BarId::LabelDepartureAirports, IDS_BAR_LABEL_DESTINATION_REGION);
        set(BarId::LabelDateHin, IDS_BAR_LABEL_EARLIEST_ARRIVAL);
        set(BarId::LabelDateRue, IDS_BAR_LABEL_LATEST_DEPARTURE);
    } else {
        set(BarId::LabelDepartureAirports,
            country == L"DE" ? IDS_BAR_LABEL_DEPARTURE_POSTCODE : IDS_BAR_LABEL_DEPARTURE_AIRPORT);
        set(BarId::LabelDateHin, IDS_BAR_LABEL_EARLIEST_OUTBOUND);
        set(BarId::LabelDateRue, IDS_BAR_LABEL_LATEST_RETURN);
    }
    // The currency flag is false for GB alone; the code it yields is put into the price caption's
    // format.
    if (m_bar.Form().Exists(BarId::PriceLabel)) {
        const CString currency = m_bar.Context().CurrencyCode(country != L"GB");
        CString price;
        price.Format(LoadAppText(IDS_PRICE_LABEL).GetString(), currency.GetString());
        m_bar.Form().SetText(BarId::PriceLabel, price);
    }
    m_bar.PushControls();
    // Comes after the push because the row is measured from the label texts, and the general
    // fitting of controls leaves this row out.
    m_bar.LayoutTravelTypeRow();
    // The xva toggle repaints by being shown again.
    if (wxWindow* xva = m_bar.FindWindow(BarId::ToggleXva); xva != nullptr && xva->IsShown()) {
        xva->Hide();
        xva->Show();
    }
}

// The common path of the main-bar radios. The old code is saved first, then nPort and the radio
// are set, feature checks and layout follow, and strPort is written near the end. Writing strPort
// earlier would show the new code to anything that reads it during the relayout.
void CBarTravelTypes::RunMainBarRadio(const SRadioHandling& handling)
{
    WriteApplicationLog(handling.logText);
    m_bar.ClosePopups(0);
    m_bar.ClearUspPanel();
    // A bar of another kind only passes the code on and returns; its own nPort, strPort and "RA"
    // value stay as they were.
    if (handling.switchesBar && m_bar.GetBarKind() != 1) {
        if (handling.radioId == BarId::RadioPackage)
            m_bar.CheckTravelTypeRadio(BarId::RadioPackage);
        if (m_bar.GetFrame() != nullptr)
            m_bar.GetFrame()->SwitchSearchBarTo(handling.code);
        else if (m_onPortChanged)
            m_onPortChanged(handling.code);
        return;
    }
    const CString oldCode = m_bar.State().strPort;
    const CString newCode = COfferDlgBarBase::CodeText(handling.code);
    m_bar.State().nPort = handling.code;
    m_bar.CheckTravelTypeRadio(handling.radioId);
    // The feature checks change only on crossing the holiday-home border: 1 on entering from
    // another code, 0 on leaving 655. Moving between two other types leaves them alone.
    if (handling.code == TravelCode::HolidayHomes) {
        if (oldCode != L"655")
            m_bar.UpdateFeatureChecks(1);
        if (m_bar.GetFrame() != nullptr) {
            if (ISearchGridView* regions = m_bar.GetFrame()->GetResultGridView(0, false))
                regions->SetHeaderState(3, {});
        }
    } else if (oldCode == L"655") {
        m_bar.UpdateFeatureChecks(0);
    }
    if (oldCode != (handling.oldCode != nullptr ? CString(handling.oldCode) : newCode)) {
        if (m_bar.GetFrame() != nullptr)
            m_bar.GetFrame()->OnSearchPortChanged(handling.relayout[0], handling.relayout[1], handling.relayout[2]);
        else if (m_onPortChanged)
            m_onPortChanged(handling.code);
    }
    m_bar.ShowTravelType(handling.kind, 1);
    m_bar.State().strPort = newCode;
    m_bar.WriteProfileValue(L"RA", handling.ra);
    // Comes last, so a waiting search meets a bar that already shows the new type and holds its
    // code.
    if (!m_bar.GetPendingSearch().IsEmpty())
        m_bar.ApplyPendingSearch();
}

void CBarTravelTypes::OnRadio1()
{
    RunMainBarRadio({BarId::RadioPackage, L"CBarTravelTypes::OnRadio1", TravelCode::PackageAndLastMinute, 0, {0, 1, 1},
        4, true, L"654"});
}

void CBarTravelTypes::OnRadio4()
{
    // With no old code given, a second click on hotel only skips the relayout but still shows kind
    // 2 and stores "RA" 3.
    RunMainBarRadio(
        {BarId::RadioHotelOnly, L"CBarTravelTypes::OnRadio4", TravelCode::HotelOnly, 2, {0, 1, 1}, 3, true, nullptr});
}

void CBarTravelTypes::OnRadio5()
{
    RunMainBarRadio({BarId::RadioHolidayHomes, L"CBarTravelTypes::OnRadio5", TravelCode::HolidayHomes, 3, {0, 0, 1}, 5,
        true, nullptr});
}

void CBarTravelTypes::OnRadio7()
{
    // Cruise stores "RA" 8, not its code - 650.
    RunMainBarRadio({BarId::RadioCruise, L"OnRadio7", TravelCode::Cruise, 4, {0, 1, 1}, 8, true, nullptr});
}

void CBarTravelTypes::OnRadio8()
{
    // Family is shown on the main bar only; it stores the package value.
    RunMainBarRadio(
        {BarId::RadioFamily, L"CBarTravelTypes::OnRadio8", TravelCode::Family, 0, {0, 1, 1}, 4, false, L"654"});
}

// Runs on whichever bar was clicked, without a hand-over. If the bar already stands at 777, it
// returns before pop-ups are closed or a pending search is applied.
void CBarTravelTypes::OnRadio2()
{
    WriteApplicationLog(L"CBarTravelTypes::OnRadio2");
    if (m_bar.State().strPort == L"777")
        return;
    m_bar.ClosePopups(0);
    m_bar.ClearUspPanel();
    m_bar.State().nPort = TravelCode::CityTrips;
    if (m_bar.GetFrame() != nullptr)
        m_bar.GetFrame()->OnSearchPortChanged(0, 1, 0);
    else if (m_onPortChanged)
        m_onPortChanged(TravelCode::CityTrips);
    m_bar.State().strPort = L"777";
    m_bar.CheckTravelTypeRadio(BarId::RadioCityTrips);
    if (!m_bar.GetPendingSearch().IsEmpty())
        m_bar.ApplyPendingSearch();
}

void CBarTravelTypes::OnRadio3()
{
    WriteApplicationLog(L"CBarTravelTypes::OnRadio3");
    m_bar.ClosePopups(0);
    m_bar.ClearUspPanel();
    // The main bar hands charter over and keeps its own state; the rest of the method serves the
    // other bar.
    if (m_bar.GetBarKind() == 1) {
        if (m_bar.GetFrame() != nullptr)
            m_bar.GetFrame()->SwitchSearchBarTo(TravelCode::Charter);
        else if (m_onPortChanged)
            m_onPortChanged(TravelCode::Charter);
        return;
    }
    m_bar.State().nPort = m_bar.GetFlightPort();
    // The test is against 652, not the code just taken from GetFlightPort, so a bar standing at
    // any other code is laid out again.
    if (m_bar.State().strPort != L"652") {
        if (m_bar.GetFrame() != nullptr)
            m_bar.GetFrame()->OnSearchPortChanged(1, 1, 1);
        else if (m_onPortChanged)
            m_onPortChanged(m_bar.State().nPort);
    }
    m_bar.State().strPort = COfferDlgBarBase::CodeText(m_bar.State().nPort);
    m_bar.CheckTravelTypeRadio(BarId::RadioCharter);
    m_bar.ShowTravelType(1, 1);
    m_bar.WriteProfileValue(L"RA", 2);
    if (!m_bar.GetPendingSearch().IsEmpty())
        m_bar.ApplyPendingSearch();
}

// Only asks for the switch; neither nPort nor strPort is written here.
void CBarTravelTypes::OnRadio6()
{
    WriteApplicationLog(L"OnRadio6");
    m_bar.ClosePopups(0);
    m_bar.ClearUspPanel();
    if (m_bar.GetFrame() != nullptr)
        m_bar.GetFrame()->SwitchSearchBarTo(TravelCode::OneWay);
    else if (m_onPortChanged)
        m_onPortChanged(TravelCode::OneWay);
}

// Carries out a command that has no radio of its own. Unlike the radio handlers it leaves pop-ups
// open, does not apply a pending search, and tells only the frame, not the callback.
void CBarTravelTypes::ApplyTravelTypeCommand(int code, int raValue)
{
    m_bar.ClearUspPanel();
    // A wx radio group always has one radio checked: the package radio takes the place of the
    // unchecked charter, hotel-only, holiday-home and one-way radios.
    for (int id : {BarId::RadioCharter, BarId::RadioHotelOnly, BarId::RadioHolidayHomes, BarId::RadioOneWay}) {
        const auto* radio = dynamic_cast<wxRadioButton*>(m_bar.FindWindow(id));
        if (radio != nullptr && radio->GetValue())
            m_bar.CheckTravelTypeRadio(BarId::RadioPackage);
    }
    m_bar.ShowTravelType(0, 1);
    const CString oldCode = m_bar.State().strPort;
    if (oldCode == L"655")
        m_bar.UpdateFeatureChecks(0);
    m_bar.State().nPort = code;
    // Only a change from one of these four codes needs a relayout; from 654, for example, just the
    // code and the "RA" value change.
    if (oldCode == L"652" || oldCode == L"653" || oldCode == L"655" || oldCode == L"666") {
        if (m_bar.GetFrame() != nullptr)
            m_bar.GetFrame()->OnSearchPortChanged(0, 1, 1);
    }
    m_bar.State().strPort = COfferDlgBarBase::CodeText(code);
    m_bar.WriteProfileValue(L"RA", raValue);
}

void CBarTravelTypes::OnLastMinute()
{
    ApplyTravelTypeCommand(TravelCode::LastMinute, 0);
}

void CBarTravelTypes::OnPackage()
{
    ApplyTravelTypeCommand(TravelCode::Package, 1);
}
