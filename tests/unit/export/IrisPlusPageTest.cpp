// The IRIS.plus page's address: the session's and the bar's values in the server's order, the key
// of a flight search, the debug mark, and values from outside percent-encoded.
#include <gtest/gtest.h>

#include "export/IrisPlusPage.h"

namespace {

SIrisPlusPageInput Input()
{
    SIrisPlusPageInput input;
    input.serverBase = L"https://vr.example/";
    input.version = L"5.5.9.1937";
    input.kid = 4711;
    input.travelTypeCode = L"654";
    input.country = L"DE";
    input.sessionId = L"S1";
    input.regionKey = L"R9";
    input.hotelKey = L"H&1";
    input.offerParams = L"&Buchungs_ID=77&veranstalter=TUI";
    input.barParams = L"&personen=25;25";
    input.subAgencyId = 3;
    return input;
}

TEST(IrisPlusPage, AddressInTheServersOrder)
{
    EXPECT_EQ(CIrisPlusPage::Url(Input()),
        CString(L"https://vr.example/vr_export/vr2_irisplus.php?VERSION=5.5.9.1937&KID=4711&port=654&country=DE"
                L"&SID=S1&IFF=H%261&Buchungs_ID=77&veranstalter=TUI&personen=25;25&velmora=1&subagent=3"));
}

TEST(IrisPlusPage, FlightSearchSendsTheRegionAndDebugIsMarked)
{
    SIrisPlusPageInput input = Input();
    input.travelTypeCode = L"652";
    input.debug = true;
    const CString url = CIrisPlusPage::Url(input);
    EXPECT_GE(url.Find(L"&IFF=R9&"), 0) << url.GetString();
    EXPECT_EQ(url.Right(14), CString(L"&VRModus=DEBUG"));
}

}  // namespace
