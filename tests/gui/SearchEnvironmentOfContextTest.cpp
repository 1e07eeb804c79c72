// The search builders' environment as the search bars fill it from their context: each value
// comes from its own record (switches, session, agent, reference data) and the time is the
// caller's, so a value read from the wrong record or left at its default shows.
#include "search/ui/SearchEnvironmentOfContext.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>

#include "support/FakeAppContext.h"

namespace {

TEST(SearchEnvironmentOfContext, CarriesTheValueOfEachRecord)
{
    vel::test::FakeAppContext<> context;
    context.switches.m_dwSwitches = 0x00010203;
    context.switches.m_dwSwitches2 = 0x00040506;
    context.switches.m_dPriceFactor = 1.25;
    // The features of the session differ from those of the switches record, which the
    // environment does not take.
    context.switches.m_dwFeatures = 0xFFFFFFFF;
    Json::Value login;
    std::ifstream(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json") >> login;
    login["features"][0] = Json::UInt(0x11223344);
    login["features"][1] = Json::UInt(0x55667788);
    login["agency"]["name"] = "Sonne";
    login["sub_agency"]["name"] = "Nord";
    login["country"] = "fr";
    context.agent.m_session.ParseLoginJson(login);
    context.agent.m_strCountry = L"AT";
    const std::time_t now = 1'780'000'000;

    const SSearchEnvironment environment = SearchEnvironmentOf(context, now);

    EXPECT_EQ(environment.dwSwitches, 0x00010203u);
    EXPECT_EQ(environment.dwSwitches2, 0x00040506u);
    EXPECT_EQ(environment.dPriceFactor, 1.25);
    EXPECT_EQ(environment.dwFeatures, 0x11223344u);
    EXPECT_EQ(environment.dwFeatures2, 0x55667788u);
    EXPECT_EQ(environment.strAgentParam.Std(), L"&agent=Sonne|Nord");
    // The agent's market, not the session's own country.
    EXPECT_EQ(environment.strCountry.Std(), L"AT");
    EXPECT_EQ(environment.vaModel, &context.referenceData.m_vaModel);
    EXPECT_EQ(environment.now, now);
}

}  // namespace
