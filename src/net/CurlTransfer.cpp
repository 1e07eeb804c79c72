#include "net/CurlTransfer.h"

#include "common/ApplicationLog.h"
#include "common/TextHelpers.h"
#include "platform/CodePage.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <new>

namespace {

// The longest a transfer sleeps between looks at its abort flag and its time-out; an abort
// also wakes it at once, so this only bounds the time-out's precision.
constexpr int kPollStepMs = 50;

// An announced length beyond this is not trusted for reserving memory ahead of the body.
constexpr curl_off_t kMostReservedBody = 64 * 1024 * 1024;
// The largest body buffer kept for the next answer.
constexpr std::size_t kMostKeptBody = 4 * 1024 * 1024;

// The authorities that TLS connections trust: the system's (libcurl's built-in bundle and
// folder), plus the extra file of a test deployment. libcurl would parse its bundle again for
// every new connection of every handle (tens of milliseconds); here each store is loaded once
// per process and shared by all connections, and loaded again after a day, as libcurl's own
// cache would, or when the extra file changed.
class CTrustStores
{
public:
    static CTrustStores& Instance()
    {
        // Never destroyed: transfers on other threads may still open connections at exit.
        static CTrustStores* const stores = new CTrustStores();
        return *stores;
    }

    // A reference to the store for `extraCaFile` (empty: the system's only), which the caller
    // frees with X509_STORE_free; null when the extra file cannot be read.
    X509_STORE* Acquire(const std::string& extraCaFile)
    {
        const std::string identity = FileIdentity(extraCaFile);
        std::lock_guard lock(m_mutex);
        SEntry& entry = m_stores[extraCaFile];
        const auto now = std::chrono::steady_clock::now();
        if (!entry.store || entry.identity != identity || now - entry.loadedAt > kLifetime) {
            X509_STORE* fresh = Load(extraCaFile);
            if (!fresh)
                return nullptr;
            X509_STORE_free(entry.store);
            entry = SEntry{fresh, identity, now};
        }
        X509_STORE_up_ref(entry.store);
        return entry.store;
    }

private:
    struct SEntry
    {
        X509_STORE* store = nullptr;
        std::string identity;
        std::chrono::steady_clock::time_point loadedAt;
    };
    static constexpr std::chrono::hours kLifetime{24};

    CTrustStores()
    {
        // Where this libcurl looks for the system's authorities by default.
        CURL* probe = curl_easy_init();
        char* file = nullptr;
        char* folder = nullptr;
        if (probe && curl_easy_getinfo(probe, CURLINFO_CAINFO, &file) == CURLE_OK && file)
            m_systemFile = file;
        if (probe && curl_easy_getinfo(probe, CURLINFO_CAPATH, &folder) == CURLE_OK && folder)
            m_systemFolder = folder;
        curl_easy_cleanup(probe);
    }

    static std::string FileIdentity(const std::string& path)
    {
        struct stat info
        { };
        if (path.empty() || ::stat(path.c_str(), &info) != 0)
            return {};
        return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) +
            ":" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    }

    X509_STORE* Load(const std::string& extraCaFile) const
    {
        X509_STORE* store = X509_STORE_new();
        if (!store)
            return nullptr;
        // The verification libcurl sets up on its own stores.
        X509_STORE_set_flags(store, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
        if (!m_systemFile.empty())
            X509_STORE_load_file(store, m_systemFile.c_str());
        if (!m_systemFolder.empty())
            X509_STORE_load_path(store, m_systemFolder.c_str());
        if (m_systemFile.empty() && m_systemFolder.empty())
            X509_STORE_set_default_paths(store);
        const bool extraLoaded = extraCaFile.empty() || X509_STORE_load_file(store, extraCaFile.c_str()) == 1;
        // A missing system bundle is not this connection's failure; its errors must not be
        // reported as the handshake's.
        ERR_clear_error();
        if (!extraLoaded) {
            X509_STORE_free(store);
            return nullptr;
        }
        return store;
    }

    std::mutex m_mutex;
    std::map<std::string, SEntry> m_stores;
    std::string m_systemFile;
    std::string m_systemFolder;
};

}  // namespace

