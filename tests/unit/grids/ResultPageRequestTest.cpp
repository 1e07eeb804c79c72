/*
 * Pins the query string that BuildRegionsRequestPath assembles from a session, the caller's
 * parameters and a region filter. Session() supplies the values the tests share, the constants
 * hold the stretches common to every expected path, and the table varies what lies between and
 * behind them. KidPiece, whose result is one of those pieces, is then tested alone.
 */
#include "grids/ResultPageRequest.h"

#include <gtest/gtest.h>

namespace {

SResultPageSession Session()
{
    SResultPageSession session;
    session.searchUrl = L"/api/search?x=1";
    session.travelTypeCode = L"654";
    session.kid = 4711;
    session.country = L"pl";
    session.agencyIdParams = L"&unteragentur_id=7&agentur_id=99";
    session.subAgent = 7;
    session.sessionId = L"abc123";
    return session;
}

// The session's travelTypeCode 654 comes out as the port value, directly behind searchUrl.
constexpr const wchar_t* kHead = L"/api/search?x=1&port=654";
constexpr const wchar_t* kPaging = L"&anzahl_treffer_seite=500&gebietsanzahl=0;500";
constexpr const wchar_t* kTail = L"&country=pl&uc=re&unteragentur_id=7&agentur_id=99&subagent=7";

TEST(RegionsRequestPath, PiecesFollowInTheirOrder)
{
    struct Case
    {
        const char* name;
        const wchar_t* params;
        const wchar_t* regionFilter;
        bool debug;
        std::wstring expected;
    };
    const std::wstring head = kHead;
    const Case cases[] = {
        {"plain", L"&a=1", L"", false, head + L"&KID=4711" + kPaging + L"&a=1" + kTail + L"&SID=abc123"},
        {"params carry KID", L"&a=1&KID=5", L"", false, head + kPaging + L"&a=1&KID=5" + kTail + L"&SID=abc123"},
        {"server filter and debug", L"&a=1", L"&reiseziel=20004;100", true,
            head + L"&KID=4711" + kPaging + L"&a=1" + kTail + L"&reiseziel=20004;100&VRModus=DEBUG&SID=abc123"},
        {"local filter stays out", L"", L"Mallorca", false, head + L"&KID=4711" + kPaging + kTail + L"&SID=abc123"},
    };
    for (const Case& c : cases) {
        SResultPageSession session = Session();
        session.debug = c.debug;
        // A filter that begins as a query piece goes between the tail and VRModus, while the plain
        // name Mallorca leaves no trace in the path.
        EXPECT_EQ(BuildRegionsRequestPath(session, c.params, c.regionFilter).Std(), c.expected) << c.name;
    }
}

TEST(RegionsRequestPath, KidPieceOnlyWithoutTheParametersOwn)
{
    EXPECT_EQ(KidPiece(Session(), L"&x=1").Std(), L"&KID=4711");
    EXPECT_EQ(KidPiece(Session(), L"&x=1&KID=1").Std(), L"");
    // "&kid=" is another parameter: the server's names are case sensitive.
    EXPECT_EQ(KidPiece(Session(), L"&kid=1").Std(), L"&KID=4711");
    SResultPageSession large = Session();
    // This is above 2147483647, so formatting it as a signed 32-bit number would print a negative
    // KID.
    large.kid = 4000000000u;
    EXPECT_EQ(KidPiece(large, L"").Std(), L"&KID=4000000000");
}

}  // namespace
