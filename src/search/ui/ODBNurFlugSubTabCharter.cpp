/*
 * Turns the charter tab's controls into a parameter string and loads the main frame's region and
 * offer grids with it. A search runs from DoRequestSearchEngine through GetParams and ReadValues
 * to the shared builder, whose refusals come back as "-1" or "-2" in place of parameters.
 * Separately, typing in the destination field restarts a short timer, the timer looks up airports
 * in the shared drop-down, and the drop-down's notifications bring the choice back into the field.
 * Both halves of that exchange share m_lastDestination, which keeps one text from being looked up
 * twice in a row.
 */
#include "search/ui/ODBNurFlugSubTabCharter.h"

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <cwchar>
#include <iterator>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "application/ApplicationStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/SearchContext.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/DestinationRecord.h"
#include "search/SearchBarIds.h"
#include "search/SearchResultGrid.h"
#include "search/TypeAheadText.h"
#include "search/ui/DreamReader.h"
#include "search/ui/FlightBarTemplates.h"
#include "shell/ui/ImageCheckBox.h"

namespace {

constexpr int kChildAgeFields[] = {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4};
// Switch word 0: a default search is stored (0x20) and applies when the form is cleared (0x8).
constexpr DWORD kDefaultSearchStored = 0x20;
constexpr DWORD kDefaultSearchOnClear = 0x8;

// The va-mix toggle's four frames: the typed operators included (a green plus) or excluded (a
// red minus), each plain and highlighted.
wxImage VaMixStrip()
{
    // Frame order is a contract with the checkbox: odd frames are excluded, frames 2 and 3
    // highlighted. Frame 3 therefore starts at x = 48 and shows a red minus on yellow.
    constexpr int kFrame = 16;
    wxBitmap strip(kFrame * 4, kFrame);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(wxColour(229, 232, 239)));
    dc.Clear();
    for (int frame = 0; frame < 4; ++frame) {
        const bool excluded = frame % 2 == 1;
        const int x = frame * kFrame;
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        dc.SetBrush(frame >= 2 ? wxBrush(wxColour(255, 255, 220)) : *wxWHITE_BRUSH);
        dc.DrawRectangle(x + 1, 1, kFrame - 2, kFrame - 2);
        const wxColour mark = excluded ? wxColour(200, 40, 40) : wxColour(30, 150, 30);
        dc.SetPen(wxPen(mark, 2));
        dc.DrawLine(x + 4, kFrame / 2, x + kFrame - 4, kFrame / 2);
        if (!excluded)
            dc.DrawLine(x + kFrame / 2, 4, x + kFrame / 2, kFrame - 4);
    }
    // The bitmap must leave the memory DC before it is read, since wxWidgets does not allow a
    // bitmap to be used elsewhere while selected into a DC.
    dc.SelectObject(wxNullBitmap);
    return strip.ConvertToImage();
}

// wcstol stops at the first character that is no digit, so "7x" gives 7, while empty or
// non-numeric text gives 0.
int NumberOf(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// Zero becomes an empty text, the counterpart of NumberOf reading an empty field as 0, so an unset
// number survives a round trip through the form.
CString NumberText(int value)
{
    CString text;
    if (value != 0)
        text.Format(L"%d", value);
    return text;
}

}  // namespace

CODBNurFlugSubTabCharter::CODBNurFlugSubTabCharter(
    wxWindow* parent, bool wide, ISearchContext& context, IFlightSubTabHost& host)
    : CODBNurFlugSubTabBase(parent, wide ? kCharterTabWideTemplate : kCharterTabNarrowTemplate, context, host)
{
    // The controls must exist before InitDialog fills them. Both calls belong in this constructor
    // because virtual calls made from the base constructor would not reach this class's overrides.
    CreateBarControls(this, FlightBarTemplate(GetTemplateId()), GetSafeHwnd());
    InitDialog();
    if (auto* vaMix = dynamic_cast<CImageCheckbox*>(FindWindow(BarId::ToggleVaMix))) {
        vaMix->LoadImage(VaMixStrip());
        vaMix->SizeToImage();
    }
}

void CODBNurFlugSubTabCharter::InitControls()
{
    // The destination edit tells the tab when it loses the focus (notify id 4); the template
    // made it so already.
}

int CODBNurFlugSubTabCharter::FieldAfterReturnDate() const
{
    return BarId::Duration;
}

