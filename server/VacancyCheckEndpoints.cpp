/*
 * Answers a GET for one offer with generated but repeatable vacancy data. Handle checks the
 * credential first, then the parameters, then the special offer ids, and only after that builds
 * the JSON. The helpers in the unnamed namespace each build one nested piece; outside "Echo" and
 * "Error" every value is wrapped in an object under "VALUE". Nothing is kept between requests:
 * status, route and times follow from the request, and the traveller prices come from
 * CSearchOfferPrices. RegisterVacancyCheckEndpoints creates the object and binds it to its path.
 */
#include "server/VacancyCheckEndpoints.h"

#include <array>
#include <charconv>
#include <ctime>
#include <vector>

#include <json/json.h>

#include "server/BasicAuthorization.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

// The whole text must be one decimal number that fits a long long: "652" and "-3" pass, while "",
// "+5", " 7" and "12x" fail. For "12x" the result is false although `value` already holds 12.
bool ReadNumber(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// The wrapper object leaves room for siblings: Airport puts "IataCode" beside "VALUE", and the
// cautions put "Type" there.
Json::Value Valued(const std::string& value)
{
    Json::Value node;
    node["VALUE"] = value;
    return node;
}

Json::Value Airport(const std::string& iata, const std::string& name)
{
    Json::Value airport = Valued(name);
    airport["IataCode"] = Valued(iata);
    return airport;
}

// "YYYY-MM-DDTHH:MM:SS" of `seconds` (UTC) and `suffix`.
std::string IsoTime(long long seconds, const char* suffix)
{
    // The digits are always those of UTC and the suffix is only appended, so 0 with "+02:00" gives
    // "1970-01-01T00:00:00+02:00", not a shifted hour.
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return std::string(text) + suffix;
}

// Every segment lasts two hours. Start and end take separate suffixes, so one segment can mix two
// offset notations.
Json::Value Segment(const std::string& from, const std::string& fromName, const std::string& to,
    const std::string& toName, const std::string& number, long long start, const char* startSuffix,
    const char* endSuffix)
{
    Json::Value segment;
    segment["DepartureAirport"] = Airport(from, fromName);
    segment["DestinationAirport"] = Airport(to, toName);
    Json::Value airline = Valued("Korvell Air");
    airline["CarrierCode"] = Valued("KV");
    segment["Airline"] = airline;
    segment["FlightNumber"] = Valued(number);
    segment["FlightDateTimeSpan"]["Start"] = Valued(IsoTime(start, startSuffix));
    segment["FlightDateTimeSpan"]["End"] = Valued(IsoTime(start + 2 * 3600, endSuffix));
    return segment;
}

// With `termin` at midnight, an even id flies 06:00 to 08:00 and, four hours after the first
// departure, 10:00 to 12:00; an odd id has the 06:00 flight alone. The return leaves twelve hours
// after `ruecktermin` and its end time carries no offset at all.
Json::Value Flight(long long id, long long termin, long long ruecktermin)
{
    Json::Value flight;
    Json::Value& outbound = flight["OutboundFlightSegments"];
    outbound["DestinationAirport"] = Airport("PMI", "Palma de Mallorca");
    const long long departure = termin + 6 * 3600;
    if (id % 2 == 0) {
        // append turns the still empty node into a list, whereas the odd branch assigns the object
        // itself; that is the whole difference between the two JSON shapes.
        outbound["FlightSegment"].append(
            Segment("MUC", "München", "FRA", "Frankfurt", "KV 100", departure, "+02:00", "+02:00"));
        outbound["FlightSegment"].append(
            Segment("FRA", "Frankfurt", "PMI", "Palma de Mallorca", "KV 200", departure + 4 * 3600, "Z", "-05:00"));
    } else {
        outbound["FlightSegment"] =
            Segment("MUC", "München", "PMI", "Palma de Mallorca", "KV 100", departure, "+02:00", "Z");
    }
    flight["InboundFlightSegments"]["FlightSegment"] =
        Segment("PMI", "Palma de Mallorca", "MUC", "München", "KV 101", ruecktermin + 12 * 3600, "-05:00", "");
    return flight;
}

// Whole euros become texts with ".00": 500 and 300 give two entries and a total of "800.00".
// Handle refuses an empty traveller list, so there is at least one price here.
Json::Value Prices(const std::vector<int>& travellerPrices)
{
    Json::Value prices(Json::arrayValue);
    int total = 0;
    for (const int price : travellerPrices) {
        total += price;
        Json::Value entry;
        entry["Amount"] = Valued(std::to_string(price) + ".00");
        prices.append(entry);
    }
    Json::Value information;
    information["TotalPrice"]["Amount"] = Valued(std::to_string(total) + ".00");
    // The currency hangs on the Amount node next to its "VALUE", not beside Amount.
    information["TotalPrice"]["Amount"]["Currency"] = Valued("EUR");
    information["TravellerPriceList"]["TravellerPrice"] = prices.size() == 1 ? prices[0] : prices;
    return information;
}

}  // namespace

