#pragma once

// The requests of the login chain, built from plain values so that each can be checked without
// a server: the login query (step 0) with its Basic authorisation line, the inventory query of
// the login-time data (step 2), the headers of the ServiceCenter restore (step 3) and the
// session values (step 4). The parameter query (step 1) is the region request of
// search/RegionRequest.h.
//
// Values that come from the agent's input, the profile, ini files or the server are
// percent-encoded (UTF-8); the names and fixed words of the protocol go out as they are.
// The password never enters a path: it travels only in the authorisation header.

#include <array>
#include <optional>

#include "common/StructSection.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SLoginQuery
{
    CString path;  // server-relative path of the login script
    CString version;
    CString agency;  // already in lower case
    CString updateLevel;
    CString languageName;  // "Initialisierung"/"Sprache", e.g. "LANG_GERMAN"
    int rsystemeUser = -1;
    CString blFerien;
    CString mergerIp;  // empty: not sent
    UINT roleId = 0;   // 0: not sent
};

struct SInventoryQuery
{
    CString path;  // server-relative path of the inventory script
    CString sessionId;
    CString changedAfterQueries;                          // "&..." of the tag stores and the comments, as they built it
    std::array<CString, StructSections::Count> versions;  // stored version of each section
    bool withImageClips = false;                          // feature word 1 has the image-clip bit
    CString sellVersion;                                  // empty: not sent
    bool debug = false;
};

struct SSessionValues
{
    CString path;  // server-relative path of the little-jobs script
    CString sessionId;
    DWORD features = 0;
    DWORD switches = 0;
    DWORD switches2 = 0;
    DWORD installedClients = 0;
    CString irisFlags;  // CIrisFlagTable::ToString
    CString bauesp;
    CString rsKuerzel;
    CString paginarUrl;                // URL id 21; empty: not sent
    CString serviceCenterUrl;          // URL id 1; empty: not sent
    std::optional<CString> bosysName;  // sent only with installed clients
    CString mergerIp;
};

class CLoginRequests
{
public:
    // "Authorization: Basic " + Base64 of "user:password" in which every character from U+0080
    // up is written as a numeric character reference (the form the server decodes).
    static CString BasicAuthorizationLine(const CString& userName, const CString& password);
    static CString LoginQueryPath(const SLoginQuery& query);
    static CString InventoryPath(const SInventoryQuery& query);
    // The header lines of the restore POST; the length is that of the body as it goes out
    // (one byte per character in the wire code page).
    static CString ServiceCenterHeaders(const CString& host, int bodyLength);
    static CString SessionValuesPath(const SSessionValues& values);

    // A text value for a query: percent-encoded UTF-8.
    static CString QueryValue(const CString& text);
};
