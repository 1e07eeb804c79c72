#include "net/PushOptionsToSession.h"

#include "net/SessionIdParameter.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_sourceMutex;
std::function<CPushOptionsToSession::SSession()> g_sessionSource;

std::wstring Encoded(const std::wstring& text)
{
    std::string encoded;
    UrlEncode(WideToAnsi(text), encoded);
    return AnsiToWide(encoded);
}

}  // namespace

void CPushOptionsToSession::SetSessionSource(std::function<SSession()> source)
{
    std::lock_guard lock(g_sourceMutex);
    g_sessionSource = std::move(source);
}

bool CPushOptionsToSession::SetOption(const std::wstring& key, const std::wstring& value)
{
    const auto found =
        std::find_if(m_options.begin(), m_options.end(), [&key](const auto& option) { return option.first == key; });
    if (found != m_options.end())
        found->second = value;
    else
        m_options.emplace_back(key, value);
    return true;
}

bool CPushOptionsToSession::SetOption(const std::wstring& key, int value)
{
    return SetOption(key, std::to_wstring(value));
}

CString CPushOptionsToSession::BuildUrl(
    const CString& endpointUrl, const CString& sessionId, const CString& version) const
{
    std::wstring url = WithSessionId(endpointUrl, sessionId).Std() + L"&job=saveOptions&VERSION=" + version.Std();
    for (size_t index = 0; index < m_options.size(); ++index) {
        const std::wstring position = std::to_wstring(index);
        url += L"&SIDkey[" + position + L"]=" + Encoded(m_options[index].first);
        url += L"&SIDvalue[" + position + L"]=" + Encoded(m_options[index].second);
    }
    return CString(url);
}

void CPushOptionsToSession::Push()
{
    if (m_options.empty())
        return;
    std::function<SSession()> source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_sessionSource;
    }
    if (!source)
        return;
    const SSession session = source();
    CString endpoint;
    if (!CUrlDirectory::Instance().GetUrl(URLID_API_LITTLEJOBS, endpoint, session.country, session.language))
        return;
    PushTo(endpoint, session.sessionId, session.version);
}

void CPushOptionsToSession::PushTo(const CString& endpointUrl, const CString& sessionId, const CString& version)
{
    if (m_options.empty())
        return;
    auto* request = new CRequestOptionPusher(this);
    request->SetUrl(BuildUrl(endpointUrl, sessionId, version));
    CInternetSessionManager::Instance().SendRequest(request);
}
