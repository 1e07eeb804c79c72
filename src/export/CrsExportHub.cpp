/*
 * Carries an offer from the host's call to the final ExportEnded. MayStart gates the export, the
 * ticket runs the request, and OnRequestAnswer splits its outcome between OnExportReply and
 * OnExportRequestFailed. A usable record goes through Dispatch to one channel: those served
 * directly end the export within that call, while TCP and JackPlus run on the worker and come back
 * through UM_EXPORT_CHANNEL_DONE and OnChannelDone. m_requestStarted and m_channelType together
 * decide whether the hub is busy, and the worker body writes just m_outcome. Paths that close an
 * export call ExportEnded themselves, so their callers must not add a second one.
 */
#include "export/CrsExportHub.h"

#include <ctime>
#include <mutex>
#include <vector>

#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "common/SecretMasking.h"
#include "export/ExportStringIds.h"
#include "common/WinInetErrorCodes.h"
#include "common/WindowMessageIds.h"
#include "export/AutomationExports.h"
#include "export/BumaDdeExport.h"
#include "export/CrsExportLog.h"
#include "export/ExportMessageText.h"
#include "export/ExportPortFiles.h"
#include "export/ExportType.h"
#include "export/JackPlusChannel.h"
#include "export/TcpExportChannel.h"
#include "platform/WindowMessages.h"

// Filled on the worker and read in OnChannelDone after the join. The defaults describe a failure
// without a message, so the work sets `delivered` on success and the texts on failure.
struct CCrsExportHub::SChannelOutcome
{
    bool delivered = false;
    UINT stringId = 0;  // the message for the agent when not delivered
    // Goes into the agent's message, though TellClientFailure replaces it with the target's name
    // for a timeout.
    CString detail;
    // Goes to the host's log behind "failed: " and is not shown to the agent.
    CString logLine;
};

namespace {

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, whereas localtime would return a buffer shared by
    // the whole process.
    localtime_r(&now, &local);
    return local;
}

// What a channel tells goes to the agent under the name of the target it serves.
class CTargetFeedback : public IExportFeedback
{
public:
    // The target's name is resolved once here, so a channel passes string ids and details without
    // knowing its export type. The host is held by reference; Dispatch creates these objects as
    // locals that end with the channel call.
    CTargetFeedback(IExportHubHost& host, int exportType)
        : m_host(host)
        , m_target(CExportMessageText::TargetName(exportType))
    { }

    void Log(const CString& line) override { m_host.Log(line); }
    void Tell(UINT stringId, const CString& detail) override { m_host.TellAbout(m_target, stringId, detail); }

private:
    IExportHubHost& m_host;
    CString m_target;
};

}  // namespace

CCrsExportHub::CCrsExportHub(IExportHubHost& host)
    : m_host(host)
    , m_target([this](UINT message, WPARAM, LPARAM) -> LRESULT {
        // The handler captures `this`, which is why the destructor destroys the target before
        // anything else of the hub goes.
        if (message == UM_EXPORT_CHANNEL_DONE)
            OnChannelDone();
        return 0;
    })
{ }

CCrsExportHub::~CCrsExportHub()
{
    // The worker's post finds no target once the hub is gone; wait for the worker itself.
    m_target.Destroy();
    m_worker.Join();
}

void CCrsExportHub::Tell(int exportType, UINT stringId, const CString& detail)
{
    m_host.TellAbout(CExportMessageText::TargetName(exportType), stringId, detail);
}

bool CCrsExportHub::IsRequestPending() const
{
    // Both parts are needed: after a later request has cancelled this one, m_requestStarted is
    // still true but the ticket no longer runs. Such an export does not count as pending, and
    // MayStart or the cancel notice closes it.
    return m_requestStarted && m_ticket.IsRunning();
}

bool CCrsExportHub::StartRequest(int exportType, const CString& url)
{
    // The host has to prepare the connection before the ticket starts. On failure the hub's state
    // is untouched, because the callers set the pending type and m_requestStarted after a
    // successful return.
    if (!m_host.PrepareExportRequest(url)) {
        m_host.Log(L"Export to " + ExportTypeName(exportType) + L": no connection to the server");
        return false;
    }
    m_ticket.Start(true);
    return true;
}

