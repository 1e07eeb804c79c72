// One car-rental search over real HTTP against the partner's stand-in: the car list, the
// conditions asked once per new station, and each way a search fails with its own outcome.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "export/CarRentalSearch.h"
#include "net/SslConnection.h"
#include "server/CarRentalPartnerEndpoints.h"
#include "server/TestServer.h"
#include "support/TempHome.h"
#include "support/Patience.h"

namespace {

// Runs searches against a test server that each test starts for itself. SetUp must come first,
// because Search builds a new connection to the port that Start returned. What a test checks comes
// from three places: the returned outcome, the requests the server logged, and the lines the
// search logged. The two lists keep growing across the searches of one test.
class CarRentalSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CTestServer::SOptions options;
        options.log = [this](const std::string& line) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        // The endpoints are registered before Start, so the first request already finds them.
        RegisterCarRentalPartnerEndpoints(*m_server);
        m_port = m_server->Start();
    }

    SCarRentalOutcome Search(
        const CString& station, const CString& storedStation = CString(), const CString& password = L"k7w2&q9=")
    {
        CSslConnection connection;
        CCarRentalSearch::SetUp(connection, L"127.0.0.1", m_port);
        std::tm from{};
        // tm_mon counts from 0 and tm_year from 1900, so 1, 6 and 127 mean 1 July 2027. With the 7
        // in the query, the request runs from 01.07.2027 to 08.07.2027.
        from.tm_mday = 1;
        from.tm_mon = 6;
        from.tm_year = 127;
        const SCarRentalQuery query{L"40711", password, station, from, 7};
        return CCarRentalSearch::Run(
            connection, query, storedStation, [this](const CString& line) { m_logLines.push_back(line); });
    }

    // Returns a copy made under the lock, so a test can index it while the server's log callback
    // still appends.
    std::vector<std::string> Requests()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    vel::test::TempHome m_home;
    std::unique_ptr<CTestServer> m_server;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<CString> m_logLines;
};

TEST_F(CarRentalSearch, ListsTheCarsAndAsksForTheConditionsOfANewStation)
{
    const SCarRentalOutcome outcome = Search(L"pmi");
    ASSERT_EQ(outcome.status, SCarRentalOutcome::EStatus::Listed);
    EXPECT_EQ(outcome.list.pickup, L"PMI");
    ASSERT_EQ(outcome.list.cars.size(), 3u);
    EXPECT_EQ(outcome.list.cars[1].description, L"VW Golf & Co.");
    EXPECT_EQ(outcome.list.cars[1].sippCode, L"-");
    EXPECT_TRUE(outcome.conditionsAsked);
    ASSERT_TRUE(outcome.conditions.has_value());
    EXPECT_EQ(outcome.conditions->Find(L"MIETBEDINGUNGEN PMI\r\n\r\nMindestalter"), 0);
    // The server logs a request after answering it.
    vel::test::PollUntil(
        [&] { return Requests().size() >= 2; }, std::chrono::seconds(2), std::chrono::milliseconds(10));
    // The poll's result is not checked: if the second request never comes, the count below fails
    // after two seconds.
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find("FROM_DATE=01.07.2027&TO_DATE=08.07.2027&PICKUP=pmi"), std::string::npos) << requests[0];
    for (const CString& line : m_logLines)
        EXPECT_EQ(line.Find(L"k7w2"), -1) << line.GetString();

    // The same station again: its conditions are shown already.
    const SCarRentalOutcome again = Search(L"PMI", L"PMI");
    EXPECT_FALSE(again.conditionsAsked);
    // A request that should not come cannot be polled for, so the pause gives a stray one time to
    // be logged. Three is the first search's two requests plus this search's one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(CarRentalSearch, EachFailureHasItsOwnOutcome)
{
    using EStatus = SCarRentalOutcome::EStatus;
    struct Case
    {
        const wchar_t* station;
        const wchar_t* password;
        EStatus status;
    };
    // The station picks the first three failures; the last uses a station that otherwise lists
    // cars, so only the password can cause it.
    const Case cases[] = {
        {L"NONE", L"k7w2&q9=", EStatus::NoCars},
        {L"BROKEN", L"k7w2&q9=", EStatus::Unreadable},
        {L"FAIL", L"k7w2&q9=", EStatus::ServerError},
        {L"PMI", L"wrong", EStatus::PartnerError},
    };
    for (const Case& c : cases) {
        const SCarRentalOutcome outcome = Search(c.station, CString(), c.password);
        EXPECT_EQ(outcome.status, c.status) << c.station;
    }
    // A station with "&" and "=" stays one value.
    EXPECT_EQ(Search(L"A&ACTION=x").status, EStatus::Listed);

    // Comes last because the searches above need the server; m_port keeps its number, where
    // nothing answers now.
    m_server->Stop();
    const SCarRentalOutcome outcome = Search(L"PMI");
    EXPECT_EQ(outcome.status, EStatus::NotReached);
}

}  // namespace
