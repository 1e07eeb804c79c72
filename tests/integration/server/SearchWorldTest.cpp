// The test server's world as a traveller knows it: every market's regions lie in their country
// and are reached through their own airports, hotels lie in the places of their region, a
// market's flights leave from its own country; and the search criteria narrow regions, hotels
// and offers alike, so that counts and lowest prices agree from region to hotel to offer.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/CodePage.h"
#include "search/RegionTable.h"
#include "server/InventoryEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "support/TestFiles.h"

namespace {

using namespace std::chrono_literals;
using Record = std::vector<std::string>;

// Sent with each request by Body; the search endpoints answer 401 without it.
constexpr const char* kCredential = "UmI5CR5oz3bmSwHuMDeo";
// The codes serve both as the "country" parameter and as part of the file names of the region
// tables.
constexpr const char* kMarkets[] = {"DE", "PL", "FR", "GB", "NL"};
// The order matters: the index of a travel type is its column in the region table and in the world
// file. Index 2, "653", is the column that the test of the hotel-only form reads.
constexpr const char* kTravelTypes[] = {"654", "652", "653", "655", "657"};

// Keeps empty parts and adds whatever follows the last separator, so the result has at least one
// element: "a,b" gives two parts, "a," gives "a" and an empty one, and an empty text gives one
// empty part. Callers can therefore read the first element without a check.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The airports of each market's own country: where its agencies' flights may leave from.
const std::map<std::string, std::set<std::string>> kHomeAirports = {
    {"DE",
        {"FRA", "MUC", "DUS", "HAM", "BER", "STR", "CGN", "HAJ", "NUE", "LEJ", "DRS", "BRE", "FMO", "PAD", "SCN", "FDH",
            "FMM", "DTM", "NRN", "ERF", "HHN", "RLG", "GWT", "HDF", "FKB", "KSF"}},
    {"PL", {"WAW", "KRK", "GDN", "WRO", "KTW", "POZ", "RZE", "SZZ", "LCJ", "LUZ", "BZG", "SZY", "RDO", "IEG", "WMI"}},
    {"FR",
        {"CDG", "ORY", "NCE", "LYS", "MRS", "TLS", "BOD", "NTE", "MPL", "BES", "BIQ", "LIL", "SXB", "RNS", "CFR", "AJA",
            "BIA", "FSC", "PGF", "BVE", "TLN", "GNB"}},
    {"GB",
        {"LHR", "LGW", "STN", "LTN", "MAN", "BHX", "EDI", "GLA", "BRS", "NCL", "LPL", "EMA", "LBA", "ABZ", "BFS", "EXT",
            "NWI", "CWL", "LCY", "INV", "NQY", "SOU"}},
    {"NL", {"AMS", "EIN", "RTM", "GRQ", "MST", "ENS"}},
};

// One region of server/data/reference/world.txt.
struct SWorldRegion
{
    // Compared with the first line of a region's record, while the name of the country is compared
    // with the fourth.
    int countryRef = 0;
    std::string country;
    // A set, since the question asked of it is whether an airport belongs to the region; the order
    // in the file plays no part.
    std::set<std::string> airports;
    // Kept in the order of the file, because the place list of a hotels answer is compared with it
    // entry by entry.
    std::vector<std::string> places;
};

// The world file read on its own: market -> column -> region name -> region.
struct SWorld
{
    std::map<std::string, std::map<int, std::map<std::string, SWorldRegion>>> regions;
    // Market -> codes of the airports from which its flights leave.
    std::map<std::string, std::set<std::string>> departures;

