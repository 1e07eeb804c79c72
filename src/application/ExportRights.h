#pragma once

// The export-target choice's view of the session: the rights words, feature word, market,
// reference tables and installed mid-office clients, with the captions of the string tables.

#include "export/ExportTargetTable.h"

class COfferViewApp;

class CExportRights
{
public:
    // The context lives no longer than `app` (it refers to the app's IRIS table and session).
    static SExportRightsContext Context(const COfferViewApp& app);
};
