#pragma once

// Self-contained server requests as objects. An owner creates a request (a subclass of
// CRequestBase) on the heap, sets its URL and body, hands it over with SendRequestAsync (a
// worker thread of its own) or SendRequest (the calling thread), and never touches it again:
// the answer comes back through the request's virtual operations, and the framework deletes
// the request right after its last callback, on every path.
//
// Each request ends with at most one of OnError, OnFailure, OnHttpStatus, OnJson, OnText and
// OnBinary; all of its calls come from one thread. Server certificates are validated in full,
// nothing is cached, no cookies are sent, and compressed answers arrive decompressed.
//
// Requests share the session's transfers and their kept-alive connections, one transfer per
// request that runs, and the asynchronous ones share its worker threads; a request that finds
// every transfer or thread busy gets a new one.

#include "net/HttpFile.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "platform/WorkerPool.h"

#include <json/json.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCurlTransfer;

class CInternetSessionManager
{
public:
    // Failures of the framework itself, reported with OnFailure.
    static constexpr int FAILURE_URL_NOT_PARSABLE = 1000;
    static constexpr int FAILURE_SCHEME_NOT_HTTP = 1001;
    static constexpr int FAILURE_JSON_NOT_PARSABLE = 1003;

    class CRequestBase
    {
    public:
        CRequestBase() = default;
        virtual ~CRequestBase() = default;
        CRequestBase(const CRequestBase&) = delete;
        CRequestBase& operator=(const CRequestBase&) = delete;

        // A transport failure (WinINet or system error number).
        virtual void OnError(DWORD code);
        virtual void OnFailure(int code);
        // A status other than 200 (and a second 401).
        virtual void OnHttpStatus(DWORD status, CHttpFile& file);
        // Status 200: reads the answer and passes it on by its content type.
        virtual void OnResponse(CHttpFile& file);
        virtual void OnJson(CHttpFile& file, const Json::Value& root);
        virtual void OnText(CHttpFile& file, const CString& text, const CString& contentType);
        virtual void OnBinary(CHttpFile& file, const std::string& body, const CString& contentType);

        void SetUrl(const CString& url) { m_strUrl = url; }
        void SetBody(const std::string& body) { m_body = body; }
        const CString& GetUrl() const { return m_strUrl; }
        const std::string& GetBody() const { return m_body; }
        const CString& GetHeaders() const { return m_strHeaders; }
        bool HasBody() const { return !m_body.empty(); }

    protected:
        CString m_strUrl;
        // CR LF terminated header lines sent with every send; subclasses set them.
        CString m_strHeaders;
        std::string m_body;
    };

    // Created on first use, from any thread; lives until the process ends.
    static CInternetSessionManager& Instance();

    // False, after OnError with the system's code on the calling thread and the request's
    // deletion, when no thread could be started.
    bool SendRequestAsync(CRequestBase* request);
    // When it returns, the callbacks have run and the request is deleted.
    void SendRequest(CRequestBase* request);

    // Blocks until no worker of SendRequestAsync runs any more, or `timeout` has passed; for an
    // orderly shut-down (and tests). True when none runs.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);

    // For the end of the program, before static destruction: ends the transfers that run (their
    // requests hear 12017), waits at most `timeout` for their workers and joins the worker
    // threads. Does nothing when the session was never used. Requests sent later still run.
    static void Shutdown(std::chrono::milliseconds timeout);

    // Reads the proxy user name (profile) and password (protected store) again; moves a password
    // an earlier version left in the profile into the protected store.
    void ReloadProxyCredentials();

    // Settings.
    void SetServerCredentials(const CString& userName, const CString& password);  // for one 401 retry
    void SetReceiveTimeout(std::chrono::milliseconds timeout);
    void SetProxy(const CString& proxyUrl);          // empty: the system's proxy settings
    void SetExtraCaFile(const std::string& caFile);  // trusted besides the system store
    CString GetProxyUserName() const;

private:
    struct SSettings;
    CInternetSessionManager();
    static CInternetSessionManager* Existing();
    void Run(std::unique_ptr<CRequestBase> request);
    void Exchange(CRequestBase& request);
    std::unique_ptr<CCurlTransfer> TakeTransfer();
    void ReturnTransfer(std::unique_ptr<CCurlTransfer> transfer);
    void AbortRunningTransfers();
    bool AskForProxyCredentials();
    void StoreProxyCredentials(const CString& userName, const CString& password);
    SSettings Settings() const;

    mutable std::mutex m_mutex;  // the settings and credentials below, shared by all workers
    CString m_strProxyUserName;
    CString m_strProxyPassword;
    CString m_strServerUserName;
    CString m_strServerPassword;
    CString m_strProxy;
    std::string m_extraCaFile;
    std::chrono::milliseconds m_receiveTimeout{8000};
    CString m_strAgent;

    std::mutex m_transfersMutex;
    std::vector<std::unique_ptr<CCurlTransfer>> m_idleTransfers;
    std::vector<CCurlTransfer*> m_busyTransfers;
    CWorkerPool m_workers{4};
};
