#pragma once

// The one redactor of every text that goes into a log (the application log, its detail logs,
// the request log, the export and booking-mask logs, page lines): what would let a reader of the
// log act as the agent becomes "***".
//
// Masked are: the value of every parameter whose name says it is a session id ("SID",
// "VRSID", "PHPSESSID", any name ending in "sid", "sessid" or "sessionid", and "bst", the
// ServiceCenter's name for it), a password ("password", "passwort", "kennwort", "pw", "pass",
// "pwd") or a token, written as `name=value` (a query, a form body, a command line) or as the
// JSON member `"name": "value"`; "tolog=" values and the credentials of a web start; the
// password of a URL's user information; and the session ids the program was given, wherever
// they stand (pages hand them on in fields of their own).
//
// Safe to call from any thread.

#include "platform/CString.h"

CString MaskSecretsForLog(const CString& text);

// A session id the server gave the program, masked from now on wherever it shows in a logged
// text. The session record calls it whenever it takes an id. A text too short to be an id
// (the "-1" of an ended session) is no secret and is not remembered.
void RememberSessionIdForLog(const CString& sessionId);
