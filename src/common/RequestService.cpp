#include "common/RequestService.h"
#include "common/WindowMessageIds.h"

#include "common/LeadingNumber.h"
#include "common/ApplicationLog.h"
#include "common/RequestTicket.h"
#include "common/RequestTransport.h"
#include "common/WinInetErrorCodes.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "platform/WindowMessages.h"
#include "platform/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

CString g_strRequestBody;
CString g_strResponse;
std::atomic<std::intptr_t> g_hRequestThread{-1};
std::atomic<bool> g_bRequestCancelling{false};

// ---- numeric character references --------------------------------------------------------------

namespace {

// The value of a reference's text between "&#" and ";", cut to 16 bits as the servers' UTF-16
// references are: hexadecimal after a lower-case "x" (U+FFFF when no digit follows), else the
// leading decimal digits (none gives 0).
std::uint32_t ReferenceValue(std::wstring_view body)
{
    std::uint32_t value = 0;
    if (body.size() >= 2 && body.front() == L'x') {
        if (HexDigitValue(body[1]) < 0)
            return 0xFFFF;
        for (const wchar_t c : body.substr(1)) {
            const int digit = HexDigitValue(c);
            if (digit < 0)
                break;
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        return value & 0xFFFF;
    }
    for (const wchar_t c : body) {
        if (c < L'0' || c > L'9')
            break;
        value = value * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    return value & 0xFFFF;
}

// Only "&#" digits ";" or "&#x" hex digits ";" is a reference: anything else between "&#" and
// ";" is text, and decoding it would swallow those characters.
bool IsWellFormedReference(std::wstring_view body)
{
    const bool hex = !body.empty() && body.front() == L'x';
    const std::wstring_view digits = hex ? body.substr(1) : body;
    if (digits.empty())
        return false;
    for (const wchar_t c : digits) {
        if (hex ? HexDigitValue(c) < 0 : (c < L'0' || c > L'9'))
            return false;
    }
    return true;
}

// The servers' references have at most four digits: with the "x" of a hexadecimal one, five
// characters between "&#" and ";". A longer body is text.
constexpr std::size_t kLongestReference = 4;
constexpr std::size_t kLongestBody = kLongestReference + 1;

// The decoding of the non-ASCII character references as a filter of the text's blocks, so that
// an answer is decoded while it is written (CWideTextWriter): the text between references goes
// to the final text as it stands, each reference as its character. It looks at most one
// surrogate pair ahead; what a block ends in and the next block may still decide (a reference
// cut short, a high surrogate whose partner may follow) comes again at the start of the next
// block.
class CNonAsciiReferenceFilter final : public IWideTextFilter
{
public:
    std::size_t Filter(const wchar_t* chars, std::size_t count, bool last, std::wstring& out) override;
};

std::size_t CNonAsciiReferenceFilter::Filter(const wchar_t* chars, std::size_t count, bool last, std::wstring& out)
{
    std::size_t position = 0;       // the first character not handled yet
    std::size_t search = 0;         // where the search for the next "&#" goes on
    std::uint32_t pendingHigh = 0;  // a decoded high surrogate waiting for its partner
    std::size_t pendingStart = 0;   // where its reference begins
    const auto keep = [&](std::size_t from, std::size_t length) { out.append(chars + from, length); };
    const auto flushPendingHigh = [&] {
        if (pendingHigh)
            out.push_back(L'\xFFFD');
        pendingHigh = 0;
    };
    // The rest of the block from `start` waits for the next one, which may still make a reference
    // of it; a high surrogate right before it waits too, for its partner.
    const auto holdFrom = [&](std::size_t start) {
        if (start > position)
            flushPendingHigh();
        keep(position, start - position);
        return pendingHigh ? pendingStart : start;
    };
    while (search < count) {
        const wchar_t* ampersand = std::wmemchr(chars + search, L'&', count - search);
        if (!ampersand)
            break;
        const auto start = static_cast<std::size_t>(ampersand - chars);
        if (start + 1 == count) {
            if (last)
                break;
            return holdFrom(start);
        }
        if (chars[start + 1] != L'#') {
            search = start + 1;
            continue;
        }
        // Only "&#" digits ";" or "&#x" hex digits ";" with a short body is a reference: the ";"
        // must come within the longest body.
        const std::size_t bodyStart = start + 2;
        const std::size_t windowEnd = std::min(count, bodyStart + kLongestBody + 1);
        const wchar_t* semicolon = std::wmemchr(chars + bodyStart, L';', windowEnd - bodyStart);
        if (!semicolon && !last && count < bodyStart + kLongestBody + 1)
            return holdFrom(start);
        const auto end = semicolon ? static_cast<std::size_t>(semicolon - chars) : windowEnd;
        const std::wstring_view body(chars + bodyStart, end - bodyStart);
        const bool hex = body.size() >= 2 && body.front() == L'x';
        const std::uint32_t value = semicolon ? ReferenceValue(body) : 0;
        if (!semicolon || !IsWellFormedReference(body) || (hex ? body.size() - 1 : body.size()) > kLongestReference ||
            value < 0x80) {
            // Too long to be one of the servers' references, or an ASCII character that must stay
            // escaped: kept as it stands.
            flushPendingHigh();
            keep(position, bodyStart - position);
            position = search = bodyStart;
            continue;
        }
        if (start > position)
            flushPendingHigh();
        keep(position, start - position);
        if (pendingHigh && IsLowSurrogate(value)) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((pendingHigh - 0xD800) << 10) + (value - 0xDC00)));
            pendingHigh = 0;
        } else {
            flushPendingHigh();
            if (IsHighSurrogate(value)) {
                pendingHigh = value;
                pendingStart = start;
            } else {
                out.push_back(IsLowSurrogate(value) ? L'\xFFFD' : static_cast<wchar_t>(value));
            }
        }
        position = search = end + 1;
    }
    if (!last && pendingHigh && position == count)
        return holdFrom(count);
    flushPendingHigh();
    keep(position, count - position);
    return count;
}

}  // namespace

