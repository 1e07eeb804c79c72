#pragma once

// The road of an offer to the agency's reservation system, for one search bar: the export
// request to the server, the evaluation of its answer, and the hand-over of the record to the
// channel of the export type. The request runs on the global request service through the hub's
// own ticket, so its answer (or failure) comes back to the hub itself; the channels that
// wait for a local client (TCP, the local HTTP service) run on a worker and report back on the UI
// thread. From the start of the request until its answer was handled and its channel is done, a
// further export is refused (a start would cancel the pending request, and its answer would then
// be taken for the second one), so no second export can overwrite the pending type, the
// parameter text or the record of the first.

#include <memory>
#include <optional>

#include "common/RequestTicket.h"
#include "export/ExportHubHost.h"
#include "export/ExportReply.h"
#include "export/ExportType.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "platform/WorkerThread.h"

class CCrsExportHub : private IRequestClient
{
public:
    static constexpr int kNoExport = -1;
    static constexpr int kExportLogPending = -2;

    explicit CCrsExportHub(IExportHubHost& host);
    ~CCrsExportHub() override;
    CCrsExportHub(const CCrsExportHub&) = delete;
    CCrsExportHub& operator=(const CCrsExportHub&) = delete;

    // The export of `exportType` with the offer's parameter text (the bar keeps the text of the
    // previous export for a request that names none). False when nothing was sent (refused, no
    // channel, busy, no connection).
    bool OnCrsExport(int exportType, const CString& params);
    // The export of a request a page built itself (the car-rental page's booking, whose address
    // names the car): the same rule for a running export, the same answer road. False when
    // nothing was sent.
    bool OnPageExport(int exportType, const CString& url);

    // The export that runs or ran last (kNoExport once its record went to the booking mask).
    int GetPendingExportType() const { return m_nPendingExportType; }
    int GetExportPort() const { return m_nExportPort; }
    // The parameter text of the export that was sent last.
    const CString& GetExportParams() const { return m_strExportParams; }
    // A channel runs on its worker.
    bool IsChannelRunning() const { return m_channelType.has_value(); }
    // The export request waits for the server's answer (a failed or cancelled request ends it).
    bool IsRequestPending() const;
    // An export runs: its request is pending or its channel runs.
    bool IsBusy() const { return IsRequestPending() || IsChannelRunning(); }
    // The URL of the last request, until its answer was handled.
    const CString& GetLastRequest() const { return m_strLastExportRequest; }

private:
    struct SChannelOutcome;

    // The outcome of the export request, from the hub's ticket.
    void OnRequestAnswer(SRequestAnswer answer) override;
    // The server's answer to the export request.
    void OnExportReply(const CString& reply, WPARAM requestWParam);
    // The export request failed or was cancelled: logged and told, and the export has ended.
    void OnExportRequestFailed(WPARAM doneKind, DWORD error);
    // The host prepares the request, the ticket starts it. False when no connection can be opened.
    bool StartRequest(int exportType, const CString& url);

    // A further export while one runs is refused; a cancelled one still waiting for its notice
    // ends here. True when the export may start.
    bool MayStart(int exportType);
    bool Dispatch(int exportType, const CString& record, WPARAM requestWParam);
    bool ExportViaTcp(int exportType, const CString& record, EExportChannel channel);
    void ExportToJackPlus(int exportType, const CString& record);
    void RunOnWorker(int exportType, std::function<SChannelOutcome()> work);
    void OnChannelDone();
    void Finish(int exportType, bool delivered);
    void WriteCrsLog(int exportType, const CString& request, const CString& response);
    void FailReply(int exportType, const CString& logWhat, const CString& text);
    // A record with fields that stand empty names no offer: it is refused, told and logged.
    bool RefuseEmptyFields(int exportType, const CString& record);
    void EndCancelledRequest(const CString& what);
    void TellClientFailure(int exportType, UINT stringId, const CString& detail);
    void Tell(int exportType, UINT stringId, const CString& detail = CString());

    IExportHubHost& m_host;
    int m_nPendingExportType = kNoExport;
    int m_nExportPort = -1;
    CString m_strExportParams;
    CString m_strLastExportRequest;
    // The export request was started and its answer has not come yet.
    bool m_requestStarted = false;
    // The export whose channel runs on the worker, and its outcome once the worker is done.
    std::optional<int> m_channelType;
    std::unique_ptr<SChannelOutcome> m_outcome;
    CWorkerThread m_worker;
    CMessageTarget m_target;
    CRequestTicket m_ticket{*this};
};
