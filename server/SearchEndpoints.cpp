/*
 * Answers the search path of a test server with line-based text built from a fixture, and lets a
 * test replace those answers. Handle finds the kind of job from the query, checks the
 * authorisation, takes a forced answer if one is set and passes both to Answer. Answer either
 * returns the forced text or lets one of the builder functions fill an SLineAnswer, whose count
 * Spoiled may falsify before it becomes text. HandleControl sets and clears forced answers over
 * HTTP. The forced answers and the credential are shared between requests and guarded by one
 * mutex.
 */
#include "server/SearchEndpoints.h"

#include "server/AnsweredFlights.h"
#include "server/BasicAuthorization.h"
#include "server/ComparisonEndpoints.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <strings.h>
#include <type_traits>
#include <utility>

#include "server/InventoryEndpoints.h"
#include "server/ControlReplies.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

// Indexed by the numeric value of ESearchKind, so the order must follow the enum. NameOf and
// KindFromName both rely on it.
constexpr std::array<const char*, 6> kKindNames{"re", "ho", "of", "ow", "lc2iff", "reg"};

const std::array<std::pair<EForcedAnswer, const char*>, 4> kForcedNames{{
    {EForcedAnswer::Canceled, "canceled"},
    {EForcedAnswer::ErrorText, "error"},
    {EForcedAnswer::HugeCount, "huge"},
    {EForcedAnswer::CountWithoutRecords, "norecords"},
}};

// An answer of line records: `head` (the place list of hotels, the header block of offers),
// the count line, `afterCount` (the header lines of regions), then the records, each a run of
// lines that end with a line feed.
struct SLineAnswer
{
    std::string head;
    // Kept apart from records.size() so that Spoiled can announce a count that the records do not
    // match.
    int count = 0;
    std::string afterCount;
    std::vector<std::string> records;

    std::string Text() const
    {
        std::string text = head + std::to_string(count) + "\n" + afterCount;
        for (const std::string& record : records)
            text += record;
        return text;
    }
};

// An empty string still yields a blank line. The record builders use this to hold the place of
// unused fields, since a field is known by its line number alone.
std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The leading whole number of a text, as the server reads "&IFF=123;OP;ACC" or "500;100":
// leading blanks skipped, digits up to the first other character; `fallback` without digits.
int LeadingNumber(const std::string& text, int fallback)
{
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return fallback;
    int value = 0;
    // from_chars stops at the first character that is no digit, so "500;100" gives 500. It accepts
    // a leading minus but no plus, and a number too large for int is an error, which gives the
    // fallback.
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return error == std::errc{} ? value : fallback;
}

int NumberParameter(const httplib::Request& request, const char* name, int fallback)
{
    // A missing parameter and one without a leading number both end in the fallback.
    return request.has_param(name) ? LeadingNumber(request.get_param_value(name), fallback) : fallback;
}

// "FROM;TO" of "&gebietsanzahl=" and "&hotelanzahl=".
std::pair<int, int> RangeParameter(const httplib::Request& request, const char* name, int pageSize)
{
    const std::string text = request.get_param_value(name);
    const size_t separator = text.find(';');
    // FROM is raised to at least 0 because Page converts it to an unsigned size, where a negative
    // number would become huge.
    const int from = std::max(0, LeadingNumber(text, 0));
    // Without a semicolon the range is one page long: "200" with a page size of 200 gives 200 to
    // 400. A missing parameter reads as empty text and gives the first page.
    const int to =
        separator == std::string::npos ? from + pageSize : LeadingNumber(text.substr(separator + 1), pageSize);
    return {from, to};
}

