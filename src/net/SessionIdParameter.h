#pragma once

// The session id on the wire: the one function that adds it to an address, a query or a form
// body. Code elsewhere does not write the parameter itself (the ctest check
// "Sources.SessionIdOnlyThroughOneFunction" fails on a hand-made one), so every request carries
// the id in the one form: escaped, and under the name the service reads.

#include "platform/CString.h"

// Appends the session id as the parameter `name`: "SID" for almost every service, "VRSID" for
// the web booking mask, "bst" for the ServiceCenter of the French and British markets. The
// value is percent-encoded (its UTF-8 bytes; letters, digits and "-._~" stay), so no character
// of it can end the parameter or start another; the ids the server hands out are letters and
// digits and go out unchanged.
//
// The separator follows from what `text` holds so far: none in an empty text (the start of a
// form body or of a parameter list) or after a "?" or "&"; "&" after a parameter (the text holds
// a "?" or a "="); "?" after a bare address. The parameter goes at the end: callers that want
// it in the middle append what follows afterwards.
void AppendSessionId(CString& text, const CString& sessionId, const wchar_t* name = L"SID");

// `text` with the session id appended as AppendSessionId does.
CString WithSessionId(CString text, const CString& sessionId, const wchar_t* name = L"SID");
