// One offer of the demo world, two adults, followed through every window and record that names
// its price: the offers grid, the vacancy check, the vacancy page's report into the vacancy list,
// the price and the product comparison, the reservation client's export record, the booking
// mask's document and the mask gateway's answer. Each says the same price per person (the one
// the offers grid lists) and the same total (what the two pay together), and says which is which.
#include <chrono>
#include <algorithm>
#include <memory>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include "export/MaskAnswer.h"
#include "grids/OffersAnswer.h"
#include "offers/ComparisonTextMeasure.h"
#include "offers/OfferPrices.h"
#include "offers/PriceComparisonAnswer.h"
#include "offers/ProductComparisonAnswer.h"
#include "offers/VakanzListTexts.h"
#include "platform/CodePage.h"
#include "server/Endpoints.h"
#include "server/MaskGatewayEndpoints.h"
#include "server/ProductComparisonEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "server/VacancyCheckEndpoints.h"
#include "support/ShippedStrings.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kHotel = "1008001";  // a Mallorca hotel of the German market
constexpr const char* kTravellers = "25;25;";

class FixedMeasure : public IComparisonTextMeasure
{
public:
    SIZE Measure(EComparisonFont, const CString& text) const override { return {7 * text.GetLength(), 13}; }
};

std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

CString Wide(const std::string& text)
{
    return CString(Utf8ToWide(text));
}

// What one window or record says of the offer's price.
struct SPriceSeen
{
    std::string where;
    std::string perPerson;
    std::string total;
};

