#pragma once

// The region request of the login's parameter step and its hand-over to the region table. The
// login dialog owns the connection; it builds the path here, sends it with the server's default
// credentials and gives the answer to FetchRegionsdaten. RequestRegionsdaten does the same
// through any transport, for the dialog and for tests.

#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct RegionRequest
{
    CString searchUrl;  // the application's search address, ending in its own query
    DWORD customerNumber = 0;
    CString country;
    CString agent;  // agency code
    CString sessionId;
    bool debug = false;  // switch word 0 has the debug bit
};

// searchUrl + "&action=parameter_get_reg&KID=<n>&country=..&agent=..&velmora=1&SID=.."
// [+ "&VRModus=DEBUG"]; the texts are percent-encoded (UTF-8).
CString RegionRequestPath(const RegionRequest& request);

// Sends the path; true with the answer text, false when nothing usable came.
using RegionTransport = std::function<bool(const CString& path, CString& answer)>;

// Logs the request to "FetchRegionsdaten.log" (restarting it), sends it and loads the answer.
// False when the transport failed or the answer was refused (the table stays as it was).
bool RequestRegionsdaten(const RegionRequest& request, const CString& serverRoot, const RegionTransport& transport);
