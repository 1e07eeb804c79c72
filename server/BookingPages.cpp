#include "server/BookingPages.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "server/BasicAuthorization.h"
#include "server/HtmlText.h"
#include "server/TestServer.h"

namespace {

void SendPage(httplib::Response& response, const std::string& title, const std::string& script, const std::string& body)
{
    response.set_header("Cache-Control", "no-store");
    response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + HtmlEscaped(title) +
            "</title><script>" + script + "</script></head><body>" + body + "</body></html>",
        "text/html; charset=utf-8");
}

// The status the page reports for an offer id.
const char* StatusOf(const std::string& offerId)
{
    static constexpr const char* kStatuses[4] = {"0", "1", "2", "9"};
    char* end = nullptr;
    const long long id = std::strtoll(offerId.c_str(), &end, 10);
    if (offerId.empty() || end == nullptr || *end != '\0')
        return kStatuses[0];
    return kStatuses[((id % 4) + 4) % 4];
}

std::string UnitPrices(const std::string& offerId)
{
    const long long id = std::strtoll(offerId.c_str(), nullptr, 10);
    const long long price = 400 + ((id % 50) + 50) % 50 * 10;
    return std::to_string(price) + ";" + std::to_string(price - 50);
}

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
    auto member = [&request](const char* key, const char* param) {
        return ScriptLiteral(key) + ":" + ScriptLiteral(request.get_param_value(param));
    };
    const std::string departure = request.has_param("termin") ? request.get_param_value("termin") : "0";
    const std::string returnDate = request.has_param("ruecktermin") ? request.get_param_value("ruecktermin") : "0";
    return "{" + member("port", "port") + "," + member("country", "country") + "," + member("travelers", "personen") +
        "," + member("sid", "SID") + "," + member("agent", "agent") + "," + member("offerid", "Buchungs_ID") + "," +
        member("touroperator", "veranstalter") + "," + member("destination", "OfferDestination") + "," +
        member("xmluser", "XMLModus") + ",\"termin\":" + std::to_string(std::atoll(departure.c_str())) +
        ",\"ruecktermin\":" + std::to_string(std::atoll(returnDate.c_str())) + "}";
}

void VacancyPage(
    const CTestServer& server, const std::string& mark, const httplib::Request& request, httplib::Response& response)
{
    if (!Authorized(server, request, response))
        return;
    const std::string offerId = request.get_param_value("Buchungs_ID");
    const std::string status = "{\"offerId\":" + ScriptLiteral(offerId) + ",\"status\":\"" + StatusOf(offerId) +
        "\",\"unitpices\":\"" + UnitPrices(offerId) + "\"}";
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
        "window.addEventListener('load', function () {\n"
        "  try {\n"
        "    window.external.PrayVacancyStatusChanged(0, " +
        ScriptLiteral(status) +
        ");\n"
        "    window.external.PrayResize(0, '{\"width\":800,\"height\":600}');\n"
        "    document.body.setAttribute('data-reported', '1');\n"
        "  } catch (e) { document.body.setAttribute('data-reported', 'error: ' + e); }\n"
        "});\n";
    SendPage(response, mark + " " + offerId, script,
        "<h1>" + HtmlEscaped(mark) + "</h1><p id=\"offer\">" + HtmlEscaped(offerId) + "</p>");
}

// Sets the title to each command in turn (a title that changes to the same text sends nothing).
void CommandsPage(const httplib::Request& request, httplib::Response& response)
{
    std::vector<std::string> commands;
    const std::string list = request.get_param_value("cmds");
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

void RegisterBookingPagesEndpoints(CTestServer& server)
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
    for (const auto& page : pages) {
        server.OnGet(page.path,
            [&server, mark = std::string(page.mark)](const httplib::Request& request, httplib::Response& response) {
                VacancyPage(server, mark, request, response);
            });
    }
    server.OnGet("/pages/commands", CommandsPage);
}
