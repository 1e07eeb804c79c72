#pragma once

// What a booking in the program's own booking mask costs. The export hands an offer of the
// search world to the mask with each traveller's price (`HandOver`) and remembers where the
// offer came from (market and travel type, which the gateway's documents do not carry), so that
// the gateway charges the booking of that id what the world charges the offer: the price per
// adult the offers grid lists, half of it per child. A booking id the export never handed over
// (a mask typed by hand, a stored booking) costs what the world charges an id it does not know.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/SearchOfferPrices.h"

class CTestServer;

class CMaskOfferPrices
{
public:
    explicit CMaskOfferPrices(const CTestServer& server);

    // The offer's price for each of `ages`, in their order; the booking id is remembered.
    std::vector<int> HandOver(const std::string& market, const std::string& travelType, const std::string& offerId,
        const std::vector<std::string>& ages);
    // What each of `ages` pays in a booking of that id.
    std::vector<int> ForBooking(const std::string& bookingId, const std::vector<std::string>& ages) const;

private:
    struct SOrigin
    {
        std::string market;
        std::string travelType;
    };

    CSearchOfferPrices m_prices;
    mutable std::mutex m_mutex;
    std::map<std::string, SOrigin> m_handedOver;
};
