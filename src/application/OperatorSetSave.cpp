/*
 * Builds the request that saves the operator sets, sends it and turns whatever comes back into one
 * SResult. UniteOperators merges two operator lists into one, BuildQuery writes such a list into
 * the query, and SendAsync hands address and handler to a request object. That object passes a
 * response body through ReadAnswer and turns the error callbacks into a Failed result, so the
 * handler sees the same type either way. The handler lives in the request object; there is no
 * other state.
 */
#include "application/OperatorSetSave.h"

#include <utility>

#include "common/RequestService.h"
#include "net/HttpFile.h"
#include "net/InternetSessionManager.h"
#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

// Counted in UTF-8 bytes, not characters, because ReadAnswer cuts before it converts to wide text.
constexpr std::size_t kDetailLength = 80;

// Escaping works on the UTF-8 bytes, so the wide code is converted first and the escaped text is
// widened again for the query.
CString EncodedCode(const CString& code)
{
    std::string encoded;
    UrlEncode(WideToUtf8(code.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// For text of blanks only, begin runs up to end and the result is empty, which ReadAnswer reports
// as Empty.
std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Hands the one answer of the save to its receiver; the framework calls it on its worker.
class CSaveSetsRequest : public CInternetSessionManager::CRequestBase
{
public:
    explicit CSaveSetsRequest(COperatorSetSave::AnswerHandler onAnswer)
        : m_onAnswer(std::move(onAnswer))
    {
        m_strHeaders = GetBuiltInAuthorizationHeader() + L"\r\n";
    }

    void OnResponse(CHttpFile& file) override { m_onAnswer(COperatorSetSave::ReadAnswer(file.ReadAll())); }
    void OnError(DWORD code) override { Fail(code); }
    void OnFailure(int code) override { Fail(static_cast<DWORD>(code)); }
    void OnHttpStatus(DWORD status, CHttpFile&) override { Fail(status); }

private:
    // The three error callbacks end here, so the detail is just the number as text: HTTP status
    // 404 gives "404". It is printed unsigned, so a failure code of -1 would read 4294967295.
    void Fail(DWORD code)
    {
        CString detail;
        detail.Format(L"%u", code);
        m_onAnswer(COperatorSetSave::SResult{COperatorSetSave::EOutcome::Failed, detail});
    }

    COperatorSetSave::AnswerHandler m_onAnswer;
};

}  // namespace

// Merges in one pass and compares only the two front entries, so both lists must be sorted by the
// same plain string comparison; in unsorted input a code could come out twice.
std::vector<CTourOperatorEntry> COperatorSetSave::UniteOperators(
    const std::vector<CTourOperatorEntry>& hotelOnly, const std::vector<CTourOperatorEntry>& package)
{
    std::vector<CTourOperatorEntry> united;
    united.reserve(hotelOnly.size() + package.size());
    auto hotel = hotelOnly.begin();
    auto other = package.begin();
    while (hotel != hotelOnly.end() || other != package.end()) {
        if (other == package.end() || (hotel != hotelOnly.end() && hotel->strCode.Std() < other->strCode.Std())) {
            united.push_back(*hotel++);
        } else if (hotel == hotelOnly.end() || other->strCode.Std() < hotel->strCode.Std()) {
            united.push_back(*other++);
        } else {
            // Neither code is smaller, so they are equal: the hotel entry is kept and the package
            // one is skipped. Hotel A, C and package B, C give A, B, C, with C and its set bits
            // from the hotel list.
            united.push_back(*hotel++);
            ++other;
        }
    }
    return united;
}

CString COperatorSetSave::BuildQuery(
    const std::vector<CTourOperatorEntry>& entries, bool forAgency, const CString& sessionId)
{
    CString sets;
    for (const CTourOperatorEntry& entry : entries) {
        if (entry.strCode.IsEmpty())
            continue;
        // Tests the text built so far, not the position, so a skipped first entry leaves no
        // leading separator. AB with bits 5, an empty code and CD with bits 0 give "AB;5|CD;0".
        if (!sets.IsEmpty())
            sets += L"|";
        CString item;
        item.Format(L"%s;%d", EncodedCode(entry.strCode), entry.nSetBits);
        sets += item;
    }
    return WithSessionId(
        CString(L"?action=save_sets&for=") + (forAgency ? L"agency" : L"office") + L"&sets=" + sets, sessionId);
}

COperatorSetSave::SResult COperatorSetSave::ReadAnswer(const std::string& answer)
{
    const std::string text = Trimmed(answer);
    if (text.empty())
        return {EOutcome::Empty, CString()};
    const CString start(Utf8ToWide(text.substr(0, kDetailLength)));
    // The whole trimmed answer must match, in this case: "OK" with a line end is Saved, while "OK
    // 1" is Unreadable and keeps its text as detail.
    if (text == "OK")
        return {EOutcome::Saved, CString()};
    if (text.starts_with("ERROR"))
        return {EOutcome::Refused, start};
    return {EOutcome::Unreadable, start};
}

bool COperatorSetSave::SendAsync(const CString& serviceUrl, const CString& query, AnswerHandler onAnswer)
{
    // The handler moves into the request, which calls it later; after the hand-over the request is
    // not touched here again.
    auto* request = new CSaveSetsRequest(std::move(onAnswer));
    request->SetUrl(serviceUrl + query);
    return CInternetSessionManager::Instance().SendRequestAsync(request);
}
