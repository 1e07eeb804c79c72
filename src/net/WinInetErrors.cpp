/*
 * Turns the outcome of a libcurl transfer into one WinINet error number and that number into an
 * English text. FromCurl decides by libcurl's result alone where that is clear; for certificate
 * failures, callback aborts and broken connections it also consults the STransferFacts that the
 * caller collected during the transfer. The facts must therefore be filled in before the call.
 * ErrorText is independent of this and accepts codes from other sources as well.
 */
#include "net/WinInetErrors.h"

#include <openssl/x509_vfy.h>

#include <map>

namespace wininet {
namespace {

// Splits libcurl's single "verification failed" result by OpenSSL's reason, so that a wrong name,
// a wrong date and a revoked certificate get different numbers. Call it only after such a failure:
// a chain result of X509_V_OK is read here as a name mismatch, not as success.
DWORD FromCertificateVerification(long verifyResult)
{
    switch (verifyResult) {
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
        // libcurl checks the host name itself, before it records the chain's result (which
        // then still holds its "not verified" mark, 1): the name did not match.
        return ERROR_INTERNET_SEC_CERT_CN_INVALID;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return ERROR_INTERNET_SEC_CERT_CN_INVALID;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
    case X509_V_ERR_CERT_REVOKED:
        return ERROR_INTERNET_SEC_CERT_REVOKED;
    // These concern the revocation list and not the certificate: the list is missing or outside
    // its dates, so whether the certificate was revoked stays open.
    case X509_V_ERR_UNABLE_TO_GET_CRL:
    case X509_V_ERR_CRL_HAS_EXPIRED:
    case X509_V_ERR_CRL_NOT_YET_VALID:
        return ERROR_INTERNET_SEC_CERT_REV_FAILED;
    // What remains, such as a self-signed certificate or an issuer that cannot be found, is
    // reported as a problem of the authority.
    default:
        return ERROR_INTERNET_INVALID_CA;
    }
}

// A server that demands a client certificate ends the handshake with an alert; with TLS 1.3
// the client only meets that alert after its side of the handshake, as a failed receive or
// send, or as a connection closed without an answer.
bool IsClientCertificateRefusal(const STransferFacts& facts)
{
    // Once a status line has arrived, a later break is treated as an ordinary connection fault,
    // even if a certificate had been requested.
    return facts.clientCertificateRequested && !facts.answerStarted;
}

DWORD FromClientCertificateRefusal(const STransferFacts& facts)
{
    // A certificate that was sent and still refused is blamed on its authority; if none was sent,
    // the caller learns that one is needed.
    return facts.clientCertificateSent ? ERROR_INTERNET_INVALID_CA : ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED;
}

}  // namespace

// Results without a case of their own end as an internal error, so a new libcurl code still gives
// a non-zero number. Zero is returned for CURLE_OK only.
DWORD FromCurl(CURLcode result, const STransferFacts& facts)
{
    switch (result) {
    case CURLE_OK:
        return 0;
    case CURLE_ABORTED_BY_CALLBACK:
        // libcurl reports only that a callback stopped the transfer, not why. The timedOut fact
        // separates our own time-out from a cancellation, and every abort without it counts as
        // cancelled.
        return facts.timedOut ? ERROR_INTERNET_TIMEOUT : ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
        return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OUT_OF_MEMORY:
        return ERROR_NOT_ENOUGH_MEMORY;
    case CURLE_PEER_FAILED_VERIFICATION:
        return FromCertificateVerification(facts.certificateVerifyResult);
    // The server's stapled status of its certificate did not pass, which is a revocation matter
    // and not a fault of the chain.
    case CURLE_SSL_INVALIDCERTSTATUS:
        return ERROR_INTERNET_SEC_CERT_REV_FAILED;
    // libcurl gives this for a problem with the local client certificate; it shares its number
    // with a certificate that was sent and refused.
    case CURLE_SSL_CERTPROBLEM:
        return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CONNECT_ERROR:
        // The refusal test comes before the general number here and in the two groups below,
        // because the same refusal can surface as any of these results. Without it, a missing
        // client certificate would look like a network fault.
        if (IsClientCertificateRefusal(facts))
            return FromClientCertificateRefusal(facts);
        return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_RECV_ERROR:
        if (IsClientCertificateRefusal(facts))
            return FromClientCertificateRefusal(facts);
        return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        if (IsClientCertificateRefusal(facts))
            return FromClientCertificateRefusal(facts);
        return ERROR_INTERNET_CONNECTION_ABORTED;
    // Part of a body presupposes an answer, so the question of a refused client certificate does
    // not arise here.
    case CURLE_PARTIAL_FILE:
        return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_TOO_MANY_REDIRECTS:
        return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_BAD_CONTENT_ENCODING:
        return ERROR_INTERNET_DECODING_FAILED;
    case CURLE_LOGIN_DENIED:
        return ERROR_INTERNET_INCORRECT_PASSWORD;
    // These come from the local TLS set-up, such as an unreadable CA file or an unusable cipher,
    // and not from checking the server's chain.
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CIPHER:
        return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    default:
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

std::wstring ErrorText(DWORD code)
{
    // Built once, on the first call. Each number that FromCurl returns has an entry, and a number
    // added there needs one here to get a proper text. The table also covers codes FromCurl does
    // not produce, such as ERROR_INTERNET_FORCE_RETRY.
    static const std::map<DWORD, const wchar_t*> texts = {
        {0, L"The operation completed successfully."},
        {ERROR_NOT_ENOUGH_MEMORY, L"Not enough memory resources are available to process this command."},
        {ERROR_INVALID_PARAMETER, L"The parameter is incorrect."},
        {ERROR_MESSAGE_EXCEEDS_MAX_SIZE, L"The message provided exceeds the maximum size allowed for this parameter."},
        {ERROR_INTERNET_OUT_OF_HANDLES, L"No more handles could be generated at this time."},
        {ERROR_INTERNET_TIMEOUT, L"The operation timed out."},
        {ERROR_INTERNET_INTERNAL_ERROR, L"An internal error occurred."},
        {ERROR_INTERNET_INVALID_URL, L"The URL is invalid."},
        {ERROR_INTERNET_UNRECOGNIZED_SCHEME, L"The URL scheme could not be recognized, or is not supported."},
        {ERROR_INTERNET_NAME_NOT_RESOLVED, L"The server name or address could not be resolved."},
        {ERROR_INTERNET_INCORRECT_PASSWORD,
            L"The request to connect and log on to a server could not be completed because the supplied password is "
            L"incorrect."},
        {ERROR_INTERNET_OPERATION_CANCELLED, L"The operation was canceled."},
        {ERROR_INTERNET_CANNOT_CONNECT, L"A connection with the server could not be established."},
        {ERROR_INTERNET_CONNECTION_ABORTED, L"The connection with the server was terminated abnormally."},
        {ERROR_INTERNET_CONNECTION_RESET, L"The connection with the server was reset."},
        {ERROR_INTERNET_FORCE_RETRY, L"The request must be sent again."},
        {ERROR_INTERNET_SEC_CERT_DATE_INVALID, L"The date in the certificate is invalid or has expired."},
        {ERROR_INTERNET_SEC_CERT_CN_INVALID, L"The host name in the certificate is invalid or does not match."},
        {ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED, L"The server requests client authentication."},
        {ERROR_INTERNET_INVALID_CA, L"The certificate authority is invalid or incorrect."},
        {ERROR_INTERNET_SEC_CERT_REV_FAILED, L"Certificate revocation check failed."},
        {ERROR_HTTP_INVALID_SERVER_RESPONSE, L"The server response could not be parsed."},
        {ERROR_HTTP_REDIRECT_FAILED, L"The redirection failed."},
        {ERROR_INTERNET_SECURITY_CHANNEL_ERROR, L"An error occurred in the secure channel support."},
        {ERROR_INTERNET_PROXY_SERVER_UNREACHABLE, L"The proxy server could not be reached."},
        {ERROR_INTERNET_SEC_INVALID_CERT, L"The security certificate is invalid."},
        {ERROR_INTERNET_SEC_CERT_REVOKED, L"The security certificate has been revoked."},
        {ERROR_INTERNET_DECODING_FAILED, L"The content of the answer could not be decoded."},
    };
    const auto found = texts.find(code);
    if (found != texts.end())
        return found->second;
    // The number stays readable for support: code 5 gives "Unknown error 5."
    return L"Unknown error " + std::to_wstring(code) + L".";
}

}  // namespace wininet
