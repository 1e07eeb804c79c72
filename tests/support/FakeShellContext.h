#pragma once

// A shell context of plain records for tests that build a shell window alone: the test sets the
// records, the main window and the answers, and publishes on `notices` as the application would.

#include "application/ShellContext.h"
#include "support/FakeAppContext.h"

namespace vel::test {

class FakeShellContext final : public FakeAppContext<IShellContext>
{
public:
    CString ProgramVersion() const override { return program.m_strVersion; }
    bool IsInTripPageLists(const CString&, int) const override { return inTripPageLists; }
    bool IrisFallbackExport(int, const CString&, int&) const override { return true; }
    SExportRightsContext ExportRights() const override { return {}; }
    const CBookingOfferData& BookingOffer() const override { return booking; }
    void TakeBookingOfferOfPage(const CString& sessionJson, int xmlMode) override
    {
        booking.FromSessionJson(sessionJson);
        booking.xmlModus = xmlMode;
    }
    void SetTripPageAfterExport(bool create) override { booking.createPaginar = create ? 1 : 0; }
    void RestoreBookingOffer(const CBookingOfferData& before) override { booking = before; }

    CBookingOfferData booking;
    bool inTripPageLists = false;
};

}  // namespace vel::test
