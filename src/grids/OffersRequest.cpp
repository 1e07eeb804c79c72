/*
 * Builds the request path of the offers page by appending parameters to the session's search URL
 * in a fixed order, some of them only under certain options.
 */
#include "grids/OffersRequest.h"

#include "net/SessionIdParameter.h"

CString BuildOffersRequestPath(
    const SResultPageSession& session, const SOffersRequestOptions& options, const CString& params)
{
    CString path = session.searchUrl;
    path += L"&port=" + session.travelTypeCode;
    path += KidPiece(session, params);
    path += L"&IFF=" + options.hotelKey;
    path.AppendFormat(L"&anzahl_treffer_seite=%d&formatierung=11776", options.pageSize);
    path += params;
    path += L"&country=" + session.country;
    path += L"&uc=of";
    path += session.agencyIdParams;
    // A refresh asks for no header block even when headerBlock is set. With a vacancy row of
    // duration 3 it adds "&dauer=6;100;3" further down, unless the path already has a "&dauer=".
    if (options.headerBlock && !options.headerInfoMode)
        path += L"&header=3";
    path.AppendFormat(L"&subagent=%d", session.subAgent);
    // A refresh after a vacancy check keeps short trips in the answer.
    if (options.headerInfoMode && options.vacancyRowDuration >= 0 && options.vacancyRowDuration < 5 &&
        path.Find(L"&dauer=") < 0)
        path.AppendFormat(L"&dauer=6;100;%d", options.vacancyRowDuration);
    AppendSessionId(path, session.sessionId);
    if (options.alternatives)
        path += L"&action=Alternatives";
    if (session.debug)
        path += L"&BPModus=DEBUG";
    return path;
}
