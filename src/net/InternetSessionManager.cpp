/*
 * Runs HTTP requests for callers who hand over a request object, on a worker thread or on their
 * own, and reports the result through its callbacks. Exchange() splits the URL, copies the
 * settings under m_mutex, borrows a CCurlTransfer and repeats the exchange while a 401 or 407 can
 * be answered with credentials. A 200 goes to OnResponse(), which picks a callback by content type
 * and charset. m_transfersMutex guards the idle and busy lists; through the latter Shutdown()
 * aborts what is running before it stops the workers.
 */
#include "net/InternetSessionManager.h"

#include "common/TextHelpers.h"
#include "net/CurlTransfer.h"
#include "net/ProxyCredentialPrompt.h"
#include "net/WinInetErrors.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/ProtectedStore.h"
#include "platform/WideTextWriter.h"
#include "net/JsonText.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <system_error>

namespace {

const wchar_t* const kProxySection = L"ProxyConfig";
const wchar_t* const kUserNameValue = L"Username";
const wchar_t* const kPasswordValue = L"Password";
constexpr DWORD kNoUnicodeTranslation = 1113;  // the UTF-8 answer does not decode

struct SParsedUrl
{
    std::string url;  // without user information, which travels as credentials instead
    std::string userName;
    std::string password;
};

enum class EUrlProblem
{
    None,
    NotParsable,
    NotHttp
};

// Gives an empty string for a part the URL lacks as well as for a failed call. libcurl allocates
// the text for its caller, hence the copy and curl_free.
std::string UrlPart(CURLU* handle, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || !text)
        return {};
    std::string copy = text;
    curl_free(text);
    return copy;
}

EUrlProblem ParseUrl(const CString& url, SParsedUrl& parsed)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    const std::string ready = CCurlTransfer::ReadyUrl(WideToUtf8(url.Std()));
    // The flag lets unknown schemes parse, so that they end as NotHttp below and not as
    // NotParsable.
    if (curl_url_set(handle.get(), CURLUPART_URL, ready.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return EUrlProblem::NotParsable;
    const std::string scheme = UrlPart(handle.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https")
        return EUrlProblem::NotHttp;
    parsed.userName = UrlPart(handle.get(), CURLUPART_USER, CURLU_URLDECODE);
    parsed.password = UrlPart(handle.get(), CURLUPART_PASSWORD, CURLU_URLDECODE);
    curl_url_set(handle.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0);
    parsed.url = UrlPart(handle.get(), CURLUPART_URL);
    return parsed.url.empty() ? EUrlProblem::NotParsable : EUrlProblem::None;
}

// The answer's UTF-8 as wide text, in one pass into the final text; false for anything that is
// not well-formed UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate, a
// value above U+10FFFF).
bool DecodeStrictUtf8(const std::string& bytes, std::wstring& text)
{
    // Each sequence gives one wchar_t, so the byte count is an upper bound for the length of the
    // text.
    CWideTextWriter writer(text, bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = in + bytes.size();
    while (in < end) {
        in = writer.PutAsciiRun(in, end);
        if (in == end)
            break;
        const unsigned char lead = *in;
        int length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            writer.Put(static_cast<wchar_t>(lead));
            ++in;
            continue;
        }
        // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 values beyond
        // U+10FFFF; 0x80 to 0xBF are continuation bytes without a lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (end - in < length)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((in[k] & 0xC0) != 0x80)
                return false;
            // With 0xE2 0x82 0xAC, 0x02 grows to 0x82 and then to 0x20AC, the euro sign.
            codePoint = (codePoint << 6) | (in[k] & 0x3F);
        }
        // Indexed by sequence length. 0xE0 0x80 0x80 passes the checks above but gives 0, below
        // the 0x800 that three bytes must reach.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        writer.Put(static_cast<wchar_t>(codePoint));
        in += length;
    }
    return true;
}

// A Latin-1 byte has the number of its Unicode character, so widening decodes it and no input can
// fail.
std::wstring WidenLatin1(const std::string& bytes)
{
    std::wstring text;
    {
        CWideTextWriter writer(text, bytes.size());
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const unsigned char* const end = in + bytes.size();
        while (in < end) {
            in = writer.PutAsciiRun(in, end);
            if (in < end)
                writer.Put(static_cast<wchar_t>(*in++));
        }
    }
    return text;
}

}  // namespace

