#pragma once

#include "search/ui/OfferDlgBarBase.h"

// The flight-only search bar (template 356).
class COfferDlgBarNurFlug : public COfferDlgBarBase
{
public:
    explicit COfferDlgBarNurFlug(wxWindow* parent);
    int GetBarKind() const override { return 4; }
};