    // Parses the file without the server's help, so that the answers are compared with the data
    // and not with the server's own reading of it.
    static SWorld Read()
    {
        SWorld world;
        for (const std::string& line :
            vel::test::ReadFileLines(vel::test::ServerDataFile("reference/world.txt"), '\n')) {
            const std::vector<std::string> fields = Split(line, ';');
            // A line of this type is "departures;market;codes", with the codes separated by
            // commas.
            if (fields[0] == "departures") {
                for (const std::string& code : Split(fields[2], ','))
                    world.departures[fields[1]].insert(code);
            } else if (fields[0] == "region" && fields.size() == 9) {
                const auto airports = Split(fields[7], ',');
                // The key is market, column and name; the country number, country, airports and
                // places come from fields 4, 5, 7 and 8. Field 6 is not used here. Lines of other
                // types, or region lines without exactly nine fields, are passed over.
                world.regions[fields[1]][std::stoi(fields[2])][fields[3]] = {
                    std::stoi(fields[4]), fields[5], {airports.begin(), airports.end()}, Split(fields[8], ',')};
            }
        }
        return world;
    }
};

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines = Split(text, '\n');
    // A closing line feed leaves one empty part at the end, which is dropped. Just one goes: if
    // the last field of the last record is empty, its line stays and the record keeps its length.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The records of `length` lines after the count line at `countLine` and `headerLines` more.
std::vector<Record> Records(const std::vector<std::string>& lines, size_t countLine, size_t headerLines, size_t length)
{
    std::vector<Record> records;
    if (countLine >= lines.size()) {
        // Records the failure without leaving the test, since the function has to return a value;
        // the empty list then goes to the caller.
        ADD_FAILURE() << "no count line";
        return records;
    }
    const size_t count = static_cast<size_t>(std::stoi(lines[countLine]));
    const size_t first = countLine + 1 + headerLines;
    EXPECT_EQ(lines.size(), first + count * length);
    for (size_t start = first; start + length <= lines.size(); start += length)
        records.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(start),
            lines.begin() + static_cast<std::ptrdiff_t>(start + length));
    return records;
}

// Shares one server among the tests of the suite, which works because they ask questions and
// change nothing on it. The helpers add the "uc=" part and the record layout, so tests pass in
// just the market, the travel type and the criteria.
class SearchWorld : public testing::Test
{
protected:
    // Runs once per suite. SearchCriterion below inherits it and is a suite of its own, so a
    // server is started for it as well.
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<CTestServer>();
        // The returned handle is dropped, because no test here forces answers or changes the
        // endpoints after the start.
        RegisterSearchEndpoints(*s_server, RegisterInventoryEndpoints(*s_server));
        s_server->Start();
    }
    // Ends the server with its suite, so the next suite starts with one of its own and none is
    // left for the destruction of static objects.
    static void TearDownTestSuite() { s_server.reset(); }

    static std::string Body(const std::string& query)
    {
        httplib::Client client(s_server->BaseUrl());
        client.set_read_timeout(30s);
        const auto result = client.Get((std::string(CSearchEndpoints::kPath) + "?x=1&" + query).c_str(),
            {{"Authorization", std::string("Basic ") + kCredential}});
        // The order within the condition matters: the status is read only if there is a result.
        // Without one the text returned is empty, and reading the records fails in turn.
        EXPECT_TRUE(result && result->status == 200) << query;
        return result ? result->body : std::string();
    }

    static std::vector<Record> Regions(const std::string& question)
    {
        // The question is appended directly, so it has to begin with "&". The count is on the
        // first line, followed by 4 header lines and records of 12 lines.
        return Records(LinesOf(Body("uc=re" + question)), 0, 4, 12);
    }
    // The hotels of a region, and its place list ("name:IFF").
    static std::vector<Record> Hotels(
        const std::string& question, const std::string& region, std::vector<std::string>* places = nullptr)
    {
        // The question follows straight after the region number; its leading "&" is what ends the
        // number.
        const std::vector<std::string> lines = LinesOf(Body("uc=ho&zielgebiets_kenner=" + region + question));
        const size_t placeCount = static_cast<size_t>(std::stoi(lines.at(0)));
        // The places are copied for callers that ask for them; the others leave the pointer null.
        // Their number is needed either way to find the record count.
        if (places)
            places->assign(lines.begin() + 1, lines.begin() + 1 + static_cast<std::ptrdiff_t>(placeCount));
        // Reads the three digits after "&port=" out of the question, so each question passed in
        // has to contain that parameter. The reference keeps the temporary string alive until the
        // end of the function.
        const std::string& travelType = question.substr(question.find("&port=") + 6, 3);
        // Holiday homes and cruises, 655 and 657, have four lines more per record than the other
        // travel types.
        return Records(lines, 1 + placeCount, 0, travelType == "655" || travelType == "657" ? 21 : 17);
    }
    static std::vector<Record> Offers(const std::string& question, const std::string& hotel)
    {
        // Offers asked for by hotel number have 21 lines whatever the travel type, flights
        // included. The 20-line layout belongs to questions with "packetmask=4".
        return Records(LinesOf(Body("uc=of&IFF=" + hotel + question)), 0, 0, 21);
    }

    static std::unique_ptr<CTestServer> s_server;
};

