/*
 * Builds the URL parameter texts for the comparison request, a product's date list and the
 * hand-over to booking. Product values are read through CProductComparisonAnswer's JSON helpers,
 * and texts pass through Encoded before they are joined, except searchParams, which arrives
 * escaped.
 */
#include "offers/ProductComparisonRequest.h"

#include <string>

#include "net/UrlEscaping.h"
#include "offers/ProductComparisonAnswer.h"
#include "platform/CodePage.h"

CString CProductComparisonRequest::Encoded(const CString& value)
{
    // Converted to UTF-8 before escaping, so "ü" becomes "%C3%BC".
    std::string out;
    UrlEncode(WideToUtf8(value.Std()), out);
    return CString(Utf8ToWide(out));
}

CString CProductComparisonRequest::OperatorCode(const CString& tourOperator)
{
    // "ABC-12" gives "ABC"; text without a dash is returned whole.
    const int dash = tourOperator.Find(L'-');
    return dash < 0 ? tourOperator : tourOperator.Left(dash);
}

CString CProductComparisonRequest::RequestPath(const SProductRequestParts& parts)
{
    // searchParams must begin with its own "&", since no separator is added. Encoding it again
    // would escape its separators and percent signs.
    CString path = parts.servicePath + L"?VERSION=" + Encoded(parts.version) + parts.searchParams;
    path.AppendFormat(L"&dauer=6;100;%d", parts.duration);
    path.AppendFormat(L"&termin=%d;100;1", parts.travelDate);
    path += L"&abflughafen=" + Encoded(parts.departureAirport) + L";100";
    path += L"&Select_BID=" + Encoded(parts.baseOfferId);
    if (parts.xmlAnalysis)
        path += L"&XMLAnalyse=1";
    return path;
}

CString CProductComparisonRequest::DateListParams(
    const Json::Value& product, const COfferRecord& offer, const CString& travelType, int travelDate)
{
    using Answer = CProductComparisonAnswer;
    CString params = L"&RequestArt=termine";
    const CString code = OperatorCode(Answer::JsonText(product, "TourOperator"));
    // An empty code adds neither parameter.
    if (!code.IsEmpty())
        params += L"&VA=" + Encoded(code) + L"&startva=" + Encoded(code);
    CString text;
    if (Answer::GetJsonText(product, "TravelType", text))
        params += L"&Reiseart=" + Encoded(text);
    if (Answer::GetJsonText(product, "ProgramType", text))
        params += L"&PG_Art=" + Encoded(text);
    if (travelDate != 0)
        params.AppendFormat(L"&tstime=%d", travelDate);
    if (travelType != L"655") {
        // The cut at the comma comes first, then the spaces go: "AB 12, HOT" is sent as "AB12".
        CString crsCode = Answer::JsonText(product, "ProductCode");
        const int comma = crsCode.Find(L',');
        if (comma >= 0)
            crsCode = crsCode.Left(comma);
        crsCode.Remove(L' ');
        if (!crsCode.IsEmpty())
            params += L"&CRS_CODE=" + Encoded(crsCode);
        params.AppendFormat(L"&IFF=%d", offer.iff);
        if (!offer.Hotelbewertung.IsEmpty())
            params += L"&showHotelbewertung=1";
        params += L"&KAT=" + Encoded(offer.sterne) + L"&ZF=" + Encoded(offer.zfl);
    } else {
        params += L"&engine=fewo";
    }
    params += L"&Laender_Ref_ID=" + Encoded(offer.Laender_Ref_ID);
    return params;
}

CString CProductComparisonRequest::HandOverText(
    const Json::Value& product, const COfferRecord& offer, const CString& xmlModus, const CString& xmlTarget)
{
    using Answer = CProductComparisonAnswer;
    // Sends the operator text in full, whereas DateListParams shortens it to the code.
    CString text = L"&Buchungs_ID=" + Encoded(Answer::JsonText(product, "KLOfferID")) + L"&veranstalter=" +
        Encoded(Answer::JsonText(product, "TourOperator")) + L"&OfferDestination=" + Encoded(offer.zfl);
    CString session;
    // Mode and target go along only with a session from a vacancy check; without one all three are
    // left out.
    if (Answer::GetJsonText(product, "XmlVakanzSessionId", session))
        text += L"&VakanzSessionId=" + Encoded(session) + L"&XmlModus=" + Encoded(xmlModus) + L"&XmlTarget=" +
            Encoded(xmlTarget);
    return text;
}
