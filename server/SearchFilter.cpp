/*
 * Turns the parameter multimap of a search question into a CSearchFilter and tests plain facts
 * against it. FromParameters fills the object once; the const Passes methods then compare what the
 * caller hands in. A criterion the question leaves out keeps its default value, which the tests
 * read as no restriction. Airport codes are upper-cased while reading and compared exactly later,
 * so callers must hand in upper-case codes.
 */
#include "server/SearchFilter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

#include "platform/CodePage.h"

namespace {

constexpr std::int64_t kDay = 86400;
// Region ids are a region-table column's base (10000, 20000, 30000) plus a name row.
constexpr std::int64_t kRegionIdBase = 10000;

// The room codes of "&zimmer=" and the room bit of each (single, double, studio, apartment,
// suite, bungalow, family room, villa).
constexpr std::array<std::pair<int, unsigned>, 8> kRoomCodes{{
    {5, 0x20},
    {6, 0x40},
    {1, 0x2},
    {7, 0x80},
    {4, 0x10},
    {0, 0x8},
    {2, 0x4},
    {9, 0x100},
}};

// Attribute criteria of their own ("&strand=0;100") and the hotel feature bit each asks for.
constexpr std::array<std::pair<const char*, unsigned>, 4> kAttributes{{
    {"familie_kinder", 0x1},
    {"strand", 0x2},
    {"wellness", 0x4},
    {"sportmoeglichkeiten", 0x8},
}};

// "&lcfilter=" bits: transfer criterion, rental car, train to the flight, train journey.
constexpr unsigned kTransferCriterion = 512;
constexpr unsigned kRentalCar = 1;
constexpr unsigned kTrainToFlight = 2;
constexpr unsigned kTrainJourney = 2048;

// An absent parameter and an empty one both give "", so code that must tell them apart asks
// contains() first. For a repeated key, find() returns one of the entries and the others are
// ignored.
std::string Value(const CSearchFilter::Parameters& parameters, const char* name)
{
    const auto it = parameters.find(name);
    return it == parameters.end() ? std::string() : it->second;
}

// Empty parts are kept and the result holds at least one part: "A;;B" gives "A", "", "B", and ""
// gives one empty string. FromParameters relies on that when it takes front() and back() of a
// duration.
std::vector<std::string> Split(const std::string& text, const std::string& separators)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// The leading whole number of a text (blanks skipped), as the server reads "500;100".
std::optional<std::int64_t> Leading(const std::string& text)
{
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::nullopt;
    std::int64_t value = 0;
    // from_chars stops at the first character that does not belong to the number. Text without a
    // number and a value beyond 64 bits both end as nullopt.
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error != std::errc{})
        return std::nullopt;
    return value;
}

// Field `index` of a weighted value "value;weight;extra".
std::string Field(const std::string& text, size_t index)
{
    const std::vector<std::string> fields = Split(text, ";");
    return index < fields.size() ? fields[index] : std::string();
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A text of the question as UTF-8: the client sends free texts in its market's code page
// (Windows-1252 for Germany), a UTF-8 text stays as it is.
std::string MarketText(const std::string& text, const std::string& market)
{
    // The check has to come first, because converting text that is already UTF-8 would garble it.
    // A Windows-1252 "ü" is the single byte 0xFC, which is not valid UTF-8, so it goes on to the
    // conversion.
    if (IsValidUtf8(text))
        return text;
    return WideToUtf8(CodePageToWide(text, AnsiCodePageOfMarket(Utf8ToWide(market))));
}

}  // namespace

unsigned CSearchFilter::FeatureOfAttribute(const std::string& name)
{
    for (const auto& [attribute, feature] : kAttributes) {
        if (name == attribute)
            return feature;
    }
    return 0;
}

