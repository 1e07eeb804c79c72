/*
 * Fetches one https file through libcurl and hands its body to the caller's sink while a SHA-256
 * digest runs over the same bytes. Download first has IsOwnHttpsUrl compare the address with the
 * own server root, then runs the transfer on the calling thread. The curl callbacks share one
 * STransferState on Download's stack and note there why they stopped the transfer. ErrorOf turns
 * curl's code, the HTTP status and those notes into one EUpdateError; size and digest go back in
 * the result for the caller to compare.
 */
#include "net/UpdateFileTransfer.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// A server that sends nothing for this long has stalled.
constexpr long kStallSeconds = 60;
constexpr long kConnectSeconds = 30;

struct SUrlParts
{
    std::string scheme;
    std::string host;
    long port = 0;
    bool hasUser = false;
};

// Uses curl's own parser, so the check reads an address the way the transfer will. With flags 0 an
// address without a scheme is refused rather than completed.
std::optional<SUrlParts> ParseUrl(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    SUrlParts parts;
    char* text = nullptr;
    auto take = [&](CURLUPart part, std::string& out, unsigned flags) {
        if (curl_url_get(handle.get(), part, &text, flags) != CURLUE_OK)
            return false;
        out = text;
        curl_free(text);
        return true;
    };
    std::string port;
    std::string user;
    // CURLU_DEFAULT_PORT fills in the scheme's port when the address names none, so an https
    // address without a port gives 443 and equals one that spells out :443.
    if (!take(CURLUPART_SCHEME, parts.scheme, 0) || !take(CURLUPART_HOST, parts.host, 0) ||
        !take(CURLUPART_PORT, port, CURLU_DEFAULT_PORT))
        return std::nullopt;
    parts.port = std::strtol(port.c_str(), nullptr, 10);
    parts.hasUser = take(CURLUPART_USER, user, 0);
    for (char& ch : parts.host)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return parts;
}

// Handed to curl as the user pointer of the callbacks. Its pointers are borrowed from Download's
// arguments and locals, so it must not be used after Download returns.
struct STransferState
{
    const CUpdateFileTransfer::Sink* sink;
    const CUpdateFileTransfer::Progress* progress;
    std::optional<std::uint64_t> expectedSize;
    const std::atomic<bool>* abort;
    const std::string* extraCaFile;
    EVP_MD_CTX* digest;
    std::uint64_t received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
};

// Returning a count other than the one delivered makes curl stop with CURLE_WRITE_ERROR; the flags
// tell which case it was. The size test comes before digest and sink, so no excess reaches the
// file: with 1000 bytes expected and 900 received, a block of 200 makes 1100 and is dropped whole.
// A body that ends short passes here and shows in the result's size.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& state = *static_cast<STransferState*>(user);
    const std::size_t bytes = size * count;
    state.received += bytes;
    if (state.expectedSize && state.received > *state.expectedSize) {
        state.tooLarge = true;
        return 0;
    }
    EVP_DigestUpdate(state.digest, data, bytes);
    if (!(*state.sink)(data, bytes)) {
        state.sinkFailed = true;
        return 0;
    }
    return bytes;
}

// Curl calls this about once a second even while no data arrives, so an abort also ends a stalled
// transfer. A non-zero return gives CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto& state = *static_cast<STransferState*>(user);
    if (state.abort->load())
        return 1;
    if (*state.progress)
        (*state.progress)(static_cast<std::uint64_t>(done), static_cast<std::uint64_t>(total));
    return 0;
}

// The extra CA joins the system store instead of replacing it.
CURLcode OnSslContext(CURL*, void* sslContext, void* user)
{
    const auto& state = *static_cast<STransferState*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (X509_STORE_load_file(store, state.extraCaFile->c_str()) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

// Finalises the digest, so it may run once per transfer. Each byte becomes two digits, 10 as "0a",
// which makes 64 characters for SHA-256; the third char of pair holds the terminator.
std::string HexDigest(EVP_MD_CTX* digest)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> value{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest, value.data(), &length);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", value[i]);
        hex += pair;
    }
    return hex;
}

