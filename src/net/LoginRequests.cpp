/*
 * Builds the paths and header lines of the login chain as text; sending them is left to the
 * caller. Each path starts from the server-relative path in its query struct and grows by
 * parameters in a fixed order, with optional ones left out when their field is empty or zero.
 * Texts pass through QueryValue or EscapedSpecialChars on the way, apart from fields that already
 * arrive as query text. The session values go through CSessionValueList, which numbers the pairs
 * as they are appended.
 */
#include "net/LoginRequests.h"
#include "common/SwitchBits.h"

#include <string>

#include "net/Base64.h"
#include "net/HtmlEntities.h"
#include "net/SessionIdParameter.h"
#include "net/TextTests.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

constexpr int kImageClipSection = StructSections::ImageClips;

// Numbered key/value pairs whose index counts only the pairs that were appended.
class CSessionValueList
{
public:
    explicit CSessionValueList(CString& path)
        : m_path(path)
    { }

    void Add(const wchar_t* key, DWORD value)
    {
        // The same index goes into key and value, which ties the pair together. It advances only
        // here, so an optional pair that is skipped leaves no gap: after [0] and [1] the next one
        // sent is [2].
        m_path.AppendFormat(L"&SIDkey[%d]=%s&SIDvalue[%d]=%u", m_index, key, m_index, value);
        ++m_index;
    }
    void Add(const wchar_t* key, const CString& value)
    {
        m_path.AppendFormat(L"&SIDkey[%d]=%s&SIDvalue[%d]=%s", m_index, key, m_index, value);
        ++m_index;
    }

private:
    CString& m_path;
    int m_index = 0;
};

// Takes the text by value because the escaping works in place; the caller's struct stays
// unchanged.
CString EscapedSpecialChars(CString text)
{
    UrlEscapeSpecialChars(text);
    return text;
}

}  // namespace

CString CLoginRequests::QueryValue(const CString& text)
{
    // Encoding works on the UTF-8 bytes, so one character can become several escapes: U+00FC is
    // the bytes C3 BC and goes out as %C3%BC.
    std::string encoded;
    UrlEncode(WideToUtf8(text.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

CString CLoginRequests::BasicAuthorizationLine(const CString& userName, const CString& password)
{
    CString credential = userName + L":" + password;
    // Must come before the conversion to the ANSI code page, which could not represent every
    // character. Afterwards the text holds only characters below U+0080, so the bytes do not
    // depend on the machine's code page.
    HtmlEncodeNonAscii(credential);
    std::string encoded;
    Base64Encode(WideToAnsi(credential.Std()), encoded, false);
    return CString(L"Authorization: Basic ") + CString(Utf8ToWide(encoded));
}

CString CLoginRequests::LoginQueryPath(const SLoginQuery& query)
{
    // Worked on as a copy, because the conversion to a code and the lower-casing both change the
    // text in place.
    CString language = query.languageName;
    LanguageNameToCode(language, false);
    language.MakeLower();

    CString path = query.path;
    path += L"?version=" + QueryValue(query.version);
    path += L"&velmora=1";
    path += L"&agent=" + QueryValue(query.agency);
    path += L"&UpdateLevel=" + QueryValue(query.updateLevel);
    path += L"&lang2=" + QueryValue(language);
    // Sent even when it is still at its initial -1, unlike the merger address and the role, which
    // are left out when unset.
    path.AppendFormat(L"&rsysteme_user2=%d", query.rsystemeUser);
    path += L"&bl_ferien2=" + QueryValue(query.blFerien);
    if (!query.mergerIp.IsEmpty())
        path += L"&backend_ip=" + QueryValue(query.mergerIp);
    path += L"&VRtyp=1";
    if (query.roleId != 0)
        path.AppendFormat(L"&rolleID=%u", query.roleId);
    path += L"&Accept=application/json";
    return path;
}

CString CLoginRequests::InventoryPath(const SInventoryQuery& query)
{
    CString path = WithSessionId(query.path, query.sessionId) + query.changedAfterQueries;
    for (const STRUCT_SECTION& section : StructSections::Table()) {
        // Without the image-clip feature the section is still named in the request, but with -1 in
        // place of its stored version.
        if (section.kind == kImageClipSection && !query.withImageClips)
            path.AppendFormat(L"&%s=-1", section.queryParameter);
        else
            path.AppendFormat(
                L"&%s=%s", section.queryParameter, QueryValue(query.versions[static_cast<std::size_t>(section.kind)]));
    }
    if (!query.sellVersion.IsEmpty())
        path += L"&SellVersion=" + query.sellVersion;  // comes URL-encoded from its source
    if (query.debug)
        path += L"&VRModus=DEBUG";
    return path;
}

CString CLoginRequests::ServiceCenterHeaders(const CString& host, int bodyLength)
{
    CString headers;
    // The last line has no line break at its end, so whoever adds further headers must supply one.
    headers.Format(L"Referer: Korvell_Application\r\nContent-Type: application/x-www-form-urlencoded\r\nHost: %s\r\n"
                   L"Content-Length: %d",
        host, bodyLength);
    return headers;
}

CString CLoginRequests::SessionValuesPath(const SSessionValues& values)
{
    // The job parameter is added before the session id, so WithSessionId receives a path that
    // already has a query.
    CString path = WithSessionId(values.path + L"?job=set_sessionvalue", values.sessionId);
    CSessionValueList list(path);
    list.Add(L"SID_SpezFunktion", values.features);
    // Sent in both states, as 1 or 0, whereas the debug pair below is left out when its switch is
    // off.
    list.Add(L"SID_MESSE", (values.switches & Switch0::FairMode) != 0 ? 1u : 0u);
    if (values.switches & Switch0::DebugMode)
        list.Add(L"SID_VRModus", CString(L"DEBUG"));
    list.Add(L"SID_CrsIrisSet", EscapedSpecialChars(values.irisFlags));
    list.Add(L"SID_CrsTomaSperrSet", QueryValue(values.bauesp));
    list.Add(L"SID_RSKuerzel", QueryValue(values.rsKuerzel));
    if (!values.paginarUrl.IsEmpty())
        list.Add(L"SID_KLURL%5BPaginar2%5D", EscapedSpecialChars(values.paginarUrl));
    if (!values.serviceCenterUrl.IsEmpty())
        list.Add(L"SID_KLURL%5BServiceCenter%5D", EscapedSpecialChars(values.serviceCenterUrl));
    list.Add(L"SID_scOfferTyp", CString((values.switches & Switch0::ScStringJson) ? L"JSON" : L"PIPE"));
    // The signed comparison leaves out 0 and also any value with the top bit set.
    if (static_cast<int>(values.switches2) > 0)
        list.Add(L"SID_SettingBit2", values.switches2);
    if (values.installedClients != 0) {
        list.Add(L"SID_MidOfficeIrisBit", values.installedClients);
        // Tests whether a name is present, not whether it has text: an empty name is still sent as
        // an empty value.
        if (values.bosysName)
            list.Add(L"SID_BosysName", QueryValue(*values.bosysName));
    }
    list.Add(L"SID_MERGER_IP", QueryValue(values.mergerIp));
    return path;
}
