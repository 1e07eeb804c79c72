/*
 * Checks how a region request becomes a path and how its answer reaches the process-wide region
 * table. The transport is a callback, so lambdas play the server and no network is needed. A
 * failed transport or a refused answer gives false and leaves the loaded names in place.
 */
#include "search/RegionRequest.h"

#include <gtest/gtest.h>

#include "search/RegionTable.h"
#include "support/TempHome.h"

namespace {

RegionRequest Sample()
{
    RegionRequest request;
    request.searchUrl = L"/search/vr.php?lang=pl";
    request.customerNumber = 4711;
    request.country = L"PL";
    request.agent = L"biuro łąka&co";
    request.sessionId = L"a b+c";
    return request;
}

TEST(RegionRequest, PathCarriesTheSessionValuesEncoded)
{
    RegionRequest request = Sample();
    // Text is percent-encoded from its UTF-8 bytes: "ł" becomes %C5%82, and "&" becomes %26 so
    // that it cannot start a new parameter.
    EXPECT_EQ(RegionRequestPath(request).Std(),
        L"/search/vr.php?lang=pl&action=parameter_get_reg&KID=4711&country=PL"
        L"&agent=biuro%20%C5%82%C4%85ka%26co&velmora=1&SID=a%20b%2Bc");
    request.debug = true;
    EXPECT_EQ(RegionRequestPath(request).Right(14).Std(), L"&VRModus=DEBUG");
}

TEST(RegionRequest, AnswerOfTheTransportFillsTheRegionTable)
{
    vel::test::TempHome home;
    CString sentPath;
    const bool loaded =
        RequestRegionsdaten(Sample(), L"https://127.0.0.1:8443", [&](const CString& path, CString& answer) {
            sentPath = path;
            answer = L"1|0\n1|Mazury\n0\n0\n0\n0\n0\n0\n0\n0";
            return true;
        });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(sentPath, RegionRequestPath(Sample()));
    EXPECT_EQ(GetRegionName(0, L"654").Std(), L"Mazury");

    const auto failing = [](const CString&, CString&) { return false; };
    EXPECT_FALSE(RequestRegionsdaten(Sample(), L"", failing));
    const auto shortAnswer = [](const CString&, CString& answer) {
        // Two lines instead of ten, so the table refuses them and Mazury stays.
        answer = L"1|0\n1|Tatry";
        return true;
    };
    EXPECT_FALSE(RequestRegionsdaten(Sample(), L"", shortAnswer));
    EXPECT_EQ(GetRegionName(0, L"654").Std(), L"Mazury");
    // The table outlives the test, so it is emptied for the next one.
    FreeRegionTable();
}

}  // namespace
