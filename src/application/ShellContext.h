#pragma once

// What the shell's windows (shell/ui) read of the application beyond what every context reads
// (IAppContext), and the few changes they make to it: the program's version, the trip-page lists
// and export rights of the session, and the booking data of the offer a popup frame transfers.
// The windows get it at construction and keep it; COfferViewApp owns the one of the running
// program (ShellContext()).

#include "application/AppContext.h"
#include "export/ExportTargetTable.h"
#include "offers/BookingOfferData.h"
#include "platform/CString.h"

class IShellContext : public IAppContext
{
public:
    // The version vr.ini gives, else the program's own.
    virtual CString ProgramVersion() const = 0;

    // Whether the login's trip-page lists hold the operator for the travel type.
    virtual bool IsInTripPageLists(const CString& tourOperator, int travelType) const = 0;
    // False when the operator may not get `exportType`; `fallback` is then the export to use.
    virtual bool IrisFallbackExport(int exportType, const CString& tourOperator, int& fallback) const = 0;
    // The export-target choice's view of the session; valid while this context lives.
    virtual SExportRightsContext ExportRights() const = 0;

    // The booking data of the offer that an export transfers.
    virtual const CBookingOfferData& BookingOffer() const = 0;
    // The offer page's booking session (its JSON) becomes the booking data, read in `xmlMode`.
    virtual void TakeBookingOfferOfPage(const CString& sessionJson, int xmlMode) = 0;
    // Whether a successful export goes on to generate the trip page.
    virtual void SetTripPageAfterExport(bool create) = 0;
    // Puts back the booking data an export that was refused replaced.
    virtual void RestoreBookingOffer(const CBookingOfferData& before) = 0;
};

// The running application's context, for the shell windows that libraries above the shell open
// (they have no shell context to pass on); without an application, one of empty records.
IShellContext& ApplicationShellContext();
