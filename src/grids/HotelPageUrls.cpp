/*
 * Builds the query strings of two information pages from values the caller has gathered, and picks
 * which of three suggested hotels the current list contains. Both builders start from the same
 * base address and share the version and KID piece. ShownSuggestion yields the kind of index that
 * HotelSuggestionsUrl sends as nFound. Nothing is stored between calls.
 */
#include "grids/HotelPageUrls.h"

#include <algorithm>

#include "net/SessionIdParameter.h"
#include "search/InfoPageUrls.h"

namespace {

CString Encoded(const CString& value)
{
    return CInfoPageUrls::QueryValue(value);
}

// "&VERSION=..&KID=.." of both pages.
CString VersionAndKid(const SHotelPageSession& session)
{
    // The version is free text and gets encoded; the KID is a number and needs no encoding. The
    // cast makes the DWORD match "%u".
    CString text = L"&VERSION=" + Encoded(session.version);
    text.AppendFormat(L"&KID=%u", static_cast<unsigned>(session.kid));
    return text;
}

}  // namespace

// With suggestions 10, 20, 30 the list 30, 20 gives 1, because the second replaces a third found
// earlier, and 30, 20, 10 gives 0. The loop can stop only at the first suggestion, as nothing
// outranks it.
int ShownSuggestion(const SHotelSuggestions& suggestions, const std::vector<int>& listedIffs)
{
    int found = -1;
    for (const int iff : listedIffs) {
        if (iff == suggestions.iff[0]) {
            found = 0;
            break;
        }
        if (suggestions.iff[1] != 0 && iff == suggestions.iff[1])
            found = 1;
        else if (suggestions.iff[2] != 0 && iff == suggestions.iff[2] && found == -1)
            found = 2;
    }
    // Turns "not found" (-1) into 0, so the result is a valid index even for an empty list.
    return std::max(found, 0);
}

CString HotelSuggestionsUrl(const SHotelPageSession& session, const SHotelSuggestions& suggestions, int found)
{
    CString url = session.infoPagesUrl + L"?view=news" + VersionAndKid(session) + session.agencyIdParams;
    url.AppendFormat(L"&nFound=%d&hvIFF=%d|%d|%d", found, suggestions.iff[0], suggestions.iff[1], suggestions.iff[2]);
    // Each value encoded on its own: a '|' inside a name cannot pass for the separator.
    const auto joined = [](const CString(&values)[3]) {
        // Empty values keep their separators, as in "A||C", so position n in each list belongs to
        // the same hotel as position n in hvIFF.
        CString text;
        for (int i = 0; i < 3; ++i)
            text += (i > 0 ? L"|" : L"") + Encoded(values[i]);
        return text;
    };
    url += L"&hvVA=" + joined(suggestions.tourOperator);
    url += L"&hvLeistungsCode=" + joined(suggestions.serviceCode);
    url += L"&hvHotelName=" + joined(suggestions.name);
    if (session.debug)
        url += L"&VRModus=DEBUG";
    return url;
}

CString HotelRatingUrl(const SHotelPageSession& session, const CString& ratingDetails, int giataClipId,
    const CString& pageParams, const CString& giataParams)
{
    if (ratingDetails.IsEmpty())
        return {};
    CString url = session.infoPagesUrl + L"?view=hotel_rating" + VersionAndKid(session);
    url += L"&HBewertung=" + Encoded(ratingDetails);
    AppendSessionId(url, session.sessionId);
    url += session.agentParam;
    if (giataClipId > 0)
        url.AppendFormat(L"&GID=%d", giataClipId);
    if (!pageParams.IsEmpty())
        url += L"&ParamsVEQ=" + Encoded(pageParams);
    if (!giataParams.IsEmpty())
        url += L"&ParamsGIC=" + Encoded(giataParams);
    return url;
}