struct CCurlTransfer::SRunState
{
    CCurlTransfer* owner = nullptr;
    const SHttpExchange* exchange = nullptr;
    SHttpOutcome* outcome = nullptr;
    std::chrono::steady_clock::time_point lastActivity;
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
    bool timedOut = false;
    bool aborted = false;
    bool answerStarted = false;
    bool waitingNoted = false;
    bool sinkAsked = false;  // the body sink was asked whether it takes this transfer's body
    bool sinkTakes = false;
    bool bodyTooLarge = false;           // the body passed the exchange's limit
    std::size_t bodyBytes = 0;           // of the body so far, kept or taken by the sink
    curl_off_t announcedBodyBytes = -1;  // the length the answer announced (-1 none)
    char errorBuffer[CURL_ERROR_SIZE] = {};

    void NoteActivity() { lastActivity = std::chrono::steady_clock::now(); }
    bool SilentTooLong() const { return std::chrono::steady_clock::now() - lastActivity > exchange->receiveTimeout; }
};

CCurlTransfer::CCurlTransfer()
{
    EnsureGlobalInit();
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (!m_multi || !m_easy)
        throw std::bad_alloc();
}

CCurlTransfer::~CCurlTransfer()
{
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
}

void CCurlTransfer::EnsureGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void CCurlTransfer::Abort()
{
    m_abort.store(true);
    curl_multi_wakeup(m_multi);
}

void CCurlTransfer::ClearAbort()
{
    m_abort.store(false);
}

std::string CCurlTransfer::ReadyUrl(const std::string& utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string ready;
    ready.reserve(utf8.size());
    for (const unsigned char byte : utf8) {
        if (byte <= 0x20 || byte >= 0x7F) {
            ready += '%';
            ready += hex[byte >> 4];
            ready += hex[byte & 0x0F];
        } else {
            ready += static_cast<char>(byte);
        }
    }
    return ready;
}

std::vector<std::string> CCurlTransfer::SplitHeaderLines(const std::string& text)
{
    const auto trimmed = [](const std::string& piece) {
        const size_t first = piece.find_first_not_of(" \t");
        const size_t last = piece.find_last_not_of(" \t");
        return first == std::string::npos ? std::string() : piece.substr(first, last - first + 1);
    };
    std::vector<std::string> lines;
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        const size_t colon = line.find(':');
        if (colon != std::string::npos && colon > 0) {
            std::string name = trimmed(line.substr(0, colon));
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
                lines.push_back(line);
            }
        }
        start = end + 1;
    }
    return lines;
}

int CCurlTransfer::OnProgress(void* opaque, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto& state = *static_cast<SRunState*>(opaque);
    if (downloaded != state.lastDown || uploaded != state.lastUp) {
        state.lastDown = downloaded;
        state.lastUp = uploaded;
        state.NoteActivity();
    }
    if (state.owner->m_abort.load()) {
        state.aborted = true;
        return 1;
    }
    if (state.SilentTooLong()) {
        state.timedOut = true;
        return 1;
    }
    return 0;
}

size_t CCurlTransfer::OnHeaderLine(char* data, size_t size, size_t count, void* opaque)
{
    // Headers that trickle in count as the server speaking, like body bytes do.
    auto& state = *static_cast<SRunState*>(opaque);
    state.NoteActivity();
    state.answerStarted = true;
    // A body sink takes a good answer's body itself; only a refused one (an error page) is
    // kept, and that is small.
    if (!state.exchange->bodySink)
        ReserveAnnouncedBody(std::string_view(data, size * count), state.outcome->body, state.exchange->mostBodyBytes);
    return size * count;
}