void CCrsExportHub::OnRequestAnswer(SRequestAnswer answer)
{
    // An outcome that carries an answer but whose status is not Answered is passed on as maybe
    // cut, so OnExportReply can decide by channel whether the text may still be used.
    if (answer.IsAnswer())
        OnExportReply(
            answer.text, answer.status == ERequestStatus::Answered ? REQUESTDATA_COMPLETE : REQUESTDATA_MAYBE_CUT);
    else
        OnExportRequestFailed(answer.failureKind, answer.error);
}

bool CCrsExportHub::MayStart(int exportType)
{
    // Tests the running state before anything is stored. A refused call therefore leaves
    // m_strExportParams alone, which Dispatch may still need for the running export.
    if (IsBusy()) {
        // The running export keeps its type, its parameter text and its record.
        const int running = m_channelType ? *m_channelType : m_nPendingExportType;
        m_host.Log(L"Export to " + ExportTypeName(exportType) + L" refused: the export to " + ExportTypeName(running) +
            L" still runs");
        Tell(exportType, IDS_EXPORT_BUSY);
        return false;
    }
    // The last export's request was cancelled by a later request of the program; its notice is
    // still on its way and would arrive while this export's request runs.
    if (m_requestStarted)
        EndCancelledRequest(RequestFailureLogText(REQUESTDONE_CANCELLED, wininet::ERROR_INTERNET_OPERATION_CANCELLED));
    return true;
}

bool CCrsExportHub::OnCrsExport(int exportType, const CString& params)
{
    if (!MayStart(exportType))
        return false;
    // Stored before the query is built because ExportInput receives the member, and Dispatch asks
    // for the same input again when it needs the tracker codes.
    m_strExportParams = params;
    const SCrsExportInput input = m_host.ExportInput(exportType, m_strExportParams);
    const SCrsExportQuery query = CCrsExportQuery::Build(input);
    switch (query.outcome) {
    case SCrsExportQuery::EOutcome::WebMaskRefused:
        m_host.ClearWebMaskStart();
        Tell(exportType, IDS_EXPORT_PROFIPACK_REFUSED);
        return false;
    case SCrsExportQuery::EOutcome::NoChannel: {
        CString line;
        line.Format(L"ExportType steht auf %d, kein Export möglich", query.exportType);
        m_host.Log(line);
        Tell(exportType, IDS_EXPORT_NO_CHANNEL);
        return false;
    }
    case SCrsExportQuery::EOutcome::Send:
        break;
    }
    // Kept for GetExportPort. The TCP channels do not use it: ExportViaTcp takes its port from the
    // port files or a constant.
    m_nExportPort = query.port;
    // From here on the type in the query counts, not the one passed in, because Build may have
    // replaced it according to the country.
    if (!StartRequest(query.exportType, query.url))
        return false;
    m_strLastExportRequest = query.url;
    m_nPendingExportType = query.exportType;
    m_requestStarted = true;
    return true;
}

bool CCrsExportHub::OnPageExport(int exportType, const CString& url)
{
    if (!MayStart(exportType))
        return false;
    // The page brings a finished URL, so CCrsExportQuery::Build and its channel check are not run;
    // the check is made here instead. The type is used as given, and the stored parameter text and
    // port stay those of the earlier export.
    if (ExportChannelOf(exportType) == EExportChannel::None) {
        CString line;
        line.Format(L"ExportType steht auf %d, kein Export möglich", exportType);
        m_host.Log(line);
        Tell(exportType, IDS_EXPORT_NO_CHANNEL);
        return false;
    }
    if (!StartRequest(exportType, url))
        return false;
    m_strLastExportRequest = url;
    m_nPendingExportType = exportType;
    m_requestStarted = true;
    return true;
}

