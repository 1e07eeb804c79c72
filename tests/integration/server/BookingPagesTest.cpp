// The booking pages of the test server: the status each offer id reports, the offer description
// a page hands back, the Basic credential, and a request log without the session id.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/Endpoints.h"
#include "server/TestServer.h"

namespace {

using namespace std::chrono_literals;

// Runs the server inside the test program, with all endpoints and a log kept in memory, so that a
// test can read both the page and what was logged about its request.
class BookingPagesServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CTestServer::SOptions options;
        // Called on the server's threads while the test runs on its own, hence the lock around
        // each line.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(m_logMutex);
            m_log.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        // The endpoints are registered before Start, so the first request already finds them.
        RegisterAllEndpoints(*m_server);
        m_server->Start();
    }

    // Uses a new client for each request. The path goes out as given, so callers escape their
    // query values themselves. The result is false when no answer came and has to be tested before
    // it is read.
    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) const
    {
        httplib::Client client(m_server->BaseUrl());
        client.set_read_timeout(10s);
        return client.Get(path.c_str(), headers);
    }

    // Guards m_log, which the server's threads write and the tests read.
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
    // Last, so that it goes first: its threads write into the log above until it stops.
    std::unique_ptr<CTestServer> m_server;
};

TEST_F(BookingPagesServer, StatusFollowsTheOfferIdOnEveryVacancyPage)
{
    // The ids 4713, 4714 and 4715 report 1, 2 and 9. Any other id listed here reports 0, among
    // them one that is no number and an empty one.
    const struct
    {
        const char* offerId;
        const char* status;
    } cases[] = {{"4712", "0"}, {"4713", "1"}, {"4714", "2"}, {"4715", "9"}, {"B1", "0"}, {"", "0"}};
    for (const char* path :
        {"/vr-scripts/vakanzweiche_5.2.0.php", "/orvado/vakanz3103.php", "/vr-scripts/MultiVakanz5073.php"}) {
        for (const auto& test : cases) {
            const auto result = Get(std::string(path) + "?Buchungs_ID=" + test.offerId);
            ASSERT_TRUE(result) << path;
            EXPECT_EQ(result->status, 200);
            // The offer description is JSON inside a script string, so its quotes appear in the
            // page with a backslash before them: \"status\":\"0\".
            const std::string expected = std::string("\\\"status\\\":\\\"") + test.status + "\\\"";
            EXPECT_NE(result->body.find(expected), std::string::npos) << path << " " << test.offerId;
            EXPECT_NE(result->body.find("PrayVacancyStatusChanged(0,"), std::string::npos);
            EXPECT_NE(result->body.find("PrayResize(0,"), std::string::npos);
        }
    }
    EXPECT_NE(Get("/vr-scripts/MultiVakanz5073.php?Buchungs_ID=1")->body.find("MultiVakanz"), std::string::npos);
}

// A scheduled flight goes to the flight booking form only: its page names the type before its
// status, so that the frame knows it when it weighs the status.
TEST_F(BookingPagesServer, AnOfferOfTheScheduledAirSourceReportsItselfAScheduledFlightBeforeItsStatus)
{
    // Mode SAIR together with port 652 gives type 27; the port alone or another mode gives none. A
    // type named in the request wins over that: SAIR with offertype=12 reports 12.
    const struct
    {
        const char* query;
        const char* type;  // nullptr: no type reported
    } cases[] = {
        {"XMLModus=SAIR&port=652", "27"},
        {"XMLModus=DEFAULT&port=652", nullptr},
        {"XMLModus=ALT_FLIGHT&port=654", nullptr},
        {"port=652", nullptr},
        {"XMLModus=SAIR&offertype=12", "12"},
        {"XMLModus=DEFAULT&offertype=27", "27"},
    };
    for (const auto& test : cases) {
        const auto result = Get(std::string("/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=4712&") + test.query);
        ASSERT_TRUE(result) << test.query;
        const std::string& body = result->body;
        // Looks for the call without its value, so that a page which should report no type fails
        // on any type.
        const std::size_t type = body.find("window.external.PrayOfferType(0, ");
        if (test.type == nullptr) {
            EXPECT_EQ(type, std::string::npos) << test.query;
            continue;
        }
        ASSERT_NE(type, std::string::npos) << test.query;
        // Finding the full call at the same position shows that the first type reported is the
        // expected one.
        EXPECT_EQ(body.find(std::string("window.external.PrayOfferType(0, \"") + test.type + "\");"), type)
            << test.query;
        // The smaller position in the page is the call that runs first.
        EXPECT_LT(type, body.find("window.external.PrayVacancyStatusChanged(0, ")) << test.query;
    }
}

