// What velmora-testserver offers a run by hand: stores kept in a state folder across restarts
// (--state), and the stand-ins of the local reservation clients with their logs (--stand-ins).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/TestServer.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kFormType = "application/x-www-form-urlencoded";
constexpr const char* kJsonType = "application/json";
// The fixtures' agent (server/data/login/README.md).
constexpr const char* kAgency = "SONNE";
constexpr const char* kUser = "jan.meier";
constexpr const char* kPassword = "Sommer-2024";
constexpr const char* kDeskPath = "/orvado/spectr/send_packages_spectrane.php";

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    return value;
}

// The program with its arguments, and the lines it printed on start.
class CServerProgram
{
public:
    explicit CServerProgram(std::vector<std::string> arguments, std::size_t bannerLines = 2)
        : m_program(vel::test::TestServerProcess::ProgramPath(),
              {.arguments = WithPort(std::move(arguments)), .captureStdout = true})
    {
        for (std::size_t i = 0; i < bannerLines; ++i)
            m_banner.push_back(m_program.ReadStdoutLine(20s).value_or("(nothing)"));
        std::smatch match;
        if (std::regex_match(m_banner[0], match, std::regex(R"(listening on 127\.0\.0\.1:(\d+) \(http\))")))
            m_port = std::stoi(match[1]);
    }

    ~CServerProgram() { m_program.Stop(); }

    int Stop() { return m_program.Stop(); }
    const std::vector<std::string>& Banner() const { return m_banner; }
    int Port() const { return m_port; }

    std::unique_ptr<httplib::Client> Client() const
    {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
        client->set_read_timeout(10s);
        return client;
    }

    std::string LogIn() const
    {
        auto client = Client();
        client->set_basic_auth(kUser, kPassword);
        const auto result = client->Get(std::string("/vr-scripts/api/login.php?version=5.5.9.1937&agent=") + kAgency);
        return result ? ParseJson(result->body)["session"]["id"].asString() : std::string();
    }

    Json::Value PostJson(const std::string& target, const std::string& body) const
    {
        const auto result = Client()->Post(target, body, kJsonType);
        return result ? ParseJson(result->body) : Json::Value("(no answer)");
    }

    std::string Get(const std::string& target, const httplib::Headers& headers = {}) const
    {
        const auto result = Client()->Get(target, headers);
        return result ? result->body : "(no answer)";
    }

private:
    static std::vector<std::string> WithPort(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"--port", "0"});
        return arguments;
    }

    vel::test::ChildProcess m_program;
    std::vector<std::string> m_banner;
    int m_port = 0;
};

