/*
 * Answers GET requests for three vacancy pages and one title-command page with self-contained HTML
 * built from the query. A vacancy request first passes the credential check; then the offer's
 * status, prices and trip are worked out and written twice into one document, as JSON texts that
 * the page's script functions return and as a readable table. Both forms use the same trip and
 * price lookups, so for one query they agree on flights and amounts. The handlers keep no state of
 * their own between requests: they share one constant price source, and the session data serves
 * just to choose the table's language.
 */
#include "server/BookingPages.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>
#include <json/writer.h>

#include "server/BasicAuthorization.h"
#include "server/HtmlText.h"
#include "server/TestServer.h"
#include "server/WebPages.h"
#include "server/SearchOfferPrices.h"

namespace {

// Escapes the title alone. Script and body go into the document as they are, so callers must
// already have put query values through ScriptLiteral or HtmlEscaped.
void SendPage(httplib::Response& response, const std::string& title, const std::string& script, const std::string& body)
{
    // The same address can give another page later, for instance in another session language, so
    // the browser must not keep a copy.
    response.set_header("Cache-Control", "no-store");
    response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + HtmlEscaped(title) +
            "</title><script>" + script + "</script></head><body>" + body + "</body></html>",
        "text/html; charset=utf-8");
}

// The status the page reports for an offer id.
const char* StatusOf(const std::string& offerId)
{
    // The index is the remainder of the id by 4, the text is what gets reported: remainder 3
    // reports "9", not "3".
    static constexpr const char* kStatuses[4] = {"0", "1", "2", "9"};
    char* end = nullptr;
    const long long id = std::strtoll(offerId.c_str(), &end, 10);
    // The whole text must be a number: "12a" stops at the "a" and counts as 0. The empty text
    // needs its own test, because strtoll then leaves end on the terminating zero, just as after a
    // complete number.
    if (offerId.empty() || end == nullptr || *end != '\0')
        return kStatuses[0];
    // The remainder of a negative number is negative in C++, which would index before the array.
    // Adding 4 and reducing again brings it into 0..3: -3 gives -3, then 1, so "1".
    return kStatuses[((id % 4) + 4) % 4];
}

// The page's travellers: the query's "personen", two adults without.
std::vector<std::string> Travellers(const httplib::Request& request)
{
    // The two adults stand in for a missing parameter only; "personen=" with nothing after it is
    // split as the empty text.
    return CSearchOfferPrices::SplitTravellers(
        request.has_param("personen") ? request.get_param_value("personen") : std::string("25;25"));
}

// The offer's prices per traveller, as the vacancy check gives them for the same offer.
std::vector<int> UnitPriceList(const CSearchOfferPrices& prices, const httplib::Request& request)
{
    // A parameter the query lacks reaches the price lookup as an empty string. The status report,
    // the booking session and the table all take their prices from here, which keeps them equal.
    return prices.TravellerPrices(request.get_param_value("country"), request.get_param_value("port"),
        request.get_param_value("Buchungs_ID"), Travellers(request));
}

// "<price>;<price>..." of the status report.
std::string UnitPrices(const CSearchOfferPrices& prices, const httplib::Request& request)
{
    std::string text;
    // The separator goes before every price but the first, so 500, 500 and 250 become
    // "500;500;250", and an empty list gives an empty text.
    for (const int price : UnitPriceList(prices, request))
        text += (text.empty() ? "" : ";") + std::to_string(price);
    return text;
}

// A request without an Authorization header passes; one whose header does not carry the server's
// credential fails. On false the 401 answer is already complete, so the caller must return without
// writing to the response.
bool Authorized(const CTestServer& server, const httplib::Request& request, httplib::Response& response)
{
    if (!request.has_header("Authorization") || CarriesBasicCredential(request, server.BasicCredential()))
        return true;
    response.status = 401;
    response.set_content("unauthorized\n", "text/plain");
    return false;
}

