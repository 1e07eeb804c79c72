/*
 * Builds the region query, sends it through a caller-supplied transport and passes the answer to
 * the region table.
 */
#include "search/RegionRequest.h"

#include <string>

#include "common/ApplicationLog.h"
#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "search/RegionTable.h"

namespace {

CString Encoded(const CString& value)
{
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

}  // namespace

CString RegionRequestPath(const RegionRequest& request)
{
    // The parameters are appended with "&", so searchUrl must already contain its "?".
    CString path = request.searchUrl;
    path.AppendFormat(L"&action=parameter_get_reg&KID=%u", request.customerNumber);
    path += L"&country=" + Encoded(request.country);
    path += L"&agent=" + Encoded(request.agent);
    path += L"&velmora=1";
    AppendSessionId(path, request.sessionId);
    if (request.debug) {
        path += L"&VRModus=DEBUG";
    }
    return path;
}

bool RequestRegionsdaten(const RegionRequest& request, const CString& serverRoot, const RegionTransport& transport)
{
    // Only the address without the appended parameters is logged.
    WriteApplicationDetailLog(L"FetchRegionsdaten.log", serverRoot + request.searchUrl, true, true);
    CString answer;
    // An empty std::function would throw when called, so it counts as a failed transport.
    if (!transport || !transport(RegionRequestPath(request), answer)) {
        return false;
    }
    return FetchRegionsdaten(answer);
}
