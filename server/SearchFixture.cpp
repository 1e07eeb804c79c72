/*
 * Generates the test server's search answers (regions, hotels, offers, one-way flights) on demand
 * instead of storing them. The constructor loads the reference files into m_markets, m_nameGroups
 * and m_operators, which the const lookups then read. Values are hashed from market, travel type
 * and ids, so the same question repeats its answer while m_minimumHotels and m_minimumOffers stay
 * unchanged, and an id leads back to its hotel or offer. Regions builds on Hotels, Hotels on
 * AllHotels, and that on MakeHotel and CountOffers. The filter selects among generated data and
 * stays out of the hashes; its first day just shifts departures.
 */
#include "server/SearchFixture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "server/TestServer.h"

namespace {

// 1 June 2027, 00:00 UTC: the first departure day of every offer and flight.
constexpr std::int64_t kFirstDeparture = 1811808000;
constexpr std::int64_t kDay = 86400;
// An offer's booking id is this + 100 * (its hotel's IFF % 100000) + its position (1 ...).
constexpr std::int64_t kFirstBookingId = 40000000;

// The rooms of the offers: room bits (line 4), the persons they take and their text in the
// language of each market (de pl fr en nl).
struct SRoomKind
{
    unsigned bits;
    // Compared with the number of persons asked for: a party larger than this does not get the
    // room.
    int capacity;
    std::array<const char*, 5> texts;
};
// The sea view double carries two bits, so it answers a question for a double room as well as one
// for the view; 0x100000 is CSearchFilter::kSeaView. PickOf chooses by position, so adding or
// reordering rows changes the offers generated from the same seeds.
constexpr std::array<SRoomKind, 8> kRooms{{
    {0x40, 2, {"Doppelzimmer", "Pokój dwuosobowy", "Chambre double", "Double room", "Tweepersoonskamer"}},
    {0x40 | 0x100000, 2,
        {"Doppelzimmer Meerblick", "Pokój dwuosobowy z widokiem na morze", "Chambre double vue mer",
            "Double room sea view", "Tweepersoonskamer zeezicht"}},
    {0x20, 1, {"Einzelzimmer", "Pokój jednoosobowy", "Chambre individuelle", "Single room", "Eenpersoonskamer"}},
    {0x4, 4,
        {"Familienzimmer mit Balkon", "Pokój rodzinny z balkonem", "Chambre familiale avec balcon",
            "Family room with balcony", "Familiekamer met balkon"}},
    {0x10, 3,
        {"Suite „Große Terrasse“", "Apartament „Duży Taras“", "Suite « Grande Terrasse »", "Suite 'Grand Terrace'",
            "Suite „Groot Terras“"}},
    {0x2, 2, {"Studio", "Studio", "Studio", "Studio", "Studio"}},
    {0x80, 4, {"Appartement", "Apartament", "Appartement", "Apartment", "Appartement"}},
    {0x8, 4, {"Bungalow", "Bungalow", "Bungalow", "Bungalow", "Bungalow"}},
}};
// These bits overlap none of the room codes of "&zimmer=", so a room criterion taken from that
// parameter would refuse every holiday home. FromParameters therefore leaves it out for travel
// type 655.
constexpr std::array<SRoomKind, 2> kHolidayHomes{{
    {0x2000, 4,
        {"Ferienwohnung", "Apartament wakacyjny", "Appartement de vacances", "Holiday flat", "Vakantieappartement"}},
    {0x4000, 6, {"Ferienhaus", "Dom wakacyjny", "Maison de vacances", "Holiday cottage", "Vakantiehuis"}},
}};
// The services of an offer (line 15), its service flags and what it includes.
struct SServices
{
    // The text alone is not evaluated by the filter; the three booleans are what PassesOffer
    // compares, so text, flags and booleans of a row must be changed together.
    const char* text;
    unsigned flags;
    bool transfer;
    bool rentalCar;
    bool train;
};
// "OHNE TRANSFER" and the empty row both have transfer set to false, so a question for offers
// without a transfer finds either. The last row satisfies a transfer and a rental car criterion at
// once.
constexpr std::array<SServices, 6> kServices{{
    {"", 0x0, false, false, false},
    {"TRANSFER", 0x800, true, false, false},
    {"MIETWAGEN", 0x200, false, true, false},
    {"ZUG ZUM FLUG", 0x1, false, false, true},
    {"OHNE TRANSFER", 0x2, false, false, false},
    {"TRANSFER,MIETWAGEN", 0x800, true, true, false},
}};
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
        // A separator byte is hashed after each part, so that {"1", "23"} and {"12", "3"} give
        // different seeds. Without it, region 1 with hotel 23 and region 12 with hotel 3 would
        // share their values.
        hash ^= 0x1f;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// A second value from one seed.
std::uint64_t Next(std::uint64_t seed, unsigned step)
{
    // The step selects an independent value, and step + 1 makes step 0 move the seed as well. A
    // new property should take a step its function does not use yet: reusing one ties two
    // properties together, and renumbering changes the existing data.
    std::uint64_t value = seed + 0x9e3779b97f4a7c15ULL * (step + 1);
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

int Pick(std::uint64_t seed, unsigned step, int low, int high)
{
    // Both ends are included: low 2 and high 5 give a remainder of 0 to 3 and so 2 to 5. high must
    // not be below low, since high = low - 1 would make the divisor 0.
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
    // getline reports no empty field after a final separator, so it is added here: "A;B;" gives
    // "A", "B", "". Fixed field counts, as in ReadWorld, depend on it. An empty text gives no
    // parts at all.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::optional<int> Number(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x", "" and a value too large for int give nullopt,
    // unlike a reader that takes leading digits.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Required(const CTestServer& server, const std::string& file)
{
    std::optional<std::string> content = server.ReadDataFile(file);
    // A missing file stops the construction, so no fixture exists with half of its reference data.
    if (!content)
        throw std::runtime_error("missing test server fixture " + file);
    return *content;
}

// Lines 2c and 2c + 1 of a region answer: the index list and the name list of column c, each
// "count|value|...". Region number k is named by name row index[k].
struct SNamedRegion
{
    std::string name;
    int nameRow = 0;
};

// Joins the two lists into region number and name. With the index line "3|0|4|2", field 2 belongs
// to region 1 and holds row 4, whose name is field 5 of the name line, because field 0 of both
// lines is the count.
std::map<int, SNamedRegion> RegionsOfColumn(const std::string& indexLine, const std::string& nameLine)
{
    const std::vector<std::string> index = Split(indexLine, '|');
    const std::vector<std::string> names = Split(nameLine, '|');
    std::map<int, SNamedRegion> regions;
    for (size_t k = 1; k < index.size(); ++k) {
        const int regionNumber = static_cast<int>(k - 1);
        const std::optional<int> row = Number(index[k]);
        // Region number 0 is left out, as are rows that are unreadable, negative or past the end
        // of the name list. The test for a negative row has to stand before the cast to size_t,
        // which would turn it into a huge number.
        if (regionNumber == 0 || !row || *row < 0 || static_cast<size_t>(*row) + 1 >= names.size())
            continue;
        const std::string& name = names[static_cast<size_t>(*row) + 1];
        if (!name.empty())
            regions.emplace(regionNumber, SNamedRegion{name, *row});
    }
    return regions;
}

bool ContainsWithoutCase(const std::string& text, const std::string& part)
{
    return Upper(text).find(Upper(part)) != std::string::npos;
}

// The result is tested with a bitwise and, so for the remaining travel types an operator with
// either of the bits 0x04 and 0x08 qualifies.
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
    // Has to run first: it creates the markets the loop below walks through and fills their
    // columns with the regions that are then looked up by name.
    ReadWorld(Required(server, "reference/world.txt"));
    const std::string airports = Required(server, "reference/airports.txt");
    for (auto& [market, data] : m_markets) {
        std::vector<std::string> lines =
            Split(Required(server, std::string("reference/regions-") + market + ".txt"), '\n');
        for (size_t column = 0; column < data.regions.size() && 2 * column + 1 < lines.size(); ++column) {
            std::map<int, SWorldRegion> named;
            for (const auto& [regionNumber, listed] : RegionsOfColumn(lines[2 * column], lines[2 * column + 1])) {
                const std::string& name = listed.name;
                const auto world = std::find_if(data.regions[column].begin(), data.regions[column].end(),
                    [&name](const auto& entry) { return entry.second.name == name; });
                if (world == data.regions[column].end())
                    throw std::runtime_error("region " + name + " of market " + market + " is not in world.txt");
                // Copied, not moved, because several region numbers may point to the same name row
                // and each needs the complete entry.
                SWorldRegion region = world->second;
                region.nameRow = listed.nameRow;
                named.emplace(regionNumber, std::move(region));
            }
            // Replaces the provisional line numbers by the real region numbers. Regions of
            // world.txt that the market's table does not list disappear here.
            data.regions[column] = std::move(named);
        }
        for (const std::string& airport : Split(airports, '|')) {
            const std::vector<std::string> fields = Split(airport, ';');
            if (fields.size() >= 3 && ContainsWithoutCase(fields[2], market))
                data.airports.push_back(fields[0]);
        }
        // MakeOffer and OneWayFlights take a remainder by the number of departures, so an empty
        // list must be refused now. This also catches a market that occurs in region lines without
        // a departures line.
        if (data.departures.empty())
            throw std::runtime_error("no departure airports for market " + market);
    }

    const std::string operators = Required(server, "reference/touroperators.xml");
    std::smatch filter;
    // The match refers into the string operators instead of copying from it, so that string must
    // stay alive and unchanged until filter[1] has been split below.
    if (!std::regex_search(operators, filter, std::regex("<filterString>([^<]*)</filterString>")))
        throw std::runtime_error("tour-operator fixture without a filter string");
    std::vector<std::string> named;
    const std::regex shortName("<tourOperatorShort>([^<]*)</tourOperatorShort>");
    for (auto it = std::sregex_iterator(operators.begin(), operators.end(), shortName); it != std::sregex_iterator();
         ++it)
        named.push_back((*it)[1]);
    for (const std::string& entry : Split(filter[1], ';')) {
        const std::vector<std::string> fields = Split(entry, ',');
        // An entry needs at least four fields and a code that also occurs as a short name in the
        // same document; the others are passed over without an error.
        if (fields.size() < 4 || std::find(named.begin(), named.end(), fields[0]) == named.end())
            continue;
        // Flags that cannot be read become 0, which matches no travel type; such an operator is
        // used just when OperatorsFor falls back to the whole list.
        m_operators.push_back({fields[0], static_cast<unsigned>(Number(fields[3]).value_or(0))});
    }
    // Guarantees that OperatorsFor returns at least one code, which the remainders in MakeHotel
    // and OneWayFlights need.
    if (m_operators.empty())
        throw std::runtime_error("tour-operator fixture without named operators");
}

// world.txt: "departures;CC;A,B", "names;GROUP;KIND,KIND;WORD,WORD" and
// "region;CC;COLUMN;NAME;COUNTRYREF;COUNTRY;GROUP;AIRPORT,AIRPORT;PLACE,PLACE". Until the region
// tables are read, a column's map holds the regions by their line number.
void CSearchFixture::ReadWorld(const std::string& text)
{
    for (const std::string& line : Split(text, '\n')) {
        const std::vector<std::string> fields = Split(line, ';');
        if (fields.empty() || fields[0].empty())
            continue;
        if (fields[0] == "departures" && fields.size() == 3) {
            SMarket& market = m_markets[fields[1]];
            market.departures = Split(fields[2], ',');
            const std::string languages[] = {"DE", "PL", "FR", "GB", "NL"};
            // The index selects the room text of SRoomKind, so this order must match the order of
            // the texts there. A market outside the list gets 5 % 5 = 0 and with it the German
            // texts.
            market.language = static_cast<int>(std::find(std::begin(languages), std::end(languages), fields[1]) -
                                  std::begin(languages)) %
                5;
        } else if (fields[0] == "names" && fields.size() == 4) {
            // A names line must come before the regions that use its group, because the region
            // branch checks for the group at once.
            m_nameGroups[fields[1]] = {Split(fields[2], ','), Split(fields[3], ',')};
        } else if (fields[0] == "region" && fields.size() == 9) {
            const auto column = Number(fields[2]);
            // The range matches what RegionColumn can return, so both may index the regions array
            // directly.
            if (!column || *column < 0 || *column > 4)
                throw std::runtime_error("world.txt: bad column in " + line);
            SWorldRegion region{fields[3], Number(fields[4]).value_or(0), fields[5], fields[6], Split(fields[7], ','),
                Split(fields[8], ',')};
            // Airports and places must not be empty: MakeRegion takes the first airport, and
            // MakeHotel takes a remainder by the size of both lists. An empty field arrives here
            // as an empty list.
            if (region.airports.empty() || region.places.empty() || !m_nameGroups.contains(region.nameGroup))
                throw std::runtime_error("world.txt: incomplete region " + line);
            auto& regions = m_markets[fields[1]].regions[static_cast<size_t>(*column)];
            // The key is the number of regions read so far in this column. It keeps entries apart
            // until the constructor assigns the real numbers.
            regions.emplace(static_cast<int>(regions.size()), std::move(region));
        } else {
            throw std::runtime_error("world.txt: unreadable line " + line);
        }
    }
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
    // Market codes are compared in upper case, so "de" finds "DE". The seeds use the same
    // upper-case form; otherwise the spelling of the market would change the generated data.
    const auto it = m_markets.find(Upper(market));
    return it == m_markets.end() ? nullptr : &it->second;
}

const CSearchFixture::SWorldRegion* CSearchFixture::FindRegion(
    const std::string& market, const std::string& travelType, int regionId) const
{
    const SMarket* data = FindMarket(market);
    if (!data)
        return nullptr;
    // The same region number can exist in several columns, so the travel type decides which table
    // it refers to.
    const auto& regions = data->regions[static_cast<size_t>(RegionColumn(travelType))];
    const auto it = regions.find(regionId);
    return it == regions.end() ? nullptr : &it->second;
}

std::vector<std::string> CSearchFixture::Departures(const std::string& market) const
{
    const SMarket* data = FindMarket(market);
    return data ? data->departures : std::vector<std::string>{};
}

std::vector<std::string> CSearchFixture::OperatorsFor(const std::string& travelType) const
{
    std::vector<std::string> codes;
    for (const SOperator& candidate : m_operators) {
        if (candidate.flags & OperatorMask(travelType))
            codes.push_back(candidate.code);
    }
    // When no operator has a flag for the travel type, the complete list is returned, so callers
    // can pick from the result without testing for empty.
    if (codes.empty()) {
        for (const SOperator& candidate : m_operators)
            codes.push_back(candidate.code);
    }
    return codes;
}

std::vector<SSearchRegion> CSearchFixture::Regions(
    const std::string& market, const std::string& travelType, const CSearchFilter& filter) const
{
    std::vector<SSearchRegion> regions;
    const SMarket* data = FindMarket(market);
    if (!data)
        return regions;
    for (const auto& [regionId, world] : data->regions[static_cast<size_t>(RegionColumn(travelType))]) {
        SSearchRegion region = MakeRegion(market, travelType, regionId, world, filter);
        // A region is listed when at least one of its hotels passes the complete filter, offers
        // included. The answer to a region question therefore generates the offers of the whole
        // column.
        if (region.hotelCount > 0)
            regions.push_back(std::move(region));
    }
    return regions;
}

SSearchRegion CSearchFixture::MakeRegion(const std::string& market, const std::string& travelType, int regionId,
    const SWorldRegion& world, const CSearchFilter& filter) const
{
    // The filter is not part of the seed, so percentage and mark of a region stay the same from
    // question to question; just the hotel count and the lowest price follow the filter.
    const std::uint64_t seed = Seed({Upper(market), travelType, std::to_string(regionId)});
    SSearchRegion region;
    region.regionId = regionId;
    region.name = world.name;
    region.countryRef = world.countryRef;
    region.destination = world.country;
    region.topRegion = 800 + world.countryRef;
    region.wishPercent = Pick(seed, 3, 55, 100);
    region.airports = world.airports;
    region.iata = world.airports.front();
    region.marked = Next(seed, 4) % 5 == 0;
    const std::vector<SSearchHotel> hotels = Hotels(market, travelType, regionId, filter);
    region.hotelCount = static_cast<int>(hotels.size());
    for (const SSearchHotel& hotel : hotels) {
        // 0 stands for no price yet. It cannot be mistaken for a real one, since MakeOffer makes
        // prices from 200 upwards.
        if (region.lowestPrice == 0 || hotel.lowestPrice < region.lowestPrice)
            region.lowestPrice = hotel.lowestPrice;
    }
    return region;
}

std::vector<SSearchPlace> CSearchFixture::Places(
    const std::string& market, const std::string& travelType, int regionId) const
{
    std::vector<SSearchPlace> places;
    const SWorldRegion* world = FindRegion(market, travelType, regionId);
    if (!world)
        return places;
    // At most nine places, because the position takes the last digit of the number: place 3 of
    // region 12 is 500123, and a tenth place would run into the numbers of region 13. MakeHotel
    // builds placeIff by the same formula and the same limit.
    for (size_t position = 1; position <= world->places.size() && position < 10; ++position)
        places.push_back({world->places[position - 1], 500000 + 10 * regionId + static_cast<int>(position)});
    return places;
}

std::vector<SSearchHotel> CSearchFixture::Hotels(
    const std::string& market, const std::string& travelType, int regionId, const CSearchFilter& filter) const
{
    const SWorldRegion* world = FindRegion(market, travelType, regionId);
    // The region test comes first, so a refused region costs no generation of hotels and offers.
    if (!world || !filter.PassesRegion(world->nameRow, {world->airports.begin(), world->airports.end()}))
        return {};
    std::vector<SSearchHotel> hotels = AllHotels(market, travelType, regionId, *world, filter);
    // offerCount was already counted with this filter in AllHotels, so 0 means that the hotel has
    // offers but none that fits.
    std::erase_if(hotels, [&filter](const SSearchHotel& hotel) {
        return hotel.offerCount == 0 ||
            !filter.PassesHotel(hotel.iff, hotel.name, hotel.place, hotel.placeIff, hotel.ownStars,
                static_cast<unsigned>(hotel.features));
    });
    return hotels;
}

std::vector<SSearchHotel> CSearchFixture::AllHotels(const std::string& market, const std::string& travelType,
    int regionId, const SWorldRegion& world, const CSearchFilter& filter) const
{
    const std::uint64_t seed = Seed({Upper(market), travelType, std::to_string(regionId)});
    // The tests can raise the count through m_minimumHotels, even beyond kMaxHotelsPerRegion; the
    // generated number is then just a lower bound. Hotels at lower positions keep their seeds.
    const int count = std::max(Pick(seed, 2, 3, kMaxHotelsPerRegion), m_minimumHotels.load());
    std::vector<SSearchHotel> hotels;
    std::set<std::string> names;
    for (int position = 1; position <= count; ++position) {
        SSearchHotel hotel = MakeHotel(market, travelType, regionId, world, position);
        // Names are unique within a region: a second house of the same name carries its place.
        if (!names.insert(hotel.name).second)
            hotel.name += " " + hotel.place;
        if (!names.insert(hotel.name).second)
            hotel.name += " " + std::to_string(position);
        names.insert(hotel.name);
        // The hotel filter is not applied in this function, so index position - 1 of the result is
        // the hotel at that position. FindHotel depends on that.
        CountOffers(market, travelType, hotel, filter);
        hotels.push_back(std::move(hotel));
    }
    return hotels;
}

SSearchHotel CSearchFixture::MakeHotel(const std::string& market, const std::string& travelType, int regionId,
    const SWorldRegion& world, int position) const
{
    const std::uint64_t seed = Seed({Upper(market), travelType, std::to_string(regionId), std::to_string(position)});
    SSearchHotel hotel;
    // Hotel 7 of region 12 gets 1012007. Three digits hold positions up to 999; from 1000 on, five
    // digits are used above kManyHotelsIff, so the number does not run into the next region.
    // FindHotel reverses both forms, so they must be changed together.
    hotel.iff = position < 1000 ? 1000000 + 1000 * regionId + position : kManyHotelsIff + 100000 * regionId + position;
    const SNameGroup& group = m_nameGroups.at(world.nameGroup);
    const std::string& word = group.words[Next(seed, 0) % group.words.size()];
    // Now and then a name in quotes, which the answer has to write as "&quot;".
    hotel.name =
        group.kinds[Next(seed, 1) % group.kinds.size()] + " " + (Next(seed, 2) % 7 == 0 ? "\"" + word + "\"" : word);
    // Limited to nine like Places, so a hotel does not lie in a place that the list of places
    // leaves out.
    const size_t place = Next(seed, 3) % std::min<size_t>(world.places.size(), 9);
    hotel.place = world.places[place];
    // place counts from 0 and the place numbers from 1, hence the + 1.
    hotel.placeIff = 500000 + 10 * regionId + static_cast<int>(place) + 1;
    hotel.regionId = regionId;
    // The airport nearest to the hotel: one of its region's.
    hotel.iata = world.airports[Next(seed, 23) % world.airports.size()];
    hotel.wishPercent = Pick(seed, 4, 40, 100);
    // 0 to 15 covers every combination of the four attribute bits the filter knows.
    hotel.features = Pick(seed, 5, 0, 15);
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
    // Draws one to four times with steps 16 to 19 and skips repeated codes, so the pool may be
    // smaller than operatorCount but holds at least one operator. MakeOffer needs that, as it
    // takes a remainder by the pool's size.
    for (int i = 0; i < operatorCount; ++i) {
        const std::string& code = operators[Next(seed, 16 + i) % operators.size()];
        if (std::find(hotel.operatorPool.begin(), hotel.operatorPool.end(), code) == hotel.operatorPool.end())
            hotel.operatorPool.push_back(code);
    }
    hotel.accommodation = PickOf(kAccommodations, seed, 21);
    // The number of offers before filtering. CountOffers and AppendOffers both run up to it, which
    // keeps the count of a hotel and its offer list in step.
    hotel.allOffers = std::max(Pick(seed, 22, 4, 12), m_minimumOffers.load());
    return hotel;
}

CSearchFilter::SOfferFacts CSearchFixture::FactsOf(const SSearchOffer& offer)
{
    // The values are assigned by position, so their order must follow the fields of SOfferFacts.
    // Swapping two of the booleans at the end would compile and filter by the wrong service.
    return {offer.departureIata, offer.departure, offer.days, offer.roomBits, offer.capacity, offer.mealBit,
        offer.touroperator, offer.price, offer.transfer, offer.rentalCar, offer.train};
}

// The hotel's offer count, lowest price, cheapest offer and operators, of the offers that pass.
void CSearchFixture::CountOffers(
    const std::string& market, const std::string& travelType, SSearchHotel& hotel, const CSearchFilter& filter) const
{
    std::vector<std::string> operators;
    hotel.offerCount = 0;
    hotel.lowestPrice = 0;
    for (int position = 1; position <= hotel.allOffers; ++position) {
        // Made with the same arguments as in AppendOffers, first day included, so the offers
        // counted here are the ones listed later.
        const SSearchOffer offer = MakeOffer(market, travelType, hotel, position, filter.FirstDay());
        if (!filter.PassesOffer(FactsOf(offer)))
            continue;
        // The first passing offer sets the price whatever it is, since lowestPrice starts at 0 and
        // nothing would be below that. On equal prices the earlier offer stays, and the counter
        // goes up for dearer offers too.
        if (hotel.offerCount++ == 0 || offer.price < hotel.lowestPrice) {
            // The hotel's days and price "from" are those of one offer, the cheapest.
            hotel.days = offer.days;
            hotel.lowestPrice = offer.price;
            hotel.topOperator = offer.touroperator;
            hotel.topRoomBits = offer.roomBits;
            hotel.topMealBit = offer.mealBit;
        }
        if (std::find(operators.begin(), operators.end(), offer.touroperator) == operators.end())
            operators.push_back(offer.touroperator);
    }
    // The operators column names those whose offers the question lists, in the hotel's order.
    hotel.operators = hotel.operatorPool;
    std::erase_if(hotel.operators, [&operators](const std::string& code) {
        return std::find(operators.begin(), operators.end(), code) == operators.end();
    });
}

std::optional<SSearchHotel> CSearchFixture::FindHotel(
    const std::string& market, const std::string& travelType, int iff) const
{
    const bool many = iff >= kManyHotelsIff;
    // Reverses the numbering of MakeHotel: 1012007 - 1000000 = 12007 gives region 12 and position
    // 7.
    const int regionId = many ? (iff - kManyHotelsIff) / 100000 : (iff - 1000000) / 1000;
    const int position = many ? (iff - kManyHotelsIff) % 100000 : (iff - 1000000) % 1000;
    const SWorldRegion* world = FindRegion(market, travelType, regionId);
    if (iff < 1000000 || position < 1 || !world)
        return std::nullopt;
    // The region is generated with an empty filter, so a hotel is found whatever the question was,
    // and its counts cover its complete list of offers.
    const std::vector<SSearchHotel> hotels = AllHotels(market, travelType, regionId, *world, {});
    if (position > static_cast<int>(hotels.size()))
        return std::nullopt;
    return hotels[static_cast<size_t>(position - 1)];
}

std::optional<SSearchHotel> CSearchFixture::FindHotelByName(
    const std::string& market, const std::string& travelType, const std::string& text) const
{
    if (text.empty())
        return std::nullopt;
    // Takes the first hit in the order of region numbers, then of hotel positions. A text without
    // a match generates the hotels of all regions of the column, several times over, which makes
    // this the slow path.
    for (const SSearchRegion& region : Regions(market, travelType)) {
        for (const SSearchHotel& hotel : Hotels(market, travelType, region.regionId)) {
            if (ContainsWithoutCase(hotel.name, text))
                return hotel;
        }
    }
    return std::nullopt;
}

std::vector<SSearchOffer> CSearchFixture::Offers(
    const std::string& market, const std::string& travelType, int iff, const CSearchFilter& filter) const
{
    // Flight offers are asked for by region: the region the agent chose stands for the
    // destination, and its hotels' offers are the flights there.
    if (travelType == "652")
        return RegionOffers(market, travelType, iff, filter);
    std::vector<SSearchOffer> offers;
    const std::optional<SSearchHotel> hotel = FindHotel(market, travelType, iff);
    if (!hotel)
        return offers;
    // The hotel must be one the same question lists.
    const std::vector<SSearchHotel> listed = Hotels(market, travelType, hotel->regionId, filter);
    if (std::none_of(
            listed.begin(), listed.end(), [iff](const SSearchHotel& candidate) { return candidate.iff == iff; }))
        return offers;
    AppendOffers(market, travelType, *hotel, filter, offers);
    return offers;
}

std::vector<SSearchOffer> CSearchFixture::RegionOffers(
    const std::string& market, const std::string& travelType, int regionId, const CSearchFilter& filter) const
{
    std::vector<SSearchOffer> offers;
    // Hotels has already applied the region and hotel criteria; AppendOffers still has to test
    // each offer, because a listed hotel needs just one that fits.
    for (const SSearchHotel& hotel : Hotels(market, travelType, regionId, filter))
        AppendOffers(market, travelType, hotel, filter, offers);
    return offers;
}

void CSearchFixture::AppendOffers(const std::string& market, const std::string& travelType, const SSearchHotel& hotel,
    const CSearchFilter& filter, std::vector<SSearchOffer>& offers) const
{
    for (int position = 1; position <= hotel.allOffers; ++position) {
        SSearchOffer offer = MakeOffer(market, travelType, hotel, position, filter.FirstDay());
        if (filter.PassesOffer(FactsOf(offer)))
            offers.push_back(std::move(offer));
    }
}

std::optional<SSearchOffer> CSearchFixture::FindOffer(
    const std::string& market, const std::string& travelType, std::int64_t bookingId) const
{
    // Reverses the booking id of MakeOffer: 41200703 leaves 1200703, which is position 3 of the
    // hotel with the last digits 12007, so hotel 1012007.
    const std::int64_t serial = bookingId - kFirstBookingId;
    const int position = static_cast<int>(serial % 100);
    if (serial <= 0 || position < 1)
        return std::nullopt;
    const std::optional<SSearchHotel> hotel = FindHotel(market, travelType, 1000000 + static_cast<int>(serial / 100));
    if (!hotel)
        return std::nullopt;
    SSearchOffer offer = MakeOffer(market, travelType, *hotel, position, 0);
    // Ids past the hundredth offer of a hotel, or of a region number beyond 99, name no offer.
    if (offer.bookingId != bookingId)
        return std::nullopt;
    return offer;
}

SSearchOffer CSearchFixture::MakeOffer(const std::string& market, const std::string& travelType,
    const SSearchHotel& hotel, int position, std::int64_t firstDay) const
{
    // firstDay is not hashed, so an offer keeps its price, room and operator for any travel time
    // and just its departure moves.
    const std::uint64_t seed = Seed({Upper(market), travelType, std::to_string(hotel.iff), std::to_string(position)});
    // The market must be known: the pointer is used without a test. Callers get their hotel
    // through FindRegion, which has already found the market.
    const SMarket& data = *FindMarket(market);
    SSearchOffer offer;
    // Hotel 1012007 at position 3 gives 40000000 + 12007 * 100 + 3 = 41200703. The position has
    // two digits, and the remainder drops the leading part of the hotel number.
    offer.bookingId = kFirstBookingId + static_cast<std::int64_t>(hotel.iff % 100000) * 100 + position;
    offer.days = PickOf(kDurations, seed, 0);
    // The travel time starts at the asked first day, else on the fixture's first departure day.
    const std::int64_t start = firstDay > 0 ? firstDay : kFirstDeparture;
    // 0 to 60 days after the start, at a full hour from 5 to 21. The departure is thus later than
    // the asked first day, and PassesOffer does not refuse it for leaving too early.
    offer.departure = start + Pick(seed, 1, 0, 60) * kDay + Pick(seed, 2, 5, 21) * 3600;
    // Hotel-only stays and holiday homes come without a flight; the others leave from home.
    offer.departureIata =
        travelType == "653" || travelType == "655" ? "" : data.departures[Next(seed, 16) % data.departures.size()];
    if (travelType == "652") {
        // A charter flight is a seat: no room, no board, seats for a whole party.
        offer.capacity = kFlightSeats;
    } else {
        const SRoomKind& room = travelType == "655" ? PickOf(kHolidayHomes, seed, 3) : PickOf(kRooms, seed, 3);
        offer.roomBits = room.bits;
        offer.capacity = room.capacity;
        // Uses the language index set in ReadWorld, which lies between 0 and 4 like the texts.
        offer.roomText = room.texts[static_cast<size_t>(data.language)];
        offer.mealBit = PickOf(kMealBits, seed, 4);
    }
    offer.touroperator = hotel.operatorPool[Next(seed, 5) % hotel.operatorPool.size()];
    // Gives 200 to 2599: 100 * 2 + 0 at the lowest and 100 * 25 + 99 at the highest.
    offer.price = 100 * Pick(seed, 6, 2, 25) + Pick(seed, 7, 0, 99);
    // 0x0 stands in the list twice, so it comes up about twice as often as each other status.
    static constexpr std::array<unsigned, 8> kStatus{0x0, 0x0, 0x1, 0x2, 0x3, 0x4, 0x8, 0x100};
    offer.status = PickOf(kStatus, seed, 8);
    offer.bold = Next(seed, 10) % 8 == 0;
    // One row supplies text, flags and booleans, so what the offer shows agrees with what the
    // filter tests.
    const SServices& services = PickOf(kServices, seed, 11);
    offer.services = services.text;
    offer.serviceFlags = services.flags;
    offer.transfer = services.transfer;
    offer.rentalCar = services.rentalCar;
    offer.train = services.train;
    offer.hotelCode = hotel.iata + std::to_string(hotel.iff % 10000);
    offer.travelType = travelType;
    offer.programType = Next(seed, 12) % 2 == 0 ? "PAUSCHAL" : "BAUSTEIN";
    // The number is not padded: booking id 41200703 gives "BC703".
    offer.bookingCode = "BC" + std::to_string(offer.bookingId % 100000);
    offer.percent = Pick(seed, 14, 50, 100);
    offer.marked = Next(seed, 15) % 6 == 0;
    offer.destinationIata = hotel.iata;
    return offer;
}

std::vector<SSearchFlight> CSearchFixture::OneWayFlights(
    const std::string& market, const SFlightRoute& route, const CSearchFilter& filter) const
{
    std::vector<SSearchFlight> flights;
    const SMarket* data = FindMarket(market);
    if (!data)
        return flights;
    auto known = [&](const std::string& code) {
        // An empty end means that the question leaves it open and is accepted; a given code must
        // be one of the market's airports, or the answer is empty.
        return code.empty() || std::find(data->airports.begin(), data->airports.end(), code) != data->airports.end();
    };
    if (!known(route.from) || !known(route.to) || (!route.from.empty() && route.from == route.to))
        return flights;
    // The open ends are hashed as they were asked, before they are filled in. Day and filter are
    // left out, so a route keeps its flights and prices when just these change.
    const std::uint64_t routeSeed = Seed({Upper(market), route.from + "|" + route.to, "oneway"});
    // An end the question leaves out: a home airport of the market, a destination of its flights.
    const std::string departureIata =
        route.from.empty() ? data->departures[Next(routeSeed, 0) % data->departures.size()] : route.from;
    std::string destinationIata = route.to;
    if (destinationIata.empty()) {
        // Column 1 is the one RegionColumn gives for flights (652). It must hold at least one
        // region, as the next step takes a remainder by its size.
        const auto& flightRegions = data->regions[1];
        auto region = flightRegions.begin();
        std::advance(region, static_cast<std::ptrdiff_t>(Next(routeSeed, 1) % flightRegions.size()));
        destinationIata = region->second.airports.front();
        // A flight must not end where it starts, so the next region's first airport is taken
        // instead, going round from the last region to the first.
        if (destinationIata == departureIata)
            destinationIata = std::next(region) == flightRegions.end() ? flightRegions.begin()->second.airports.front()
                                                                       : std::next(region)->second.airports.front();
    }
    const std::int64_t firstDay = route.firstDay > 0 ? route.firstDay - route.firstDay % kDay : kFirstDeparture;
    const std::vector<std::string> operators = OperatorsFor("652");
    const int count = Pick(routeSeed, 2, 6, 15);
    for (int position = 1; position <= count; ++position) {
        // Each flight gets a seed of its own from the route's. Adding 10 keeps these steps apart
        // from steps 0 to 2, which the route itself uses.
        const std::uint64_t seed = Next(routeSeed, 10 + position);
        SSearchFlight flight;
        // position is at most 15, so it fits the last two digits: a remainder of 42 and position 3
        // give 70004203.
        flight.key = 70000000 + static_cast<std::int64_t>(routeSeed % 100000) * 100 + position;
        const int dayOffset = Pick(seed, 0, 0, 29);
        const int departureMinute = Pick(seed, 1, 5 * 60, 21 * 60);
        // May pass midnight: leaving at minute 1260 and flying 300 gives 1560, which is 26:00. The
        // text below therefore takes the hour modulo 24 and shows 02:00.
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
        // Converted as UTC, like the departure itself, so the printed day does not depend on the
        // server's time zone. gmtime_r writes into the local utc instead of a buffer shared
        // between threads.
        gmtime_r(&day, &utc);
        std::snprintf(times, sizeof times, "%02d.%02d. %02d:%02d - %02d:%02d", utc.tm_mday, utc.tm_mon + 1,
            departureMinute / 60, departureMinute % 60, (arrivalMinute / 60) % 24, arrivalMinute % 60);
        // Every fourth flight leaves its times out; the client then takes the number from the
        // service field.
        flight.times = position % 4 == 0 ? "" : std::string(times) + "|" + flight.flightNumber;
        flight.percent = Pick(seed, 7, 50, 100);
        flight.marked = position == 3 || Next(seed, 8) % 6 == 0;
        // Applied after the flight is complete, so leaving one out does not change the others.
        // Operator and price are the criteria taken from the filter here; route and first day come
        // from the route argument.
        const bool operatorWanted = filter.Operators().empty() || filter.Operators().contains(flight.touroperator);
        if (operatorWanted && (!filter.MaxPrice() || flight.price <= *filter.MaxPrice()))
            flights.push_back(std::move(flight));
    }
    // Best percentage first. The stable sort keeps flights with equal percentages in the order of
    // their positions, so repeated questions list them alike.
    std::stable_sort(flights.begin(), flights.end(),
        [](const SSearchFlight& left, const SSearchFlight& right) { return left.percent > right.percent; });
    return flights;
}