void CCrsExportHub::OnExportReply(const CString& reply, WPARAM requestWParam)
{
    // Cleared before any host callback, so the request no longer counts as pending when
    // ExportEnded is called.
    m_requestStarted = false;
    const int exportType = m_nPendingExportType;
    // Both markers are negative and name no target, so there is no channel to give the reply to;
    // the method returns without telling the host anything.
    if (exportType == kExportLogPending || exportType == kNoExport)
        return;
    // The copy is needed because the member is emptied at once, while the error line and the CRS
    // log further down still use the URL.
    const CString request = m_strLastExportRequest;
    m_strLastExportRequest.Empty();
    // The booking mask reads a cut answer itself and keeps the mask as it was; any other client
    // would take a cut record for the whole one.
    if (requestWParam == REQUESTDATA_MAYBE_CUT && ExportChannelOf(exportType) != EExportChannel::OwnBookingMask) {
        FailReply(exportType, L"answer maybe cut short",
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_ABORTED));
        return;
    }
    const SExportReply read = CExportReply::Read(reply);
    const SExportSettings settings = m_host.Settings();
    if (read.kind == SExportReply::EKind::Error) {
        CString line = CExportReply::ErrorLogLine(exportType, read);
        // The URL is added in debug mode only, and it passes through MaskSecretsForLog first.
        if (settings.debug)
            line += L" " + MaskSecretsForLog(request);
        m_host.Log(line);
        CString number;
        number.Format(L"%d", read.errorNumber);
        Tell(exportType, IDS_EXPORT_INTERNAL_ERROR, number);
        m_host.ResetBookingData();
        m_host.ExportEnded(false);
        return;
    }
    if (read.kind == SExportReply::EKind::Empty) {
        m_host.Log(L"Export to " + ExportTypeName(exportType) + L": the server sent no record");
        Tell(exportType, IDS_EXPORT_EMPTY_REPLY, CExportMessageText::TargetName(exportType));
        m_host.ResetBookingData();
        m_host.ExportEnded(false);
        return;
    }
    if (read.kind == SExportReply::EKind::Unreadable) {
        FailReply(exportType, L"unreadable answer \"" + EscapedAnswerStart(reply) + L"\"", UnreadableAnswerText());
        return;
    }
    // Placed after the checks above, so error, empty and unreadable replies do not enter the CRS
    // log. A record refused for empty fields does, because that check follows.
    if (settings.crsLog)
        WriteCrsLog(exportType, request, reply);
    if (RefuseEmptyFields(exportType, reply))
        return;
    // False from Dispatch means that no channel took the record and nobody has ended the export,
    // so it is ended here. After true, the channel's case has ended it already or OnChannelDone
    // will.
    if (!Dispatch(exportType, reply, requestWParam) && !m_channelType)
        Finish(exportType, false);
}

void CCrsExportHub::OnExportRequestFailed(WPARAM doneKind, DWORD error)
{
    // The ticket hands over only the current request's outcome; a cancelled export that the
    // next one already ended (MayStart) has nothing left to end.
    if (!m_requestStarted)
        return;
    const ERequestFailure failure = ClassifyRequestFailure(doneKind, error);
    const CString what = RequestFailureLogText(doneKind, error);
    // The booking data of this offer must not ride along with the next export of another.
    m_host.ResetBookingData();
    if (failure == ERequestFailure::Cancelled) {
        // A later request of the program took over (the agent started a search): nothing to tell.
        EndCancelledRequest(what);
        return;
    }
    m_requestStarted = false;
    m_strLastExportRequest.Empty();
    const int exportType = m_nPendingExportType;
    m_host.Log(L"Export to " + ExportTypeName(exportType) + L" failed: " + what);
    // A missing connection is reported through the host's own connection message with the error
    // code; other failures get a text under the target's name.
    if (failure == ERequestFailure::NoConnection)
        m_host.ShowConnectionError(error);
    else
        m_host.TellTextAbout(CExportMessageText::TargetName(exportType), RequestFailureText(doneKind, error));
    m_host.ExportEnded(false);
}

bool CCrsExportHub::RefuseEmptyFields(int exportType, const CString& record)
{
    // The booking mask shows its document's empty fields to the agent, who fills them in.
    if (ExportChannelOf(exportType) == EExportChannel::OwnBookingMask)
        return false;
    const std::vector<CString> empty = CExportReply::EmptyFields(record);
    if (empty.empty())
        return false;
    CString names;
    // The separator is left out before the first name, so the fields "a" and "b" give "a, b".
    for (const CString& name : empty)
        names += (names.IsEmpty() ? L"" : L", ") + name;
    m_host.Log(L"Export to " + ExportTypeName(exportType) + L" refused: the record's fields " + names + L" are empty");
    Tell(exportType, IDS_EXPORT_RECORD_EMPTY_FIELDS, names);
    m_host.ResetBookingData();
    m_host.ExportEnded(false);
    return true;
}

