/*
 * Shows the hotel image size as a single check box and, if it was changed, saves it on apply
 * through CMoreSettings, handing over the pusher the page was given.
 */
#include "application/ui/PageMoreTrashSettings.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "application/MoreSettings.h"
#include "application/OfferViewApp.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "platform/wx/WxConversions.h"

CPageMoreTrashSettings::CPageMoreTrashSettings(wxWindow* parent, CPushOptionsToSession* pusher)
    : CSettingsPage(parent)
    , m_pusher(pusher)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, ToWx(LoadAppText(IDS_MORE_HOTEL_INFO_GROUP)));
    m_largeImages = new wxCheckBox(box->GetStaticBox(), kLargeImagesId, ToWx(LoadAppText(IDS_MORE_LARGE_GIATA_IMAGES)));
    const COfferViewApp* app = AfxGetApp();
    // Without an app object the box starts clear. SetValue sends no check box event, so this does
    // not mark the page as modified.
    m_largeImages->SetValue(app != nullptr && CMoreSettings::LargeHotelImages(*app));
    m_largeImages->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
    box->Add(m_largeImages, 0, wxALL, 6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxALL | wxEXPAND, 8);
    SetSizer(sizer);
}

bool CPageMoreTrashSettings::OnApply()
{
    COfferViewApp* app = AfxGetApp();
    // An untouched page reports success without writing, so the sheet can close.
    if (!IsModified() || app == nullptr)
        return true;
    if (!CMoreSettings::SaveLargeHotelImages(*app, m_largeImages->GetValue(), m_pusher)) {
        TellSaveFailed();
        return false;
    }
    // Reached only after a successful save, so a refused change stays marked and is tried again on
    // the next apply.
    SetModified(false);
    return true;
}
