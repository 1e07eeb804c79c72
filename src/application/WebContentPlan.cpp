/*
 * Assembles the URLs, form texts and request strings for web pages and the search bar, and decides
 * how a new web view is loaded. The builders are free functions without shared state: they join a
 * base address with encoded values and leave the session parameter to WithSessionId.
 * MayCarryCredentials judges a URL, and its answer is meant as the credentialAllowed argument of
 * PlanWorkspaceNavigation, which turns flags and form data into a navigation. Widget URLs start as
 * templates whose placeholders ReplaceGadgetUrlPlaceholders fills.
 */
#include "application/WebContentPlan.h"

#include "net/ParsedUrl.h"
#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

// Goes through UTF-8 first, so a character beyond ASCII is encoded byte by byte. Use it once per
// value: a second pass would encode the percent signs again.
CString Encoded(const CString& value)
{
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

CString Number(DWORD value)
{
    CString text;
    text.Format(L"%u", value);
    return text;
}

}  // namespace

CString BookingMaskWidgetsXml(const CString& maskUrl, const CString& notepadUrl)
{
    CString xml;
    xml += L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += L"<widgets frametype=\"maske\" resizeChilds=\"true\" sideBar=\"true\">\n";
    xml += L"\n";
    xml += L"\t<widget>\n";
    xml += L"\t\t<label>Buchungsmaske</label>\n";
    xml += L"\t\t<index>KLWebMask</index>\n";
    // The widget reader looks for elements, not lines: the missing line feed is as delivered.
    xml += L"\t\t<navigate>true</navigate>";
    xml += L"\t\t<url>" + maskUrl + L"</url>\n";
    xml += L"\t\t<methode>post</methode>\n";
    xml += L"\t\t<icon></icon>\n";
    xml += L"\t\t<type>KLWEBMASK</type>\n";
    xml += L"\t\t<sortable>false</sortable>\n";
    xml += L"\t\t<activated>true</activated>\n";
    xml += L"\t\t<position>left</position>\n";
    xml += L"\t</widget>\n";
    xml += L"\n";
    xml += L"\t<widget>\n";
    xml += L"\t\t<label>Merkzettel</label>\n";
    xml += L"\t\t<index>MZettel</index>\n";
    xml += L"\t\t\t\t<url>" + notepadUrl + L"</url>\n";
    xml += L"\t\t<icon></icon>\n";
    xml += L"\t\t<type>HTMLVIEW</type>\n";
    xml += L"\t\t<javacheck>true</javacheck>\n";
    xml += L"\t\t<sortable>false</sortable>\n";
    xml += L"\t\t<activated>true</activated>\n";
    xml += L"\t\t<position>right</position>\n";
    xml += L"\t</widget>\n";
    xml += L"\n";
    xml += L"</widgets>";
    return xml;
}

// The result is a template, not yet a loadable address. "%KL_AGENT%%|KL_BUERO%" has no "&" between
// its parts because both form one parameter, "agent=<agency>|<sub-agency>", once the placeholders
// are replaced.
CString NotepadWidgetUrl(const CString& infoPagesUrl)
{
    return infoPagesUrl +
        L"?view=notepad&%KL_VERSION%&%KL_AGENT%%|KL_BUERO%&%KL_SESSION%&BarTyp=tr&CustomerTabId=%CUSTOMER_TAB_ID%";
}

CString OneWayInfoUrl(const SInfoPageSession& session)
{
    return WithSessionId(
        session.infoPagesUrl + L"?view=ow_info&VERSION=" + Encoded(session.version), session.sessionId);
}

CString NewsPageUrl(const SInfoPageSession& session)
{
    // The agent and agency parameters bring their own leading "&", and the agent part is already
    // encoded; passing it through Encoded would spoil it.
    return WithSessionId(session.infoPagesUrl + L"?view=news&VERSION=" + Encoded(session.version) + L"&KID=" +
            Number(session.kid) + CString(session.agentParam) + CString(session.agencyIdParams),
        session.sessionId);
}