// The part [from, to) of `items`, at most `pageSize` of them.
template <typename T> std::vector<T> Page(std::vector<T> items, std::pair<int, int> range, int pageSize)
{
    // Both ends are held within the list, so a start past the end or a reversed range gives an
    // empty page. For 250 items, the range 200 to 400 and a page size of 200, from is 200 and to
    // is min(250, 400, 400) = 250, which leaves 50 items.
    const size_t from = std::min(items.size(), static_cast<size_t>(range.first));
    const size_t to = std::min({items.size(), static_cast<size_t>(std::max(range.second, range.first)),
        from + static_cast<size_t>(std::max(pageSize, 0))});
    return std::vector<T>(
        items.begin() + static_cast<std::ptrdiff_t>(from), items.begin() + static_cast<std::ptrdiff_t>(to));
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

// Replaces double quotes and nothing else; HotelRecord applies it to the hotel name.
std::string QuotesAsEntities(const std::string& text)
{
    std::string result;
    for (char c : text)
        result += c == '"' ? std::string("&quot;") : std::string(1, c);
    return result;
}

// Upper-case digits without a prefix: 26 becomes "1A".
std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

std::string Market(const httplib::Request& request)
{
    return request.get_param_value("country");
}

std::string TravelType(const httplib::Request& request)
{
    return request.get_param_value("port");
}

// The criteria of the question, the same for every kind of answer.
CSearchFilter FilterOf(const httplib::Request& request)
{
    return CSearchFilter::FromParameters(request.params);
}

SLineAnswer RegionsAnswer(const CSearchFixture& fixture, const httplib::Request& request)
{
    std::vector<SSearchRegion> regions = fixture.Regions(Market(request), TravelType(request), FilterOf(request));
    // The total must be read before the list is moved into Page. It goes into the header lines,
    // while the count line holds the records of this page: with 620 regions, the range "500;1000"
    // and a page size of 500, the count is 120 and the header lines are 1, 620, 500, 500.
    const int found = static_cast<int>(regions.size());
    const int pageSize = NumberParameter(request, "anzahl_treffer_seite", 500);
    const auto range = RangeParameter(request, "gebietsanzahl", pageSize);
    SLineAnswer answer;
    for (const SSearchRegion& region : Page(std::move(regions), range, pageSize)) {
        // Twelve lines per region; the empty strings keep the later fields on their line numbers.
        answer.records.push_back(
            Lines({std::to_string(region.countryRef), std::to_string(region.regionId), std::to_string(region.topRegion),
                region.destination, "", "", std::to_string(region.hotelCount), std::to_string(region.wishPercent), "",
                std::to_string(region.lowestPrice), region.iata, Flag(region.marked)}));
    }
    answer.count = static_cast<int>(answer.records.size());
    // Page, regions found, page size, first region of the page; with the attribute filters'
    // region list four more.
    answer.afterCount = Lines({"1", std::to_string(found), std::to_string(pageSize), std::to_string(range.first)});
    if (request.has_param("udfregionen"))
        answer.afterCount += Lines({"UDF", request.get_param_value("udfregionen"), std::to_string(found), "0"});
    return answer;
}

std::string HotelRecord(const SSearchHotel& hotel, bool objectLayout)
{
    std::string operators;
    for (const std::string& code : hotel.operators)
        operators += (operators.empty() ? "" : ";") + code;
    std::string record = Lines({QuotesAsEntities(hotel.name), std::to_string(hotel.iff), "", "", "", hotel.place, "",
        std::to_string(hotel.regionId), hotel.iata, std::to_string(hotel.wishPercent),
        objectLayout ? "" : std::to_string(hotel.features), std::to_string(hotel.days),
        std::to_string(hotel.lowestPrice),
        std::to_string(hotel.ownStars) + ";" + std::to_string(hotel.minStars) + ";" + std::to_string(hotel.maxStars) +
            ";" + hotel.rating,
        Flag(hotel.marked), operators,
        hotel.topOperator + ";" + std::to_string(hotel.topRoomBits) + ";-;" + std::to_string(hotel.topMealBit)});
    // These lines are appended rather than inserted, so the fields of the first seventeen keep
    // their positions.
    if (objectLayout) {
        record += Lines({"", hotel.topOperator + ";" + std::to_string(hotel.operators.size()),
            hotel.accommodation + ";" + hotel.place, std::to_string(hotel.features)});
    }
    return record;
}

SLineAnswer HotelsAnswer(const CSearchFixture& fixture, const httplib::Request& request)
{
    const std::string market = Market(request);
    const std::string travelType = TravelType(request);
    const int regionId = NumberParameter(request, "zielgebiets_kenner", 0);
    // The layout depends on the travel type alone, so all records of one answer have the same
    // number of lines.
    const bool objectLayout = CSearchFixture::UsesObjectLayout(travelType);
    const std::vector<SSearchPlace> places = fixture.Places(market, travelType, regionId);
    SLineAnswer answer;
    // The place list brings its own count line and stands before the hotel count, so a reader has
    // to pass over that many "name:number" lines first.
    answer.head = std::to_string(places.size()) + "\n";
    for (const SSearchPlace& place : places)
        answer.head += place.name + ":" + std::to_string(place.iff) + "\n";
    const int pageSize = NumberParameter(request, "anzahl_treffer_seite", 200);
    const auto range = RangeParameter(request, "hotelanzahl", pageSize);
    // The place list stays whole under a place filter (the drop-down still offers every place).
    std::vector<SSearchHotel> hotels = fixture.Hotels(market, travelType, regionId, FilterOf(request));
    for (const SSearchHotel& hotel : Page(std::move(hotels), range, pageSize))
        answer.records.push_back(HotelRecord(hotel, objectLayout));
    answer.count = static_cast<int>(answer.records.size());
    return answer;
}

// One list of the offers' header block: its count line, then "value;offers" per value (and
// for operators a last field "1", the mark of an operator that counts).
template <typename Key> std::string HeaderList(const std::map<Key, int>& values, const std::string& suffix = {})
{
    // An empty map still writes its "0" line, so the lists after it can be found. The map sorts by
    // key, which keeps the order stable: FRA with 3 offers and MUC with 1 give "2", "FRA;3",
    // "MUC;1".
    std::string list = std::to_string(values.size()) + "\n";
    for (const auto& [value, offers] : values) {
        // The choice has to be made at compile time, because std::to_string has no overload for a
        // string key.
        if constexpr (std::is_same_v<Key, std::string>)
            list += value;
        else
            list += std::to_string(value);
        list += ";" + std::to_string(offers) + suffix + "\n";
    }
    return list;
}

std::string OffersHeaderBlock(const std::vector<SSearchOffer>& offers, int iff)
{
    std::map<std::string, int> departures;
    std::map<std::string, int> destinations;
    std::map<int, int> durations;
    std::map<unsigned, int> rooms;
    std::map<unsigned, int> meals;
    std::map<std::string, int> operators;
    for (const SSearchOffer& offer : offers) {
        // Offers without a departure airport are left out of this list, so its numbers may add up
        // to less than the number of offers.
        if (!offer.departureIata.empty())
            ++departures[offer.departureIata];
        ++destinations[offer.destinationIata];
        ++durations[offer.days];
        // Counted by the whole bit value: an offer with the bits 6 adds to the entry "6", not to 2
        // and 4.
        ++rooms[offer.roomBits];
        ++meals[offer.mealBit];
        ++operators[offer.touroperator];
    }
    // Sixteen lines the client passes over: what was asked and a summary of the answer.
    std::string block = Lines({"HEADER", "3", std::to_string(iff), std::to_string(offers.size())});
    // Four lines are written above and twelve blank ones here, for 4 to 15, which makes the
    // sixteen.
    for (int line = 4; line < 16; ++line)
        block += "\n";
    // The lists carry no titles, so their order is what tells them apart.
    block += HeaderList(departures) + HeaderList(destinations) + HeaderList(durations) + HeaderList(rooms) +
        HeaderList(meals) + HeaderList(operators, ";1");
    return block;
}

SLineAnswer OffersAnswer(const CSearchFixture& fixture, const httplib::Request& request)
{
    // Only the leading number counts: "123;OP;ACC" asks for hotel 123.
    const int iff = NumberParameter(request, "IFF", 0);
    const CSearchFilter filter = FilterOf(request);
    const int pageSize = NumberParameter(request, "anzahl_treffer_seite", 200);
    SLineAnswer answer;
    // The header block lists the choices of all the hotel's offers in the asked travel time (the
    // grid's header filters choose among them); the records follow every criterion.
    if (request.get_param_value("header") == "3") {
        // A second query with nothing but the travel time. With the full filter, a choice made in
        // the grid would remove its own alternatives from the lists.
        CSearchFilter::Parameters travelTime;
        if (request.has_param("termin"))
            travelTime.emplace("termin", request.get_param_value("termin"));
        answer.head = OffersHeaderBlock(
            fixture.Offers(Market(request), TravelType(request), iff, CSearchFilter::FromParameters(travelTime)), iff);
    }
    const std::vector<SSearchOffer> shown = fixture.Offers(Market(request), TravelType(request), iff, filter);
    // There is no range parameter here, so the answer is always the first page of the matching
    // offers.
    for (const SSearchOffer& offer : Page(shown, {0, pageSize}, pageSize)) {
        // Twenty-one lines per offer. An offer that is not bold leaves its line blank, while the
        // marked flag writes "0". In the joined line, seven semicolons after the program type put
        // the service flags into the tenth field.
        answer.records.push_back(Lines({std::to_string(offer.bookingId), std::to_string(offer.departure),
            std::to_string(offer.days), offer.departureIata, std::to_string(offer.roomBits), "",
            std::to_string(offer.mealBit), offer.touroperator, std::to_string(offer.price),
            std::to_string(offer.status), "", "", "", offer.roomText, offer.bold ? "1" : "", offer.services,
            offer.hotelCode + ";" + offer.travelType + ";" + offer.programType + ";;;;;;;" +
                (offer.serviceFlags == 0 ? "0" : Hex(offer.serviceFlags)),
            offer.bookingCode, std::to_string(offer.percent), Flag(offer.marked), offer.destinationIata}));
    }
    answer.count = static_cast<int>(answer.records.size());
    return answer;
}

SLineAnswer OneWayAnswer(const CSearchFixture& fixture, const httplib::Request& request)
{
    // "&abflughafen=FRA;100", "&DLCRegion=PMI" (or "&zielflughafen=PMI"), "&termin=<seconds>;100".
    auto firstPart = [&](const char* name) {
        // "FRA;100" gives "FRA"; without a semicolon the whole value is kept, and a missing
        // parameter gives an empty text.
        const std::string value = request.get_param_value(name);
        return value.substr(0, value.find(';'));
    };
    SFlightRoute route;
    route.from = firstPart("abflughafen");
    route.to = firstPart("DLCRegion");
    if (route.to.empty())
        route.to = firstPart("zielflughafen");
    // atoll gives 0 for an empty text, so a question without a date passes 0 as the first day.
    route.firstDay = std::atoll(firstPart("termin").c_str());
    const int pageSize = NumberParameter(request, "anzahl_treffer_seite", 500);
    SLineAnswer answer;
    const std::vector<SSearchFlight> flights = fixture.OneWayFlights(Market(request), route, FilterOf(request));
    for (const SSearchFlight& flight : Page(flights, {0, pageSize}, pageSize)) {
        // Remembers just the flights of the returned page, under market and key. This happens
        // while the records are built, so a forced false count still leaves them remembered,
        // whereas a forced "CANCELED" or error text returns from Answer earlier and remembers
        // nothing. A flight without its own destination is stored with the one asked for.
        CAnsweredFlights::Instance().Remember(Market(request), flight.key,
            SAnsweredFlight{route.from, flight.destinationIata.empty() ? route.to : flight.destinationIata,
                flight.departure, flight.flightNumber, flight.touroperator, flight.price});
        answer.records.push_back(
            Lines({std::to_string(flight.key), std::to_string(flight.departure), "", flight.departureIata, "", "", "",
                flight.touroperator, std::to_string(flight.price), std::to_string(flight.flags), "", "", "", "", "",
                flight.times, flight.flightNumber + ";" + flight.touroperator, std::to_string(flight.percent),
                Flag(flight.marked), flight.destinationIata}));
    }
    answer.count = static_cast<int>(answer.records.size());
    return answer;
}

std::string LookupAnswer(const CSearchFixture& fixture, const httplib::Request& request)
{
    const std::string name = request.get_param_value("name");
    // The defaults apply when the parameter is absent; one that is present but empty is passed on
    // empty.
    const std::string travelType = request.has_param("port") ? TravelType(request) : "654";
    const std::string market = request.has_param("country") ? Market(request) : "DE";
    if (const auto hotel = fixture.FindHotelByName(market, travelType, name))
        return Lines({hotel->name, std::to_string(hotel->iff)});
    // An unknown hotel is a normal answer, not an error: the asked name comes back with the number
    // 0.
    return Lines({name, "0"});
}

std::string Spoiled(SLineAnswer answer, EForcedAnswer forced)
{
    if (forced == EForcedAnswer::HugeCount) {
        answer.count = CSearchEndpoints::kHugeCount;
        // The min keeps resize from growing a shorter list with empty records.
        answer.records.resize(std::min<size_t>(answer.records.size(), 3));
    } else {
        // This branch serves CountWithoutRecords, as Answer has already returned for the other two
        // kinds. The count is at least 1, so that it contradicts the missing records even when
        // nothing was found.
        answer.count = std::max(answer.count, 1);
        answer.records.clear();
    }
    return answer.Text();
}

// Answer returns the text of these two jobs directly and never passes it to Spoiled, so a forced
// count would have no effect on them.
bool CountsRecords(ESearchKind kind)
{
    return kind != ESearchKind::Lookup && kind != ESearchKind::RegionTable;
}

}  // namespace

