#pragma once

// The base of the requests to the comment service (load, add, del): JSON body, the manager's
// request URL with "&ressource=<kind>", and for every way a request can fail (no answer, an
// error page, the service's refusal, an empty or unreadable answer) a log line of its own and
// an SCommentRequestFailure posted to the window that waits. The URL holds the session id:
// only the kind of request is logged.

#include "net/InternetSessionManager.h"
#include "tags/CommentRequestFailure.h"

class CHotelcommentsManager;

namespace korvell::hotelcomments {

class CHotelcommentsRequestBase : public CInternetSessionManager::CRequestBase
{
public:
    CHotelcommentsRequestBase(
        CHotelcommentsManager& manager, const wchar_t* resource, SCommentRequestFailure::ERequest kind, HWND notify);

    void OnError(DWORD code) override;
    void OnFailure(int code) override;
    void OnHttpStatus(DWORD status, CHttpFile& file) override;
    void OnText(CHttpFile& file, const CString& text, const CString& contentType) override;
    void OnBinary(CHttpFile& file, const std::string& body, const CString& contentType) override;

    // The service's refusal {"error": text}: true with its text.
    static bool ReadRefusal(const Json::Value& answer, std::wstring& reason);

protected:
    void Fail(SCommentRequestFailure::EKind kind, int code, const std::wstring& reason);
    // An answer of the wrong form: the refusal's text when it is one, else "unreadable".
    void FailOnAnswer(const Json::Value& answer);
    void Log(const CString& what) const;

    CHotelcommentsManager* m_manager;
    CString m_resource;
    SCommentRequestFailure::ERequest m_kind;
    HWND m_notify;
};

}  // namespace korvell::hotelcomments