struct CInternetSessionManager::SSettings
{
    CString proxyUserName;
    CString proxyPassword;
    CString serverUserName;
    CString serverPassword;
    CString proxy;
    std::string extraCaFile;
    std::chrono::milliseconds receiveTimeout;
    CString agent;
};

// ---- CRequestBase --------------------------------------------------------------------------

void CInternetSessionManager::CRequestBase::OnError(DWORD) { }
void CInternetSessionManager::CRequestBase::OnFailure(int) { }
void CInternetSessionManager::CRequestBase::OnHttpStatus(DWORD, CHttpFile&) { }
void CInternetSessionManager::CRequestBase::OnJson(CHttpFile&, const Json::Value&) { }
void CInternetSessionManager::CRequestBase::OnText(CHttpFile&, const CString&, const CString&) { }
void CInternetSessionManager::CRequestBase::OnBinary(CHttpFile&, const std::string&, const CString&) { }

// Text types go to OnText when the charset is UTF-8 or ISO-8859-1, and to OnBinary with another or
// none. Matching looks for the plain text anywhere in the lower-cased header, so a quoted
// charset="utf-8" counts as another. As the body is taken out first, the callbacks find nothing
// more to read in `file`, while its status, type and length still stand.
void CInternetSessionManager::CRequestBase::OnResponse(CHttpFile& file)
{
    // An answer without the header is thus treated as Latin-1 HTML; a header that is present but
    // empty matches nothing and ends in OnBinary.
    const std::string contentType = LowerAscii(file.GetContentType().value_or("text/html; charset=ISO-8859-1"));
    const CString wideType(Utf8ToWide(contentType));
    // The whole body in one piece, without a copy.
    const std::string body = file.ReadAll();

    static const char* const textTypes[] = {
        "text/html", "application/xhtml+xml", "text/xml", "application/xml", "text/plain"};
    for (const char* textType : textTypes) {
        if (contentType.find(textType) == std::string::npos)
            continue;
        if (contentType.find("charset=utf-8") != std::string::npos) {
            std::wstring text;
            if (!DecodeStrictUtf8(body, text)) {
                OnError(kNoUnicodeTranslation);
                return;
            }
            OnText(file, CString(std::move(text)), wideType);
        } else if (contentType.find("charset=iso-8859-1") != std::string::npos) {
            OnText(file, CString(WidenLatin1(body)), wideType);
        } else {
            OnBinary(file, body, wideType);
        }
        return;
    }
    if (contentType.find("application/json") != std::string::npos) {
        Json::Value root;
        std::string errors;
        if (body.empty() || !ParseJsonText(body, root, errors)) {
            OnFailure(FAILURE_JSON_NOT_PARSABLE);
            return;
        }
        OnJson(file, root);
        return;
    }
    OnBinary(file, body, wideType);
}

// ---- CInternetSessionManager ---------------------------------------------------------------

namespace {

std::atomic<CInternetSessionManager*> g_sessionManager{nullptr};

// How long the end of the process waits for requests still running when nobody shut the
// session down before.
constexpr std::chrono::seconds kExitWait{2};
// Transfers kept for later requests, each with its open connections; more are closed.
constexpr std::size_t kMostIdleTransfers = 4;

}  // namespace

