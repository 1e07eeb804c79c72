/*
 * Answers one GET path with XML put together as strings, choosing the reply from the query alone,
 * so nothing is kept between requests. The registered handler checks the agent reference and
 * password first and then hands over by ACTION to the car list or the conditions. Both build their
 * values with Element, which escapes the text it wraps. Requests they cannot serve come back as an
 * ERROR element with the HTTP status left untouched, so a client has to look into the body.
 */
#include "server/CarRentalPartnerEndpoints.h"

#include <cctype>
#include <string>

#include "server/TestServer.h"

namespace {

constexpr const char* kPath = "/opencar/XML/startxml.asp";
constexpr const char* kXmlType = "text/xml; charset=iso-8859-1";
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

// Covers what matters in element content; quotes pass unchanged, so the result does not fit
// attribute values.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Upper(std::string text)
{
    // toupper is undefined for negative values, which a plain char holding a byte above 127 can
    // be, hence the unsigned char cast.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Checks the shape, not the calendar: "31.02.2024" passes, "1.2.2024" fails on its length.
bool IsDottedDate(const std::string& text)
{
    // The size test comes first so that positions 2 and 5 exist when they are read.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 2 && i != 5 && !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

std::string Element(const char* name, const std::string& value)
{
    return std::string("<") + name + ">" + Escaped(value) + "</" + name + ">";
}

// An empty sipp or promo leaves its elements out altogether instead of sending them empty;
// promoCanx counts only when promo is set.
std::string Vehicle(const std::string& description, const std::string& sipp, const std::string& price,
    const std::string& canx, const std::string& promo, const std::string& promoCanx)
{
    std::string xml = "<VEHICLE_DETAIL_AND_PRICE>" + Element("DESCRIPTION", description);
    if (!sipp.empty())
        xml += Element("SIPP_CODE", sipp);
    xml += Element("CAR_PERIOD_PRICE", price) + Element("CAR_PERIOD_PRICE_WITH_CANX", canx);
    if (!promo.empty())
        xml +=
            Element("CAR_PERIOD_PROMOTION_PRICE", promo) + Element("CAR_PERIOD_PROMOTION_PRICE_WITH_CANX", promoCanx);
    return xml + "</VEHICLE_DETAIL_AND_PRICE>";
}

std::string Refusal(const std::string& text)
{
    return std::string(kDeclaration) + "<RESPONSE>" + Element("ERROR", text) + "</RESPONSE>";
}

void CarList(const httplib::Request& request, httplib::Response& response)
{
    // The dates are tested before the station, so even "FAIL" gets the ERROR element and not its
    // 500 when a date is malformed.
    if (!IsDottedDate(request.get_param_value("FROM_DATE")) || !IsDottedDate(request.get_param_value("TO_DATE"))) {
        response.set_content(Refusal("INVALID DATE"), kXmlType);
        return;
    }
    const std::string station = Upper(request.get_param_value("PICKUP"));
    if (station == "FAIL") {
        response.status = 500;
        response.set_content("internal error", "text/plain");
        return;
    }
    // The status stays as for a good answer; only the content type and body tell the client that
    // this is not the list.
    if (station == "BROKEN") {
        response.set_content("<html><body>Wartungsarbeiten</body></html>", "text/html");
        return;
    }
    std::string vehicles;
    // The station was upper-cased above, so "pmi" gets these cars too. "NONE" matches neither
    // branch and yields an empty VEHICLES element.
    if (station == "PMI") {
        vehicles = Vehicle("Opel Corsa o.ae.", "EDMR", "189.00", "204.00", "169.00", "184.00") +
            Vehicle("VW Golf & Co.", "", "231.00", "249.00", "", "") +
            Vehicle("Ford Focus Kombi, aut", "IWAR", "287.50", "305.00", "259.00", "276.00");
    } else if (station != "NONE") {
        vehicles = Vehicle("Fiat Panda o.ae.", "MDMR", "150.00", "165.00", "140.00", "155.00");
    }
    response.set_content(std::string(kDeclaration) + "<RESPONSE>" + Element("PICKUP", station) + "<VEHICLES>" +
            vehicles + "</VEHICLES></RESPONSE>",
        kXmlType);
}

void Conditions(const httplib::Request& request, httplib::Response& response)
{
    const std::string station = Upper(request.get_param_value("PICKUP"));
    response.set_content(std::string(kDeclaration) + "<RESPONSE><SUPPLIER_CONDITION>" +
            Element("TYP_OF_CONDITION", "Mietbedingungen " + station) + "</SUPPLIER_CONDITION>" +
            Element("CONDITION_TEXT", "Mindestalter 21 Jahre. Kaution per Kreditkarte in " + station + ".") +
            "</RESPONSE>",
        kXmlType);
}

}  // namespace

void RegisterCarRentalPartnerEndpoints(CTestServer& server)
{
    server.OnGet(kPath, [](const httplib::Request& request, httplib::Response& response) {
        // Tested before ACTION, so an unknown action with a wrong pair reads "ACCESS DENIED".
        if (request.get_param_value("AGENT_REF") != kCarRentalAgentRef ||
            request.get_param_value("PASSWORD") != kCarRentalPassword) {
            response.set_content(Refusal("ACCESS DENIED"), kXmlType);
            return;
        }
        const std::string action = request.get_param_value("ACTION");
        if (action == "car_list_info")
            CarList(request, response);
        else if (action == "regional_conditions")
            Conditions(request, response);
        else
            response.set_content(Refusal("UNKNOWN ACTION"), kXmlType);
    });
}
