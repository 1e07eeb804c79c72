#pragma once

// What went wrong with a request of the global request service, told the same way wherever a
// request fails (the login, the result grids, the ServiceCenter): a server that answered with
// an error status, no answer in time, a connection that broke off, no connection at all. The
// agent reads a different text for each, and the log names the status or the transport error.

#include "platform/CString.h"
#include "platform/WinTypes.h"

enum class ERequestFailure
{
    Cancelled,       // a newer request or the agent stopped it
    ServerError,     // an HTTP status outside 2xx
    TimedOut,        // no answer in time
    ConnectionLost,  // the connection broke off, or the answer came cut short
    NoConnection,    // no connection could be made (refused, unknown host, proxy, certificate ...)
    TooLarge,        // the answer was larger than the transport takes: told as an unreadable answer
};

// `doneKind` is the wParam of UM_REQUESTDONE, `error` its lParam.
ERequestFailure ClassifyRequestFailure(WPARAM doneKind, DWORD error);

// The agent's text for a failure, from the string tables: "... (HTTP 500).", "... did not answer in
// time.", "... connection was interrupted.", "... connection could not be established.", and
// for an answer too large the text of an unreadable answer.
CString RequestFailureText(WPARAM doneKind, DWORD error);
// The text for an answer that is not of the form the request expects.
CString UnreadableAnswerText();
// How much of an answer the log shows when it is refused.
constexpr int kMaxLoggedAnswerStart = 80;
// The first characters of an answer for the log, escaped so that the line stays one line of
// text: "\n", "\r", "\t", "\\", other control characters "\xNN", characters beyond ASCII
// "\uNNNN"; at most `maxCharacters` of the answer, "..." when there is more.
CString EscapedAnswerStart(const CString& answer, int maxCharacters = kMaxLoggedAnswerStart);

// Whether an answer can be text of the server at all: none of its characters is one that could
// not be decoded (U+FFFD) or a control character other than tab, line feed and carriage return.
// Random bytes or a binary file under status 200 are not.
bool IsTextAnswer(const CString& answer);

// The failure for the log: "HTTP 500", "time-out (12002)", "connection lost (12030)",
// "no connection (12029)", "cancelled (12017)", "answer too large (4336)".
CString RequestFailureLogText(WPARAM doneKind, DWORD error);
