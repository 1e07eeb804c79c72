// The export service's records carry the exported offer's own price and place, as the search
// world lists them, with the travellers of the request, in the form of each reservation client;
// an offer the world does not hold gets a record without price and place.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/Endpoints.h"
#include "server/HtmlText.h"
#include "server/SearchFixture.h"
#include "server/TestServer.h"

namespace {

using namespace std::chrono_literals;

// Used by the helper and by the booking test at the end, which builds its own query.
constexpr const char* kExport = "/vr-scripts/api/crs_export.php";
// Market and travel type serve both the look-up in the world and the export request. They have to
// agree, or the service would be asked for an offer of another market or type than the one
// compared with.
constexpr const char* kMarket = "DE";
constexpr const char* kTravelType = "654";

// Holds a running server and the search world made from it. SetUp picks one hotel and one offer,
// and the tests compare the exported records with exactly these.
class CrsExportEndpoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAllEndpoints(m_server);
        m_server.Start();
        m_world = std::make_unique<CSearchFixture>(m_server);
        const std::vector<SSearchRegion> regions = m_world->Regions(kMarket, kTravelType);
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty hotel or offer.
        ASSERT_FALSE(regions.empty());
        const std::vector<SSearchHotel> hotels = m_world->Hotels(kMarket, kTravelType, regions[0].regionId);
        ASSERT_FALSE(hotels.empty());
        m_hotel = hotels[0];
        const std::vector<SSearchOffer> offers = m_world->Offers(kMarket, kTravelType, m_hotel.iff);
        // Two offers are needed because the second one is picked below.
        ASSERT_GE(offers.size(), 2u);
        // The second offer, so that a lookup that takes the hotel's first one shows.
        m_offer = offers[1];
    }

    // Sends one export request for the chosen hotel and operator, while client, target and booking
    // id vary. Without an answer it returns a text that equals no record, so the comparison fails
    // and shows the reason.
    std::string Export(const std::string& crs, const std::string& target, const std::string& bookingId) const
    {
        httplib::Client client(m_server.BaseUrl());
        client.set_read_timeout(10s);
        httplib::Headers headers{{"Authorization", std::string("Basic ") + m_server.BasicCredential()}};
        const std::string query = std::string(kExport) + "?SID=S1&exporttarget=" + target + "&crs=" + crs +
            "&country=" + kMarket + "&Buchungs_ID=" + bookingId + "&veranstalter=" + m_offer.touroperator +
            "&port=" + kTravelType + "&IFF=" + std::to_string(m_hotel.iff) + "&personen=25;25;8";
        const auto result = client.Get(query, headers);
        return result ? result->body : "(no answer)";
    }

    // Declared before m_world, which is made from it, so the server outlives the world.
    CTestServer m_server;
    std::unique_ptr<CSearchFixture> m_world;
    SSearchHotel m_hotel;
    SSearchOffer m_offer;
};

TEST_F(CrsExportEndpoints, RecordsCarryTheOffersOwnPricePlaceAndTravellers)
{
    const std::string id = std::to_string(m_offer.bookingId);
    // The price per person as the offers grid lists it, and what two adults and a child pay.
    const std::string price = std::to_string(m_offer.price);
    // The child pays half, rounded down: a price of 399 gives 2 * 399 + 199 = 997.
    const std::string total = std::to_string(2 * m_offer.price + m_offer.price / 2);
    const std::string va = m_offer.touroperator;
    // The first two clients get lines ending in CR LF, with the euro sign after the prices.
    // JackPlus gets a query string and the last client an XML text, both with bare numbers. The
    // place is written to suit each form: plain in the lines, percent-encoded in the query string
    // and HTML-escaped in the XML.
    const struct
    {
        const char* crs;
        const char* target;
        std::string record;
    } cases[] = {
        {"Merlin-Web", "TOMA",
            "KLEXPORT Merlin-Web TOMA\r\nVA=" + va + "\r\nBID=" + id + "\r\nPORT=654\r\nPERSONEN=25;25;8\r\nPREIS=" +
                price + " \xE2\x82\xAC\r\nGESAMTPREIS=" + total + " \xE2\x82\xAC\r\nORT=" + m_hotel.place + "\r\n"},
        {"Sabre_Shop_Holiday", "TOMA",
            "KLEXPORT Sabre_Shop_Holiday TOMA\r\nVA=" + va + "\r\nBID=" + id +
                "\r\nPORT=654\r\nPERSONEN=25;25;8\r\nPREIS=" + price + " \xE2\x82\xAC\r\nGESAMTPREIS=" + total +
                " \xE2\x82\xAC\r\nORT=" + m_hotel.place + "\r\n"},
        {"JackPlus", "TOMA",
            "fill=1&ziel=TOMA&va=" + va + "&bid=" + id + "&personen=25;25;8&preis=" + price + "&gesamtpreis=" + total +
                "&ort=" + httplib::detail::encode_query_param(m_hotel.place)},
        {"JACKPLUS+IRIS", "IPL-Jack",
            "xml=<OFFER Lang=\"DE\"><VA>" + va + "</VA><BID>" + id + "</BID><PREIS>" + price + "</PREIS><GESAMTPREIS>" + total +
                "</GESAMTPREIS><ORT>" +
                HtmlEscaped(m_hotel.place) + "</ORT></OFFER>"},
    };
    // Compares whole records, so an additional, missing or reordered field fails too.
    for (const auto& c : cases)
        EXPECT_EQ(Export(c.crs, c.target, id), c.record) << c.crs;
}

