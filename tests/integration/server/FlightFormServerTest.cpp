// The scheduled-flight form of the test server: an offer of a flight that a one-way answer
// listed is shown in words (route, day, flight number, travellers, the fare per adult and the
// total), an offer no answer listed says so, and no session id reaches the form or the log.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include "grids/OneWayAnswer.h"
#include "platform/CodePage.h"
#include "server/Endpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "support/ServerWithLog.h"

using namespace std::chrono_literals;

namespace {

class FlightFormServer : public ::testing::Test, protected vel::test::ServerWithLog
{
protected:
    void SetUp() override { StartServer(); }

    std::unique_ptr<httplib::Client> Client() const { return ServerWithLog::Client(20s); }

    // The first flight FRA -> PMI of the one-way answer: its key and its price.
    std::pair<std::string, int> ListedFlight() const
    {
        const httplib::Headers headers{{"Authorization", "Basic UmF2ZW5ob2xtOnRxNTdr"}};
        const auto result = Client()->Get((std::string(CSearchEndpoints::kPath) +
                                              "?x=1&port=652&KID=556677&anzahl_treffer_seite=500&personen=25;25;"
                                              "&velmora=1&abflughafen=FRA;100&DLCRegion=PMI&termin=1800316800;100;1"
                                              "&packetmask=4&zielgebiets_kenner=0&formatierung=9728&country=de&uc=of")
                                              .c_str(),
            headers);
        EXPECT_TRUE(result);
        if (!result)
            return {};
        const SOneWayAnswer answer = ReadOneWayAnswer(
            CString(Utf8ToWide(result->body).c_str()), SOneWayRules{}, CString(L"PMI"), CString(L"Palma de Mallorca"));
        EXPECT_EQ(answer.form, EResultAnswer::Rows);
        if (answer.records.empty())
            return {};
        const SOneWayRow& row = answer.records.front();
        return {WideToUtf8(std::wstring(row.cells[OneWayCol::Key].Std())),
            std::stoi(std::wstring(row.cells[OneWayCol::PlainPrice].Std()))};
    }

    Json::Value Summary(const std::string& offer) const
    {
        const auto result = Client()->Post(
            "/klvelmoapplications/bookingmaskflight/public/offer", offer, "application/json; charset=utf-8");
        EXPECT_TRUE(result);
        Json::Value summary;
        if (!result)
            return summary;
        EXPECT_EQ(result->status, 200) << result->body;
        std::string errors;
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        EXPECT_TRUE(reader->parse(result->body.data(), result->body.data() + result->body.size(), &summary, &errors))
            << result->body;
        return summary;
    }

    std::string Log()
    {
        std::lock_guard lock(m_logMutex);
        std::string all;
        for (const std::string& line : m_log)
            all += line + "\n";
        return all;
    }
};

TEST_F(FlightFormServer, AListedFlightIsShownInWordsWithItsTravellersAndPrice)
{
    const auto [key, price] = ListedFlight();
    ASSERT_FALSE(key.empty());
    const Json::Value summary = Summary("{\"SessionId\":\"VAK-geheim-77\",\"OfferId\":\"" + key +
        "\",\"Travellers\":\"25;25;8;\",\"showPriceDetails\":1,\"XmlModus\":\"SAIR\",\"ShowInvoicePriceDetails\":0}");
    const std::string flight = summary["flight"].asString();
    EXPECT_NE(flight.find("FRA → PMI am "), std::string::npos) << flight;
    EXPECT_NE(flight.find(" Uhr"), std::string::npos) << flight;
    EXPECT_EQ(summary["travellers"].asString(), "2 Erwachsene, 1 Kind (8 Jahre)");
    EXPECT_EQ(summary["price"].asString(),
        std::to_string(price) + ",- je Erwachsener, zusammen " + std::to_string(2 * price + price / 2) + ",-");
    EXPECT_NE(summary["mode"].asString().find("SAIR"), std::string::npos);
    EXPECT_EQ(summary["session"].asString(), "Sitzung der Verfügbarkeitsprüfung erhalten");
    const std::string everything = Json::FastWriter().write(summary) + Log();
    EXPECT_EQ(everything.find("VAK-geheim"), std::string::npos) << everything;
}

TEST_F(FlightFormServer, AnOfferNoAnswerListedOrNoOfferAtAllSaysSo)
{
    const struct
    {
        const char* body;
        const char* flight;
        const char* travellers;
        const char* session;
    } cases[] = {
        {"{\"OfferId\":\"A-1\",\"Travellers\":\"25;\",\"XmlModus\":\"SE3FLIGHT\"}",
            "Angebot A-1 (kein Flug, den eine Suche gelistet hat)", "1 Erwachsener",
            "keine Verfügbarkeitsprüfung mitgegeben"},
        {"{}", "Das Angebot nennt keinen Flug.", "keine Reisenden angegeben", "keine Verfügbarkeitsprüfung mitgegeben"},
    };
    for (const auto& c : cases) {
        const Json::Value summary = Summary(c.body);
        EXPECT_EQ(summary["flight"].asString(), c.flight) << c.body;
        EXPECT_EQ(summary["travellers"].asString(), c.travellers) << c.body;
        EXPECT_EQ(summary["price"].asString(), "nicht bekannt") << c.body;
        EXPECT_EQ(summary["session"].asString(), c.session) << c.body;
    }
    // A body that is no offer is refused, and the form page says so itself.
    const auto refused =
        Client()->Post("/klvelmoapplications/bookingmaskflight/public/offer", "not json", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
}

}  // namespace