CString CityTripPageUrl(
    const CString& cityTripsUrl, const CString& version, const std::wstring& agentParam, const CString& sessionId)
{
    return WithSessionId(cityTripsUrl + L"?VERSION=" + Encoded(version) + CString(agentParam), sessionId);
}

CString ScheduledFlightPageUrl(const CString& fareWizardUrl, const CString& sessionId)
{
    // The third argument replaces the usual parameter name, so the id is sent as "token" and not
    // as "SID".
    return WithSessionId(fareWizardUrl + L"?", sessionId, L"token");
}

CString SettingsPageUrl(const CString& optionsUrl, const CString& sessionId)
{
    return WithSessionId(optionsUrl + L"?", sessionId);
}

CString RentalCarFormData(
    const CString& sessionId, const CString& carRentalAgencies, const CString& key, const CString& place)
{
    // With an empty base the text begins directly with the session parameter, as a form body
    // needs. Agencies and key are joined before encoding because they make up one value.
    return WithSessionId(CString(), sessionId) + L"&mietwagen=" + Encoded(carRentalAgencies + key) + L"&dlc=" +
        Encoded(place);
}

CString AdminToolUrl(const CString& forwardUrl, DWORD kid, const CString& bookingId, const CString& adminPath,
    const CString& processNumber, const CString& brand)
{
    return forwardUrl + L"?target=admintool&KID=" + Number(kid) + L"&BuchungsID=" + Encoded(bookingId) +
        L"&strAdminPath=" + Encoded(adminPath) + L"&Vorgangnr=" + Encoded(processNumber) + L"&Marke=" + Encoded(brand);
}

CString UpdateCheckUrl(const CString& infoPagesUrl, const CString& sessionId)
{
    return WithSessionId(infoPagesUrl + L"?view=updatecheck", sessionId);
}

CString RemoteSupportUrl(const CString& forwardUrl, const CString& sessionId)
{
    return WithSessionId(forwardUrl + L"?target=Remote", sessionId);
}

CString ShowBookingRequest(const CString& bookingNumber)
{
    return L"&action=9&header=-1&Buchungs_ID=" + Encoded(bookingNumber);
}

CString OwnMaskOfferRequest(const CODR_OfferData& offer)
{
    CString request = L"&Buchungs_ID=" + Encoded(offer.m_strOfferID);
    // Stays null for an offer kind without a travel type; the port parameter is then left out
    // instead of being sent empty.
    const wchar_t* port = nullptr;
    switch (offer.m_nOfferType) {
    case CODR_OfferData::FLIGHT:
        port = L"652";
        break;
    case CODR_OfferData::HOTEL:
        port = L"653";
        break;
    case CODR_OfferData::PACKAGE:
        port = L"654";
        break;
    case CODR_OfferData::VILLAS:
        port = L"655";
        break;
    default:
        break;
    }
    if (port != nullptr)
        request += CString(L"&port=") + port;
    if (!offer.m_strTravellers.IsEmpty())
        request += L"&personen=" + Encoded(offer.m_strTravellers);
    return request;
}

CString ServiceCenterPostData(const CString& text)
{
    // Only the first character is looked at: "&a=1&b=2" becomes "?a=1&b=2". Empty text and text
    // with another beginning pass unchanged.
    if (!text.IsEmpty() && text[0] == L'&')
        return L"?" + text.Mid(1);
    return text;
}

std::string FormDataBytes(const CString& formData)
{
    std::string bytes;
    for (int i = 0; i < formData.GetLength(); ++i) {
        const wchar_t character = formData[i];
        // The cast to unsigned keeps a negative wchar_t from passing as a small value. "ü" (0xFC)
        // becomes one byte, while "€" (0x20AC) goes on to be percent-encoded from its three UTF-8
        // bytes.
        if (static_cast<unsigned long>(character) <= 0xFF) {
            bytes.push_back(static_cast<char>(character));
            continue;
        }
        std::string encoded;
        UrlEncode(WideToUtf8(std::wstring(1, character)), encoded);
        bytes += encoded;
    }
    return bytes;
}

