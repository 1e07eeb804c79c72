// One offer has one price in the test server's world: the booking page's status report and its
// booking session (what the offer frame hands over and lists) name the prices per traveller and
// the total that the vacancy check gives for the same offer and travellers.
#include <chrono>
#include <ctime>
#include <utility>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include "server/Endpoints.h"
#include "server/TestServer.h"
#include "server/VacancyCheckEndpoints.h"

namespace {

using namespace std::chrono_literals;

std::vector<int> Numbers(const std::string& list, char separator)
{
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(separator, start);
        if (end == std::string::npos)
            end = list.size();
        numbers.push_back(std::stoi(list.substr(start, end - start)));
        start = end + 1;
    }
    return numbers;
}

// "YYYY-MM-DD" of a time (seconds since 1970, UTC).
std::string DateOf(long long seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

class OfferPagePrices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<CTestServer>(CTestServer::SOptions{});
        RegisterAllEndpoints(*m_server);
        m_server->Start();
    }

    httplib::Result Get(const std::string& path) const
    {
        httplib::Client client(m_server->BaseUrl());
        client.set_read_timeout(10s);
        return client.Get(path.c_str(), {{"Authorization", "Basic " + m_server->BasicCredential()}});
    }

    // The lines of a search answer (`query` after the search path's "?").
    std::vector<std::string> SearchLines(const std::string& query) const
    {
        const auto answer = Get("/vr-scripts/api/search.php?" + query);
        EXPECT_TRUE(answer && answer->status == 200) << query;
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; answer && (end = answer->body.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(answer->body.substr(start, end - start));
        return lines;
    }

    // The per-traveller prices and the total of the vacancy check's answer.
    std::pair<std::vector<int>, int> CheckedPrices(const std::string& query) const
    {
        const auto check = Get(std::string(CVacancyCheckEndpoints::kPath) + "?requestVacancy=1&CID=C1&KID=4711" +
            "&SID=S1&termin=1782900000&ruecktermin=1783504800" + query);
        EXPECT_TRUE(check && check->status == 200);
        Json::Value answer;
        if (!check || !Json::Reader().parse(check->body, answer))
            return {};
        const Json::Value& information = answer["Vacancy"]["PriceInformation"];
        Json::Value travellerPrices = information["TravellerPriceList"]["TravellerPrice"];
        if (!travellerPrices.isArray()) {
            Json::Value list(Json::arrayValue);
            list.append(travellerPrices);
            travellerPrices = list;
        }
        std::vector<int> checked;
        for (const Json::Value& price : travellerPrices)
            checked.push_back(std::stoi(price["Amount"]["VALUE"].asString()));
        return {checked, std::stoi(information["TotalPrice"]["Amount"]["VALUE"].asString())};
    }

    std::unique_ptr<CTestServer> m_server;
};

TEST_F(OfferPagePrices, TheBookingPageNamesTheVacancyChecksPrices)
{
    const struct
    {
        const char* offerId;
        const char* travellers;  // as the query gives them ("%3B" a ';')
    } cases[] = {{"4000", "25%3B25"}, {"4711", "25%3B25%3B8"}, {"4049", "25"}, {"B1", "25%3B7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offerId) + " " + c.travellers);
        const auto check = Get(std::string(CVacancyCheckEndpoints::kPath) +
            "?requestVacancy=1&CID=C1&KID=4711&Travellers=" + c.travellers + "&OfferID=" + c.offerId +
            "&Operator=TUI&SID=S1&termin=1782900000&ruecktermin=1783504800&Port=654");
        ASSERT_TRUE(check);
        ASSERT_EQ(check->status, 200) << check->body;
        Json::Value answer;
        ASSERT_TRUE(Json::Reader().parse(check->body, answer));
        const Json::Value& information = answer["Vacancy"]["PriceInformation"];
        Json::Value travellerPrices = information["TravellerPriceList"]["TravellerPrice"];
        if (!travellerPrices.isArray()) {
            Json::Value list(Json::arrayValue);
            list.append(travellerPrices);
            travellerPrices = list;
        }
        std::vector<int> checked;
        for (const Json::Value& price : travellerPrices)
            checked.push_back(std::stoi(price["Amount"]["VALUE"].asString()));
        const int checkedTotal = std::stoi(information["TotalPrice"]["Amount"]["VALUE"].asString());
        ASSERT_FALSE(checked.empty());

        const auto page = Get(std::string("/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=") + c.offerId +
            "&veranstalter=TUI&port=654&personen=" + c.travellers);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->status, 200);
        // The page's JSON sits in script texts, its quotes escaped.
        std::smatch status;
        ASSERT_TRUE(std::regex_search(page->body, status, std::regex(R"re(\\"unitpices\\":\\"([0-9;]*)\\")re")));
        EXPECT_EQ(Numbers(status[1].str(), ';'), checked) << "the status report";
        std::smatch session;
        ASSERT_TRUE(std::regex_search(page->body, session,
            std::regex(
                R"re(\\"prices\\":\{\\"basePrice\\":-?[0-9]+,\\"total\\":([0-9]+),\\"unitPrices\\":\[([0-9,]*)\])re")))
            << page->body;
        EXPECT_EQ(std::stoi(session[1].str()), checkedTotal) << "the booking session's total";
        EXPECT_EQ(Numbers(session[2].str(), ','), checked) << "the booking session";
    }
}

