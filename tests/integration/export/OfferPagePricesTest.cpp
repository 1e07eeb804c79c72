// One offer has one price in the test server's world: the booking page's status report and its
// booking session (what the offer frame hands over and lists) name the prices per traveller and
// the total that the vacancy check gives for the same offer and travellers.
#include <chrono>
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

}  // namespace
