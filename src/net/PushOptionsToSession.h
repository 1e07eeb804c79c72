#pragma once

// Agent settings that the server keeps in its session as well: a settings page collects the
// changed options as key/value pairs and pushes them to the session in one request, on the
// calling thread. The answer is not looked at; a failed push changes nothing.

#include "net/InternetSessionManager.h"
#include "platform/CString.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CPushOptionsToSession
{
public:
    // What the push needs of the logged-in session. The application installs the source at
    // start-up; until then Push sends nothing.
    struct SSession
    {
        CString country;
        CString language;
        CString sessionId;
        CString version;
    };
    static void SetSessionSource(std::function<SSession()> source);

    // The request that carries the push; it reads nothing of the answer.
    class CRequestOptionPusher : public CInternetSessionManager::CRequestBase
    {
    public:
        explicit CRequestOptionPusher(CPushOptionsToSession* owner)
            : m_owner(owner)
        { }
        ~CRequestOptionPusher() override = default;
        CPushOptionsToSession* Owner() const { return m_owner; }

    private:
        CPushOptionsToSession* m_owner;  // the pusher that sent it; not owned
    };

    // Replaces the value of an equal key (exact comparison) or appends a new pair.
    bool SetOption(const std::wstring& key, const std::wstring& value);
    bool SetOption(const std::wstring& key, int value);

    // Sends every pair to the session's "saveOptions" job; nothing when there is none.
    void Push();
    // The same to an explicit endpoint URL.
    void PushTo(const CString& endpointUrl, const CString& sessionId, const CString& version);
    // The URL Push sends: the endpoint, the session and version, then the pairs in their order,
    // each key and value percent-encoded in the ANSI code page.
    CString BuildUrl(const CString& endpointUrl, const CString& sessionId, const CString& version) const;

    const std::vector<std::pair<std::wstring, std::wstring>>& Options() const { return m_options; }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_options;
};
