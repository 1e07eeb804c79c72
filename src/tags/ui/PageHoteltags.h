#pragma once

// The settings page of the hotel tags ("Doro-Attribute").

#include "tags/ui/TagSettingsPage.h"

namespace korvell::hoteltags {

class CPageHoteltags : public basetags::CTagSettingsPage
{
public:
    CPageHoteltags(wxWindow* parent, basetags::ITags& store)
        : CTagSettingsPage(parent, store, EKind::HotelTags)
    { }
};

}  // namespace korvell::hoteltags
