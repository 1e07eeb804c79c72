/*
 * Common ground of the comment requests: it prepares URL and headers and turns each kind of
 * failure into a log line and one message to the window that asked. The callbacks sort what
 * happened into refused, empty, unreadable, transport or HTTP status, and end in Fail, which adds
 * the request kind and window fixed at construction. ReadRefusal recognises the service's own
 * error text, both in a parsed answer and in the body of an error status.
 */
#include "tags/HotelcommentsRequestBase.h"

#include "common/ApplicationLog.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "tags/HotelcommentsManager.h"

namespace korvell::hotelcomments {

namespace {

// A reason is shown in a message box: one paragraph of reasonable length.
constexpr std::size_t kMaxReasonLength = 300;

std::wstring Shortened(std::wstring text)
{
    // Line breaks and tabs become one space each, so "a\r\nb" turns into "a", two spaces and "b".
    for (wchar_t& c : text) {
        if (c < L' ')
            c = L' ';
    }
    // 300 characters pass unchanged; 301 are cut to 300 plus the ellipsis.
    if (text.size() > kMaxReasonLength) {
        text.resize(kMaxReasonLength);
        text += L'…';
    }
    return text;
}

}  // namespace

CHotelcommentsRequestBase::CHotelcommentsRequestBase(
    CHotelcommentsManager& manager, const wchar_t* resource, SCommentRequestFailure::ERequest kind, HWND notify)
    : m_manager(&manager)
    , m_resource(resource)
    , m_kind(kind)
    , m_notify(notify)
{
    m_strHeaders = L"Content-Type: application/json\r\nAccept-Encoding: gzip, deflate\r\n";
    // Put together once, here: a session id set later does not reach a request that already
    // exists.
    m_strUrl = manager.GetRequestUrl() + L"&ressource=" + m_resource;
}

// The member "error" alone makes a refusal, whatever its type, so true may come with an empty
// reason: {"error": 42} gives "42", {"error": null} gives no text.
bool CHotelcommentsRequestBase::ReadRefusal(const Json::Value& answer, std::wstring& reason)
{
    if (!answer.isObject() || !answer.isMember("error"))
        return false;
    const Json::Value& error = answer["error"];
    // Text that is not valid UTF-8 is left out rather than shown garbled. The next branch takes
    // numbers and booleans; objects and arrays are kept from asString(), which throws for them.
    if (error.isString())
        reason = IsValidUtf8(error.asString()) ? Utf8ToWide(error.asString()) : std::wstring();
    else if (!error.isNull() && !error.isObject() && !error.isArray())
        reason = Utf8ToWide(error.asString());
    else
        reason.clear();
    reason = Shortened(std::move(reason));
    return true;
}

void CHotelcommentsRequestBase::Log(const CString& what) const
{
    WriteApplicationLog(L"Hotelkommentare " + m_resource + L": " + what);
}

void CHotelcommentsRequestBase::Fail(SCommentRequestFailure::EKind kind, int code, const std::wstring& reason)
{
    // The code is a connection error, a failure number or an HTTP status, depending on the kind,
    // and 0 where there is none.
    CHotelcommentsManager::PostFailure(m_notify, SCommentRequestFailure{m_kind, kind, code, reason});
}

void CHotelcommentsRequestBase::FailOnAnswer(const Json::Value& answer)
{
    std::wstring reason;
    // Asked first, since a refusal is the most telling outcome. Null and {} count as empty;
    // everything else, [] included, is unreadable.
    if (ReadRefusal(answer, reason)) {
        Log(L"Dienst lehnt ab: " + CString(reason.c_str()));
        Fail(SCommentRequestFailure::EKind::Refused, 0, reason);
    } else if (answer.isNull() || (answer.isObject() && answer.empty())) {
        Log(L"leere Antwort");
        Fail(SCommentRequestFailure::EKind::Empty, 0, {});
    } else {
        Log(L"Antwort hat nicht die erwartete Form");
        Fail(SCommentRequestFailure::EKind::Unreadable, 0, {});
    }
}

void CHotelcommentsRequestBase::OnError(DWORD code)
{
    CString what;
    what.Format(L"Verbindungsfehler %u", static_cast<unsigned>(code));
    Log(what);
    Fail(SCommentRequestFailure::EKind::Transport, static_cast<int>(code), {});
}

void CHotelcommentsRequestBase::OnFailure(int code)
{
    CString what;
    // Here an answer did arrive but was no JSON, so it is told apart from a failed transfer.
    const bool unreadable = code == CInternetSessionManager::FAILURE_JSON_NOT_PARSABLE;
    what.Format(unreadable ? L"Antwort nicht lesbar (%d)" : L"Anfrage fehlgeschlagen (%d)", code);
    Log(what);
    Fail(unreadable ? SCommentRequestFailure::EKind::Unreadable : SCommentRequestFailure::EKind::Transport, code, {});
}

void CHotelcommentsRequestBase::OnHttpStatus(DWORD status, CHttpFile& file)
{
    // A refusal may come with an error status; its text is the better message.
    Json::Value body;
    std::string errors;
    std::wstring reason;
    // HTTP 403 with {"error": "gesperrt"} is posted as Refused with that text and code 403. An
    // HTML error page fails to parse and is posted below as HttpStatus 403.
    if (ParseJsonText(file.ReadAll(), body, errors) && ReadRefusal(body, reason)) {
        CString what;
        what.Format(L"Dienst lehnt ab (HTTP %u): %s", static_cast<unsigned>(status), reason.c_str());
        Log(what);
        Fail(SCommentRequestFailure::EKind::Refused, static_cast<int>(status), reason);
        return;
    }
    CString what;
    what.Format(L"Serverfehler HTTP %u", static_cast<unsigned>(status));
    Log(what);
    Fail(SCommentRequestFailure::EKind::HttpStatus, static_cast<int>(status), {});
}

void CHotelcommentsRequestBase::OnText(CHttpFile&, const CString& text, const CString& contentType)
{
    CString what;
    what.Format(L"Antwort ist kein JSON (%s, %d Zeichen)", contentType.GetString(), text.GetLength());
    Log(what);
    Fail(text.IsEmpty() ? SCommentRequestFailure::EKind::Empty : SCommentRequestFailure::EKind::Unreadable, 0, {});
}

void CHotelcommentsRequestBase::OnBinary(CHttpFile&, const std::string& body, const CString& contentType)
{
    CString what;
    // The cast is needed because %d takes an int, and size() may be wider.
    what.Format(L"Antwort ist kein JSON (%s, %d Bytes)", contentType.GetString(), static_cast<int>(body.size()));
    Log(what);
    Fail(body.empty() ? SCommentRequestFailure::EKind::Empty : SCommentRequestFailure::EKind::Unreadable, 0, {});
}

}  // namespace korvell::hotelcomments
