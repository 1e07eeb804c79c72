/*
 * Serves a booking form and puts the offer it receives into German words. FormPage answers a
 * request that carries a session id with a page whose script posts each offer to the second route.
 * OfferLog parses that JSON, notes it on the log line and returns OfferSummary's wording, which
 * the script displays. Flight and fare come from the shared CAnsweredFlights, so they are known
 * just for an offer id found there.
 */
#include "server/FlightFormPages.h"

#include <json/json.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "server/AnsweredFlights.h"
#include "server/HtmlText.h"
#include "server/SearchOfferPrices.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kFormPath = "/klvelmoapplications/bookingmaskflight/public/index/";
// Goes into the page's script as well as the route table, so both follow a change here.
constexpr const char* kOfferPath = "/klvelmoapplications/bookingmaskflight/public/offer";

// The script counts calls, not answers, so two quick offers may both show "offers 2". Its onload
// handler also runs for error statuses; a body that JSON.parse rejects leaves s empty and the page
// shows its fallback texts. The title is set before PageLoaded(), so the host finds the counter
// ready.
void FormPage(const httplib::Request& request, httplib::Response& response)
{
    // Noted before the session check so that a refused request shows it too: httplib reads form
    // fields from a url-encoded body, so another type can explain an absent SID.
    CTestServer::NoteOnLogLine(request, "type=\"" + request.get_header_value("Content-Type") + "\"");
    if (!request.has_param("SID") || request.get_param_value("SID").empty()) {
        CTestServer::NoteOnLogLine(request, "sid=none");
        response.status = 403;
        response.set_content("no session\n", "text/plain");
        return;
    }
    CTestServer::NoteOnLogLine(request, "sid-fp=" + SessionFingerprint(request.get_param_value("SID")));
    // The form shows in words what it was handed; the server reads the offer (OfferSummary).
    const std::string script =
        std::string("var received = 0;\n"
                    "function show(id, text) { document.getElementById(id).textContent = text; }\n"
                    "function KLVRTRANSFER2BM(text) {\n"
                    "  received++;\n"
                    "  var r = new XMLHttpRequest();\n"
                    "  r.open('POST', '") +
        kOfferPath +
        "', true);\n"
        "  r.setRequestHeader('Content-Type', 'application/json; charset=utf-8');\n"
        "  r.onload = function () {\n"
        "    var s = {};\n"
        "    try { s = JSON.parse(r.responseText); } catch (e) { s = {}; }\n"
        "    show('flug', s.flight || 'Das Angebot ist nicht lesbar.');\n"
        "    show('reisende', s.travellers || '-');\n"
        "    show('preis', s.price || '-');\n"
        "    show('art', s.mode || '-');\n"
        "    show('sitzung', s.session || '-');\n"
        "    document.title = 'offers ' + received;\n"
        "  };\n"
        "  r.send(text);\n"
        "}\n"
        "window.addEventListener('load', function () {\n"
        "  document.title = 'offers 0';\n"
        "  window.external.PageLoaded();\n"
        "});\n";
    const std::string style = "body{font:14px sans-serif;margin:12px} h1{font-size:18px} "
                              "dl{display:grid;grid-template-columns:max-content auto;gap:6px 16px} "
                              "dt{font-weight:bold} dd{margin:0}";
    response.set_header("Cache-Control", "no-store");
    response.set_content("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>form</title><style>" +
            style + "</style><script>" + script +
            "</script></head><body><h1>Linienflug buchen</h1>"
            "<p id=\"hinweis\">Das Formular zeigt das Angebot, das ihm das Programm übergibt.</p><dl>"
            "<dt>Flug</dt><dd id=\"flug\">Noch kein Angebot übergeben.</dd>"
            "<dt>Reisende</dt><dd id=\"reisende\">-</dd>"
            "<dt>Preis</dt><dd id=\"preis\">-</dd>"
            "<dt>Buchungsart</dt><dd id=\"art\">-</dd>"
            "<dt>Verfügbarkeit</dt><dd id=\"sitzung\">-</dd>"
            "</dl></body></html>",
        "text/html; charset=utf-8");
}

void OfferLog(const httplib::Request& request, httplib::Response& response)
{
    Json::Value offer;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    // Access by member name needs an object. Absent members then read as null, which gives "" as
    // text and 0 as a number, so an incomplete offer is still logged and answered.
    if (!reader->parse(request.body.data(), request.body.data() + request.body.size(), &offer, &errors) ||
        !offer.isObject()) {
        CTestServer::NoteOnLogLine(request, "offer unreadable");
        response.status = 400;
        return;
    }
    CTestServer::NoteOnLogLine(request,
        "offer OfferId=" + offer["OfferId"].asString() + " Travellers=" + offer["Travellers"].asString() +
            " XmlModus=" + offer["XmlModus"].asString() +
            " showPriceDetails=" + std::to_string(offer["showPriceDetails"].asInt()) +
            " ShowInvoicePriceDetails=" + std::to_string(offer["ShowInvoicePriceDetails"].asInt()) +
            " session-fp=" + SessionFingerprint(offer["SessionId"].asString()));
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    response.set_content(Json::writeString(writer, OfferSummary(offer)), "application/json; charset=utf-8");
}

