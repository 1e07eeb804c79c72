/*
 * Builds the URL that asks the server for an export record, along with the effective export type
 * and the port. Build refuses first what cannot be exported, then writes either the short form for
 * "&action=9" or the full offer form, and closes both with port, user and tracker values. The
 * order of the steps matters, because later ones search the URL built so far to see which
 * parameters it already holds.
 */
#include "export/CrsExportQuery.h"

#include <cwchar>
#include <string>

#include "export/ExportType.h"
#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

struct STarget
{
    const wchar_t* target;
    const wchar_t* action;
};

// Picks the target name and action code the server expects. Several types may share a target, and
// a type without a case of its own falls back to TOMA with action 10.
STarget TargetOf(int exportType)
{
    using namespace exporttype;
    switch (exportType) {
    case kSellingPlatformIris:
        return {L"IPL-Sell", L"13"};
    case kCets:
        return {L"CETS", L"13"};
    case kSabreIris:
    case kSabreShopHolidayIris:
        return {L"IPL-Sabre", L"13"};
    case kTaq:
        return {L"TAQ", L"13"};
    case kJackPlusIris:
        return {L"IPL-Jack", L"13"};
    case kBosys:
        return {L"Bosys", L"10"};
    case kBosysIris:
    case kSynccessIris:
        return {L"IPL-ComResOnly", L"13"};
    case kCetsIris:
        return {L"IPL-CETS", L"13"};
    case kMerlinPl:
        return {L"MerlinPl", L"13"};
    default:
        return {L"TOMA", L"10"};
    }
}

// The number that follows `key` in `text` (as far as it reads as one).
int NumberAfter(const CString& text, const wchar_t* key)
{
    const int at = text.Find(key);
    if (at < 0)
        return 0;
    // wcstol stops at the first character that is no digit, so "&port=5001&x=1" gives 5001. A
    // missing key and a value that is no number both give 0.
    return static_cast<int>(std::wcstol(text.GetString() + at + std::wcslen(key), nullptr, 10));
}

// Must run after the offer's parameters are in the URL, since the searches for "&IFF=" and
// "&personen=" look there for values that must not be added twice.
void AppendDerivedParameters(CString& url, const SCrsExportInput& input)
{
    const CString tourOperator = CCrsExportQuery::TourOperatorOf(input.params);
    // The insurance is looked up for operator codes of one to four characters, and only if the
    // caller supplied the lookup. An empty or longer field adds nothing.
    if (tourOperator.GetLength() >= 1 && tourOperator.GetLength() <= 4 && input.insuranceOf) {
        const CString insurance = input.insuranceOf(tourOperator);
        if (!insurance.IsEmpty())
            url += L"&versicherung=" + CCrsExportQuery::EncodeValue(insurance);
    }
    if (url.Find(L"&IFF=") < 0 && !input.se3Mode)
        url +=
            L"&IFF=" + CCrsExportQuery::EncodeValue(input.travelTypeCode == L"652" ? input.regionKey : input.hotelKey);
    // If the offer already names its persons, the agency is added alone; otherwise the bar's
    // parameters are appended. A sub-agency follows the agency behind "|" and is left out when the
    // agency's name is empty.
    if (url.Find(L"&personen=") >= 0) {
        if (!input.agencyName.IsEmpty()) {
            url += L"&agent=" + CCrsExportQuery::EncodeValue(input.agencyName);
            if (!input.subAgencyName.IsEmpty())
                url += L"|" + CCrsExportQuery::EncodeValue(input.subAgencyName);
        }
    } else {
        url += input.barParams;
    }
    CString subAgent;
    subAgent.Format(L"&subagent=%d", input.subAgencyId);
    url += subAgent;
    if (input.specialOffers)
        url += L"&spoffers=1";
}

}  // namespace

