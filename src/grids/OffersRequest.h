#pragma once

// The request path of the offers page (grid kind 2) on the common frame of the result pages.

#include "grids/ResultPageRequest.h"

struct SOffersRequestOptions
{
    CString hotelKey;             // "&IFF=": the hotel key of the hotels grid
    bool headerBlock = false;     // header filters on and no header-info refresh: "&header=3"
    bool headerInfoMode = false;  // a refresh of the shown rows
    int vacancyRowDuration = -1;  // the duration of the row sent to the vacancy check, -1 none
    bool alternatives = false;    // "&action=Alternatives", once
    int pageSize = 200;           // "&anzahl_treffer_seite="
};

// search URL, "&port=", [KID], "&IFF=", "&anzahl_treffer_seite=<page size>&formatierung=11776", the
// parameters, "&country=", "&uc=of", the agency parameters, ["&header=3"], "&subagent=",
// [the duration of the vacancy row in a refresh], "&SID=", ["&action=Alternatives"],
// ["&BPModus=DEBUG"].
CString BuildOffersRequestPath(
    const SResultPageSession& session, const SOffersRequestOptions& options, const CString& params);
