// The vacancy check against the test server: the checker's request on the endpoint's path of the
// URL directory, with the program's Basic authorisation, each status of the answer, values that
// need escaping, and the failures the owner hears of.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/WindowMessageIds.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "offers/OfferPrices.h"
#include "offers/VacancyOutcome.h"
#include "platform/CodePage.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "platform/WindowMessages.h"
#include "server/VacancyCheckEndpoints.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"

namespace {

using namespace std::chrono_literals;
using Checker = CNewXmlAvailabilityAndPriceChecker;

// The failure test spells the same id again as a narrow string to search the logs for it, so the
// two spellings have to change together.
constexpr const wchar_t* kSessionId = L"5e55104d0000feedfacecafe00112233";

// One message caught by the owner window. A default object has message 0, which is neither
// UM_CHECKRESULT nor UM_REQUESTDONE, so a check that got no message fails the tests' comparisons.
struct SReceived
{
    UINT message = 0;
    // The wParam of the message. The tests look at it for UM_REQUESTDONE, where it tells a failed
    // connection from other errors.
    WPARAM kind = 0;
    SVacancyCheckReply reply;
};

// Each test gets its own server process, temporary home and checker. The checker posts to m_owner,
// whose handler fills m_received, and the tests read from there. The credential and
// g_sslConnection belong to the whole test program, so SetUp writes them afresh for each test.
class VacancyCheckEndpoint : public ::testing::Test
{
protected:
    // Runs after the members are built, so m_checker already exists here but has no session yet.
    // The server has to be started before its port is copied to g_sslConnection.
    void SetUp() override
    {
        vel::test::TestServerProcess::SOptions options;
        // The log lies inside the temporary home because FilesText searches only there.
        options.logFile = (m_home.Root() / "server.log").string();
        m_server = std::make_unique<vel::test::TestServerProcess>(options);
        m_server->Start();
        // Set again for each test, since the failure test swaps in another credential and leaves
        // it there.
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        g_sslConnection.SetSecure(false);
        g_sslConnection.m_strServerName = L"127.0.0.1";
        g_sslConnection.m_nPort = m_server->Port();
        // The agency name holds an umlaut, spaces and an ampersand, so every check of the fixture
        // sends a value that needs escaping.
        m_checker.SetSession({L"DE", L"Reisebüro Süd & Co", kSessionId, L"LANG_GERMAN"});
    }

    // Starts the check and pumps until its message arrives.
    SReceived Check(const CString& offerId, const CString& touroperator = L"TUI")
    {
        // m_received keeps growing during a test, so the wait compares with the count before the
        // start: the fourth check of a loop waits until there are more than three entries.
        const size_t before = m_received.size();
        EXPECT_TRUE(m_checker.StartCheckForNights(1750000000, 7, offerId, touroperator));
        EXPECT_TRUE(CMessageRouter::Global().PumpUntil([&] { return m_received.size() > before; }, 10s));
        // After a timeout the expectation above has already failed. The empty object keeps back()
        // from being called on an empty vector and from handing out the message of an earlier
        // check.
        return m_received.size() > before ? m_received.back() : SReceived{};
    }

    // Joins the contents of every file of this name anywhere below the temporary home. The result
    // is empty when there is none, so a caller that wants to prove a text absent first has to
    // prove that some expected text is present.
    std::string FilesText(const std::string& name) const
    {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_home.Root())) {
            if (entry.path().filename() == name) {
                std::ifstream file(entry.path());
                std::stringstream content;
                content << file.rdbuf();
                text += content.str();
            }
        }
        return text;
    }

    // The order of the members matters, as they are destroyed from the last to the first: the
    // checker goes before the window it posts to, the window before the vector its handler fills,
    // and the server before the directory that holds its log.
    vel::test::TempHome m_home;
    std::unique_ptr<vel::test::TestServerProcess> m_server;
    std::vector<SReceived> m_received;
    CMessageTarget m_owner{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Both the answer and the failure carry an SVacancyCheckReply in lParam. Any other message
        // is ignored, as its lParam need not be such a payload.
        if (message == UM_CHECKRESULT || message == UM_REQUESTDONE)
            m_received.push_back({message, wParam, CMessagePayload::Get<SVacancyCheckReply>(lParam)});
        return 0;
    }};
    // Built after m_owner, whose window handle it takes. The three ages, two adults and a child of
    // seven, are why the tests ask for three unit prices.
    Checker m_checker{m_owner.GetSafeHwnd(), L"CID-1", 123456, 4242, 654, L"25;25;7", L"test"};
};