// Serves two callers: the cancel notice itself, and MayStart when the next export comes before
// that notice. Clearing m_requestStarted makes sure that just one of them reports the end.
void CCrsExportHub::EndCancelledRequest(const CString& what)
{
    m_requestStarted = false;
    m_strLastExportRequest.Empty();
    m_host.Log(L"Export to " + ExportTypeName(m_nPendingExportType) + L" stopped: " + what);
    m_host.ExportEnded(false);
}

// Closes an export whose reply arrived but cannot be used, with one text for the log and another
// for the agent. ExportEnded is called here, so callers return right after it and must not go on
// to Finish.
void CCrsExportHub::FailReply(int exportType, const CString& logWhat, const CString& text)
{
    m_host.Log(L"Export to " + ExportTypeName(exportType) + L" failed: " + logWhat);
    m_host.TellTextAbout(CExportMessageText::TargetName(exportType), text);
    m_host.ResetBookingData();
    m_host.ExportEnded(false);
}

// True means that the export was ended in here or now runs on the worker; false leaves the ending
// to OnExportReply. A new channel case must keep to this, or the host is told of the end twice or
// not at all.
bool CCrsExportHub::Dispatch(int exportType, const CString& record, WPARAM requestWParam)
{
    const SExportSettings settings = m_host.Settings();
    const EExportChannel channel = ExportChannelOf(exportType);
    // TCP channels are sorted out first because they share one path and can still refuse the
    // record, which is why their result is passed through.
    if (IsTcpChannel(channel))
        return ExportViaTcp(exportType, record, channel);
    switch (channel) {
    case EExportChannel::SellingPlatform: {
        SSellingPlatformExport input;
        input.exportType = exportType;
        input.record = record;
        input.accessKey = settings.sellingPlatformAccessKey;
        // The tracker codes are not part of the record, so they are taken from a fresh input built
        // with the parameter text stored at the start.
        const SCrsExportInput values = m_host.ExportInput(exportType, m_strExportParams);
        values.tracker.GetScreenCode(input.tracker1);
        values.tracker.GetOriginCode(input.tracker2);
        input.installedVersion = m_host.GetAmadeusVersion();
        CTargetFeedback feedback(m_host, exportType);
        const bool delivered = CAutomationExports::ExportToSellingPlatform(m_host.AutomationClient(), input, feedback);
        Finish(exportType, delivered);
        return true;
    }
    case EExportChannel::Cets: {
        CTargetFeedback feedback(m_host, exportType);
        const bool delivered =
            CAutomationExports::ExportToCets(m_host.AutomationClient(), {record, settings.debug}, feedback);
        Finish(exportType, delivered);
        return true;
    }
    case EExportChannel::Dde: {
        CTargetFeedback feedback(m_host, exportType);
        // The DDE hand-over runs right here on the calling thread, and its result goes straight
        // into Finish.
        Finish(exportType, CBumaDdeExport::ExportViaDde(m_host.DdeClient(), record, settings.codePage, feedback));
        return true;
    }
    case EExportChannel::AirobPage: {
        const bool opened = m_host.ExportToAirob(record);
        if (!opened)
            TellClientFailure(exportType, IDS_EXPORT_CLIENT_UNAVAILABLE, CExportMessageText::TargetName(exportType));
        Finish(exportType, opened);
        return true;
    }
    case EExportChannel::JackPlus:
        ExportToJackPlus(exportType, record);
        return true;
    case EExportChannel::TaqMask:
        Finish(exportType, m_host.OpenTaqMask(record));
        return true;
    case EExportChannel::OwnBookingMask:
        // Cleared before the mask takes the record, so GetPendingExportType already reports
        // kNoExport during that call. This case skips Finish: there is no delivery message or trip
        // page, and the booking data is not reset. The request code goes along because the mask
        // judges a cut answer itself.
        m_nPendingExportType = kNoExport;
        m_host.OwnMask().TakeExportRecord(record, requestWParam);
        m_host.ExportEnded(true);
        return true;
    default: {
        CString line;
        line.Format(L"ExportType steht auf %d, kein Export möglich", exportType);
        m_host.Log(line);
        Tell(exportType, IDS_EXPORT_NO_CHANNEL);
        return false;
    }
    }
}

