#pragma once

// The kill-rule administration (placeholder until the dialog is built).

#include "platform/CString.h"

class COfferDlgBarBase;

class CAdminDialog
{
public:
    // Builds, runs and ends the dialog with the bar's search parameters.
    static int RunFor(COfferDlgBarBase& bar, const CString& searchParams);
};