CString CCrsExportQuery::TourOperatorOf(const CString& params)
{
    // Fields are counted as the text splits at "&": the leading "&" gives an empty first field.
    int start = 0;
    // Skips two fields to reach the third: "&a=1&veranstalter=ABC&b=2" gives "ABC". With fewer
    // than two "&" the result is empty, and a third field of another name is returned with that
    // name.
    for (int field = 0; field < 2; ++field) {
        const int next = params.Find(L'&', start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const int end = params.Find(L'&', start);
    CString field = end < 0 ? params.Mid(start) : params.Mid(start, end - start);
    field.Replace(L"veranstalter=", L"");
    return field;
}

CString CCrsExportQuery::EncodeValue(const CString& value)
{
    // The text is turned into UTF-8 before escaping, so a character outside ASCII is escaped byte
    // by byte.
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded).c_str());
}

SCrsExportQuery CCrsExportQuery::Build(const SCrsExportInput& input)
{
    SCrsExportQuery query;
    CString& url = query.url;
    url = WithSessionId(input.path + L"?velmora=1&VRTyp=VR&VERSION=" + input.version, input.sessionId);
    // Checked before the type is worked out, so on this outcome query.exportType is not set from
    // the input.
    if (input.webMaskStart) {
        query.outcome = SCrsExportQuery::EOutcome::WebMaskRefused;
        return query;
    }
    const bool tomaAction = input.params.Find(L"&action=9") >= 0;
    // A booking load keeps the type it was given; for an offer the country may change it. The
    // channel check below and the caller both use the result.
    query.exportType = tomaAction ? input.exportType : EffectiveExportType(input.exportType, input.country);
    // The server builds no record that the program could not hand on.
    if (ExportChannelOf(query.exportType) == EExportChannel::None) {
        query.outcome = SCrsExportQuery::EOutcome::NoChannel;
        return query;
    }
    if (tomaAction) {
        // Loading a booking into the mask: the parameter text names the action and the booking
        // ("&action=9&header=-1&Buchungs_ID=..", a hand-over's "&port=.."); the offer's own
        // parameters do not belong to it.
        url += L"&exporttarget=TOMA&country=" + input.country + input.params;
    } else {
        const STarget target = TargetOf(query.exportType);
        url += CString(L"&exporttarget=") + target.target + L"&action=" + target.action;
        if (query.exportType == exporttype::kSellingPlatformIris && !input.irisPlusVersion.IsEmpty())
            url += L"&AmaIrisVNr=" + EncodeValue(input.irisPlusVersion);
        CString kid;
        kid.Format(L"&KID=%u", static_cast<unsigned>(input.kid));
        url += kid + L"&country=" + input.country;
        // The booking's URL parameters replace the offer's text as a whole. The tour operator for
        // the insurance is still read from input.params.
        url += input.bookingUrlParams.IsEmpty() ? input.params : input.bookingUrlParams;
        url += L"&unteragentur=" + EncodeValue(input.subAgencyName);
        std::wstring name;
        AppendExportTypeName(name, query.exportType, L"&crs=");
        url += name.c_str();
        AppendDerivedParameters(url, input);
    }
    // A port named in the parameters wins and is only read back. Otherwise the travel type code
    // serves as the port: "652" sets query.port to 652 and appends "&port=652".
    if (url.Find(L"&port=") >= 0) {
        query.port = NumberAfter(url, L"&port=");
    } else {
        query.port = static_cast<int>(std::wcstol(input.travelTypeCode.GetString(), nullptr, 10));
        url += L"&port=" + input.travelTypeCode;
    }
    CString tail;
    tail.Format(L"&KLUSERID=%d", input.userId);
    url += tail;
    if (input.debug)
        url += L"&VRModus=DEBUG";
    CString screen;
    CString origin;
    url += L"&tracker1=" + input.tracker.GetScreenCode(screen) + L"&tracker2=" + input.tracker.GetOriginCode(origin);
    url += input.marketplaceParams;
    return query;
}