void CCurlTransfer::ReserveAnnouncedBody(std::string_view line, std::string& body, std::size_t mostBodyBytes)
{
    // The body then grows in place instead of being copied at every doubling.
    static constexpr std::string_view name = "content-length:";
    if (line.size() <= name.size() || strncasecmp(line.data(), name.data(), name.size()) != 0)
        return;
    std::string_view value = line.substr(name.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    curl_off_t length = 0;
    const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (problem == std::errc() && length > 0 && length <= kMostReservedBody &&
        static_cast<std::uintmax_t>(length) <= mostBodyBytes)
        body.reserve(static_cast<size_t>(length));
}

bool CCurlTransfer::IsBodyTooLarge(SRunState& state, std::size_t pieceSize)
{
    const std::size_t limit = state.exchange->mostBodyBytes;
    if (state.announcedBodyBytes < 0) {
        // The headers are complete once the body begins: a length announced beyond the limit
        // ends the transfer before its bytes are fetched.
        curl_off_t length = -1;
        curl_easy_getinfo(state.owner->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        state.announcedBodyBytes = length < 0 ? 0 : length;
    }
    const std::size_t have = state.bodyBytes;
    const bool tooLarge = static_cast<std::uintmax_t>(state.announcedBodyBytes) > limit || pieceSize > limit - have;
    state.bodyTooLarge = state.bodyTooLarge || tooLarge;
    return tooLarge;
}

size_t CCurlTransfer::OnBody(char* data, size_t size, size_t count, void* opaque)
{
    auto& state = *static_cast<SRunState*>(opaque);
    state.NoteActivity();
    // Answering with less than the piece ends the transfer (CURLE_WRITE_ERROR).
    if (IsBodyTooLarge(state, size * count))
        return 0;
    state.bodyBytes += size * count;
    if (IHttpBodySink* sink = state.exchange->bodySink) {
        if (!state.sinkAsked) {
            state.sinkAsked = true;
            CURL* easy = state.owner->m_easy;
            long status = 0;
            const char* contentType = nullptr;
            curl_off_t length = -1;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            state.sinkTakes = sink->Begin(status, contentType, length);
        }
        if (state.sinkTakes) {
            state.outcome->bodyTaken = true;
            sink->Take(data, size * count);
            return size * count;
        }
    }
    state.outcome->body.append(data, size * count);
    return size * count;
}

void CCurlTransfer::LogTooLargeAnswer(const SHttpExchange& exchange, std::uintmax_t announced)
{
    // Scheme, host and path only: the query may carry the session.
    std::string address = exchange.url.substr(0, exchange.url.find_first_of("?#"));
    std::wstring line = L"Answer of " + EscapeForLog(CString(Utf8ToWide(address))).Std() + L" refused: larger than " +
        std::to_wstring(exchange.mostBodyBytes) + L" bytes";
    if (announced > exchange.mostBodyBytes)
        line += L" (" + std::to_wstring(announced) + L" bytes announced)";
    PostApplicationLog(CString(line));
}

namespace {

int OnCertificateRequest(SSL*, void* opaque)
{
    *static_cast<std::atomic<bool>*>(opaque) = true;
    return 1;  // go on; whether a certificate is offered was settled before the handshake
}

}  // namespace

CURLcode CCurlTransfer::OnSslContext(CURL*, void* sslContext, void* opaque)
{
    auto& state = *static_cast<SRunState*>(opaque);
    auto* context = static_cast<SSL_CTX*>(sslContext);
    X509_STORE* store = CTrustStores::Instance().Acquire(state.exchange->extraCaFile);
    if (!store)
        return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set1_cert_store(context, store);
    X509_STORE_free(store);
    SSL_CTX_set_cert_cb(context, OnCertificateRequest, &state.owner->m_certificateRequested);
    return CURLE_OK;
}

void CCurlTransfer::Configure(const SHttpExchange& exchange, SRunState& state, curl_slist*& headers)
{
    CURL* easy = m_easy;
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, exchange.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.errorBuffer);
    if (!exchange.agent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, exchange.agent.c_str());

    if (exchange.verb == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange.body.data());
    } else if (exchange.verb != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, exchange.verb.c_str());
    }

    bool callerSetContentType = false;
    for (const std::string& line : exchange.headers) {
        headers = curl_slist_append(headers, line.c_str());
        if (line.size() >= 13 && strncasecmp(line.c_str(), "Content-Type:", 13) == 0)
            callerSetContentType = true;
    }
    // Straight from the server in both directions, as a browser's reload does, also through
    // caching proxies on the way.
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    // No pause for "100 Continue" before larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    // The body goes out with exactly the type its owner gave it, or none.
    if (exchange.verb == "POST" && !callerSetContentType)
        headers = curl_slist_append(headers, "Content-Type:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    if (exchange.decodeContent)
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

    if (!exchange.userName.empty() || !exchange.password.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
        curl_easy_setopt(easy, CURLOPT_USERNAME, exchange.userName.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, exchange.password.c_str());
    }
    if (!exchange.proxy.empty())
        curl_easy_setopt(easy, CURLOPT_PROXY, exchange.proxy.c_str());
    if (!exchange.proxyUserName.empty() || !exchange.proxyPassword.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, exchange.proxyUserName.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, exchange.proxyPassword.c_str());
    }

    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The trusted authorities come from the shared store (OnSslContext), which replaces the
    // one libcurl sets up: libcurl is given no bundle to parse. The extra file is still named as
    // libcurl's own (a few certificates, read once per handle), so that a kept connection is
    // reused only by transfers that trust what it was verified against.
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAINFO, exchange.extraCaFile.empty() ? nullptr : exchange.extraCaFile.c_str());
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &CCurlTransfer::OnSslContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &state);
    if (!exchange.clientCertificatePem.empty()) {
        curl_blob certificate{const_cast<char*>(exchange.clientCertificatePem.data()),
            exchange.clientCertificatePem.size(), CURL_BLOB_COPY};
        curl_blob key{const_cast<char*>(exchange.clientKeyPem.data()), exchange.clientKeyPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_SSLCERT_BLOB, &certificate);
        curl_easy_setopt(easy, CURLOPT_SSLCERTTYPE, "PEM");
        curl_easy_setopt(easy, CURLOPT_SSLKEY_BLOB, &key);
        curl_easy_setopt(easy, CURLOPT_SSLKEYTYPE, "PEM");
    }

    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CCurlTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CCurlTransfer::OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CCurlTransfer::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
}