TEST_F(VacancyCheckEndpoint, EachStatusArrivesWithPricesFlightsAndCautions)
{
    CString path;
    // The path comes from the program's own directory, so this fails when the directory and the
    // path the server is tested on drift apart.
    ASSERT_TRUE(CUrlDirectory::Instance().GetPath(URLID_VACANCYCHECK, path, L"DE", L"LANG_GERMAN"));
    EXPECT_EQ(path, CString(L"/orvado/vacancyCheck/request.php"));

    // The offer id selects the status the server answers with. An offer still to be confirmed, id
    // 6, counts as available, while an undefined status, id 7, does not.
    struct
    {
        const wchar_t* offerId;
        SVacancyOutcome::EStatus status;
        bool available;
    } const cases[] = {
        {L"4", SVacancyOutcome::EStatus::Available, true},
        {L"5", SVacancyOutcome::EStatus::NotAvailable, false},
        {L"6", SVacancyOutcome::EStatus::ToConfirm, true},
        {L"7", SVacancyOutcome::EStatus::Undefined, false},
    };
    for (const auto& c : cases) {
        const SReceived received = Check(c.offerId);
        // Fatal, because everything below reads the checker's kept answer, which a failed check
        // does not leave behind.
        ASSERT_EQ(received.message, UM_CHECKRESULT) << "code " << received.reply.code;
        // The generation in the reply ties the message to the check that was started last.
        EXPECT_TRUE(m_checker.IsCurrent(received.reply.generation));
        EXPECT_EQ(m_checker.IsAvailable(), c.available);
        const SVacancyOutcome outcome = MakeVacancyOutcome(m_checker, c.offerId, 3);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.destinationIata, CString(L"PMI"));
        ASSERT_EQ(outcome.unitPrices.size(), 3u);
        // Prices stand in the order of the ages 25;25;7, so index 2 is the child. Doubling the
        // child's price instead of halving the adult's avoids rounding, but holds only while the
        // adult price is even.
        EXPECT_EQ(outcome.unitPrices[2] * 2, outcome.unitPrices[0]) << "the child pays half";
        EXPECT_EQ(m_checker.GetCautionText(), CString(L"Reisepass erforderlich"));
        CVacancyFlights flights;
        ASSERT_TRUE(m_checker.GetFlights(flights));
        // The answers for the available ids 4 and 6 list two outbound flights, those for 5 and 7
        // one. The inbound side has one flight in each case.
        EXPECT_EQ(flights.outbound.size(), CString(c.offerId) == L"4" || CString(c.offerId) == L"6" ? 2u : 1u);
        ASSERT_EQ(flights.inbound.size(), 1u);
        EXPECT_EQ(flights.outbound.front().departureName, CString(L"München"));
        // tm_year counts from 1900, so a flight in 2025 gives 125 and 0 marks a time that was not
        // read. The last outbound flight is taken so that the second one is covered where there
        // are two.
        EXPECT_NE(flights.outbound.back().end.tm_year, 0) << "times with Z and negative offsets are read";
        EXPECT_NE(flights.inbound.front().start.tm_year, 0);
    }
}

// The offers of one hotel as the search lists them: booking id, operator and price per person.
struct SListedOffer
{
    CString offerId;
    CString touroperator;
    int price = 0;
};