// An offer of the search answers costs, at the vacancy check and on its booking page, the price
// the search listed for it per adult (a child half), and the page's booking session stays the
// offer's own days and flies from its own airport: the agent sees one price from the hotel row
// to the vacancy list.
TEST_F(OfferPagePrices, AnOfferOfTheSearchCostsItsListedPriceEverywhere)
{
    const struct
    {
        const char* market;
        const char* travelType;
    } cases[] = {{"DE", "654"}, {"PL", "653"}, {"GB", "652"}, {"NL", "654"}};
    for (const auto& c : cases) {
        const std::string question = std::string("&country=") + c.market + "&port=" + c.travelType;
        SCOPED_TRACE(question);
        const std::vector<std::string> regions = SearchLines("uc=re" + question);
        ASSERT_GT(regions.size(), 5u + 12u);
        const std::vector<std::string> hotels = SearchLines("uc=ho&zielgebiets_kenner=" + regions[5 + 1] + question);
        ASSERT_FALSE(hotels.empty());
        const std::size_t places = static_cast<std::size_t>(std::stoi(hotels[0]));
        ASSERT_GT(hotels.size(), places + 2 + 12);
        // Charter flights are asked for by their region, the other offers by their hotel.
        const std::string iff = std::string(c.travelType) == "652" ? regions[5 + 1] : hotels[places + 2 + 1];
        const std::vector<std::string> offers = SearchLines("uc=of&IFF=" + iff + question);
        ASSERT_GT(offers.size(), 21u);
        for (std::size_t first = 1; first + 21 <= offers.size(); first += 21) {
            const std::string offerId = offers[first];
            const int listed = std::stoi(offers[first + 8]);
            const std::string days = offers[first + 2];
            const std::string home = offers[first + 3].empty() ? "FRA" : offers[first + 3];
            SCOPED_TRACE("offer " + offerId + " at " + std::to_string(listed));

            const auto [checked, total] = CheckedPrices(std::string("&Travellers=25%3B25%3B8&Operator=") +
                offers[first + 7] + "&OfferID=" + offerId + "&Port=" + c.travelType + "&country=" + c.market);
            EXPECT_EQ(checked, (std::vector<int>{listed, listed, listed / 2}));
            EXPECT_EQ(total, 2 * listed + listed / 2);

            const auto page =
                Get("/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=" + offerId + "&veranstalter=" + offers[first + 7] +
                    "&port=" + c.travelType + "&country=" + c.market + "&personen=25%3B25%3B8&termin=1782900000");
            ASSERT_TRUE(page && page->status == 200);
            std::smatch status;
            ASSERT_TRUE(std::regex_search(page->body, status, std::regex(R"re(\\"unitpices\\":\\"([0-9;]*)\\")re")));
            EXPECT_EQ(Numbers(status[1].str(), ';'), checked) << "the status report";
            std::smatch stay;
            ASSERT_TRUE(std::regex_search(
                page->body, stay, std::regex(R"re(\\"inbound\\":\{\\"arrival\\":\{\\"airport\\":\\"([A-Z]+)\\")re")));
            EXPECT_EQ(stay[1].str(), home) << "the way back ends where the offer left from";
            std::smatch end;
            ASSERT_TRUE(std::regex_search(page->body, end, std::regex(R"re(\\"stayEnd\\":\\"([0-9-]+)\\")re")));
            EXPECT_EQ(end[1].str(), DateOf(1782900000 + std::stoll(days) * 86400)) << "a stay of " << days << " days";
        }
    }
}

}  // namespace

// A one-way flight costs, at the vacancy check and on its vacancy page, what the flights answer
// listed for it per adult, on both legs and on a route whose end the question left out; a key
// that no answer listed keeps the page's made-up price.
TEST_F(OfferPagePrices, AOneWayFlightCostsItsListedPriceAtTheCheckAndOnItsPage)
{
    const char* routes[] = {"&abflughafen=FRA;100&DLCRegion=PMI", "&abflughafen=PMI;100&DLCRegion=FRA",
        "&abflughafen=MUC;100", "&abflughafen=FRA;100&DLCRegion=PMI&termin=1790000000;100"};
    for (const char* route : routes) {
        SCOPED_TRACE(route);
        const std::vector<std::string> flights =
            SearchLines(std::string("uc=of&packetmask=4&port=652&country=de") + route);
        ASSERT_GT(flights.size(), 20u);
        for (std::size_t first = 1; first + 20 <= flights.size(); first += 20) {
            const std::string key = flights[first];
            const int listed = std::stoi(flights[first + 8]);
            SCOPED_TRACE("flight " + key + " at " + std::to_string(listed));
            const auto [checked, total] = CheckedPrices(std::string("&Travellers=25%3B25&Operator=") +
                flights[first + 7] + "&OfferID=" + key + "&Port=652&country=DE");
            EXPECT_EQ(checked, (std::vector<int>{listed, listed}));
            EXPECT_EQ(total, 2 * listed);
            const auto page = Get("/vr-scripts/vakanzweiche_5.2.0.php?XMLModus=SAIR&Buchungs_ID=" + key +
                "&veranstalter=" + flights[first + 7] + "&port=652&country=DE&personen=25%3B25%3B");
            ASSERT_TRUE(page && page->status == 200);
            std::smatch status;
            ASSERT_TRUE(std::regex_search(page->body, status, std::regex(R"re(\\"unitpices\\":\\"([0-9;]*)\\")re")));
            EXPECT_EQ(Numbers(status[1].str(), ';'), checked) << "the status report";
        }
    }
    const auto [unknown, unknownTotal] =
        CheckedPrices("&Travellers=25&Operator=TA&OfferID=79999999&Port=652&country=DE");
    EXPECT_EQ(unknown, (std::vector<int>{300 + 79999999 % 50 * 10}));
}
