#include "grids/ResultPageRequest.h"

#include "net/SessionIdParameter.h"

CString KidPiece(const SResultPageSession& session, const CString& params)
{
    if (params.Find(L"&KID=") >= 0)
        return CString();
    CString piece;
    piece.Format(L"&KID=%u", session.kid);
    return piece;
}

CString BuildRegionsRequestPath(const SResultPageSession& session, const CString& params, const CString& regionFilter)
{
    CString path = session.searchUrl;
    path += L"&port=" + session.travelTypeCode;
    path += KidPiece(session, params);
    path += L"&anzahl_treffer_seite=500&gebietsanzahl=0;500";
    path += params;
    path += L"&country=" + session.country;
    path += L"&uc=re";
    path += session.agencyIdParams;
    path.AppendFormat(L"&subagent=%d", session.subAgent);
    // A local filter (a region name) filters the rows of the answer; only the server's own
    // filter parameter belongs in the request.
    if (regionFilter.Find(L"&reiseziel=") >= 0)
        path += regionFilter;
    if (session.debug)
        path += L"&VRModus=DEBUG";
    AppendSessionId(path, session.sessionId);
    return path;
}
