#include "net/SessionIdParameter.h"

#include <string>

#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

const wchar_t* SeparatorFor(const CString& text)
{
    if (text.IsEmpty())
        return L"";
    const wchar_t last = text[text.GetLength() - 1];
    if (last == L'?' || last == L'&')
        return L"";
    return text.Find(L'?') >= 0 || text.Find(L'=') >= 0 ? L"&" : L"?";
}

}  // namespace

void AppendSessionId(CString& text, const CString& sessionId, const wchar_t* name)
{
    std::string encoded;
    UrlEncode(WideToUtf8(sessionId.Std()), encoded);
    text += SeparatorFor(text);
    text += name;
    text += L"=";
    text += CString(Utf8ToWide(encoded));
}

CString WithSessionId(CString text, const CString& sessionId, const wchar_t* name)
{
    AppendSessionId(text, sessionId, name);
    return text;
}
