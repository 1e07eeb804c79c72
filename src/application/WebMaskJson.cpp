/*
 * Builds the JSON object by hand, pair by pair: each record is turned into XML, escaped and
 * appended as a string.
 */
#include "application/WebMaskJson.h"

#include "common/TextHelpers.h"

namespace {

// Characters beyond ASCII stay as they are: the page reads the text as a whole.
void AppendPair(CString& json, const wchar_t* key, const CString& value)
{
    std::wstring escaped;
    EscapeJsonString(value.Std(), escaped, false);
    // Build starts with "{", so a length above 1 means a pair is already there and a comma is due.
    if (json.GetLength() > 1)
        json += L',';
    json += L'"';
    json += key;
    json += L"\":\"";
    json += escaped;
    json += L'"';
}

}  // namespace

CString CWebMaskJson::Build(const Parts& parts)
{
    CString json(L"{");
    CString xml;
    AppendPair(json, L"Identification", parts.identification.ToXml(xml));
    AppendPair(json, L"Application", parts.application.ToXml(xml));
    AppendPair(json, L"MidOffice", parts.midOffice.ToXml(xml));
    // Without content the key is still written, with an empty string as its value.
    AppendPair(json, L"OfferData", parts.offerData.HasContent() ? parts.offerData.ToXml(xml) : CString());
    AppendPair(json, L"MaskData", parts.maskData.ToXml(xml));
    if (!parts.flightId.IsEmpty()) {
        AppendPair(json, L"FlightId", parts.flightId);
        AppendPair(json, L"SessionId", parts.sessionId);
    }
    json += L'}';
    return json;
}
