/*
 * Shows two independent pairs of radio buttons, total only or all components, one for the screen
 * and one for the printed confirmation. The settings are loaded under the user's name before the
 * controls exist, and OnApply saves both choices under the name current at that time.
 */
#include "application/ui/PageScheduledAirSettings.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "application/OfferViewApp.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "platform/wx/WxConversions.h"

namespace {

CString UserName()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->Agent().m_strUserName : CString();
}

}  // namespace

CPageScheduledAirSettings::CPageScheduledAirSettings(wxWindow* parent)
    : CSettingsPage(parent)
    , m_settings(CScheduledAirSettings::Load(UserName()))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Builds one framed pair and returns its "all" button. The two buttons exclude each other, so
    // that one's value is enough for OnApply to know the choice.
    const auto group = [&](UINT caption, int totalId, UINT totalText, int allId, UINT allText, bool all,
                           bool marksChange) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, ToWx(LoadAppText(caption)));
        auto* total = new wxRadioButton(
            box->GetStaticBox(), totalId, ToWx(LoadAppText(totalText)), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        auto* every = new wxRadioButton(box->GetStaticBox(), allId, ToWx(LoadAppText(allText)));
        (all ? every : total)->SetValue(true);
        box->Add(total, 0, wxALL, 4);
        box->Add(every, 0, wxALL, 4);
        // The print pair is built without this handler, so a choice there does not call
        // SetModified. OnApply reads both pairs whatever the flag says, so the choice is still
        // saved when the sheet applies.
        if (marksChange) {
            for (wxRadioButton* button : {total, every})
                button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetModified(); });
        }
        sizer->Add(box, 0, wxALL | wxEXPAND, 8);
        return every;
    };
    m_screenAll = group(IDS_SAIR_SCREEN_GROUP, ScreenTotalId, IDS_SAIR_SCREEN_TOTAL, ScreenAllId, IDS_SAIR_SCREEN_ALL,
        m_settings.screenDetails, true);
    m_printAll = group(IDS_SAIR_PRINT_GROUP, PrintTotalId, IDS_SAIR_PRINT_TOTAL, PrintAllId, IDS_SAIR_PRINT_ALL,
        m_settings.confirmationDetails, false);
    SetSizer(sizer);
}

bool CPageScheduledAirSettings::OnApply()
{
    m_settings.screenDetails = m_screenAll->GetValue();
    m_settings.confirmationDetails = m_printAll->GetValue();
    if (m_settings.Save(UserName())) {
        SetModified(false);
        return true;
    }
    TellSaveFailed();
    return false;
}