CURLcode CCurlTransfer::Run(SRunState& state)
{
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    for (;;) {
        // Checked here as well as in the progress callback, which libcurl does not call in every
        // state of a transfer.
        if (m_abort.load()) {
            state.aborted = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (state.SilentTooLong()) {
            state.timedOut = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int queued = 0;
        bool done = false;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
                result = message->data.result;
                done = true;
            }
        }
        if (done)
            break;
        if (!state.waitingNoted) {
            state.waitingNoted = true;
            if (state.exchange->whileWaiting)
                state.exchange->whileWaiting();
        }
        curl_multi_poll(m_multi, nullptr, 0, kPollStepMs, nullptr);
    }
    curl_multi_remove_handle(m_multi, m_easy);
    return result;
}

void CCurlTransfer::GiveBackBody(std::string&& body)
{
    if (body.capacity() > kMostKeptBody || body.capacity() <= m_spareBody.capacity())
        return;
    m_spareBody = std::move(body);
    m_spareBody.clear();
}

SHttpOutcome CCurlTransfer::Perform(const SHttpExchange& exchange)
{
    SHttpOutcome outcome;
    outcome.body = std::move(m_spareBody);
    outcome.body.clear();
    m_spareBody = std::string();
    SRunState state;
    state.owner = this;
    state.exchange = &exchange;
    state.outcome = &outcome;
    state.NoteActivity();
    m_certificateRequested = false;

    curl_slist* headers = nullptr;
    Configure(exchange, state, headers);
    const CURLcode result = Run(state);
    curl_slist_free_all(headers);

    outcome.facts.aborted = state.aborted;
    outcome.facts.timedOut = state.timedOut;
    outcome.facts.answerStarted = state.answerStarted;
    outcome.facts.clientCertificateRequested = m_certificateRequested.load();
    outcome.facts.clientCertificateSent =
        outcome.facts.clientCertificateRequested && !exchange.clientCertificatePem.empty();
    long verifyResult = X509_V_OK;
    curl_easy_getinfo(m_easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    outcome.facts.certificateVerifyResult = verifyResult;
    outcome.error = wininet::FromCurl(result, outcome.facts);
    outcome.errorDetail = state.errorBuffer[0] ? state.errorBuffer : curl_easy_strerror(result);
    if (state.bodyTooLarge) {
        outcome.error = wininet::ERROR_MESSAGE_EXCEEDS_MAX_SIZE;
        outcome.errorDetail = "answer larger than " + std::to_string(exchange.mostBodyBytes) + " bytes";
        LogTooLargeAnswer(exchange, static_cast<std::uintmax_t>(std::max<curl_off_t>(state.announcedBodyBytes, 0)));
        // Its room is given back at once, not kept for the next answer.
        outcome.body = std::string();
    }
    if (result == CURLE_OK) {
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &outcome.status);
        const char* contentType = nullptr;
        curl_easy_getinfo(m_easy, CURLINFO_CONTENT_TYPE, &contentType);
        outcome.hasContentType = contentType != nullptr;
        if (contentType)
            outcome.contentType = contentType;
    } else {
        outcome.body.clear();
    }
    return outcome;
}