std::unique_ptr<CTestServer> SearchWorld::s_server;

// Every region of every market and travel type: its country and airports are those of its
// place on the map, every hotel lies in one of its places and flies to one of its airports, and
// the offers leave from the market's own country.
TEST_F(SearchWorld, EveryRegionLiesInItsCountryWithItsAirportsPlacesAndHomeDepartures)
{
    const SWorld world = SWorld::Read();
    // The airports that the program's own list assigns to each market, used to make sure that no
    // answer names a code the market cannot look up.
    std::map<std::string, std::set<std::string>> marketAirports;
    for (const std::string& entry :
        vel::test::ReadFileLines(vel::test::ServerDataFile("reference/airports.txt"), '|')) {
        const std::vector<std::string> fields = Split(entry, ';');
        // Only entries with exactly three fields count. The third names the markets; it is put in
        // upper case and searched for the market's code, where Find returns -1 if the code is
        // missing.
        if (fields.size() == 3) {
            for (const char* market : kMarkets)
                if (CString(Utf8ToWide(fields[2])).MakeUpper().Find(Utf8ToWide(market).c_str()) >= 0)
                    marketAirports[market].insert(fields[0]);
        }
    }
    for (const char* market : kMarkets) {
        // Departures are held against two sources: the fixed list of home airports above, which
        // guards the geography, and the program's airport list, which guards the lookup.
        ASSERT_FALSE(world.departures.at(market).empty());
        for (const std::string& code : world.departures.at(market)) {
            EXPECT_TRUE(kHomeAirports.at(market).contains(code)) << market << " leaves from " << code;
            EXPECT_TRUE(marketAirports[market].contains(code)) << market << " does not know " << code;
        }
        CRegionTable table;
        ASSERT_TRUE(table.Load(CString(Utf8ToWide(
            vel::test::ReadFixture(vel::test::ServerDataFile(std::string("reference/regions-") + market + ".txt"))))));
        // The column number picks both the travel type for the question and the part of the world
        // file to compare with.
        for (int column = 0; column < 5; ++column) {
            const std::string travelType = kTravelTypes[column];
            const std::string question = "&country=" + std::string(market) + "&port=" + travelType;
            SCOPED_TRACE(question);
            const std::vector<Record> regions = Regions(question);
            // Region number 0 means "no region" and names none: every name of the table is a
            // region with hotels.
            ASSERT_EQ(regions.size(), world.regions.at(market).at(column).size());
            for (const Record& region : regions) {
                // Answers carry a region number while the world file is keyed by name, so the
                // market's region table translates between them.
                const std::string name =
                    WideToUtf8(table.GetRegionName(std::stoi(region[1]), CString(Utf8ToWide(travelType))).Std());
                SCOPED_TRACE(name);
                // `at` throws if the file has no region of this name in this column, so an
                // invented or misnamed region fails the test here.
                const SWorldRegion& place = world.regions.at(market).at(column).at(name);
                EXPECT_EQ(region[0], std::to_string(place.countryRef));
                EXPECT_EQ(region[3], place.country);
                EXPECT_TRUE(place.airports.contains(region[10])) << region[10];
                for (const std::string& airport : place.airports)
                    EXPECT_TRUE(marketAirports[market].contains(airport)) << market << " does not know " << airport;

                std::vector<std::string> places;
                const std::vector<Record> hotels = Hotels(question, region[1], &places);
                // Stops the test on a difference, because the loop below uses one index for both
                // lists.
                ASSERT_EQ(places.size(), place.places.size());
                // The place list must match in order as well. Cutting at the last colon removes
                // the number and leaves a colon within a name alone.
                for (size_t i = 0; i < places.size(); ++i)
                    EXPECT_EQ(places[i].substr(0, places[i].rfind(':')), place.places[i]);
                for (const Record& hotel : hotels) {
                    EXPECT_NE(std::find(place.places.begin(), place.places.end(), hotel[5]), place.places.end())
                        << hotel[0] << " lies in " << hotel[5];
                    EXPECT_TRUE(place.airports.contains(hotel[8])) << hotel[0] << " flies to " << hotel[8];
                }
                // Offers are asked for the first hotel of the region only, while the hotel checks
                // above cover the whole list.
                for (const Record& offer : Offers(question, hotels.front()[1])) {
                    // Holds for stays without a flight as well: the last line of the offer repeats
                    // the airport of the hotel.
                    EXPECT_EQ(offer[20], hotels.front()[8]);
                    // For hotel-only stays and holiday homes the departure field is present but
                    // empty, so the positions of the later fields stay the same.
                    if (travelType == "653" || travelType == "655")
                        EXPECT_EQ(offer[3], "") << "no flight";
                    else
                        EXPECT_TRUE(world.departures.at(market).contains(offer[3])) << "leaves from " << offer[3];
                    // The flight-only type fills the room and board fields with "0" and leaves the
                    // text of the room empty, in place of shortening the record.
                    if (travelType == "652") {
                        EXPECT_EQ(offer[4], "0") << "a flight has no room";
                        EXPECT_EQ(offer[6], "0") << "a flight has no board";
                        EXPECT_EQ(offer[13], "") << "a flight has no room";
                    } else {
                        EXPECT_NE(offer[13], "") << "a stay names its room";
                    }
                }
            }
        }
    }
}