void CODBNurFlugSubTabCharter::LoadTexts()
{
    const std::wstring country = m_context.Agent().m_session.GetCountry();
    SetText(BarId::LabelDepartureAirports,
        LoadAppText(country == L"DE" ? IDS_FLIGHTBAR_DEPARTURE_POSTCODE : IDS_FLIGHTBAR_DEPARTURE_AIRPORT));
    SetText(BarId::LabelDestAirports, LoadAppText(IDS_FLIGHTBAR_DESTINATION_AIRPORT));
    SetText(BarId::LabelDateHin, LoadAppText(IDS_FLIGHTBAR_EARLIEST_OUTBOUND));
    SetText(BarId::LabelDateRue, LoadAppText(IDS_FLIGHTBAR_LATEST_RETURN));
    SetText(BarId::LabelAdults, LoadAppText(IDS_FLIGHTBAR_ADULTS));
    SetText(BarId::LabelChildAges, LoadAppText(IDS_FLIGHTBAR_CHILD_AGES));
    SetText(BarId::LabelOperators, LoadAppText(IDS_FLIGHTBAR_OPERATORS));
    SetText(FlightBarId::LabelStay, LoadAppText(IDS_FLIGHTBAR_STAY));
    SetText(FlightBarId::LabelStayTo, LoadAppText(IDS_FLIGHTBAR_DURATION_TO));
    const CString currency = m_context.CurrencyCode(country != L"GB");
    CString price;
    // The string-table text is itself the format string, so every language version must hold
    // exactly one string placeholder for the currency code.
    price.Format(LoadAppText(IDS_PRICE_LABEL).GetString(), currency.GetString());
    SetText(BarId::PriceLabel, price);
    // Comes last because the fitting measures the captions set above.
    FitControls();
}

void CODBNurFlugSubTabCharter::ClearForm()
{
    SetChecked(BarId::ToggleVaMix, false);
    for (int id : {BarId::DepartureAirports, BarId::DestAirports, BarId::Duration, BarId::DurationTo, BarId::Price})
        SetText(id, CString());
    ClearCommonFields();
    // Both bits are required: 0x20 | 0x8 is 0x28, so with 0x20 alone the masked value differs and
    // the form stays empty.
    const DWORD both = kDefaultSearchStored | kDefaultSearchOnClear;
    if ((m_context.Switches().m_dwSwitches & both) != both)
        return;
    const SUserDefaults& defaults = m_context.UserDefaults();
    SetText(BarId::TourOperators, defaults.tourOperator);
    SetText(BarId::DepartureAirports, defaults.departureAirport);
    SetText(BarId::DestAirports, defaults.destinationAirport);
    // Zero means no default for either number. DurationTo has no default and stays empty.
    if (defaults.price > 0)
        SetText(BarId::Price, NumberText(defaults.price));
    if (defaults.duration != 0)
        SetText(BarId::Duration, NumberText(defaults.duration));
}

SFlightTabValues CODBNurFlugSubTabCharter::ReadValues() const
{
    SFlightTabValues values = ReadCommonValues();
    values.vaMix = IsChecked(BarId::ToggleVaMix);
    values.departure = Text(BarId::DepartureAirports);
    values.destination = Text(BarId::DestAirports);
    values.durationFrom = Text(BarId::Duration);
    // The narrow template has no duration-to field; durationTo then keeps the value
    // ReadCommonValues gave it.
    if (FindWindow(BarId::DurationTo) != nullptr)
        values.durationTo = Text(BarId::DurationTo);
    values.price = Text(BarId::Price);
    return values;
}

void CODBNurFlugSubTabCharter::GetParams(CString& out, int kind)
{
    // Builder takes the environment by non-const reference, so it has to be a named local that
    // lives through the call.
    SSearchEnvironment environment = Environment();
    // The result is appended, so callers must pass an empty string; otherwise the comparison with
    // "-1" or "-2" in DoRequestSearchEngine could not match.
    out += Builder(environment).GetCharterParams(ReadValues(), kind, m_persons, m_showAll);
}

void CODBNurFlugSubTabCharter::RewriteDurationFields(int from, int to)
{
    // A value of 0 empties its field: from 7 and to 0 show "7" and nothing.
    SetText(BarId::Duration, NumberText(from));
    if (FindWindow(BarId::DurationTo) != nullptr)
        SetText(BarId::DurationTo, NumberText(to));
}