namespace {

std::atomic<IRequestTransport*> g_requestTransport{nullptr};

// Stands in while no connection is installed: every request fails as an internal error.
class CAbsentTransport final : public IRequestTransport
{
public:
    bool Connect() override { return false; }
    bool SendHttpRequest(const std::wstring&, const std::wstring&) override { return false; }
    std::wstring& ReadResponse(std::wstring& out) override
    {
        out.clear();
        return out;
    }
    bool IsSessionOpen() const override { return false; }
    void CloseHandles() override { }
    void Abort() override { }
    DWORD GetLastErrorCode() const override { return wininet::ERROR_INTERNET_INTERNAL_ERROR; }
    long GetStatusCode() const override { return 0; }
    void SetExtraHeaders(const std::wstring&) override { }
};

IRequestTransport& Transport()
{
    static CAbsentTransport absent;
    IRequestTransport* installed = g_requestTransport.load();
    return installed ? *installed : absent;
}

// Private message of the service: a worker hands its outcome to the UI thread.

struct SOutcome
{
    bool sent = false;
    DWORD error = 0;
    std::wstring answer;
    WPARAM dataWParam = REQUESTDATA_COMPLETE;
};

struct SDelivery
{
    std::uint64_t generation = 0;
    SOutcome outcome;
    // Set for an outcome the service itself tells a ticket (a cancel, a start that failed): it
    // goes to the ticket as it stands, the ticket drops it when the request is no longer its own.
    std::shared_ptr<SRequestTicketLink> notice;
};

// Set by the worker as its very last act, so that a cancel can wait a bounded time for it.
class CFinishedSignal
{
public:
    void Set()
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_finished; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_finished = false;
};

struct SRunningRequest
{
    std::uint64_t generation = 0;
    bool twin = false;
    HWND window = nullptr;  // the window, or for the twin its owner
    std::shared_ptr<CFinishedSignal> finished;
    // A ticket's request: its client hears the outcome instead of a window.
    std::shared_ptr<SRequestTicketLink> ticket;
};

WPARAM FailureWParam(DWORD error)
{
    // Our transport reports 12017 only when a cancel ended the transfer.
    if (error == wininet::ERROR_INTERNET_OPERATION_CANCELLED)
        return REQUESTDONE_CANCELLED;
    if ((error == wininet::ERROR_INTERNET_CONNECTION_ABORTED || error == wininet::ERROR_INTERNET_CONNECTION_RESET) &&
        g_bRequestCancelling.load())
        return REQUESTDONE_CANCELLED;
    return wininet::IsWinInetError(error) ? REQUESTDONE_WININET_ERROR : REQUESTDONE_OTHER_ERROR;
}

bool IsNotifiable(HWND window)
{
    return window && window != REQUEST_NO_WINDOW && IsWindow(window);
}

// A twin request for the target -1 runs, but nobody hears of it: neither call nor message.
bool IsRealTarget(const CServerCommunication* target)
{
    return target && target != REQUEST_NO_TARGET;
}

// Sends the prepared request on the shared connection and reads its answer; runs on the
// request's thread, which owns the connection meanwhile. The answer is decoded once, into the
// text that becomes g_strResponse, its references with it. `whileWaiting` runs once while the
// server prepares the answer (the log line of a window's request).
SOutcome Execute(const CString& body, const std::function<void()>& whileWaiting = nullptr)
{
    IRequestTransport& connection = Transport();
    SOutcome outcome;
    // The answer is decoded while it arrives, into the text the caller gets.
    CNonAsciiReferenceFilter references;
    connection.DecodeNextAnswerWhileReceiving(references);
    const std::wstring verb = body.IsEmpty() ? L"GET" : L"POST";
    const bool sent = whileWaiting ? connection.SendHttpRequestThen(verb, body.Std(), whileWaiting)
                                   : connection.SendHttpRequest(verb, body.Std());
    if (!sent) {
        outcome.error = connection.GetLastErrorCode();
        return outcome;
    }
    // An error page is not an answer: the caller hears the HTTP status as the failure.
    const long status = connection.GetStatusCode();
    if (status < 200 || status > 299) {
        outcome.error = static_cast<DWORD>(status);
        if (connection.IsSessionOpen())
            connection.CloseHandles();
        return outcome;
    }
    connection.ReadFilteredResponse(outcome.answer, references);
    outcome.sent = true;
    if (connection.IsSessionOpen()) {
        connection.CloseHandles();
        outcome.dataWParam = REQUESTDATA_COMPLETE;
    } else {
        outcome.dataWParam = REQUESTDATA_MAYBE_CUT;
    }
    return outcome;
}

// The outcome as a ticket's client gets it: the answer moved into it, a failure with the wParam
// a window would hear.
SRequestAnswer AnswerOf(std::uint64_t generation, SOutcome& outcome)
{
    SRequestAnswer answer;
    answer.generation = generation;
    if (outcome.sent) {
        answer.status =
            outcome.dataWParam == REQUESTDATA_COMPLETE ? ERequestStatus::Answered : ERequestStatus::AnsweredMaybeCut;
        answer.text = CString(std::move(outcome.answer));
        return answer;
    }
    answer.failureKind = FailureWParam(outcome.error);
    answer.status = answer.failureKind == REQUESTDONE_CANCELLED ? ERequestStatus::Cancelled : ERequestStatus::Failed;
    answer.error = outcome.error;
    return answer;
}

void DeliverToWindow(HWND window, SOutcome& outcome, bool immediately)
{
    if (outcome.sent)
        g_strResponse = CString(std::move(outcome.answer));
    if (!IsNotifiable(window))
        return;
    const UINT message = outcome.sent ? UM_REQUESTDATA : UM_REQUESTDONE;
    const WPARAM wParam = outcome.sent ? outcome.dataWParam : FailureWParam(outcome.error);
    const LPARAM lParam = outcome.sent ? 0 : static_cast<LPARAM>(outcome.error);
    // On the UI thread the answer in g_strResponse is handed to the window's handler at once,
    // so no later request can replace it before the handler has read it.
    if (immediately)
        SendMessage(window, message, wParam, lParam);
    else
        PostMessage(window, message, wParam, lParam);
}

// The worker's line: posted while its request waits for the server, so that it costs the
// request nothing (the log's own thread writes it).
void WriteStartLine()
{
    PostApplicationLog(L"start RequestProc");
}

void NotifyTwinOwner(const CServerCommunication* target, HWND owner, DWORD error)
{
    if (target != REQUEST_NO_TARGET && error != 0 && error != wininet::ERROR_INTERNET_OPERATION_CANCELLED &&
        IsNotifiable(owner))
        PostMessage(owner, UM_REQUESTDONE, static_cast<WPARAM>(error), 0);
}

// How long the end of the process waits for a request still running when nobody shut the
// service down before.
constexpr std::chrono::seconds kExitWait{2};

}  // namespace