// What anyone who knows travel expects of a few regions: their country, an airport, a place.
TEST_F(SearchWorld, WellKnownRegionsAreWhereTheyBelong)
{
    // The texts are compared byte by byte as UTF-8, so a wrong conversion of a name such as
    // "Wybrzeże Bałtyckie" fails the test just as a wrong region would.
    struct SCase
    {
        const char* market;
        const char* travelType;
        const char* region;
        const char* country;
        const char* airport;
        const char* place;
    };
    const SCase cases[] = {
        {"DE", "654", "Costa Brava", "Spanien", "GRO", "Lloret de Mar"},
        {"DE", "654", "Mallorca", "Spanien", "PMI", "Alcúdia"},
        {"DE", "654", "Kroatische Küste", "Kroatien", "SPU", "Makarska"},
        {"DE", "654", "Türkische Riviera", "Türkei", "AYT", "Side"},
        {"DE", "654", "Kreta", "Griechenland", "HER", "Hersonissos"},
        {"DE", "655", "Rügen", "Deutschland", "RLG", "Binz"},
        {"DE", "657", "Nordland", "Norwegen", "BGO", "Geiranger"},
        {"PL", "654", "Wybrzeże Bałtyckie", "Polska", "GDN", "Międzyzdroje"},
        {"PL", "654", "Majorka", "Hiszpania", "PMI", "Playa de Palma"},
        {"FR", "654", "Corse", "France", "AJA", "Porto-Vecchio"},
        {"GB", "652", "Dalaman", "Turkey", "DLM", "Ölüdeniz"},
        {"GB", "653", "Edinburgh Old Town", "United Kingdom", "EDI", "Royal Mile"},
        {"NL", "654", "Curaçao", "Curaçao", "CUR", "Willemstad"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::string(test.market) + " " + test.region);
        CRegionTable table;
        ASSERT_TRUE(table.Load(CString(Utf8ToWide(vel::test::ReadFixture(
            vel::test::ServerDataFile(std::string("reference/regions-") + test.market + ".txt"))))));
        const std::string question = std::string("&country=") + test.market + "&port=" + test.travelType;
        const std::vector<Record> regions = Regions(question);
        // The region is looked up by its name, since its number depends on the region table of the
        // market and is not something the cases should know.
        const auto region = std::find_if(regions.begin(), regions.end(), [&](const Record& record) {
            return WideToUtf8(table.GetRegionName(std::stoi(record[1]), CString(Utf8ToWide(test.travelType))).Std()) ==
                test.region;
        });
        ASSERT_NE(region, regions.end());
        EXPECT_EQ((*region)[3], test.country);
        std::vector<std::string> places;
        // A region record names one airport although the region may have several, so those of its
        // hotels are added before the expected one is looked for.
        std::set<std::string> airports{(*region)[10]};
        for (const Record& hotel : Hotels(question, (*region)[1], &places))
            airports.insert(hotel[8]);
        EXPECT_TRUE(airports.contains(test.airport));
        // The colon belongs to the comparison: "Side:" matches that place alone and not a longer
        // name that begins the same way.
        EXPECT_TRUE(std::any_of(places.begin(), places.end(),
            [&](const std::string& entry) { return entry.starts_with(std::string(test.place) + ":"); }));
    }
}

