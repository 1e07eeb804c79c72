#pragma once

// The settings page of the reservation systems ("Res.-Systeme"): a row per system the server
// allows, with "GL" (listed), "BV" (preferred), its name and "EXP" (the agent's short code), and
// the export choice for IRIS.plus operators. The rules are CCrsSettings'.

#include <vector>

#include "application/CrsSettings.h"
#include "application/ui/SettingsPage.h"

class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

class CPageCrsSettings : public CSettingsPage
{
public:
    static constexpr int kListedId = 100;     // + system bit
    static constexpr int kPreferredId = 200;  // + system bit
    static constexpr int kShortCodeId = 400;  // + system bit
    static constexpr int kExportIrisId = 500;
    static constexpr int kExportTomaId = 501;
    static constexpr int kExportAskId = 502;

    CPageCrsSettings(wxWindow* parent, CPushOptionsToSession* pusher);

    bool OnApply() override;
    // The stored export choice was none (both bits); the page shows it as "ask every time" and
    // the sheet offers Apply, which keeps the repair once the agent changes something here.
    bool ExportChoiceRepaired() const { return m_settings.ExportChoiceNeedsRepair(); }

private:
    struct CRSROW
    {
        int bit = 0;
        wxCheckBox* listed = nullptr;
        wxRadioButton* preferred = nullptr;
        wxTextCtrl* shortCode = nullptr;
    };

    void BuildRows(wxSizer* sizer);
    void BuildExportChoice(wxSizer* sizer);
    DWORD ExportChoice() const;

    CCrsSettings m_settings;
    CPushOptionsToSession* m_pusher;
    std::vector<CRSROW> m_rows;
    // A radio group always shows one button chosen: without a stored preference the first row's
    // button counts only once the agent picked one.
    bool m_preferenceChosen = false;
    wxRadioButton* m_exportButtons[3] = {};
};
