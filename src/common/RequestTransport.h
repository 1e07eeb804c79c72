#pragma once

// The connection the global request service sends its requests on. The HTTP client of the
// program implements it; start-up installs the program's shared connection, so the service
// (and every subsystem that starts requests through it) depends on this interface only.
//
// The service uses the connection from its worker thread, one request at a time; Abort comes
// from the UI thread while a request runs.

#include <functional>
#include <string>

#include "platform/WideTextWriter.h"
#include "platform/WinTypes.h"

class IRequestTransport
{
public:
    // A connection that goes is no longer the service's: the service never sends on a
    // connection that no longer exists (WithdrawRequestTransport).
    virtual ~IRequestTransport();

    // Opens the connection for the prepared request path; false on failure (see GetLastErrorCode).
    virtual bool Connect() = 0;
    // GET without a body, POST with one; false on failure.
    virtual bool SendHttpRequest(const std::wstring& verb, const std::wstring& body) = 0;
    // The same, calling `whileWaiting` once while the request waits for its answer (or, when
    // it failed before, once before it returns): what the caller has to do besides sending (a
    // log line) then costs the request nothing. This default calls it first.
    virtual bool SendHttpRequestThen(
        const std::wstring& verb, const std::wstring& body, const std::function<void()>& whileWaiting)
    {
        whileWaiting();
        return SendHttpRequest(verb, body);
    }
    // The answer of the request just sent, decoded to text.
    virtual std::wstring& ReadResponse(std::wstring& out) = 0;
    // The same, each block of the text passing `filter` while it is decoded, so the answer is
    // written once. This default decodes first and filters the whole text after.
    virtual std::wstring& ReadFilteredResponse(std::wstring& out, IWideTextFilter& filter)
    {
        std::wstring decoded;
        ReadResponse(decoded);
        out.clear();
        out.reserve(decoded.size());
        filter.Filter(decoded.data(), decoded.size(), true, out);
        return out;
    }
    // Asks that the answer of the next send be decoded while it arrives, each block passing
    // `filter`; ReadFilteredResponse with that filter then hands this text over instead of
    // decoding the answer after it came. `filter` must live until the answer is read or the
    // request closed. This default does nothing: the answer is decoded when it is read.
    virtual void DecodeNextAnswerWhileReceiving(IWideTextFilter& filter) { (void)filter; }
    // Whether the connection is still open after the answer (false when it was closed under it).
    virtual bool IsSessionOpen() const = 0;
    virtual void CloseHandles() = 0;
    // Ends the running transfer at once; any thread.
    virtual void Abort() = 0;
    // The WinINet number of the last failure.
    virtual DWORD GetLastErrorCode() const = 0;
    // The HTTP status of the last answer (0 when none arrived).
    virtual long GetStatusCode() const = 0;
    // CR LF separated header lines sent with every following request.
    virtual void SetExtraHeaders(const std::wstring& headers) = 0;
};

// Installs the connection of the request service (start-up: the program's shared connection).
// Null uninstalls it; requests then fail with ERROR_INTERNET_INTERNAL_ERROR.
void SetRequestTransport(IRequestTransport* transport);
IRequestTransport* GetRequestTransport();
// Uninstalls `transport` when it is the installed one; another installed connection stays.
void WithdrawRequestTransport(IRequestTransport* transport);
