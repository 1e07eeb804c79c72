#include "app/RequestService.h"
#include "app/WindowMessageIds.h"

#include "app/LeadingNumber.h"
#include "app/ApplicationLog.h"
#include "app/RequestTransport.h"
#include "app/WinInetErrorCodes.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/MessageTarget.h"
#include "platform/WindowMessages.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

CString g_strRequestBody;
CString g_strResponse;
std::atomic<std::intptr_t> g_hRequestThread{-1};
std::atomic<bool> g_bRequestCancelling{false};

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

constexpr std::size_t kLongestReference = 4;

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

// Sends the prepared request on the shared connection and reads its answer; runs on the
// request's thread, which owns the connection meanwhile.
SOutcome Execute(const CString& body)
{
    IRequestTransport& connection = Transport();
    SOutcome outcome;
    const std::wstring verb = body.IsEmpty() ? L"GET" : L"POST";
    if (!connection.SendHttpRequest(verb, body.Std())) {
        outcome.error = connection.GetLastErrorCode();
        return outcome;
    }
    std::wstring answer;
    connection.ReadResponse(answer);
    // An error page is not an answer: the caller hears the HTTP status as the failure.
    const long status = connection.GetStatusCode();
    if (status < 200 || status > 299) {
        outcome.error = static_cast<DWORD>(status);
        if (connection.IsSessionOpen())
            connection.CloseHandles();
        return outcome;
    }
    CString decoded(std::move(answer));
    DecodeNonAsciiCharacterReferences(decoded);
    outcome.sent = true;
    outcome.answer = decoded.Std();
    if (connection.IsSessionOpen()) {
        connection.CloseHandles();
        outcome.dataWParam = REQUESTDATA_COMPLETE;
    } else {
        outcome.dataWParam = REQUESTDATA_MAYBE_CUT;
    }
    return outcome;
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

void NotifyTwinOwner(HWND owner, DWORD error)
{
    if (error != 0 && error != wininet::ERROR_INTERNET_OPERATION_CANCELLED && IsNotifiable(owner))
        PostMessage(owner, UM_REQUESTDONE, static_cast<WPARAM>(error), 0);
}

}  // namespace

// The one request that runs, its generation, and the hand-over of its outcome to the UI thread.
class CRequestService
{
public:
    static CRequestService& Instance()
    {
        // Never destroyed: a worker that a cancel left behind may still report to it at exit.
        static CRequestService* const service = new CRequestService();
        return *service;
    }

    bool Cancel();
    void StartForWindow(HWND window);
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

    std::shared_ptr<CFinishedSignal> Register(bool twin, HWND window, std::uint64_t& generation);
    bool EndIfCurrent(std::uint64_t generation);
    bool IsCurrent(std::uint64_t generation);
    void EnsureRelay();
    LRESULT OnRelay(UINT message, LPARAM lParam);

    std::mutex m_mutex;
    std::uint64_t m_lastGeneration = 0;
    std::optional<SRunningRequest> m_running;
    std::chrono::milliseconds m_cancelWaitLimit{5000};
    std::function<void()> m_arrowCursor;
    CString m_builtInCredential{L"UmF2ZW5ob2xtOnRxNTdr"};
    CMessageTarget* m_relay = nullptr;  // made on the UI thread at the first start; never freed
};

std::shared_ptr<CFinishedSignal> CRequestService::Register(bool twin, HWND window, std::uint64_t& generation)
{
    auto finished = std::make_shared<CFinishedSignal>();
    std::lock_guard lock(m_mutex);
    generation = ++m_lastGeneration;
    m_running = SRunningRequest{generation, twin, window, finished};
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
    std::optional<SRunningRequest> cancelled;
    {
        std::lock_guard lock(m_mutex);
        cancelled.swap(m_running);
        g_hRequestThread = -1;
    }
    if (!cancelled)
        return true;

    g_bRequestCancelling = true;
    // The abort flag ends the worker's transfer within one poll step; nothing waits for the
    // server. A worker stuck elsewhere (a proxy dialog) is left behind after the limit: its
    // generation is stale, so it delivers nothing.
    Transport().Abort();
    cancelled->finished->WaitFor(m_cancelWaitLimit);
    g_bRequestCancelling = false;

    if (!cancelled->twin && IsNotifiable(cancelled->window))
        PostMessage(cancelled->window, UM_REQUESTDONE, REQUESTDONE_CANCELLED,
            static_cast<LPARAM>(wininet::ERROR_INTERNET_OPERATION_CANCELLED));
    return Transport().Connect();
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
    HWND window = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!m_running || m_running->generation != delivery.generation)
            return 0;  // cancelled after the worker finished: the answer is dropped
        window = m_running->window;
        m_running.reset();
        g_hRequestThread = -1;
    }
    DeliverToWindow(window, delivery.outcome, true);
    return 0;
}

