#pragma once

// The road of an offer to the agency's reservation system, for one search bar: the export
// request to the server, the evaluation of its answer, and the hand-over of the record to the
// channel of the export type. The request runs on the global request service; the channels that
// wait for a local client (TCP, the local HTTP service) run on a worker and report back on the UI
// thread, and while one runs a further export is refused, so no second export can overwrite the
// pending type or the record of the first.

#include <memory>
#include <optional>

#include "export/ExportHubHost.h"
#include "export/ExportReply.h"
#include "export/ExportType.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "platform/WorkerThread.h"

class CCrsExportHub
{
public:
    static constexpr int kNoExport = -1;
    static constexpr int kExportLogPending = -2;

    explicit CCrsExportHub(IExportHubHost& host);
    ~CCrsExportHub();
    CCrsExportHub(const CCrsExportHub&) = delete;
    CCrsExportHub& operator=(const CCrsExportHub&) = delete;

    // The export of `exportType`; `params` null: the parameter text of the previous export.
    // False when nothing was sent (refused, no channel, busy, no connection).
    bool OnCrsExport(int exportType, const CString* params);
    // The server's answer to the last export request (the bar's pending type is not the
    // ServiceCenter's).
    void OnExportReply(const CString& reply, WPARAM requestWParam);

    int GetPendingExportType() const { return m_pendingType; }
    void SetPendingExportType(int type) { m_pendingType = type; }
    int GetExportPort() const { return m_exportPort; }
    const CString& GetExportParams() const { return m_params; }
    // A channel runs on its worker.
    bool IsChannelRunning() const { return m_channelType.has_value(); }
    // The URL of the last request, until its answer was handled.
    const CString& GetLastRequest() const { return m_lastRequest; }

private:
    struct SChannelOutcome;

    bool Dispatch(int exportType, const CString& record, WPARAM requestWParam);
    bool DispatchTcp(int exportType, const CString& record, EExportChannel channel);
    void DispatchJackPlus(int exportType, const CString& record);
    void RunOnWorker(int exportType, std::function<SChannelOutcome()> work);
    void OnChannelDone();
    void Finish(int exportType, bool delivered);
    void WriteCrsLog(int exportType, const CString& request, const CString& response);
    void TellClientFailure(int exportType, UINT stringId, const CString& detail);
    CString ClientName(int exportType) const;

    IExportHubHost& m_host;
    int m_pendingType = kNoExport;
    int m_exportPort = -1;
    CString m_params;
    CString m_lastRequest;
    // The export whose channel runs on the worker, and its outcome once the worker is done.
    std::optional<int> m_channelType;
    std::unique_ptr<SChannelOutcome> m_outcome;
    CWorkerThread m_worker;
    CMessageTarget m_target;
};