class OneOfferOnePrice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAllEndpoints(m_server);
        m_server.Start();
        const std::string answer = Get(std::string(CSearchEndpoints::kPath) +
            "?x=1&uc=of&port=654&country=DE&personen=" + kTravellers + "&IFF=" + kHotel);
        // The records' lines point into the answer text, which the test keeps.
        m_offersText = Wide(answer);
        const SOffersAnswer offers = ParseOffersAnswer(m_offersText, nullptr, 200);
        ASSERT_EQ(offers.form, EResultAnswer::Rows);
        ASSERT_FALSE(offers.records.empty());
        m_lines = offers.records[0];
        m_bookingId = Narrow(OfferField(m_lines, OfferLine::BookingId));
        m_operator = Narrow(OfferField(m_lines, OfferLine::TourOperator));
        m_price = std::stoi(Narrow(OfferField(m_lines, OfferLine::Price)));
    }

    std::string Get(const std::string& path) const
    {
        httplib::Client client(m_server.BaseUrl());
        client.set_read_timeout(20s);
        const httplib::Headers headers{{"Authorization", std::string("Basic ") + m_server.BasicCredential()}};
        const auto result = client.Get(path, headers);
        EXPECT_TRUE(result) << path;
        return result ? result->body : std::string();
    }

    std::string Field(int line) const { return Narrow(OfferField(m_lines, line)); }

    std::string Amount(int value) const { return std::to_string(value) + ",-"; }

    // The offer as the offers grid hands it on: its price per person, no total yet.
    COfferRecord GridRecord() const
    {
        COfferRecord offer;
        offer.OfferID = Wide(m_bookingId);
        offer.vera = Wide(m_operator);
        offer.personen = Wide(kTravellers);
        offer.prices.price = m_price;
        return offer;
    }

    SPriceSeen VacancyCheck() const
    {
        const std::string path = std::string(CVacancyCheckEndpoints::kPath) +
            "?requestVacancy=1&CID=1&country=DE&Travellers=25;25&KID=1&XmlModus=DEFAULT&OfferID=" + m_bookingId +
            "&Operator=" + m_operator + "&SID=S1&termin=" + Field(OfferLine::Departure) +
            "&ruecktermin=" + Field(OfferLine::Departure) + "&Port=654";
        const std::string answer = Get(path);
        Json::Value vacancy;
        EXPECT_TRUE(Json::Reader().parse(answer, vacancy)) << path << "\n" << answer;
        COfferPrices prices;
        prices.FromVacancyJson(vacancy["Vacancy"]["PriceInformation"], 2);
        return {"vacancy check", std::to_string(prices.price), std::to_string(prices.total)};
    }

    // The vacancy page reports the travellers' prices; the grid's offer takes them into the list.
    SPriceSeen VacancyList() const
    {
        const std::string page =
            Get("/vr-scripts/vakanzweiche_5.2.0.php?country=DE&port=654&personen=" + std::string(kTravellers) +
                "&Buchungs_ID=" + m_bookingId + "&veranstalter=" + m_operator);
        std::smatch found;
        EXPECT_TRUE(std::regex_search(page, found, std::regex(R"(unitpices\\?":\\?"([0-9;]*))"))) << page;
        CVakanzDataRow row;
        row.offer = GridRecord();
        row.offer.prices.TakeStatusUnitPrices(Wide(found.size() > 1 ? found[1].str() : std::string()));
        return {"vacancy list", Narrow(vakanz::CellText(row, vakanz::ColFullPrice, L"", L",-")),
            Narrow(vakanz::CellText(row, vakanz::ColTotal, L"", L",-"))};
    }

    // The listed price is per person; the total column shows the row's vacancy check (above).
    SPriceSeen PriceComparison() const
    {
        const std::string answer = Get(std::string(CSearchEndpoints::kPath) +
            "?VRF_PreisVG=1&country=DE&port=654&IFF=" + kHotel + "&termin=" + Field(OfferLine::Departure) + ";100;1");
        SPriceComparisonContext context;
        context.port = 654;
        context.market = L"DE";
        context.currencySuffix = L",-";
        context.currencyCode = L"EUR";
        for (const SPriceComparisonRow& row : CPriceComparisonAnswer::Read(Wide(answer), GridRecord(), context)) {
            if (Narrow(row.offer.OfferID) == m_bookingId)
                return {"price comparison", Narrow(row.columns[CPriceComparisonAnswer::kColPrice]), ""};
        }
        ADD_FAILURE() << "the offer is not listed\n" << answer;
        return {"price comparison", "", ""};
    }

    SPriceSeen ProductComparison() const
    {
        const std::string answer = Get(std::string(CProductComparisonEndpoints::kPath) +
            "?VERSION=5.5.9&port=654&country=DE&IFF=" + kHotel + "&personen=" + kTravellers + "&dauer=6;100;" +
            Field(OfferLine::Days) + "&termin=" + Field(OfferLine::Departure) + ";100;1&Select_BID=" + m_bookingId);
        SComparisonContext context;
        context.baseOfferId = Wide(m_bookingId);
        context.travelType = L"654";
        context.market = L"DE";
        context.currencySuffix = L",-";
        CProductComparisonAnswer comparison;
        EXPECT_TRUE(comparison.Parse(Wide(answer), context, FixedMeasure()));
        const Json::Value* base = comparison.Product(comparison.BaseIndex());
        if (base == nullptr)
            return {"product comparison", "", ""};
        return {"product comparison", (*base)["Price"].asString(), (*base)["TotalPrice"].asString()};
    }

    std::string ExportQuery(const std::string& crs) const
    {
        return "/vr-scripts/api/crs_export.php?SID=S1&exporttarget=TOMA&crs=" + crs +
            "&country=DE&port=654&Buchungs_ID=" + m_bookingId + "&veranstalter=" + m_operator + "&IFF=" + kHotel +
            "&personen=" + kTravellers;
    }

    SPriceSeen ExportRecord() const
    {
        const std::string record = Get(ExportQuery("Merlin-Web"));
        std::smatch price;
        std::smatch total;
        EXPECT_TRUE(std::regex_search(record, price, std::regex("\r\nPREIS=([^\r]*)\r\n"))) << record;
        EXPECT_TRUE(std::regex_search(record, total, std::regex("\r\nGESAMTPREIS=([^\r]*)\r\n"))) << record;
        return {"export record", price.size() > 1 ? price[1].str() : "", total.size() > 1 ? total[1].str() : ""};
    }

    // A mask document's price of each traveller (when they agree) and its "Gesamt" field, which
    // must be their sum.
    static SPriceSeen MaskPrices(const std::string& where, const std::string& document)
    {
        const CMaskAnswer mask{Wide(document)};
        EXPECT_TRUE(mask.IsDocument()) << document;
        std::vector<int> prices;
        for (int i = 0; mask.Find(L"PersonBlock") != nullptr; ++i) {
            const CMaskXmlElement* price = mask.Find(L"PersonBlock")->Find(L"Price", i);
            if (price == nullptr)
                break;
            prices.push_back(std::stoi(price->text));
        }
        EXPECT_EQ(prices.size(), 2u) << where << ": one price per traveller\n" << document;
        const bool same =
            !prices.empty() && std::all_of(prices.begin(), prices.end(), [&](int p) { return p == prices.front(); });
        const CMaskXmlElement* total = mask.Find(L"TotalAmount");
        EXPECT_EQ(total != nullptr ? std::stoi(total->text) : -1, std::accumulate(prices.begin(), prices.end(), 0))
            << where;
        return {where, same ? std::to_string(prices.front()) : "differing",
            total != nullptr ? WideToUtf8(total->text) : ""};
    }

    // The mask as the agent sends it: the offer's booking id and its two travellers.
    std::string GatewayAnswer() const
    {
        const std::string document = std::string("<?xml version='1.0' encoding='ISO-8859-1'?><MerlinxRequest>") +
            "<SystemHeader><KLBUCHID>" + m_bookingId + "</KLBUCHID><User>" + CMaskGatewayData::kUser +
            "</User><Password>" + CMaskGatewayData::kPassword + "</Password></SystemHeader><MERLIN>" +
            "<Action>BA</Action><TourOperator>" + m_operator + "</TourOperator><PersonBlock><Data>" +
            "<Row><Name>Muster</Name><Age>25</Age><Price>1</Price></Row>" +
            "<Row><Name>Muster</Name><Age>25</Age><Price>1</Price></Row></Data></PersonBlock></MERLIN>" +
            "</MerlinxRequest>";
        httplib::Client client(m_server.BaseUrl());
        client.set_read_timeout(20s);
        const auto result = client.Post(CMaskGatewayData::kPath,
            "xml=" + httplib::detail::encode_query_param(document) + "&SID=S1", "application/x-www-form-urlencoded");
        EXPECT_TRUE(result);
        return result ? result->body : std::string();
    }

    vel::test::ShippedStrings m_strings;
    CTestServer m_server;
    CString m_offersText;
    SOfferLines m_lines;
    std::string m_bookingId;
    std::string m_operator;
    int m_price = 0;
};

