#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CTestServer;

// One region of a regions answer.
struct SSearchRegion
{
    int countryRef = 0;
    int regionId = 0;  // a region number of the market's region table, column of the travel type
    std::string name;  // the name the region table gives that number
    int topRegion = 0;
    std::string destination;
    int hotelCount = 0;
    int wishPercent = 0;
    int lowestPrice = 0;  // the lowest price of its hotels
    std::string iata;     // destination airport
    bool marked = false;
};

struct SSearchPlace
{
    std::string name;
    int iff = 0;
};

// One hotel (or holiday-home object) of a hotels answer.
struct SSearchHotel
{
    std::string name;  // plain text; the answer writes '"' as "&quot;"
    int iff = 0;
    std::string place;
    int regionId = 0;
    std::string iata;
    int wishPercent = 0;
    int features = 0;  // 0x1 .. 0x8
    int days = 0;
    int lowestPrice = 0;  // the lowest price of its offers
    int ownStars = 0;
    int minStars = 0;
    int maxStars = 0;
    std::string rating;  // '_'-separated scores, the third one the rating value (0 and 100: none)
    bool marked = false;
    std::vector<std::string> operators;
    std::string topOperator;
    unsigned topRoomBits = 0;
    unsigned topMealBit = 0;
    std::string accommodation;  // object layout only
    int offerCount = 0;
};

// One offer of an offers answer.
struct SSearchOffer
{
    std::int64_t bookingId = 0;
    std::int64_t departure = 0;  // seconds since 1970, UTC
    int days = 0;
    std::string departureIata;
    unsigned roomBits = 0;
    unsigned mealBit = 0;
    std::string touroperator;
    int price = 0;
    unsigned status = 0;  // 0x1 child reduction, 0x2 early booking, 0x4 flight / 0x8 hotel booked out, 0x100 on request
    std::string roomText;
    bool bold = false;
    std::string services;  // ','-separated
    std::string hotelCode;
    std::string travelType;
    std::string programType;
    unsigned serviceFlags = 0;  // written as hexadecimal, 0 as "0"
    std::string bookingCode;
    int percent = 0;
    bool marked = false;
    std::string destinationIata;
};

// The route of a one-way question: departure and destination airport (empty: any) and the first
// day of the flights (seconds since 1970; 0: the fixture's first departure day).
struct SFlightRoute
{
    std::string from;
    std::string to;
    std::int64_t firstDay = 0;
};

// One flight of a one-way answer.
struct SSearchFlight
{
    std::int64_t key = 0;
    std::int64_t departure = 0;
    std::string departureIata;
    std::string touroperator;
    int price = 0;
    unsigned flags = 0;  // 0x4 booked out
    std::string times;   // "<date> <dep> - <arr>|<flight number>"; empty for some flights
    std::string flightNumber;
    int percent = 0;
    bool marked = false;
    std::string destinationIata;
};

// The search results of the test server, made up from the login's reference data: the same
// question always gives the same results, and every region number, airport code and tour
// operator is one the client knows from the login (regions-<market>.txt, airports.txt,
// touroperators.xml). Each hotel's lowest price is the lowest of its offers, each region's the
// lowest of its hotels, and a region's hotel count is the number of hotels it lists.
//
// Keys: a hotel's IFF is 1000000 + 1000 * region number + its position (from 1), so an offers
// question finds its hotel without a table; places are 500000 + 10 * region number + position.
// Region number 0 stands for "no region" in hotel questions, so no region has it.
class CSearchFixture
{
public:
    static constexpr int kMaxHotelsPerRegion = 30;

    explicit CSearchFixture(const CTestServer& server);

    // Every hotel gets at least `count` offers (0, the default: the fixture's own 4 to 12), so
    // that an offers question can fill a whole page. May be changed while the server runs.
    void SetMinimumOffersPerHotel(int count) { m_minimumOffers = count; }

    // Markets with fixture data: DE PL FR GB NL (any case); none for any other.
    bool KnowsMarket(const std::string& market) const;
    std::vector<SSearchRegion> Regions(const std::string& market, const std::string& travelType) const;
    std::vector<SSearchPlace> Places(const std::string& market, const std::string& travelType, int regionId) const;
    std::vector<SSearchHotel> Hotels(const std::string& market, const std::string& travelType, int regionId) const;
    std::optional<SSearchHotel> FindHotel(const std::string& market, const std::string& travelType, int iff) const;
    // The first hotel, over all regions, whose name contains `text` (ASCII letters without
    // regard to case).
    std::optional<SSearchHotel> FindHotelByName(
        const std::string& market, const std::string& travelType, const std::string& text) const;
    std::vector<SSearchOffer> Offers(const std::string& market, const std::string& travelType, int iff) const;
    // The flights of a route, sorted by wish fulfilment, highest first. An airport the route does
    // not name is made up from the route; a named airport the market does not know, or the same
    // airport at both ends, gives no flights.
    std::vector<SSearchFlight> OneWayFlights(const std::string& market, const SFlightRoute& route) const;

    // Holiday homes (655) and cruises (657) come as objects, in the longer record.
    static bool UsesObjectLayout(const std::string& travelType);
    // The region-table column of a travel-type code: 1 = 652, 2 = 653, 3 = 655, 4 = 657, else 0.
    static int RegionColumn(const std::string& travelType);

private:
    struct SMarket
    {
        // Per region-table column: region number -> name.
        std::array<std::map<int, std::string>, 5> regions;
        std::vector<std::string> airports;
    };
    struct SOperator
    {
        std::string code;
        unsigned flags = 0;
    };

    const SMarket* FindMarket(const std::string& market) const;
    std::vector<std::string> OperatorsFor(const std::string& travelType) const;
    SSearchRegion MakeRegion(
        const std::string& market, const std::string& travelType, int regionId, const std::string& name) const;
    SSearchHotel MakeHotel(
        const std::string& market, const std::string& travelType, const SSearchRegion& region, int position) const;
    SSearchOffer MakeOffer(
        const std::string& market, const std::string& travelType, const SSearchHotel& hotel, int position) const;
    std::string AirportOf(const SMarket& market, std::uint64_t seed, const std::string& other = {}) const;

    std::map<std::string, SMarket> m_markets;  // by upper-case market
    std::vector<SOperator> m_operators;        // the operators named in the tour-operator section
    std::atomic<int> m_minimumOffers{0};
};
