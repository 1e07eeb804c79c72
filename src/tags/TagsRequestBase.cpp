/*
 * Sets up the URL and headers of a tag request and turns each kind of failed answer into one line
 * in the application log. The callbacks for transport errors, failures, HTTP statuses and answers
 * that are not JSON only format a text and pass it to Log, which puts the store and resource in
 * front. None of them changes the store or sends again. JSON that was parsed but not accepted goes
 * through LogRefusedAnswer.
 */
#include "tags/TagsRequestBase.h"

#include "common/ApplicationLog.h"
#include "platform/CodePage.h"

namespace korvell::basetags {

// Keeps a plain pointer to the store, which therefore has to outlive the request. The resource is
// appended with "&", so the store's URL must already contain a query.
CTagsRequestBase::CTagsRequestBase(ITags& store, const wchar_t* resource)
    : m_store(&store)
    , m_resource(resource)
{
    m_strHeaders = L"Content-Type: application/json\r\nAccept-Encoding: gzip, deflate\r\n";
    m_strUrl = store.GetRequestUrl() + L"&ressource=" + m_resource;
}

std::string CTagsRequestBase::JsonBody(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value) + "\n";
}

void CTagsRequestBase::Log(const CString& what) const
{
    // The URL carries the session id: only the store and the resource are logged.
    CString line;
    line.Format(L"Tag (%s) %s: %s", CString(Utf8ToWide(m_store->GetName()).c_str()).GetString(), m_resource.GetString(),
        what.GetString());
    WriteApplicationLog(line);
}

void CTagsRequestBase::OnError(DWORD code)
{
    CString what;
    what.Format(L"Verbindungsfehler %u", static_cast<unsigned>(code));
    Log(what);
}

void CTagsRequestBase::OnFailure(int code)
{
    CString what;
    what.Format(code == CInternetSessionManager::FAILURE_JSON_NOT_PARSABLE ? L"Antwort nicht lesbar (%d)"
                                                                           : L"Anfrage fehlgeschlagen (%d)",
        code);
    Log(what);
}

void CTagsRequestBase::OnHttpStatus(DWORD status, CHttpFile&)
{
    CString what;
    what.Format(L"Serverfehler HTTP %u", static_cast<unsigned>(status));
    Log(what);
}

// Only the content type and the length go to the log, not the text itself.
void CTagsRequestBase::OnText(CHttpFile&, const CString& text, const CString& contentType)
{
    CString what;
    what.Format(L"Antwort ist kein JSON (%s, %d Zeichen)", contentType.GetString(), text.GetLength());
    Log(what);
}

void CTagsRequestBase::OnBinary(CHttpFile&, const std::string& body, const CString& contentType)
{
    CString what;
    what.Format(L"Antwort ist kein JSON (%s, %d Bytes)", contentType.GetString(), static_cast<int>(body.size()));
    Log(what);
}

void CTagsRequestBase::LogRefusedAnswer(const Json::Value& root) const
{
    CString what;
    // The error member is tested first and may be any kind of JSON value. toStyledString ends with
    // a line break, which Trim removes.
    if (root.isObject() && root.isMember("error"))
        what = L"Server meldet einen Fehler: " + CString(Utf8ToWide(root["error"].toStyledString()).c_str()).Trim();
    else if (root.isObject() && root.empty())
        what = L"leere Antwort";
    else
        what = L"Antwort hat nicht die erwartete Form";
    Log(what);
}

void CTagsRequestBase::NotifyTaggingsChanged()
{
    m_store->NotifyListeners(0, ITags::TaggingsChanged);
}

}  // namespace korvell::basetags
