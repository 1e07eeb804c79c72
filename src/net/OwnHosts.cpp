#include "net/OwnHosts.h"

#include <algorithm>

#include "common/TextHelpers.h"
#include "net/ParsedUrl.h"

COwnHosts::COwnHosts(const std::vector<std::wstring>& hostNames)
{
    for (const std::wstring& name : hostNames) {
        if (!name.empty())
            m_hostNames.push_back(LowerAscii(name));
    }
}

bool COwnHosts::IsOwnUrl(std::wstring_view url) const
{
    if (url.empty())
        return false;
    const std::optional<SParsedUrl> parsed = SParsedUrl::Parse(url);
    if (!parsed || (parsed->scheme != L"http" && parsed->scheme != L"https"))
        return false;
    return IsOwnHost(parsed->host);
}

bool COwnHosts::IsOwnHost(std::wstring_view host) const
{
    const std::wstring lower = LowerAscii(host);
    return IsLoopbackHost(lower) || std::find(m_hostNames.begin(), m_hostNames.end(), lower) != m_hostNames.end();
}

bool COwnHosts::IsLoopbackHost(std::wstring_view host)
{
    const std::wstring lower = LowerAscii(host);
    return lower == L"127.0.0.1" || lower == L"::1" || lower == L"localhost";
}
