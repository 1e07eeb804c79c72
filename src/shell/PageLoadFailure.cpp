/*
 * Turns a failed page load into an HTML document for the view and one line for the log. The
 * constructor does the URL work once, reducing the address to a host text and a target text, and
 * the other methods only read these. Document takes its wording from the string tables and escapes
 * each text it inserts, while LogLine uses fixed English wording and masks secrets as its last
 * step.
 */
#include "shell/PageLoadFailure.h"

#include "common/AppStrings.h"
#include "common/ShellExecute.h"
#include "shell/ShellStringIds.h"
#include "net/ParsedUrl.h"
#include "platform/CodePage.h"

namespace {

// Decides whether the port is left out of the shown address: https with 443 gives "host", https
// with 8443 gives "host:8443". The port is compared per scheme, so http with 443 keeps it.
bool IsStandardPort(const SParsedUrl& url)
{
    return (url.scheme == L"http" && url.port == 80) || (url.scheme == L"https" && url.port == 443);
}

// "/path" of "/path?query#fragment".
std::wstring PathOf(const std::wstring& pathAndQuery)
{
    // With neither character present, end is npos and substr takes the whole text. "?a=1" leaves
    // an empty path, which becomes "/".
    const std::size_t end = pathAndQuery.find_first_of(L"?#");
    const std::wstring path = pathAndQuery.substr(0, end);
    return path.empty() ? L"/" : path;
}

CString WithoutQuery(const CString& url)
{
    const int end = url.FindOneOf(L"?#");
    return end < 0 ? url : url.Left(end);
}

// Works byte by byte on UTF-8: the bytes of a multi-byte character are all above 0x7F, so none is
// mistaken for one of the five characters. Quotes are replaced too, because Document also puts a
// text inside an attribute value.
std::string Escaped(const CString& text)
{
    std::string html;
    for (const char ch : WideToUtf8(text.GetString())) {
        switch (ch) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        case '\'':
            html += "&#39;";
            break;
        default:
            html += ch;
        }
    }
    return html;
}

const wchar_t* LogReason(CPageLoadFailure::EReason reason)
{
    switch (reason) {
    case CPageLoadFailure::EReason::HostNotFound:
        return L"host not found";
    case CPageLoadFailure::EReason::Refused:
        return L"connection refused";
    case CPageLoadFailure::EReason::TimedOut:
        return L"no answer in time";
    case CPageLoadFailure::EReason::HttpError:
        return L"HTTP error";
    case CPageLoadFailure::EReason::Other:
        break;
    }
    return L"connection failed";
}

}  // namespace

CPageLoadFailure::CPageLoadFailure(EReason reason, const CString& url, unsigned httpStatus)
    : m_reason(reason)
    , m_httpStatus(httpStatus)
{
    const auto parsed = SParsedUrl::Parse(url.GetString());
    // An address that names no host is kept up to its first ? or # and stands in for the host as
    // well.
    if (!parsed || parsed->host.empty()) {
        m_target = WithoutQuery(url);
        m_host = m_target;
        return;
    }
    // A colon in the host means an IPv6 address, which needs brackets to keep its own colons apart
    // from the port: ::1 with http and port 8080 becomes "[::1]:8080".
    std::wstring host = parsed->host.find(L':') != std::wstring::npos ? L"[" + parsed->host + L"]" : parsed->host;
    if (!IsStandardPort(*parsed))
        host += L":" + std::to_wstring(parsed->port);
    m_host = CString(host.c_str());
    m_target = CString((parsed->scheme + L"://" + host + PathOf(parsed->pathAndQuery)).c_str());
}

CString CPageLoadFailure::ReasonText() const
{
    CString text;
    switch (m_reason) {
    case EReason::HostNotFound:
        text.Format(LoadAppText(IDS_PAGE_LOAD_HOST_NOT_FOUND), m_host);
        break;
    case EReason::Refused:
        text.Format(LoadAppText(IDS_PAGE_LOAD_REFUSED), m_host);
        break;
    case EReason::TimedOut:
        text.Format(LoadAppText(IDS_PAGE_LOAD_TIMED_OUT), m_host);
        break;
    case EReason::HttpError:
        // The only text with a second argument: its table entry has to take the host first and the
        // status second.
        text.Format(LoadAppText(IDS_PAGE_LOAD_HTTP_ERROR), m_host, m_httpStatus);
        break;
    case EReason::Other:
        text.Format(LoadAppText(IDS_PAGE_LOAD_FAILED), m_host);
        break;
    }
    return text;
}

std::string CPageLoadFailure::Document() const
{
    CString address;
    address.Format(LoadAppText(IDS_PAGE_LOAD_ADDRESS), m_target);
    const std::string title = Escaped(LoadAppText(IDS_PAGE_LOAD_TITLE));
    return "<!DOCTYPE html>\n<html lang=\"" + Escaped(LoadAppText(IDS_LANGUAGE_CODE)) +
        "\"><head><meta charset=\"utf-8\"><title>" + title +
        "</title><style>body{font-family:sans-serif;margin:2em;color:#333}h1{font-size:1.3em;color:#a00}"
        "p.address{color:#666;word-break:break-all}</style></head><body><h1>" +
        title + "</h1><p class=\"reason\">" + Escaped(ReasonText()) + "</p><p class=\"hint\">" +
        Escaped(LoadAppText(IDS_PAGE_LOAD_RETRY_HINT)) + "</p><p class=\"address\">" + Escaped(address) +
        "</p></body></html>\n";
}

CString CPageLoadFailure::LogLine() const
{
    CString line;
    if (m_reason == EReason::HttpError)
        line.Format(L"Page not loaded (HTTP %u): %s", m_httpStatus, m_target);
    else
        line.Format(L"Page not loaded (%s): %s", LogReason(m_reason), m_target);
    // A path may carry a secret as well.
    return MaskSecretsForLog(line);
}
