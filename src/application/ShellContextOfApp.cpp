/*
 * Connects the shell windows to the application's version, export rights and booking data.
 * ApplicationShellContext picks the running application's context or, when there is none, a
 * stand-alone one with default records. In the real context, the booking methods work on the one
 * booking record the application holds, so taking a page's offer, setting the trip-page mark and
 * restoring affect each other.
 */
#include "application/ShellContextOfApp.h"

#include "application/ExportRights.h"
#include "application/OfferViewApp.h"

namespace {

// Before the application object exists and after it is gone the windows read empty records, as
// they did when they found no application.
class CShellContextWithoutApp final : public IShellContext
{
public:
    const SAgentSession& Agent() const override { return m_agent; }
    const SAgentSwitches& Switches() const override { return m_switches; }
    const SProgramState& Program() const override { return m_program; }
    const SReferenceData& ReferenceData() const override { return m_referenceData; }
    IApplicationShell* Shell() const override { return nullptr; }
    IMainWindow* MainWindow() const override { return nullptr; }
    CAppNotices& Notices() override
    {
        // Returned by non-const reference, so it needs an object that outlives the call; being
        // static, it is created at the first use.
        static CAppNotices notices;
        return notices;
    }
    void ShowConnectionError(DWORD) const override { }
    CString ProgramVersion() const override { return COfferViewApp::ProgramVersion; }
    bool IsInTripPageLists(const CString&, int) const override { return false; }
    // True means the export is allowed, so the caller's fallback is left untouched.
    bool IrisFallbackExport(int, const CString&, int&) const override { return true; }
    SExportRightsContext ExportRights() const override { return {}; }
    const CBookingOfferData& BookingOffer() const override { return m_booking; }
    void TakeBookingOfferOfPage(const CString&, int) override { }
    void SetTripPageAfterExport(bool) override { }
    void RestoreBookingOffer(const CBookingOfferData&) override { }

private:
    SAgentSession m_agent;
    SAgentSwitches m_switches;
    SProgramState m_program;
    SReferenceData m_referenceData;
    CBookingOfferData m_booking;
};

}  // namespace

IShellContext& ApplicationShellContext()
{
    // Asked anew at each call, so a caller that comes before the application exists gets the empty
    // context and a later one the real context.
    if (COfferViewApp* app = AfxGetApp())
        return app->ShellContext();
    static CShellContextWithoutApp empty;
    return empty;
}

CString CShellContextOfApp::ProgramVersion() const
{
    const CString& version = m_app.Program().m_strVersion;
    return version.IsEmpty() ? CString(COfferViewApp::ProgramVersion) : version;
}

bool CShellContextOfApp::IsInTripPageLists(const CString& tourOperator, int travelType) const
{
    return m_app.IsInPaginarList(tourOperator, travelType);
}

bool CShellContextOfApp::IrisFallbackExport(int exportType, const CString& tourOperator, int& fallback) const
{
    return m_app.GetIrisFallbackExport(exportType, tourOperator, fallback);
}

SExportRightsContext CShellContextOfApp::ExportRights() const
{
    return CExportRights::Context(m_app);
}

const CBookingOfferData& CShellContextOfApp::BookingOffer() const
{
    return m_app.GetBookingOfferData();
}

void CShellContextOfApp::TakeBookingOfferOfPage(const CString& sessionJson, int xmlMode)
{
    CBookingOfferData& booking = m_app.GetBookingOfferData();
    booking.FromSessionJson(sessionJson);
    // Set after the JSON is read, so the caller's mode stands whatever the read left in this
    // field.
    booking.xmlModus = xmlMode;
}

void CShellContextOfApp::SetTripPageAfterExport(bool create)
{
    // Kept in the booking record itself, so RestoreBookingOffer also puts this mark back to its
    // state in the saved copy.
    m_app.GetBookingOfferData().createPaginar = create ? 1 : 0;
}

void CShellContextOfApp::RestoreBookingOffer(const CBookingOfferData& before)
{
    m_app.GetBookingOfferData() = before;
}
