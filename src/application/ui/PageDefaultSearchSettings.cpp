/*
 * Loads the saved search defaults into m_settings, shows them in the controls the page builds, and
 * writes them back when the sheet applies. The settings travel in a circle: FillControls copies
 * m_settings into the controls, ReadControls copies the controls back, and OnApply saves the
 * result. BuildControls must run before either, since both use the control pointers without
 * checking them. The feature bits and the screen width, read once in the constructor, decide which
 * controls are hidden or locked.
 */
#include "application/ui/PageDefaultSearchSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "application/OfferViewApp.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "common/SwitchBits.h"
#include "net/SmallHelpers.h"
#include "platform/wx/WxConversions.h"

namespace {

// Bit of each operator set in operatorSetBits, indexed like m_sets; FillControls and ReadControls
// both go through this table, so a changed bit stays consistent between them.
constexpr int kSetBits[3] = {0x1, 0x2, 0x4};

wxString Text(UINT id)
{
    return ToWx(LoadAppText(id));
}

}  // namespace

CPageDefaultSearchSettings::CPageDefaultSearchSettings(wxWindow* parent)
    : CSettingsPage(parent)
{
    // Must come before BuildControls, which uses the feature bits and the screen width to size,
    // hide and show controls. Without an app object the member defaults stand: no features and a
    // wide screen.
    if (const COfferViewApp* app = AfxGetApp()) {
        m_settings = CDefaultSearchSettings::FromApp(*app);
        m_features1 = app->Agent().m_session.GetFeatures2();
        m_wideScreen = SUserDefaults::IsWideScreen(app->GetPrimaryScreenWidth());
    }
    // The upper duration is hidden on a narrow screen, so a stored value is dropped here instead
    // of limiting searches unseen. ReadControls writes 0 as well, so applying on such a screen
    // also clears it in the profile.
    if (!m_wideScreen)
        m_settings.defaults.durationTo = 0;
    BuildControls();
    FillControls();
}