// The inventory must not be null, since Answer dereferences it for the region table.
CSearchEndpoints::CSearchEndpoints(CTestServer& server, std::shared_ptr<CInventoryData> inventory)
    : m_fixture(server)
    , m_inventory(std::move(inventory))
    , m_credential(server.BasicCredential())
{ }

// May be called while requests are served: IsAuthorised reads the credential under the same mutex.
void CSearchEndpoints::SetBasicCredential(std::string credential)
{
    std::lock_guard lock(m_mutex);
    m_credential = std::move(credential);
}

void CSearchEndpoints::ForceAnswer(ESearchKind kind, SForcedAnswer forced)
{
    const bool countAnswer =
        forced.answer == EForcedAnswer::HugeCount || forced.answer == EForcedAnswer::CountWithoutRecords;
    // Checked before the lock and before any change, so a refused call leaves an earlier forced
    // answer in place.
    if (countAnswer && !CountsRecords(kind))
        throw std::invalid_argument("the " + NameOf(kind) + " answer has no records to count");
    if (forced.answer == EForcedAnswer::ErrorText && forced.text.empty())
        forced.text = "ERROR:0001";
    std::lock_guard lock(m_mutex);
    // Replaces whatever was forced for this kind, including what was left of its count.
    m_forced[static_cast<size_t>(kind)] = std::move(forced);
}

