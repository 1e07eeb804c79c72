#pragma once

// The targets a comparison offers for handing an offer over: the agency's reservation systems
// for the offer's tour operator, the ServiceCenter among them. Markets and operators without a
// choice keep the ServiceCenter and the web booking mask.

#include "export/ExportTargetTable.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class IOffersContext;

class CComparisonExportTargets
{
public:
    // The export types of the two targets every comparison knows.
    static constexpr int ServiceCenter = 26;
    static constexpr int BookingMask = 100;

    // The targets for `tourOperator`; the fallback entries get the captions of the string ids.
    static SExportTargetChoice For(const IOffersContext& context, const CString& tourOperator,
        UINT serviceCenterCaption, UINT bookingMaskCaption);
};