TEST_F(OneOfferOnePrice, EveryWindowAndRecordSaysThePricePerPersonAndTheTotal)
{
    const std::string perPerson = std::to_string(m_price);
    const std::string total = std::to_string(2 * m_price);
    const struct
    {
        SPriceSeen seen;
        std::string perPerson;
        std::string total;
    } cases[] = {
        {{"offers grid", Field(OfferLine::Price), ""}, perPerson, ""},
        {VacancyCheck(), perPerson, total},
        {VacancyList(), Amount(m_price), Amount(2 * m_price)},
        {PriceComparison(), Amount(m_price), ""},
        {ProductComparison(), Amount(m_price) + " p.P.", Amount(2 * m_price) + " Gesamtpreis"},
        {ExportRecord(), perPerson + " \xE2\x82\xAC", total + " \xE2\x82\xAC"},
        {MaskPrices("mask document", Get(ExportQuery("KL-Buchungsmaske"))), perPerson, total},
        {MaskPrices("mask gateway", GatewayAnswer()), perPerson, total},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.seen.perPerson, c.perPerson) << c.seen.where << ": price per person";
        EXPECT_EQ(c.seen.total, c.total) << c.seen.where << ": total of the two adults";
    }
}

// The gateway charges a booking the export never handed over as the world charges an id it does
// not know, per adult, half per child: never a fixed figure whatever the offer.
TEST_F(OneOfferOnePrice, TheGatewayChargesABookingItWasNotHandedAsTheWorldDoes)
{
    const std::string answer = GatewayAnswer();  // not handed over: no export in this test
    const SPriceSeen seen = MaskPrices("gateway", answer);
    const int unknownIdPrice = 300 + static_cast<int>(std::stoll(m_bookingId) % 50) * 10;
    EXPECT_EQ(seen.perPerson, std::to_string(unknownIdPrice)) << answer;
    Get(ExportQuery("KL-Buchungsmaske"));
    EXPECT_EQ(MaskPrices("gateway", GatewayAnswer()).perPerson, std::to_string(m_price))
        << "after the hand-over the booking costs what the offer costs";
}

}  // namespace