// The credential is copied once here, so requests are compared with the value the server had at
// construction.
CVacancyCheckEndpoints::CVacancyCheckEndpoints(CTestServer& server)
    : m_credential(server.BasicCredential())
    , m_prices(server)
{ }

void CVacancyCheckEndpoints::Handle(const httplib::Request& request, httplib::Response& response) const
{
    // This comes before the parameter check, so a request that lacks both credential and
    // parameters gets 401, not 400.
    if (!CarriesBasicCredential(request, m_credential)) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"vacancy\"");
        response.set_content("authorisation required\n", kTextType);
        return;
    }
    long long kid = 0;
    long long termin = 0;
    long long ruecktermin = 0;
    long long port = 0;
    const std::vector<std::string> travellers =
        CSearchOfferPrices::SplitTravellers(request.get_param_value("Travellers"));
    // The chain stops at the first failure and may leave later numbers at 0; they are used only
    // once `valid` is true. "country", "agencyName" and the Xml parameters are not checked and may
    // be empty.
    const bool valid = request.get_param_value("requestVacancy") == "1" && !request.get_param_value("CID").empty() &&
        ReadNumber(request.get_param_value("KID"), kid) && !travellers.empty() &&
        !request.get_param_value("OfferID").empty() && !request.get_param_value("Operator").empty() &&
        !request.get_param_value("SID").empty() && ReadNumber(request.get_param_value("termin"), termin) &&
        ReadNumber(request.get_param_value("ruecktermin"), ruecktermin) &&
        ReadNumber(request.get_param_value("Port"), port) && port >= 650 && port <= 658;
    if (!valid) {
        response.status = 400;
        response.set_content("requestVacancy=1, CID, KID, Travellers, OfferID, Operator, SID, termin, "
                             "ruecktermin and Port (650..658) wanted\n",
            kTextType);
        return;
    }
    const std::string offerId = request.get_param_value("OfferID");
    // The status is left at its default, so the caller gets a successful answer whose body is not
    // JSON.
    if (offerId == "NOTJSON") {
        response.set_content("<html><body>Service unavailable</body></html>", "text/html; charset=utf-8");
        return;
    }
    Json::Value answer;
    if (offerId == "NOVACANCY") {
        answer["Error"] = "offer unknown";
    } else {
        long long id = 0;
        // In C++ the remainder of a negative number is negative, so 4 is added before the second
        // modulo: -1 gives 3, "Undefined". An id that is not a number takes 0, "Available".
        const std::size_t kind = ReadNumber(offerId, id) ? static_cast<std::size_t>(((id % 4) + 4) % 4) : 0;
        const std::string status = kStatuses[kind];
        Json::Value& vacancy = answer["Vacancy"];
        vacancy["Status"]["Status"] = Valued(status);
        vacancy["Status"]["StatusText"] = Valued(kStatusTexts[kind]);
        vacancy["SessionID"] = Valued("VS-" + offerId);
        // The port goes on as the parsed number, so "0652" is looked up as "652".
        vacancy["PriceInformation"] = Prices(
            m_prices.TravellerPrices(request.get_param_value("country"), std::to_string(port), offerId, travellers));
        if (port == 652)
            vacancy["Offer"]["Flight"] = Flight(id, termin, ruecktermin);
        else
            vacancy["Offer"]["Package"]["Flight"] = Flight(id, termin, ruecktermin);
        Json::Value caution = Valued("Reisepass erforderlich");
        caution["Type"] = Valued("B1");
        vacancy["Cautions"]["Caution"].append(caution);
        Json::Value other = Valued("internal");
        other["Type"] = Valued("I");
        vacancy["Cautions"]["Caution"].append(other);
        for (const char* name :
            {"CID", "agencyName", "Travellers", "OfferID", "Operator", "country", "XmlModus", "XmlTarget"})
            vacancy["Echo"][name] = request.get_param_value(name);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    response.set_content(Json::writeString(writer, answer), "application/json; charset=utf-8");
}

std::shared_ptr<CVacancyCheckEndpoints> RegisterVacancyCheckEndpoints(CTestServer& server)
{
    auto endpoints = std::make_shared<CVacancyCheckEndpoints>(server);
    // The handler holds its own shared_ptr, so the endpoints stay alive even if the caller drops
    // the returned one.
    server.OnGet(
        CVacancyCheckEndpoints::kPath, [endpoints](const httplib::Request& request, httplib::Response& response) {
            endpoints->Handle(request, response);
        });
    return endpoints;
}
