/*
 * Turns the fixture's offers for one hotel into a plain-text price comparison: a count line
 * followed by records of fixed length. The request's date and airport replace those of each offer,
 * while the offer's position in the list decides whether it is marked as reduced or hidden.
 * Nothing is stored, so the same query on the same fixture gives the same answer.
 */
#include "server/ComparisonEndpoints.h"

#include <cstdlib>

#include "server/SearchFixture.h"

namespace {

constexpr int kRecordLines = 20;

std::string FirstPart(const std::string& value)
{
    // Without a semicolon find gives npos, and substr then returns the whole value.
    return value.substr(0, value.find(';'));
}

std::string Hex(unsigned value)
{
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    // The loop runs at least once, so 0 gives "0". 26 first yields A, then 1 in front of it: "1A".
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

// The asked day at the offer's clock time.
std::int64_t MovedDeparture(std::int64_t asked, std::int64_t departure)
{
    constexpr std::int64_t kDay = 24 * 60 * 60;
    // A missing or non-numeric date arrives here as 0 and leaves the offer on its own day.
    if (asked <= 0)
        return departure;
    // With asked 200000 and departure 90000, the day starts at 172800 and the clock time is 3600,
    // which gives 176400.
    return asked - asked % kDay + departure % kDay;
}

std::string Record(const SSearchOffer& offer, std::int64_t departure, const std::string& airport, std::size_t position)
{
    // The order is the format, and the empty strings hold places that must stay. Counted from
    // zero, the percentage is entry 18 and the hidden flag entry 19.
    const std::string lines[kRecordLines] = {std::to_string(offer.bookingId), std::to_string(departure),
        std::to_string(offer.days), airport, std::to_string(offer.roomBits), "", std::to_string(offer.mealBit),
        offer.touroperator, std::to_string(offer.price), std::to_string(offer.status & 0x3), "", "", "", offer.roomText,
        "", offer.services,
        offer.hotelCode + ";" + offer.travelType + ";" + offer.programType + ";;;;;;;" +
            (offer.serviceFlags == 0 ? "0" : Hex(offer.serviceFlags)),
        offer.bookingCode, CComparisonEndpoints::IsReducedPrice(position) ? "90" : "100",
        CComparisonEndpoints::IsHidden(position) ? "1" : "0"};
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

bool CComparisonEndpoints::IsPriceComparison(const httplib::Request& request)
{
    return request.get_param_value("VRF_PreisVG") == "1" && !request.has_param("uc");
}

std::string CComparisonEndpoints::PriceComparisonAnswer(const CSearchFixture& fixture, const httplib::Request& request)
{
    const int iff = std::atoi(FirstPart(request.get_param_value("IFF")).c_str());
    const std::vector<SSearchOffer> offers =
        fixture.Offers(request.get_param_value("country"), request.get_param_value("port"), iff);
    const std::int64_t asked = std::atoll(FirstPart(request.get_param_value("termin")).c_str());
    const std::string airport = FirstPart(request.get_param_value("abflughafen"));
    std::string records;
    for (std::size_t position = 0; position < offers.size(); ++position) {
        const SSearchOffer& offer = offers[position];
        records += Record(
            offer, MovedDeparture(asked, offer.departure), airport.empty() ? offer.departureIata : airport, position);
    }
    // The count includes the reduced and hidden records, as these are sent too; no offers give
    // just "0" and a line end.
    return std::to_string(offers.size()) + "\n" + records;
}
