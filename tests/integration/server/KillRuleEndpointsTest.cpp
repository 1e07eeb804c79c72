// Kill rules on the search path: taken with the program's credential and well-formed kill data,
// refused otherwise, logged like every request; the path's searches still answer.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/Endpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "support/Patience.h"
#include "support/ServerWithLog.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kKillPath = "/vr-scripts/api/search.php?uc=of&action=40&port=1&KID=4711&AB=123"
                                  "&agent=SUN%20%26%20FUN&killdata=";

class KillRuleServer : public ::testing::Test, protected vel::test::ServerWithLog
{
protected:
    void SetUp() override { StartServer(); }

    httplib::Result Get(const std::string& path, bool withCredential = true) const
    {
        httplib::Headers headers;
        if (withCredential)
            headers.emplace("Authorization", std::string("Basic ") + m_server->BasicCredential());
        return Client()->Get(path.c_str(), headers);
    }
};

TEST_F(KillRuleServer, AnswersByCredentialAndKillData)
{
    struct Case
    {
        std::string killData;
        bool withCredential;
        std::string answer;
    };
    const Case cases[] = {
        {"0;100;250;1.500000;15", true, "KILL-OK"},
        {"2;1719828000;1721037600;0.000000;8", true, "KILL-OK"},
        {"0;100;250;1.500000;15", false, "ERROR:0403"},
        {"0;100;250;1,500000;15", true, "ERROR:0400"},  // a locale's decimal comma
        {"0;100;250;15", true, "ERROR:0400"},
        {"0;abc;250;0.0;15", true, "ERROR:0400"},
        {"", true, "ERROR:0400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killData);
        const auto result = Get(kKillPath + c.killData, c.withCredential);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body, c.answer);
    }
    // The server writes a request's line after its answer has gone out.
    const auto logged = [this] {
        int count = 0;
        for (const std::string& line : Log())
            count += line.find("action=40") != std::string::npos && line.find("killdata=") != std::string::npos;
        return count;
    };
    vel::test::PollUntil([&] { return logged() >= 7; }, 5s);
    EXPECT_EQ(logged(), 7);
}

TEST_F(KillRuleServer, OtherRequestsOnThePathStillSearch)
{
    const auto regions = Get(std::string(CSearchEndpoints::kPath) +
        "?uc=re&port=654&country=DE&anzahl_treffer_seite=500&gebietsanzahl=0;500");
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->status, 200);
    EXPECT_NE(regions->body.find('\n'), std::string::npos) << regions->body;
    // Action 40 without kill data is no kill rule: the search endpoints do not know it.
    const auto unknown = Get(std::string(CSearchEndpoints::kPath) + "?action=40&port=1");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

}  // namespace
