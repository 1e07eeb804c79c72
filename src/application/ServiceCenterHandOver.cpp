/*
 * Reads the ServiceCenter page's JSON into an export type and a port, then builds the export's URL
 * parameters from that port and the booking offer. Parse has to succeed before ExportParameters
 * gives a useful port.
 */
#include "application/ServiceCenterHandOver.h"

#include <cstdlib>
#include <string>

#include "net/JsonText.h"
#include "net/UrlEscaping.h"
#include "offers/BookingOfferData.h"
#include "platform/CodePage.h"

namespace {

CString Encoded(const CString& text)
{
    std::string encoded;
    UrlEncode(WideToUtf8(text.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

}  // namespace

bool CServiceCenterHandOver::Parse(const CString& text)
{
    // Cleared first, so a failed or partial parse leaves no values of an earlier hand-over.
    m_exportType = 0;
    m_port.Empty();
    Json::Value root;
    std::string errors;
    if (!ParseJsonText(WideToUtf8(text.Std()), root, errors) || !root.isObject())
        return false;
    if (root.isMember("VRExportId") && root["VRExportId"].isString()) {
        const std::string type = root["VRExportId"].asString();
        // Text without leading digits gives 0, which StartsExport refuses; "25" gives the flight
        // form.
        m_exportType = static_cast<int>(std::strtol(type.c_str(), nullptr, 10));
    }
    if (root.isMember("port") && root["port"].isString())
        m_port = CString(Utf8ToWide(root["port"].asString()));
    return true;
}

CString CServiceCenterHandOver::ExportParameters(const CBookingOfferData& offer) const
{
    CString params = L"&port=" + Encoded(m_port) + L"&Buchungs_ID=" + Encoded(offer.offerId) + L"&veranstalter=" +
        Encoded(offer.tourOperator);
    if (!offer.accommodationIff.IsEmpty())
        params += L"&IFF=" + Encoded(offer.accommodationIff);
    if (!offer.travellers.IsEmpty())
        params += L"&personen=" + Encoded(offer.travellers);
    return params;
}