void CSearchEndpoints::ClearForcedAnswer(ESearchKind kind)
{
    std::lock_guard lock(m_mutex);
    m_forced[static_cast<size_t>(kind)].reset();
}

void CSearchEndpoints::ClearForcedAnswers()
{
    std::lock_guard lock(m_mutex);
    for (auto& forced : m_forced)
        forced.reset();
}

std::optional<SForcedAnswer> CSearchEndpoints::TakeForcedAnswer(ESearchKind kind)
{
    std::lock_guard lock(m_mutex);
    std::optional<SForcedAnswer>& slot = m_forced[static_cast<size_t>(kind)];
    // The copy is taken before the count goes down, so the last use still gets its answer. With a
    // count of 2, the first call leaves 1, the second empties the slot and the third gets nothing.
    // A count of 0 skips the step and stays until cleared. The lock covers both steps, so two
    // requests cannot share the last use.
    std::optional<SForcedAnswer> forced = slot;
    if (slot && slot->count > 0 && --slot->count == 0)
        slot.reset();
    return forced;
}

std::optional<ESearchKind> CSearchEndpoints::KindOf(const httplib::Request& request)
{
    // The action is looked at before uc, so a request that carries both is judged by its action.
    const std::string action = request.get_param_value("action");
    if (action == "parameter_get_reg")
        return ESearchKind::RegionTable;
    if (action == "LC2IFF")
        return ESearchKind::Lookup;
    const std::string job = request.get_param_value("uc");
    if (job == "re")
        return ESearchKind::Regions;
    if (job == "ho")
        return ESearchKind::Hotels;
    if (job == "of")
        return request.get_param_value("packetmask") == "4" ? ESearchKind::OneWay : ESearchKind::Offers;
    // No kind does not yet mean an unknown request: Handle then tries the price comparison.
    return std::nullopt;
}

