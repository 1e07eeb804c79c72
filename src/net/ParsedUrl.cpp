#include "net/ParsedUrl.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

#include "common/TextHelpers.h"
#include "platform/CodePage.h"

namespace {

struct UrlHandleDeleter
{
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

// One part of the parsed URL; nullopt when the URL has no such part.
std::optional<std::string> Part(CURLU* handle, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || text == nullptr)
        return std::nullopt;
    std::string value(text);
    curl_free(text);
    return value;
}

std::wstring WithoutBrackets(std::wstring host)
{
    if (host.size() >= 2 && host.front() == L'[' && host.back() == L']')
        return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

std::optional<SParsedUrl> SParsedUrl::Parse(std::wstring_view url)
{
    std::wstring text(url);
    for (wchar_t& ch : text) {
        if (ch == L'\\')
            ch = L'/';
    }
    const UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, WideToUtf8(text).c_str(), 0) != CURLUE_OK)
        return std::nullopt;

    const std::optional<std::string> scheme = Part(handle.get(), CURLUPART_SCHEME);
    const std::optional<std::string> host = Part(handle.get(), CURLUPART_HOST);
    const std::optional<std::string> port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || host->empty())
        return std::nullopt;

    SParsedUrl parsed;
    parsed.scheme = LowerAscii(Utf8ToWide(*scheme));
    parsed.host = LowerAscii(WithoutBrackets(Utf8ToWide(*host)));
    if (port)
        std::from_chars(port->data(), port->data() + port->size(), parsed.port);
    const std::optional<std::string> user = Part(handle.get(), CURLUPART_USER);
    const std::optional<std::string> password = Part(handle.get(), CURLUPART_PASSWORD);
    if (user)
        parsed.userInfo = Utf8ToWide(*user);
    if (password)
        parsed.userInfo += L":" + Utf8ToWide(*password);
    parsed.pathAndQuery = Utf8ToWide(Part(handle.get(), CURLUPART_PATH).value_or("/"));
    if (const std::optional<std::string> query = Part(handle.get(), CURLUPART_QUERY))
        parsed.pathAndQuery += L"?" + Utf8ToWide(*query);
    return parsed;
}