// Port and characters are checked before the worker starts, so a refusal is told at once and
// returns false with m_channelType still empty. True means that the worker has the bytes and
// OnChannelDone will end the export.
bool CCrsExportHub::ExportViaTcp(int exportType, const CString& record, EExportChannel channel)
{
    SExportPort port;
    switch (channel) {
    case EExportChannel::TcpSabre:
        port = CExportPortFiles::ReadSabrePort();
        break;
    case EExportChannel::TcpSabreHoliday:
        port = CExportPortFiles::ReadSabreHolidayPort();
        break;
    case EExportChannel::TcpBosys:
        port = CExportPortFiles::ReadBosysPort();
        break;
    default:
        // No file is read here: the port is a constant, so it is marked valid and skips the range
        // check's refusal.
        port = {CExportPortFiles::kSynccessPort, true};
        break;
    }
    if (!port.valid) {
        CString line;
        line.Format(L"Export to %s: port %d outside the client's range", ExportTypeName(exportType), port.port);
        m_host.Log(line);
        // Each port file has its own range; the Sabre text names Merlin-Web's.
        Tell(exportType,
            channel == EExportChannel::TcpSabreHoliday ? IDS_EXPORT_HOLIDAY_PORT_OUT_OF_RANGE
                                                       : IDS_EXPORT_PORT_OUT_OF_RANGE);
        return false;
    }
    const SExportSettings settings = m_host.Settings();
    const STcpEncoding encoding = CTcpExportChannel::Encode(record, settings.codePage);
    // A single character that the code page cannot express stops the whole export before anything
    // is sent, and the agent is told which characters they are.
    if (!encoding.unrepresentable.empty()) {
        m_host.Log(L"Export to " + ExportTypeName(exportType) + L" stopped: characters the client cannot take: " +
            CString(encoding.unrepresentable.c_str()));
        Tell(exportType, IDS_EXPORT_UNREPRESENTABLE, CString(encoding.unrepresentable.c_str()));
        return false;
    }
    // The request was already logged with its reply in OnExportReply, so this entry holds the
    // record alone.
    if (settings.crsLog)
        WriteCrsLog(exportType, {}, record);
    m_host.WriteDetailLog(L"sabreexport.log", record);
    const std::chrono::milliseconds timeout(settings.clientTimeoutMs);
    const int tcpPort = port.port;
    // The work captures copies of the port, the bytes and the timeout, since the locals are gone
    // before the worker finishes. It touches neither the hub nor the host.
    RunOnWorker(exportType, [tcpPort, bytes = encoding.bytes, timeout] {
        const STcpExportResult result = CTcpExportChannel::Send(tcpPort, bytes, timeout);
        SChannelOutcome outcome;
        outcome.delivered = result.status == STcpExportResult::EStatus::Sent;
        // A timeout gets its own message; other failures carry the system's error text. A send
        // that succeeded leaves the string id at 0, which is not read then.
        if (result.status == STcpExportResult::EStatus::TimedOut) {
            outcome.stringId = IDS_EXPORT_TIMEOUT;
            // The count type of milliseconds differs between platforms, so the cast makes it match
            // %lld. Port 5001 with a timeout of 3000 gives "no answer on port 5001 within 3000
            // ms".
            outcome.logLine.Format(
                L"no answer on port %d within %lld ms", tcpPort, static_cast<long long>(timeout.count()));
        } else if (!outcome.delivered) {
            outcome.stringId = IDS_EXPORT_CLIENT_NOT_RESPONDING;
            outcome.detail = CTcpExportChannel::SystemErrorText(result.systemError);
            outcome.logLine.Format(L"port %d: %s", tcpPort, outcome.detail);
        }
        return outcome;
    });
    return true;
}

