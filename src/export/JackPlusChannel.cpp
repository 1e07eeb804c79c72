/*
 * Hands a record to the JackPlus service over HTTP. The base address is read from the services
 * file or falls back to the default, BuildRequest turns base and record into a GET or a POST, and
 * Send performs it and judges the status. The steps share no state; each works from its arguments
 * or the home folder.
 */
#include "export/JackPlusChannel.h"

#include <cstdlib>
#include <cwctype>
#include <filesystem>

#include "net/CurlTransfer.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

constexpr const wchar_t* kServiceKey = L"JackPlus.service.local.http.uri";
constexpr const wchar_t* kHttpPrefix = L"http://";

}  // namespace

CString CJackPlusChannel::UriFromServices(const CString& servicesText)
{
    CString uri = kDefaultUri;
    int start = 0;
    while (start < servicesText.GetLength()) {
        int end = servicesText.Find(L'\n', start);
        // The last line may end without a line feed; taking the text's length as its end keeps it
        // from being lost.
        if (end < 0)
            end = servicesText.GetLength();
        const CString line = servicesText.Mid(start, end - start);
        start = end + 1;
        const int at = line.Find(kHttpPrefix);
        if (line.Find(kServiceKey) < 0 || at < 0)
            continue;
        int stop = at;
        // Stopping at white space also drops the carriage return of a CRLF line, which would
        // otherwise sit before the added slash.
        while (stop < line.GetLength() && !std::iswspace(line[stop]))
            ++stop;
        uri = line.Mid(at, stop - at);
        if (uri.Right(1) != L"/")
            uri += L"/";
    }
    return uri;
}

CString CJackPlusChannel::GetJackPlusUri()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr)
        return kDefaultUri;
    const std::optional<std::string> bytes = ReadAllBytes(std::filesystem::path(home) / ".jackplus" / "local.services");
    return UriFromServices(bytes ? CString(LocalTextToWide(*bytes).c_str()) : CString());
}

SJackPlusRequest CJackPlusChannel::BuildRequest(const CString& baseUri, const CString& record)
{
    SJackPlusRequest request;
    // The path is joined on directly, so the base must end with a slash, as UriFromServices
    // ensures.
    const std::string base = WideToUtf8(baseUri.Std());
    const std::string bytes = WideToUtf8(record.Std());
    if (record.Find(L"xml=") < 0) {
        request.verb = "GET";
        request.url = CCurlTransfer::ReadyUrl(base + "fill?" + bytes);
    } else {
        request.verb = "POST";
        request.url = CCurlTransfer::ReadyUrl(base + "filliris");
        request.body = bytes;
    }
    return request;
}

SJackPlusResult CJackPlusChannel::Send(const SJackPlusRequest& request, std::chrono::milliseconds timeout)
{
    SHttpExchange exchange;
    exchange.url = request.url;
    exchange.verb = request.verb;
    exchange.body = request.body;
    if (request.verb == "POST")
        exchange.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    exchange.receiveTimeout = timeout;
    CCurlTransfer transfer;
    const SHttpOutcome outcome = transfer.Perform(exchange);
    SJackPlusResult result;
    result.status = outcome.status;
    result.error = outcome.error;
    if (outcome.error != 0) {
        result.detail = CString(Utf8ToWide(outcome.errorDetail).c_str());
        return result;
    }
    // An answer outside 200 to 299 still keeps its status: 404 gives delivered false and the
    // detail "HTTP 404".
    result.delivered = outcome.status >= 200 && outcome.status < 300;
    if (!result.delivered)
        result.detail.Format(L"HTTP %ld", outcome.status);
    return result;
}
