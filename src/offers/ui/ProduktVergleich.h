#pragma once

// The product comparison of an offer (placeholder until the dialog is built).

#include "search/ui/BarOfferDialogs.h"

class CProduktVergleich
{
public:
    // Builds, runs and ends the dialog for a bar's request.
    static int RunFor(COfferDlgBarBase& bar, const SComparisonRequest& request);
};
