#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/SearchFilter.h"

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
    std::vector<std::string> airports;  // every destination airport of the region, `iata` first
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
    int features = 0;     // 0x1 .. 0x8
    int days = 0;         // the days of its cheapest offer
    int lowestPrice = 0;  // the lowest price of its offers
    int ownStars = 0;
    int minStars = 0;
    int maxStars = 0;
    std::string rating;  // '_'-separated scores, the third one the rating value (0 and 100: none)
    bool marked = false;
    std::vector<std::string> operators;     // those with offers the question lists
    std::vector<std::string> operatorPool;  // every operator of the hotel: its offers' operators
    std::string topOperator;
    unsigned topRoomBits = 0;
    unsigned topMealBit = 0;
    std::string accommodation;  // object layout only
    int offerCount = 0;         // of the question's filter
    int allOffers = 0;          // without a filter
    int placeIff = 0;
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
    int capacity = 0;  // persons the room takes
    bool transfer = false;
    bool rentalCar = false;
    bool train = false;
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
// touroperators.xml). The world is that of reference/world.txt: each region lies in its country,
// is reached through its real destination airports, and its hotels lie in its places; a market's
// flights leave from the airports of its own country.
//
// Every question may carry a filter (CSearchFilter): a region then lists the hotels that pass it,
// a hotel the offers that pass it, and each lowest price and count is that of what passes, so
// that region, hotel and offer answers of one question agree.
//
// Keys: a hotel's IFF is 1000000 + 1000 * region number + its position (from 1), so an offers
// question finds its hotel without a table (a hotel past position 999, which only a raised
// minimum of hotels makes, is kManyHotelsIff + 100000 * region number + its position); places are
// 500000 + 10 * region number + position.
// Region number 0 stands for "no region" in hotel questions, so no region has it.
class CSearchFixture
{
public:
    static constexpr int kMaxHotelsPerRegion = 30;
    // The seats of a charter offer: more than any party the form can ask for.
    static constexpr int kFlightSeats = 9;

    explicit CSearchFixture(const CTestServer& server);

    // Every hotel gets at least `count` offers (0, the default: the fixture's own 4 to 12), so
    // that an offers question can fill a whole page. May be changed while the server runs.
    void SetMinimumOffersPerHotel(int count) { m_minimumOffers = count; }
    // Every region gets at least `count` hotels (0, the default: the fixture's own 3 to 30), so
    // that a hotels question can fill a big page (the benchmarks of big result lists). May be
    // changed while the server runs.
    void SetMinimumHotelsPerRegion(int count) { m_minimumHotels = count; }
    static constexpr int kManyHotelsIff = 100000000;

    // Markets with fixture data: DE PL FR GB NL (any case); none for any other.
    bool KnowsMarket(const std::string& market) const;
    // The regions with at least one hotel that passes the filter.
    std::vector<SSearchRegion> Regions(
        const std::string& market, const std::string& travelType, const CSearchFilter& filter = {}) const;
    std::vector<SSearchPlace> Places(const std::string& market, const std::string& travelType, int regionId) const;
    // The hotels of a region that pass the filter and have an offer that does.
    std::vector<SSearchHotel> Hotels(
        const std::string& market, const std::string& travelType, int regionId, const CSearchFilter& filter = {}) const;
    std::optional<SSearchHotel> FindHotel(const std::string& market, const std::string& travelType, int iff) const;
    // The first hotel, over all regions, whose name contains `text` (ASCII letters without
    // regard to case).
    std::optional<SSearchHotel> FindHotelByName(
        const std::string& market, const std::string& travelType, const std::string& text) const;
    // The offers of a hotel that pass the filter (none when the hotel or its region does not).
    // Flight offers (652) are asked for by region: `iff` is then the region number (RegionOffers).
    std::vector<SSearchOffer> Offers(
        const std::string& market, const std::string& travelType, int iff, const CSearchFilter& filter = {}) const;
    // The offer of a booking id of the offers answers, whatever the question (its departure on
    // the fixture's own days); none for an id that names no offer of a hotel of the market.
    std::optional<SSearchOffer> FindOffer(
        const std::string& market, const std::string& travelType, std::int64_t bookingId) const;
    // The offers of a region's hotels that pass the filter, hotel by hotel in the hotels answer's
    // order (none for a region the market lacks).
    std::vector<SSearchOffer> RegionOffers(
        const std::string& market, const std::string& travelType, int regionId, const CSearchFilter& filter = {}) const;
    // The flights of a route, sorted by wish fulfilment, highest first. An airport the route does
    // not name is made up from the route (a departure airport of the market, a destination of
    // its flight regions); a named airport the market does not know, or the same airport at both
    // ends, gives no flights. The filter's operators and price narrow them.
    std::vector<SSearchFlight> OneWayFlights(
        const std::string& market, const SFlightRoute& route, const CSearchFilter& filter = {}) const;