TEST_F(CrsExportEndpoints, AnOfferTheWorldDoesNotHoldHasNoPriceOrPlace)
{
    // One id is a fixed number, the other lies 500 above a real booking of the same hotel. The
    // record still repeats the request's own values but ends after PERSONEN, with no PREIS,
    // GESAMTPREIS or ORT line.
    for (const std::string& id : {std::string("4000"), std::to_string(m_offer.bookingId + 500)}) {
        const std::string record = Export("Merlin-Web", "TOMA", id);
        EXPECT_EQ(record,
            "KLEXPORT Merlin-Web TOMA\r\nVA=" + m_offer.touroperator + "\r\nBID=" + id +
                "\r\nPORT=654\r\nPERSONEN=25;25;8\r\n")
            << id;
    }
}

}  // namespace

// Loads a booking by its number alone, without operator, hotel or travellers in the request, so
// what comes back on these has to be the world's own.
TEST_F(CrsExportEndpoints, ABookingLoadedByItsNumberComesBackAsTheWorldsBooking)
{
    httplib::Client client(m_server.BaseUrl());
    client.set_read_timeout(10s);
    const httplib::Headers headers{{"Authorization", std::string("Basic ") + m_server.BasicCredential()}};
    // Every request names port 653, yet one booking comes back as PAUS and the other as FLUG,
    // which shows that the travel type is taken from the booking and not from the request.
    const auto load = [&](const std::string& number) {
        const auto result = client.Get(std::string(kExport) + "?SID=S1&exporttarget=TOMA&country=DE" +
                "&action=9&header=-1&Buchungs_ID=" + number + "&port=653&KLUSERID=9",
            headers);
        return result ? result->body : std::string("(no answer)");
    };
    // A package for two, from 1 to 8 July 2027 in the mask's form of day, month and year.
    const std::string package = load("4711");
    for (const char* part : {"<KLBUCHID>4711</KLBUCHID>", "<Action>DI</Action>", "<TourOperator>FTI</TourOperator>",
             "<TravelType>PAUS</TravelType>", "<NumberOfPersons>2</NumberOfPersons>", "<Service>PMI1001</Service>",
             "<DateOfDeparture>010727</DateOfDeparture>", "<DateOfReturn>080727</DateOfReturn>", "<Age>25</Age>"})
        EXPECT_NE(package.find(part), std::string::npos) << part << "\n" << package;
    // A flight on 12 September 2027 with the destination as its service.
    const std::string flight = load("4712");
    for (const char* part : {"<TravelType>FLUG</TravelType>", "<Request>F</Request>", "<Service>HRG</Service>",
             "<DateOfDeparture>120927</DateOfDeparture>"})
        EXPECT_NE(flight.find(part), std::string::npos) << part << "\n" << flight;
    // Searched without the angle bracket, so the name may not occur in any form: this flight has
    // no return.
    EXPECT_EQ(flight.find("DateOfReturn"), std::string::npos) << flight;
    // A number the world does not hold is the service's own error, which the program reports as one.
    EXPECT_EQ(load("9999").rfind("ERROR #41: ", 0), 0u) << load("9999");
}
