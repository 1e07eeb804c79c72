#pragma once

// The last step of the login chain: the values of the session the application took over go to
// the server (URL id 32, "set_sessionvalue"), and the server's answer says whether it keeps
// them. "OK" (any case, blanks around it) accepts them; an answer that begins with "ERROR"
// means the server does not know the session, so the login starts over; anything else is an
// unreadable answer and the step is asked again.

#include "net/LoginRequests.h"
#include "platform/CString.h"

class COfferViewApp;
class CUrlDirectory;

class CLoginSessionValues
{
public:
    enum class EAnswer
    {
        Accepted,
        SessionUnknown,
        Unreadable,
    };

    CLoginSessionValues(const COfferViewApp& app, const CUrlDirectory& directory);

    // The values of the application's session, read now (the profile, the Bosys ini with
    // installed clients; each read is logged); `mergerIp` as vr.ini gives it.
    SSessionValues Gather(const CString& mergerIp) const;

    static EAnswer ReadAnswer(const CString& answer);

private:
    const COfferViewApp& m_app;
    const CUrlDirectory& m_directory;
};
