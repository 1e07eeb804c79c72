#pragma once

#include "search/ui/OfferDlgBarBase.h"

// The main search bar: template 193 on screens narrower than 1280 pixels, else 352.
class COfferDlgBar : public COfferDlgBarBase
{
public:
    COfferDlgBar(wxWindow* parent, int templateId);
};
