#pragma once

// The IRIS.plus page: the agency's own IRIS.plus hand-over, opened in a workspace tab of the
// main window with the offer's parameter text and the search bar's values.

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SIrisPlusPageInput
{
    CString serverBase;      // the server's base address for connections, ending with "/"
    CString version;         // the program version text
    DWORD kid = 0;           // customer number
    CString travelTypeCode;  // the bar's travel-type code ("652" …)
    CString country;         // the market country code
    CString sessionId;
    CString regionKey;    // the bar's selected region key (the key of a "652" search)
    CString hotelKey;     // the bar's selected hotel key (any other search)
    CString offerParams;  // the offer's parameter text, as the frame holds it
    CString barParams;    // the bar's search parameters
    int subAgencyId = 0;
    bool debug = false;  // "&VRModus=DEBUG"
};

class CIrisPlusPage
{
public:
    static constexpr const wchar_t* kTabLabel = L"IRISplus";
    static constexpr DWORD kWorkspaceFlags = 0x20000;

    // "<base>vr_export/vr2_irisplus.php?VERSION=…&KID=…&port=…&country=…&SID=…&IFF=…" with the
    // offer's and the bar's parameters, "&velmora=1&subagent=<id>" and the debug mark. The
    // session's and the bar's values are percent-encoded; the parameter texts stay as they are.
    static CString Url(const SIrisPlusPageInput& input);
};
