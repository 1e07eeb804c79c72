/*
 * Turns an offer id, received as text, into the price of each traveller and their sum. The adult
 * price comes from the first source that knows the id: the search world's offer, then for travel
 * type 652 the flights already answered, then a formula on the id alone. The ages then decide who
 * pays it in full.
 */
#include "server/SearchOfferPrices.h"

#include <charconv>
#include <numeric>

#include "server/AnsweredFlights.h"

namespace {

std::optional<std::int64_t> IdNumber(const std::string& text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number that fits 64 bits: "12a", " 12" and "+12" give none, while
    // "-12" passes.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

CSearchOfferPrices::CSearchOfferPrices(const CTestServer& server)
    : m_world(server)
{ }

std::optional<SSearchOffer> CSearchOfferPrices::Offer(
    const std::string& market, const std::string& travelType, const std::string& offerId) const
{
    const std::optional<std::int64_t> id = IdNumber(offerId);
    if (!id || !m_world.KnowsMarket(market))
        return std::nullopt;
    return m_world.FindOffer(market, travelType, *id);
}

int CSearchOfferPrices::AdultPrice(
    const std::string& market, const std::string& travelType, const std::string& offerId) const
{
    if (const std::optional<SSearchOffer> offer = Offer(market, travelType, offerId))
        return offer->price;
    const std::int64_t id = IdNumber(offerId).value_or(0);
    // A one-way flight costs per traveller what the flights answer that listed it said.
    if (travelType == "652") {
        if (const std::optional<int> listed = CAnsweredFlights::Instance().PriceOf(market, id))
            return *listed;
    }
    // The second modulo keeps negative ids in range, so prices run from 300 to 790: id 123 gives
    // 530, id -3 gives 47 and so 770.
    return 300 + static_cast<int>(((id % 50) + 50) % 50) * 10;
}

std::vector<int> CSearchOfferPrices::TravellerPrices(const std::string& market, const std::string& travelType,
    const std::string& offerId, const std::vector<std::string>& ages) const
{
    return PricesByAge(AdultPrice(market, travelType, offerId), ages);
}

std::vector<int> CSearchOfferPrices::PricesByAge(int adultPrice, const std::vector<std::string>& ages)
{
    std::vector<int> prices;
    // Ages are compared as text, so only exactly "25" pays in full; halves round down, 535 giving
    // 267.
    for (const std::string& age : ages)
        prices.push_back(age == "25" ? adultPrice : adultPrice / 2);
    return prices;
}

int CSearchOfferPrices::Total(const std::vector<int>& travellerPrices)
{
    return std::accumulate(travellerPrices.begin(), travellerPrices.end(), 0);
}

std::vector<std::string> CSearchOfferPrices::SplitTravellers(const std::string& list)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        // An empty part has end equal to start: "25;;8;" gives "25" and "8".
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}
