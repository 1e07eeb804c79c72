#pragma once

// What a browser view shows in place of a page that could not be loaded: a document of the
// program's own that names the page's address and why it failed, in the agent's language, and
// the line the application log gets for it. The engine's own error text is never shown: it is
// the engine's wording, in the engine's language, and names nothing the agent can act on.
//
// The address is shown and logged without its query and user part (a query may carry the
// session, a user part a password).

#include <string>

#include "platform/CString.h"

class CPageLoadFailure
{
public:
    enum class EReason
    {
        HostNotFound,  // the server's name does not resolve
        Refused,       // nothing listens at the server's port
        TimedOut,      // the server did not answer in time
        HttpError,     // the server answered with an error status
        Other          // any other failure of the connection
    };

    CPageLoadFailure(EReason reason, const CString& url, unsigned httpStatus = 0);

    EReason Reason() const { return m_reason; }
    // "scheme://host[:port]/path" of the page; the URL as given when it cannot be read as one.
    const CString& Target() const { return m_target; }
    // The server's name as the texts name it; the target when the URL names none.
    const CString& Host() const { return m_host; }

    // The whole HTML document (UTF-8), its texts from the string tables.
    std::string Document() const;
    CString LogLine() const;

private:
    CString ReasonText() const;

    EReason m_reason;
    unsigned m_httpStatus;
    CString m_target;
    CString m_host;
};