// Sends `bytes` to the loopback `port`, ends its side and returns the answer.
std::string SendOverTcp(int port, const std::string& bytes)
{
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(connection, SHUT_WR);
        char buffer[64];
        for (ssize_t got; (got = ::recv(connection, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(connection);
    return answer;
}

// What the four stores hold of the changes KeptStores makes.
struct SStoresSeen
{
    bool tagDefined = false;
    bool hotelTagged = false;
    bool commentThere = false;
    bool serviceCenterJobThere = false;
    bool deskPackagesRemoved = false;
};

constexpr unsigned kHotel = 424242;
constexpr const char* kTagText = "Kept across restarts";
constexpr const char* kComment = "Quiet rooms facing the bay";
constexpr const char* kOffer = "OFFER-KEPT-1";

void ChangeEveryStore(const CServerProgram& server)
{
    const std::string sid = server.LogIn();
    ASSERT_FALSE(sid.empty());
    const std::string tags = "/vr-scripts/api/hoteltags.php?SID=" + sid;
    const Json::Value defined = server.PostJson(tags + "&ressource=update_defined_tags",
        std::string(R"({"tags":[{"id":1,"t":")") + kTagText + R"("}],"icons":[],"defined":[],"order":[]})");
    ASSERT_EQ(defined["tags"].size(), 1u) << defined;
    const std::string tag = std::to_string(defined["tags"][0]["new"].asUInt());
    server.PostJson(tags + "&ressource=update_taggings",
        R"({"add":[{"iff":)" + std::to_string(kHotel) + R"(,"tag":)" + tag + R"(}],"del":[],"region":9})");
    const Json::Value added = server.PostJson("/vr-scripts/api/hotelcomments.php?SID=" + sid + "&ressource=add",
        std::string(R"({"author":"Mia","category":"info_travel","iff":)") + std::to_string(kHotel) + R"(,"message":")" +
            kComment + "\"}");
    ASSERT_TRUE(added.isMember("comment_id")) << added;
    const auto job = server.Client()->Post("/vr-scripts/api/littlejobs.php",
        "job=addSCOFFER&KID=556677&angebote=" + std::string(kOffer) + "&SID=" + sid, kFormType);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->body, "SC-COUNT:1");
    const httplib::Headers credential{{"Authorization", std::string("Basic ") + CTestServer::kDefaultBasicCredential}};
    ASSERT_EQ(server.Get(std::string(kDeskPath) + "?action=removeoffers&GetUserID=4711", credential), "OK");
}

SStoresSeen WhatTheStoresHold(const CServerProgram& server)
{
    SStoresSeen seen;
    const std::string sid = server.LogIn();
    const Json::Value update = server.PostJson("/vr-scripts/api/hoteltags.php?SID=" + sid + "&ressource=load",
        R"({"hoteltags":{"defined_tags":0,"icons":0,"taggings":0,"tags":0}})")["hoteltags"];
    for (const Json::Value& tag : update["tags"]["data"])
        seen.tagDefined = seen.tagDefined || tag["text"].asString() == kTagText;
    seen.hotelTagged = update["taggings"]["add"]["9"].isMember(std::to_string(kHotel));
    const Json::Value comments = server.PostJson("/vr-scripts/api/hotelcomments.php?SID=" + sid + "&ressource=load",
        R"({"iff":)" + std::to_string(kHotel) + "}");
    seen.commentThere = comments.size() == 1 && comments[0]["message"].asString() == kComment;
    for (const Json::Value& job : ParseJson(server.Get("/test/sc-store")))
        seen.serviceCenterJobThere =
            seen.serviceCenterJobThere || (job["offers"].size() == 1 && job["offers"][0] == kOffer);
    const httplib::Headers credential{{"Authorization", std::string("Basic ") + CTestServer::kDefaultBasicCredential}};
    seen.deskPackagesRemoved =
        ParseJson(server.Get(std::string(kDeskPath) + "?action=offerlist&GetUserID=4711", credential)).size() == 0;
    return seen;
}

}  // namespace

TEST(KeptStores, TagsCommentsServiceCenterJobsAndDeskPackagesOutliveARestartWithTheStateFolder)
{
    vel::test::TempHome home;
    const fs::path state = home.Root() / "state";
    {
        CServerProgram server({"--state", state.string()});
        ASSERT_GT(server.Port(), 0) << server.Banner()[0];
        ChangeEveryStore(server);
        EXPECT_EQ(server.Stop(), 0);
    }
    for (const char* document : {"tags.json", "comments.json", "servicecenter.json", "desk.json"}) {
        EXPECT_TRUE(fs::is_regular_file(state / document)) << document;
        EXPECT_FALSE(fs::exists(state / (std::string(document) + ".part"))) << document;
    }

    CServerProgram restarted({"--state", state.string()});
    const SStoresSeen kept = WhatTheStoresHold(restarted);
    EXPECT_TRUE(kept.tagDefined);
    EXPECT_TRUE(kept.hotelTagged);
    EXPECT_TRUE(kept.commentThere);
    EXPECT_TRUE(kept.serviceCenterJobThere);
    EXPECT_TRUE(kept.deskPackagesRemoved);

    // Without the folder the stores start from the fixtures, as every test expects.
    CServerProgram fresh({});
    const SStoresSeen none = WhatTheStoresHold(fresh);
    EXPECT_FALSE(none.tagDefined || none.hotelTagged || none.commentThere || none.serviceCenterJobThere ||
        none.deskPackagesRemoved);
}

TEST(KeptStores, ADocumentThatCannotBeUsedIsLoggedAndTheFixturesServe)
{
    struct SCase
    {
        const char* name;
        const char* document;
        const char* logged;
    };
    const SCase cases[] = {
        {"no JSON", "{\"hoteltags\": [", "is no JSON object"},
        {"wrong form", R"({"hoteltags": {"defined": [7]}})", "does not fit its store"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        vel::test::TempHome home;
        const fs::path state = home.Root() / "state";
        vel::test::WriteFileBytes(state / "tags.json", test.document);
        const fs::path log = home.Root() / "server.log";
        {
            CServerProgram server({"--state", state.string(), "--log", log.string()});
            const std::string sid = server.LogIn();
            const Json::Value update = server.PostJson("/vr-scripts/api/hoteltags.php?SID=" + sid + "&ressource=load",
                R"({"hoteltags":{"defined_tags":0,"icons":0,"taggings":0,"tags":0}})")["hoteltags"];
            EXPECT_GT(update["tags"]["data"].size(), 0u) << "the fixture's tags";
        }
        EXPECT_NE(vel::test::ReadFileBytes(log).find(test.logged), std::string::npos) << vel::test::ReadFileBytes(log);
    }
}

TEST(LocalClientStandIns, EachStandInAnswersAndLogsTheBytesAsReceived)
{
    vel::test::TempHome home;
    const fs::path folder = home.Root() / "stand-ins";
    CServerProgram server({"--stand-ins", folder.string()}, 6);
    const auto& banner = server.Banner();
    std::smatch sabre;
    std::smatch holidays;
    std::smatch jackPlus;
    std::smatch bosys;
    ASSERT_TRUE(std::regex_match(
        banner[2], sabre, std::regex(R"(stand-in sabre on 127\.0\.0\.1:(\d+) \(tcp, log (.+/standin-sabre\.log)\))")))
        << banner[2];
    ASSERT_TRUE(std::regex_match(banner[3], holidays,
        std::regex(R"(stand-in sabreholidays on 127\.0\.0\.1:(\d+) \(tcp, log (.+/standin-sabreholidays\.log)\))")))
        << banner[3];
    ASSERT_TRUE(std::regex_match(banner[4], jackPlus,
        std::regex(
            R"(stand-in jackplus at (http://127\.0\.0\.1:(\d+)/airob/) \(http, log (.+/standin-jackplus\.log)\))")))
        << banner[4];
    ASSERT_TRUE(std::regex_match(
        banner[5], bosys, std::regex(R"(stand-in bosys on 127\.0\.0\.1:(\d+) \(tcp, log (.+/standin-bosys\.log)\))")))
        << banner[5];
    const int sabrePort = std::stoi(sabre[1]);
    const int holidaysPort = std::stoi(holidays[1]);
    // In the clients' ranges, but never on their default ports, which tests beside the run reach.
    EXPECT_TRUE(sabrePort > 12000 && sabrePort <= 12250) << sabrePort;
    EXPECT_TRUE(holidaysPort > 12251 && holidaysPort <= 12300) << holidaysPort;
    EXPECT_NE(std::stoi(bosys[1]), 13999);

    // Windows-1252 bytes, a line feed inside: the log keeps them as they came.
    const std::string record = "VA=FRA;ORT=Palma;PREIS=660 \x80\nPERS=2";
    EXPECT_EQ(SendOverTcp(sabrePort, record), "OK");
    EXPECT_EQ(SendOverTcp(holidaysPort, "second"), "OK");
    EXPECT_EQ(SendOverTcp(std::stoi(bosys[1]), "third"), "OK");
    httplib::Client jackPlusClient("127.0.0.1", std::stoi(jackPlus[2]));
    const auto fill = jackPlusClient.Get("/airob/fill?ZIEL=PMI&PREIS=660");
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->status, 200);
    const auto iris = jackPlusClient.Post("/airob/filliris", "xml=%3CA%2F%3E", kFormType);
    ASSERT_TRUE(iris);

    const std::string sabreLog = vel::test::ReadFileBytes(sabre[2].str());
    EXPECT_TRUE(std::regex_search(sabreLog,
        std::regex("^=== [0-9-]+ [0-9:]+ record on port " + sabre[1].str() + " \\(" + std::to_string(record.size()) +
            " bytes\\)\n")))
        << sabreLog;
    EXPECT_NE(sabreLog.find("\n" + record + "\n"), std::string::npos) << sabreLog;
    EXPECT_NE(vel::test::ReadFileBytes(holidays[2].str()).find("\nsecond\n"), std::string::npos);
    EXPECT_NE(vel::test::ReadFileBytes(bosys[2].str()).find("\nthird\n"), std::string::npos);
    const std::string jackPlusLog = vel::test::ReadFileBytes(jackPlus[3].str());
    EXPECT_NE(jackPlusLog.find("GET /airob/fill?ZIEL=PMI&PREIS=660 (0 bytes)\n"), std::string::npos) << jackPlusLog;
    EXPECT_NE(jackPlusLog.find("POST /airob/filliris (14 bytes)\nxml=%3CA%2F%3E\n"), std::string::npos) << jackPlusLog;
}
