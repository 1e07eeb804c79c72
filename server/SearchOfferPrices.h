#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/SearchFixture.h"

class CTestServer;

// What an offer costs wherever the server names its price after the search: the vacancy check
// and the booking pages. An offer of the search answers (its booking id) costs what the search
// listed for it, per adult (age 25); a child pays half. Any other id (a test's made-up id, a
// one-way flight's key) costs 300 + (id % 50) * 10 euros per adult, an id that is no number
// counts as 0. The total is the sum over the travellers.
class CSearchOfferPrices
{
public:
    explicit CSearchOfferPrices(const CTestServer& server);

    // The search's offer of that id in that market and travel type; none for any other id.
    std::optional<SSearchOffer> Offer(
        const std::string& market, const std::string& travelType, const std::string& offerId) const;
    // One price per traveller, in the order of `ages`.
    std::vector<int> TravellerPrices(const std::string& market, const std::string& travelType,
        const std::string& offerId, const std::vector<std::string>& ages) const;

    // What each traveller pays when an adult pays `adultPrice`: an adult (age 25) the whole
    // price, any other age half of it.
    static std::vector<int> PricesByAge(int adultPrice, const std::vector<std::string>& ages);
    // The sum of the travellers' prices.
    static int Total(const std::vector<int>& travellerPrices);

    // The ages of a ';'-separated traveller list ("25;25;8"), empty parts left out.
    static std::vector<std::string> SplitTravellers(const std::string& list);

private:
    int AdultPrice(const std::string& market, const std::string& travelType, const std::string& offerId) const;

    CSearchFixture m_world;
};