TEST_F(BookingPagesServer, PageCarriesItsCommandsAndTheOfferDescription)
{
    // The values are chosen to break out of the script: the operator holds a quote, and the
    // destination is a closing script tag, which would end the script block early if it went out
    // unchanged.
    const auto result = Get("/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=4711&port=654&veranstalter=X%22Y"
                            "&OfferDestination=%3C%2Fscript%3E&personen=25%3B25%3B&termin=1780000000");
    ASSERT_TRUE(result);
    const std::string& body = result->body;
    EXPECT_NE(body.find("'KLVM_QUERVERGLEICH#' + offerKey + '#' + data + '#x#x#800:600'"), std::string::npos);
    EXPECT_NE(body.find("'KLVM_VAKANZ_CLOSE'"), std::string::npos);
    EXPECT_NE(body.find("window.external.SendMessage(0, offer)"), std::string::npos);
    // Values of the query stay inside their script texts.
    EXPECT_EQ(body.find("</script></script>"), std::string::npos);
    EXPECT_EQ(body.find("</script>\\\""), std::string::npos);
    // The departure goes out as a bare number, without quotes, while the travellers below stay a
    // string and keep their trailing semicolon.
    EXPECT_NE(body.find("termin\\\":1780000000"), std::string::npos);
    EXPECT_NE(body.find("\\\"travelers\\\":\\\"25;25;\\\""), std::string::npos);
}

// The agent reads on the page what it received: offer, flights, travellers, whether it can be
// booked and the prices, the total the sum of the prices per traveller the page reports.
TEST_F(BookingPagesServer, TheVacancyPageSaysInWordsWhatItReceivedAndWhatItCosts)
{
    // The ages 25, 25 and 8 must read as two adults and one child, and the time 1815512400 falls
    // on 13 July 2027. The session id is sent along to show that the page does not repeat it.
    const auto result = Get("/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=40100101&port=654&country=DE"
                            "&veranstalter=ITQR4&OfferDestination=BCN&personen=25%3B25%3B8&termin=1815512400"
                            "&SID=secret42");
    ASSERT_TRUE(result);
    const std::string& body = result->body;
    // Cut at the body tag, so that words standing only in the page's head do not count as shown.
    const std::string text = body.substr(body.find("<body>"));
    for (const char* shown : {"<th>Veranstalter</th><td>ITQR4</td>", "<th>Angebot</th><td>40100101</td>",
             "BCN, 13.07.2027", "<td>Erwachsene: 2, Kinder: 1</td>", "<td id=\"status\">nicht buchbar</td>"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " is not in " << text;
    EXPECT_EQ(text.find("secret42"), std::string::npos) << "the page shows the session id";

    // Spelled as the page writes it; the key is part of what the page hands over.
    const std::string key = "\\\"unitpices\\\":\\\"";
    const std::size_t start = body.find(key);
    ASSERT_NE(start, std::string::npos) << body;
    int total = 0;
    std::string shownPrices;
    // Walks the list of prices up to the backslash of the escaped closing quote. For 500;500;250
    // it adds up 1250 and builds "500,- EUR / 500,- EUR / 250,- EUR", the form in which the page
    // shows the prices.
    for (std::size_t at = start + key.size(); at < body.size() && body[at] != '\\';) {
        const int price = std::atoi(body.c_str() + at);
        total += price;
        shownPrices += (shownPrices.empty() ? "" : " / ") + std::to_string(price) + ",- EUR";
        // Goes to the end of the current number. If neither sign follows, the position becomes
        // npos and the loop condition ends the walk.
        at = body.find_first_of(";\\", at);
        if (at != std::string::npos && body[at] == ';')
            ++at;
    }
    // Keeps an empty or unreadable price list from passing as a total of zero.
    EXPECT_GT(total, 0);
    EXPECT_NE(text.find("<td>" + shownPrices + "</td>"), std::string::npos) << shownPrices << " not in " << text;
    EXPECT_NE(text.find("<td id=\"total\">" + std::to_string(total) + ",- EUR</td>"), std::string::npos) << text;
}

TEST_F(BookingPagesServer, CredentialIsCheckedWhenOneComesAndTheSessionIdIsNotLogged)
{
    const std::string path = "/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=4711&SID=secret42";
    // The three requests differ only in the header: the server's own credential is accepted, a
    // different one is refused with 401, and a request without any still gets the page.
    EXPECT_EQ(Get(path, {{"Authorization", std::string("Basic ") + m_server->BasicCredential()}})->status, 200);
    EXPECT_EQ(Get(path, {{"Authorization", "Basic d3Jvbmc6d3Jvbmc="}})->status, 401);
    EXPECT_EQ(Get(path)->status, 200);
    std::lock_guard lock(m_logMutex);
    // An empty log would let the loop below pass without having looked at a single line.
    ASSERT_FALSE(m_log.empty());
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find("secret42"), std::string::npos) << line;
}

TEST_F(BookingPagesServer, CommandsPageSetsEachTitleInTurn)
{
    // In the query %23 is the hash inside a command and %7C the bar between two commands; a bare
    // hash would start the URL's fragment. The page has to hold both commands, in order, as a
    // script array.
    const auto result = Get("/pages/commands?cmds=KLVM_NEWOFFERCOUNT%233%7CKLVM_RELOADOFFERS%23SC-Count:5");
    ASSERT_TRUE(result);
    EXPECT_NE(result->body.find("[\"KLVM_NEWOFFERCOUNT#3\",\"KLVM_RELOADOFFERS#SC-Count:5\"]"), std::string::npos)
        << result->body;
}

}  // namespace
