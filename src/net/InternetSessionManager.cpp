#include "net/InternetSessionManager.h"

#include "net/CurlTransfer.h"
#include "net/ProxyCredentialPrompt.h"
#include "net/WinInetErrors.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/ProtectedStore.h"
#include "net/JsonText.h"

#include <curl/curl.h>

#include <array>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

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

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsValidUtf8(const std::string& bytes)
{
    size_t index = 0;
    while (index < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[index]);
        int length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            ++index;
            continue;
        }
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
        if (index + length > bytes.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[index + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        index += length;
    }
    return true;
}

std::wstring WidenLatin1(const std::string& bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (const unsigned char byte : bytes)
        text += static_cast<wchar_t>(byte);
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

void CInternetSessionManager::CRequestBase::OnResponse(CHttpFile& file)
{
    const std::string contentType = LowerAscii(file.GetContentType().value_or("text/html; charset=ISO-8859-1"));
    const CString wideType(Utf8ToWide(contentType));
    std::string body;
    body.reserve(file.GetLength() + 1);
    std::array<char, 1024> chunk{};
    while (const UINT read = file.Read(chunk.data(), static_cast<UINT>(chunk.size())))
        body.append(chunk.data(), read);

    static const char* const textTypes[] = {
        "text/html", "application/xhtml+xml", "text/xml", "application/xml", "text/plain"};
    for (const char* textType : textTypes) {
        if (contentType.find(textType) == std::string::npos)
            continue;
        if (contentType.find("charset=utf-8") != std::string::npos) {
            if (!IsValidUtf8(body)) {
                OnError(kNoUnicodeTranslation);
                return;
            }
            OnText(file, CString(Utf8ToWide(body)), wideType);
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

CInternetSessionManager& CInternetSessionManager::Instance()
{
    // Never destroyed: detached workers may still use it while the process ends.
    static CInternetSessionManager* const instance = new CInternetSessionManager();
    return *instance;
}

CInternetSessionManager::CInternetSessionManager()
    : m_strAgent(L"Korvell Velmora 5.5.9.1937")
{
    ReloadProxyCredentials();
}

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
            if (store.Put(kProxySection, kPasswordValue, password) == CProtectedStore::Status::Ok)
                profile.DeleteValue(kProxySection, kPasswordValue);
        }
    }
    std::lock_guard lock(m_mutex);
    m_strProxyUserName = userName;
    m_strProxyPassword = password;
}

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

CInternetSessionManager::SSettings CInternetSessionManager::Settings() const
{
    std::lock_guard lock(m_mutex);
    return SSettings{m_strProxyUserName, m_strProxyPassword, m_strServerUserName, m_strServerPassword, m_strProxy,
        m_extraCaFile, m_receiveTimeout, m_strAgent};
}

bool CInternetSessionManager::SendRequestAsync(CRequestBase* request)
{
    WorkerStarted();
    try {
        std::thread([this, request] {
            try {
                Run(std::unique_ptr<CRequestBase>(request));
            } catch (...) {
                // Run deleted the request already; a worker thread has nobody to report to.
            }
            WorkerEnded();
        }).detach();
        return true;
    } catch (const std::system_error& error) {
        WorkerEnded();
        // The thread never ran, so the request is still ours to report to and delete.
        std::unique_ptr<CRequestBase> owned(request);
        owned->OnError(static_cast<DWORD>(error.code().value()));
        return false;
    }
}

void CInternetSessionManager::SendRequest(CRequestBase* request)
{
    Run(std::unique_ptr<CRequestBase>(request));
}

void CInternetSessionManager::WorkerStarted()
{
    std::lock_guard lock(m_workersMutex);
    ++m_runningWorkers;
}

void CInternetSessionManager::WorkerEnded()
{
    std::lock_guard lock(m_workersMutex);
    if (--m_runningWorkers == 0)
        m_workersIdle.notify_all();
}

bool CInternetSessionManager::WaitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_workersMutex);
    return m_workersIdle.wait_for(lock, timeout, [this] { return m_runningWorkers == 0; });
}

void CInternetSessionManager::Run(std::unique_ptr<CRequestBase> request)
{
    // The request goes when this returns or throws, whatever its last callback was.
    Exchange(*request);
}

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
    exchange.proxy = WideToUtf8(settings.proxy.Std());
    exchange.extraCaFile = settings.extraCaFile;
    exchange.decodeContent = true;
    exchange.receiveTimeout = settings.receiveTimeout;

    CCurlTransfer transfer;
    bool authTried = false;
    int proxyState = 0;
    for (;;) {
        SHttpOutcome outcome = transfer.Perform(exchange);
        if (outcome.error != 0) {
            // Only the transport's own failures are reported; anything else ends without a call.
            if (wininet::IsWinInetError(outcome.error))
                request.OnError(outcome.error);
            if (outcome.error == wininet::ERROR_NOT_ENOUGH_MEMORY)
                throw std::bad_alloc();
            return;
        }
        std::optional<std::string> contentType;
        if (outcome.hasContentType)
            contentType = outcome.contentType;
        CHttpFile file(static_cast<DWORD>(outcome.status), contentType, std::move(outcome.body));
        if (outcome.status == 200) {
            request.OnResponse(file);
            return;
        }
        if (outcome.status == 401 && !authTried) {
            authTried = true;
            settings = Settings();
            exchange.userName = WideToAnsi(settings.serverUserName.Std());
            exchange.password = WideToAnsi(settings.serverPassword.Std());
            continue;
        }
        if (outcome.status == 407) {
            settings = Settings();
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
