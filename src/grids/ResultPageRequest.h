#pragma once

// The request paths of the result pages. Each grid kind adds its own pieces to the common frame
// (the search URL, "&port=", "&KID=" and the session's parameters); the values come from the
// session and the application, collected by the grid in SResultPageSession.

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SResultPageSession
{
    CString searchUrl;       // the application's search URL, ending in its own query ("...?x=1")
    CString travelTypeCode;  // the owner bar's travel-type code text ("654")
    DWORD kid = 0;           // the session's customer number
    CString country;         // the session's market, lower case
    CString agencyIdParams;  // "&unteragentur_id=<sub>&agentur_id=<agency>"
    int subAgent = 0;        // the sub-agency id the application keeps
    bool debug = false;      // switch word 0 DebugMode: "&VRModus=DEBUG"
    CString sessionId;
};

// "&KID=%u" unless the search parameters already carry "&KID=".
CString KidPiece(const SResultPageSession& session, const CString& params);

// The regions page (grid kind 0): search URL, "&port=", [KID], "&anzahl_treffer_seite=500&
// gebietsanzahl=0;500", the parameters, "&country=", "&uc=re", the agency parameters,
// "&subagent=%d", the region filter when it is a server-side one ("&reiseziel=..."),
// ["&VRModus=DEBUG"], "&SID=".
CString BuildRegionsRequestPath(const SResultPageSession& session, const CString& params, const CString& regionFilter);