std::string CSearchEndpoints::NameOf(ESearchKind kind)
{
    return kKindNames[static_cast<size_t>(kind)];
}

// The reverse of NameOf; an empty or unknown name gives no value, which HandleControl turns into a
// 400.
std::optional<ESearchKind> CSearchEndpoints::KindFromName(const std::string& name)
{
    for (size_t kind = 0; kind < kKindNames.size(); ++kind) {
        if (name == kKindNames[kind])
            return static_cast<ESearchKind>(kind);
    }
    return std::nullopt;
}

std::string CSearchEndpoints::FaultKey(ESearchKind kind)
{
    return std::string(kPath) + "#" + NameOf(kind);
}

bool CSearchEndpoints::IsAuthorised(const httplib::Request& request) const
{
    // Copied under the lock so that the comparison runs without holding it.
    std::string credential;
    {
        std::lock_guard lock(m_mutex);
        credential = m_credential;
    }
    return CarriesBasicCredential(request, credential);
}

void CSearchEndpoints::Handle(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<ESearchKind> kind = KindOf(request);
    const bool comparison = !kind && CComparisonEndpoints::IsPriceComparison(request);
    if (!kind && !comparison) {
        response.status = 404;
        response.set_content("unknown action", kTextType);
        return;
    }
    // A price comparison has no kind, so it must be tested first; the short circuit keeps the
    // empty optional from being dereferenced.
    if ((comparison || *kind != ESearchKind::RegionTable) && !IsAuthorised(request)) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"search\"");
        response.set_content("authorisation required\n", kTextType);
        return;
    }
    // Answered before any forced answer is taken, so forced answers do not apply to price
    // comparisons.
    if (comparison) {
        response.set_content(CComparisonEndpoints::PriceComparisonAnswer(m_fixture, request), kTextType);
        return;
    }
    // The forced answer is taken only here, after the checks, so a request refused with 401 does
    // not use up one of its counted uses.
    response.set_content(Answer(*kind, request, TakeForcedAnswer(*kind)), kTextType);
}