CInternetSessionManager& CInternetSessionManager::Instance()
{
    static CInternetSessionManager* const instance = [] {
        // Never destroyed: its workers may use it until the end. Those are joined before static
        // destruction (the router, the log, the stores its requests report to) begins, unless
        // the program did that itself.
        auto* manager = new CInternetSessionManager();
        g_sessionManager.store(manager);
        // Exit handlers and static destructors run in reverse order of registration, so statics
        // completed before this line outlive the wait.
        std::atexit([] { Shutdown(kExitWait); });
        return manager;
    }();
    return *instance;
}

// Null until the first Instance(); Shutdown() uses it so that ending the process creates no
// manager.
CInternetSessionManager* CInternetSessionManager::Existing()
{
    return g_sessionManager.load();
}

CInternetSessionManager::CInternetSessionManager()
    : m_strAgent(L"Korvell Velmora 5.5.9.1937")
{
    ReloadProxyCredentials();
}

// Replaces both values in memory, with empty ones where nothing is found. The stores are read
// before m_mutex is taken, so a slow one does not hold up requests that copy their settings.
void CInternetSessionManager::ReloadProxyCredentials()
{
    CString userName;
    CString password;
    if (CProfile::IsOpen())
        userName = CProfile::Instance().GetString(kProxySection, kUserNameValue, L"");
    const CProtectedStore store;
    if (store.Get(kProxySection, kPasswordValue, password) != CProtectedStore::Status::Ok && CProfile::IsOpen()) {
        // An earlier version kept the password in the profile in clear text: it is still used,
        // and moved into the protected store when that answers.
        CProfile& profile = CProfile::Instance();
        if (profile.ValueExists(kProxySection, kPasswordValue)) {
            password = profile.GetString(kProxySection, kPasswordValue, L"");
            // Deleted only once the store has confirmed the password; after a failed Put the
            // profile must still hold it for the next run.
            if (store.Put(kProxySection, kPasswordValue, password) == CProtectedStore::Status::Ok)
                profile.DeleteValue(kProxySection, kPasswordValue);
        }
    }
    std::lock_guard lock(m_mutex);
    m_strProxyUserName = userName;
    m_strProxyPassword = password;
}

// A running exchange picks these up if its first 401 is still to come.
void CInternetSessionManager::SetServerCredentials(const CString& userName, const CString& password)
{
    std::lock_guard lock(m_mutex);
    m_strServerUserName = userName;
    m_strServerPassword = password;
}

void CInternetSessionManager::SetReceiveTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(m_mutex);
    m_receiveTimeout = timeout;
}

void CInternetSessionManager::SetProxy(const CString& proxyUrl)
{
    std::lock_guard lock(m_mutex);
    m_strProxy = proxyUrl;
}

void CInternetSessionManager::SetExtraCaFile(const std::string& caFile)
{
    std::lock_guard lock(m_mutex);
    m_extraCaFile = caFile;
}

CString CInternetSessionManager::GetProxyUserName() const
{
    std::lock_guard lock(m_mutex);
    return m_strProxyUserName;
}

// One lock for the whole copy, so a user name never comes with the password of another update.
CInternetSessionManager::SSettings CInternetSessionManager::Settings() const
{
    std::lock_guard lock(m_mutex);
    return SSettings{m_strProxyUserName, m_strProxyPassword, m_strServerUserName, m_strServerPassword, m_strProxy,
        m_extraCaFile, m_receiveTimeout, m_strAgent};
}

// Takes ownership on both outcomes, so the caller must not touch the pointer afterwards. True
// means queued, not done; on false OnError has already run on the calling thread.
bool CInternetSessionManager::SendRequestAsync(CRequestBase* request)
{
    try {
        m_workers.Submit([this, request] {
            try {
                // Ownership starts here in the worker and not at Submit(): after a refused
                // Submit() the handler below is the one owner.
                Run(std::unique_ptr<CRequestBase>(request));
            } catch (...) {
                // Run deleted the request already; a worker thread has nobody to report to.
            }
        });
        return true;
    } catch (const std::system_error& error) {
        // The request never ran, so it is still ours to report to and delete.
        std::unique_ptr<CRequestBase> owned(request);
        owned->OnError(static_cast<DWORD>(error.code().value()));
        return false;
    }
}

