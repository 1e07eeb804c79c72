#include "server/SearchFixture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "server/TestServer.h"

namespace {

constexpr std::array<const char*, 5> kMarkets{"DE", "PL", "FR", "GB", "NL"};

// 1 June 2027, 00:00 UTC: the first departure day of every offer and flight.
constexpr std::int64_t kFirstDeparture = 1811808000;
constexpr std::int64_t kDay = 86400;

constexpr std::array<const char*, 10> kDestinations{"Spanien", "Griechenland", "Türkei", "Ägypten", "Portugal",
    "Côte d'Azur", "Kroatien", "Zypern", "Vereinigte Arabische Emirate", "Wybrzeże Bałtyckie"};
constexpr std::array<const char*, 12> kPlaceNames{"Playa de Palma", "Cala d'Or", "Hersonissos", "Kemer", "El Gouna",
    "Maspalomas", "Puerto de la Cruz", "Międzyzdroje", "Sveti Stefan", "Çeşme", "Ölüdeniz", "Saint-Raphaël"};
constexpr std::array<const char*, 12> kHotelWords{"Sonnenhof", "Bellevue", "Mar Azul", "Łazienki", "Zur Mühle",
    "Les Étoiles", "Olivenhain", "Blue Lagoon", "Strandperle", "Kasbah", "Aurora", "Ørkenrose"};
constexpr std::array<const char*, 6> kHotelKinds{"Hotel", "Resort", "Aparthotel", "Club", "Villa", "Pension"};
constexpr std::array<const char*, 7> kRoomTexts{"Doppelzimmer", "Doppelzimmer Meerblick", "Einzelzimmer",
    "Familienzimmer mit Balkon", "Suite „Große Terrasse“", "Studio Słoneczne", "Chambre double côté mer"};
constexpr std::array<const char*, 6> kServices{
    "", "TRANSFER", "MIETWAGEN", "ZUG ZUM FLUG", "OHNE TRANSFER", "TRANSFER,MIETWAGEN"};
constexpr std::array<unsigned, 6> kServiceFlags{0x0, 0x800, 0x200, 0x1, 0x2, 0x800};
constexpr std::array<unsigned, 6> kRoomBits{0x1, 0x2, 0x4, 0x8, 0x2 | 0x100000, 0x10};
constexpr std::array<unsigned, 5> kMealBits{0x1, 0x2, 0x4, 0x8, 0x10};
constexpr std::array<int, 5> kDurations{7, 14, 10, 4, 3};
constexpr std::array<const char*, 4> kAccommodations{"FH1", "FW2", "BUN", "KAB"};

// FNV-1a over the parts, so every generated value follows from the question alone.
std::uint64_t Seed(std::initializer_list<std::string_view> parts)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::string_view part : parts) {
        for (char byte : part) {
            hash ^= static_cast<unsigned char>(byte);
            hash *= 0x100000001b3ULL;
        }
        hash ^= 0x1f;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// A second value from one seed.
std::uint64_t Next(std::uint64_t seed, unsigned step)
{
    std::uint64_t value = seed + 0x9e3779b97f4a7c15ULL * (step + 1);
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

int Pick(std::uint64_t seed, unsigned step, int low, int high)
{
    return low + static_cast<int>(Next(seed, step) % static_cast<std::uint64_t>(high - low + 1));
}

template <typename T, size_t N> const T& PickOf(const std::array<T, N>& values, std::uint64_t seed, unsigned step)
{
    return values[Next(seed, step) % N];
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::optional<int> Number(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Required(const CTestServer& server, const std::string& file)
{
    std::optional<std::string> content = server.ReadDataFile(file);
    if (!content)
        throw std::runtime_error("missing test server fixture " + file);
    return *content;
}

// Lines 2c and 2c + 1 of a region answer: the index list and the name list of column c, each
// "count|value|...". Region number k is named by name row index[k].
std::map<int, std::string> RegionsOfColumn(const std::string& indexLine, const std::string& nameLine)
{
    const std::vector<std::string> index = Split(indexLine, '|');
    const std::vector<std::string> names = Split(nameLine, '|');
    std::map<int, std::string> regions;
    for (size_t k = 1; k < index.size(); ++k) {
        const int regionNumber = static_cast<int>(k - 1);
        const std::optional<int> row = Number(index[k]);
        if (regionNumber == 0 || !row || *row < 0 || static_cast<size_t>(*row) + 1 >= names.size())
            continue;
        const std::string& name = names[static_cast<size_t>(*row) + 1];
        if (!name.empty())
            regions.emplace(regionNumber, name);
    }
    return regions;
}

bool ContainsWithoutCase(const std::string& text, const std::string& part)
{
    return Upper(text).find(Upper(part)) != std::string::npos;
}

unsigned OperatorMask(const std::string& travelType)
{
    if (travelType == "652")
        return 0x01;
    if (travelType == "653")
        return 0x02;
    if (travelType == "655")
        return 0x10;
    return 0x0C;
}

}  // namespace

CSearchFixture::CSearchFixture(const CTestServer& server)
{
    const std::string airports = Required(server, "reference/airports.txt");
    for (const char* market : kMarkets) {
        SMarket data;
        std::vector<std::string> lines =
            Split(Required(server, std::string("reference/regions-") + market + ".txt"), '\n');
        for (size_t column = 0; column < data.regions.size() && 2 * column + 1 < lines.size(); ++column)
            data.regions[column] = RegionsOfColumn(lines[2 * column], lines[2 * column + 1]);
        for (const std::string& airport : Split(airports, '|')) {
            const std::vector<std::string> fields = Split(airport, ';');
            if (fields.size() >= 3 && ContainsWithoutCase(fields[2], market))
                data.airports.push_back(fields[0]);
        }
        if (data.airports.size() < 2)
            throw std::runtime_error(std::string("too few airports for market ") + market);
        m_markets.emplace(market, std::move(data));
    }

    const std::string operators = Required(server, "reference/touroperators.xml");
    std::smatch filter;
    if (!std::regex_search(operators, filter, std::regex("<filterString>([^<]*)</filterString>")))
        throw std::runtime_error("tour-operator fixture without a filter string");
    std::vector<std::string> named;
    const std::regex shortName("<tourOperatorShort>([^<]*)</tourOperatorShort>");
    for (auto it = std::sregex_iterator(operators.begin(), operators.end(), shortName); it != std::sregex_iterator();
         ++it)
        named.push_back((*it)[1]);
    for (const std::string& entry : Split(filter[1], ';')) {
        const std::vector<std::string> fields = Split(entry, ',');
        if (fields.size() < 4 || std::find(named.begin(), named.end(), fields[0]) == named.end())
            continue;
        m_operators.push_back({fields[0], static_cast<unsigned>(Number(fields[3]).value_or(0))});
    }
    if (m_operators.empty())
        throw std::runtime_error("tour-operator fixture without named operators");
}

bool CSearchFixture::UsesObjectLayout(const std::string& travelType)
{
    return travelType == "655" || travelType == "657";
}

int CSearchFixture::RegionColumn(const std::string& travelType)
{
    if (travelType == "652")
        return 1;
    if (travelType == "653")
        return 2;
    if (travelType == "655")
        return 3;
    if (travelType == "657")
        return 4;
    return 0;
}

bool CSearchFixture::KnowsMarket(const std::string& market) const
{
    return FindMarket(market) != nullptr;
}

const CSearchFixture::SMarket* CSearchFixture::FindMarket(const std::string& market) const
{
    const auto it = m_markets.find(Upper(market));
    return it == m_markets.end() ? nullptr : &it->second;
}

std::vector<std::string> CSearchFixture::OperatorsFor(const std::string& travelType) const
{
    std::vector<std::string> codes;
    for (const SOperator& candidate : m_operators) {
        if (candidate.flags & OperatorMask(travelType))
            codes.push_back(candidate.code);
    }
    if (codes.empty()) {
        for (const SOperator& candidate : m_operators)
            codes.push_back(candidate.code);
    }
    return codes;
}

std::string CSearchFixture::AirportOf(const SMarket& market, std::uint64_t seed, const std::string& other) const
{
    const size_t count = market.airports.size();
    size_t index = Next(seed, 99) % count;
    if (market.airports[index] == other)
        index = (index + 1) % count;
    return market.airports[index];
}

std::vector<SSearchRegion> CSearchFixture::Regions(const std::string& market, const std::string& travelType) const
{
    std::vector<SSearchRegion> regions;
    const SMarket* data = FindMarket(market);
    if (!data)
        return regions;
    for (const auto& [regionId, name] : data->regions[RegionColumn(travelType)])
        regions.push_back(MakeRegion(market, travelType, regionId, name));
    return regions;
}

SSearchRegion CSearchFixture::MakeRegion(
    const std::string& market, const std::string& travelType, int regionId, const std::string& name) const
{
    const std::uint64_t seed = Seed({Upper(market), travelType, std::to_string(regionId)});
    SSearchRegion region;
    region.regionId = regionId;
    region.name = name;
    const size_t destination = Next(seed, 1) % kDestinations.size();
    region.countryRef = 100 + static_cast<int>(destination);
    region.destination = kDestinations[destination];
    region.topRegion = 900 + static_cast<int>(destination);
    region.hotelCount = Pick(seed, 2, 3, kMaxHotelsPerRegion);
    region.wishPercent = Pick(seed, 3, 55, 100);
    region.iata = AirportOf(*FindMarket(market), seed);
    region.marked = Next(seed, 4) % 5 == 0;
    region.lowestPrice = 0;
    for (int position = 1; position <= region.hotelCount; ++position) {
        const int price = MakeHotel(market, travelType, region, position).lowestPrice;
        if (position == 1 || price < region.lowestPrice)
            region.lowestPrice = price;
    }
    return region;
}

std::vector<SSearchPlace> CSearchFixture::Places(
    const std::string& market, const std::string& travelType, int regionId) const
{
    std::vector<SSearchPlace> places;
    const SMarket* data = FindMarket(market);
    if (!data || !data->regions[RegionColumn(travelType)].contains(regionId))
        return places;
    const std::uint64_t seed = Seed({Upper(market), travelType, std::to_string(regionId), "places"});
    const int count = Pick(seed, 0, 2, 4);
    for (int position = 1; position <= count; ++position)
        places.push_back({PickOf(kPlaceNames, seed, position), 500000 + 10 * regionId + position});
    return places;
}

std::vector<SSearchHotel> CSearchFixture::Hotels(
    const std::string& market, const std::string& travelType, int regionId) const
{
    std::vector<SSearchHotel> hotels;
    const SMarket* data = FindMarket(market);
    if (!data)
        return hotels;
    const auto& regions = data->regions[RegionColumn(travelType)];
    const auto it = regions.find(regionId);
    if (it == regions.end())
        return hotels;
    const SSearchRegion region = MakeRegion(market, travelType, regionId, it->second);
    for (int position = 1; position <= region.hotelCount; ++position)
        hotels.push_back(MakeHotel(market, travelType, region, position));
    return hotels;
}

SSearchHotel CSearchFixture::MakeHotel(
    const std::string& market, const std::string& travelType, const SSearchRegion& region, int position) const
{
    const std::uint64_t seed =
        Seed({Upper(market), travelType, std::to_string(region.regionId), std::to_string(position)});
    SSearchHotel hotel;
    hotel.iff = 1000000 + 1000 * region.regionId + position;
    const std::string word = PickOf(kHotelWords, seed, 0);
    // Now and then a name in quotes, which the answer has to write as "&quot;".
    hotel.name = std::string(PickOf(kHotelKinds, seed, 1)) + " " +
        (Next(seed, 2) % 7 == 0 ? "\"" + word + "\"" : word) + " " + std::to_string(position);
    const std::vector<SSearchPlace> places = Places(market, travelType, region.regionId);
    hotel.place = places.empty() ? region.name : places[Next(seed, 3) % places.size()].name;
    hotel.regionId = region.regionId;
    hotel.iata = region.iata;
    hotel.wishPercent = Pick(seed, 4, 40, 100);
    hotel.features = Pick(seed, 5, 0, 15);
    hotel.days = PickOf(kDurations, seed, 6);
    hotel.ownStars = Pick(seed, 7, 2, 5);
    hotel.minStars = std::max(1, hotel.ownStars - 1);
    hotel.maxStars = std::min(6, hotel.ownStars + 1);
    // Scores: the hotel number, the count of reviews, then the rating value and three others.
    const int ratingValue = Next(seed, 8) % 6 == 0 ? 100 : Pick(seed, 9, 1, 99);
    hotel.rating = std::to_string(hotel.iff % 1000) + "_" + std::to_string(Pick(seed, 10, 3, 900)) + "_" +
        std::to_string(ratingValue) + "_" + std::to_string(Pick(seed, 11, 1, 99)) + "_" +
        std::to_string(Pick(seed, 12, 1, 99)) + "_" + std::to_string(Pick(seed, 13, 1, 99));
    hotel.marked = Next(seed, 14) % 6 == 0;
    const std::vector<std::string> operators = OperatorsFor(travelType);
    const int operatorCount = Pick(seed, 15, 1, 4);
    for (int i = 0; i < operatorCount; ++i) {
        const std::string& code = operators[Next(seed, 16 + i) % operators.size()];
        if (std::find(hotel.operators.begin(), hotel.operators.end(), code) == hotel.operators.end())
            hotel.operators.push_back(code);
    }
    hotel.accommodation = PickOf(kAccommodations, seed, 21);

    hotel.lowestPrice = 0;
    hotel.offerCount = std::max(Pick(seed, 22, 4, 12), m_minimumOffers.load());
    for (int offerPosition = 1; offerPosition <= hotel.offerCount; ++offerPosition) {
        const SSearchOffer offer = MakeOffer(market, travelType, hotel, offerPosition);
        if (offerPosition == 1 || offer.price < hotel.lowestPrice) {
            hotel.lowestPrice = offer.price;
            hotel.topOperator = offer.touroperator;
            hotel.topRoomBits = offer.roomBits;
            hotel.topMealBit = offer.mealBit;
        }
    }
    return hotel;
}

std::optional<SSearchHotel> CSearchFixture::FindHotel(
    const std::string& market, const std::string& travelType, int iff) const
{
    const int regionId = (iff - 1000000) / 1000;
    const int position = (iff - 1000000) % 1000;
    if (iff < 1000000 || position < 1)
        return std::nullopt;
    const std::vector<SSearchHotel> hotels = Hotels(market, travelType, regionId);
    if (position > static_cast<int>(hotels.size()))
        return std::nullopt;
    return hotels[static_cast<size_t>(position - 1)];
}

std::optional<SSearchHotel> CSearchFixture::FindHotelByName(
    const std::string& market, const std::string& travelType, const std::string& text) const
{
    if (text.empty())
        return std::nullopt;
    for (const SSearchRegion& region : Regions(market, travelType)) {
        for (const SSearchHotel& hotel : Hotels(market, travelType, region.regionId)) {
            if (ContainsWithoutCase(hotel.name, text))
                return hotel;
        }
    }
    return std::nullopt;
}

std::vector<SSearchOffer> CSearchFixture::Offers(
    const std::string& market, const std::string& travelType, int iff) const
{
    std::vector<SSearchOffer> offers;
    const std::optional<SSearchHotel> hotel = FindHotel(market, travelType, iff);
    if (!hotel)
        return offers;
    for (int position = 1; position <= hotel->offerCount; ++position)
        offers.push_back(MakeOffer(market, travelType, *hotel, position));
    return offers;
}

SSearchOffer CSearchFixture::MakeOffer(
    const std::string& market, const std::string& travelType, const SSearchHotel& hotel, int position) const
{
    const std::uint64_t seed = Seed({Upper(market), travelType, std::to_string(hotel.iff), std::to_string(position)});
    const SMarket& data = *FindMarket(market);
    SSearchOffer offer;
    offer.bookingId = 40000000 + static_cast<std::int64_t>(hotel.iff % 100000) * 100 + position;
    offer.days = PickOf(kDurations, seed, 0);
    offer.departure = kFirstDeparture + Pick(seed, 1, 0, 60) * kDay + Pick(seed, 2, 5, 21) * 3600;
    offer.departureIata = travelType == "653" || travelType == "655" ? "" : AirportOf(data, seed, hotel.iata);
    offer.roomBits = PickOf(kRoomBits, seed, 3);
    offer.mealBit = PickOf(kMealBits, seed, 4);
    offer.touroperator = hotel.operators[Next(seed, 5) % hotel.operators.size()];
    offer.price = 100 * Pick(seed, 6, 2, 25) + Pick(seed, 7, 0, 99);
    static constexpr std::array<unsigned, 8> kStatus{0x0, 0x0, 0x1, 0x2, 0x3, 0x4, 0x8, 0x100};
    offer.status = PickOf(kStatus, seed, 8);
    offer.roomText = PickOf(kRoomTexts, seed, 9);
    offer.bold = Next(seed, 10) % 8 == 0;
    offer.services = PickOf(kServices, seed, 11);
    offer.hotelCode = hotel.iata + std::to_string(hotel.iff % 10000);
    offer.travelType = travelType;
    offer.programType = Next(seed, 12) % 2 == 0 ? "PAUSCHAL" : "BAUSTEIN";
    offer.serviceFlags = PickOf(kServiceFlags, seed, 13);
    offer.bookingCode = "BC" + std::to_string(offer.bookingId % 100000);
    offer.percent = Pick(seed, 14, 50, 100);
    offer.marked = Next(seed, 15) % 6 == 0;
    offer.destinationIata = hotel.iata;
    return offer;
}

std::vector<SSearchFlight> CSearchFixture::OneWayFlights(const std::string& market, const SFlightRoute& route) const
{
    std::vector<SSearchFlight> flights;
    const SMarket* data = FindMarket(market);
    if (!data)
        return flights;
    auto known = [&](const std::string& code) {
        return code.empty() || std::find(data->airports.begin(), data->airports.end(), code) != data->airports.end();
    };
    if (!known(route.from) || !known(route.to) || (!route.from.empty() && route.from == route.to))
        return flights;
    const std::uint64_t routeSeed = Seed({Upper(market), route.from + "|" + route.to, "oneway"});
    const std::string departureIata = route.from.empty() ? AirportOf(*data, routeSeed) : route.from;
    const std::string destinationIata =
        route.to.empty() ? AirportOf(*data, Next(routeSeed, 1), departureIata) : route.to;
    const std::int64_t firstDay = route.firstDay > 0 ? route.firstDay - route.firstDay % kDay : kFirstDeparture;
    const std::vector<std::string> operators = OperatorsFor("652");
    const int count = Pick(routeSeed, 2, 6, 15);
    for (int position = 1; position <= count; ++position) {
        const std::uint64_t seed = Next(routeSeed, 10 + position);
        SSearchFlight flight;
        flight.key = 70000000 + static_cast<std::int64_t>(routeSeed % 100000) * 100 + position;
        const int dayOffset = Pick(seed, 0, 0, 29);
        const int departureMinute = Pick(seed, 1, 5 * 60, 21 * 60);
        const int arrivalMinute = departureMinute + Pick(seed, 2, 60, 300);
        flight.departure = firstDay + dayOffset * kDay + departureMinute * 60;
        flight.departureIata = departureIata;
        flight.destinationIata = destinationIata;
        flight.touroperator = operators[Next(seed, 3) % operators.size()];
        flight.price = Pick(seed, 4, 39, 420);
        // The second flight of every route is booked out, others now and then.
        flight.flags = position == 2 || Next(seed, 5) % 5 == 0 ? 0x4 : 0x0;
        flight.flightNumber = flight.touroperator.substr(0, 2) + std::to_string(Pick(seed, 6, 100, 9999));
        char times[64];
        const std::time_t day = static_cast<std::time_t>(firstDay + dayOffset * kDay);
        std::tm utc{};
        gmtime_r(&day, &utc);
        std::snprintf(times, sizeof times, "%02d.%02d. %02d:%02d - %02d:%02d", utc.tm_mday, utc.tm_mon + 1,
            departureMinute / 60, departureMinute % 60, (arrivalMinute / 60) % 24, arrivalMinute % 60);
        // Every fourth flight leaves its times out; the client then takes the number from the
        // service field.
        flight.times = position % 4 == 0 ? "" : std::string(times) + "|" + flight.flightNumber;
        flight.percent = Pick(seed, 7, 50, 100);
        flight.marked = position == 3 || Next(seed, 8) % 6 == 0;
        flights.push_back(std::move(flight));
    }
    std::stable_sort(flights.begin(), flights.end(),
        [](const SSearchFlight& left, const SSearchFlight& right) { return left.percent > right.percent; });
    return flights;
}