void CODBNurFlugSubTabCharter::DoRequestSearchEngine(int kind, const CString& parentKey)
{
    CString params;
    GetParams(params, kind);
    // Refusals are handled before the frame is asked for, so they never reach a grid as
    // parameters. "-2" ends the search without a message from here.
    if (params == L"-1") {
        m_host.ShowMessage(IDS_NO_OFFERS);
        return;
    }
    if (params == L"-2")
        return;
    ISearchBarFrame* frame = m_host.Frame();
    if (frame == nullptr) {
        WriteApplicationLog(L"DoRequestSearchEngine - NO MAINFRAME", false, false);
        m_host.ShowMessage(IDS_FLIGHTBAR_NO_MAIN_WINDOW);
        return;
    }
    ISearchResultGrid* offers = frame->GetResultGrid(1);
    // A new region search makes the listed offers stale, so grid 1 is emptied before grid 0 gets
    // the parameters. The header states follow: 1 for the regions, 0 for the offers.
    if (kind == 0) {
        if (offers != nullptr)
            offers->ClearGrid();
        if (ISearchResultGrid* regions = frame->GetResultGrid(0))
            regions->SetData(CString(), params);
        if (ISearchGridView* view = frame->GetResultGridView(0, false))
            view->SetHeaderState(1, CString());
        if (ISearchGridView* view = frame->GetResultGridView(1, false))
            view->SetHeaderState(0, CString());
        return;
    }
    // Offers belong to a region, so without its key nothing is loaded. Kinds 1 and 2 both fill
    // grid 1; the difference lies in the parameters alone.
    if ((kind == 1 || kind == 2) && !parentKey.IsEmpty() && offers != nullptr)
        offers->SetData(parentKey, params);
}

void CODBNurFlugSubTabCharter::SetDlgData(const ODDLGDATA& data)
{
    // An empty strVRort marks a record without form data; the tab then keeps what it shows.
    if (data.strVRort.IsEmpty())
        return;
    SetCommonData(data);
    SetChecked(BarId::ToggleVaMix, (data.nVABit & 0x10) != 0);
    SetText(BarId::Price, data.strPreis.Str());
    SetText(BarId::Duration, NumberText(data.nDauer));
    SetText(BarId::DurationTo, NumberText(data.nDauerTo));
    SetText(BarId::DepartureAirports, data.strAb);
    SetText(BarId::DestAirports, data.strZiel);
}

void CODBNurFlugSubTabCharter::GetDlgData(ODDLGDATA& data)
{
    // The record must already carry a strVRort to be filled; an empty one is returned untouched.
    if (data.strVRort.IsEmpty())
        return;
    GetCommonData(data);
    // The field is written whole as 0x10 or 0, matching the single bit SetDlgData tests.
    data.nVABit = IsChecked(BarId::ToggleVaMix) ? 0x10 : 0;
    data.strPreis = Text(BarId::Price);
    data.nDauer = NumberOf(Text(BarId::Duration));
    // On the narrow template the missing field reads as empty, so nDauerTo becomes 0.
    data.nDauerTo = NumberOf(Text(BarId::DurationTo));
    data.strAb = Text(BarId::DepartureAirports);
    data.strZiel = Text(BarId::DestAirports);
    data.strVRort = L"652";
}

void CODBNurFlugSubTabCharter::ApplySearchRequest(const CString& record)
{
    const SDestinationRecord parsed = SDestinationRecord::Parse(record);
    SetText(BarId::Duration, parsed.duration);
    SetText(BarId::TourOperators, parsed.operators);
    SetText(BarId::DateHin, parsed.departureDate);
    SetText(BarId::DepartureAirports, parsed.departureAirports);
    SetText(BarId::DestAirports, parsed.destinationAirports);
    // A record without ages leaves both the child ages and the adults as they are.
    if (!parsed.hasAges)
        return;
    // All four fields are written so that no age of an earlier request remains: a single age 5
    // gives 5, 0, 0, 0. Ages past the fourth are dropped.
    for (std::size_t i = 0; i < std::size(kChildAgeFields); ++i)
        SetText(kChildAgeFields[i], i < parsed.childAges.size() ? parsed.childAges[i] : CString(L"0"));
    if (auto* adults = dynamic_cast<wxChoice*>(FindWindow(BarId::Adults)))
        adults->SetSelection(parsed.adults > 0 ? parsed.adults - 1 : -1);
}

// ---------------------------------------------------------------- the destination drop-down

void CODBNurFlugSubTabCharter::OnFieldChanged(int id)
{
    if (id == BarId::DestAirports)
        OnDestinationChange();
}

