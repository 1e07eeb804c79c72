#include "server/MaskOfferPrices.h"

CMaskOfferPrices::CMaskOfferPrices(const CTestServer& server)
    : m_prices(server)
{ }

std::vector<int> CMaskOfferPrices::HandOver(const std::string& market, const std::string& travelType,
    const std::string& offerId, const std::vector<std::string>& ages)
{
    if (!offerId.empty()) {
        std::lock_guard lock(m_mutex);
        m_handedOver[offerId] = SOrigin{market, travelType};
    }
    return m_prices.TravellerPrices(market, travelType, offerId, ages);
}

std::vector<int> CMaskOfferPrices::ForBooking(const std::string& bookingId, const std::vector<std::string>& ages) const
{
    SOrigin origin;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_handedOver.find(bookingId);
        if (found != m_handedOver.end())
            origin = found->second;
    }
    return m_prices.TravellerPrices(origin.market, origin.travelType, bookingId, ages);
}
