/*
 * Each Send stamps a heap-allocated request with the next generation number and hands it to the
 * session manager. The request's callbacks all end in Post, which compares that stamp with the
 * channel's atomic counter and posts the reply to the window as a message payload. The counter is
 * the one piece of state that the UI thread and the worker share.
 */
#include "search/NameSearchChannel.h"

#include <utility>

#include "common/RequestService.h"
#include "common/WindowMessageIds.h"
#include "net/InternetSessionManager.h"
#include "net/SslConnection.h"
#include "platform/WindowMessages.h"

namespace {

// One suggestion request; the framework deletes it after its last callback.
class CNameSearchRequest : public CInternetSessionManager::CRequestBase
{
public:
    CNameSearchRequest(const CNameSearchChannel& channel, unsigned generation, HWND answerWindow)
        : m_channel(channel)
        , m_generation(generation)
        , m_answerWindow(answerWindow)
    {
        m_strHeaders = GetBuiltInAuthorizationHeader() + L"\r\n";
    }

    void OnResponse(CHttpFile& file) override
    {
        // The body as sent: the drop-down reads it as UTF-8 JSON itself, whatever the server
        // names as its type.
        Post(UM_REQUESTDATA, REQUESTDATA_COMPLETE, 0, file.ReadAll());
    }
    void OnError(DWORD code) override { Post(UM_REQUESTDONE, REQUESTDONE_WININET_ERROR, code); }
    void OnFailure(int code) override { Post(UM_REQUESTDONE, REQUESTDONE_OTHER_ERROR, static_cast<DWORD>(code)); }
    void OnHttpStatus(DWORD status, CHttpFile&) override { Post(UM_REQUESTDONE, REQUESTDONE_OTHER_ERROR, status); }

private:
    void Post(UINT message, WPARAM kind, DWORD code, std::string body = {})
    {
        // Send or Cancel can still raise the counter between this test and the handling of the
        // message, so the reply carries its generation for a second check in the window.
        if (!m_channel.IsCurrent(m_generation))
            return;  // a newer keystroke asked since
        PostMessage(
            m_answerWindow, message, kind, CMessagePayload::Of(SNameSearchReply{m_generation, code, std::move(body)}));
    }

    const CNameSearchChannel& m_channel;
    unsigned m_generation;
    HWND m_answerWindow;
};

}  // namespace

CNameSearchChannel& CNameSearchChannel::Instance()
{
    static CNameSearchChannel channel;
    return channel;
}

unsigned CNameSearchChannel::Send(const CString& url, HWND answerWindow)
{
    // Raised before the new request exists: with generation 4 running this gives 5, and
    // IsCurrent(4) is false from here on.
    const unsigned generation = ++m_generation;
    auto* request = new CNameSearchRequest(*this, generation, answerWindow);
    request->SetUrl(url);
    CInternetSessionManager::Instance().SendRequestAsync(request);
    return generation;
}

CString CNameSearchChannel::ConnectionRootUrl()
{
    const bool secure = (g_sslConnection.m_dwRequestFlags & wininet::INTERNET_FLAG_SECURE) != 0;
    // The port is written out even when it is the scheme's default, such as 443 for https.
    return CString(std::wstring(secure ? L"https://" : L"http://") + g_sslConnection.m_strServerName + L":" +
        std::to_wstring(g_sslConnection.m_nPort));
}