CSearchFilter CSearchFilter::FromParameters(const Parameters& parameters)
{
    CSearchFilter filter;
    const bool holidayHomes = Value(parameters, "port") == "655";

    // Region level: "&reiseziel=ID;100", "&DLC=A;B".
    if (parameters.contains("reiseziel")) {
        // 20007 becomes row 7. A parameter that is present but unreadable, or below 10000, becomes
        // -1, which equals no row counted from 0, so PassesRegion refuses the region instead of
        // dropping the criterion.
        const auto id = Leading(Value(parameters, "reiseziel"));
        filter.m_regionRow = id && *id >= kRegionIdBase ? static_cast<int>(*id % kRegionIdBase) : -1;
    }
    for (const std::string& code : Split(Value(parameters, "DLC"), ";,"))
        if (!code.empty())
            filter.m_destinations.insert(Upper(code));

    // Hotel level.
    for (const std::string& iff : Split(Value(parameters, "IFFFilter"), ";"))
        if (const auto number = Leading(iff); number && *number > 0)
            filter.m_hotelIffs.insert(static_cast<int>(*number));
    const std::string market = Value(parameters, "country");
    filter.m_hotelName = MarketText(Value(parameters, "shotel"), market);
    if (!filter.m_hotelName.empty() && filter.m_hotelName.front() == ':')
        filter.m_hotelName.erase(0, 1);
    filter.m_placeName = MarketText(Value(parameters, "s_ort"), market);
    if (filter.m_placeName.empty() && !Value(parameters, "IFFOrt").empty()) {
        // Set before the numbers are read, so a list without a readable number still counts as a
        // criterion and lets no hotel pass.
        filter.m_placeFilter = true;
        for (const std::string& iff : Split(Value(parameters, "IFFOrt"), ";"))
            if (const auto number = Leading(iff))
                filter.m_placeIffs.insert(static_cast<int>(*number));
    }
    filter.m_placeFilter = filter.m_placeFilter || !filter.m_placeName.empty();
    // Entry 1 gives 3 stars and entry 3 gives 5; entry 0 or no number leaves the minimum at 0.
    if (const auto entry = Leading(Value(parameters, "sterne")); entry && *entry >= 1)
        filter.m_minStars = kStarsOfFirstEntry + static_cast<int>(*entry) - 1;
    for (const auto& [attribute, feature] : kAttributes)
        if (parameters.contains(attribute))
            filter.m_features |= feature;

    // Offer level.
    for (const std::string& code : Split(Field(Value(parameters, "abflughafen"), 0), ","))
        if (!code.empty())
            filter.m_departures.insert(Upper(code));
    // Cut down to midnight UTC: 1811851200 (noon) becomes 1811808000, so offers that leave earlier
    // on the asked day still qualify.
    if (const auto departure = Leading(Value(parameters, "termin")); departure && *departure > 0)
        filter.m_firstDay = *departure - *departure % kDay;
    // The limit is the midnight after the return day: 1811808000 gives 1811894400, so a return at
    // any hour of that day is in time.
    if (const auto back = Leading(Value(parameters, "ruecktermin")); back && *back > 0)
        filter.m_lastReturn = (*back / kDay + 1) * kDay;
    // The third field holds the range: "7;100;7-14" gives 7 to 14 days. A single "7" gives 7 to 7,
    // because front() and back() are then the same part.
    if (const std::string duration = Field(Value(parameters, "dauer"), 2); !duration.empty()) {
        const std::vector<std::string> range = Split(duration, "-");
        filter.m_minDays = static_cast<int>(Leading(range.front()).value_or(0));
        filter.m_maxDays = static_cast<int>(Leading(range.back()).value_or(filter.m_minDays));
    }
    if (parameters.contains("personen")) {
        for (const std::string& age : Split(Value(parameters, "personen"), ";"))
            filter.m_persons += age.empty() ? 0 : 1;
    }
    if (parameters.contains("verpflegung_bit")) {
        filter.m_mealBits = static_cast<unsigned>(Leading(Value(parameters, "verpflegung_bit")).value_or(0));
    } else if (const auto board = Leading(Value(parameters, "verpflegung")); board && *board >= 0 && *board < 16) {
        // Board number 2 becomes bit 0x4; the upper limit of 16 keeps the shift within the width
        // of the type.
        filter.m_mealBits = 1u << *board;
    }
    // For holiday homes "&zimmer=" is the object type, which the fixture's objects do not carry.
    if (const auto room = Leading(Value(parameters, "zimmer")); room && !holidayHomes) {
        for (const auto& [code, bit] : kRoomCodes)
            if (code == *room)
                filter.m_roomBits |= bit;
    }
    if (const auto bits = Leading(Value(parameters, "zfilter"))) {
        // Sea view is split off because PassesOffer accepts a match in any one room bit, while the
        // view must hold in addition. 0x100040 thus asks for a room with bit 0x40 that also has
        // the view.
        filter.m_roomBits |= static_cast<unsigned>(*bits) & ~kSeaView;
        filter.m_seaView = (static_cast<unsigned>(*bits) & kSeaView) != 0;
    }
    for (const std::string& code : Split(Value(parameters, "veranstalter"), ";"))
        if (!code.empty())
            filter.m_operators.insert(code);
    if (const auto price = Leading(Field(Value(parameters, "preis"), 2)); price && *price > 0)
        filter.m_maxPrice = static_cast<int>(*price);
    if (const std::string lc = Value(parameters, "lcfilter"); !lc.empty()) {
        // The number is a sum of bits: "513;0" is 512 + 1 and asks for both a transfer and a
        // rental car.
        const auto bits = static_cast<unsigned>(Leading(Field(lc, 0)).value_or(0));
        // "512;0": only with a transfer; "512" alone: only without.
        if (bits & kTransferCriterion)
            filter.m_transfer = lc.find(';') != std::string::npos;
        filter.m_rentalCar = (bits & kRentalCar) != 0;
        filter.m_train = (bits & (kTrainToFlight | kTrainJourney)) != 0;
    }
    return filter;
}