bool MayCarryCredentials(const COwnHosts& ownHosts, const std::wstring& url)
{
    // Three things rule a URL out before its scheme counts: it cannot be parsed, its host is not
    // an own one, or it has a user part before the host.
    const auto parsed = SParsedUrl::Parse(url);
    if (!parsed || !ownHosts.IsOwnHost(parsed->host) || !parsed->userInfo.empty())
        return false;
    // Plain http passes only for a loopback host, and that host must also have passed the own-host
    // check above.
    return parsed->scheme == L"https" || (parsed->scheme == L"http" && COwnHosts::IsLoopbackHost(parsed->host));
}

SWebViewNavigation PlanWorkspaceNavigation(
    DWORD flags, const CString& formData, const CString& pageCredential, bool credentialAllowed)
{
    SWebViewNavigation plan;
    // The order of the tests is the precedence: form data wins over the page flags below. A post
    // flag with empty form data does not end here but falls through to them. The post plan leaves
    // show false.
    if ((flags & (0x40 | 0x80000)) && !formData.IsEmpty()) {
        plan.kind = SWebViewNavigation::EKind::Post;
        plan.postData = FormDataBytes(formData);
        plan.headers = kFormPostHeader;
        return plan;
    }
    // This kind of page gets the Basic header if the URL may carry it. pageCredential goes in as
    // it stands, so it must already be in the encoded form the header needs.
    if (flags & (0x200000 | 0x10)) {
        plan.kind = SWebViewNavigation::EKind::Get;
        if (credentialAllowed)
            plan.headers = L"Authorization: Basic " + pageCredential + L"\n";
        plan.show = true;
        return plan;
    }
    // A plain page load without any header. When no flag matches, the plan keeps its defaults:
    // kind None, not shown.
    if (flags & 0x10000) {
        plan.kind = SWebViewNavigation::EKind::Get;
        plan.show = true;
    }
    return plan;
}

void ReplaceGadgetUrlPlaceholders(CString& url, const SGadgetPlaceholders& values)
{
    // The replacements run one after another on the same text, so each also sees what earlier ones
    // inserted. An empty base makes WithSessionId yield only the parameter, name included; the
    // template supplies the "&" before it.
    url.Replace(L"%KL_SESSION%", WithSessionId(CString(), values.sessionId));
    url.Replace(L"%KL_AGENT%", L"agent=" + Encoded(values.agencyName));
    // "%|KL_BUERO%" holds no "%KL_BUERO%": the two are independent.
    url.Replace(L"%KL_BUERO%", L"buero=" + Encoded(values.subAgencyName));
    url.Replace(L"%|KL_BUERO%", L"|" + Encoded(values.subAgencyName));
    url.Replace(L"%KL_VERSION%", L"VERSION=" + Encoded(values.version));
    // The server root is inserted unencoded, since it has to stay usable as the start of an
    // address.
    url.Replace(L"%KL_SERVER%", values.serverRoot);
    url.Replace(L"%KID%", L"KID=" + Number(values.kid));
    url.Replace(L"%AGENTIDS%", CString(values.agencyIdParams));
    url.Replace(L"%CUSTOMER_TAB_ID%", Number(static_cast<DWORD>(values.customerTabId)));
}

CString WithCustomerTabId(const CString& url, int tabId)
{
    static const CString kKey = L"&CustomerTabId=";
    const int at = url.Find(kKey);
    // Only the first occurrence is rewritten. With tab 12, "x?a=1&CustomerTabId=3&b=2" becomes
    // "x?a=1&CustomerTabId=12&b=2".
    if (at < 0)
        return url;
    const int valueStart = at + kKey.GetLength();
    const int end = url.Find(L'&', valueStart);
    CString result = url.Left(valueStart) + Number(static_cast<DWORD>(tabId));
    // The rest is taken from the "&" itself, so the separator is kept; with no further parameter
    // the new number ends the URL.
    if (end >= 0)
        result += url.Mid(end);
    return result;
}