// Returns after the request's last callback, which runs on the calling thread. Exceptions, such as
// the bad_alloc of Exchange(), reach the caller here.
void CInternetSessionManager::SendRequest(CRequestBase* request)
{
    Run(std::unique_ptr<CRequestBase>(request));
}

bool CInternetSessionManager::WaitUntilIdle(std::chrono::milliseconds timeout)
{
    return m_workers.WaitUntilIdle(timeout);
}

void CInternetSessionManager::Shutdown(std::chrono::milliseconds timeout)
{
    CInternetSessionManager* manager = Existing();
    if (!manager)
        return;
    // Aborted first, so that workers leave Perform() within a poll step instead of using up the
    // wait on a silent server.
    manager->AbortRunningTransfers();
    manager->m_workers.Stop(timeout);
}

// Hands out the transfer returned last, or a new one. The busy list holds it as a bare pointer, so
// a transfer taken here must go back through ReturnTransfer() before it is destroyed.
std::unique_ptr<CCurlTransfer> CInternetSessionManager::TakeTransfer()
{
    std::unique_ptr<CCurlTransfer> transfer;
    {
        std::lock_guard lock(m_transfersMutex);
        if (!m_idleTransfers.empty()) {
            transfer = std::move(m_idleTransfers.back());
            m_idleTransfers.pop_back();
        }
    }
    if (!transfer)
        transfer = std::make_unique<CCurlTransfer>();
    std::lock_guard lock(m_transfersMutex);
    m_busyTransfers.push_back(transfer.get());
    return transfer;
}

void CInternetSessionManager::ReturnTransfer(std::unique_ptr<CCurlTransfer> transfer)
{
    // Removal and ClearAbort() share one lock with AbortRunningTransfers(), so no abort can reach
    // the transfer once its flag is cleared. A flag left set would end the next request at once.
    std::lock_guard lock(m_transfersMutex);
    std::erase(m_busyTransfers, transfer.get());
    transfer->ClearAbort();
    // A surplus transfer is destroyed with the parameter, after the lock is released.
    if (m_idleTransfers.size() < kMostIdleTransfers)
        m_idleTransfers.push_back(std::move(transfer));
    // else it goes here, with its connections
}

void CInternetSessionManager::AbortRunningTransfers()
{
    std::lock_guard lock(m_transfersMutex);
    for (CCurlTransfer* transfer : m_busyTransfers)
        transfer->Abort();
}

void CInternetSessionManager::Run(std::unique_ptr<CRequestBase> request)
{
    // The request goes when this returns or throws, whatever its last callback was.
    Exchange(*request);
}

