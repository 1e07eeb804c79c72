#pragma once

// The program's blocking HTTP and HTTPS client: one server, one request at a time, answers to
// the server's and the proxy's authentication challenges, a client certificate when the server
// asks for one, the answer decoded to wide text, and a step-by-step log when wanted.
//
// Callers set the public members they need (server host, port by SetSecure, extra headers,
// agent string, ...), then: SetRequestPath, Connect, SendHttpRequest, ReadResponse, and
// CloseHandles (or CloseRequest and the next request on the same connection).
//
// Threads: one request at a time per object is the callers' discipline. Connect, CloseHandles
// and Abort may come from another thread while a request runs there: they end its transfer
// (the abort flag, checked by the transfer) and wait for it, so the object never changes under
// a running transfer, and the interrupted SendHttpRequest fails with 12017.

#include "net/ClientCertificateStore.h"
#include "net/CurlTransfer.h"
#include "common/RequestTransport.h"
#include "platform/WinTypes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace wininet {
// The request flags the connection keeps, with their WinINet values.
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
constexpr DWORD INTERNET_FLAG_KEEP_CONNECTION = 0x00400000;
constexpr DWORD INTERNET_FLAG_NO_COOKIES = 0x00080000;
constexpr DWORD HTTP_FLAGS =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_COOKIES;
constexpr DWORD HTTPS_FLAGS = HTTP_FLAGS | INTERNET_FLAG_SECURE;
}  // namespace wininet

// What Connect fixed for the requests that follow, and what one open request holds.
struct SSslConnectionTarget
{
    std::wstring host;
    int port = 0;
    bool secure = true;
};

class CDecodingBodySink;

struct SSslOpenRequest
{
    std::wstring userName;
    std::wstring password;
    std::wstring proxyUserName;
    std::wstring proxyPassword;
    bool withClientCertificate = false;
    bool answered = false;
    SHttpOutcome answer;
    // The answer decoded while it arrived, when that was asked for.
    std::shared_ptr<CDecodingBodySink> decoding;
};

class CSslConnection : public IRequestTransport
{
public:
    CSslConnection();
    ~CSslConnection() override;
    CSslConnection(const CSslConnection&) = delete;
    CSslConnection& operator=(const CSslConnection&) = delete;

    void SetSecure(bool secure);
    void SetLogFile(const std::wstring& path, bool on);
    void SetDefaultUserName(const std::wstring& name, bool alsoCurrent);
    void SetDefaultPassword(const std::wstring& password, bool alsoCurrent);
    bool ReadProxyIni();
    bool Connect() override;
    void SetRequestPath(const std::wstring& path);
    bool SendHttpRequest(const std::wstring& verb, const std::wstring& body) override;
    bool SendHttpRequestThen(
        const std::wstring& verb, const std::wstring& body, const std::function<void()>& whileWaiting) override;
    std::wstring& ReadResponse(std::wstring& out) override;
    std::wstring& ReadFilteredResponse(std::wstring& out, IWideTextFilter& filter) override;
    // The next send decodes its answer while it arrives; ReadFilteredResponse with `filter` takes
    // that text over.
    void DecodeNextAnswerWhileReceiving(IWideTextFilter& filter) override;
    void CloseRequest();
    void CloseHandles() override;
    bool SelectClientCertificate();
    bool HandleProxyAuth(bool& proxyTried);
    bool WriteLog(const std::wstring& text);
    std::wstring GetLastErrorText() const;

    // Any thread: ends a running transfer of this connection at once; its SendHttpRequest fails
    // with 12017. Stays in force until the next Connect.
    void Abort() override;
    // Whether Connect opened a session that nobody has closed since.
    bool IsSessionOpen() const override;
    // The last error code, read safely while another thread may use the connection.
    DWORD GetLastErrorCode() const override;
    // The HTTP status of the last answer (0 when none arrived).
    long GetStatusCode() const override;
    void SetExtraHeaders(const std::wstring& headers) override { m_strExtraHeaders = headers; }

    // Members as the callers set and read them.
    BOOL m_bLogging = FALSE;
    std::wstring m_strLogFile;
    std::wstring m_strServerName;    // host only, no scheme
    std::wstring m_strRequestPath;   // path and query, "#" already written as "%23"
    std::wstring m_strExtraHeaders;  // CR LF separated header lines for every request
    int m_nPort = 443;
    DWORD m_dwRequestFlags = wininet::HTTPS_FLAGS;
    HWND m_hOwnerWindow = nullptr;  // parent of the proxy-password dialog
    int m_nStoreIndex = 0;          // 0 "MY", 1 "CA", 2 "ROOT", 3 "SPC"
    std::wstring m_strUserName;
    std::wstring m_strPassword;
    std::wstring m_strDefaultUserName;
    std::wstring m_strDefaultPassword;
    std::wstring m_strProxyUserName;
    std::wstring m_strProxyPassword;  // memory only; never logged or shown
    std::wstring m_strAgentName;
    std::wstring m_strCertOrganisationalUnit;
    std::wstring m_strLastErrorText;
    DWORD m_dwLastErrorCode = 0;

    // Settings of this platform.
    // Root of the client-certificate stores; the store index picks a folder below it. Empty: the
    // "certificates" folder of the data folder.
    std::wstring m_strCertificateFolder;
    std::string m_strPkcs12Password;  // opens PKCS#12 client certificates; never logged
    std::string m_strExtraCaFile;     // trusted besides the system store (test deployments)
    std::wstring m_strProxy;          // "http://host:port"; empty: the system's proxy settings
    std::chrono::milliseconds m_receiveTimeout{30000};

private:
    using Lock = std::unique_lock<std::recursive_mutex>;

    Lock TakeOver();
    void CloseHandlesLocked();
    // Ends the open request; its answer's buffer goes back to the transfer for the next one.
    void EndRequestLocked();
    bool Fail(const std::wstring& text, DWORD code);
    bool FailAndClose(const std::wstring& text, DWORD code);
    SHttpExchange BuildExchange(const std::string& verb, const std::string& body) const;
    std::wstring& Decode(std::wstring& out, IWideTextFilter* filter);
    // Both take the caller's only hold on the connection, which they give up while the agent is asked.
    bool HandleProxyChallenge(Lock& lock, bool& proxyTried);
    bool AskForProxyCredentials(Lock& lock);
    std::filesystem::path CertificateStoreFolder() const;
    static bool IsUsableHost(const std::wstring& host);

    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<CCurlTransfer> m_transfer;
    std::uint64_t m_epoch = 0;  // changes whenever the handles are closed
    bool m_bSessionOpen = false;
    std::optional<SSslConnectionTarget> m_connection;
    std::optional<SSslOpenRequest> m_request;
    IWideTextFilter* m_decodeNextWith = nullptr;  // for the next send only
    bool m_bStoreOpen = false;
    std::optional<SClientCertificate> m_certificate;
};

extern CSslConnection g_sslConnection;