void CPageDefaultSearchSettings::BuildControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    // Adds a label and its control as a pair. The grid has two columns and fills them in order, so
    // each row must add exactly two items or all later rows shift.
    const auto labelled = [&](UINT label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, Text(label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    };
    m_departure = new wxTextCtrl(this, DepartureId, wxString(), wxDefaultPosition, wxSize(200, -1));
    labelled(IDS_DEFAULTS_DEPARTURE, m_departure);
    m_destination = new wxTextCtrl(this, DestinationId, wxString(), wxDefaultPosition, wxSize(200, -1));
    labelled(IDS_DEFAULTS_DESTINATION, m_destination);

    // Tour operators: free text or the agent's sets.
    m_operatorTextRadio = new wxRadioButton(
        this, OperatorTextRadioId, Text(IDS_DEFAULTS_OPERATOR_TEXT), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    // The text field and the check box share one grid cell through this nested sizer.
    auto* operatorRow = new wxBoxSizer(wxHORIZONTAL);
    m_operatorText = new wxTextCtrl(this, OperatorTextId, wxString(), wxDefaultPosition, wxSize(120, -1));
    operatorRow->Add(m_operatorText, 0, wxALIGN_CENTER_VERTICAL);
    m_xvaGreen = new wxCheckBox(this, XvaGreenId, Text(IDS_DEFAULTS_XVA_GREEN));
    operatorRow->Add(m_xvaGreen, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);
    grid->Add(m_operatorTextRadio, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(operatorRow);
    // Created without wxRB_GROUP, so it joins the group opened by the free-text button and the two
    // exclude each other.
    m_operatorSetRadio = new wxRadioButton(this, OperatorSetRadioId, Text(IDS_DEFAULTS_USE_OPERATOR_SETS));
    auto* setRow = new wxBoxSizer(wxHORIZONTAL);
    const UINT setTexts[3] = {IDS_DEFAULTS_SET1, IDS_DEFAULTS_SET2, IDS_DEFAULTS_SET3};
    for (int i = 0; i < 3; ++i) {
        // Relies on Set1Id to Set3Id being consecutive: i = 2 gives 2256, which is Set3Id.
        m_sets[i] = new wxCheckBox(this, Set1Id + i, Text(setTexts[i]));
        setRow->Add(m_sets[i], 0, wxRIGHT, 8);
    }
    grid->Add(m_operatorSetRadio, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(setRow);

    CString priceLabel;
    priceLabel.Format(
        LoadAppText(IDS_DEFAULTS_PRICE), AfxGetApp() != nullptr ? AfxGetApp()->GetCurrencyCode(true) : CString(L"EUR"));
    grid->Add(new wxStaticText(this, wxID_ANY, ToWx(priceLabel)), 0, wxALIGN_CENTER_VERTICAL);
    m_price = new wxTextCtrl(this, PriceId, wxString(), wxDefaultPosition, wxSize(120, -1));
    grid->Add(m_price);

    auto* durationRow = new wxBoxSizer(wxHORIZONTAL);
    m_duration = new wxTextCtrl(this, DurationId, wxString(), wxDefaultPosition, wxSize(m_wideScreen ? 60 : 120, -1));
    durationRow->Add(m_duration, 0, wxALIGN_CENTER_VERTICAL);
    m_durationToLabel = new wxStaticText(this, wxID_ANY, Text(IDS_DEFAULTS_DURATION_TO));
    m_durationTo = new wxTextCtrl(this, DurationToId, wxString(), wxDefaultPosition, wxSize(60, -1));
    durationRow->Add(m_durationToLabel, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 6);
    durationRow->Add(m_durationTo, 0, wxALIGN_CENTER_VERTICAL);
    // Narrow screens have no room for the upper duration in the search bars.
    m_durationToLabel->Show(m_wideScreen);
    m_durationTo->Show(m_wideScreen);
    grid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_DEFAULTS_DURATION)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(durationRow);

    m_zzf = new wxCheckBox(this, ZzfId, Text(IDS_DEFAULTS_ZZF));
    // Fills the label column, so that the check box lands in the second one.
    grid->AddSpacer(0);
    grid->Add(m_zzf);
    sizer->Add(grid, 0, wxALL, 8);

    auto* transferRow = new wxBoxSizer(wxHORIZONTAL);
    transferRow->Add(new wxStaticText(this, wxID_ANY, Text(IDS_DEFAULTS_TRANSFER)), 0, wxRIGHT, 8);
    const UINT transferTexts[4] = {IDS_DEFAULTS_TRANSFER_OFF, IDS_DEFAULTS_TRANSFER_WITH, IDS_DEFAULTS_TRANSFER_WITHOUT,
        IDS_DEFAULTS_TRANSFER_CAR};
    // The index is also the stored transferType, so the order of transferTexts must not change: 0
    // is off, 3 is the car. Only the first button opens a group, which separates these four from
    // the operator buttons above.
    for (int i = 0; i < 4; ++i) {
        m_transfer[i] = new wxRadioButton(
            this, TransferOffId + i, Text(transferTexts[i]), wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        transferRow->Add(m_transfer[i], 0, wxRIGHT, 8);
    }
    sizer->Add(transferRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    m_applyOnClear = new wxCheckBox(this, ApplyOnClearId, Text(IDS_DEFAULTS_APPLY_ON_CLEAR));
    m_applyOnNewCustomer = new wxCheckBox(this, ApplyOnNewCustomerId, Text(IDS_DEFAULTS_APPLY_ON_NEW_CUSTOMER));
    sizer->Add(m_applyOnClear, 0, wxLEFT | wxTOP, 8);
    sizer->Add(m_applyOnNewCustomer, 0, wxLEFT | wxTOP, 8);
    auto* clear = new wxButton(this, ClearId, Text(IDS_DEFAULTS_CLEAR));
    sizer->Add(clear, 0, wxALL, 8);
    SetSizer(sizer);

    // The page's own settings decide what may be changed.
    if ((m_features1 & Feature1::NoOperatorSetDefault) != 0) {
        // Hiding keeps the values: FillControls still sets these controls and ReadControls still
        // reads them, so stored set bits pass through a save unchanged.
        for (wxCheckBox* set : m_sets)
            set->Hide();
        m_operatorTextRadio->Hide();
        m_operatorSetRadio->Hide();
        m_operatorSetRadio->Disable();
    }
    m_xvaGreen->Show((m_features1 & Feature1::XvaToggle) != 0);

    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClear(); });
    // Text, check box and radio events are command events that rise from the child controls to the
    // page, so one handler for each kind covers every control here.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        SetModified();
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetModified(); });
    // Focus events do not rise to the parent, so each duration field needs its own handler. Skip
    // lets the control finish its own focus handling.
    for (wxTextCtrl* field : {m_duration, m_durationTo}) {
        field->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            NormalizeDurations();
        });
    }
}

// Ticks and locks the first set where the feature demands it. The two radio buttons are locked
// too, so the choice between text and sets stays as FillControls set it.
void CPageDefaultSearchSettings::ForceFirstSet()
{
    if ((m_features1 & Feature1::FirstOperatorSet) == 0)
        return;
    m_sets[0]->SetValue(true);
    m_sets[0]->Disable();
    m_operatorTextRadio->Disable();
    m_operatorSetRadio->Disable();
}

