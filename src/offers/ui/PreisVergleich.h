#pragma once

// The price comparison of an offer (placeholder until the dialog is built).

#include "search/ui/BarOfferDialogs.h"

class CPreisVergleich
{
public:
    // Builds, runs and ends the dialog for a bar's request; IDOK after a hand-over.
    static int RunFor(COfferDlgBarBase& bar, const SComparisonRequest& request);
};
