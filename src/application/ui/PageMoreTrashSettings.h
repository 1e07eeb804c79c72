#pragma once

// The settings page of further settings ("Weitere"): large GIATA hotel images.

#include "application/ui/SettingsPage.h"

class wxCheckBox;

class CPageMoreTrashSettings : public CSettingsPage
{
public:
    static constexpr int kLargeImagesId = 2397;

    CPageMoreTrashSettings(wxWindow* parent, CPushOptionsToSession* pusher);

    bool OnApply() override;

private:
    CPushOptionsToSession* m_pusher;
    wxCheckBox* m_largeImages = nullptr;
};