std::vector<SListedOffer> ListedOffers(vel::test::TestServerProcess& server, const std::string& iff)
{
    auto client = server.NewClient();
    const auto answer = client->Get("/vr-scripts/api/search.php?uc=of&country=DE&port=654&IFF=" + iff,
        {{"Authorization", "Basic " + WideToUtf8(SDeploymentSettings{}.basicCredential.Std())}});
    std::vector<std::string> lines;
    // Without an answer the body is empty and so is the returned list, which the caller's minimum
    // of four offers turns into a failure.
    std::stringstream body(answer ? answer->body : std::string());
    for (std::string line; std::getline(body, line);)
        lines.push_back(line);
    std::vector<SListedOffer> offers;
    // The condition admits whole blocks only. With 85 lines, first takes 1, 22, 43 and 64, and 64
    // + 21 = 85 still fits, which gives four offers; with 84 lines the fourth block would be left
    // out.
    for (std::size_t first = 1; first + 21 <= lines.size(); first += 21)
        offers.push_back({CString(Utf8ToWide(lines[first]).c_str()), CString(Utf8ToWide(lines[first + 7]).c_str()),
            std::stoi(lines[first + 8])});
    return offers;
}

// The check prices an offer of the search at what the search listed per person: the program's
// headline price is that price, its total the travellers' sum (two adults and a child of seven,
// who pays half).
TEST_F(VacancyCheckEndpoint, AnOfferOfTheSearchIsCheckedAtItsListedPrice)
{
    const std::vector<SListedOffer> offers = ListedOffers(*m_server, "1008001");
    ASSERT_GE(offers.size(), 4u);
    for (const SListedOffer& offer : offers) {
        SCOPED_TRACE(WideToUtf8(offer.offerId.Std()));
        // The operator has to be the listed one, not the default TUI of Check, so that the request
        // describes the offer as the search does.
        const SReceived received = Check(offer.offerId, offer.touroperator);
        ASSERT_EQ(received.message, UM_CHECKRESULT) << "code " << received.reply.code;
        COfferPrices prices;
        prices.FromVacancyJson(m_checker.GetPriceInformation(), 3);
        // The half price is an integer division: a listed 401 gives 401, 401 and 200, and the
        // total below 2 * 401 + 200 = 1002.
        EXPECT_EQ(prices.unitPrices, (std::vector<int>{offer.price, offer.price, offer.price / 2}));
        EXPECT_EQ(prices.price, offer.price) << "the headline price is the listed one";
        EXPECT_EQ(prices.total, 2 * offer.price + offer.price / 2);
    }
}

TEST_F(VacancyCheckEndpoint, EscapedValuesReachTheServerIntact)
{
    // A checker of its own, because the CID, the travel type and the travellers are fixed at
    // construction. Left unescaped, the ampersand would end the CID after "C 1" and start a
    // parameter KID.
    Checker checker(m_owner.GetSafeHwnd(), L"C 1&KID=1", 123456, 4242, 652, L"25", L"test");
    checker.SetSession({L"DE", L"Reisebüro Süd & Co", kSessionId, L"LANG_GERMAN"});
    // The two times are 604800 seconds apart, seven days. An unescaped "&Port=999" would come in
    // as a second Port, and a bare plus in the operator would be read as a space.
    ASSERT_TRUE(checker.StartCheck(L"4711&Port=999", L"A+B;C", 1750000000, 1750604800));
    // This is the first check of the test, so any entry in m_received is its answer.
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !m_received.empty(); }, 10s));
    ASSERT_EQ(m_received.back().message, UM_CHECKRESULT) << m_received.back().reply.code;
    const Json::Value& echo = checker.GetVacancyJson()["Echo"];
    EXPECT_EQ(echo["CID"].asString(), "C 1&KID=1");
    EXPECT_EQ(echo["agencyName"].asString(), "Reisebüro Süd & Co");
    EXPECT_EQ(echo["OfferID"].asString(), "4711&Port=999");
    EXPECT_EQ(echo["Operator"].asString(), "A+B;C");
    EXPECT_EQ(echo["Travellers"].asString(), "25");
    // The test passes neither this mode nor the target below; the checker supplies both.
    EXPECT_EQ(echo["XmlModus"].asString(), "SAIR");
    EXPECT_EQ(echo["XmlTarget"].asString(), "produktion");
    CVacancyFlights flights;
    ASSERT_TRUE(checker.GetFlights(flights));
    EXPECT_FALSE(flights.IsEmpty()) << "charter reads Offer.Flight";
    EXPECT_EQ(MakeVacancyOutcome(checker, L"x", 1).unitPrices.size(), 1u) << "one traveller as a single object";
}