// --- the search criteria ---------------------------------------------------------------------------

constexpr std::int64_t kJuly2027 = 1814400000;  // 1 July 2027, 00:00 UTC

// One search criterion together with the condition by which its effect can be seen in the records.
// SearchCriterion runs the same chain of checks for each case.
struct SCriterionCase
{
    // Used as the name of the test, so it must be unique and hold letters and digits only.
    const char* name;
    // Appended to the question as it is, and so starts with "&". The same text goes with the
    // regions, hotels and offers requests.
    std::string criteria;
    // What every offer (and its hotel) that the criteria let through must show.
    std::function<bool(const Record& offer, const Record& hotel)> holds;
};

// Reads an empty field as 0, which fields without a value need, because std::stoi throws on an
// empty text.
int Number(const std::string& text)
{
    return std::stoi(text.empty() ? "0" : text);
}

// The room field is a bit mask, and one common bit is enough. With the bits 0x4 | 0x80 | 0x8 =
// 0x8C, a field of 128 passes and a field of 64 does not.
bool HasRoom(const Record& offer, unsigned bits)
{
    return (static_cast<unsigned>(Number(offer[4])) & bits) != 0;
}

// The table is a local static, built on the first call, so it is complete whenever the suite below
// asks for its cases.
const std::vector<SCriterionCase>& CriterionCases()
{
    // The criteria carry list positions while the records carry bits, so the two sides look
    // different: "verpflegung=2" must give board 4, which is 1 << 2, and "zimmer=6" must give room
    // bit 0x40, which is 1 << 6. "verpflegung_bit" sends the bit itself, 16 for 16.
    static const std::vector<SCriterionCase> cases = {
        {"DepartureAirport", "&abflughafen=FRA;100",
            [](const Record& offer, const Record&) { return offer[3] == "FRA"; }},
        {"TwoDepartureAirports", "&abflughafen=MUC,HAM;100",
            [](const Record& offer, const Record&) { return offer[3] == "MUC" || offer[3] == "HAM"; }},
        {"TravelTime",
            "&termin=" + std::to_string(kJuly2027) + ";100&ruecktermin=" + std::to_string(kJuly2027 + 20 * 86400) +
                ";100",
            [](const Record& offer, const Record&) {
                // The return date sent is the start of 21 July, and that day counts in full, hence
                // the limit of 21 days after 1 July. A stay of 7 days may leave as late as 15
                // July, 00:00, since 15 + 7 = 22 reaches the limit exactly.
                const std::int64_t departure = std::stoll(offer[1]);
                return departure >= kJuly2027 && departure + Number(offer[2]) * 86400 <= kJuly2027 + 21 * 86400;
            }},
        {"Duration", "&dauer=6;100;7", [](const Record& offer, const Record&) { return offer[2] == "7"; }},
        {"DurationRange", "&dauer=6;100;10-14",
            [](const Record& offer, const Record&) { return Number(offer[2]) >= 10 && Number(offer[2]) <= 14; }},
        // Three adults and a child: family rooms, apartments, bungalows.
        {"Persons", "&personen=25;25;25;8;",
            [](const Record& offer, const Record&) { return HasRoom(offer, 0x4 | 0x80 | 0x8); }},
        {"Board", "&verpflegung=2;100", [](const Record& offer, const Record&) { return offer[6] == "4"; }},
        {"BoardOfTheGridHeader", "&verpflegung_bit=16;100;16",
            [](const Record& offer, const Record&) { return offer[6] == "16"; }},
        {"Room", "&zimmer=6;100", [](const Record& offer, const Record&) { return HasRoom(offer, 0x40); }},
        {"SeaView", "&zfilter=1048576", [](const Record& offer, const Record&) { return HasRoom(offer, 0x100000); }},
        // "&sterne=" sends the entry of the stars list: 1 "mindestens 3 Sterne" to 3 "mindestens 5".
        {"ThreeStars", "&sterne=1;100", [](const Record&, const Record& hotel) { return Number(hotel[13]) >= 3; }},
        {"FourStars", "&sterne=2;100", [](const Record&, const Record& hotel) { return Number(hotel[13]) >= 4; }},
        {"FiveStars", "&sterne=3;100", [](const Record&, const Record& hotel) { return Number(hotel[13]) == 5; }},
        {"Price", "&preis=8;100;900", [](const Record& offer, const Record&) { return Number(offer[8]) <= 900; }},
        {"WithTransfer", "&lcfilter=512;0",
            [](const Record& offer, const Record&) { return offer[15].starts_with("TRANSFER"); }},
        {"WithoutTransfer", "&lcfilter=512",
            [](const Record& offer, const Record&) {
                // The text "OHNE TRANSFER" contains the word although it means that there is none,
                // so it is allowed by name. The case for offers with a transfer asks for the word
                // at the very beginning, which keeps this text out there.
                return offer[15].find("TRANSFER") == std::string::npos || offer[15] == "OHNE TRANSFER";
            }},
        {"RentalCar", "&lcfilter=1",
            [](const Record& offer, const Record&) { return offer[15].find("MIETWAGEN") != std::string::npos; }},
        {"Beach", "&strand=0;100", [](const Record&, const Record& hotel) { return (Number(hotel[10]) & 0x2) != 0; }},
        {"DestinationAirport", "&DLC=HER",
            [](const Record& offer, const Record&) { return offer[20] == "HER" || offer[20] == "CHQ"; }},
        {"HotelName", "&shotel=mar",
            [](const Record&, const Record& hotel) {
                // The name is put in upper case before the search, because the filter has to find
                // "mar" whatever the case of the letters in the name.
                return CString(Utf8ToWide(hotel[0])).MakeUpper().Find(L"MAR") >= 0;
            }},
        // What the bar sends for a family from Frankfurt, a week, half board.
        {"BarSearchFromFrankfurt", "&personen=25;25;8;&velmora=1&abflughafen=FRA;100&dauer=6;100;7&verpflegung=2;100",
            [](const Record& offer, const Record&) {
                // All four conditions have to hold for the same offer. Compared with the case of
                // three adults and a child, bit 0x10 is accepted as well, as this party has one
                // adult fewer.
                return offer[3] == "FRA" && offer[2] == "7" && offer[6] == "4" &&
                    HasRoom(offer, 0x4 | 0x80 | 0x8 | 0x10);
            }},
    };
    return cases;
}