// Each round of the loop is one complete exchange. The first 401, and a 407 for which credentials
// can be had, lead to another round; other outcomes end the request with one callback at most.
void CInternetSessionManager::Exchange(CRequestBase& request)
{
    SParsedUrl url;
    switch (ParseUrl(request.GetUrl(), url)) {
    case EUrlProblem::NotParsable:
        request.OnFailure(FAILURE_URL_NOT_PARSABLE);
        return;
    case EUrlProblem::NotHttp:
        request.OnFailure(FAILURE_SCHEME_NOT_HTTP);
        return;
    case EUrlProblem::None:
        break;
    }

    SSettings settings = Settings();
    SHttpExchange exchange;
    exchange.url = url.url;
    exchange.verb = request.HasBody() ? "POST" : "GET";
    exchange.body = request.GetBody();
    exchange.headers = CCurlTransfer::SplitHeaderLines(WideToAnsi(request.GetHeaders().Std()));
    exchange.agent = WideToUtf8(settings.agent.Std());
    exchange.userName = url.userName;
    exchange.password = url.password;
    // The proxy credentials are left out of the first round and filled in once a 407 asks for
    // them.
    exchange.proxy = WideToUtf8(settings.proxy.Std());
    exchange.extraCaFile = settings.extraCaFile;
    exchange.decodeContent = true;
    exchange.receiveTimeout = settings.receiveTimeout;

    // Back to the session on every way out, exceptions included.
    const auto returnTransfer = [this](CCurlTransfer* taken) { ReturnTransfer(std::unique_ptr<CCurlTransfer>(taken)); };
    const std::unique_ptr<CCurlTransfer, decltype(returnTransfer)> transfer(TakeTransfer().release(), returnTransfer);
    bool authTried = false;
    int proxyState = 0;
    for (;;) {
        SHttpOutcome outcome = transfer->Perform(exchange);
        if (outcome.error != 0) {
            // Only the transport's own failures are reported, an answer refused for its size
            // among them; anything else ends without a call.
            if (wininet::IsWinInetError(outcome.error) || outcome.error == wininet::ERROR_MESSAGE_EXCEEDS_MAX_SIZE)
                request.OnError(outcome.error);
            if (outcome.error == wininet::ERROR_NOT_ENOUGH_MEMORY)
                throw std::bad_alloc();
            return;
        }
        std::optional<std::string> contentType;
        if (outcome.hasContentType)
            contentType = outcome.contentType;
        // Lives for one round, so a callback must not keep a reference to it.
        CHttpFile file(static_cast<DWORD>(outcome.status), contentType, std::move(outcome.body));
        if (outcome.status == 200) {
            request.OnResponse(file);
            return;
        }
        // Replaces what the URL carried by the session's credentials, once; a second 401 goes to
        // OnHttpStatus().
        if (outcome.status == 401 && !authTried) {
            authTried = true;
            settings = Settings();
            exchange.userName = WideToAnsi(settings.serverUserName.Std());
            exchange.password = WideToAnsi(settings.serverPassword.Std());
            continue;
        }
        if (outcome.status == 407) {
            settings = Settings();
            // Stored credentials get one try. If the proxy refuses them, the second 407 finds
            // proxyState at 1 and asks the user, as does each later 407 until the proxy accepts or
            // the prompt is declined.
            if (proxyState == 0 && !settings.proxyUserName.IsEmpty() && !settings.proxyPassword.IsEmpty()) {
                proxyState = 1;
            } else {
                proxyState = 2;
                if (!AskForProxyCredentials())
                    return;  // the agent declined: no callback
                settings = Settings();
            }
            exchange.proxyUserName = WideToAnsi(settings.proxyUserName.Std());
            exchange.proxyPassword = WideToAnsi(settings.proxyPassword.Std());
            continue;
        }
        request.OnHttpStatus(static_cast<DWORD>(outcome.status), file);
        return;
    }
}

// Runs on the thread of the exchange, with m_mutex free while the prompt is open. The prompt
// starts from the present values; false means that none is installed or that it was declined.
bool CInternetSessionManager::AskForProxyCredentials()
{
    IProxyCredentialPrompt* prompt = GetProxyCredentialPrompt();
    if (!prompt)
        return false;
    const SSettings settings = Settings();
    std::wstring userName = settings.proxyUserName.Std();
    std::wstring password = settings.proxyPassword.Std();
    if (!prompt->AskProxyCredentials(nullptr, userName, password))
        return false;
    StoreProxyCredentials(CString(userName), CString(password));
    return true;
}

// Memory comes first, so that the retry and later requests see the new values even if the stores
// refuse them.
void CInternetSessionManager::StoreProxyCredentials(const CString& userName, const CString& password)
{
    {
        std::lock_guard lock(m_mutex);
        m_strProxyUserName = userName;
        m_strProxyPassword = password;
    }
    // For the next run; without a keyring the password lives in this run only.
    if (CProfile::IsOpen())
        CProfile::Instance().WriteString(kProxySection, kUserNameValue, userName);
    CProtectedStore().Put(kProxySection, kPasswordValue, password);
}
