// The ServiceCenter jobs of the test server: the offer list of each session, its limit, the
// remove-all and the list the backup reads, on both scripts, and the journal a test reads.
#include <json/json.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/Endpoints.h"
#include "server/TestServer.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kFormType = "application/x-www-form-urlencoded";
// The jobs answer under a second script as well; requests to that one spell out
// /orvado/littlejobs.php and carry art=VL.
constexpr const char* kJobs = "/vr-scripts/api/littlejobs.php";

class ServiceCenterEndpoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Endpoints are registered before Start(), and the login below needs the running server.
        m_server = std::make_unique<CTestServer>();
        RegisterAllEndpoints(*m_server);
        m_server->Start();
        m_sid = LogIn();
        // A failed login yields an empty id, so this check ends the test before its body can run
        // with no session.
        ASSERT_EQ(m_sid.size(), 32u);
    }

    std::unique_ptr<httplib::Client> Client() const
    {
        auto client = std::make_unique<httplib::Client>(m_server->BaseUrl());
        client->set_read_timeout(10s);
        return client;
    }

    std::string LogIn() const
    {
        auto client = Client();
        client->set_basic_auth("nora.web", "Seiten-2024");
        const auto result = client->Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=BRISE");
        Json::Value answer;
        std::string errors;
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        // The result is checked first because the parser reads its body. No answer and unreadable
        // JSON both end in an empty id.
        if (!result || !reader->parse(result->body.data(), result->body.data() + result->body.size(), &answer, &errors))
            return {};
        return answer["session"]["id"].asString();
    }

    std::string Post(const std::string& form) const
    {
        // Each call builds a new client, so nothing but the SID in the form ties one request to
        // the next. A missing answer becomes a text that shows up in the failed comparison.
        const auto result = Client()->Post(kJobs, form, kFormType);
        return result ? result->body : "(no answer)";
    }

    std::string Get(const std::string& target, bool withCredential = false) const
    {
        httplib::Headers headers;
        if (withCredential)
            headers.emplace("Authorization", std::string("Basic ") + m_server->BasicCredential());
        const auto result = Client()->Get(target, headers);
        return result ? result->body : "(no answer)";
    }

    Json::Value Offers() const
    {
        Json::Value list;
        std::string errors;
        const std::string text = Get(std::string(kJobs) + "?job=getSCOffers&SID=" + m_sid);
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        // EXPECT, not ASSERT: a fatal assertion can only be used in a function that returns void.
        // The raw text is printed when it does not parse.
        EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &list, &errors)) << text;
        return list;
    }

    Json::Value Journal() const
    {
        Json::Value list;
        std::string errors;
        const std::string text = Get("/test/sc-store");
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &list, &errors)) << text;
        return list;
    }

    std::unique_ptr<CTestServer> m_server;
    std::string m_sid;
};

// In a form post the offers are split at the raw "#" before decoding. The GET value is coded once
// more: x%2523y%23z%2Bw becomes x%23y#z+w as a query value, is split into two offers, and each is
// decoded again to "x#y" and "z w".
TEST_F(ServiceCenterEndpoints, OffersAreStoredDecodedAndListedBack)
{
    // Each offer is decoded on its own: a coded "#" stays inside its offer, UTF-8 and
    // Windows-1252 bytes both arrive as UTF-8.
    EXPECT_EQ(Post("job=addSCOFFER&KID=4711&angebote=A+%22B%22%7C1%231#Caf%C3%A9+%E2%82%AC&SID=" + m_sid +
                  "&VERSION=5.5&IFFSet=1#2&art=DLG"),
        "SC-COUNT:2");
    // Offers add up over the requests of a session, whichever field name or script brings them: 2,
    // then 3, then 5.
    EXPECT_EQ(Post("job=addSCOFFER&KID=4711&offers=K%F6ln&SID=" + m_sid), "SC-COUNT:3");
    EXPECT_EQ(
        Get("/orvado/littlejobs.php?job=addSCOFFER&angebote=x%2523y%23z%2Bw&SID=" + m_sid + "&art=VL"), "SC-COUNT:5");
    const Json::Value offers = Offers();
    ASSERT_EQ(offers.size(), 5u);
    EXPECT_EQ(offers[3].asString(), "x#y");
    EXPECT_EQ(offers[4].asString(), "z w");
    EXPECT_EQ(offers[0].asString(), "A \"B\"|1#1");
    EXPECT_EQ(offers[1].asString(), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(offers[2].asString(), "K\xC3\xB6ln");
}

TEST_F(ServiceCenterEndpoints, AnswersOfTheJobs)
{
    const std::string sid = "&SID=" + m_sid;
    // The requests run while this array is filled, from top to bottom, and build on each other, so
    // the order of the rows matters. With 2 offers stored, 4 more would make 6 and are refused as
    // a whole; 3 more then reach exactly 5.
    const struct
    {
        const char* name;
        std::string answer;
        std::string expected;
    } cases[] = {
        {"unknown session", Post("job=addSCOFFER&angebote=a&SID=0123"), "ERROR:0001"},
        {"vacancy list", Get("/orvado/littlejobs.php?job=addSCOFFER&KID=1&angebote=a%2523b%23c" + sid + "&art=VL"),
            "SC-COUNT:2"},
        {"past the limit", Post("job=addSCOFFER&angebote=d#e#f#g" + sid), "ERROR:0002#5"},
        {"up to the limit", Post("job=addSCOFFER&angebote=d#e#f" + sid), "SC-COUNT:5"},
        {"remove all without credential", Get(std::string(kJobs) + "?job=removeALLSCOFFERS&KID=1" + sid), "ERROR:0403"},
        {"remove all", Get(std::string(kJobs) + "?job=removeALLSCOFFERS&KID=1" + sid, true), "SC-Count:0"},
        {"list of an unknown session", Get(std::string(kJobs) + "?job=getSCOffers&SID=0123"), "ERROR:0001"},
        {"list after remove all", Get(std::string(kJobs) + "?job=getSCOffers" + sid), "[]"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.answer, entry.expected) << entry.name;
}

TEST_F(ServiceCenterEndpoints, TestsSetTheLimitAndReadTheJournalWithoutSessionIds)
{
    EXPECT_EQ(Client()->Post("/test/sc-store", "limit=1", kFormType)->status, 200);
    // The refused value leaves the limit at 1, as the "#1" in the next answer shows.
    EXPECT_EQ(Client()->Post("/test/sc-store", "limit=x", kFormType)->status, 400);
    EXPECT_EQ(Post("job=addSCOFFER&angebote=a#b&SID=" + m_sid), "ERROR:0002#1");
    // A count of 1 proves that nothing of the refused pair was stored.
    EXPECT_EQ(Post("job=addSCOFFER&angebote=a&SID=" + m_sid), "SC-COUNT:1");
    const Json::Value journal = Journal();
    // Refused posts are in the journal too, oldest first: entry 0 holds the two offers that went
    // past the limit. The login and the limit changes are not in it.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1]["job"].asString(), "addSCOFFER");
    EXPECT_EQ(journal[1]["method"].asString(), "POST");
    EXPECT_EQ(journal[1]["answer"].asString(), "SC-COUNT:1");
    EXPECT_EQ(journal[0]["offers"].size(), 2u);
    // The whole journal is searched as text, so the id may not turn up under any field.
    EXPECT_EQ(Json::writeString(Json::StreamWriterBuilder(), journal).find(m_sid), std::string::npos);
    EXPECT_EQ(Client()->Delete("/test/sc-store")->status, 200);
    EXPECT_EQ(Journal().size(), 0u);
}

}  // namespace
