#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

// The criteria of a search question, read from the search bar's parameter string, that narrow
// the fixture's results. Every answer (regions, hotels, offers, one-way flights) takes the same
// filter, so a region promises exactly the hotels and offers the next questions list.
//
// Three levels: a region passes its region criteria (reiseziel, DLC); a hotel its hotel criteria
// (name, IFF list, place, stars, attributes) and has at least one offer that passes the offer
// criteria (departure airport, dates, duration, persons, board, room, transfer, operator, price).
class CSearchFilter
{
public:
    using Parameters = std::multimap<std::string, std::string>;

    // Room bits of the offers (line 4) the room criteria compare with.
    static constexpr unsigned kSeaView = 0x100000;
    // "&sterne=N": N is the entry of the form's stars list, "mindestens 3/4/5 Sterne".
    static constexpr int kStarsOfFirstEntry = 3;

    CSearchFilter() = default;
    static CSearchFilter FromParameters(const Parameters& parameters);

    // Region level; `nameRow` is the region's row in the name list of its region-table column,
    // which the region ids of the search form and the regions grid count from.
    bool PassesRegion(int nameRow, const std::set<std::string>& airports) const;
    // Hotel level; `placeIff` is the IFF number of the hotel's place.
    bool PassesHotel(
        int iff, const std::string& name, const std::string& place, int placeIff, int stars, unsigned features) const;

    struct SOfferFacts
    {
        std::string departureIata;  // empty: no flight
        std::int64_t departure = 0;
        int days = 0;
        unsigned roomBits = 0;
        int capacity = 0;  // persons the room takes
        unsigned mealBit = 0;
        std::string touroperator;
        int price = 0;
        bool transfer = false;
        bool rentalCar = false;
        bool train = false;
    };
    bool PassesOffer(const SOfferFacts& offer) const;

    // "&termin=SECONDS;100": the first day (00:00 UTC) of the asked travel time, 0 when none.
    std::int64_t FirstDay() const { return m_firstDay; }
    // Departure airports ("&abflughafen=X,Y;100"), empty when any.
    const std::set<std::string>& Departures() const { return m_departures; }
    // Operators ("&veranstalter=A;B"), empty when any.
    const std::set<std::string>& Operators() const { return m_operators; }
    std::optional<int> MaxPrice() const { return m_maxPrice; }
    bool IsEmpty() const;

    // Attribute criteria and the hotel feature bit each asks for.
    static unsigned FeatureOfAttribute(const std::string& name);

private:
    // Region level
    // The name row of "&reiseziel=": the ids are a column's base (10000, 20000 or 30000) plus
    // the row; -1 for an id that names no row.
    std::optional<int> m_regionRow;
    std::set<std::string> m_destinations;
    // Hotel level
    std::set<int> m_hotelIffs;
    std::string m_hotelName;
    std::string m_placeName;
    std::set<int> m_placeIffs;
    bool m_placeFilter = false;
    int m_minStars = 0;
    unsigned m_features = 0;
    // Offer level
    std::set<std::string> m_departures;
    std::int64_t m_firstDay = 0;
    std::int64_t m_lastReturn = 0;  // end of the last return day, 0 when none
    int m_minDays = 0;
    int m_maxDays = 0;
    int m_persons = 0;
    unsigned m_mealBits = 0;
    unsigned m_roomBits = 0;
    bool m_seaView = false;
    std::set<std::string> m_operators;
    std::optional<int> m_maxPrice;
    std::optional<bool> m_transfer;
    bool m_rentalCar = false;
    bool m_train = false;
};