// The offer's description as a page hands it to the program for a booking request.
std::string OfferJson(const httplib::Request& request)
{
    // Writes one "key":"value" pair. Both halves go through ScriptLiteral, which adds the quotes,
    // and a parameter the query lacks becomes an empty string, so the key is still there.
    auto member = [&request](const char* key, const char* param) {
        return ScriptLiteral(key) + ":" + ScriptLiteral(request.get_param_value(param));
    };
    const std::string departure = request.has_param("termin") ? request.get_param_value("termin") : "0";
    const std::string returnDate = request.has_param("ruecktermin") ? request.get_param_value("ruecktermin") : "0";
    // The two times are written as bare numbers, without quotes. Going through atoll keeps the
    // JSON well-formed for other input: "12x" becomes 12 and "abc" becomes 0.
    return "{" + member("port", "port") + "," + member("country", "country") + "," + member("travelers", "personen") +
        "," + member("sid", "SID") + "," + member("agent", "agent") + "," + member("offerid", "Buchungs_ID") + "," +
        member("touroperator", "veranstalter") + "," + member("destination", "OfferDestination") + "," +
        member("xmluser", "XMLModus") + ",\"termin\":" + std::to_string(std::atoll(departure.c_str())) +
        ",\"ruecktermin\":" + std::to_string(std::atoll(returnDate.c_str())) + "}";
}

// The fallback replaces a missing parameter, not an empty one: "port=" returns the empty text.
std::string Param(const httplib::Request& request, const char* name, const std::string& fallback = {})
{
    return request.has_param(name) ? request.get_param_value(name) : fallback;
}