// The one request that runs, its generation, and the hand-over of its outcome to the UI thread.
class CRequestService
{
public:
    static CRequestService& Instance()
    {
        static CRequestService* const service = [] {
            // Never destroyed: a worker that a cancel left behind may still report to it. The
            // workers are stopped and joined before static destruction begins (the program does
            // that itself; else at exit), and so before the router and the log they use go,
            // which are made first for that reason.
            CMessageRouter::Global();
            CApplicationLog::Instance();
            auto* made = new CRequestService();
            std::atexit([] { Instance().Shutdown(kExitWait); });
            return made;
        }();
        return *service;
    }

    bool Cancel();
    void Shutdown(std::chrono::milliseconds limit);
    void StartForWindow(HWND window);
    std::uint64_t StartForTicket(std::shared_ptr<SRequestTicketLink> ticket);
    // Tells a ticket an outcome that no worker produced (a cancel, a start that failed), through
    // the relay, so that it never arrives during the call that caused it.
    void PostTicketNotice(std::shared_ptr<SRequestTicketLink> ticket, std::uint64_t generation, DWORD error);
    // A number for a ticket's start that never ran.
    std::uint64_t NewGeneration()
    {
        std::lock_guard lock(m_mutex);
        return ++m_lastGeneration;
    }
    void StartForTwin(CServerCommunication* target, HWND owner);
    bool IsRunning()
    {
        std::lock_guard lock(m_mutex);
        return m_running.has_value();
    }

