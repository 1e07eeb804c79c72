#pragma once

// The settings page of scheduled-flight prices ("Linienflug"): the total only or every price
// component, on the screen and on the printed confirmation. Saved whenever the sheet applies
// after the page was shown.

#include "application/ScheduledAirSettings.h"
#include "application/ui/SettingsPage.h"

class wxRadioButton;

class CPageScheduledAirSettings : public CSettingsPage
{
public:
    enum
    {
        ScreenAllId = 2346,
        ScreenTotalId = 2347,
        PrintAllId = 2349,
        PrintTotalId = 2350,
    };

    explicit CPageScheduledAirSettings(wxWindow* parent);

    bool OnApply() override;

private:
    CScheduledAirSettings m_settings;
    wxRadioButton* m_screenAll = nullptr;
    wxRadioButton* m_printAll = nullptr;
};
