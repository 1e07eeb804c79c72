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

class CAnsweredFlights
{
public:
    static CAnsweredFlights& Instance();

    void Remember(const std::string& market, std::int64_t key, int price);
    // The price the last answer that listed the flight gave it.
    std::optional<int> PriceOf(const std::string& market, std::int64_t key) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::int64_t>, int> m_prices;
};
