/*
 * Builds the address of the IRIS.plus page by appending query parameters, in a fixed order, to the
 * server base address.
 */
#include "export/IrisPlusPage.h"

#include "export/CrsExportQuery.h"
#include "net/SessionIdParameter.h"

CString CIrisPlusPage::Url(const SIrisPlusPageInput& input)
{
    const auto encoded = [](const CString& value) { return CCrsExportQuery::EncodeValue(value); };
    CString url = input.serverBase + L"vr_export/vr2_irisplus.php?VERSION=" + encoded(input.version);
    url.AppendFormat(L"&KID=%u", static_cast<unsigned>(input.kid));
    url += L"&port=" + encoded(input.travelTypeCode) + L"&country=" + encoded(input.country);
    AppendSessionId(url, input.sessionId);
    // Travel type "652" sends the region key as IFF; any other code, an empty one included, sends
    // the hotel key.
    url += L"&IFF=" + encoded(input.travelTypeCode == L"652" ? input.regionKey : input.hotelKey);
    url += input.offerParams + input.barParams + L"&velmora=1";
    url.AppendFormat(L"&subagent=%d", input.subAgencyId);
    if (input.debug)
        url += L"&VRModus=DEBUG";
    return url;
}
