// The test server's product comparison read by the client's own parser: the base product is the
// offer the comparison was opened on, so its column and its hand-over name that offer's operator
// with that offer's booking id.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "grids/OffersAnswer.h"
#include "offers/ComparisonTextMeasure.h"
#include "offers/ProductComparisonAnswer.h"
#include "offers/ProductComparisonRequest.h"
#include "platform/CodePage.h"
#include "server/InventoryEndpoints.h"
#include "server/ProductComparisonEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"

using namespace std::chrono_literals;

namespace {

class FixedMeasure : public IComparisonTextMeasure
{
public:
    SIZE Measure(EComparisonFont, const CString& text) const override { return {7 * text.GetLength(), 13}; }
};

class ProductComparisonFromTheServer : public testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<CTestServer>(CTestServer::SOptions{});
        m_search = RegisterSearchEndpoints(*m_server, RegisterInventoryEndpoints(*m_server));
        RegisterProductComparisonEndpoints(*m_server);
        m_server->Start();
    }

    CString Get(const std::string& path) const
    {
        httplib::Client client(m_server->BaseUrl());
        client.set_read_timeout(20s);
        const httplib::Headers headers{{"Authorization", "Basic UmF2ZW5ob2xtOnRxNTdr"}};
        const auto result = client.Get(path.c_str(), headers);
        EXPECT_TRUE(result);
        return result ? CString(Utf8ToWide(result->body).c_str()) : CString();
    }

    std::unique_ptr<CTestServer> m_server;
    std::shared_ptr<CSearchEndpoints> m_search;
};

std::string Narrow(const CAnswerField& field)
{
    return WideToUtf8(field.Std());
}

// Each offer of a Mallorca hotel, the first as well as the later ones, opens a comparison whose
// base is that offer: its operator, room, booking code and prices, and the hand-over of the
// base carries its booking id with its own operator.
TEST_F(ProductComparisonFromTheServer, TheBaseProductIsTheOfferItWasOpenedOn)
{
    const std::string hotel = "1008001";
    const CString offersText =
        Get(std::string(CSearchEndpoints::kPath) + "?x=1&uc=of&port=654&country=DE&personen=25;25;&IFF=" + hotel);
    const SOffersAnswer offers = ParseOffersAnswer(offersText, nullptr, 200);
    ASSERT_EQ(offers.form, EResultAnswer::Rows);
    ASSERT_GE(offers.records.size(), 3U);
    const std::size_t picks[] = {0, 1, offers.records.size() - 1};
    for (const std::size_t pick : picks) {
        const SOfferLines& lines = offers.records[pick];
        const std::string bookingId = Narrow(OfferField(lines, OfferLine::BookingId));
        const std::string operatorCode = Narrow(OfferField(lines, OfferLine::TourOperator));
        SCOPED_TRACE("offer " + std::to_string(pick) + " " + bookingId + " " + operatorCode);
        const CString answerText = Get(std::string(CProductComparisonEndpoints::kPath) +
            "?VERSION=5.5.9&KID=556677&port=654&country=DE&VRF_ProduktVG=1&IFF=" + hotel +
            "&personen=25;25;&dauer=6;100;" + Narrow(OfferField(lines, OfferLine::Days)) +
            "&termin=" + Narrow(OfferField(lines, OfferLine::Departure)) + ";100;1&abflughafen=" +
            Narrow(OfferField(lines, OfferLine::DepartureAirport)) + ";100&Select_BID=" + bookingId);

        SComparisonContext context;
        context.baseOfferId = CString(Utf8ToWide(bookingId).c_str());
        context.travelType = L"654";
        context.market = L"DE";
        context.currencySuffix = L",-";
        CProductComparisonAnswer answer;
        ASSERT_TRUE(answer.Parse(answerText, context, FixedMeasure()));
        const Json::Value* base = answer.Product(answer.BaseIndex());
        ASSERT_NE(base, nullptr) << "no product of the offer's booking id";
        EXPECT_EQ((*base)["TourOperator"].asString(), operatorCode);
        EXPECT_EQ((*base)["Room"].asString(), Narrow(OfferField(lines, OfferLine::RoomText)));
        EXPECT_EQ((*base)["BookingCode"].asString(), Narrow(OfferField(lines, OfferLine::BookingCode)));
        // The offers grid lists the price per person; the two adults pay it twice.
        const int price = std::stoi(Narrow(OfferField(lines, OfferLine::Price)));
        EXPECT_EQ((*base)["Price"].asString(), std::to_string(price) + ",- p.P.");
        EXPECT_EQ((*base)["TotalPrice"].asString(), std::to_string(2 * price) + ",- Gesamtpreis");

        COfferRecord offer;
        offer.zfl = L"PMI";
        const CString handOver = CProductComparisonRequest::HandOverText(*base, offer, CString(), CString());
        EXPECT_EQ(WideToUtf8(handOver.Std()),
            "&Buchungs_ID=" + bookingId + "&veranstalter=" + operatorCode + "&OfferDestination=PMI");
        CProductComparisonAnswer::FillOfferRecord(*base, offer, context);
        EXPECT_EQ(WideToUtf8(offer.vera.Std()), operatorCode);
    }
}

}  // namespace