std::string Amount(int amount)
{
    return std::to_string(amount) + ",-";
}

// Uses the server's time zone. localtime_r fills a local struct, where localtime would share one
// buffer between request threads.
std::string DayAndTime(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%d.%m.%Y, %H:%M Uhr", &local);
    return text;
}

std::string ModeText(const std::string& mode)
{
    // Another mode keeps its raw value in the text: "ABC" becomes "unbekannt (ABC)".
    if (mode == "SAIR")
        return "Linienflug über das Flugbuchungssystem (SAIR)";
    if (mode == "SE3FLIGHT")
        return "Linienflug über den Veranstalter (SE3FLIGHT)";
    return mode.empty() ? std::string("nicht angegeben") : "unbekannt (" + mode + ")";
}

}  // namespace

// Sets all five keys even for an empty object, since each has a wording for the missing case.
Json::Value OfferSummary(const Json::Value& offer)
{
    Json::Value summary(Json::objectValue);
    const std::string offerId = offer["OfferId"].asString();
    std::int64_t key = 0;
    // Any 18 digits fit std::int64_t, so std::stoll cannot throw; 19 digits may not fit. The
    // lambda takes unsigned char because isdigit is undefined for most negative values.
    const bool numeric = !offerId.empty() && offerId.size() <= 18 &&
        std::all_of(offerId.begin(), offerId.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (numeric)
        key = std::stoll(offerId);
    const std::optional<SAnsweredFlight> flight =
        numeric ? CAnsweredFlights::Instance().Find(key) : std::optional<SAnsweredFlight>();

    // Age 25 counts as an adult, any other entry as a child's age. Entries 25, 25, 8 become "2
    // Erwachsene, 1 Kind (8 Jahre)".
    int adults = 0;
    std::vector<std::string> childAges;
    for (const std::string& age : CSearchOfferPrices::SplitTravellers(offer["Travellers"].asString())) {
        if (age == "25")
            ++adults;
        else
            childAges.push_back(age);
    }
    std::string travellers;
    if (adults > 0)
        travellers = std::to_string(adults) + (adults == 1 ? " Erwachsener" : " Erwachsene");
    if (!childAges.empty()) {
        std::string ages;
        for (const std::string& age : childAges)
            ages += (ages.empty() ? "" : ", ") + age;
        travellers += (travellers.empty() ? "" : ", ") + std::to_string(childAges.size()) +
            (childAges.size() == 1 ? " Kind (" : " Kinder (") + ages + " Jahre)";
    }
    summary["travellers"] = travellers.empty() ? std::string("keine Reisenden angegeben") : travellers;

    // A listed price of 200 with two adults and one child gives 200 * 2 + 100 = 500, shown as
    // "200,- je Erwachsener, zusammen 500,-".
    if (flight) {
        std::string text = flight->from + " → " + flight->to + " am " + DayAndTime(flight->departure);
        if (!flight->flightNumber.empty())
            text += ", Flug " + flight->flightNumber;
        if (!flight->touroperator.empty())
            text += " (" + flight->touroperator + ")";
        summary["flight"] = text;
        // Children fly at half the fare, as the vacancy pages charge them.
        const int total = flight->price * adults + (flight->price / 2) * static_cast<int>(childAges.size());
        summary["price"] = Amount(flight->price) + " je Erwachsener, zusammen " + Amount(total);
    } else {
        // An id that is not numeric and one that was not found end here alike.
        summary["flight"] = offerId.empty() ? std::string("Das Angebot nennt keinen Flug.")
                                            : "Angebot " + offerId + " (kein Flug, den eine Suche gelistet hat)";
        summary["price"] = "nicht bekannt";
    }
    summary["mode"] = ModeText(offer["XmlModus"].asString());
    summary["session"] = offer["SessionId"].asString().empty() ? "keine Verfügbarkeitsprüfung mitgegeben"
                                                               : "Sitzung der Verfügbarkeitsprüfung erhalten";
    return summary;
}

// Lets log lines be matched by session without showing the id. Six digest bytes give two hex
// digits each, leading zero kept, so 0x0a adds "0a". An empty id is hashed as well, so a
// fingerprint alone does not prove that a session came.
std::string SessionFingerprint(const std::string& sessionId)
{
    unsigned char digest[SHA256_DIGEST_LENGTH] = {};
    SHA256(reinterpret_cast<const unsigned char*>(sessionId.data()), sessionId.size(), digest);
    std::string hex;
    char pair[3];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

void RegisterFlightFormEndpoints(CTestServer& server)
{
    server.OnPost(kFormPath, FormPage);
    server.OnPost(kOfferPath, OfferLog);
}
