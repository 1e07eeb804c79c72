#pragma once

// The request headers a browser view sends with the navigations it starts: the caller's lines,
// each ended by CR LF, always followed by the program's own User-Agent line; and the rule that
// keeps a credential away from hosts that are not the program's own.

#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CBrowserHeaders
{
public:
    // `text` may be null (no headers given). Lines are split at line feeds and trimmed; lines
    // that set the User-Agent (in any case) are dropped, every other line (an empty one too) is
    // kept with CR LF; then "User-Agent: <agent>\r\n". A null or empty text gives the agent line
    // only.
    static CString BuildHeaders(const CString* text, const CString& agent);

    // The header lines of `text` without its Authorization lines when `url` may not receive a
    // credential: only own hosts do, and only over HTTPS unless the host is a loopback host.
    // `dropped` tells whether a line was removed (the caller logs it).
    static CString WithoutForeignCredential(const CString& text, const CString& url, bool urlIsOwn, bool& dropped);
    static bool MayReceiveCredential(const CString& url, bool urlIsOwn);

    // The agent as the browser engine takes it for its own requests: a User-Agent of products
    // and comments only (RFC 7231), so a comma between them goes.
    static CString EngineAgent(const CString& agent);

    // "Name: value" lines of a built header text as (name, value) pairs; lines without a colon
    // or with an empty name are left out.
    static std::vector<std::pair<CString, CString>> SplitLines(const CString& builtHeaders);
};
