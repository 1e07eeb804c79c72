/*
 * Keeps each listed flight twice behind one mutex: under market and key for the price, and under
 * the key alone for a lookup that knows no market.
 */
#include "server/AnsweredFlights.h"

#include <algorithm>
#include <cctype>

namespace {

// The search asks in the program's lower case ("de"), the pages in upper case ("DE").
std::string MarketKey(std::string market)
{
    // The unsigned parameter matters: toupper is undefined for negative char values.
    std::transform(market.begin(), market.end(), market.begin(), [](unsigned char c) { return std::toupper(c); });
    return market;
}

}  // namespace

CAnsweredFlights& CAnsweredFlights::Instance()
{
    static CAnsweredFlights flights;
    return flights;
}

void CAnsweredFlights::Remember(const std::string& market, std::int64_t key, const SAnsweredFlight& flight)
{
    // One lock spans both writes, so no reader sees only one map updated; a repeated key replaces
    // the older flight.
    const std::lock_guard lock(m_mutex);
    m_flights[{MarketKey(market), key}] = flight;
    m_lastListed[key] = flight;
}

std::optional<SAnsweredFlight> CAnsweredFlights::Find(std::int64_t key) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_lastListed.find(key);
    if (found == m_lastListed.end())
        return std::nullopt;
    return found->second;
}

std::optional<int> CAnsweredFlights::PriceOf(const std::string& market, std::int64_t key) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_flights.find({MarketKey(market), key});
    if (found == m_flights.end())
        return std::nullopt;
    return found->second.price;
}
