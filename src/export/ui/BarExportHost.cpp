/*
 * Connects the export hub to one search bar and the surrounding program. For an export,
 * ExportInput and Settings gather the values of session, switches, booking offer and bar, and
 * PrepareExportRequest sets up the shared connection. Results go back through the message, status
 * bar and outcome methods, and records for a booking mask through OwnMask or OpenTaqMask. The
 * own-mask hook and the message sink are global to the program, so setting them affects all hosts,
 * while the context and the bar are references that must outlive the host.
 */
#include "export/ui/BarExportHost.h"

#include <wx/app.h>
#include <wx/checkbox.h>

#include "application/ExportContext.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "common/ShellExecute.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "export/ExportMessageText.h"
#include "export/ExportOutcomes.h"
#include "export/ExportTracker.h"
#include "net/SessionIdParameter.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBarBase.h"

namespace {

constexpr UINT kExclamationIcon = 0x30;
constexpr UINT kInformationIcon = 0x40;

// Not owned: whoever sets the hook keeps it alive until it is replaced or set to null.
IOwnMaskExport* g_ownMask = nullptr;
std::function<void(UINT, const CString&)> g_messageSink;

}  // namespace

// The hub receives this host while it is still being built. The members initialised before it are
// ready by then, because m_hub is declared last.
CBarExportHost::CBarExportHost(IExportContext& context, COfferDlgBarBase& bar)
    : m_context(context)
    , m_bar(bar)
    , m_mainWindowMask(bar)
    , m_hub(*this)
{ }

void CBarExportHost::SetOwnMaskExport(IOwnMaskExport* mask)
{
    g_ownMask = mask;
}

void CBarExportHost::SetMessageSink(std::function<void(UINT, const CString&)> sink)
{
    g_messageSink = std::move(sink);
}

void CBarExportHost::Log(const CString& line)
{
    WriteApplicationLog(line, false, false);
}

// The string id goes along with the finished text so that a message sink can tell messages apart
// without comparing texts.
void CBarExportHost::TellAbout(const CString& target, UINT stringId, const CString& detail)
{
    Show(stringId, CExportMessageText::AboutTarget(target, stringId, detail), kInformationIcon);
}

void CBarExportHost::TellTextAbout(const CString& target, const CString& text)
{
    Show(0, CExportMessageText::AboutTargetText(target, text), kExclamationIcon);
}

void CBarExportHost::Show(UINT stringId, const CString& text, UINT icon)
{
    // The sink comes first and replaces the message box; it does not get the icon. Without a sink
    // the shell shows the text, and without a shell the text goes to the application log, so it is
    // not lost.
    if (g_messageSink) {
        g_messageSink(stringId, text);
        return;
    }
    if (IApplicationShell* shell = m_context.Shell())
        shell->ShowMessage(text, icon);
    else
        WriteApplicationLog(L"Meldung: " + text, false, false);
}

void CBarExportHost::ShowConnectionError(DWORD error)
{
    m_context.ShowConnectionError(error);
}

void CBarExportHost::ExportEnded(bool delivered)
{
    CExportOutcomes::Tell(m_bar.GetSafeHwnd(), delivered);
}

// Without a shell the notice is dropped, unlike the messages of Show, which fall back to the log.
void CBarExportHost::ShowDelivered(const CString& target)
{
    if (IApplicationShell* shell = m_context.Shell())
        shell->ShowStatusText(CExportMessageText::Delivered(target));
}

// Collects the input of one request from the current state of session, switches, booking offer and
// bar. Optional parts whose condition does not hold keep the default of SCrsExportInput.
SCrsExportInput CBarExportHost::ExportInput(int exportType, const CString& params)
{
    SCrsExportInput input;
    input.exportType = exportType;
    input.params = params;
    const SAgentSession& agent = m_context.Agent();
    const CSessionContext& session = agent.m_session;
    CUrlDirectory::Instance().GetPath(
        URLID_API_CRS_EXPORT, input.path, agent.m_strCountry, m_context.Program().m_strLanguage);
    input.version = m_context.Program().m_strVersion;
    input.sessionId = agent.SessionId();
    input.country = agent.m_strCountry;
    input.kid = session.GetKid();
    input.userId = static_cast<int>(session.GetUserId());
    input.subAgencyId = static_cast<int>(session.GetSubAgencyId());
    input.agencyName = agent.m_strAgencyName;
    input.subAgencyName = CString(session.GetSubAgencyName().c_str());
    input.webMaskStart = (m_context.Switches().m_dwSwitches & Switch0::WebMaskMode) != 0;
    input.debug = (m_context.Switches().m_dwSwitches & Switch0::DebugMode) != 0;
    // The booking parameters are taken over only when the offer carries a Vakanz session id; the
    // SE3 mode is copied either way.
    const CBookingOfferData& booking = m_context.BookingOffer();
    if (booking.HasVakanzSessionId())
        input.bookingUrlParams = booking.GetBookingUrlParams();
    input.se3Mode = booking.IsSe3Mode();
    input.travelTypeCode = m_bar.GetPortText();
    input.regionKey = m_bar.State().strSelectedRegion;
    input.hotelKey = m_bar.State().strSelectedHotel;
    // Parameters that already name the travellers with "&personen=" are left as they are.
    // Otherwise the bar supplies its own, so the two sets are not both sent.
    if (params.Find(L"&personen=") < 0)
        input.barParams = m_bar.GetParams(-1, 0, CString());
    // The cast gives null when the bar has no such control or it is not a check box, and the
    // option then keeps its default.
    if (const auto* specialOffers = dynamic_cast<const wxCheckBox*>(m_bar.FindWindow(BarId::SpecialOffers)))
        input.specialOffers = specialOffers->IsChecked();
    input.tracker = ExportTracker::Current();
    if (ISearchBarFrame* frame = m_bar.GetFrame(); frame != nullptr && frame->IsMarketplaceWorkspace())
        input.marketplaceParams = frame->GetMarketplaceParams();
    // The function holds a reference to the session, not a copy. Insurance is looked up at the
    // time of the call, so the input must not be used after the session is gone.
    input.insuranceOf = [&session](const CString& tourOperator) {
        return CString(session.GetInsuranceForTourOperator(tourOperator.GetString()).c_str());
    };
    return input;
}