void CRequestService::StartForWindow(HWND window)
{
    EnsureRelay();
    const HWND relay = m_relay->GetSafeHwnd();
    std::uint64_t generation = 0;
    std::shared_ptr<CFinishedSignal> finished = Register(false, window, generation);
    CString body = g_strRequestBody;
    g_strRequestBody.Empty();
    std::thread([relay, generation, finished, body = std::move(body)] {
        WriteApplicationLog(L"start RequestProc", false, false);
        SDelivery delivery{generation, Execute(body)};
        PostMessage(relay, UM_REQUEST_OUTCOME, 0, CMessagePayload::Of(std::move(delivery)));
        finished->Set();
    }).detach();
}

void CRequestService::StartForTwin(CServerCommunication* target, HWND owner)
{
    std::uint64_t generation = 0;
    std::shared_ptr<CFinishedSignal> finished = Register(true, owner, generation);
    CString body = g_strRequestBody;
    g_strRequestBody.Empty();
    std::thread([this, target, owner, generation, finished, body = std::move(body)] {
        SOutcome outcome = Execute(body);
        // The outcome is handed over only while this request is still the current one; a cancel
        // that comes meanwhile waits for the hand-over to return before it returns itself.
        if (IsCurrent(generation)) {
            if (!outcome.sent)
                NotifyTwinOwner(owner, outcome.error);
            else if (target != reinterpret_cast<CServerCommunication*>(REQUEST_NO_WINDOW))
                target->OnServerResponse(outcome.answer.c_str());
        }
        EndIfCurrent(generation);
        finished->Set();
    }).detach();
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
    if (window) {
        if (withBuiltInAuthorization)
            Transport().SetExtraHeaders(GetBuiltInAuthorizationHeader().Std());
        if (synchronous)
            RequestProc(window);
        else
            service.StartForWindow(window);
    } else {
        service.RestoreArrowCursor();
    }
    return WriteApplicationLog(L"End => RequestThreadData", false, false);
}

int RequestProc(HWND window)
{
    WriteApplicationLog(L"start RequestProc", false, false);
    const CString body = g_strRequestBody;
    g_strRequestBody.Empty();
    SOutcome outcome = Execute(body);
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
            NotifyTwinOwner(owner, Transport().GetLastErrorCode());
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
    if (target == reinterpret_cast<CServerCommunication*>(REQUEST_NO_WINDOW))
        return outcome.sent ? 0 : -1;
    if (!outcome.sent) {
        NotifyTwinOwner(owner, outcome.error);
        return -1;
    }
    if (target)
        target->OnServerResponse(outcome.answer.c_str());
    return 0;
}

bool IsRequestRunning()
{
    return CRequestService::Instance().IsRunning();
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

}  // namespace

void DecodeNonAsciiCharacterReferences(CString& text)
{
    const std::wstring& source = text.Std();
    std::wstring decoded;
    decoded.reserve(source.size());
    std::size_t position = 0;
    std::uint32_t pendingHigh = 0;  // a decoded high surrogate waiting for its partner
    const auto flushPendingHigh = [&] {
        if (pendingHigh)
            decoded += L'\xFFFD';
        pendingHigh = 0;
    };
    for (;;) {
        const std::size_t start = source.find(L"&#", position);
        const std::size_t end = start == std::wstring::npos ? std::wstring::npos : source.find(L';', start + 2);
        if (end == std::wstring::npos)
            break;
        const std::wstring_view body = std::wstring_view(source).substr(start + 2, end - start - 2);
        const bool hex = body.size() >= 2 && body.front() == L'x';
        const std::uint32_t value = ReferenceValue(body);
        if (!IsWellFormedReference(body) || (hex ? body.size() - 1 : body.size()) > kLongestReference || value < 0x80) {
            // Too long to be one of the servers' references, or an ASCII character that must stay
            // escaped: copied as it stands.
            flushPendingHigh();
            decoded.append(source, position, start + 2 - position);
            position = start + 2;
            continue;
        }
        if (start > position)
            flushPendingHigh();
        decoded.append(source, position, start - position);
        if (pendingHigh && IsLowSurrogate(value)) {
            decoded += static_cast<wchar_t>(0x10000 + ((pendingHigh - 0xD800) << 10) + (value - 0xDC00));
            pendingHigh = 0;
        } else {
            flushPendingHigh();
            if (IsHighSurrogate(value))
                pendingHigh = value;
            else
                decoded += IsLowSurrogate(value) ? L'\xFFFD' : static_cast<wchar_t>(value);
        }
        position = end + 1;
    }
    flushPendingHigh();
    decoded.append(source, position, std::wstring::npos);
    text = CString(std::move(decoded));
}
