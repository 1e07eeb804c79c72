#include "server/ProductComparisonEndpoints.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ctime>

#include <json/json.h>

#include "server/BasicAuthorization.h"
#include "server/SearchOfferPrices.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kOperators[] = {"BIX", "ABD", "AKDR", "CQ", "EF", "GL"};
constexpr const char* kRooms[] = {"Doppelzimmer Kraków", "Einzelzimmer", "Familienzimmer Meerblick", "Studio Süd"};
constexpr const char* kBoards[] = {"8", "16", "32", "4"};

bool ReadNumber(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// The first ";"-separated part of a parameter ("FRA;100" -> "FRA").
std::string FirstPart(const std::string& value)
{
    return value.substr(0, value.find(';'));
}

// The n-th ";"-separated part ("6;100;7", 2 -> "7").
std::string Part(const std::string& value, int index)
{
    std::size_t start = 0;
    for (int i = 0; i < index && start != std::string::npos; ++i) {
        start = value.find(';', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos)
        return std::string();
    return value.substr(start, value.find(';', start) - start);
}

Json::Value Categories()
{
    Json::Value categories(Json::arrayValue);
    const auto add = [&](const char* name, std::initializer_list<const char*> subs) {
        Json::Value category;
        category["KatName"] = name;
        category["height"] = 0;
        category["SubKats"] = Json::Value(Json::arrayValue);
        for (const char* sub : subs)
            category["SubKats"].append(sub);
        categories.append(category);
    };
    add("Wellness", {"Pool", "Pool_1", "Sauna"});
    add("Verpflegung", {"Frühstück", "Freitext"});
    add("Lage", {"Strand"});
    return categories;
}

Json::Value Traits(long long seed)
{
    Json::Value traits;
    traits["Wellness"]["Pool"] = seed % 2 == 0 ? "Außenpool" : "Innenpool";
    traits["Wellness"]["Pool_1"] = "beheizt";
    if (seed % 3 != 1)
        traits["Wellness"]["Sauna"] = "finnische Sauna";
    traits["Verpflegung"]["Frühstück"] = "Buffet";
    traits["Verpflegung"]["Freitext"] = "Getränke inklusive";
    traits["Lage"]["Strand"] = std::to_string(100 + seed % 7 * 50) + " m zum Strand";
    return traits;
}

// The travellers of "&personen=25;25;8;", one age each; two adults when the request names none.
std::vector<std::string> Travellers(const httplib::Request& request)
{
    const std::string persons = request.get_param_value("personen");
    return CSearchOfferPrices::SplitTravellers(persons.empty() ? std::string("25;25") : persons);
}

// "Price" is what an adult pays, "TotalPrice" what the travellers pay together, as the world
// prices every offer (a child half).
void SetPrices(Json::Value& product, int adultPrice, const httplib::Request& request)
{
    product["Price"] = std::to_string(adultPrice);
    product["TotalPrice"] =
        std::to_string(CSearchOfferPrices::Total(CSearchOfferPrices::PricesByAge(adultPrice, Travellers(request))));
}

Json::Value Product(const std::string& id, bool withId, long long seed, const httplib::Request& request)
{
    Json::Value product;
    if (withId)
        product["KLOfferID"] = id;
    const std::size_t pick = static_cast<std::size_t>(seed % 4);
    product["TourOperator"] = std::string(kOperators[static_cast<std::size_t>(seed % 6)]) + "-X";
    product["OfferHeadline"] = "";
    // A charter flight is a seat: its alternatives name no room and no board either.
    const bool flight = request.get_param_value("port") == "652";
    product["Room"] = flight ? "" : kRooms[pick];
    product["BoardBit"] = flight ? "" : kBoards[pick];
    product["BookingCode"] = "BC" + std::to_string(seed % 90 + 10);
    product["ProductCode"] = "P" + std::to_string(seed % 900 + 100) + ", K";
    product["TravelType"] = seed % 2 == 0 ? "PAUS" : "";
    product["ProgramType"] = "HOT";
    product["ProductCode_DISPLAY"] = "";
    SetPrices(product, static_cast<int>(400 + seed % 13 * 25), request);
    product["FlightTimes"] = "";
    product["XmlVakanzSessionId"] = "";
    product["BA_Meldung"] = "";
    product["BA_WeitereMitteilungen"] = "";
    product["BA_BemerkungVA"] = flight ? "" : "Zimmer mit Balkon";
    product["VakanzStatus"] = 0;
    product["ProductTraits"] = seed % 3 == 2 ? Json::Value(Json::arrayValue) : Traits(seed);
    long long termin = 0;
    ReadNumber(FirstPart(request.get_param_value("termin")), termin);
    const std::time_t when = static_cast<std::time_t>(termin);
    std::tm date{};
    gmtime_r(&when, &date);
    char text[16] = {};
    std::strftime(text, sizeof(text), "%d.%m.%Y", &date);
    product["TravelDate"] = text;
    product["Duration"] = Part(request.get_param_value("dauer"), 2) + " Tage";
    product["DepartureAirport"] = FirstPart(request.get_param_value("abflughafen"));
    product["RoomBit"] = "2";
    return product;
}

// The base product is the offer the comparison was opened on: its operator, room, board,
// booking code and codes as the offers answer lists them, its price per adult the offer's price
// (what the offers grid shows), its total that of the request's travellers.
void TakeOffer(Json::Value& product, const SSearchOffer& offer, const httplib::Request& request)
{
    product["TourOperator"] = offer.touroperator;
    product["Room"] = offer.roomText;
    product["BoardBit"] = std::to_string(offer.mealBit);
    product["BookingCode"] = offer.bookingCode;
    product["ProductCode"] = offer.hotelCode;
    product["TravelType"] = offer.travelType;
    product["ProgramType"] = offer.programType;
    SetPrices(product, offer.price, request);
}

}  // namespace

CProductComparisonEndpoints::CProductComparisonEndpoints(CTestServer& server)
    : m_fixture(server)
    , m_credential(server.BasicCredential())
{ }

void CProductComparisonEndpoints::Handle(const httplib::Request& request, httplib::Response& response) const
{
    if (!CarriesBasicCredential(request, m_credential)) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"comparison\"");
        response.set_content("authorisation required\n", kTextType);
        return;
    }
    const std::string baseId = request.get_param_value("Select_BID");
    if (baseId.empty()) {
        response.status = 400;
        response.set_content("Select_BID wanted\n", kTextType);
        return;
    }
    long long number = 0;
    const bool numeric = ReadNumber(baseId, number) && number >= 0;
    const long long alternatives = numeric ? number % 20 : 3;
    const bool secondWithoutId = numeric && (number / 20) % 2 == 1;

    Json::Value answer;
    answer["StructCount"] = Categories();
    Json::Value& products = answer["Products"] = Json::Value(Json::arrayValue);
    Json::Value& base = products.append(Product(baseId, true, numeric ? number : 0, request));
    // An offer of the search's hotel is its own base; any other id keeps the made-up product.
    if (numeric) {
        const std::optional<SSearchOffer> offer =
            m_fixture.FindOffer(request.get_param_value("country"), request.get_param_value("port"), number);
        if (offer)
            TakeOffer(base, *offer, request);
    }
    for (long long k = 1; k <= alternatives; ++k) {
        const long long id = (numeric ? number : 1) * 100 + k;
        products.append(Product(std::to_string(id), !(secondWithoutId && k == 2), k, request));
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    response.set_content(Json::writeString(writer, answer), "application/json; charset=utf-8");
}

std::shared_ptr<CProductComparisonEndpoints> RegisterProductComparisonEndpoints(CTestServer& server)
{
    auto endpoints = std::make_shared<CProductComparisonEndpoints>(server);
    server.OnGet(
        CProductComparisonEndpoints::kPath, [endpoints](const httplib::Request& request, httplib::Response& response) {
            endpoints->Handle(request, response);
        });
    return endpoints;
}