    void SetCancelWaitLimit(DWORD milliseconds) { m_cancelWaitLimit = std::chrono::milliseconds(milliseconds); }
    void SetArrowCursorHook(std::function<void()> hook)
    {
        std::lock_guard lock(m_mutex);
        m_arrowCursor = std::move(hook);
    }
    void RestoreArrowCursor()
    {
        std::function<void()> hook;
        {
            std::lock_guard lock(m_mutex);
            hook = m_arrowCursor;
        }
        if (hook)
            hook();
    }
    void SetBuiltInCredential(const CString& credential)
    {
        std::lock_guard lock(m_mutex);
        m_builtInCredential = credential;
    }
    CString BuiltInCredential()
    {
        std::lock_guard lock(m_mutex);
        return m_builtInCredential;
    }

private:
    CRequestService() = default;

    std::shared_ptr<CFinishedSignal> Register(
        bool twin, HWND window, std::uint64_t& generation, std::shared_ptr<SRequestTicketLink> ticket = nullptr);
    // Runs the prepared request on the worker; its outcome comes back through the relay.
    void RunThroughRelay(std::uint64_t generation, std::shared_ptr<CFinishedSignal> finished);
    bool EndIfCurrent(std::uint64_t generation);
    bool IsCurrent(std::uint64_t generation);
    // Ends the running request and posts its UM_REQUESTDONE; false when none ran.
    bool EndRunning();
    void EnsureRelay();
    LRESULT OnRelay(UINT message, LPARAM lParam);
    // Runs `job` on a worker; false when no thread could be had for it.
    bool RunOnWorker(std::function<void()> job);

    std::mutex m_mutex;
    std::uint64_t m_lastGeneration = 0;
    std::optional<SRunningRequest> m_running;
    std::chrono::milliseconds m_cancelWaitLimit{5000};
    std::function<void()> m_arrowCursor;
    CString m_builtInCredential{L"UmF2ZW5ob2xtOnRxNTdr"};
    CMessageTarget* m_relay = nullptr;  // made on the UI thread at the first start; never freed
    // One thread serves request after request. A cancelled request that did not end in time is
    // let go with its thread, and the next request gets a new one.
    CWorkerPool m_workers{1, 1};
};

