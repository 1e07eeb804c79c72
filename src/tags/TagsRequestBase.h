#pragma once

// The base of the requests that send a tag store's edits to the tag service: JSON bodies, the
// store's request URL with "&ressource=...", and a log line for each way an answer can fail
// (transport error, HTTP status, an answer that is no JSON, JSON the store does not accept).

#include <string>

#include "net/InternetSessionManager.h"
#include "tags/Tags.h"

namespace korvell::basetags {

class CTagsRequestBase : public CInternetSessionManager::CRequestBase
{
public:
    CTagsRequestBase(ITags& store, const wchar_t* resource);

    // A request body as the service reads it: compact, members in ascending order of name,
    // UTF-8, one line feed at the end.
    static std::string JsonBody(const Json::Value& value);

    void OnError(DWORD code) override;
    void OnFailure(int code) override;
    void OnHttpStatus(DWORD status, CHttpFile& file) override;
    void OnText(CHttpFile& file, const CString& text, const CString& contentType) override;
    void OnBinary(CHttpFile& file, const std::string& body, const CString& contentType) override;

protected:
    void NotifyTaggingsChanged();
    void LogRefusedAnswer(const Json::Value& root) const;
    void Log(const CString& what) const;

    ITags* m_store;
    CString m_resource;
};

}  // namespace korvell::basetags