void CODBNurFlugSubTabCharter::OnDestinationChange()
{
    // Stopping and restarting the timer on each change puts the look-up 50 ms after the last
    // keystroke. An emptied field needs no look-up: the list closes at once, and the remembered
    // text goes too, so that typing it again searches again.
    KillTimer(GetSafeHwnd(), kDestinationTimer);
    if (Text(BarId::DestAirports).IsEmpty()) {
        if (CDreamReader* dropDown = CDreamReader::Instance())
            dropDown->HideDropDown();
        m_lastDestination.Empty();
        return;
    }
    SetTimer(GetSafeHwnd(), kDestinationTimer, kDestinationDelayMs);
}

void CODBNurFlugSubTabCharter::OnDestinationTimer()
{
    // Windows timers repeat until killed, so the first tick ends it.
    KillTimer(GetSafeHwnd(), kDestinationTimer);
    auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(BarId::DestAirports));
    CDreamReader* dropDown = CDreamReader::Instance();
    // The agent may have left the field during the delay; the list must not open for a field
    // without the focus.
    if (edit == nullptr || dropDown == nullptr || FindFocus() != edit)
        return;
    // The drop-down is shared, so it is claimed with mode and owner before each use.
    // OnDropDownNotify later checks this mode to tell whether a notification concerns this tab.
    dropDown->SetMode(BarId::NotifyDestAirports);
    dropDown->SetOwner(GetSafeHwnd(), edit->GetScreenRect(), edit);
    CString text = FromWx(edit->GetValue());
    text.TrimLeft();
    // Skips text already dealt with: the first three characters of the chosen entry, or the text
    // last looked up or completed. Without this, a choice written into the field could open the
    // list again.
    if (text == dropDown->GetChosenText().Left(3) || text == m_lastDestination) {
        FocusWithCaretAtEnd(BarId::DestAirports);
        return;
    }
    // The typed text is remembered, not the needle derived from it, because the comparison above
    // is made with typed text.
    m_lastDestination = text;
    bool cut = false;
    const CString needle = CTypeAheadText::FilterNeedle(text, cut);
    if (cut)
        dropDown->HideDropDown();
    dropDown->FillFromAirports(needle);
}

void CODBNurFlugSubTabCharter::ForgetDropDown()
{
    if (CDreamReader* dropDown = CDreamReader::Instance())
        dropDown->HideDropDown();
    m_lastDestination.Empty();
}

void CODBNurFlugSubTabCharter::OnDropDownNotify(WPARAM wParam, LPARAM lParam)
{
    CDreamReader* dropDown = CDreamReader::Instance();
    wxWindow* edit = FindWindow(BarId::DestAirports);
    // When the drop-down currently serves another field, its notifications are ignored here.
    if (dropDown == nullptr || edit == nullptr || dropDown->GetMode() != BarId::NotifyDestAirports)
        return;
    if (wParam != 0) {
        // The destination edit lost the focus.
        if (lParam != 0)
            return;
        // Losing the focus to the list itself is no reason to close it. If no item was clicked
        // there, the caret goes back to the edit so that typing can go on.
        if (!dropDown->IsFocused())
            ForgetDropDown();
        else if (!dropDown->TakeItemClicked())
            FocusWithCaretAtEnd(BarId::DestAirports);
        return;
    }
    // With -1 the list closes only if neither it nor the edit has the focus.
    if (lParam == -1) {
        if (!dropDown->IsFocused() && FindFocus() != edit)
            ForgetDropDown();
        return;
    }
    if (lParam == 0) {
        CString chosen;
        dropDown->GetSelectedText(chosen);
        // AirportChoice needs the text from before the choice, so it is saved before being
        // overwritten. The result is stored before SetText, so a look-up caused by that write
        // finds equal text and stops. An empty choice leaves the field alone.
        const CString kept = m_lastDestination;
        m_lastDestination = chosen;
        if (!chosen.IsEmpty()) {
            m_lastDestination = CTypeAheadText::AirportChoice(kept, chosen);
            SetText(BarId::DestAirports, m_lastDestination);
        }
    }
    if (lParam == 0 || lParam == 1)
        FocusWithCaretAtEnd(BarId::DestAirports);
}

LRESULT CODBNurFlugSubTabCharter::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Timer ticks and drop-down notifications both arrive here because SetTimer and SetOwner were
    // given the handle of the base's message target.
    if (message == WM_TIMER && wParam == kDestinationTimer)
        OnDestinationTimer();
    else if (message == UM_CHILDNOTIFY)
        OnDropDownNotify(wParam, lParam);
    return 0;
}
