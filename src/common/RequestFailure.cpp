/*
 * Turns the two numbers of a failed request, its kind and its error, into one failure class, and
 * words that class once for the agent and once for the log. Both wordings go through
 * ClassifyRequestFailure, so they start from the same class, and a new class needs a case in each.
 * Two further helpers deal with an answer that did arrive: one scans it for characters that text
 * cannot hold, the other quotes its beginning on a single log line. Nothing here keeps state
 * between calls.
 */
#include "common/RequestFailure.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "common/SecretMasking.h"
#include "common/StringIds.h"
#include "common/WinInetErrorCodes.h"

ERequestFailure ClassifyRequestFailure(WPARAM doneKind, DWORD error)
{
    // Tested first, because a cancel may surface as an aborted or reset connection, which the
    // switch below would class as a lost one.
    if (doneKind == REQUESTDONE_CANCELLED || error == wininet::ERROR_INTERNET_OPERATION_CANCELLED)
        return ERequestFailure::Cancelled;
    // The number counts as an HTTP status only under this kind: 500 becomes ServerError, while 0
    // falls through to NoConnection.
    if (doneKind == REQUESTDONE_OTHER_ERROR && error >= 100 && error <= 599)
        return ERequestFailure::ServerError;
    switch (error) {
    case wininet::ERROR_MESSAGE_EXCEEDS_MAX_SIZE:
        return ERequestFailure::TooLarge;
    case wininet::ERROR_INTERNET_TIMEOUT:
        return ERequestFailure::TimedOut;
    case wininet::ERROR_INTERNET_CONNECTION_ABORTED:
    case wininet::ERROR_INTERNET_CONNECTION_RESET:
    case wininet::ERROR_HTTP_INVALID_SERVER_RESPONSE:
        return ERequestFailure::ConnectionLost;
    default:
        return ERequestFailure::NoConnection;
    }
}

CString RequestFailureText(WPARAM doneKind, DWORD error)
{
    switch (ClassifyRequestFailure(doneKind, error)) {
    case ERequestFailure::ServerError: {
        CString text;
        text.Format(LoadAppText(IDS_LOGIN_SERVER_ERROR), static_cast<int>(error));
        return text;
    }
    case ERequestFailure::TimedOut:
        return LoadAppText(IDS_LOGIN_NO_ANSWER);
    case ERequestFailure::ConnectionLost:
        return LoadAppText(IDS_LOGIN_CONNECTION_LOST);
    case ERequestFailure::TooLarge:
        return UnreadableAnswerText();
    // A cancelled request has no text of its own and shares the one for no connection.
    case ERequestFailure::Cancelled:
    case ERequestFailure::NoConnection:
        break;
    }
    return LoadAppText(IDS_LOGIN_NO_CONNECTION);
}

CString UnreadableAnswerText()
{
    return LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER);
}

bool IsTextAnswer(const CString& answer)
{
    // The first bad character decides; an empty answer passes.
    for (const wchar_t c : answer.Std()) {
        const bool control = (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || (c >= 0x7F && c < 0xA0);
        if (control || c == 0xFFFD)
            return false;
    }
    return true;
}

CString RequestFailureLogText(WPARAM doneKind, DWORD error)
{
    const wchar_t* what = L"no connection";
    switch (ClassifyRequestFailure(doneKind, error)) {
    case ERequestFailure::ServerError: {
        CString text;
        text.Format(L"HTTP %u", static_cast<unsigned>(error));
        return text;
    }
    case ERequestFailure::TimedOut:
        what = L"time-out";
        break;
    case ERequestFailure::ConnectionLost:
        what = L"connection lost";
        break;
    case ERequestFailure::Cancelled:
        what = L"cancelled";
        break;
    case ERequestFailure::TooLarge:
        what = L"answer too large";
        break;
    case ERequestFailure::NoConnection:
        break;
    }
    CString text;
    text.Format(L"%s (%u)", what, static_cast<unsigned>(error));
    return text;
}

CString EscapedAnswerStart(const CString& answer, int maxCharacters)
{
    const std::wstring& text = answer.Std();
    // A negative limit is raised to 0 before the cast, which would make it a huge size. The limit
    // counts characters read, so 80 line feeds come out as 160 characters.
    const std::size_t shown = std::min(text.size(), static_cast<std::size_t>(std::max(maxCharacters, 0)));
    std::wstring escaped;
    escaped.reserve(shown + 16);
    wchar_t buffer[16];
    for (std::size_t i = 0; i < shown; ++i) {
        const wchar_t c = text[i];
        switch (c) {
        case L'\n':
            escaped += L"\\n";
            continue;
        case L'\r':
            escaped += L"\\r";
            continue;
        case L'\t':
            escaped += L"\\t";
            continue;
        // Doubled, so that a backslash and an n standing in the answer cannot be taken for an
        // escaped line feed.
        case L'\\':
            escaped += L"\\\\";
            continue;
        default:
            break;
        }
        if (c >= 0x20 && c < 0x7F) {
            escaped += c;
        } else if (c < 0x100) {
            std::swprintf(buffer, 16, L"\\x%02X", static_cast<unsigned>(c));
            escaped += buffer;
        } else {
            std::swprintf(buffer, 16, L"\\u%04X", static_cast<unsigned>(c));
            escaped += buffer;
        }
    }
    if (shown < text.size())
        escaped += L"...";
    // An answer that echoes the request must not bring the session id into the log.
    return MaskSecretsForLog(CString(std::move(escaped)));
}