TEST_F(VacancyCheckEndpoint, FailuresReachTheOwnerAndTheSessionIdNoLog)
{
    // Both answers arrive with the same kind of error, and only the code tells an answer without
    // vacancy data from one that is not JSON.
    struct
    {
        const wchar_t* offerId;
        WPARAM kind;
        DWORD code;
    } const cases[] = {
        {L"NOVACANCY", REQUESTDONE_OTHER_ERROR, Checker::FAILURE_NO_VACANCY},
        {L"NOTJSON", REQUESTDONE_OTHER_ERROR, Checker::FAILURE_NOT_JSON},
    };
    for (const auto& c : cases) {
        const SReceived received = Check(c.offerId);
        EXPECT_EQ(received.message, UM_REQUESTDONE);
        EXPECT_EQ(received.kind, c.kind);
        EXPECT_EQ(received.reply.code, c.code);
        // A failed check must leave no answer that later code could take for a result.
        EXPECT_FALSE(m_checker.HasAnswer());
    }

    // Comes after the two cases above, since from here on the server refuses every request. The
    // HTTP status arrives as the reply's code.
    SetBuiltInCredential(L"d3Xefdh1k0Ptquk=");
    const SReceived refused = Check(L"4");
    EXPECT_EQ(refused.message, UM_REQUESTDONE);
    EXPECT_EQ(refused.reply.code, 401u) << "the credential is required";

    // Also changes shared state, so it stands last; the next test's SetUp puts the port right. The
    // kind now names a connection error instead of an answer with an error status.
    g_sslConnection.m_nPort = 1;  // nobody listens
    const SReceived unreachable = Check(L"4");
    EXPECT_EQ(unreachable.message, UM_REQUESTDONE);
    EXPECT_EQ(unreachable.kind, REQUESTDONE_WININET_ERROR);

    const std::string sid = "5e55104d0000feedfacecafe00112233";
    const std::string applicationLog = FilesText("Application.log");
    // Finding the failure first proves that the log was written and read, which gives the search
    // for the missing session id below its meaning. The server log is handled the same way.
    EXPECT_NE(applicationLog.find("Vacancy check (test) failed"), std::string::npos) << applicationLog;
    EXPECT_EQ(applicationLog.find(sid), std::string::npos);
    const std::string serverLog = FilesText("server.log");
    EXPECT_NE(serverLog.find("vacancyCheck"), std::string::npos);
    EXPECT_EQ(serverLog.find(sid), std::string::npos);
}

TEST_F(VacancyCheckEndpoint, AReplacedCheckDeliversOnlyTheNewerAnswer)
{
    // Holds the first request back for 600 ms and leaves the second one alone, so the answers
    // arrive in the reverse order of the checks.
    m_server->SetFault(CVacancyCheckEndpoints::kPath, {EFaultKind::Delay, 600ms, 1});
    // Offer 5 is not available and offer 4 is, so IsAvailable at the end tells which of the two
    // answers was kept.
    ASSERT_TRUE(m_checker.StartCheckForNights(1750000000, 7, L"5", L"TUI"));
    // Gives the first request time to reach the server and use up the delay before the second one
    // is sent.
    std::this_thread::sleep_for(100ms);
    const SReceived newer = Check(L"4");
    EXPECT_EQ(newer.message, UM_CHECKRESULT);
    // The condition never holds, so this pumps for the full 900 ms. With the 100 ms above that is
    // well past the 600 ms delay, and a late message would have been counted.
    CMessageRouter::Global().PumpUntil([] { return false; }, 900ms);
    ASSERT_EQ(m_received.size(), 1u) << "the older answer came late and was dropped";
    EXPECT_TRUE(m_checker.IsAvailable()) << "the kept answer is the newer one";
}

}  // namespace
