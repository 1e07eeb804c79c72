#pragma once

// The one-way flights the search answers listed, by market and key, so that the vacancy check
// and the vacancy pages charge a flight what its answer listed. A flight's key holds its route
// only as a part of a hash, so it cannot be traced back to the route; the world gives every key
// the same flight again, so the list is shared by all servers of the process.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

// What an answer listed of a flight: enough for a booking form to name it.
struct SAnsweredFlight
{
    std::string from;
    std::string to;
    std::int64_t departure = 0;  // seconds since 1970
    std::string flightNumber;
    std::string touroperator;
    int price = 0;  // per traveller
};

class CAnsweredFlights
{
public:
    static CAnsweredFlights& Instance();

    void Remember(const std::string& market, std::int64_t key, const SAnsweredFlight& flight);
    // The price the last answer that listed the flight gave it.
    std::optional<int> PriceOf(const std::string& market, std::int64_t key) const;
    // The flight of that key as the last answer of any market listed it.
    std::optional<SAnsweredFlight> Find(std::int64_t key) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::int64_t>, SAnsweredFlight> m_flights;
    std::map<std::int64_t, SAnsweredFlight> m_lastListed;
};