// A finished transfer is a success only with status 200. CURLOPT_FAILONERROR covers statuses from
// 400 up, so an unfollowed redirect such as 302 arrives as CURLE_OK and becomes DownloadFailure
// here.
EUpdateError ErrorOf(CURLcode code, long status, const STransferState& state, const std::atomic<bool>& abort)
{
    switch (code) {
    case CURLE_OK:
        return status == 200 ? EUpdateError::None : EUpdateError::DownloadFailure;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return EUpdateError::InvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
        return EUpdateError::ResourceNotFound;
    case CURLE_COULDNT_CONNECT:
        return EUpdateError::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return EUpdateError::ConnectionTimeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return EUpdateError::InvalidCertificate;
    case CURLE_SSL_CONNECT_ERROR:
        return EUpdateError::SecurityProblem;
    case CURLE_ABORTED_BY_CALLBACK:
        return abort.load() ? EUpdateError::Aborted : EUpdateError::DownloadFailure;
    case CURLE_WRITE_ERROR:
        return state.sinkFailed ? EUpdateError::CannotLoadData : EUpdateError::DownloadFailure;
    case CURLE_HTTP_RETURNED_ERROR:
        return status == 404 ? EUpdateError::ObjectNotFound : EUpdateError::DownloadFailure;
    default:
        return EUpdateError::DownloadFailure;
    }
}

// Called from IsOwnHttpsUrl, which Download runs before its own curl calls, so both entry points
// are covered. call_once holds back a second thread until the set-up is done.
void EnsureCurlInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

const wchar_t* UpdateErrorName(EUpdateError error)
{
    switch (error) {
    case EUpdateError::None:
        return L"S_OK";
    case EUpdateError::InvalidUrl:
        return L"INET_E_INVALID_URL";
    case EUpdateError::SecurityProblem:
        return L"INET_E_SECURITY_PROBLEM";
    case EUpdateError::CannotConnect:
        return L"INET_E_CANNOT_CONNECT";
    case EUpdateError::ResourceNotFound:
        return L"INET_E_RESOURCE_NOT_FOUND";
    case EUpdateError::ConnectionTimeout:
        return L"INET_E_CONNECTION_TIMEOUT";
    case EUpdateError::InvalidCertificate:
        return L"INET_E_INVALID_CERTIFICATE";
    case EUpdateError::ObjectNotFound:
        return L"INET_E_OBJECT_NOT_FOUND";
    case EUpdateError::DownloadFailure:
        return L"INET_E_DOWNLOAD_FAILURE";
    case EUpdateError::CannotLoadData:
        return L"INET_E_CANNOT_LOAD_DATA";
    case EUpdateError::Aborted:
        return L"INET_E_TERMINATED_BIND";
    }
    return L"";
}

CUpdateFileTransfer::CUpdateFileTransfer(std::string ownServerRoot, std::string extraCaFile)
    : m_ownServerRoot(std::move(ownServerRoot))
    , m_extraCaFile(std::move(extraCaFile))
{ }

// An own root that is empty or cannot be parsed refuses every address.
bool CUpdateFileTransfer::IsOwnHttpsUrl(const std::string& url) const
{
    EnsureCurlInitialised();
    const std::optional<SUrlParts> own = ParseUrl(m_ownServerRoot);
    const std::optional<SUrlParts> target = ParseUrl(url);
    return own && target && own->scheme == "https" && target->scheme == "https" && !target->hasUser &&
        target->host == own->host && target->port == own->port;
}

CUpdateFileTransfer::SResult CUpdateFileTransfer::Download(const std::string& url, const Sink& sink,
    const Progress& progress, std::optional<std::uint64_t> expectedSize, const std::atomic<bool>& abort) const
{
    SResult result;
    if (!IsOwnHttpsUrl(url)) {
        result.error = EUpdateError::SecurityProblem;
        result.detail = "not an https address of the program's own server";
        return result;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!easy || !digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) {
        result.error = EUpdateError::DownloadFailure;
        result.detail = "no transfer handle";
        return result;
    }
    STransferState state{&sink, &progress, expectedSize, &abort, &m_extraCaFile, digest.get()};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Without this the body of an error page, such as one sent with a 404, would go to the sink as
    // file data.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_extraCaFile.empty()) {
        // Caching is off so that curl does not keep and reuse a certificate store that
        // OnSslContext has added to.
        curl_easy_setopt(handle, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &state);
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);
    // Progress is off by default in curl; left off, OnProgress would not run, and neither the
    // progress display nor the abort flag would work.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &state);

    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    result.size = state.received;
    result.sha256 = HexDigest(digest.get());
    result.error = ErrorOf(code, status, state, abort);
    // Curl sees just a write error in this case, so its text is replaced by the real cause.
    if (state.tooLarge) {
        result.error = EUpdateError::DownloadFailure;
        result.detail = "larger than announced";
    } else if (result.error != EUpdateError::None) {
        result.detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        if (code == CURLE_OK)
            result.detail = "HTTP status " + std::to_string(status);
    }
    return result;
}
