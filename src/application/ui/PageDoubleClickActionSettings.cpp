/*
 * Offers the double-click actions as one radio group and saves the chosen one. The constructor
 * reads the stored action and the feature bits, and each button's handler keeps m_action current,
 * so OnApply saves that member without asking the controls. ActionOfButton is the one place where
 * control ids become action values.
 */
#include "application/ui/PageDoubleClickActionSettings.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "application/DoubleClickSettings.h"
#include "application/OfferViewApp.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "platform/wx/WxConversions.h"

CPageDoubleClickActionSettings::CPageDoubleClickActionSettings(wxWindow* parent)
    : CSettingsPage(parent)
{
    DWORD features1 = 0;
    if (const COfferViewApp* app = AfxGetApp()) {
        m_action = app->Switches().m_nDoubleClickAction;
        features1 = app->Agent().m_session.GetFeatures2();
    }
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, ToWx(LoadAppText(IDS_DOUBLE_CLICK_GROUP)));
    const std::pair<int, UINT> buttons[] = {{OfficeDefaultId, IDS_DOUBLE_CLICK_OFFICE},
        {ProductComparisonId, IDS_DOUBLE_CLICK_COMPARISON}, {MultiVacancyId, IDS_DOUBLE_CLICK_MULTI_VACANCY},
        {VacancyWindowId, IDS_DOUBLE_CLICK_VACANCY}};
    // The shown action may differ from the stored one, depending on the features. m_action keeps
    // the stored value until the agent picks a button.
    const int shown = CDoubleClickSettings::ShownAction(m_action, features1);
    bool first = true;
    for (const auto& [id, text] : buttons) {
        auto* button = new wxRadioButton(
            box->GetStaticBox(), id, ToWx(LoadAppText(text)), wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0);
        first = false;
        button->SetValue(ActionOfButton(id) == shown);
        // The button is created in any case and merely hidden, so the group stays complete.
        if (id == ProductComparisonId)
            button->Show(CDoubleClickSettings::OffersProductComparison(features1));
        button->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) {
            const int action = ActionOfButton(id);
            // Choosing the action already held in m_action is no change and does not enable Apply.
            if (action != m_action) {
                m_action = action;
                SetModified();
            }
        });
        box->Add(button, 0, wxALL, 6);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxALL | wxEXPAND, 8);
    SetSizer(sizer);
}

int CPageDoubleClickActionSettings::ActionOfButton(int id)
{
    switch (id) {
    case VacancyWindowId:
        return CDoubleClickSettings::VacancyWindow;
    case MultiVacancyId:
        return CDoubleClickSettings::MultiVacancy;
    case ProductComparisonId:
        return CDoubleClickSettings::ProductComparison;
    default:
        return CDoubleClickSettings::OfficeDefault;
    }
}

bool CPageDoubleClickActionSettings::OnApply()
{
    COfferViewApp* app = AfxGetApp();
    if (!IsModified() || app == nullptr)
        return true;
    if (!CDoubleClickSettings::Save(*app, m_action)) {
        TellSaveFailed();
        return false;
    }
    // Cleared only after a successful save; after a failure the page stays modified and the next
    // apply tries again.
    SetModified(false);
    return true;
}