    // The market's departure airports.
    std::vector<std::string> Departures(const std::string& market) const;

    // Holiday homes (655) and cruises (657) come as objects, in the longer record.
    static bool UsesObjectLayout(const std::string& travelType);
    // The region-table column of a travel-type code: 1 = 652, 2 = 653, 3 = 655, 4 = 657, else 0.
    static int RegionColumn(const std::string& travelType);

private:
    // One region of the world file.
    struct SWorldRegion
    {
        std::string name;
        int countryRef = 0;
        std::string country;
        std::string nameGroup;
        std::vector<std::string> airports;
        std::vector<std::string> places;
        // The row of its name in the region answer: the region ids of the form count from it.
        int nameRow = -1;
    };
    struct SMarket
    {
        // Per region-table column: region number -> its place in the world.
        std::array<std::map<int, SWorldRegion>, 5> regions;
        std::vector<std::string> airports;    // every airport the market knows
        std::vector<std::string> departures;  // where its flights leave from
        int language = 0;                     // de pl fr en nl
    };
    struct SOperator
    {
        std::string code;
        unsigned flags = 0;
    };
    struct SNameGroup
    {
        std::vector<std::string> kinds;
        std::vector<std::string> words;
    };

    void ReadWorld(const std::string& text);
    const SMarket* FindMarket(const std::string& market) const;
    const SWorldRegion* FindRegion(const std::string& market, const std::string& travelType, int regionId) const;
    std::vector<std::string> OperatorsFor(const std::string& travelType) const;
    SSearchRegion MakeRegion(const std::string& market, const std::string& travelType, int regionId,
        const SWorldRegion& world, const CSearchFilter& filter) const;
    // Every hotel of a region with the offers that pass the filter counted in.
    std::vector<SSearchHotel> AllHotels(const std::string& market, const std::string& travelType, int regionId,
        const SWorldRegion& world, const CSearchFilter& filter) const;
    SSearchHotel MakeHotel(const std::string& market, const std::string& travelType, int regionId,
        const SWorldRegion& world, int position) const;
    void CountOffers(const std::string& market, const std::string& travelType, SSearchHotel& hotel,
        const CSearchFilter& filter) const;
    // The hotel's offers that pass the filter, appended.
    void AppendOffers(const std::string& market, const std::string& travelType, const SSearchHotel& hotel,
        const CSearchFilter& filter, std::vector<SSearchOffer>& offers) const;
    SSearchOffer MakeOffer(const std::string& market, const std::string& travelType, const SSearchHotel& hotel,
        int position, std::int64_t firstDay) const;
    static CSearchFilter::SOfferFacts FactsOf(const SSearchOffer& offer);

    std::map<std::string, SMarket> m_markets;  // by upper-case market
    std::map<std::string, SNameGroup> m_nameGroups;
    std::vector<SOperator> m_operators;  // the operators named in the tour-operator section
    std::atomic<int> m_minimumOffers{0};
    std::atomic<int> m_minimumHotels{0};
};
