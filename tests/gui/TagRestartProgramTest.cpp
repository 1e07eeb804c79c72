// A hotel tag set while the program runs survives its restart: the real velmain against
// velmora-testserver, started twice under one home. While the first run is logged in, the hotel
// gets a tag at the tag service with the request the hotels grid's menu sends; the second run
// asks at its login only for the changes after the ages of the first run's caches, merges the
// new tag into them and keeps it in its cache.
//
// VEL_SCREENSHOT_DIR, when set, receives a picture of each logged-in run.
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "net/JsonText.h"
#include "net/SessionContext.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/VelmainRun.h"
#include "support/gui/XTools.h"
#include "tags/TagStores.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;

namespace {

// A hotel of region 100 that the fixture gives hotel tags 3 and 4; tag 5 is defined.
constexpr unsigned kHotel = 1100001;

class TagRestartProgram : public ::testing::Test, protected vel::test::VelmainRun
{
protected:
    void SetUp() override { StartServer(); }

    // Starts velmain and logs the fixture agent in; returns once the login is done.
    void StartAndLogIn(const std::string& screenshot)
    {
        ASSERT_NO_FATAL_FAILURE(VelmainRun::StartAndLogIn(vel::test::kFixtureAgent, screenshot + "-login"));
        vel::test::PauseForPicture(500ms);
        vel::test::Screenshot(screenshot);
    }

    // The hotel-tag cache of the agent's sub-agency under the home, as the program left it.
    std::set<korvell::basetags::ITags::Id> CachedHotelTags(unsigned hotel)
    {
        auto client = m_server->NewClient();
        client->set_basic_auth(vel::test::kFixtureUser, vel::test::kFixturePassword);
        const auto answer =
            client->Get(std::string("/vr-scripts/api/login.php?version=5.5.9.1937&agent=") + vel::test::kFixtureAgency);
        Json::Value login;
        std::string errors;
        EXPECT_TRUE(answer && ParseJsonText(answer->body, login, errors));
        CSessionContext session;
        session.ParseLoginJson(login);
        CTagStores stores;
        stores.AttachSession(session);
        std::set<korvell::basetags::ITags::Id> tags;
        stores.HotelTags().GetObjectTags(tags, hotel);
        return tags;
    }

    // The query of the last inventory request in the server's log after `mark`.
    std::string InventoryQueryAfter(std::size_t mark) const
    {
        const std::string log = ServerLog();
        const std::size_t at = log.rfind("/vr-scripts/api/inventory.php");
        if (at == std::string::npos || at < mark)
            return {};
        return log.substr(at, log.find(' ', at) - at);
    }
};

}  // namespace

TEST_F(TagRestartProgram, ATagSetWhileTheProgramRunsIsInItsCacheAfterARestart)
{
    StartAndLogIn("tag-restart-first-run");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(CachedHotelTags(kHotel), (std::set<korvell::basetags::ITags::Id>{3, 4}))
        << "the first login filled the cache";

    // Tag 5 added to the hotel, as the hotel's menu sends it (the service takes any session).
    const auto added = m_server->NewClient()->Post("/vr-scripts/api/hoteltags.php?SID=RUN1&ressource=update_taggings",
        R"({"add":[{"iff":1100001,"tag":5}],"del":[],"iff":1100001,"region":100})", "application/json");
    ASSERT_TRUE(added && added->status == 200);
    m_velmain->Stop();
    m_velmain.reset();

    const std::size_t mark = ServerLog().size();
    StartAndLogIn("tag-restart-second-run");
    ASSERT_FALSE(HasFailure());
    // The second login asked for the hotel tags' changes after the first run's cache ages.
    const std::string query = InventoryQueryAfter(mark);
    ASSERT_NE(query.find("changed_after%5Bhoteltags%5D%5Btaggings%5D="), std::string::npos) << query;
    EXPECT_EQ(query.find("changed_after%5Bhoteltags%5D%5Btaggings%5D=0"), std::string::npos)
        << "the second run did not use the first run's cache: " << query;
    m_velmain->Stop();
    EXPECT_EQ(CachedHotelTags(kHotel), (std::set<korvell::basetags::ITags::Id>{3, 4, 5}));
}