// Uses ChangeValue for the text fields because SetValue would send wxEVT_TEXT and mark the page as
// modified merely by filling it.
void CPageDefaultSearchSettings::FillControls()
{
    const SUserDefaults& defaults = m_settings.defaults;
    m_departure->ChangeValue(ToWx(defaults.departureAirport));
    m_destination->ChangeValue(ToWx(defaults.destinationAirport));
    m_operatorText->ChangeValue(ToWx(defaults.tourOperator));
    m_price->ChangeValue(ToWx(CDefaultSearchSettings::PriceText(defaults.price)));
    m_duration->ChangeValue(ToWx(CDefaultSearchSettings::DurationText(static_cast<unsigned>(defaults.duration))));
    m_durationTo->ChangeValue(ToWx(CDefaultSearchSettings::DurationText(static_cast<unsigned>(defaults.durationTo))));
    (defaults.useOperatorSet != 0 ? m_operatorSetRadio : m_operatorTextRadio)->SetValue(true);
    for (int i = 0; i < 3; ++i)
        m_sets[i]->SetValue((defaults.operatorSetBits & kSetBits[i]) != 0);
    // A stored value outside 0 to 3 would index past m_transfer, so it is shown as 0: a stored 7
    // selects the first button.
    const int transfer = defaults.transferType >= 0 && defaults.transferType <= 3 ? defaults.transferType : 0;
    m_transfer[transfer]->SetValue(true);
    // The box shows the opposite of the stored flag, and ReadControls negates it again. Stored
    // true leaves the box clear, which reads back as true; change both places together.
    m_xvaGreen->SetValue(!defaults.xvaGreen);
    m_zzf->SetValue(defaults.zzf);
    m_applyOnClear->SetValue(m_settings.applyOnClear);
    m_applyOnNewCustomer->SetValue(m_settings.applyOnNewCustomer);
    // Has to come last, because the loop over m_sets would otherwise remove the forced tick. With
    // stored bits 0x4 the first box is ticked as well, and ReadControls then yields 0x5.
    ForceFirstSet();
}

void CPageDefaultSearchSettings::ReadControls()
{
    SUserDefaults& defaults = m_settings.defaults;
    defaults.departureAirport = FromWx(m_departure->GetValue());
    defaults.destinationAirport = FromWx(m_destination->GetValue());
    defaults.tourOperator = FromWx(m_operatorText->GetValue());
    defaults.price = CDefaultSearchSettings::ReadPrice(FromWx(m_price->GetValue()));
    defaults.duration = static_cast<int>(CDefaultSearchSettings::ReadDuration(FromWx(m_duration->GetValue())));
    defaults.durationTo =
        m_wideScreen ? static_cast<int>(CDefaultSearchSettings::ReadDuration(FromWx(m_durationTo->GetValue()))) : 0;
    // The set bits below are collected whichever button is chosen, so the ticks survive while free
    // text is in use.
    defaults.useOperatorSet = m_operatorSetRadio->GetValue() ? 1 : 0;
    // Rebuilt from zero so that cleared boxes lose their bit: ticking the first and third gives
    // 0x1 | 0x4 = 0x5.
    defaults.operatorSetBits = 0;
    for (int i = 0; i < 3; ++i) {
        if (m_sets[i]->GetValue())
            defaults.operatorSetBits |= kSetBits[i];
    }
    defaults.transferType = 0;
    for (int i = 0; i < 4; ++i) {
        if (m_transfer[i]->GetValue())
            defaults.transferType = i;
    }
    defaults.xvaGreen = !m_xvaGreen->GetValue();
    defaults.zzf = m_zzf->GetValue();
    m_settings.applyOnClear = m_applyOnClear->GetValue();
    m_settings.applyOnNewCustomer = m_applyOnNewCustomer->GetValue();
}

void CPageDefaultSearchSettings::OnClear()
{
    // Changes only the page's copy; the profile keeps the old values until OnApply. Filling the
    // controls raises no events, hence the explicit SetModified.
    m_settings.Clear((m_features1 & Feature1::FirstOperatorSet) != 0);
    FillControls();
    SetModified();
}

// Runs when either duration field loses the focus, so the agent sees a corrected range before
// applying.
void CPageDefaultSearchSettings::NormalizeDurations()
{
    UINT from = CDefaultSearchSettings::ReadDuration(FromWx(m_duration->GetValue()));
    UINT to = m_wideScreen ? CDefaultSearchSettings::ReadDuration(FromWx(m_durationTo->GetValue())) : 0;
    // A false result means that the pair needs rewriting, so both fields are filled from the two
    // variables. ChangeValue keeps this from raising text events.
    if (!NormalizeDurationRange(from, to)) {
        m_duration->ChangeValue(ToWx(CDefaultSearchSettings::DurationText(from)));
        m_durationTo->ChangeValue(ToWx(CDefaultSearchSettings::DurationText(to)));
    }
    SetModified();
}

bool CPageDefaultSearchSettings::OnApply()
{
    // Without an app object there is nothing to save to, and true lets the sheet close. Otherwise
    // the controls are read and saved on every apply, without asking IsModified.
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return true;
    ReadControls();
    if (m_settings.Save(*app))
        return true;
    TellSaveFailed();
    return false;
}
