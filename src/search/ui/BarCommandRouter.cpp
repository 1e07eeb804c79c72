#include "search/ui/BarCommandRouter.h"

#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <optional>

#include "application/SearchContext.h"
#include "search/SearchBarIds.h"
#include "search/ui/BarDates.h"
#include "search/ui/DreamReader.h"
#include "search/ui/FlightBarTemplates.h"
#include "search/ui/OfferDlgBarBase.h"

void CBarCommandRouter::Route()
{
    m_bar.Bind(wxEVT_RADIOBUTTON, &CBarCommandRouter::OnRadio, this);
    m_bar.Bind(wxEVT_BUTTON, &CBarCommandRouter::OnButton, this);
    m_bar.Bind(wxEVT_TEXT, &CBarCommandRouter::OnText, this);
    m_bar.Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& event) { OnSpin(event, -1); });
    m_bar.Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& event) { OnSpin(event, 1); });
    m_bar.Bind(wxEVT_CHAR_HOOK, &CBarCommandRouter::OnKey, this);
    // The main window's rules for the bar's controls, asked at every update pass.
    m_bar.Bind(wxEVT_UPDATE_UI, &CBarCommandRouter::OnUpdateControl, this);
}

void CBarCommandRouter::ClickControl(int id)
{
    if (dynamic_cast<wxRadioButton*>(m_bar.FindWindow(id)) != nullptr) {
        ClickRadio(id);
        return;
    }
    // A button, or a command without a control of its own (1015, the bar's default button).
    wxCommandEvent click(wxEVT_BUTTON, id);
    wxWindow* control = m_bar.FindWindow(id);
    click.SetEventObject(control != nullptr ? control : &m_bar);
    m_bar.ProcessWindowEvent(click);
}

void CBarCommandRouter::ClickRadio(int id)
{
    auto* radio = dynamic_cast<wxRadioButton*>(m_bar.FindWindow(id));
    if (radio == nullptr)
        return;
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(click);
}

void CBarCommandRouter::OnRadio(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case BarId::RadioPackage:
        return m_bar.OnRadio1();
    case BarId::RadioCityTrips:
        return m_bar.OnRadio2();
    case BarId::RadioCharter:
        return m_bar.OnRadio3();
    case BarId::RadioHotelOnly:
        return m_bar.OnRadio4();
    case BarId::RadioHolidayHomes:
        return m_bar.OnRadio5();
    case BarId::RadioOneWay:
        return m_bar.OnRadio6();
    case BarId::RadioCruise:
        return m_bar.OnRadio7();
    case BarId::RadioFamily:
        return m_bar.OnRadio8();
    default:
        event.Skip();
    }
}

void CBarCommandRouter::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case BarId::ClearInputs:
        return m_bar.ResetForm();
    case BarId::CmdReturnToMainFrame:
        return m_bar.ReturnToMainFrame();
    case BarId::CmdLastMinute:
        return m_bar.OnLastMinute();
    case BarId::CmdPackage:
        return m_bar.OnPackage();
    case BarId::CalendarHin:
        return m_bar.ShowDepartureCalendar();
    case BarId::CalendarRue:
        return m_bar.ShowReturnCalendar();
    default:
        event.Skip();
    }
}

void CBarCommandRouter::OnText(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case BarId::DateHin:
        return m_bar.OnChangeDateHin();
    case BarId::DateRue:
        return m_bar.OnChangeDateRue();
    case BarId::ChildAge1:
    case BarId::ChildAge2:
    case BarId::ChildAge3:
    case BarId::ChildAge4:
        return OnChildAgeChanged(event.GetId());
    default:
        event.Skip();
    }
}

void CBarCommandRouter::OnSpin(wxSpinEvent& event, int delta)
{
    // The control keeps no position of its own: the step is all that counts.
    event.Veto();
    if (event.GetId() == BarId::SpinDateHin)
        m_bar.OnDeltaPosDateHin(delta);
    else if (event.GetId() == BarId::SpinDateRue)
        m_bar.OnDeltaPosDateRue(delta);
}

void CBarCommandRouter::OnKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // The bar's default button: back to the main frame, which searches.
        m_bar.ReturnToMainFrame();
        return;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        // Down in a field with suggestions steps into them; the panel's arrow-key navigation
        // must not take the focus to the next control instead.
        if (CDreamReader::ServesFocusedField()) {
            CDreamReader::OnApplicationKeyUp(WXK_DOWN);
            return;
        }
        event.Skip();
        return;
    case WXK_ESCAPE:
        // An Escape that closes the name suggestions does only that (the application's key
        // filter leaves the running search alone for it, too).
        if (CDreamReader::TakesEscape()) {
            CDreamReader::Instance()->HideDropDown();
            return;
        }
        m_bar.ClosePopups(0);
        CBarDates::HideSharedPopup();
        return;
    default:
        event.Skip();
    }
}

void CBarCommandRouter::OnUpdateControl(wxUpdateUIEvent& event)
{
    const std::optional<bool> enabled = CSearchBarFrameRules::IsEnabled(event.GetId(), FrameRuleState(event.GetId()));
    if (!enabled) {
        event.Skip();
        return;
    }
    event.Enable(*enabled);
}

CSearchBarFrameRules::SState CBarCommandRouter::FrameRuleState(int controlId) const
{
    CSearchBarFrameRules::SState state;
    state.travelCode = m_bar.GetPort();
    state.features = m_bar.Context().Switches().m_dwFeatures;
    // Only the return calendar asks whether the flight-only bar's one-way tab wants one leg; the
    // pass asks for every control of the bar.
    if (controlId == BarId::CalendarRue) {
        const auto* oneLeg =
            dynamic_cast<const wxRadioButton*>(m_bar.FormWindow()->FindWindow(FlightBarId::RadioOneLeg));
        state.oneLegChecked = oneLeg != nullptr && oneLeg->GetValue();
    }
    return state;
}

void CBarCommandRouter::OnChildAgeChanged(int fieldId)
{
    const auto* field = dynamic_cast<wxTextCtrl*>(m_bar.FindWindow(fieldId));
    if (field == nullptr || field->GetValue().length() != 2)
        return;
    if (wxWindow* next = field->GetNextSibling(); next != nullptr && next->IsShown() && next->IsEnabled())
        next->SetFocus();
}
