/*
 * Declares the adapter through which shell windows reach the application's session and booking
 * data; it adds no state of its own.
 */
#pragma once

// The shell windows' context on the application object.

#include "application/AppContextOfApp.h"
#include "application/ShellContext.h"

class COfferViewApp;

class CShellContextOfApp final : public CAppContextOfApp<IShellContext>
{
public:
    explicit CShellContextOfApp(COfferViewApp& app)
        : CAppContextOfApp(app)
    { }

    CString ProgramVersion() const override;
    bool IsInTripPageLists(const CString& tourOperator, int travelType) const override;
    bool IrisFallbackExport(int exportType, const CString& tourOperator, int& fallback) const override;
    SExportRightsContext ExportRights() const override;
    // Gives a reference, not a snapshot: whoever may need RestoreBookingOffer must copy the record
    // before TakeBookingOfferOfPage changes it.
    const CBookingOfferData& BookingOffer() const override;
    void TakeBookingOfferOfPage(const CString& sessionJson, int xmlMode) override;
    void SetTripPageAfterExport(bool create) override;
    void RestoreBookingOffer(const CBookingOfferData& before) override;
};
