#include "server/InventoryEndpoints.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "server/TestServer.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class InventoryEndpointsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_data = RegisterInventoryEndpoints(m_server);
        m_server.Start();
        m_client.emplace(m_server.BaseUrl());
        m_client->set_read_timeout(10s);
    }

    std::string Get(const std::string& path)
    {
        const httplib::Result result = m_client->Get(path);
        EXPECT_TRUE(result);
        if (!result)
            return {};
        EXPECT_EQ(result->status, 200);
        EXPECT_NE(result->get_header_value("Content-Type").find("charset=utf-8"), std::string::npos);
        return result->body;
    }

    CTestServer m_server;
    std::shared_ptr<CInventoryData> m_data;
    std::optional<httplib::Client> m_client;
};

TEST_F(InventoryEndpointsTest, FirstLoginGetsEverySectionWithItsVersion)
{
    const std::vector<std::string> lines = Lines(Get("/vr-scripts/api/inventory.php?SID=s1"));
    ASSERT_GE(lines.size(), 30u);
    for (int kind = 0; kind < CInventoryData::kSectionCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(lines[2 * kind], m_data->Version(kind));
        EXPECT_EQ(lines[2 * kind + 1], m_data->Data(kind));
        EXPECT_FALSE(lines[2 * kind + 1].empty());
    }
    EXPECT_TRUE(lines[0 + 1].starts_with("<?xml "));
    EXPECT_NE(lines[3].find("LCJ;Łódź;pl"), std::string::npos) << "names travel as UTF-8";
    EXPECT_TRUE(lines[22].empty());
    EXPECT_FALSE(lines[23].empty());
    EXPECT_EQ(lines.back().rfind("tkt=", 0), 0u) << "the tooltips take the rest of the text";
}

TEST_F(InventoryEndpointsTest, CurrentVersionSendsNoDataAndMinusOneSendsNothing)
{
    const std::string airports = m_data->Version(1);
    std::string lowered = airports;
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<std::string> lines = Lines(Get(
        "/vr-scripts/api/inventory.php?SID=s1&strDLC_MD5U=" + lowered + "&strGIATAImageClip_MD5U=-1&strHV_MD5U=old"));
    EXPECT_EQ(lines[2], airports);
    EXPECT_TRUE(lines[3].empty());
    EXPECT_TRUE(lines[14].empty());
    EXPECT_TRUE(lines[15].empty());
    EXPECT_EQ(lines[7], m_data->Data(3)) << "an outdated version gets the data";
}

TEST_F(InventoryEndpointsTest, ChangedSectionGetsANewVersion)
{
    const std::string before = m_data->Version(6);
    m_data->SetSection(6, "ABC;FF8000");
    EXPECT_NE(m_data->Version(6), before);
    const std::vector<std::string> lines = Lines(Get("/vr-scripts/api/inventory.php?SID=s1&strVAColor_MD5U=" + before));
    EXPECT_EQ(lines[13], "ABC;FF8000");
}

TEST_F(InventoryEndpointsTest, RegionsComePerMarketAndInventoryNeedsASession)
{
    for (const char* market : {"DE", "pl", "FR", "GB", "NL"}) {
        SCOPED_TRACE(market);
        const std::vector<std::string> lines =
            Lines(Get(std::string("/vr-scripts/api/search.php?VERSION=5.5.9.1937&action=parameter_get_reg&country=") +
                market + "&SID=s1"));
        EXPECT_GE(lines.size(), 10u);
    }
    EXPECT_EQ(Get("/vr-scripts/api/search.php?action=parameter_get_reg&country=XX"), "ERROR:0002");
    EXPECT_EQ(Get("/vr-scripts/api/inventory.php"), "ERROR:0001");
}

}  // namespace
