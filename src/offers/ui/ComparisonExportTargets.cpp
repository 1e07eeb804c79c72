/*
 * Asks the export table which targets the agency's rights give for a tour operator, and falls back
 * to two fixed ones when the table yields none, so the caller's list is never empty.
 */
#include "offers/ui/ComparisonExportTargets.h"

#include "application/OffersContext.h"
#include "common/AppStrings.h"

SExportTargetChoice CComparisonExportTargets::For(const IOffersContext& context, const CString& tourOperator,
    UINT serviceCenterCaption, UINT bookingMaskCaption)
{
    const SExportRightsContext rights = context.ExportRights();
    SExportTargetChoice choice = CExportTargetTable::FillExportTargetCombo(rights, tourOperator, true);
    CExportTargetTable::FillExportTargetList(rights, tourOperator, choice);
    if (choice.entries.empty()) {
        choice.entries = {{ServiceCenter, LoadAppText(serviceCenterCaption)},
            {BookingMask, LoadAppText(bookingMaskCaption)}};
        // Index 0 preselects the ServiceCenter, so it must stay first.
        choice.selected = 0;
    }
    return choice;
}
