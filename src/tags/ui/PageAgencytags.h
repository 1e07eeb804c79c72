#pragma once

// The settings page of the agency tags ("Ketten-Attribute"): like the hotel tags' page, and it
// uploads new icons; right-clicks on its icon picker open nothing.

#include "tags/ui/TagSettingsPage.h"

namespace korvell::agencytags {

class CPageAgencytags : public basetags::CTagSettingsPage
{
public:
    CPageAgencytags(wxWindow* parent, basetags::ITags& store)
        : CTagSettingsPage(parent, store, EKind::AgencyTags)
    { }
};

}  // namespace korvell::agencytags
