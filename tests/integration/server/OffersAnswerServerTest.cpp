// The test server's offers answers read by the client's own parser: the header block is complete,
// every announced record is there, and each record's lines land where the grid reads them.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "grids/OffersAnswer.h"
#include "platform/CodePage.h"
#include "server/InventoryEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"

using namespace std::chrono_literals;

namespace {

class OffersAnswerFromTheServer : public testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<CTestServer>(CTestServer::SOptions{});
        m_search = RegisterSearchEndpoints(*m_server, RegisterInventoryEndpoints(*m_server));
        m_server->Start();
    }

    CString Answer(const std::string& query) const
    {
        httplib::Client client(m_server->BaseUrl());
        client.set_read_timeout(20s);
        const httplib::Headers headers{{"Authorization", "Basic UmF2ZW5ob2xtOnRxNTdr"}};
        const auto result = client.Get((std::string(CSearchEndpoints::kPath) + "?x=1&" + query).c_str(), headers);
        EXPECT_TRUE(result);
        return result ? CString(Utf8ToWide(result->body).c_str()) : CString();
    }

    std::unique_ptr<CTestServer> m_server;
    std::shared_ptr<CSearchEndpoints> m_search;
};

TEST_F(OffersAnswerFromTheServer, HeaderBlockAndRecordsReadAsTheGridReadsThem)
{
    SOffersHeaderRules rules;
    rules.roomCode = [](DWORD bits) { return CString(std::to_wstring(bits)); };
    rules.mealCode = [](int bit) { return CString(std::to_wstring(bit)); };
    rules.knowsOperator = [](const CString&) { return true; };
    const CString text = Answer("uc=of&port=654&country=DE&IFF=1003001&anzahl_treffer_seite=200&header=3");
    const SOffersAnswer answer = ParseOffersAnswer(text, &rules, 200);
    ASSERT_FALSE(answer.headerIncomplete);
    ASSERT_TRUE(answer.header.has_value());
    ASSERT_GT(answer.announced, 0);
    EXPECT_EQ(static_cast<std::size_t>(answer.announced), answer.records.size());
    EXPECT_FALSE(answer.header->operators.empty()) << "operator lines end in 1";
    for (const SOfferLines& lines : answer.records) {
        const CString operatorCode = OfferField(lines, OfferLine::TourOperator);
        EXPECT_NE(answer.header->operators.end(),
            std::find(answer.header->operators.begin(), answer.header->operators.end(), operatorCode));
        EXPECT_EQ(3, OfferField(lines, OfferLine::DepartureAirport).GetLength());
        EXPECT_FALSE(SplitOfferCodes(lines[OfferLine::Codes]).hotelCode.IsEmpty());
        const int percent = ReadOfferPercent(lines[OfferLine::Percent]).value;
        EXPECT_TRUE(percent >= 0 && percent <= 100);
    }

    // Without "&header=3" the same records follow the count directly.
    // The records point into the text they were read from: it must outlive them.
    const CString plainText = Answer("uc=of&port=654&country=DE&IFF=1003001&anzahl_treffer_seite=200");
    const SOffersAnswer plain = ParseOffersAnswer(plainText, nullptr, 200);
    ASSERT_EQ(answer.records.size(), plain.records.size());
    EXPECT_EQ(OfferField(answer.records.back(), OfferLine::BookingId),
        OfferField(plain.records.back(), OfferLine::BookingId));
}

}  // namespace
