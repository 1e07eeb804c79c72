// The README's demo login (SONNE / mia.demo) as the program reads it: the session the test server
// answers switches on every road an offer can take, each gate asked the way the program asks it.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include "common/SwitchBits.h"
#include "export/ExportTargetTable.h"
#include "net/SessionContext.h"
#include "platform/CodePage.h"
#include "server/LoginEndpoints.h"
#include "server/TestServer.h"
#include "support/gui/VelmainProgram.h"

namespace {

using namespace std::chrono_literals;

// Bits the program reads under these names where they have no shared constant: the offers
// grid's booking request and mask rights, the hotels grid's comments and agency tags.
constexpr DWORD kBookingRequestRight = 0x1;
constexpr DWORD kOwnMaskRight = 0x40;
constexpr DWORD kHotelComments = 0x20000;
constexpr DWORD kAgencyTags = 0x800000;

CSessionContext DemoSession()
{
    CTestServer server(CTestServer::SOptions{});
    RegisterLoginEndpoints(server);
    server.Start();
    httplib::Client client(server.BaseUrl());
    client.set_read_timeout(10s);
    client.set_basic_auth(vel::test::kDemoUser, vel::test::kDemoPassword);
    const auto answer =
        client.Get(std::string("/vr-scripts/api/login.php?version=5.5.9.1937&agent=") + vel::test::kDemoAgency);
    CSessionContext session;
    EXPECT_TRUE(answer && answer->status == 200);
    Json::Value login;
    if (!answer || !Json::Reader().parse(answer->body, login)) {
        ADD_FAILURE() << "no login answer";
        return session;
    }
    session.ParseLoginJson(login);
    return session;
}

TEST(DemoLogin, SwitchesOnEveryRoadOfAnOffer)
{
    const CSessionContext session = DemoSession();
    ASSERT_NE(session.GetKid(), 0u) << "the demo login is refused";
    const struct
    {
        const char* road;
        bool on;
    } gates[] = {
        {"price comparison", (session.GetFeatures() & Feature0::PriceComparison) != 0},
        {"product comparison", (session.GetFeatures2() & Feature1::ProductComparison) != 0},
        {"ServiceCenter", (session.GetFeatures() & Feature0::ServiceCenter) != 0},
        {"booking request and multi-vacancy check", (session.GetReservationSystems() & kBookingRequestRight) != 0},
        {"booking mask in the offer menu", (session.GetReservationSystems() & kOwnMaskRight) != 0},
        {"hotel tags", (session.GetFeatures2() & Feature1::HotelTags) != 0},
        {"hotel comments", (session.GetFeatures2() & kHotelComments) != 0},
        {"agency tags", (session.GetFeatures2() & kAgencyTags) != 0 && session.IsAgvHandling2()},
    };
    for (const auto& gate : gates)
        EXPECT_TRUE(gate.on) << gate.road;

    // The export targets a plain operator's offer may go to: the local clients' and the mask.
    SExportRightsContext context;
    context.rights = session.GetReservationSystems();
    context.serverRights = session.GetBookingSystems();
    context.features = session.GetFeatures();
    context.country = CString(session.GetCountry().c_str()).MakeUpper();
    context.caption = [](UINT id) {
        CString text;
        text.Format(L"%u", id);
        return text;
    };
    std::vector<int> types;
    for (const SExportTargetEntry& entry : CExportTargetTable::MenuEntries(context, L"FTI"))
        types.push_back(entry.exportType);
    for (const int wanted : {1, 23, 20, 15, 100})
        EXPECT_NE(std::find(types.begin(), types.end(), wanted), types.end()) << "export type " << wanted;
    EXPECT_EQ(CExportTargetTable::DefaultExportType(context.rights, context.serverRights), 1)
        << "MySabre Merlin is the default target";
}

}  // namespace
