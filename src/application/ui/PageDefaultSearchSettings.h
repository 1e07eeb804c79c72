#pragma once

// The settings page of the frequent search criteria ("Häufige Suchkriterien"): the values the
// search bars fill in for a new customer or on "Eingaben leeren", and when they do. The rules
// are CDefaultSearchSettings'.

#include "application/DefaultSearchSettings.h"
#include "application/ui/SettingsPage.h"

class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CPageDefaultSearchSettings : public CSettingsPage
{
public:
    // Control ids, as the search bars' form has them.
    enum
    {
        DepartureId = 1092,
        DestinationId = 1093,
        OperatorTextId = 1094,
        PriceId = 1095,
        DurationId = 1096,
        DurationToId = 1097,
        OperatorTextRadioId = 2252,
        OperatorSetRadioId = 2253,
        Set1Id = 2254,
        Set2Id = 2255,
        Set3Id = 2256,
        ApplyOnClearId = 2262,
        ApplyOnNewCustomerId = 2263,
        ClearId = 2264,
        TransferOffId = 2389,
        XvaGreenId = 2396,
        ZzfId = 2397,
    };

    explicit CPageDefaultSearchSettings(wxWindow* parent);

    bool OnApply() override;

private:
    void BuildControls();
    void FillControls();
    void ReadControls();
    void OnClear();
    void NormalizeDurations();
    void ForceFirstSet();

    CDefaultSearchSettings m_settings;
    DWORD m_features1 = 0;
    bool m_wideScreen = true;
    wxTextCtrl* m_departure = nullptr;
    wxTextCtrl* m_destination = nullptr;
    wxTextCtrl* m_operatorText = nullptr;
    wxTextCtrl* m_price = nullptr;
    wxTextCtrl* m_duration = nullptr;
    wxTextCtrl* m_durationTo = nullptr;
    wxStaticText* m_durationToLabel = nullptr;
    wxRadioButton* m_operatorTextRadio = nullptr;
    wxRadioButton* m_operatorSetRadio = nullptr;
    wxCheckBox* m_sets[3] = {};
    wxCheckBox* m_xvaGreen = nullptr;
    wxCheckBox* m_zzf = nullptr;
    wxRadioButton* m_transfer[4] = {};
    wxCheckBox* m_applyOnClear = nullptr;
    wxCheckBox* m_applyOnNewCustomer = nullptr;
};
