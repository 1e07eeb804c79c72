#pragma once

// The settings page of the double-click action ("Doppelklick"): what a double click on an offer
// opens. The rules are CDoubleClickSettings'.

#include "application/ui/SettingsPage.h"

class wxRadioButton;

class CPageDoubleClickActionSettings : public CSettingsPage
{
public:
    enum
    {
        OfficeDefaultId = 2310,
        VacancyWindowId = 2311,
        MultiVacancyId = 2312,
        ProductComparisonId = 2313,
    };

    explicit CPageDoubleClickActionSettings(wxWindow* parent);

    bool OnApply() override;
    int Action() const { return m_action; }

private:
    static int ActionOfButton(int id);

    int m_action = 0;
};
