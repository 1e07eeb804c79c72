#pragma once

// What a double click on an offer does, as the agent chooses it: 0 the office's default, 1 the
// product comparison, 2 the multi-vacancy check, 3 the vacancy window. The offers grid reads
// the application's action at each double click, so a saved choice applies at once.

#include "platform/WinTypes.h"

class COfferViewApp;

class CDoubleClickSettings
{
public:
    enum EAction
    {
        OfficeDefault = 0,
        ProductComparison = 1,
        MultiVacancy = 2,
        VacancyWindow = 3,
    };

    // Whether the product comparison may be chosen (feature word 1).
    static bool OffersProductComparison(DWORD features1);
    // The choice the page shows for the stored action: the office default shows as the product
    // comparison where that is the office's default.
    static int ShownAction(int storedAction, DWORD features1);
    // Sets the application's action and writes "DCLK_AKTION"; false when the profile refused it.
    static bool Save(COfferViewApp& app, int action);
};