std::string CSearchEndpoints::Answer(
    ESearchKind kind, const httplib::Request& request, const std::optional<SForcedAnswer>& forced)
{
    // These two replace the whole answer and come before the switch, so they work for every kind,
    // including the region table and the lookup.
    if (forced && forced->answer == EForcedAnswer::Canceled)
        return "CANCELED";
    if (forced && forced->answer == EForcedAnswer::ErrorText)
        return forced->text;
    SLineAnswer answer;
    switch (kind) {
    case ESearchKind::RegionTable: {
        // An empty result means that the inventory has no region answer for this market; it is
        // reported as an error text in the body, not as an HTTP status.
        const std::optional<std::string> regions = m_inventory->RegionAnswer(Market(request));
        return regions ? *regions : std::string("ERROR:0002");
    }
    case ESearchKind::Lookup:
        return LookupAnswer(m_fixture, request);
    case ESearchKind::Regions:
        answer = RegionsAnswer(m_fixture, request);
        break;
    case ESearchKind::Hotels:
        answer = HotelsAnswer(m_fixture, request);
        break;
    case ESearchKind::Offers:
        answer = OffersAnswer(m_fixture, request);
        break;
    case ESearchKind::OneWay:
        answer = OneWayAnswer(m_fixture, request);
        break;
    }
    // Only the four kinds that leave the switch by break get here, each with a filled SLineAnswer.
    return forced ? Spoiled(std::move(answer), forced->answer) : answer.Text();
}