// Takes over the server and helpers of SearchWorld and adds the criterion as a parameter.
class SearchCriterion : public SearchWorld, public testing::WithParamInterface<SCriterionCase>
{ };

// Under one set of criteria a region promises the hotels its hotels answer lists at their lowest
// price, each hotel the offers its offers answer lists at the price and days of its cheapest
// one, and every offer meets
// the criteria; the criteria narrow, and still find something.
TEST_P(SearchCriterion, NarrowsRegionsHotelsAndOffersAlike)
{
    const SCriterionCase& criterion = GetParam();
    // This one text is used for the regions, hotels and offers below. Leaving the criteria out at
    // one level would compare figures from two different searches.
    const std::string question = "&country=DE&port=654" + criterion.criteria;
    const std::vector<Record> regions = Regions(question);
    // Without this check a criterion that finds nothing would pass, since the loops below would
    // have nothing to run over.
    ASSERT_FALSE(regions.empty()) << "the criteria find nothing";
    int hotelsInAll = 0;
    int hotelsWithout = 0;
    // The sum over all regions without the criteria is the measure for the last check of the test.
    for (const Record& region : Regions("&country=DE&port=654"))
        hotelsWithout += std::stoi(region[6]);
    for (const Record& region : regions) {
        SCOPED_TRACE("region " + region[1]);
        const std::vector<Record> hotels = Hotels(question, region[1]);
        EXPECT_EQ(std::to_string(hotels.size()), region[6]);
        hotelsInAll += static_cast<int>(hotels.size());
        int lowest = 0;
        for (const Record& hotel : hotels) {
            // 0 serves as "no price yet" for `lowest`, so the first hotel sets it and the later
            // ones can only bring it down.
            SCOPED_TRACE(hotel[0]);
            lowest = lowest == 0 ? Number(hotel[12]) : std::min(lowest, Number(hotel[12]));
            const std::vector<Record> offers = Offers(question, hotel[1]);
            ASSERT_FALSE(offers.empty()) << "a hotel the question lists has offers";
            // Points into `offers`, which stays unchanged for as long as the pointer is used.
            const Record* cheapest = &offers.front();
            std::set<std::string> operators;
            for (const Record& offer : offers) {
                // The strict comparison keeps the first of several equally cheap offers. That
                // choice shows, because the days of this offer must be those listed for the hotel.
                if (Number(offer[8]) < Number((*cheapest)[8]))
                    cheapest = &offer;
                operators.insert(offer[7]);
                EXPECT_TRUE(criterion.holds(offer, hotel)) << "offer " << offer[0];
            }
            EXPECT_EQ((*cheapest)[8], hotel[12]);
            EXPECT_EQ((*cheapest)[2], hotel[11]) << "the hotel's days are those of its cheapest offer";
            // The hotel lists its operators in one field, separated by semicolons. They must be
            // exactly those of the offers that are left, in whatever order, so an operator whose
            // offers were all filtered out may not be listed.
            const std::vector<std::string> listed = Split(hotel[15], ';');
            EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), operators);
        }
        EXPECT_EQ(std::to_string(lowest), region[9]);
    }
    // Consistent figures alone do not show that a filter works, since a criterion ignored at all
    // three levels would agree with itself. At least one hotel has to drop out.
    EXPECT_LT(hotelsInAll, hotelsWithout) << "the criteria narrow the hotels";
}

