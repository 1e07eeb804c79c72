/*
 * Drives the test server's search endpoints over real HTTP and checks the plain-text answers line
 * by line. A query goes through Get or Body, LinesOf cuts the text into lines, and ReadRecords
 * cuts those into fixed-length records whose fields are read by position, so a dropped or added
 * line shifts what follows it. The fixture tests build a fresh server per test, register the
 * inventory and search endpoints and then start it; forced answers, faults and credentials they
 * set end with that server. The last two tests run a separate program through its control paths
 * and command line.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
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
#include "support/TestServerProcess.h"

namespace {

using namespace std::chrono_literals;

// The token that follows the scheme word. Get puts "Basic " before it by default; the
// authorisation test also sends it after "Bearer " to show that the right token under the wrong
// scheme is refused.
constexpr const char* kCredential = "UmI5CR5oz3bmSwHuMDeo";
// In "gebietsanzahl=0;500" the first number is the index of the first region wanted, and
// anzahl_treffer_seite is the page size. Both are wide enough here that tests can take the answer
// as the full list of regions.
constexpr const char* kRegions = "uc=re&port=654&country=DE&anzahl_treffer_seite=500&gebietsanzahl=0;500";
// Region 3 exists in every column of the DE region table; hotel 1 of it is IFF 1003001.
constexpr const char* kHotels = "uc=ho&port=654&country=DE&zielgebiets_kenner=3&anzahl_treffer_seite=200"
                                "&hotelanzahl=0;200&formatierung=8&header=2";
// Asks for the offers of one hotel, the IFF named above. Tests append "&header=3" to get the
// header block in front of the same records.
constexpr const char* kOffers = "uc=of&port=654&country=DE&IFF=1003001&anzahl_treffer_seite=200&formatierung=11776";
// Shares "uc=of" with kOffers, yet its records are 20 lines long instead of 21, and the server
// treats it as a kind of its own for forced answers and faults.
constexpr const char* kOneWay = "uc=of&port=652&country=DE&KID=100001&anzahl_treffer_seite=500&DLCRegion=PMI"
                                "&packetmask=4&zielgebiets_kenner=0&formatierung=9728";

// Splits at line feeds and keeps empty lines, because an empty field still takes up its line in a
// record. A closing line feed adds no extra entry: "0\n0\n" gives two lines, "CANCELED" gives one,
// and an empty text gives none.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // `end` is set in the condition and used again in the step expression, so the next search
    // starts one past the line feed just found.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The records of an answer whose count line is at `countLine`, after `headerLines` header
// lines; fails the test unless the text holds exactly that many records of that length.
struct SRecords
{
    int count = 0;
    std::vector<std::vector<std::string>> records;
};

// Turns the lines after the count into records and records a test failure when the total does not
// add up. The count stays separate from the records cut, so a caller can compare the two.
SRecords ReadRecords(const std::vector<std::string>& lines, size_t countLine, size_t headerLines, size_t length)
{
    SRecords result;
    // The ASSERT macros return without a value and so cannot be used in a function that returns a
    // result. The failure is noted with EXPECT, and the check is then repeated to leave before the
    // line is read.
    EXPECT_LT(countLine, lines.size());
    if (countLine >= lines.size())
        return result;
    result.count = std::stoi(lines[countLine]);
    const size_t first = countLine + 1 + headerLines;
    // Three regions with 4 header lines give first = 0 + 1 + 4 = 5 and 5 + 3 * 12 = 41 lines. A
    // missing line or one too many breaks the equality even if the count itself looks right.
    EXPECT_EQ(lines.size(), first + static_cast<size_t>(result.count) * length) << "count " << result.count;
    // Cuts by the lines that are there, not by the count, and stops before a partial record. A
    // wrong count therefore shows up as a failed check above instead of a read past the end.
    for (size_t start = first; start + length <= lines.size(); start += length)
        result.records.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(start),
            lines.begin() + static_cast<std::ptrdiff_t>(start + length));
    return result;
}

// Where the record count of a hotels answer stands: after the place list.
size_t HotelCountLine(const std::vector<std::string>& lines)
{
    return 1 + static_cast<size_t>(std::stoi(lines.at(0)));
}

// The six lists of an offers header block, after its sixteen lines.
std::vector<std::vector<std::string>> HeaderLists(const std::vector<std::string>& lines, size_t& position)
{
    // `position` is an output: it is set to 16 whatever the caller passed in, and ends on the line
    // after the sixth list, which is the count line of the records.
    std::vector<std::vector<std::string>> lists;
    position = 16;
    for (int list = 0; list < 6; ++list) {
        const size_t entries = static_cast<size_t>(std::stoi(lines.at(position)));
        lists.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(position + 1),
            lines.begin() + static_cast<std::ptrdiff_t>(position + 1 + entries));
        position += 1 + entries;
    }
    return lists;
}

std::string FirstField(const std::string& text)
{
    // Without a semicolon, find gives npos and substr returns the whole text, so an entry made of
    // a bare code passes through unchanged.
    return text.substr(0, text.find(';'));
}

// Reads the sequence length from the high bits of the lead byte and then wants that many
// continuation bytes. The bytes C3 BC pass as one two-byte character, while a lone FC, which is
// "ü" in Windows-1252, matches no lead pattern and fails. This catches text sent in a code page
// instead of UTF-8.
bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = byte < 0x80 ? 1
            : (byte >> 5) == 0x6          ? 2
            : (byte >> 4) == 0xE          ? 3
            : (byte >> 3) == 0x1E         ? 4
                                          : 0;
        // Length 0 means a byte that cannot start a character. The second half catches a sequence
        // cut off by the end of the text, before the loop below would index past it.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            // A continuation byte has the form 10xxxxxx, so masking with 0xC0 must leave 0x80.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// Gives each test its own server, so a forced answer, fault, hotel minimum or credential set by
// one test cannot reach the next. The tests are free to leave such settings in place when they
// end.
class SearchEndpoints : public testing::Test
{
protected:
    void SetUp() override
    {
        CTestServer::SOptions options;
        options.control = true;
        m_server = std::make_unique<CTestServer>(options);
        // The search endpoints are built on what the inventory registration returns, so the inner
        // call has to come first. Both are in place before Start, so that no request meets a
        // server without its handlers.
        m_search = RegisterSearchEndpoints(*m_server, RegisterInventoryEndpoints(*m_server));
        m_server->Start();
    }

    // Builds a new client for each request instead of sharing one, which lets a test send a
    // request from another thread while its own thread sends the next.
    std::unique_ptr<httplib::Client> Client() const
    {
        auto client = std::make_unique<httplib::Client>(m_server->BaseUrl());
        client->set_read_timeout(20s);
        return client;
    }

    // Sends one search request and returns the raw result, so that callers can look at refusals
    // and faults. The result is empty when no answer came at all and has to be tested before it is
    // dereferenced where that can happen.
    httplib::Result Get(
        const std::string& query, const std::string& authorization = std::string("Basic ") + kCredential) const
    {
        httplib::Headers headers;
        // An empty string stands for "send no Authorization header", which is a different request
        // from one with an empty header.
        if (!authorization.empty())
            headers.emplace("Authorization", authorization);
        // The fixed "x=1" takes the place of the first parameter, so the query strings carry no
        // leading question mark and further criteria can be appended with "&".
        return Client()->Get((std::string(CSearchEndpoints::kPath) + "?x=1&" + query).c_str(), headers);
    }

    // For tests that expect a normal answer: a missing response or a status other than 200 counts
    // as a failure. After a wrong status the body is still returned, so the comparison in the test
    // shows what the server sent.
    std::string Body(const std::string& query) const
    {
        const auto result = Get(query);
        EXPECT_TRUE(result);
        if (!result)
            return {};
        EXPECT_EQ(result->status, 200) << query;
        return result->body;
    }

    std::unique_ptr<CTestServer> m_server;
    // Handle to the endpoints of the running server. Tests use it to change answers between two
    // requests without a restart.
    std::shared_ptr<CSearchEndpoints> m_search;
};

// --- layouts ---------------------------------------------------------------------------------

struct SLayoutCase
{
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // within the suite and may hold no spaces or punctuation.
    const char* name;
    std::string query;
    // A function instead of a number, because in hotels answers and offers with a header block the
    // count line depends on how long the lists before it are.
    std::function<size_t(const std::vector<std::string>&)> countLine;
    size_t headerLines;
    size_t recordLength;
};

// For answers that open with their count. The parameter goes unused but keeps the signature that
// the case tables expect.
size_t AtStart(const std::vector<std::string>&)
{
    return 0;
}

// Walks the six lists for the place where they end and drops their contents; the count of the
// offers stands on that very line.
size_t AfterHeaderBlock(const std::vector<std::string>& lines)
{
    size_t position = 0;
    HeaderLists(lines, position);
    return position;
}

class SearchLayout : public SearchEndpoints, public testing::WithParamInterface<SLayoutCase>
{ };

// Checks one row of the layout table: status, content type, encoding, and that the lines divide
// exactly into records of the stated length.
TEST_P(SearchLayout, AnswersItsCountOfRecordsOfTheKindsLength)
{
    const SLayoutCase& layout = GetParam();
    const auto result = Get(layout.query);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_TRUE(IsUtf8(result->body));
    const std::vector<std::string> lines = LinesOf(result->body);
    const SRecords answer = ReadRecords(lines, layout.countLine(lines), layout.headerLines, layout.recordLength);
    // An answer of zero records would agree with whatever record length the table states, so the
    // case must return a few before the length check means anything.
    EXPECT_GT(answer.count, 2);
    EXPECT_EQ(answer.records.size(), static_cast<size_t>(answer.count));
}

// The table fixes the format by kind: two attribute regions raise the regions header from 4 lines
// to 8, holiday homes and cruises have 21 lines per record where hotels have 17, and one-way
// flights have 20 where offers have 21. A new field in a record means changing its length here and
// in the forced-answer cases further down.
INSTANTIATE_TEST_SUITE_P(Kinds, SearchLayout,
    testing::Values(SLayoutCase{"Regions", kRegions, AtStart, 4, 12},
        SLayoutCase{"RegionsWithAttributeRegions", std::string(kRegions) + "&udfregionen=12;14", AtStart, 8, 12},
        SLayoutCase{"Hotels", kHotels, HotelCountLine, 0, 17},
        SLayoutCase{"HolidayHomes",
            "uc=ho&port=655&country=DE&zielgebiets_kenner=3&anzahl_treffer_seite=200&hotelanzahl=0;200"
            "&formatierung=24",
            HotelCountLine, 0, 21},
        SLayoutCase{"Cruises", "uc=ho&port=657&country=PL&zielgebiets_kenner=2", HotelCountLine, 0, 21},
        SLayoutCase{"Offers", kOffers, AtStart, 0, 21},
        SLayoutCase{"OffersWithHeaderBlock", std::string(kOffers) + "&header=3", AfterHeaderBlock, 0, 21},
        SLayoutCase{"OneWay", kOneWay, AtStart, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchEndpoints, AttributeRegionsAddHeaderLinesButLeaveTheRecordsAlone)
{
    const std::vector<std::string> plain = LinesOf(Body(kRegions));
    const std::vector<std::string> withList = LinesOf(Body(std::string(kRegions) + "&udfregionen=12;14"));
    ASSERT_EQ(withList.size(), plain.size() + 4);
    // Skips the count line and the header on both sides: 1 + 8 = 9 lines with the attribute
    // regions and 1 + 4 = 5 without. What follows must be the same records in the same order.
    EXPECT_EQ(std::vector<std::string>(withList.begin() + 9, withList.end()),
        std::vector<std::string>(plain.begin() + 5, plain.end()));
}

// --- consistency with the login's reference data ------------------------------------------------

TEST_F(SearchEndpoints, RegionsAreNamedByTheMarketsRegionTableForEveryTravelType)
{
    // Loaded from the same file that the login hands out, so a region number in an answer is
    // tested against the table by which a client would name it.
    CRegionTable table;
    ASSERT_TRUE(
        table.Load(CString(Utf8ToWide(vel::test::ReadFixture(vel::test::ServerDataFile("reference/regions-DE.txt"))))));
    std::set<std::string> airports;
    // The airport file is one text with entries separated by "|"; the code is the first field of
    // an entry.
    for (const std::string& entry : vel::test::ReadFileLines(vel::test::ServerDataFile("reference/airports.txt"), '|'))
        airports.insert(FirstField(entry));
    for (const char* travelType : {"654", "652", "653", "655", "657"}) {
        SCOPED_TRACE(travelType);
        const SRecords regions =
            ReadRecords(LinesOf(Body(std::string("uc=re&country=DE&port=") + travelType)), 0, 4, 12);
        ASSERT_GT(regions.count, 0);
        std::set<std::string> ids;
        for (const auto& record : regions.records) {
            EXPECT_FALSE(table.GetRegionName(std::stoi(record[1]), CString(Utf8ToWide(travelType))).IsEmpty())
                << "region " << record[1];
            // insert reports false in `second` when the number is already in the set, which makes
            // this the check against duplicates.
            EXPECT_TRUE(ids.insert(record[1]).second) << "region " << record[1] << " twice";
            EXPECT_TRUE(airports.contains(record[10])) << record[10];
            EXPECT_TRUE(record[11] == "0" || record[11] == "1");
        }
    }
}

// A region promises as many hotels as its hotels answer lists, at its lowest price; a hotel's
// lowest price is that of its cheapest offer.
TEST_F(SearchEndpoints, CountsAndLowestPricesAgreeFromRegionToHotelToOffer)
{
    const SRecords regions = ReadRecords(LinesOf(Body(kRegions)), 0, 4, 12);
    ASSERT_GT(regions.count, 0);
    for (const auto& region : regions.records) {
        SCOPED_TRACE("region " + region[1]);
        const std::vector<std::string> lines =
            LinesOf(Body("uc=ho&port=654&country=DE&zielgebiets_kenner=" + region[1]));
        const SRecords hotels = ReadRecords(lines, HotelCountLine(lines), 0, 17);
        EXPECT_EQ(std::to_string(hotels.count), region[6]);
        // -1 means "no hotel seen yet", so the first price is taken as it is and not compared with
        // a starting value that might win by mistake.
        int lowest = -1;
        for (const auto& hotel : hotels.records) {
            EXPECT_EQ(hotel[0].find('"'), std::string::npos) << "quote not written as &quot;: " << hotel[0];
            EXPECT_EQ(hotel[7], region[1]);
            lowest = lowest < 0 ? std::stoi(hotel[12]) : std::min(lowest, std::stoi(hotel[12]));
        }
        EXPECT_EQ(std::to_string(lowest), region[9]);

        // One hotel stands for its region here, which keeps the number of requests to two per
        // region.
        const auto& hotel = hotels.records.front();
        const SRecords offers = ReadRecords(LinesOf(Body("uc=of&port=654&country=DE&IFF=" + hotel[1])), 0, 0, 21);
        ASSERT_GT(offers.count, 0);
        int cheapest = std::stoi(offers.records.front()[8]);
        for (const auto& offer : offers.records) {
            cheapest = std::min(cheapest, std::stoi(offer[8]));
            EXPECT_EQ(offer[20], hotel[8]);
        }
        EXPECT_EQ(std::to_string(cheapest), hotel[12]);
    }
}

// Benchmarks of big lists raise the hotels of a region past the thousand the hotel numbers of
// a region have room for: every hotel still has a number of its own, and its offers are found.
TEST_F(SearchEndpoints, ABigPageOfHotelsKeepsEveryHotelsNumberAndOffers)
{
    // Set before the first question, since this test wants the larger world from the start. The
    // page size and range of 2000 in the query then leave room for the whole region in one answer.
    m_search->SetMinimumHotelsPerRegion(1200);
    const std::vector<std::string> lines =
        LinesOf(Body("uc=ho&port=654&country=DE&zielgebiets_kenner=3&anzahl_treffer_seite=2000&hotelanzahl=0;2000"));
    const SRecords hotels = ReadRecords(lines, HotelCountLine(lines), 0, 17);
    // Guards the indexes used below and makes sure that the last record really lies past the
    // thousandth.
    ASSERT_GT(hotels.count, 1100);
    std::set<std::string> numbers;
    for (const auto& hotel : hotels.records)
        numbers.insert(hotel[1]);
    EXPECT_EQ(numbers.size(), hotels.records.size());
    // Index 998 is the 999th record, still within the thousand, and the last one lies beyond it.
    // Testing both sides shows whether the numbering changes where the room runs out.
    for (const auto& hotel : {hotels.records[998], hotels.records.back()}) {
        SCOPED_TRACE("hotel " + hotel[1]);
        const SRecords offers = ReadRecords(LinesOf(Body("uc=of&port=654&country=DE&IFF=" + hotel[1])), 0, 0, 21);
        ASSERT_GT(offers.count, 0);
        int cheapest = std::stoi(offers.records.front()[8]);
        for (const auto& offer : offers.records) {
            cheapest = std::min(cheapest, std::stoi(offer[8]));
            EXPECT_EQ(offer[20], hotel[8]);  // the hotel's own airport, not one of another region's
        }
        EXPECT_EQ(std::to_string(cheapest), hotel[12]);
    }
}

TEST_F(SearchEndpoints, OffersHeaderBlockListsWhatTheRecordsHold)
{
    // Each list in the header is compared with the set of values found in the offers. The two can
    // agree only while the page of 200 records holds at least one offer for each entry in the
    // header.
    const std::vector<std::string> lines = LinesOf(Body(std::string(kOffers) + "&header=3"));
    size_t position = 0;
    const auto lists = HeaderLists(lines, position);
    const SRecords offers = ReadRecords(lines, position, 0, 21);
    std::set<std::string> airports, durations, rooms, meals, operators;
    for (const auto& offer : offers.records) {
        airports.insert(offer[3]);
        durations.insert(offer[2]);
        rooms.insert(offer[4]);
        meals.insert(offer[6]);
        operators.insert(offer[7]);
    }
    // Reduces the entries of a list to their codes. Comparing sets leaves order and repetition out
    // of account.
    const auto values = [](const std::vector<std::string>& entries) {
        std::set<std::string> result;
        for (const std::string& entry : entries)
            result.insert(FirstField(entry));
        return result;
    };
    EXPECT_EQ(values(lists[0]), airports);
    EXPECT_EQ(values(lists[2]), durations);
    EXPECT_EQ(values(lists[3]), rooms);
    EXPECT_EQ(values(lists[4]), meals);
    EXPECT_EQ(values(lists[5]), operators);
    for (const std::string& entry : lists[5])
        EXPECT_EQ(entry.back(), '1') << entry;
}

// --- the question narrows the answer -----------------------------------------------------------

TEST_F(SearchEndpoints, ServerRegionFilterAndPagingNarrowTheRegions)
{
    CRegionTable table;
    ASSERT_TRUE(
        table.Load(CString(Utf8ToWide(vel::test::ReadFixture(vel::test::ServerDataFile("reference/regions-DE.txt"))))));
    const SRecords all = ReadRecords(LinesOf(Body(kRegions)), 0, 4, 12);
    ASSERT_GT(all.count, 4);
    // The regions grid filters by the id of the region's name (FindRegionId), the form's
    // region list by its own base with the same name row: both name one region.
    const CString name = table.GetRegionName(std::stoi(all.records[2][1]), L"654");
    // Gives the id by which the grid knows the region. The check for at least 20000 makes sure
    // that taking away 10000 below lands in the form's own range: 20007 would become 10007, the
    // same row of names.
    const int gridId = table.FindRegionId(name, 654);
    ASSERT_GE(gridId, 20000);
    for (const int id : {gridId, gridId - 10000}) {
        const SRecords filtered =
            ReadRecords(LinesOf(Body(std::string(kRegions) + "&reiseziel=" + std::to_string(id) + ";100")), 0, 4, 12);
        ASSERT_EQ(filtered.count, 1) << id;
        EXPECT_EQ(filtered.records[0], all.records[2]) << id;
    }
    // An id with no region, a number below both bases and a text that is no number must each give
    // an empty list. Ignoring a filter that cannot be resolved would return all regions instead.
    for (const char* unknown : {"29999", "17", "x"})
        EXPECT_EQ(
            ReadRecords(LinesOf(Body(std::string(kRegions) + "&reiseziel=" + unknown + ";100")), 0, 4, 12).count, 0)
            << unknown;

    // Start index 1 with page size 2 must give the records at indexes 1 and 2 of the full list.
    // The count line reports the 2 regions on the page, not the size of the full list.
    const SRecords page =
        ReadRecords(LinesOf(Body("uc=re&port=654&country=DE&anzahl_treffer_seite=2&gebietsanzahl=1;500")), 0, 4, 12);
    ASSERT_EQ(page.count, 2);
    EXPECT_EQ(page.records[0], all.records[1]);
    EXPECT_EQ(page.records[1], all.records[2]);
}

// A place filter, by name or by the IFF numbers of a map selection, keeps the hotels of those
// places; the place list stays whole.
TEST_F(SearchEndpoints, PlaceFiltersKeepTheHotelsOfThosePlaces)
{
    const std::vector<std::string> all = LinesOf(Body(kHotels));
    const SRecords hotels = ReadRecords(all, HotelCountLine(all), 0, 17);
    ASSERT_GE(std::stoi(all.at(0)), 2);
    const std::string firstPlace = all.at(1);
    // A place line reads "name:number", so the parts on either side of the colon serve the two
    // kinds of filter tried below.
    const std::string name = firstPlace.substr(0, firstPlace.find(':'));
    const std::string iff = firstPlace.substr(firstPlace.find(':') + 1);
    // The expected count comes from the unfiltered answer, so the test holds no fixed number that
    // would change with the data.
    int inPlace = 0;
    for (const auto& hotel : hotels.records)
        inPlace += hotel[5] == name ? 1 : 0;

    // The name is encoded because place names may hold spaces or letters outside ASCII, which
    // cannot stand in a query as they are.
    for (const std::string& filter : {"&s_ort=" + httplib::detail::encode_query_param(name), "&IFFOrt=" + iff + ";1"}) {
        SCOPED_TRACE(filter);
        const std::vector<std::string> lines = LinesOf(Body(std::string(kHotels) + filter));
        EXPECT_EQ(lines.at(0), all.at(0)) << "the place list stays whole";
        const SRecords filtered = ReadRecords(lines, HotelCountLine(lines), 0, 17);
        EXPECT_EQ(filtered.count, inPlace);
        for (const auto& hotel : filtered.records)
            EXPECT_EQ(hotel[5], name);
    }
    const std::vector<std::string> none = LinesOf(Body(std::string(kHotels) + "&IFFOrt=1;2"));
    // The count line has to be located again through the place list, which is still sent in full
    // although no hotel is left.
    EXPECT_EQ(none.at(HotelCountLine(none)), "0") << "places the region does not have";
}

TEST_F(SearchEndpoints, ADepartureAirportFilterKeepsTheOffersFromThereAndTheWholeHeader)
{
    const std::vector<std::string> all = LinesOf(Body(std::string(kOffers) + "&header=3"));
    size_t allPosition = 0;
    const auto allLists = HeaderLists(all, allPosition);
    const SRecords offers = ReadRecords(all, allPosition, 0, 21);
    ASSERT_FALSE(offers.records.empty());
    const std::string airport = offers.records.front()[3];
    // Counts the matching offers in the unfiltered answer first; the filtered answer must hold
    // that many, so neither a lost offer nor an extra one goes unnoticed.
    int fromThere = 0;
    for (const auto& offer : offers.records)
        fromThere += offer[3] == airport ? 1 : 0;

    const std::vector<std::string> lines =
        LinesOf(Body(std::string(kOffers) + "&header=3&abflughafen=" + airport + ";100"));
    size_t position = 0;
    EXPECT_EQ(HeaderLists(lines, position), allLists) << "the header keeps every choice";
    const SRecords filtered = ReadRecords(lines, position, 0, 21);
    EXPECT_EQ(filtered.count, fromThere);
    for (const auto& offer : filtered.records)
        EXPECT_EQ(offer[3], airport);
}

TEST_F(SearchEndpoints, UnknownRegionHotelOrMarketGivesAnEmptyAnswer)
{
    // The exact bytes matter here: a hotels answer is a place count of 0 and a record count of 0,
    // an offers answer is one 0, and a regions answer keeps its 4 header lines after the 0. Body
    // also requires status 200, so an unknown key is an empty result and not an error.
    EXPECT_EQ(Body("uc=ho&port=654&country=DE&zielgebiets_kenner=999"), "0\n0\n");
    EXPECT_EQ(Body("uc=of&port=654&country=DE&IFF=1003999"), "0\n");
    EXPECT_EQ(Body("uc=re&port=654&country=XX"), "0\n1\n0\n500\n0\n");
}

TEST_F(SearchEndpoints, LookupFindsAHotelByPartOfItsName)
{
    const std::vector<std::string> lines = LinesOf(Body(kHotels));
    const SRecords hotels = ReadRecords(lines, HotelCountLine(lines), 0, 17);
    // Hotel names arrive with HTML escapes such as &quot;. A name with "&" would break up the
    // query it is put into, so a hotel without one is picked.
    const auto plain = std::find_if(hotels.records.begin(), hotels.records.end(),
        [](const auto& hotel) { return hotel[0].find('&') == std::string::npos; });
    ASSERT_NE(plain, hotels.records.end());
    const std::string name = (*plain)[0];
    // Drops the first word: "Hotel Sol" leaves "Sol". A name without a space stays whole, because
    // npos + 1 wraps round to 0.
    const std::string part = name.substr(name.find(' ') + 1);
    const std::vector<std::string> found = LinesOf(Body("action=LC2IFF&country=DE&port=654&name=" + part));
    ASSERT_EQ(found.size(), 2u);
    // Asks that the hotel found contains the part, not that it is the one picked above, since
    // several names may share that part.
    EXPECT_NE(found[0].find(part), std::string::npos);
    EXPECT_GT(ReadRecords(LinesOf(Body("uc=of&port=654&country=DE&IFF=" + found[1])), 0, 0, 21).count, 0);

    // A name that matches nothing comes back unchanged with 0 as its number, so the answer keeps
    // its two lines.
    EXPECT_EQ(Body("action=LC2IFF&country=DE&name=Nirgendwo"), "Nirgendwo\n0\n");
}

TEST_F(SearchEndpoints, SameQuestionSameAnswerAcrossServers)
{
    // A second server, built separately within the same test, must produce identical text. This
    // rules out answers that depend on a random start value or on the requests a server has
    // handled before.
    CTestServer other;
    auto otherSearch = RegisterSearchEndpoints(other, RegisterInventoryEndpoints(other));
    other.Start();
    httplib::Client client(other.BaseUrl());
    for (const std::string query : {kRegions, kHotels, kOffers, kOneWay}) {
        const auto again = client.Get((std::string(CSearchEndpoints::kPath) + "?x=1&" + query).c_str(),
            {{"Authorization", std::string("Basic ") + kCredential}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->body, Body(query)) << query;
    }
    EXPECT_NE(Body(kRegions), Body("uc=re&port=654&country=PL")) << "markets differ";
}

// --- authorisation -------------------------------------------------------------------------------

TEST_F(SearchEndpoints, ResultPagesWantTheProgramsBasicAuthorisation)
{
    for (const std::string query : {kRegions, kHotels, kOffers, kOneWay, "action=LC2IFF&name=Hotel"}) {
        SCOPED_TRACE(query);
        // Three refusals: no header, another credential, and the right credential under another
        // scheme.
        for (const std::string& authorization :
            {std::string(), std::string("Basic dXNlcjpwYXNz"), std::string("Bearer ") + kCredential}) {
            const auto result = Get(query, authorization);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 401) << authorization;
        }
        // HTTP compares the name of the scheme without regard to case, so "basic" has to work as
        // well as "Basic".
        const auto lowerScheme = Get(query, std::string("basic ") + kCredential);
        ASSERT_TRUE(lowerScheme);
        EXPECT_EQ(lowerScheme->status, 200);
    }
    const auto regionTable = Get("action=parameter_get_reg&country=DE", "");
    ASSERT_TRUE(regionTable);
    EXPECT_EQ(regionTable->status, 200) << "the login's region table wants none";
    EXPECT_EQ(regionTable->body, vel::test::ReadFixture(vel::test::ServerDataFile("reference/regions-DE.txt")));

    // Takes effect on the running server: the old credential is refused from the next request on,
    // and the new one is accepted.
    m_search->SetBasicCredential("b3RoZXI6b25l");
    EXPECT_EQ(Get(kRegions)->status, 401);
    EXPECT_EQ(Get(kRegions, "Basic b3RoZXI6b25l")->status, 200);
}

// --- forced answers ------------------------------------------------------------------------------

struct SForcedCase
{
    const char* name;
    ESearchKind kind;
    std::string query;
    std::function<size_t(const std::vector<std::string>&)> countLine;
    size_t headerLines;
    size_t recordLength;
    std::string sibling;  // a question of another kind, which keeps its answer
};

class SearchForcedAnswer : public SearchEndpoints, public testing::WithParamInterface<SForcedCase>
{ };

// Goes through the forced answers one after another on a single server. The real answers are
// fetched first, since what follows is compared with them.
TEST_P(SearchForcedAnswer, ReplacesTheNextAnswerOfItsKindOnly)
{
    const SForcedCase& kind = GetParam();
    const std::string real = Body(kind.query);
    const std::vector<std::string> realLines = LinesOf(real);
    const size_t countLine = kind.countLine(realLines);
    const int realCount = std::stoi(realLines.at(countLine));
    const std::string other = Body(kind.sibling);

    m_search->ForceAnswer(kind.kind, {EForcedAnswer::Canceled, {}, 1});
    // The other kind is asked while the forced answer is waiting. It must get its real answer and
    // must not use up the one request the forced answer is good for.
    EXPECT_EQ(Body(kind.sibling), other);
    EXPECT_EQ(Body(kind.query), "CANCELED");
    EXPECT_EQ(Body(kind.query), real) << "a forced answer for one request clears itself";

    m_search->ForceAnswer(kind.kind, {EForcedAnswer::ErrorText, "ERROR:0815 Wartung", 0});
    EXPECT_EQ(Body(kind.query), "ERROR:0815 Wartung");
    EXPECT_EQ(Body(kind.query), "ERROR:0815 Wartung") << "count 0 holds until cleared";

    // The error text above was set with count 0 and is still in force; setting a new answer for
    // the same kind replaces it.
    m_search->ForceAnswer(kind.kind, {EForcedAnswer::HugeCount, {}, 1});
    const std::vector<std::string> huge = LinesOf(Body(kind.query));
    EXPECT_EQ(huge.at(countLine), "1000000000");
    // The count claims a thousand million, yet three records follow. For regions that makes 0 + 1
    // + 4 + 3 * 12 = 41 lines.
    EXPECT_EQ(huge.size(), countLine + 1 + kind.headerLines + 3 * kind.recordLength);
    ASSERT_GE(realLines.size(), huge.size());
    // Builds the expected text from the real answer by cutting it to the same length and changing
    // the count line alone. The check above makes sure that there are enough real lines to copy.
    std::vector<std::string> expected(realLines.begin(), realLines.begin() + static_cast<std::ptrdiff_t>(huge.size()));
    expected[countLine] = "1000000000";
    EXPECT_EQ(huge, expected) << "the first three records of the real answer";

    m_search->ForceAnswer(kind.kind, {EForcedAnswer::CountWithoutRecords, {}, 1});
    const std::vector<std::string> empty = LinesOf(Body(kind.query));
    // The real count and the header stay, and the records are left out, so the text promises more
    // than it delivers.
    EXPECT_EQ(empty.at(countLine), std::to_string(realCount));
    EXPECT_EQ(empty.size(), countLine + 1 + kind.headerLines);
    EXPECT_EQ(Body(kind.query), real);

    m_search->ForceAnswer(kind.kind, {EForcedAnswer::Canceled, {}, 0});
    m_search->ClearForcedAnswers();
    EXPECT_EQ(Body(kind.query), real);
}

// Header lines and record lengths repeat those of the layout cases above; the two tables have to
// change together.
INSTANTIATE_TEST_SUITE_P(Kinds, SearchForcedAnswer,
    testing::Values(SForcedCase{"Regions", ESearchKind::Regions, kRegions, AtStart, 4, 12, kHotels},
        SForcedCase{"Hotels", ESearchKind::Hotels, kHotels, HotelCountLine, 0, 17, kRegions},
        // Offers and one-way flights share "uc=of"; one's forced answer must not reach the other.
        SForcedCase{"OffersWithHeaderBlock", ESearchKind::Offers, std::string(kOffers) + "&header=3", AfterHeaderBlock,
            0, 21, kOneWay},
        SForcedCase{"OneWay", ESearchKind::OneWay, kOneWay, AtStart, 0, 20, kOffers}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchEndpoints, LookupTakesNoCountAnswer)
{
    // A lookup answers with a name and a number and has no count line to falsify, so the request
    // to do so is refused at once. The other forced answers still work for it.
    EXPECT_THROW(m_search->ForceAnswer(ESearchKind::Lookup, {EForcedAnswer::HugeCount, {}, 0}), std::invalid_argument);
    m_search->ForceAnswer(ESearchKind::Lookup, {EForcedAnswer::Canceled, {}, 1});
    EXPECT_EQ(Body("action=LC2IFF&name=Hotel"), "CANCELED");
}

// --- faults per kind -----------------------------------------------------------------------------

TEST_F(SearchEndpoints, FaultOfOneKindSparesTheOthersAndThePathFaultStillCountsForAll)
{
    SFault fault;
    fault.kind = EFaultKind::Status500;
    m_server->SetFault(CSearchEndpoints::FaultKey(ESearchKind::Offers), fault);
    // The fault has no count set and is still active when offers are asked again below, after the
    // fault for the whole path has been added.
    EXPECT_EQ(Get(kOffers)->status, 500);
    EXPECT_EQ(Get(kOneWay)->status, 200) << "one-way flights share uc=of but are a kind of their own";
    EXPECT_EQ(Get(kRegions)->status, 200);

    fault.kind = EFaultKind::GarbageBody;
    m_server->SetFault(CSearchEndpoints::kPath, fault);
    EXPECT_EQ(Get(kOffers)->status, 500) << "the kind's own fault comes first";
    // Regions have no fault of their own, so the one set for the path applies, and the content
    // type gives it away.
    EXPECT_EQ(Get(kRegions)->get_header_value("Content-Type"), "application/octet-stream");
    m_server->ClearFault(CSearchEndpoints::kPath);
    m_server->ClearFault(CSearchEndpoints::FaultKey(ESearchKind::Offers));
    EXPECT_EQ(Get(kOffers)->status, 200);
}

TEST_F(SearchEndpoints, SlowRegionsDoNotHoldUpOtherRequests)
{
    SFault slow;
    slow.kind = EFaultKind::Delay;
    slow.delay = 30s;
    m_server->SetFault(CSearchEndpoints::FaultKey(ESearchKind::Regions), slow);
    // Runs on its own thread because the call blocks until the delayed answer arrives or the
    // server stops.
    auto regions = std::async(std::launch::async, [this] { return Get(kRegions); });
    const auto hotels = Get(kHotels);
    ASSERT_TRUE(hotels);
    EXPECT_EQ(hotels->status, 200);
    EXPECT_EQ(regions.wait_for(0s), std::future_status::timeout) << "the delayed regions answer came first";
    // Has to come before the wait, which would otherwise last until the delay or the client's read
    // timeout of 20 seconds runs out. What the regions request returns after that is not checked.
    m_server->Stop();  // cuts the delay short
    regions.wait();
}

// --- the program's control paths -----------------------------------------------------------------

TEST(SearchEndpointsProgram, ControlPathsForceAnswersAndFaultsPerKind)
{
    vel::test::TestServerProcess server;
    server.Start();
    auto client = server.NewClient();
    const httplib::Headers authorization{{"Authorization", std::string("Basic ") + kCredential}};
    const auto get = [&](const std::string& query) {
        return client->Get((std::string(CSearchEndpoints::kPath) + "?x=1&" + query).c_str(), authorization);
    };
    // The real answer, fetched before anything is forced; the text must come back unchanged each
    // time a forced answer has ended.
    const std::string hotels = get(kHotels)->body;

    auto armed = client->Post(CSearchEndpoints::kControlPath,
        httplib::Params{{"kind", "ho"}, {"answer", "error"}, {"text", "ERROR:0003"}, {"count", "1"}});
    ASSERT_TRUE(armed);
    EXPECT_EQ(armed->status, 200) << armed->body;
    EXPECT_EQ(get(kHotels)->body, "ERROR:0003");
    EXPECT_EQ(get(kHotels)->body, hotels);

    // Forces an answer without giving a count. The DELETE for this kind, sent after one canceled
    // answer, has to bring the real one back.
    ASSERT_EQ(
        client->Post(CSearchEndpoints::kControlPath, httplib::Params{{"kind", "ho"}, {"answer", "canceled"}})->status,
        200);
    EXPECT_EQ(get(kHotels)->body, "CANCELED");
    ASSERT_EQ(client->Delete((std::string(CSearchEndpoints::kControlPath) + "?kind=ho").c_str())->status, 200);
    EXPECT_EQ(get(kHotels)->body, hotels);

    // In order: an unknown kind, an unknown answer, a huge count for the lookup, which has no
    // count, and a negative number of requests. Each must be refused with 400.
    for (const httplib::Params& refused :
        {httplib::Params{{"kind", "xx"}, {"answer", "canceled"}}, httplib::Params{{"kind", "re"}, {"answer", "maybe"}},
            httplib::Params{{"kind", "lc2iff"}, {"answer", "huge"}},
            httplib::Params{{"kind", "re"}, {"answer", "huge"}, {"count", "-1"}}}) {
        const auto result = client->Post(CSearchEndpoints::kControlPath, refused);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << result->body;
    }

    SFault fault;
    fault.kind = EFaultKind::Status500;
    // Good for one request. The hotels request in between must not use it up, the first regions
    // request takes it, and the second gets its normal answer.
    fault.count = 1;
    server.SetFault(CSearchEndpoints::FaultKey(ESearchKind::Regions), fault);
    EXPECT_EQ(get(kHotels)->status, 200);
    EXPECT_EQ(get(kRegions)->status, 500);
    EXPECT_EQ(get(kRegions)->status, 200);
}

TEST(SearchEndpointsProgram, TakesTheCredentialFromItsCommandLine)
{
    // The credential given on the command line replaces the default instead of joining it, so the
    // usual one must now be refused.
    vel::test::TestServerProcess server({.extraArguments = {"--basic", "b3RoZXI6b25l"}});
    server.Start();
    auto client = server.NewClient();
    const std::string path = std::string(CSearchEndpoints::kPath) + "?x=1&" + kRegions;
    EXPECT_EQ(client->Get(path.c_str(), {{"Authorization", std::string("Basic ") + kCredential}})->status, 401);
    EXPECT_EQ(client->Get(path.c_str(), {{"Authorization", "Basic b3RoZXI6b25l"}})->status, 200);
}

}  // namespace
