/*
 * Builds request paths from one sample session and compares their text. One test pins the whole
 * path and so the order of its parameters; the other varies the mode, row duration, caller's
 * parameters and debug switch, and looks for pieces that must or must not occur.
 */
#include "grids/OffersRequest.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

SResultPageSession Session()
{
    SResultPageSession session;
    session.searchUrl = L"/search.php?VERSION=5";
    session.travelTypeCode = L"654";
    session.kid = 4711;
    session.country = L"de";
    session.agencyIdParams = L"&unteragentur_id=7&agentur_id=3";
    session.subAgent = 7;
    session.sessionId = L"S1";
    return session;
}

TEST(OffersRequest, PartsInTheirOrder)
{
    SOffersRequestOptions options;
    options.hotelKey = L"1001002";
    options.headerBlock = true;
    // The caller's parameters go in after formatierung and before country, and the session id
    // closes the path.
    EXPECT_EQ(L"/search.php?VERSION=5&port=654&KID=4711&IFF=1001002&anzahl_treffer_seite=200&formatierung=11776"
              L"&personen=25;&country=de&uc=of&unteragentur_id=7&agentur_id=3&header=3&subagent=7&SID=S1",
        BuildOffersRequestPath(Session(), options, L"&personen=25;"));
}

TEST(OffersRequest, RefreshAlternativesAndDebug)
{
    struct Case
    {
        bool headerInfoMode;
        int vacancyRowDuration;
        const wchar_t* params;
        bool alternatives;
        bool debug;
        std::vector<std::wstring> present;
        std::vector<std::wstring> absent;
    };
    // The dauer piece appears with header-info mode, row duration 3 and no dauer among the
    // caller's parameters; durations 7 and -1 give none. Header-info mode also drops header=3,
    // although headerBlock is set in every case. A KID from the caller takes the place of the
    // session's 4711.
    for (const Case& c : {
             Case{true, 3, L"", false, false, {L"&subagent=7&dauer=6;100;3&SID=S1"}, {L"header=3"}},
             Case{true, 7, L"", false, false, {}, {L"dauer", L"header=3"}},
             Case{true, 3, L"&dauer=7;7", false, false, {}, {L"dauer=6;100"}},
             Case{false, 3, L"", false, false, {L"&header=3"}, {L"dauer"}},
             Case{true, -1, L"", false, false, {}, {L"dauer"}},
             Case{false, -1, L"&KID=5", true, true, {L"&SID=S1&action=Alternatives&BPModus=DEBUG", L"&KID=5"},
                 {L"KID=4711"}},
         }) {
        SResultPageSession session = Session();
        session.debug = c.debug;
        SOffersRequestOptions options;
        options.hotelKey = L"1";
        options.headerBlock = true;
        options.headerInfoMode = c.headerInfoMode;
        options.vacancyRowDuration = c.vacancyRowDuration;
        options.alternatives = c.alternatives;
        const std::wstring path = BuildOffersRequestPath(session, options, c.params).Std();
        for (const std::wstring& piece : c.present)
            EXPECT_NE(std::wstring::npos, path.find(piece)) << path;
        for (const std::wstring& piece : c.absent)
            EXPECT_EQ(std::wstring::npos, path.find(piece)) << path;
    }
}

}  // namespace