// A time of the query (seconds since 1970) as "YYYY-MM-DDTHH:MM:SS" in UTC.
std::string DateTimeOf(long long seconds)
{
    // gmtime_r makes the result independent of the server's time zone: 1782900000 gives
    // "2026-07-01T10:00:00". DayOf and the stay dates cut their parts out of this text by
    // position, so its layout must not change.
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

// Where and how long the page's offer travels: an offer of the search its own departure airport
// and days, any other FRA and seven days.
struct SPageTrip
{
    std::string home = "FRA";
    std::string destination;
    long long departure = 0;
    long long back = 0;
};

// The return time is counted from the departure and the length of the trip; the query's
// "ruecktermin" plays no part here, though OfferJson passes it on.
SPageTrip TripOf(const CSearchOfferPrices& prices, const httplib::Request& request)
{
    const std::optional<SSearchOffer> offer = prices.Offer(
        request.get_param_value("country"), request.get_param_value("port"), request.get_param_value("Buchungs_ID"));
    SPageTrip trip;
    // An offer can be found and still name no departure airport. Then FRA stays, while the offer's
    // own number of days is still used below.
    if (offer && !offer->departureIata.empty())
        trip.home = offer->departureIata;
    trip.destination = request.has_param("OfferDestination") ? request.get_param_value("OfferDestination") : "PMI";
    trip.departure = std::atoll(request.has_param("termin") ? request.get_param_value("termin").c_str() : "1782900000");
    // Whole days of 86400 seconds keep the time of day in UTC. Without an offer, 1782900000 plus 7
    // days is 1783504800, 8 July 2026 at 10:00. The LL suffix makes the product a long long.
    trip.back = trip.departure + (offer ? offer->days : 7) * 86400LL;
    return trip;
}

Json::Value FlightLeg(const std::string& from, const std::string& to, long long departure)
{
    Json::Value leg;
    leg["departure"]["airport"] = from;
    leg["departure"]["date"] = DateTimeOf(departure);
    leg["arrival"]["airport"] = to;
    // Every flight takes three hours, whatever the airports: a departure at 10:00 arrives at 13:00
    // UTC.
    leg["arrival"]["date"] = DateTimeOf(departure + 3 * 3600);
    return leg;
}

// An empty indentation makes jsoncpp write everything on one line, without spaces or line breaks
// between the members.
std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

// The booking session the page hands over (page function 9): the offer of the query with its
// flights, stay and prices. "pageoffer" names another offer than the query's (a page that hands
// over the wrong offer).
std::string VacancyData(const CSearchOfferPrices& prices, const httplib::Request& request)
{
    const std::string offerId = Param(request, "Buchungs_ID");
    const SPageTrip trip = TripOf(prices, request);
    Json::Value data;
    data["sessionId"] = "VS-" + offerId;
    data["alternativeFlightId"] = "0";
    // "pageoffer" changes this one member. The session id and the accommodation code keep the
    // query's offer, and the prices are still looked up for it.
    data["offerId"] = Param(request, "pageoffer", offerId);
    // The text goes out unsplit. Its default must stay the same as the one in Travellers, or the
    // prices below would belong to other travellers than those named here.
    data["travellers"] = Param(request, "personen", "25;25");
    data["tourOperator"] = Param(request, "veranstalter");
    data["travelType"] = Param(request, "port");
    data["Paginar"] = "1";
    data["offerData"]["flight"]["outbound"] = FlightLeg(trip.home, trip.destination, trip.departure);
    data["offerData"]["flight"]["inbound"] = FlightLeg(trip.destination, trip.home, trip.back);
    data["offerData"]["accommodation"]["iff"] = Param(request, "IFF");
    data["offerData"]["accommodation"]["code"] = offerId;
    data["offerData"]["accommodation"]["stayStart"] = DateTimeOf(trip.departure).substr(0, 10);
    data["offerData"]["accommodation"]["stayEnd"] = DateTimeOf(trip.back).substr(0, 10);
    int total = 0;
    // Declared as an array from the start, so that an empty price list is written as [] and not as
    // null.
    Json::Value units(Json::arrayValue);
    for (int price : UnitPriceList(prices, request)) {
        units.append(price);
        total += price;
    }
    data["prices"]["total"] = total;
    // The base price is a fixed 40 below the total: two travellers at 500 give a total of 1000 and
    // a base price of 960.
    data["prices"]["basePrice"] = total - 40;
    data["prices"]["unitPrices"] = units;
    return Compact(data);
}

// The raw vacancy answer (page function 10): the flights under ".Offer.Flight" for a scheduled
// flight (travel type 652), else under ".Offer.Package.Flight".
std::string RawVacancyData(const CSearchOfferPrices& prices, const httplib::Request& request)
{
    const SPageTrip trip = TripOf(prices, request);
    Json::Value flight;
    flight["Outbound"] = FlightLeg(trip.home, trip.destination, trip.departure);
    flight["Inbound"] = FlightLeg(trip.destination, trip.home, trip.back);
    Json::Value raw;
    if (Param(request, "port") == "652")
        raw["Offer"]["Flight"] = flight;
    else
        raw["Offer"]["Package"]["Flight"] = flight;
    // Constant for every offer; it does not follow the status that StatusOf derives from the id.
    raw["Status"]["Status"]["VALUE"] = "Available";
    return Compact(raw);
}

// The offer type the page reports: a scheduled flight ("27") is an offer asked from the scheduled
// air source; "offertype" names another.
std::string OfferType(const httplib::Request& request)
{
    // The parameter wins even when empty: "offertype=" suppresses the report of an offer that
    // "XMLModus=SAIR" would otherwise make "27".
    if (request.has_param("offertype"))
        return request.get_param_value("offertype");
    return Param(request, "XMLModus") == "SAIR" ? "27" : std::string();
}

// The words of the vacancy page in the session's language.
struct SVacancyWords
{
    const char* language;
    const char* tourOperator;
    const char* offer;
    const char* outbound;
    const char* inbound;
    const char* travellers;
    const char* adults;
    const char* children;
    const char* status;
    const char* bookable;
    const char* notBookable;
    const char* perTraveller;
    const char* total;
};

// The rows are filled by position, so a new word needs its place in the struct and in every row.
// German must stay first, because VacancyWords falls back to the first row. The texts must be
// UTF-8, the charset SendPage declares.
constexpr SVacancyWords kVacancyWords[] = {
    {"de", "Veranstalter", "Angebot", "Hinflug", "Rückflug", "Reisende", "Erwachsene", "Kinder", "Vakanz", "buchbar",
        "nicht buchbar", "Preise pro Reisendem", "Gesamtpreis"},
    {"en", "Tour operator", "Offer", "Outbound flight", "Return flight", "Travellers", "Adults", "Children",
        "Availability", "bookable", "not bookable", "Prices per traveller", "Total price"},
    {"fr", "Voyagiste", "Offre", "Vol aller", "Vol retour", "Voyageurs", "Adultes", "Enfants", "Disponibilité",
        "réservable", "non réservable", "Prix par voyageur", "Prix total"},
    {"nl", "Touroperator", "Aanbieding", "Heenvlucht", "Terugvlucht", "Reizigers", "Volwassenen", "Kinderen",
        "Beschikbaarheid", "boekbaar", "niet boekbaar", "Prijzen per reiziger", "Totaalprijs"},
    {"pl", "Organizator", "Oferta", "Lot tam", "Lot powrotny", "Podróżni", "Dorośli", "Dzieci", "Dostępność",
        "do rezerwacji", "niedostępna", "Ceny za osobę", "Cena całkowita"},
};

// The comparison is exact: "DE", "de-DE" or an empty language get the first row. The reference
// points into the constant table and stays valid.
const SVacancyWords& VacancyWords(const std::string& language)
{
    for (const SVacancyWords& words : kVacancyWords) {
        if (language == words.language)
            return words;
    }
    return kVacancyWords[0];
}

// A day of the query (seconds since 1970) as the agent reads it: "13.07.2027".
std::string DayOf(long long seconds)
{
    const std::string date = DateTimeOf(seconds);
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

std::string EuroText(int euros)
{
    return std::to_string(euros) + ",- EUR";
}

// What the page received, in words: the offer, its flights, the travellers, whether it can be
// booked and what each traveller and all of them pay. The session id is never shown.
std::string VacancyBody(const CSearchOfferPrices& prices, const std::string& mark, const httplib::Request& request,
    const SVacancyWords& words)
{
    const std::string offerId = Param(request, "Buchungs_ID");
    const SPageTrip trip = TripOf(prices, request);
    int adults = 0;
    int children = 0;
    // From 18 on an age counts as adult, so "25;25;8" gives two adults and one child. An age that
    // is no number reads as 0 and counts as a child.
    for (const std::string& age : Travellers(request))
        (std::atoi(age.c_str()) >= 18 ? adults : children) += 1;
    std::string travellers = std::string(words.adults) + ": " + std::to_string(adults);
    if (children > 0)
        travellers += ", " + std::string(words.children) + ": " + std::to_string(children);
    const std::string status = StatusOf(offerId);
    // The unknown status "9" counts as bookable, "to be confirmed" does not: id 7 shows as
    // bookable, id 6 as not bookable.
    const bool bookable = status == "0" || status == "9";
    std::string unitPrices;
    for (const int price : UnitPriceList(prices, request))
        unitPrices += (unitPrices.empty() ? "" : " / ") + EuroText(price);
    // Name and value are escaped here; the optional id is inserted as it is, so pass only a fixed
    // text for it.
    const auto row = [](const char* name, const std::string& value, const char* id = nullptr) {
        return "<tr><th>" + HtmlEscaped(name) + "</th><td" + (id != nullptr ? std::string(" id=\"") + id + "\"" : "") +
            ">" + HtmlEscaped(value) + "</td></tr>";
    };
    return "<h1>" + HtmlEscaped(mark) + "</h1><p id=\"offer\">" + HtmlEscaped(offerId) + "</p><table>" +
        row(words.tourOperator, Param(request, "veranstalter")) + row(words.offer, offerId) +
        row(words.outbound, trip.home + " → " + trip.destination + ", " + DayOf(trip.departure)) +
        row(words.inbound, trip.destination + " → " + trip.home + ", " + DayOf(trip.back)) +
        row(words.travellers, travellers) +
        row(words.status, bookable ? words.bookable : words.notBookable, "status") +
        row(words.perTraveller, unitPrices) +
        row(words.total, EuroText(CSearchOfferPrices::Total(UnitPriceList(prices, request))), "total") + "</table>";
}

void VacancyPage(const CTestServer& server, const CSearchOfferPrices& prices, const CWebPagesData* pages,
    const std::string& mark, const httplib::Request& request, httplib::Response& response)
{
    if (!Authorized(server, request, response))
        return;
    const std::string offerId = request.get_param_value("Buchungs_ID");
    const std::string type = OfferType(request);
    // Status and prices stand between plain quotes because they consist of digits, semicolons and
    // minus signs at most; the query's own texts need ScriptLiteral.
    const std::string status = "{\"offerId\":" + ScriptLiteral(offerId) + ",\"status\":\"" + StatusOf(offerId) +
        "\",\"unitpices\":\"" + UnitPrices(prices, request) +
        "\",\"touroperator\":" + ScriptLiteral(request.get_param_value("veranstalter")) + "}";
    // The JSON texts are wrapped in ScriptLiteral once more, so the page holds and hands over
    // strings, not objects. On load the offer type must be reported before the status. The
    // "data-reported" attribute becomes "1" only after all reports went through; where
    // window.external or one of its methods is missing, it holds the error instead.
    const std::string script = "var offerKey = " + ScriptLiteral(offerId) +
        ";\n"
        "var offer = " +
        ScriptLiteral(OfferJson(request)) +
        ";\n"
        "function KLVMQuerVergleich(data) {\n"
        "  document.title = 'KLVM_QUERVERGLEICH#' + offerKey + '#' + data + '#x#x#800:600';\n"
        "}\n"
        "function KLVMVakanzClose() { document.title = 'KLVM_VAKANZ_CLOSE'; }\n"
        "function KLVMBookingRequest() { window.external.SendMessage(0, offer); }\n"
        "function getBID() { return offerKey; }\n"
        "function getVA() { return " +
        ScriptLiteral(Param(request, "veranstalter") + "-1") +
        "; }\n"
        "function GETVELMOVACANCYDATA() { return " +
        ScriptLiteral(VacancyData(prices, request)) +
        "; }\n"
        "function GETVELMORAWVACANCYDATA() { return " +
        ScriptLiteral(RawVacancyData(prices, request)) +
        "; }\n"
        "window.addEventListener('load', function () {\n"
        "  try {\n" +
        (type.empty() ? std::string() : "    window.external.PrayOfferType(0, " + ScriptLiteral(type) + ");\n") +
        "    window.external.PrayVacancyStatusChanged(0, " + ScriptLiteral(status) +
        ");\n"
        "    window.external.PrayResize(0, '{\"width\":800,\"height\":600}');\n"
        "    document.body.setAttribute('data-reported', '1');\n"
        "  } catch (e) { document.body.setAttribute('data-reported', 'error: ' + e); }\n"
        "});\n";
    // Without session data the language stays empty, which selects the German words.
    const std::string language = pages != nullptr ? pages->SessionLanguage(Param(request, "SID")) : std::string();
    SendPage(response, mark + " " + offerId, script, VacancyBody(prices, mark, request, VacancyWords(language)));
}

// Sets the title to each command in turn (a title that changes to the same text sends nothing).
void CommandsPage(const httplib::Request& request, httplib::Response& response)
{
    std::vector<std::string> commands;
    const std::string list = request.get_param_value("cmds");
    // A missing "|" is clamped to the end of the text, and start then moves past it and ends the
    // loop. Empty pieces are dropped: "a||b" gives "a" and "b".
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find('|', start), list.size());
        if (end > start)
            commands.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    std::string array = "[";
    for (const std::string& command : commands)
        array += (array.size() > 1 ? "," : "") + ScriptLiteral(command);
    array += "]";
    // The first command is set at once on load, the next ones 50 ms apart, so that each title
    // stands for a moment. "done" marks the end: with three commands it comes after about 150 ms.
    const std::string script = "var commands = " + array +
        ";\n"
        "window.addEventListener('load', function () {\n"
        "  var next = 0;\n"
        "  function step() {\n"
        "    if (next >= commands.length) { document.title = 'done'; return; }\n"
        "    document.title = commands[next++];\n"
        "    setTimeout(step, 50);\n"
        "  }\n"
        "  step();\n"
        "});\n";
    SendPage(response, "commands", script, "<p>commands</p>");
}

}  // namespace

// The handlers hold the server by reference, so it must outlive them; the price source and the
// sessions are kept alive by the shared pointers copied into each handler.
void RegisterBookingPagesEndpoints(CTestServer& server, std::shared_ptr<const CWebPagesData> sessions)
{
    const struct
    {
        const char* path;
        const char* mark;
    } pages[] = {
        {"/vr-scripts/vakanzweiche_5.2.0.php", "Vakanz"},
        {"/orvado/vakanz3103.php", "Vakanz FR"},
        {"/vr-scripts/MultiVakanz5073.php", "MultiVakanz"},
    };
    const auto prices = std::make_shared<const CSearchOfferPrices>(server);
    for (const auto& page : pages) {
        server.OnGet(page.path,
            [&server, prices, sessions, mark = std::string(page.mark)](const httplib::Request& request,
                httplib::Response& response) { VacancyPage(server, *prices, sessions.get(), mark, request, response); });
    }
    server.OnGet("/pages/commands", CommandsPage);
}