INSTANTIATE_TEST_SUITE_P(Criteria, SearchCriterion, testing::ValuesIn(CriterionCases()),
    [](const auto& info) { return std::string(info.param.name); });

// The hotel-only form lists the regions of column 2 with the ids 30000 + the row of the name:
// each finds its region with hotels and offers; "egal" sends no region and finds them all.
TEST_F(SearchWorld, TheHotelOnlyFormFindsEveryRegionItLists)
{
    const SWorld world = SWorld::Read();
    for (const char* market : kMarkets) {
        CRegionTable table;
        ASSERT_TRUE(table.Load(CString(Utf8ToWide(
            vel::test::ReadFixture(vel::test::ServerDataFile(std::string("reference/regions-") + market + ".txt"))))));
        const std::string question = "&country=" + std::string(market) + "&port=653&personen=25;25;&velmora=1";
        // No region is sent here, so the answer must hold as many regions as the world file has in
        // column 2 for this market.
        EXPECT_EQ(Regions(question).size(), world.regions.at(market).at(2).size()) << market << ": egal";
        for (const CRegionTable::ComboEntry& entry : table.GetComboEntries(2, L"egal")) {
            // The ids of the regions start at 30000, so an entry with 1 or less names no region
            // and is left out.
            if (entry.itemData <= 1)
                continue;
            const std::string name = WideToUtf8(entry.text.Std());
            SCOPED_TRACE(std::string(market) + " " + name);
            // Sends the region the way the form does, by the id of its entry. The hotels and
            // offers requests below carry the same filter.
            const std::string narrowed = question + "&reiseziel=" + std::to_string(entry.itemData) + ";100";
            const std::vector<Record> regions = Regions(narrowed);
            ASSERT_EQ(regions.size(), 1u);
            // One region in the answer is not enough; the number it carries must translate back to
            // the name that was chosen in the list.
            EXPECT_EQ(WideToUtf8(table.GetRegionName(std::stoi(regions[0][1]), L"653").Std()), name);
            const std::vector<Record> hotels = Hotels(narrowed, regions[0][1]);
            ASSERT_FALSE(hotels.empty());
            EXPECT_FALSE(Offers(narrowed, hotels.front()[1]).empty());
        }
    }
}

