#pragma once

// The global request service: most server requests of the program run here, one at a time, on
// the shared connection g_sslConnection, which start-up installs as the service's transport
// (SetRequestTransport, common/RequestTransport.h). The UI thread prepares the connection (Connect,
// SetRequestPath, g_strRequestBody) and starts the request for a window; a worker thread sends
// it; the window learns the outcome from a message:
//
//   UM_REQUESTDATA  wParam 1 (REQUESTDATA_COMPLETE)  the answer is in g_strResponse
//   UM_REQUESTDONE  wParam 0  a WinINet error (lParam = its number)
//                   wParam 1  the request was cancelled (lParam = 12017)
//                   wParam 2  another error (lParam = its number), among them an answer whose
//                             HTTP status is not 2xx (lParam = the status, e.g. 500)
//
// Starting a request cancels the one still running, whoever started it. Each request carries
// a generation number: a cancelled request ends with exactly one UM_REQUESTDONE wParam 1,
// posted before the cancelling call returns, and its answer never reaches g_strResponse or any
// window. The answer of a request that completed is handed over on the UI thread, right
// before its window's handler runs, so g_strResponse is only ever written and read there.
//
// A twin serves objects instead of windows (RequestThreadDataCallback): the answer goes to the
// object's OnServerResponse on the worker thread; failures reach the object's owner window as
// UM_REQUESTDONE with wParam = the WinINet error number or the HTTP status of an error page.
// For the target REQUEST_NO_TARGET the request runs and nobody hears of it.
//
// A ticket (common/RequestTicket.h) serves the object that asked: the same request, cancel and
// generation as for a window, but the outcome goes owned to the ticket's client on the UI thread
// and g_strResponse stays as it was.
//
// Requests run one after the other on one worker thread that the service keeps;
// ShutdownRequestService ends it before the program's static objects go.
//
// All entry points run on the UI thread (the thread of the message router).

#include "common/WindowMessageIds.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// wParam of UM_REQUESTDATA: 1 when the worker closed the still open connection after the
// answer (the normal case); 0 when the connection had been closed under it, so the answer may
// be cut short. A cancelled request never delivers its answer, so the service itself posts 1.
constexpr WPARAM REQUESTDATA_COMPLETE = 1;
constexpr WPARAM REQUESTDATA_MAYBE_CUT = 0;
// wParam of UM_REQUESTDONE.
constexpr WPARAM REQUESTDONE_WININET_ERROR = 0;
constexpr WPARAM REQUESTDONE_CANCELLED = 1;
constexpr WPARAM REQUESTDONE_OTHER_ERROR = 2;

// The window value that asks for no notification: the answer still lands in g_strResponse.
inline const HWND REQUEST_NO_WINDOW = reinterpret_cast<HWND>(~std::uintptr_t{0});

// Body of the next request: empty means GET, non-empty POST. The start takes it over and
// empties it.
extern CString g_strRequestBody;
// Text of the last delivered answer, its non-ASCII character references decoded; read by the
// handlers of UM_REQUESTDATA.
extern CString g_strResponse;
// The answer in g_strResponse for the one handler that reads it whole (a grid reading its
// page): taken over without a copy, g_strResponse is empty after it. A large answer so costs
// its memory once, while it is read, instead of staying until the next request.
CString TakeRequestAnswer();
// The generation number of the request that runs, -1 when none does (the wait cursor of the
// grids follows it).
extern std::atomic<std::intptr_t> g_hRequestThread;
// Set only while a start cancels the request that runs.
extern std::atomic<bool> g_bRequestCancelling;

// The base of the objects the twin serves. The offers subsystem implements it; it is declared
// here, below the offers library, because the request service calls it.
class CServerCommunication
{
public:
    virtual ~CServerCommunication() = default;
    // The complete answer of a successful request, on the request's worker thread.
    virtual void OnServerResponse(LPCWSTR answer) = 0;
    virtual void OnProgress(WPARAM progress) = 0;
};

// The target value that asks for neither call nor message: the request still runs.
inline CServerCommunication* const REQUEST_NO_TARGET = reinterpret_cast<CServerCommunication*>(~std::uintptr_t{0});

// Cancels the running request; with a window, starts the prepared request for it (with the
// built-in authorisation header when asked, on the calling thread when `synchronous`);
// without one, restores the arrow cursor. True when the closing log line went to the log
// (the log's writer thread appends it, so the request never waits for the file); false
// also when the reconnect after a cancel failed, which the window then hears as
// UM_REQUESTDONE.
bool RequestThreadData(HWND window, bool withBuiltInAuthorization, bool synchronous);
// The request itself, run on the calling thread for `window` (or REQUEST_NO_WINDOW):
// 0 on success, -1 on failure.
int RequestProc(HWND window);

// The same cancel and start for a ticket (CRequestTicket::Start); returns the request's number.
struct SRequestTicketLink;
std::uint64_t RequestThreadDataForTicket(std::shared_ptr<SRequestTicketLink> ticket, bool withBuiltInAuthorization);

// The same cancel and start for an object; `owner` is the window that hears its failures.
void RequestThreadDataCallback(
    CServerCommunication* target, HWND owner, bool withBuiltInAuthorization, bool synchronous);
int RequestProcCallback(CServerCommunication* target, HWND owner);

// Whether a request runs (or waits to hand over its answer).
bool IsRequestRunning();

// For the end of the program, before static destruction: cancels the running request (its
// window hears UM_REQUESTDONE wParam 1 as with any cancel) and joins the service's worker
// threads, waiting at most a moment for one that does not end. A later start works again.
void ShutdownRequestService();

// Decodes the numeric character references ("&#228;", "&#xe4;") of an answer that stand for
// characters from U+0080 up. References to ASCII characters stay as they are: every character
// that is syntax in the answers (quotes, angle brackets, ampersand, separators) is ASCII, so
// an escaped one cannot turn into syntax here; the parser of the answer decodes it inside the
// value it belongs to.
void DecodeNonAsciiCharacterReferences(CString& text);
// The same in place, without a copy when the text holds no "&#".
void DecodeNonAsciiCharacterReferences(std::wstring& text);

// Settings and hooks.
// The credential of the built-in "Authorization: Basic" line (a setting of the deployment).
void SetBuiltInCredential(const CString& base64Credential);
CString GetBuiltInAuthorizationHeader();
// Called when the service restores the arrow cursor; the user interface installs it.
void SetArrowCursorHook(std::function<void()> restoreArrowCursor);
// How long a cancel waits for the worker before it leaves it behind (it then delivers nothing).
void SetCancelWaitLimit(DWORD milliseconds);
