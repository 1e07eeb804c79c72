#include "common/SecretMasking.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>

#include "common/ProtocolUrl.h"

namespace {

constexpr const wchar_t* kMask = L"***";
// A session id shorter than this is no server's id ("-1" marks an ended session); masking it
// everywhere would hide ordinary numbers.
constexpr std::size_t kShortestSessionId = 8;
// The ids of earlier sessions stay masked: a log line may still carry one after a new login.
constexpr std::size_t kRememberedSessionIds = 8;

std::mutex& SessionIdsLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::wstring>& SessionIds()
{
    static std::deque<std::wstring> ids;
    return ids;
}

wchar_t LowerAscii(wchar_t ch)
{
    return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

bool IsNameCharacter(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L'_' ||
        ch == L'-' || ch == L'.';
}

bool IsSecretName(std::wstring name)
{
    for (wchar_t& ch : name)
        ch = LowerAscii(ch);
    if (name.ends_with(L"sid") || name.ends_with(L"sessid") || name.ends_with(L"sessionid"))
        return true;
    for (const wchar_t* secret : {L"password", L"passwort", L"kennwort", L"token"}) {
        if (name.find(secret) != std::wstring::npos)
            return true;
    }
    return name == L"tolog" || name == L"pw" || name == L"pass" || name == L"pwd" || name == L"bst";
}

// Where a value that starts at `begin` ends: at a separator of query fields, command-line
// arguments or protocol fields (also written "%7C"), or at the end of a line.
size_t ValueEnd(const std::wstring& text, size_t begin)
{
    size_t end = begin;
    while (end < text.size()) {
        const wchar_t ch = text[end];
        if (ch == L'&' || ch == L';' || ch == L'#' || ch == L'|' || ch == L' ' || ch == L'"' || ch == L'\'' ||
            ch == L'\n' || ch == L'\r' || ch == L'\t')
            break;
        if (ch == L'%' && end + 2 < text.size() && text[end + 1] == L'7' && LowerAscii(text[end + 2]) == L'c')
            break;
        ++end;
    }
    return end;
}

void MaskValue(std::wstring& text, size_t begin, size_t end)
{
    if (end > begin && text.compare(begin, end - begin, kMask) != 0)
        text.replace(begin, end - begin, kMask);
}

void MaskNamedValues(std::wstring& text)
{
    for (size_t equals = text.find(L'='); equals != std::wstring::npos; equals = text.find(L'=', equals + 1)) {
        size_t nameBegin = equals;
        while (nameBegin > 0 && IsNameCharacter(text[nameBegin - 1]))
            --nameBegin;
        if (nameBegin == equals || !IsSecretName(text.substr(nameBegin, equals - nameBegin)))
            continue;
        MaskValue(text, equals + 1, ValueEnd(text, equals + 1));
    }
}

// `"sid": "value"`: the string value of a JSON member with a secret name.
void MaskJsonMembers(std::wstring& text)
{
    for (size_t colon = text.find(L':'); colon != std::wstring::npos; colon = text.find(L':', colon + 1)) {
        size_t nameEnd = colon;
        while (nameEnd > 0 && text[nameEnd - 1] == L' ')
            --nameEnd;
        if (nameEnd == 0 || text[nameEnd - 1] != L'"')
            continue;
        size_t nameBegin = nameEnd - 1;
        while (nameBegin > 0 && IsNameCharacter(text[nameBegin - 1]))
            --nameBegin;
        if (nameBegin == 0 || text[nameBegin - 1] != L'"' || nameBegin == nameEnd - 1 ||
            !IsSecretName(text.substr(nameBegin, nameEnd - 1 - nameBegin)))
            continue;
        size_t valueBegin = colon + 1;
        while (valueBegin < text.size() && text[valueBegin] == L' ')
            ++valueBegin;
        if (valueBegin >= text.size() || text[valueBegin] != L'"')
            continue;
        ++valueBegin;
        size_t valueEnd = valueBegin;
        while (valueEnd < text.size() && text[valueEnd] != L'"')
            valueEnd += text[valueEnd] == L'\\' ? 2 : 1;
        MaskValue(text, valueBegin, std::min(valueEnd, text.size()));
    }
}

// "scheme://user:password@host" loses its password.
void MaskUserInformation(std::wstring& text)
{
    for (size_t scheme = text.find(L"://"); scheme != std::wstring::npos; scheme = text.find(L"://", scheme + 3)) {
        const size_t authority = scheme + 3;
        const size_t authorityEnd = std::min(text.find_first_of(L"/?# \"'", authority), text.size());
        const size_t at = text.rfind(L'@', authorityEnd == 0 ? 0 : authorityEnd - 1);
        if (at == std::wstring::npos || at < authority)
            continue;
        const size_t colon = text.find(L':', authority);
        if (colon == std::wstring::npos || colon > at || colon + 1 == at)
            continue;
        text.replace(colon + 1, at - colon - 1, kMask);
    }
}

void MaskRememberedSessionIds(std::wstring& text)
{
    std::lock_guard lock(SessionIdsLock());
    for (const std::wstring& id : SessionIds()) {
        for (size_t at = text.find(id); at != std::wstring::npos; at = text.find(id, at + 3))
            text.replace(at, id.size(), kMask);
    }
}

}  // namespace

CString MaskSecretsForLog(const CString& text)
{
    std::wstring masked = CProtocolUrl::MaskedForLog(text).Std();
    MaskUserInformation(masked);
    MaskRememberedSessionIds(masked);
    MaskNamedValues(masked);
    MaskJsonMembers(masked);
    return CString(std::move(masked));
}

void RememberSessionIdForLog(const CString& sessionId)
{
    const std::wstring& id = sessionId.Std();
    if (id.size() < kShortestSessionId)
        return;
    std::lock_guard lock(SessionIdsLock());
    std::deque<std::wstring>& ids = SessionIds();
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
        return;
    ids.push_front(id);
    if (ids.size() > kRememberedSessionIds)
        ids.pop_back();
}