// Read anew on each call, so a changed switch or deployment setting reaches the next export. The
// log flag comes from the second switch word, the debug flag from the first.
SExportSettings CBarExportHost::Settings()
{
    SExportSettings settings;
    settings.codePage = GetAnsiCodePage();
    settings.crsLog = (m_context.Switches().m_dwSwitches2 & Switch1::LogCrsExport) != 0;
    settings.debug = (m_context.Switches().m_dwSwitches & Switch0::DebugMode) != 0;
    settings.clientTimeoutMs = m_context.DeploymentSettings().exportClientTimeoutMs;
    settings.sellingPlatformAccessKey = m_context.DeploymentSettings().sellingPlatformAccessKey;
    return settings;
}

// Prepares the program's shared connection for a GET, so another request must not set it up
// between this call and the sending. When connecting fails it returns false with the extra headers
// already cleared, but the old path and body still in place.
bool CBarExportHost::PrepareExportRequest(const CString& url)
{
    // A GET without the form headers a ServiceCenter transfer may have left.
    g_sslConnection.SetExtraHeaders(std::wstring());
    if (!g_sslConnection.Connect())
        return false;
    g_sslConnection.SetRequestPath(url.Std());
    // Empties the shared body, which may still hold the data of an earlier request.
    g_strRequestBody.Empty();
    return true;
}

void CBarExportHost::ClearWebMaskStart()
{
    m_context.EndWebMaskMode();
}

std::filesystem::path CBarExportHost::DataFolder()
{
    return KnownFolders::DataFolder();
}

void CBarExportHost::WriteDetailLog(const CString& fileName, const CString& text)
{
    WriteApplicationDetailLog(fileName, text, true, true);
}

// Hands the record to the forwarding page as URL parameters instead of to a local program. False
// means that the directory gave no URL; true means that the address was built and passed on for
// opening.
bool CBarExportHost::ExportToAirob(const CString& record)
{
    CString url;
    if (!CUrlDirectory::Instance().GetUrl(
            URLID_PAGES_FORWARD, url, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage))
        return false;
    AppendSessionId(url, m_context.Agent().SessionId());
    url += L"&" + record;
    // Runs after the record has been appended, so it also renames the parameter when it comes from
    // the record: "job=vr_airob" becomes "target=vr_airob".
    url.Replace(L"job=vr_airob", L"target=vr_airob");
    ShellExecuteAndLog(nullptr, L"open", url, CString(), CString(), 5);
    return true;
}

// False when the bar has no frame, or when the frame does not open the mask.
bool CBarExportHost::OpenTaqMask(const CString& record)
{
    ISearchBarFrame* frame = m_bar.GetFrame();
    return frame != nullptr && frame->OpenTaqMaskWithRecord(record);
}

IOwnMaskExport& CBarExportHost::OwnMask()
{
    // Decided on each call, so a hook set or removed later also applies to hosts that already
    // exist.
    return g_ownMask != nullptr ? *g_ownMask : static_cast<IOwnMaskExport&>(m_mainWindowMask);
}

void CBarExportHost::CMainWindowMask::TakeExportRecord(const CString& record, WPARAM requestWParam)
{
    // The main window's booking mask reads its record, and the export log after it, from the
    // global answer when UM_REQUESTDATA reaches it.
    g_strResponse = record;
    m_bar.NotifyExportDone(requestWParam);
}

bool CBarExportHost::WantsTripPage()
{
    // The offer must ask for the page and a main window must exist, since that window is what
    // PostTripPage sends its request to.
    return m_context.BookingOffer().createPaginar != 0 && m_context.MainWindow() != nullptr;
}

void CBarExportHost::PostTripPage(int exportType)
{
    // The window is checked again, as it may have gone since WantsTripPage. The message is queued,
    // so the call returns before the page is made, and the export type travels in its first
    // parameter.
    if (IMainWindow* mainWindow = m_context.MainWindow())
        PostMessage(mainWindow->GetSafeHwnd(), UM_GENERATEPAGINAR, static_cast<WPARAM>(exportType), 0);
}

void CBarExportHost::ResetBookingData()
{
    m_context.ResetBookingOffer();
}