// An operator list and the offers of a hotel: the operators narrow the same way.
TEST_F(SearchWorld, OperatorsNarrowRegionsHotelsAndOffersAlike)
{
    const std::vector<Record> regions = Regions("&country=PL&port=654");
    const std::vector<Record> hotels = Hotels("&country=PL&port=654", regions.front()[1]);
    // Taken from a real hotel, so the operator is known to exist in this market and the test needs
    // no fixed code.
    const std::string chosen = Split(hotels.front()[15], ';').front();
    // An unknown operator next to a known one must neither empty the answer nor add to it.
    const std::string question = "&country=PL&port=654&vacountry=0&veranstalter=" + chosen + ";NOSUCH";
    for (const Record& region : Regions(question)) {
        const std::vector<Record> narrowed = Hotels(question, region[1]);
        EXPECT_EQ(std::to_string(narrowed.size()), region[6]);
        for (const Record& hotel : narrowed) {
            // The hotel's list shrinks to the operator asked for and does not go on naming the
            // others it had without the filter.
            EXPECT_EQ(hotel[15], chosen);
            for (const Record& offer : Offers(question, hotel[1]))
                EXPECT_EQ(offer[7], chosen);
        }
    }
    // The first two characters are enough: "0" followed by a line feed is a count of zero, while
    // the header lines after it are of no interest.
    EXPECT_EQ(Body("uc=re&country=PL&port=654&veranstalter=NOSUCH").substr(0, 2), "0\n") << "an unknown operator only";
}

// The issue the agents met: a search from Frankfurt lists hotels whose offers then leave from
// elsewhere. A hotel of a region that the question does not list has no offers either.
TEST_F(SearchWorld, AHotelTheQuestionDoesNotListHasNoOffers)
{
    const std::string fromFrankfurt = "&country=DE&port=654&abflughafen=FRA;100";
    const std::vector<Record> regions = Regions(fromFrankfurt);
    ASSERT_FALSE(regions.empty());
    EXPECT_EQ(Body("uc=re&country=DE&port=654&abflughafen=WAW;100").substr(0, 2), "0\n")
        << "a German agency's offers never leave from Warsaw";
    // The region number comes from the search that did find something, so the empty list is due to
    // the airport and not to an unknown region.
    const std::vector<Record> hotels = Hotels("&country=DE&port=654&abflughafen=WAW;100", regions.front()[1]);
    EXPECT_TRUE(hotels.empty());
    const std::vector<Record> all = Hotels("&country=DE&port=654", regions.front()[1]);
    // The hotel is taken from the list without a filter. Asking for its offers directly, past the
    // empty hotels answer, must not bring back flights from other airports.
    EXPECT_TRUE(Offers("&country=DE&port=654&abflughafen=WAW;100", all.front()[1]).empty());
}

// One-way flights leave from the market's country when the question names no airport, and
// follow the operators and the price.
TEST_F(SearchWorld, OneWayFlightsLeaveFromHomeAndFollowOperatorsAndPrice)
{
    const SWorld world = SWorld::Read();
    for (const char* market : kMarkets) {
        // No departure airport is given, so the server has to choose one. The destination is left
        // open as well.
        const std::vector<Record> flights =
            Records(LinesOf(Body(std::string("uc=of&packetmask=4&port=652&country=") + market)), 0, 0, 20);
        ASSERT_FALSE(flights.empty()) << market;
        EXPECT_TRUE(world.departures.at(market).contains(flights.front()[3])) << market << " " << flights.front()[3];
    }
    const std::string route = "uc=of&packetmask=4&port=652&country=DE&abflughafen=FRA;100&DLCRegion=PMI";
    const std::vector<Record> all = Records(LinesOf(Body(route)), 0, 0, 20);
    // Several flights are needed, or the filter below would have nothing to take away.
    ASSERT_GT(all.size(), 2u);
    const std::string chosen = all.front()[7];
    // Operator and highest price are both copied from the first flight. That flight meets both
    // conditions itself, so the narrowed answer must hold at least one, and the price limit
    // includes its own value.
    const std::vector<Record> narrowed =
        Records(LinesOf(Body(route + "&veranstalter=" + chosen + "&preis=8;100;" + all.front()[8])), 0, 0, 20);
    ASSERT_FALSE(narrowed.empty());
    // Strictly fewer: the route must also have a flight by another operator or at a higher price,
    // and the filter has to remove it.
    EXPECT_LT(narrowed.size(), all.size());
    for (const Record& flight : narrowed) {
        EXPECT_EQ(flight[7], chosen);
        EXPECT_LE(Number(flight[8]), Number(all.front()[8]));
    }
}

}  // namespace