void CSearchEndpoints::HandleControl(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<ESearchKind> kind = KindFromName(request.get_param_value("kind"));
    if (request.method == "DELETE") {
        // A missing kind clears everything, but a misspelt one gets a 400, so a typing error does
        // not wipe the other forced answers.
        if (!request.has_param("kind"))
            ClearForcedAnswers();
        else if (kind)
            ClearForcedAnswer(*kind);
        else
            return ReplyControl(response, 400, "kind must be one of re, ho, of, ow, lc2iff, reg");
        return ReplyControl(response, 200, "cleared");
    }
    if (request.method != "POST")
        return ReplyControl(response, 405, "use POST to force an answer, DELETE to clear");
    if (!kind)
        return ReplyControl(response, 400, "kind must be one of re, ho, of, ow, lc2iff, reg");
    SForcedAnswer forced;
    const auto named = std::find_if(kForcedNames.begin(), kForcedNames.end(),
        [&](const auto& entry) { return request.get_param_value("answer") == entry.second; });
    if (named == kForcedNames.end())
        return ReplyControl(response, 400, "answer must be one of canceled, error, huge, norecords");
    forced.answer = named->first;
    forced.text = request.get_param_value("text");
    // Without this parameter the count stays 0 and the answer holds until it is cleared.
    if (request.has_param("count")) {
        const auto count = NonNegativeNumber(request.get_param_value("count"));
        if (!count)
            return ReplyControl(response, 400, "count must be a number >= 0");
        forced.count = *count;
    }
    // ForceAnswer refuses a count answer for a job without records: kind=lc2iff with answer=huge
    // comes back as a 400 with the exception's text.
    try {
        ForceAnswer(*kind, std::move(forced));
    } catch (const std::invalid_argument& error) {
        return ReplyControl(response, 400, error.what());
    }
    ReplyControl(response, 200, "forced");
}

std::shared_ptr<CSearchEndpoints> RegisterSearchEndpoints(
    CTestServer& server, std::shared_ptr<CInventoryData> inventory)
{
    auto endpoints = std::make_shared<CSearchEndpoints>(server, std::move(inventory));
    // The handler holds a shared pointer, so the endpoints live as long as the server keeps the
    // handler, even if the caller drops the returned one.
    server.OnGet(CSearchEndpoints::kPath, [endpoints](const httplib::Request& request, httplib::Response& response) {
        endpoints->Handle(request, response);
    });
    server.SetJobKeyOf(CSearchEndpoints::kPath, [](const httplib::Request& request) {
        const std::optional<ESearchKind> kind = CSearchEndpoints::KindOf(request);
        // A request without a kind, such as a price comparison, gets an empty key.
        return kind ? CSearchEndpoints::FaultKey(*kind) : std::string();
    });
    // Without control paths, forced answers can still be set through the returned object.
    if (server.HasControl()) {
        server.OnAny(
            CSearchEndpoints::kControlPath, [endpoints](const httplib::Request& request, httplib::Response& response) {
                endpoints->HandleControl(request, response);
            });
    }
    return endpoints;
}
