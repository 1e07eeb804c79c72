/*
 * Builds the address of the export-log job from the handed-over record, the bar's values and the
 * session's agent parameter.
 */
#include "export/ExportLogRequest.h"

#include <string>

#include "export/CrsExportQuery.h"
#include "export/ExportType.h"

CString CExportLogRequest::Url(const SExportLogInput& input)
{
    CString url = input.path + L"?job=WriteExportLog";
    const CString tourOperator = CCrsExportQuery::TourOperatorOf(input.record);
    if (!tourOperator.IsEmpty())
        url += L"&va=" + CCrsExportQuery::EncodeValue(tourOperator);
    CString port;
    // An exported type of 653 gives "&port=653" whatever the bar shows; -1 falls back to the bar's
    // code.
    if (input.exportPort != -1)
        port.Format(L"%d", input.exportPort);
    else
        port = input.travelTypeCode;
    url += L"&port=" + port + input.agentParam;
    std::wstring name;
    AppendExportTypeName(name, exporttype::kOwnBookingMask, L"&crs=");
    url += name.c_str();
    CString kid;
    kid.Format(L"&kid=%u", static_cast<unsigned>(input.kid));
    // Type "652" is identified by its region key, the others by the hotel key.
    url += kid + L"&iff=" +
        CCrsExportQuery::EncodeValue(input.travelTypeCode == L"652" ? input.regionKey : input.hotelKey);
    return url;
}
