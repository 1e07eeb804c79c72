#pragma once

// Who is logged in: the session context of the login answer and the values the program takes
// from it (upper-case agency and country, ids as texts), filled by each login. The session id
// has no copy here: it is read from the session context, so that the end of a session (which
// changes it there) reaches every request.

#include "net/SessionContext.h"
#include "platform/CString.h"

struct SAgentSession
{
    CSessionContext m_session;
    CString m_strHid;
    CString m_strUserName;
    CString m_strAgencyName;  // upper case
    CString m_strCustomerName;
    CString m_strCustomerDesc;
    CString m_strCid;
    CString m_strCountry;  // upper case
    CString m_strSubAgencyName;
    CString m_strSystemId;
    CString m_strTerminal;
    CString m_strAgencyNo;
    CString m_strBasicAuthHeader;
    int m_nSubAgencyId = 0;
    int m_nUserId = 0;

    CString SessionId() const { return CString(m_session.GetSessionId()); }
    void SetSessionId(const CString& sessionId) { m_session.SetSessionId(sessionId.Std()); }
};