void CCrsExportHub::ExportToJackPlus(int exportType, const CString& record)
{
    const SExportSettings settings = m_host.Settings();
    const SJackPlusRequest request = CJackPlusChannel::BuildRequest(CJackPlusChannel::GetJackPlusUri(), record);
    if (settings.crsLog)
        WriteCrsLog(exportType, {}, CString(Utf8ToWide(request.url).c_str()));
    const std::chrono::milliseconds timeout(settings.clientTimeoutMs);
    // Nothing can refuse the record before the worker starts, so the method returns no result; a
    // failed send shows up in OnChannelDone. The request is captured by copy because the local
    // ends with this method.
    RunOnWorker(exportType, [request, timeout] {
        const SJackPlusResult result = CJackPlusChannel::Send(request, timeout);
        SChannelOutcome outcome;
        outcome.delivered = result.delivered;
        if (!result.delivered) {
            outcome.stringId = IDS_EXPORT_JACKPLUS_FAILED;
            outcome.detail = result.detail;
            outcome.logLine = L"JackPlus: " + result.detail;
        }
        return outcome;
    });
}

void CCrsExportHub::RunOnWorker(int exportType, std::function<SChannelOutcome()> work)
{
    // Marks the hub busy until OnChannelDone. The old outcome is dropped too, so a null m_outcome
    // there means that this run left none.
    m_channelType = exportType;
    m_outcome.reset();
    // The window handle is read before the worker starts, so the worker does not touch m_target,
    // which the destructor destroys while the worker may still run.
    const HWND target = m_target.GetSafeHwnd();
    m_worker.Start([this, work = std::move(work), target] {
        auto outcome = std::make_unique<SChannelOutcome>(work());
        // The outcome is read on the UI thread only after the post; the hub joins the worker
        // before it goes, so `this` outlives the body.
        m_outcome = std::move(outcome);
        PostMessage(target, UM_EXPORT_CHANNEL_DONE, 0, 0);
    });
}

void CCrsExportHub::OnChannelDone()
{
    // The join makes the worker's write to m_outcome complete before it is read here. It hardly
    // waits, as the post is the last thing the worker's body does.
    m_worker.Join();
    if (!m_channelType)
        return;
    const int exportType = *m_channelType;
    // Reset before Finish, so the hub is no longer busy when the host's callbacks run.
    m_channelType.reset();
    const std::unique_ptr<SChannelOutcome> outcome = std::move(m_outcome);
    // A missing outcome counts as not delivered; no message can be given then, but Finish still
    // ends the export.
    const bool delivered = outcome != nullptr && outcome->delivered;
    if (!delivered && outcome != nullptr) {
        m_host.Log(L"Export to " + ExportTypeName(exportType) + L" failed: " + outcome->logLine);
        TellClientFailure(exportType, outcome->stringId, outcome->detail);
    }
    Finish(exportType, delivered);
}

void CCrsExportHub::TellClientFailure(int exportType, UINT stringId, const CString& detail)
{
    if (stringId == IDS_EXPORT_TIMEOUT) {
        Tell(exportType, stringId, CExportMessageText::TargetName(exportType));
        return;
    }
    if (stringId == IDS_EXPORT_CLIENT_NOT_RESPONDING) {
        // The message names the client: "MerlinX" stands for the Sabre clients.
        const EExportChannel channel = ExportChannelOf(exportType);
        const CString client = channel == EExportChannel::TcpBosys ? L"Bosys"
            : channel == EExportChannel::TcpSynccess               ? L"Synccess"
                                                                   : L"MerlinX";
        // Client and error text travel in one detail string, parted by a line feed, for example
        // "Bosys\n" followed by the system's text.
        Tell(exportType, stringId, client + L"\n" + detail);
        return;
    }
    Tell(exportType, stringId, detail);
}

void CCrsExportHub::Finish(int exportType, bool delivered)
{
    if (delivered) {
        m_host.Log(L"Export to " + ExportTypeName(exportType) + L" delivered");
        m_host.ShowDelivered(CExportMessageText::TargetName(exportType));
    }
    // The booking data is kept in one case only, a delivered export whose trip page is wanted. A
    // delivery without that page resets it just as a failure does.
    if (delivered && m_host.WantsTripPage())
        m_host.PostTripPage(exportType);
    else
        m_host.ResetBookingData();
    m_host.ExportEnded(delivered);
}

void CCrsExportHub::WriteCrsLog(int exportType, const CString& request, const CString& response)
{
    // A log that cannot be written is noted in the host's log, and the export goes on regardless.
    if (!CCrsExportLog::Append(m_host.DataFolder(), exportType, request, response, LocalNow()))
        m_host.Log(L"CRS log " + CCrsExportLog::FileName(exportType) + L" could not be written");
}