std::shared_ptr<CFinishedSignal> CRequestService::Register(
    bool twin, HWND window, std::uint64_t& generation, std::shared_ptr<SRequestTicketLink> ticket)
{
    auto finished = std::make_shared<CFinishedSignal>();
    std::lock_guard lock(m_mutex);
    generation = ++m_lastGeneration;
    m_running = SRunningRequest{generation, twin, window, finished, std::move(ticket)};
    g_hRequestThread = static_cast<std::intptr_t>(generation);
    return finished;
}

bool CRequestService::EndIfCurrent(std::uint64_t generation)
{
    std::lock_guard lock(m_mutex);
    if (!m_running || m_running->generation != generation)
        return false;  // cancelled: a newer start owns the service now
    m_running.reset();
    g_hRequestThread = -1;
    return true;
}

bool CRequestService::IsCurrent(std::uint64_t generation)
{
    std::lock_guard lock(m_mutex);
    return m_running && m_running->generation == generation;
}

bool CRequestService::Cancel()
{
    if (!EndRunning())
        return true;
    return Transport().Connect();
}

void CRequestService::Shutdown(std::chrono::milliseconds limit)
{
    EndRunning();
    m_workers.Stop(limit);
}

bool CRequestService::RunOnWorker(std::function<void()> job)
{
    try {
        m_workers.Submit(std::move(job));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool CRequestService::EndRunning()
{
    std::optional<SRunningRequest> cancelled;
    {
        std::lock_guard lock(m_mutex);
        cancelled.swap(m_running);
        g_hRequestThread = -1;
    }
    if (!cancelled)
        return false;

    g_bRequestCancelling = true;
    // The abort flag ends the worker's transfer within one poll step; nothing waits for the
    // server. A worker stuck elsewhere (a proxy dialog) is left behind after the limit: its
    // generation is stale, so it delivers nothing.
    Transport().Abort();
    if (!cancelled->finished->WaitFor(m_cancelWaitLimit))
        m_workers.ReleaseBusyThreads();
    g_bRequestCancelling = false;

    if (cancelled->ticket)
        PostTicketNotice(cancelled->ticket, cancelled->generation, wininet::ERROR_INTERNET_OPERATION_CANCELLED);
    else if (!cancelled->twin && IsNotifiable(cancelled->window))
        PostMessage(cancelled->window, UM_REQUESTDONE, REQUESTDONE_CANCELLED,
            static_cast<LPARAM>(wininet::ERROR_INTERNET_OPERATION_CANCELLED));
    return true;
}

void CRequestService::EnsureRelay()
{
    if (!m_relay)
        m_relay = new CMessageTarget([this](UINT message, WPARAM, LPARAM lParam) { return OnRelay(message, lParam); });
}

LRESULT CRequestService::OnRelay(UINT message, LPARAM lParam)
{
    if (message != UM_REQUEST_OUTCOME)
        return 0;
    SDelivery& delivery = CMessagePayload::Get<SDelivery>(lParam);
    if (delivery.notice) {
        delivery.notice->Deliver(AnswerOf(delivery.generation, delivery.outcome));
        return 0;
    }
    HWND window = nullptr;
    std::shared_ptr<SRequestTicketLink> ticket;
    {
        std::lock_guard lock(m_mutex);
        if (!m_running || m_running->generation != delivery.generation)
            return 0;  // cancelled after the worker finished: the answer is dropped
        window = m_running->window;
        ticket = std::move(m_running->ticket);
        m_running.reset();
        g_hRequestThread = -1;
    }
    if (ticket)
        ticket->Deliver(AnswerOf(delivery.generation, delivery.outcome));
    else
        DeliverToWindow(window, delivery.outcome, true);
    return 0;
}

void CRequestService::PostTicketNotice(
    std::shared_ptr<SRequestTicketLink> ticket, std::uint64_t generation, DWORD error)
{
    EnsureRelay();
    SDelivery delivery{generation, SOutcome{}, std::move(ticket)};
    delivery.outcome.error = error;
    PostMessage(m_relay->GetSafeHwnd(), UM_REQUEST_OUTCOME, 0, CMessagePayload::Of(std::move(delivery)));
}

void CRequestService::StartForWindow(HWND window)
{
    EnsureRelay();
    std::uint64_t generation = 0;
    std::shared_ptr<CFinishedSignal> finished = Register(false, window, generation);
    RunThroughRelay(generation, std::move(finished));
}

std::uint64_t CRequestService::StartForTicket(std::shared_ptr<SRequestTicketLink> ticket)
{
    EnsureRelay();
    std::uint64_t generation = 0;
    std::shared_ptr<CFinishedSignal> finished = Register(false, nullptr, generation, std::move(ticket));
    RunThroughRelay(generation, std::move(finished));
    return generation;
}

void CRequestService::RunThroughRelay(std::uint64_t generation, std::shared_ptr<CFinishedSignal> finished)
{
    const HWND relay = m_relay->GetSafeHwnd();
    CString body = g_strRequestBody;
    g_strRequestBody.Empty();
    const bool started = RunOnWorker([relay, generation, finished, body = std::move(body)] {
        SDelivery delivery{generation, Execute(body, WriteStartLine), nullptr};
        PostMessage(relay, UM_REQUEST_OUTCOME, 0, CMessagePayload::Of(std::move(delivery)));
        finished->Set();
    });
    if (!started) {
        // The window or ticket hears of it like of any failure, through the relay.
        SDelivery delivery{generation, SOutcome{}, nullptr};
        delivery.outcome.error = wininet::ERROR_INTERNET_INTERNAL_ERROR;
        PostMessage(relay, UM_REQUEST_OUTCOME, 0, CMessagePayload::Of(std::move(delivery)));
        finished->Set();
    }
}

void CRequestService::StartForTwin(CServerCommunication* target, HWND owner)
{
    std::uint64_t generation = 0;
    std::shared_ptr<CFinishedSignal> finished = Register(true, owner, generation);
    CString body = g_strRequestBody;
    g_strRequestBody.Empty();
    const bool started = RunOnWorker([this, target, owner, generation, finished, body = std::move(body)] {
        SOutcome outcome = Execute(body);
        // The outcome is handed over only while this request is still the current one; a cancel
        // that comes meanwhile waits for the hand-over to return before it returns itself.
        if (IsCurrent(generation)) {
            if (!outcome.sent)
                NotifyTwinOwner(target, owner, outcome.error);
            else if (IsRealTarget(target))
                target->OnServerResponse(outcome.answer.c_str());
        }
        EndIfCurrent(generation);
        finished->Set();
    });
    if (!started) {
        NotifyTwinOwner(target, owner, wininet::ERROR_INTERNET_INTERNAL_ERROR);
        EndIfCurrent(generation);
        finished->Set();
    }
}

// ---- the service's entry points --------------------------------------------------------------

void SetRequestTransport(IRequestTransport* transport)
{
    g_requestTransport.store(transport);
}

IRequestTransport* GetRequestTransport()
{
    return g_requestTransport.load();
}

void WithdrawRequestTransport(IRequestTransport* transport)
{
    IRequestTransport* expected = transport;
    g_requestTransport.compare_exchange_strong(expected, nullptr);
}

IRequestTransport::~IRequestTransport()
{
    WithdrawRequestTransport(this);
}

bool RequestThreadData(HWND window, bool withBuiltInAuthorization, bool synchronous)
{
    CRequestService& service = CRequestService::Instance();
    if (!service.Cancel()) {
        // The reconnect after the cancel failed: nothing starts, and the window is told so.
        if (IsNotifiable(window)) {
            const DWORD error = Transport().GetLastErrorCode();
            PostMessage(window, UM_REQUESTDONE, FailureWParam(error), static_cast<LPARAM>(error));
        }
        return false;
    }
    if (!window) {
        service.RestoreArrowCursor();
        return PostApplicationLog(L"End => RequestThreadData");
    }
    if (withBuiltInAuthorization)
        Transport().SetExtraHeaders(GetBuiltInAuthorizationHeader().Std());
    if (synchronous) {
        RequestProc(window);
        return PostApplicationLog(L"End => RequestThreadData");
    }
    // The closing line is posted while the worker starts and sends: the worker posts its own
    // line only once its request waits for the server.
    service.StartForWindow(window);
    return PostApplicationLog(L"End => RequestThreadData");
}

std::uint64_t RequestThreadDataForTicket(std::shared_ptr<SRequestTicketLink> ticket, bool withBuiltInAuthorization)
{
    CRequestService& service = CRequestService::Instance();
    if (!service.Cancel()) {
        // The reconnect after the cancel failed: nothing starts, and the client is told so.
        const std::uint64_t generation = service.NewGeneration();
        service.PostTicketNotice(std::move(ticket), generation, Transport().GetLastErrorCode());
        return generation;
    }
    if (withBuiltInAuthorization)
        Transport().SetExtraHeaders(GetBuiltInAuthorizationHeader().Std());
    const std::uint64_t generation = service.StartForTicket(std::move(ticket));
    PostApplicationLog(L"End => RequestThreadData");
    return generation;
}

int RequestProc(HWND window)
{
    const CString body = g_strRequestBody;
    g_strRequestBody.Empty();
    SOutcome outcome = Execute(body, WriteStartLine);
    const bool sent = outcome.sent;
    DeliverToWindow(window, outcome, false);
    return sent ? 0 : -1;
}

void RequestThreadDataCallback(
    CServerCommunication* target, HWND owner, bool withBuiltInAuthorization, bool synchronous)
{
    CRequestService& service = CRequestService::Instance();
    if (!service.Cancel()) {
        if (target)
            NotifyTwinOwner(target, owner, Transport().GetLastErrorCode());
        return;
    }
    if (!target) {
        service.RestoreArrowCursor();
        return;
    }
    if (withBuiltInAuthorization)
        Transport().SetExtraHeaders(GetBuiltInAuthorizationHeader().Std());
    if (synchronous)
        RequestProcCallback(target, owner);
    else
        service.StartForTwin(target, owner);
}

int RequestProcCallback(CServerCommunication* target, HWND owner)
{
    const CString body = g_strRequestBody;
    g_strRequestBody.Empty();
    const SOutcome outcome = Execute(body);
    if (!outcome.sent) {
        NotifyTwinOwner(target, owner, outcome.error);
        return -1;
    }
    if (IsRealTarget(target))
        target->OnServerResponse(outcome.answer.c_str());
    return 0;
}

CString TakeRequestAnswer()
{
    CString answer = std::move(g_strResponse);
    // A moved-from text is valid but unspecified: said empty here.
    g_strResponse.Empty();
    return answer;
}

bool IsRequestRunning()
{
    return CRequestService::Instance().IsRunning();
}

void ShutdownRequestService()
{
    CRequestService::Instance().Shutdown(kExitWait);
}

void SetBuiltInCredential(const CString& base64Credential)
{
    CRequestService::Instance().SetBuiltInCredential(base64Credential);
}

CString GetBuiltInAuthorizationHeader()
{
    return CString(L"Authorization: Basic ") + CRequestService::Instance().BuiltInCredential();
}

void SetArrowCursorHook(std::function<void()> restoreArrowCursor)
{
    CRequestService::Instance().SetArrowCursorHook(std::move(restoreArrowCursor));
}

void SetCancelWaitLimit(DWORD milliseconds)
{
    CRequestService::Instance().SetCancelWaitLimit(milliseconds);
}

void DecodeNonAsciiCharacterReferences(std::wstring& text)
{
    if (text.find(L"&#") == std::wstring::npos)
        return;  // the common answer: nothing to do, nothing copied
    CNonAsciiReferenceFilter filter;
    std::wstring decoded;
    decoded.reserve(text.size());
    filter.Filter(text.data(), text.size(), true, decoded);
    text = std::move(decoded);
}

void DecodeNonAsciiCharacterReferences(CString& text)
{
    if (text.Find(L"&#") < 0)
        return;
    std::wstring decoded = text.Std();
    DecodeNonAsciiCharacterReferences(decoded);
    text = CString(std::move(decoded));
}
