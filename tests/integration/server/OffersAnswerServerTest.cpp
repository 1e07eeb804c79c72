// The test server's offers answers read by the client's own parser: the header block is complete,
// every announced record is there, and each record's lines land where the grid reads them.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "grids/OffersAnswer.h"
#include "grids/OffersRequest.h"
#include "grids/RegionsAnswer.h"
#include "grids/ResultPageRequest.h"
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

// The flight-only search: a region the regions answer lists hands its key to the offers
// request as the hotel key ("&IFF=", the region standing for the destination), and the offers
// answer holds that region's flights from the searched airport, the cheapest at the region's
// price. The queries are the ones the charter tab sends.
TEST_F(OffersAnswerFromTheServer, AFlightRegionsKeyAsksForThatRegionsOffers)
{
    struct SRoute
    {
        const char* from;
        const char* to;
    };
    for (const SRoute route : {SRoute{"FRA", "PMI"}, SRoute{"MUC", "PMI"}, SRoute{"FRA", "AYT"}}) {
        SCOPED_TRACE(std::string(route.from) + "->" + route.to);
        const std::string departure = std::string("&abflughafen=") + route.from + ";100";
        const CString regionsText = Answer(
            "uc=re&port=652&country=de&personen=25;25;&velmora=1&gebietsanzahl=0;500" + departure + "&DLC=" + route.to);
        const SRegionsAnswer regions = ParseRegionsAnswer(regionsText, false, 500);
        ASSERT_EQ(regions.form, EResultAnswer::Rows);
        ASSERT_FALSE(regions.records.empty());
        for (const SRegionRecord& region : regions.records) {
            SCOPED_TRACE("region " + WideToUtf8(CString(region.regionId).Std()));
            SResultPageSession session;
            session.searchUrl = L"?x=1";
            session.travelTypeCode = L"652";
            session.kid = 556677;
            session.country = L"de";
            SOffersRequestOptions options;
            options.hotelKey = region.regionId;
            const CString path = BuildOffersRequestPath(
                session, options, CString(Utf8ToWide("&personen=25;25;&velmora=1" + departure).c_str()));
            ASSERT_NE(path.Find(L"&IFF=" + CString(region.regionId) + L"&"), -1) << WideToUtf8(path.Std());
            const CString offersText = Answer(WideToUtf8(path.Mid(path.Find(L'?') + 1).Std()));
            const SOffersAnswer offers = ParseOffersAnswer(offersText, nullptr, 200);
            ASSERT_EQ(offers.form, EResultAnswer::Rows) << "the region the regions grid listed has no offers";
            int cheapest = -1;
            for (const SOfferLines& lines : offers.records) {
                EXPECT_EQ(OfferField(lines, OfferLine::DepartureAirport), CAnswerField(Utf8ToWide(route.from)));
                const int price = std::stoi(std::wstring(OfferField(lines, OfferLine::Price).Std()));
                cheapest = cheapest < 0 ? price : std::min(cheapest, price);
            }
            EXPECT_EQ(std::to_wstring(cheapest), std::wstring(region.price.Std())) << "the region's price";
        }
    }
}

}  // namespace