bool CSearchFilter::IsEmpty() const
{
    // The optionals are tested for being set, not for their value, so row 0 or "without transfer"
    // counts as a criterion. A new member needs its own term here.
    return !m_regionRow && m_destinations.empty() && m_hotelIffs.empty() && m_hotelName.empty() && !m_placeFilter &&
        m_minStars == 0 && m_features == 0 && m_departures.empty() && m_firstDay == 0 && m_lastReturn == 0 &&
        m_minDays == 0 && m_maxDays == 0 && m_persons == 0 && m_mealBits == 0 && m_roomBits == 0 && !m_seaView &&
        m_operators.empty() && !m_maxPrice && !m_transfer && !m_rentalCar && !m_train;
}

bool CSearchFilter::PassesRegion(int nameRow, const std::set<std::string>& airports) const
{
    if (m_regionRow && *m_regionRow != nameRow)
        return false;
    if (!m_destinations.empty() && std::none_of(airports.begin(), airports.end(), [this](const auto& code) {
            return m_destinations.contains(code);
        }))
        return false;
    return true;
}

bool CSearchFilter::PassesHotel(
    int iff, const std::string& name, const std::string& place, int placeIff, int stars, unsigned features) const
{
    if (!m_hotelIffs.empty() && !m_hotelIffs.contains(iff))
        return false;
    if (!m_hotelName.empty() && Upper(name).find(Upper(m_hotelName)) == std::string::npos)
        return false;
    if (!m_placeName.empty() && place != m_placeName)
        return false;
    if (m_placeName.empty() && m_placeFilter && !m_placeIffs.contains(placeIff))
        return false;
    // The asked features must be present together: with 0x3 asked, a hotel that has just 0x2 is
    // refused.
    return stars >= m_minStars && (features & m_features) == m_features;
}

bool CSearchFilter::PassesOffer(const SOfferFacts& offer) const
{
    // Offers without a flight (hotel only, holiday homes) leave from nowhere: the departure
    // airport does not concern them.
    if (!m_departures.empty() && !offer.departureIata.empty() && !m_departures.contains(offer.departureIata))
        return false;
    if (offer.departure < m_firstDay)
        return false;
    // The return is taken at the hour of departure, days later. kDay is 64 bits wide, so the
    // product is computed in 64 bits too.
    if (m_lastReturn > 0 && offer.departure + offer.days * kDay > m_lastReturn)
        return false;
    if (m_minDays > 0 && (offer.days < m_minDays || offer.days > m_maxDays))
        return false;
    if (m_persons > offer.capacity)
        return false;
    // Meal and room bits are alternatives: one common bit is enough, and a mask of 0 means the
    // question did not ask.
    if (m_mealBits != 0 && (offer.mealBit & m_mealBits) == 0)
        return false;
    if (m_roomBits != 0 && (offer.roomBits & m_roomBits) == 0)
        return false;
    if (m_seaView && (offer.roomBits & kSeaView) == 0)
        return false;
    if (!m_operators.empty() && !m_operators.contains(offer.touroperator))
        return false;
    if (m_maxPrice && offer.price > *m_maxPrice)
        return false;
    // Three states: unset accepts both kinds, true wants a transfer, false wants offers without
    // one.
    if (m_transfer && *m_transfer != offer.transfer)
        return false;
    return (!m_rentalCar || offer.rentalCar) && (!m_train || offer.train);
}
