#pragma once

// One HTTP(S) exchange on libcurl, shared by the synchronous client and the request framework.
// It keeps its connection between exchanges (keep-alive), validates server certificates in
// full against the system store (loaded once per process and shared by every transfer), sends
// no cookies and caches nothing. The exchange runs on a
// multi handle polled in short steps, so that another thread can end it at once with Abort():
// nobody ever closes a handle under a running transfer.

#include "net/WinInetErrors.h"
#include "platform/WinTypes.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Sees the body of an answer piece by piece while it arrives, besides SHttpOutcome::body, so
// that what the caller does with it (decoding it to text) is done while the rest comes.
class IHttpBodySink
{
public:
    virtual ~IHttpBodySink() = default;
    // Before the first piece of a transfer's body: the answer's status, its content type (null
    // when it has none) and its announced length (-1 when unknown). False: no pieces, thanks.
    virtual bool Begin(long status, const char* contentType, curl_off_t length) = 0;
    // Each piece in the order it came. A body the sink takes is its alone: the outcome keeps no
    // copy of it (SHttpOutcome::bodyTaken), so a large answer is never held twice.
    virtual void Take(const char* data, std::size_t size) = 0;
};

// The most bytes of an answer's body a transfer keeps. No answer of the program's servers comes
// near it (a result page of 20 000 offers has some 2.5 MB, with long texts in every field still
// under 10 MB); a larger body is not a result but a fault or an attack, and holding it (and its text, four times its size) would stall
// the program for seconds and cost it a gigabyte. Such a transfer ends as soon as the body passes
// the limit (or announces that it will), fails with ERROR_MESSAGE_EXCEEDS_MAX_SIZE and writes one
// line of the application log.
inline constexpr std::size_t kMostAnswerBytes = 32 * 1024 * 1024;

struct SHttpExchange
{
    std::string url;  // a complete URL; ReadyUrl() makes one from program text
    std::string verb = "GET";
    std::string body;                  // sent as it is; non-empty with POST
    std::vector<std::string> headers;  // "Name: value" lines
    std::string agent;
    std::string userName;  // for a server's authentication challenge; empty = none
    std::string password;
    std::string proxyUserName;  // for a proxy's challenge; empty = none
    std::string proxyPassword;
    std::string proxy;                 // "http://host:port"; empty = the system's (environment) proxy
    std::string extraCaFile;           // trusted besides the system store; empty = none
    std::string clientCertificatePem;  // certificate and key offered when the server asks
    std::string clientKeyPem;
    bool decodeContent = false;                       // ask for and undo gzip/deflate
    std::chrono::milliseconds receiveTimeout{30000};  // longest silence of the server
    // Called once when the request is on its way and the transfer first waits for the server;
    // null: nothing.
    std::function<void()> whileWaiting;
    // Shown the body while it arrives (on the thread of Perform); null: nobody.
    IHttpBodySink* bodySink = nullptr;
    // The most bytes of the body that are taken (after any decompression).
    std::size_t mostBodyBytes = kMostAnswerBytes;
};

struct SHttpOutcome
{
    DWORD error = 0;          // WinINet number, 0 when an answer arrived (whatever its status)
    std::string errorDetail;  // libcurl's own words, for the request log
    long status = 0;
    bool hasContentType = false;
    std::string contentType;
    std::string body;
    // The exchange's body sink took the body: `body` holds none of it.
    bool bodyTaken = false;
    wininet::STransferFacts facts;
};

class CCurlTransfer
{
public:
    CCurlTransfer();
    ~CCurlTransfer();
    CCurlTransfer(const CCurlTransfer&) = delete;
    CCurlTransfer& operator=(const CCurlTransfer&) = delete;

    // Blocks until the answer is complete, the transfer failed, or Abort() was called.
    SHttpOutcome Perform(const SHttpExchange& exchange);
    // Hands the body of an answer that was read back for the next Perform to fill: a kept
    // buffer needs neither a new allocation nor fresh pages for every answer. Only a buffer of
    // an everyday answer's size is kept.
    void GiveBackBody(std::string&& body);

    // Any thread: ends a running Perform() within one poll step, and every later one at once,
    // until ClearAbort().
    void Abort();
    void ClearAbort();
    bool IsAbortRequested() const { return m_abort.load(); }

    // Percent-encodes what may not stand in a URL as it is (spaces, controls, bytes from 0x80
    // up); everything else, "%" included, stays, since callers send values already encoded.
    static std::string ReadyUrl(const std::string& utf8);

    // The header lines of a CR LF (or LF) separated text: trimmed, without empty lines or lines
    // that are no "Name: value", and each name only once (its first line wins).
    static std::vector<std::string> SplitHeaderLines(const std::string& text);

private:
    struct SRunState;
    void Configure(const SHttpExchange& exchange, SRunState& state, curl_slist*& headers);
    CURLcode Run(SRunState& state);
    static void EnsureGlobalInit();
    static int OnProgress(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* state);
    static void ReserveAnnouncedBody(std::string_view headerLine, std::string& body, std::size_t mostBodyBytes);
    static size_t OnBody(char* data, size_t size, size_t count, void* state);
    static bool IsBodyTooLarge(SRunState& state, std::size_t pieceSize);
    static void LogTooLargeAnswer(const SHttpExchange& exchange, std::uintmax_t announced);
    static CURLcode OnSslContext(CURL*, void* sslContext, void* state);

    CURLM* m_multi = nullptr;
    CURL* m_easy = nullptr;
    std::string m_spareBody;
    std::atomic<bool> m_abort{false};
    // Lives with the object, not with one run: a kept-alive connection may outlive the run that
    // opened it, and its TLS context still reports here.
    std::atomic<bool> m_certificateRequested{false};
};
